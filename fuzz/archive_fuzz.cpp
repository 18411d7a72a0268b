// Fuzz target: typed reads, strings, objects of registered classes and the
// collections' Serialize on an archive over damaged bytes. The input is a
// count, that many operation bytes (archive_ops.h) and the file. A refused
// read must throw the platform's exceptions and leave its variable as it was;
// a read that succeeds must have moved the archive by the value's size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive_ops.h"

namespace {

using tarn_fuzz::ArchiveOp;

// Aborting rather than throwing keeps a broken rule from being swallowed by the handlers that
// accept refused reads; the fuzzer sees it as a crash.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "archive_fuzz: %s\n", what);
  std::abort();
}

template <class T>
void ReadTyped(CArchive& ar, const T& sentinel) {
  T v = sentinel;
  const ULONGLONG at = ar.Tell();
  try {
    ar >> v;
  } catch (...) {
    // The comparison is by bytes, so it needs no operator== for RECT and the like and would notice
    // even a partly written value. The rethrow lets the caller treat the read as refused.
    if (std::memcmp(&v, &sentinel, sizeof v) != 0) Fail("a refused read changed its variable");
    throw;
  }
  // A DWORD read at position 10 must end at 14, also when its bytes straddle a buffer refill.
  if (ar.Tell() != at + sizeof(T)) Fail("a read moved the archive by another size than its value's");
}

void ReadString(CArchive& ar) {
  CString s = "kept";
  try {
    ar >> s;
  } catch (...) {
    if (!(s == "kept")) Fail("a refused string read changed the string");
    throw;
  }
}

void ReadTime(CArchive& ar) {
  CTime t(77);
  try {
    ar >> t;
  } catch (...) {
    if (!(t == CTime(77))) Fail("a refused time read changed the time");
    throw;
  }
}

void ReadObject(CArchive& ar, const CRuntimeClass* expected, std::vector<CObject*>& graph) {
  CObject* o = ar.ReadObject(expected);
  // The result is recorded as it comes, null or an object already read included, because
  // DeleteGraph receives the whole list at the end. A throwing ReadObject records nothing here.
  graph.push_back(o);
  if (o && expected && !o->IsKindOf(expected)) Fail("ReadObject gave an object of another class");
}

template <class C>
void ReadCollection(CArchive& ar) {
  C c;
  c.Serialize(ar);
}

void ReadObList(CArchive& ar, std::vector<CObject*>& graph) {
  CObList list;
  // The list does not own its elements, so they are handed to graph before it goes out of scope.
  // This is done on failure too, since Serialize may have added some objects before it threw.
  auto take = [&] {
    for (POSITION pos = list.GetHeadPosition(); pos;) graph.push_back(list.GetNext(pos));
  };
  try {
    list.Serialize(ar);
  } catch (...) {
    take();
    throw;
  }
  take();
}

void Run(CArchive& ar, BYTE op, std::vector<CObject*>& graph) {
  // The modulo turns every byte into a valid operation: there are 23, so byte 40 becomes 17, the
  // rewind.
  switch (op % tarn_fuzz::kOpCount) {
    case tarn_fuzz::kOpByte: ReadTyped<BYTE>(ar, 0xA5); break;
    case tarn_fuzz::kOpWord: ReadTyped<WORD>(ar, 0xA5A5); break;
    case tarn_fuzz::kOpDword: ReadTyped<DWORD>(ar, 0xA5A5A5A5); break;
    case tarn_fuzz::kOpLong: ReadTyped<LONG>(ar, -5); break;
    case tarn_fuzz::kOpShort: ReadTyped<short>(ar, -5); break;
    case tarn_fuzz::kOpChar: ReadTyped<char>(ar, 'k'); break;
    case tarn_fuzz::kOpFloat: ReadTyped<float>(ar, 1.25f); break;
    case tarn_fuzz::kOpDouble: ReadTyped<double>(ar, 2.25); break;
    case tarn_fuzz::kOpString: ReadString(ar); break;
    case tarn_fuzz::kOpRect: ReadTyped<RECT>(ar, RECT{9, 9, 9, 9}); break;
    case tarn_fuzz::kOpPoint: ReadTyped<POINT>(ar, POINT{9, 9}); break;
    case tarn_fuzz::kOpSize: ReadTyped<SIZE>(ar, SIZE{9, 9}); break;
    case tarn_fuzz::kOpTime: ReadTime(ar); break;
    case tarn_fuzz::kOpObject: ReadObject(ar, nullptr, graph); break;
    case tarn_fuzz::kOpObjectArray: ReadObject(ar, RUNTIME_CLASS(CObArray), graph); break;
    case tarn_fuzz::kOpShape: ReadObject(ar, RUNTIME_CLASS(CFuzzShape), graph); break;
    case tarn_fuzz::kOpBlock: {
      BYTE block[17];
      const ULONGLONG at = ar.Tell();
      // A short count is allowed, as near the end of the file; the archive must only have moved by
      // just that count.
      const UINT n = ar.Read(block, sizeof block);
      if (n > sizeof block || ar.Tell() != at + n) Fail("Read moved the archive by another count than it read");
      break;
    }
    case tarn_fuzz::kOpRewind:
      // Later operations then read the same bytes again, possibly as other types.
      ar.SeekTo(0);
      if (ar.Tell() != 0) Fail("SeekTo(0) did not go to 0");
      break;
    case tarn_fuzz::kOpFlush: {
      const ULONGLONG at = ar.Tell();
      ar.Flush();
      // A loading archive reads ahead into its buffer, so the file is normally further on than
      // Tell says. Flush must give the unread bytes back, leaving both positions equal.
      if (ar.Tell() != at || ar.GetFile()->GetPosition() != at) Fail("Flush moved the logical position");
      break;
    }
    case tarn_fuzz::kOpByteArray: ReadCollection<CByteArray>(ar); break;
    case tarn_fuzz::kOpStringArray: ReadCollection<CStringArray>(ar); break;
    case tarn_fuzz::kOpStringList: ReadCollection<CStringList>(ar); break;
    case tarn_fuzz::kOpObList: ReadObList(ar, graph); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarn_fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The count is cut to the bytes present. With size 10, a first byte of 3 gives three operations
  // and a file of 6 bytes; a first byte of 200 gives nine operations and an empty file.
  const std::size_t count = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* ops = data + 1;
  CMemFile file;
  if (size > 1 + count) file.Write(data + 1 + count, static_cast<UINT>(size - 1 - count));
  file.SeekToBegin();
  std::vector<CObject*> graph;
  {
    // Odd programs read through the smallest buffer, so that values straddle refills.
    CArchive ar(&file, CArchive::load, count % 2 ? 64 : 4096);
    for (std::size_t i = 0; i < count; ++i) {
      // The handler sits inside the loop, so the operations after a refused one still run on the
      // same archive, from wherever it was left. An exception of another type escapes and ends the
      // run as a failure.
      try {
        Run(ar, ops[i], graph);
      } catch (const CArchiveException&) {
      } catch (const CMemoryException&) {
      }
    }
    ar.Abort();
  }
  // The objects are deleted only after the archive's scope has closed, because a loading archive
  // keeps pointers to the objects it has read for back-references.
  tarn_fuzz::DeleteGraph(graph);
  return 0;
}
