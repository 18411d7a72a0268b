// Fuzz target: a stream of save-table records read as a stream reader reads
// it. Each record is looked at with GetId; a record of the every-kind table is
// read with operator>>, anything else is skipped, and a refused record is
// skipped after checking that it left the archive's position and every
// variable as they were. A record read is read again entry by entry, which
// must give the same values. What a read allocated is released after it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "save_tbl_fuzz: %s\n", what);
  std::abort();
}

// TARN_FUZZ_VERBOSE=1 tells what became of each record (to follow a crash's input).
bool Verbose() {
  static const bool verbose = [] {
    const char* v = std::getenv("TARN_FUZZ_VERBOSE");
    return v && v[0] == '1';
  }();
  return verbose;
}

DWORD EndField(const std::uint8_t* data, std::size_t size, ULONGLONG at) {
  DWORD end = 0;
  if (at + 12 <= size) std::memcpy(&end, data + at + 8, 4);
  return end;
}

// The record at `at` (read whole) again, with an unknown nested record added
// as its last entry: no longer a record of values and arrays only, it is read
// entry by entry, and must give the same values and arrays as the first read,
// whichever reader that was. The entries' own end positions all lie before
// the added entry; only the record's end moves.
void CheckAgainstEntryByEntry(const std::uint8_t* data, std::size_t size, ULONGLONG at, const tarn_fuzz::AllKinds& read) {
  const DWORD end = EndField(data, size, at);
  if (end < at + 14 || end > size) Fail("a record read past the data");
  std::vector<BYTE> bytes(data, data + end - 2);
  const auto put = [&](auto value) {
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  };
  const DWORD nestedEnd = end + 14;  // its code, then a header and a terminator
  put(WORD{0xFEFF});
  put(CSaveTable::kMagic);
  put(DWORD{0x80000999});
  put(nestedEnd);
  put(CSaveTable::kTerminator);
  bytes.insert(bytes.end(), data + end - 2, data + end);
  const DWORD newEnd = end + 16;
  std::memcpy(bytes.data() + at + 8, &newEnd, 4);
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  std::vector<CObject*> graph;
  {
    tarn_fuzz::AllKinds again;
    CArchive ar(&file, CArchive::load);
    ar.SeekTo(at);
    try {
      ar >> again.Table();
    } catch (const CMemoryException&) {
      ar.Abort();
      return;
    } catch (const CArchiveException&) {
      Fail("a record read whole was refused entry by entry");
    }
    if (!read.SameValues(again)) Fail("the record read entry by entry gave other values");
    again.Release(graph);
    again.TakeSerialized(graph);
    ar.Abort();
  }
  tarn_fuzz::DeleteGraph(graph);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarn_fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMemFile file;
  if (size) file.Write(data, static_cast<UINT>(size));
  file.SeekToBegin();
  std::vector<CObject*> graph;
  {
    tarn_fuzz::AllKinds kinds;
    CArchive ar(&file, CArchive::load);
    for (int records = 0; records < 4096; ++records) {
      const ULONGLONG at = ar.Tell();
      DWORD id = 0;
      const int found = CSaveTable::GetId(ar, id);
      if (ar.Tell() != at) Fail("GetId moved the archive");
      if (!found) break;
      if (id == tarn_fuzz::AllKinds::kId) {
        try {
          ar >> kinds.Table();
          if (ar.Tell() != EndField(data, size, at)) Fail("a record read did not end at its end position");
          CheckAgainstEntryByEntry(data, size, at, kinds);
          if (Verbose()) std::fprintf(stderr, "record at %llu read\n", static_cast<unsigned long long>(at));
          kinds.Release(graph);
          continue;
        } catch (const CArchiveException& e) {
          if (Verbose()) std::fprintf(stderr, "record at %llu refused, cause %d\n", static_cast<unsigned long long>(at), e.m_cause);
        } catch (const CMemoryException&) {
          if (Verbose()) std::fprintf(stderr, "record at %llu: out of memory\n", static_cast<unsigned long long>(at));
        }
        if (ar.Tell() != at) Fail("a refused record moved the archive");
        if (!kinds.Untouched()) Fail("a refused record changed the variables");
      }
      if (!CSaveTable::Skip(ar)) {
        if (ar.Tell() != at) Fail("a refused Skip moved the archive");
        break;
      }
      if (ar.Tell() != EndField(data, size, at)) Fail("Skip did not end at the record's end position");
    }
    kinds.TakeSerialized(graph);
    ar.Abort();
  }
  tarn_fuzz::DeleteGraph(graph);
  return 0;
}
