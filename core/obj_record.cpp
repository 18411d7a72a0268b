// Reading object records: the family readers' shared algorithm.
#include "tarn/tarn_obj.h"

#include <cstring>

#include "com_clone.h"
#include "plat/debug.h"

namespace {

constexpr int kRecordHeader = 20;  // class GUID and end position

struct RecordHeader {
  GUID guid;
  DWORD end;
};

[[noreturn]] void ThrowDamaged(const char* what) {
  TRACE("object record: %s\n", what);
  AfxThrowArchiveException(CArchiveException::none);
}

// Reads a record header and checks that its end lies after it, inside the file.
RecordHeader ReadHeader(CArchive& ar) {
  BYTE bytes[kRecordHeader];
  if (ar.Read(bytes, kRecordHeader) != kRecordHeader) AfxThrowArchiveException(CArchiveException::endOfFile);
  RecordHeader h{};
  std::memcpy(&h.guid, bytes, 16);
  std::memcpy(&h.end, bytes + 16, 4);
  if (h.end < ar.Tell() || h.end > ar.GetFile()->GetLength()) ThrowDamaged("an end position outside the file");
  return h;
}

const CTarnFamily::LibraryClass* LibraryClassOf(const CTarnFamily& family, const GUID& guid) {
  for (int i = 0; i < family.classCount; ++i) {
    if (std::memcmp(family.classes[i].guid, &guid, sizeof guid) == 0) return &family.classes[i];
  }
  return nullptr;
}

// Reads a body into `object`, which is deleted if the body cannot be read.
CTarnObj* ReadBody(CArchive& ar, CTarnObj* object) {
  try {
    object->FromArchive(ar);
  } catch (...) {
    delete object;
    throw;
  }
  return object;
}

// Reads a library class's body and leaves the archive at the record's end,
// past whatever a newer body holds that this reader does not know.
CTarnObj* ReadBodyOfRecord(CArchive& ar, CTarnObj* object, DWORD end) {
  ReadBody(ar, object);
  try {
    if (ar.Tell() != end) ar.SeekTo(end);
  } catch (...) {
    delete object;
    throw;
  }
  return object;
}

// A record of a class the library does not have: its body is read through a
// clone of a COM-created object of the class; otherwise the record is skipped
// and the fallback record that follows is read.
CTarnObj* ReadForeignRecord(CArchive& ar, const CTarnFamily& family, const RecordHeader& h) {
  HRESULT hr = S_OK;
  if (CTarnObj* clone = tarn::CloneFromComClass(h.guid, family.base, &hr)) {
    ReadBody(ar, clone);
    try {
      if (ar.Tell() != h.end) ar.SeekTo(h.end);
      const RecordHeader fallback = ReadHeader(ar);
      ar.SeekTo(fallback.end);
    } catch (...) {
      delete clone;
      throw;
    }
    return clone;
  }
  if (FAILED(hr) && ar.FirstNoticeOf(h.guid)) tarn::ReportComFailure(hr);
  ar.SeekTo(h.end);
  const RecordHeader fallback = ReadHeader(ar);
  const CTarnFamily::LibraryClass* cls = LibraryClassOf(family, fallback.guid);
  if (!cls) {
    ar.SeekTo(fallback.end);
    return nullptr;
  }
  return ReadBodyOfRecord(ar, cls->create(), fallback.end);
}

}  // namespace

CTarnObj* TarnReadObjRecord(CArchive& ar, const CTarnFamily& family) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) AfxThrowArchiveException(CArchiveException::generic);
  const ULONGLONG start = ar.Tell();
  try {
    const RecordHeader h = ReadHeader(ar);
    if (const CTarnFamily::LibraryClass* cls = LibraryClassOf(family, h.guid))
      return ReadBodyOfRecord(ar, cls->create(), h.end);
    return ReadForeignRecord(ar, family, h);
  } catch (...) {
    try {
      ar.SeekTo(start);
    } catch (...) {
      // The first error is the one to report.
    }
    throw;
  }
}
