// Fuzz target: a stream of save-table records read as a stream reader reads
// it. Each record is looked at with GetId; a record of the every-kind table is
// read with operator>>, anything else is skipped, and a refused record is
// skipped after checking that it left the archive's position and every
// variable as they were. What a read allocated is released after it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
