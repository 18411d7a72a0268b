// Fuzz target: a file on disk driven through writes, reads, seeks, length
// changes, flushes and reopening, compared after every step with a model of
// its bytes and position, and at the end with what reached the disk. The
// sizes reach beyond the file's window, so that the window moves, patches
// land behind it and seeks leave gaps.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

// Aborting makes libFuzzer record a crash and keep the input. As the function does not return,
// callers go on without a check of their own, as CheckDisk does after a failed fopen.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "file_fuzz: %s\n", what);
  std::abort();
}

std::string g_path;

// TARN_FUZZ_VERBOSE=1 lists the steps (to follow a crash's input).
bool Verbose() {
  static const bool verbose = [] {
    const char* v = std::getenv("TARN_FUZZ_VERBOSE");
    return v && v[0] == '1';
  }();
  return verbose;
}

__attribute__((format(printf, 1, 2))) void Say(const char* format, ...) {
  if (!Verbose()) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

constexpr std::size_t kWindow = CFile::kWindowSize;

// A size or offset: small, around the window's size, or up to three windows.
std::size_t Amount(FuzzedDataProvider& in) {
  // The input picks the scale first, so small steps stay as likely as large ones. Case 2 spans
  // kWindow - 4096 to kWindow + 4096: a draw of 0 ends 4096 bytes short of a window, a draw of
  // 8192 the same distance beyond it.
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<std::size_t>(0, 64);
    case 1: return in.ConsumeIntegralInRange<std::size_t>(0, 8192);
    case 2: return kWindow - 4096 + in.ConsumeIntegralInRange<std::size_t>(0, 8192);
    default: return in.ConsumeIntegralInRange<std::size_t>(0, 3 * kWindow);
  }
}

struct Model {
  std::vector<BYTE> bytes;
  std::size_t pos = 0;
  bool writable = true;
};

void Check(const CFile& f, const Model& m) {
  if (f.GetPosition() != m.pos) Fail("the position differs from the model's");
  if (f.GetLength() != m.bytes.size()) Fail("the length differs from the model's");
}

// What reached the disk, read beside the CFile through a descriptor of its own.
void CheckDisk(const Model& m) {
  FILE* f = std::fopen(g_path.c_str(), "rb");
  if (!f) Fail("the file cannot be opened beside");
  // One byte more than the model holds, so that a file that is too long shows up: with a model of
  // 10 bytes and 12 on disk, fread returns 11 and the counts differ.
  std::vector<BYTE> disk(m.bytes.size() + 1);
  const std::size_t n = std::fread(disk.data(), 1, disk.size(), f);
  std::fclose(f);
  if (n != m.bytes.size() || (n && std::memcmp(disk.data(), m.bytes.data(), n) != 0)) {
    // If one side is only the beginning of the other, this ends at the shorter length.
    std::size_t at = 0;
    while (at < n && at < m.bytes.size() && disk[at] == m.bytes[at]) ++at;
    Say("disk: %zu bytes, model: %zu bytes, first difference at %zu\n", n, m.bytes.size(), at);
    Fail("the disk differs from the model");
  }
}

// The bytes writes take their data from: a slice at an offset the input
// chooses, so that every write differs from the bytes around it.
const BYTE* Pattern(std::size_t offset) {
  static const std::vector<BYTE> pattern = [] {
    // Offsets go up to 255, so the extra 256 bytes keep a slice of 3 * kWindow inside the pattern.
    std::vector<BYTE> p(3 * kWindow + 256);
    // The low byte of i * 7 repeats every 256 bytes; the second term shifts it by one every 4096.
    // Byte 1 is 7 and byte 4097 is 8, so data misplaced by a whole block of 4096 is noticed.
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<BYTE>(i * 7 + (i >> 12));
    return p;
  }();
  return pattern.data() + offset;
}

void Write(CFile& f, Model& m, FuzzedDataProvider& in) {
  const std::size_t n = Amount(in);
  const BYTE* data = Pattern(in.ConsumeIntegral<BYTE>());
  Say("write %zu at %zu\n", n, m.pos);
  // A refused write returns with the model unchanged, so the Check after the step also proves that
  // position and length did not move. An empty write may be either refused or accepted.
  if (!m.writable) {
    try {
      f.Write(data, static_cast<UINT>(n));
    } catch (const CFileException&) {
      return;
    }
    if (n) Fail("a write on a read-only file was accepted");
    return;
  }
  f.Write(data, static_cast<UINT>(n));
  // An empty write must not lengthen the file. With 40 bytes and position 100, going on would
  // resize the model to 100.
  if (n == 0) return;
  // Writing after a seek past the end fills the gap with zeros: 10 bytes at position 100 of a
  // 40-byte file give 110 bytes, with 40 to 99 zero.
  if (m.bytes.size() < m.pos + n) m.bytes.resize(m.pos + n, 0);
  std::memcpy(m.bytes.data() + m.pos, data, n);
  m.pos += n;
}

