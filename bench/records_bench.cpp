// Save-table record benchmarks.
//
// Records of each common kind, written and read in batches inside the file's
// window (the cost of the record code itself), and streams of polygon records
// written to and read from a file on disk, each measured against the physical
// limit in the same run: the same bytes written or read with plain stdio
// through a large buffer. A writer that seeks a stdio file back and forth for
// every header shows what the file's window saves.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "plat/afx.h"
#include "tarn/geometry.h"
#include "tarn/save_tbl.h"

namespace {

namespace fs = std::filesystem;
using tarn_bench::BenchFile;
using tarn_bench::Clock;
using tarn_bench::OpenStdio;
using tarn_bench::ReportLimit;
using tarn_bench::Seconds;
using tarn_bench::SetStreamRates;

// ---------------------------------------------------------------------------
// Records of each common kind

// Scalars: 2-, 4- and 8-byte values, a point, a colour and a matrix.
struct Scalars {
  static constexpr DWORD kId = 0x80000407;
  WORD flags = 0x0102;
  DWORD identity = 0xCAFE;
  float weight = 1.5f;
  double value = 2.5;
  CPoint3f position{1, 2, 3};
  CRGBf colour{0.25f, 0.5f, 0.75f};
  CXfm4x4f placement;

  CSaveTable Table(CSaveTable::Entry (&e)[7]) {
    e[0] = {SaveCode(0x02, 1), &flags};
    e[1] = {SaveCode(0x06, 2), &identity};
    e[2] = {SaveCode(0x08, 3), &weight};
    e[3] = {SaveCode(0x0a, 4), &value};
    e[4] = {SaveCode(0x1a, 5), &position};
    e[5] = {SaveCode(0x2c, 6), &colour};
    e[6] = {SaveCode(0x2e, 7), &placement};
    return CSaveTable(kId, 7, e);
  }
  void Write(CArchive& ar) {
    CSaveTable::Entry e[7];
    ar << Table(e);
  }
  void Read(CArchive& ar) {
    Scalars read;
    CSaveTable::Entry e[7];
    ar >> read.Table(e);
    benchmark::DoNotOptimize(read);
  }
};

// An array of 16 points, which the reader allocates.
struct Points {
  static constexpr DWORD kId = 0x80000451;
  CPoint3f points[16];
  Points() {
    for (int i = 0; i < 16; ++i) points[i] = CPoint3f(float(i), 1, 2);
  }
  void Write(CArchive& ar) {
    CSaveArray a{16, points};
    CSaveTable::Entry e[] = {{SaveCode(0x6a, 1), &a}};
    ar << CSaveTable(kId, 1, e);
  }
  void Read(CArchive& ar) {
    CSaveArray a;
    CSaveTable::Entry e[] = {{SaveCode(0x6a, 1), &a}};
    ar >> CSaveTable(kId, 1, e);
    benchmark::DoNotOptimize(a.elements);
    CSaveTable::FreeArray(a.elements);
  }
};

// A name, as every named object stores it, and an identity.
struct WideString {
  static constexpr DWORD kId = 0x80000409;
  const wchar_t* name = L"Default material";
  DWORD identity = 7;
  void Write(CArchive& ar) {
    CSaveArray text{17, const_cast<wchar_t*>(name)};
    CSaveTable::Entry e[] = {{SaveCode(0x6c, 1), &text}, {SaveCode(0x06, 2), &identity}};
    ar << CSaveTable(kId, 2, e);
  }
  void Read(CArchive& ar) {
    CSaveArray text;
    DWORD id = 0;
    CSaveTable::Entry e[] = {{SaveCode(0x6c, 1), &text}, {SaveCode(0x06, 2), &id}};
    ar >> CSaveTable(kId, 2, e);
    benchmark::DoNotOptimize(text.elements);
    CSaveTable::FreeArray(text.elements);
  }
};

// A record holding a nested record of two scalars, and a scalar of its own.
struct Nested {
  static constexpr DWORD kId = 0x80000405;
  static constexpr DWORD kInnerId = 0x80000404;
  CPoint3f origin{1, 2, 3};
  float spacing = 0.5f;
  DWORD count = 10;
  void Write(CArchive& ar) {
    CSaveTable::Entry inner[] = {{SaveCode(0x1a, 1), &origin}, {SaveCode(0x08, 2), &spacing}};
    CSaveTable nested(kInnerId, 2, inner);
    CSaveTable::Entry e[] = {{SaveCode(0xfe, 1), &nested}, {SaveCode(0x06, 2), &count}};
    ar << CSaveTable(kId, 2, e);
  }
  void Read(CArchive& ar) {
    CPoint3f o;
    float s = 0;
    DWORD c = 0;
    CSaveTable::Entry inner[] = {{SaveCode(0x1a, 1), &o}, {SaveCode(0x08, 2), &s}};
    CSaveTable nested(kInnerId, 2, inner);
    CSaveTable::Entry e[] = {{SaveCode(0xfe, 1), &nested}, {SaveCode(0x06, 2), &c}};
    ar >> CSaveTable(kId, 2, e);
    benchmark::DoNotOptimize(o);
    benchmark::DoNotOptimize(c);
  }
};

// ---------------------------------------------------------------------------
// Polygon records: 4 points and 4 normals as two array entries, the shape of
// the T3D stream's polygon record.

constexpr DWORD kPolygonId = 0x80000460;
constexpr std::size_t kPolygonBytes = 12 + (2 + 2 + 48) * 2 + 2;

struct Polygon {
  float points[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  void Write(CArchive& ar, long i) {
    points[0] = static_cast<float>(i);
    CSaveArray p{4, points};
    CSaveArray n{4, normals};
    CSaveTable::Entry e[] = {{SaveCode(0x6a, 1), &p}, {SaveCode(0x72, 2), &n}};
    ar << CSaveTable(kPolygonId, 2, e);
  }
  // Reads one record as a stream reader does: the reader allocates the
  // arrays, which the caller then owns (here: frees).
  static float Read(CArchive& ar) {
    CSaveArray p;
    CSaveArray n;
    CSaveTable::Entry e[] = {{SaveCode(0x6a, 1), &p}, {SaveCode(0x72, 2), &n}};
    ar >> CSaveTable(kPolygonId, 2, e);
    const float first = p.elements ? static_cast<float*>(p.elements)[0] : 0.0f;
    CSaveTable::FreeArray(p.elements);
    CSaveTable::FreeArray(n.elements);
    return first;
  }
};

template <class Kind>
void WriteBatch(CArchive& ar, Kind& kind, int count) {
  for (int i = 0; i < count; ++i) kind.Write(ar);
}
void WriteBatch(CArchive& ar, Polygon& kind, int count) {
  for (int i = 0; i < count; ++i) kind.Write(ar, i);
}
template <class Kind>
void ReadOne(CArchive& ar, Kind& kind) {
  kind.Read(ar);
}
void ReadOne(CArchive& ar, Polygon&) { benchmark::DoNotOptimize(Polygon::Read(ar)); }

constexpr int kBatch = 1000;

// Writes batches of records from the start of a file; after the first batch
// everything happens inside the file's window.
template <class Kind>
void BM_RecordWrite(benchmark::State& state) {
  const std::string path = BenchFile("records.bin");
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  ULONGLONG bytes = 0;
  {
    CArchive ar(&file, CArchive::store);
    Kind kind;
    for (auto _ : state) {
      ar.Flush();
      file.SeekToBegin();
      WriteBatch(ar, kind, kBatch);
      bytes = ar.Tell();
    }
    ar.Close();
  }
  file.Close();
  fs::remove(path);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / kBatch;
}

// Reads batches of records, each looked at with GetId first as a stream
// reader does.
template <class Kind>
void BM_RecordRead(benchmark::State& state) {
  const std::string path = BenchFile("records.bin");
  Kind kind;
  {
    CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    WriteBatch(ar, kind, kBatch);
    ar.Close();
    out.Close();
  }
  CFile file(path.c_str(), CFile::modeRead);
  const ULONGLONG bytes = file.GetLength();
  {
    CArchive ar(&file, CArchive::load);
    for (auto _ : state) {
      ar.SeekTo(0);
      for (int i = 0; i < kBatch; ++i) {
        DWORD id = 0;
        if (!CSaveTable::GetId(ar, id)) {
          state.SkipWithError("a record is missing");
          break;
        }
        ReadOne(ar, kind);
      }
    }
  }
  file.Close();
  fs::remove(path);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK_TEMPLATE(BM_RecordWrite, Scalars);
BENCHMARK_TEMPLATE(BM_RecordRead, Scalars);
BENCHMARK_TEMPLATE(BM_RecordWrite, Points);
BENCHMARK_TEMPLATE(BM_RecordRead, Points);
BENCHMARK_TEMPLATE(BM_RecordWrite, WideString);
BENCHMARK_TEMPLATE(BM_RecordRead, WideString);
BENCHMARK_TEMPLATE(BM_RecordWrite, Nested);
BENCHMARK_TEMPLATE(BM_RecordRead, Nested);
BENCHMARK_TEMPLATE(BM_RecordWrite, Polygon);
BENCHMARK_TEMPLATE(BM_RecordRead, Polygon);

// ---------------------------------------------------------------------------
// Polygon streams on disk

// Writes n polygon records through an archive over a file; returns the bytes written.
ULONGLONG WritePolygonStream(const std::string& path, long n) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  Polygon polygon;
  for (long i = 0; i < n; ++i) polygon.Write(ar, i);
  ar.Close();
  const ULONGLONG bytes = file.GetLength();
  file.Close();
  return bytes;
}

// Reads the stream back as a reader does; returns the number of polygons.
long ReadPolygonStream(const std::string& path, float& checksum) {
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  long count = 0;
  DWORD id = 0;
  while (CSaveTable::GetId(ar, id)) {
    if (id != kPolygonId) {
      CSaveTable::Skip(ar);
      continue;
    }
    checksum += Polygon::Read(ar);
    ++count;
  }
  ar.Close();
  file.Close();
  return count;
}

// The bytes of one polygon record as the save table writes it, with `i` as
// the first coordinate, starting at position `start`.
void PolygonRecord(BYTE (&out)[kPolygonBytes], long i, ULONGLONG start) {
  Polygon p;
  p.points[0] = static_cast<float>(i);
  const DWORD header[3] = {CSaveTable::kMagic, kPolygonId, static_cast<DWORD>(start + kPolygonBytes)};
  BYTE* at = out;
  auto put = [&](const void* data, std::size_t size) {
    std::memcpy(at, data, size);
    at += size;
  };
  const WORD codes[2] = {SaveCode(0x6a, 1), SaveCode(0x72, 2)};
  const WORD count = 4;
  put(header, 12);
  put(&codes[0], 2);
  put(&count, 2);
  put(p.points, 48);
  put(&codes[1], 2);
  put(&count, 2);
  put(p.normals, 48);
  put(&CSaveTable::kTerminator, 2);
}

// The physical limit of writing: the same bytes, one fwrite per record,
// through a 1 MiB stdio buffer.
bool PlainWrite(const std::string& path, long n) {
  std::vector<char> buffer;
  FILE* f = OpenStdio(path, "wb", buffer);
  if (!f) return false;
  BYTE record[kPolygonBytes];
  PolygonRecord(record, 0, 0);
  bool ok = true;
  for (long i = 0; i < n && ok; ++i) ok = std::fwrite(record, sizeof record, 1, f) == 1;
  return std::fclose(f) == 0 && ok;
}

// The physical limit of reading: the file's bytes, one fread per record,
// through a 1 MiB stdio buffer.
long PlainRead(const std::string& path, float& checksum) {
  std::vector<char> buffer;
  FILE* f = OpenStdio(path, "rb", buffer);
  if (!f) return -1;
  BYTE record[kPolygonBytes];
  long count = 0;
  while (std::fread(record, sizeof record, 1, f) == 1) {
    float first = 0;
    std::memcpy(&first, record + 16, 4);
    checksum += first;
    ++count;
  }
  std::fclose(f);
  return count;
}

// A record writer without a window: it leaves room for each header, writes
// the entries, then seeks the stdio file back to write the header and forward
// again, as the record format asks, which costs system calls per record.
bool SeekingWrite(const std::string& path, long n) {
  std::vector<char> buffer;
  FILE* f = OpenStdio(path, "wb", buffer);
  if (!f) return false;
  Polygon p;
  const WORD codes[2] = {SaveCode(0x6a, 1), SaveCode(0x72, 2)};
  const WORD count = 4;
  bool ok = true;
  for (long i = 0; i < n && ok; ++i) {
    p.points[0] = static_cast<float>(i);
    const long start = std::ftell(f);
    ok = std::fseek(f, 12, SEEK_CUR) == 0;
    ok = ok && std::fwrite(&codes[0], 2, 1, f) == 1 && std::fwrite(&count, 2, 1, f) == 1 &&
         std::fwrite(p.points, 48, 1, f) == 1;
    ok = ok && std::fwrite(&codes[1], 2, 1, f) == 1 && std::fwrite(&count, 2, 1, f) == 1 &&
         std::fwrite(p.normals, 48, 1, f) == 1;
    ok = ok && std::fwrite(&CSaveTable::kTerminator, 2, 1, f) == 1;
    const long end = std::ftell(f);
    const DWORD header[3] = {CSaveTable::kMagic, kPolygonId, static_cast<DWORD>(end)};
    ok = ok && std::fseek(f, start, SEEK_SET) == 0 && std::fwrite(header, 12, 1, f) == 1 &&
         std::fseek(f, end, SEEK_SET) == 0;
  }
  return std::fclose(f) == 0 && ok;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::vector<char> ba, bb;
  FILE* fa = OpenStdio(a, "rb", ba);
  FILE* fb = OpenStdio(b, "rb", bb);
  bool same = fa && fb;
  std::vector<char> x(1u << 16), y(1u << 16);
  while (same) {
    const std::size_t na = std::fread(x.data(), 1, x.size(), fa);
    const std::size_t nb = std::fread(y.data(), 1, y.size(), fb);
    same = na == nb && std::memcmp(x.data(), y.data(), na) == 0;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

void BM_PolygonStreamWrite(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.t3d");
  const std::string plain = BenchFile("polygons.plain");
  double seconds = 0, limit = 0;
  ULONGLONG bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    bytes = WritePolygonStream(path, n);
    const auto t1 = Clock::now();
    if (!PlainWrite(plain, n)) {
      state.SkipWithError("fwrite failed");
      break;
    }
    const auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    seconds += Seconds(t0, t1);
    limit += Seconds(t1, t2);
  }
  if (bytes != static_cast<ULONGLONG>(n) * kPolygonBytes) state.SkipWithError("unexpected stream size");
  fs::remove(path);
  fs::remove(plain);
  SetStreamRates(state, n, bytes);
  ReportLimit(state, "fwrite", seconds, limit, bytes);
}
BENCHMARK(BM_PolygonStreamWrite)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PolygonStreamRead(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.t3d");
  const ULONGLONG bytes = WritePolygonStream(path, n);
  double seconds = 0, limit = 0;
  float checksum = 0, plainChecksum = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const long read = ReadPolygonStream(path, checksum);
    const auto t1 = Clock::now();
    const long plainRead = PlainRead(path, plainChecksum);
    const auto t2 = Clock::now();
    if (read != n || plainRead != n) {
      state.SkipWithError("the stream did not read back whole");
      break;
    }
    state.SetIterationTime(Seconds(t0, t1));
    seconds += Seconds(t0, t1);
    limit += Seconds(t1, t2);
  }
  benchmark::DoNotOptimize(checksum);
  benchmark::DoNotOptimize(plainChecksum);
  fs::remove(path);
  SetStreamRates(state, n, bytes);
  ReportLimit(state, "fread", seconds, limit, bytes);
}
BENCHMARK(BM_PolygonStreamRead)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PolygonStreamWriteSeekingStdio(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.seeking");
  const std::string plain = BenchFile("polygons.plain");
  double seconds = 0, limit = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool ok = SeekingWrite(path, n);
    const auto t1 = Clock::now();
    if (!ok || !PlainWrite(plain, n)) {
      state.SkipWithError("stdio write failed");
      break;
    }
    const auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    seconds += Seconds(t0, t1);
    limit += Seconds(t1, t2);
  }
  // The seeking writer writes exactly what the save table writes.
  const std::string reference = BenchFile("polygons.t3d");
  WritePolygonStream(reference, n);
  if (!SameBytes(path, reference)) state.SkipWithError("the seeking writer wrote other bytes");
  fs::remove(reference);
  fs::remove(path);
  fs::remove(plain);
  const ULONGLONG bytes = static_cast<ULONGLONG>(n) * kPolygonBytes;
  SetStreamRates(state, n, bytes);
  ReportLimit(state, "fwrite", seconds, limit, bytes);
}
BENCHMARK(BM_PolygonStreamWriteSeekingStdio)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