void Read(CFile& f, Model& m, FuzzedDataProvider& in) {
  const std::size_t n = Amount(in);
  std::vector<BYTE> data(n);
  Say("read %zu at %zu\n", n, m.pos);
  const UINT got = f.Read(data.data(), static_cast<UINT>(n));
  // Seek and SetLength can leave the position past the end. The first test then expects 0 bytes;
  // without it the unsigned subtraction would wrap.
  const std::size_t expected = m.pos >= m.bytes.size() ? 0 : std::min(n, m.bytes.size() - m.pos);
  if (got != expected) Fail("a read returned another count than the model's");
  if (got && std::memcmp(data.data(), m.bytes.data() + m.pos, got) != 0) Fail("a read returned other bytes");
  m.pos += got;
}

void Seek(CFile& f, Model& m, FuzzedDataProvider& in) {
  const UINT from = in.ConsumeIntegralInRange<UINT>(0, 2);
  const bool back = in.ConsumeBool();
  const LONGLONG amount = static_cast<LONGLONG>(Amount(in));
  const LONGLONG offset = back ? -amount : amount;
  const LONGLONG base = from == CFile::begin ? 0 : from == CFile::current ? static_cast<LONGLONG>(m.pos)
                                                                           : static_cast<LONGLONG>(m.bytes.size());
  // A negative target must be refused with badSeek and leave the position alone. A target past the
  // end is valid and changes only the position, not the length: from the end of 40 bytes, +60
  // gives position 100.
  const LONGLONG target = base + offset;
  Say("seek %lld from %u (to %lld)\n", static_cast<long long>(offset), from, static_cast<long long>(target));
  try {
    const ULONGLONG at = f.Seek(offset, from);
    if (target < 0) Fail("a seek before the start was accepted");
    if (at != static_cast<ULONGLONG>(target)) Fail("Seek returned another position");
    m.pos = static_cast<std::size_t>(target);
  } catch (const CFileException& e) {
    if (target >= 0) Fail("a seek inside the range was refused");
    if (e.m_cause != CFileException::badSeek) Fail("a seek before the start was refused with another cause");
  }
}

void SetLength(CFile& f, Model& m, FuzzedDataProvider& in) {
  const std::size_t n = Amount(in);
  Say("set length %zu\n", n);
  try {
    f.SetLength(n);
  } catch (const CFileException&) {
    if (m.writable) Fail("SetLength on a writable file was refused");
    return;
  }
  if (!m.writable) Fail("SetLength on a read-only file was accepted");
  // Growth is expected to read as zeros. m.pos stays as it is even when the file shrinks below it,
  // so Check requires the CFile to keep its position too.
  m.bytes.resize(n, 0);
}

void Reopen(CFile& f, Model& m, FuzzedDataProvider& in) {
  // Closing comes first, because CheckDisk reads through another descriptor and sees only what has
  // left the CFile's buffer.
  f.Close();
  CheckDisk(m);
  m.writable = in.ConsumeBool();
  Say("reopen %s\n", m.writable ? "read-write" : "read-only");
  // modeNoTruncate keeps the contents, which the model carries over; only the position starts
  // again at 0.
  const UINT mode = m.writable ? CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate : CFile::modeRead;
  if (!f.Open(g_path.c_str(), mode)) Fail("the file does not open again");
  m.pos = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarn_fuzz::Initialize();
  const char* dir = std::getenv("TARN_FUZZ_DIR");
  std::filesystem::path base = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  // An explicit TARN_FUZZ_DIR takes precedence over the memory file system. The process id in the
  // name keeps parallel fuzzing processes from writing to each other's file.
  if (!dir && std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
  g_path = (base / ("tarn-file-fuzz-" + std::to_string(::getpid()) + ".bin")).string();
  // Runs on a normal exit only; abort skips atexit handlers, so the file stays behind after a
  // failure.
  std::atexit([] { std::remove(g_path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Model m;
  CFile f;
  // modeCreate without modeNoTruncate empties the file the previous input left, to match the empty
  // model.
  if (!f.Open(g_path.c_str(), CFile::modeCreate | CFile::modeReadWrite)) Fail("the file does not open");
  for (int step = 0; step < 32 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange<int>(0, 6)) {
      case 0: Write(f, m, in); break;
      case 1: Read(f, m, in); break;
      case 2: Seek(f, m, in); break;
      case 3: SetLength(f, m, in); break;
      case 4:
        Say("flush\n");
        // Case 4 flushes without looking at the disk, so that later steps run on a freshly flushed
        // window; the default case also compares the contents.
        f.Flush();
        break;
      case 5: Reopen(f, m, in); break;
      default:
        Say("flush and check the disk\n");
        f.Flush();
        CheckDisk(m);
        break;
    }
    Check(f, m);
  }
  f.Close();
  // Needed even if no step checked the disk: Check compares only position and length, so bytes
  // lost at closing would show up only here.
  CheckDisk(m);
  return 0;
}
