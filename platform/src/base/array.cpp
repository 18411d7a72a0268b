// Persistence of the array classes, CStringList and CTime.
#include "plat/array.h"

#include "plat/archive.h"

// Stores and loads the array classes and CStringList as a DWORD count followed by the elements,
// and CTime as a bare number of seconds. Each Serialize gives one shared helper a writer and a
// reader for its element type, so both directions keep the same layout. Nothing here empties a
// collection before loading, so loaded elements follow those it already holds.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

namespace {
// Writes the count and each element; reading appends each element as it is read.
template <class Array, class Write, class Read>
void SerializeElements(CArchive& ar, Array& array, Write write, Read read) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(array.GetCount());
    for (const auto& item : array.Items()) write(item);
  } else {
    DWORD count = 0;
    ar >> count;
    // Nothing is sized from the archive's count; the collection grows by one element per
    // successful read.
    for (DWORD i = 0; i < count; ++i) read();
  }
}

template <class Array, class T>
void SerializeScalars(CArchive& ar, Array& array) {
  // T is named explicitly because it picks the archive operator, and so the stored width, for both
  // directions.
  SerializeElements(
      ar, array, [&](T v) { ar << v; },
      [&] {
        T v{};
        ar >> v;
        array.Add(v);
      });
}
}  // namespace

void CByteArray::Serialize(CArchive& ar) { SerializeScalars<CByteArray, BYTE>(ar, *this); }
void CWordArray::Serialize(CArchive& ar) { SerializeScalars<CWordArray, WORD>(ar, *this); }
void CDWordArray::Serialize(CArchive& ar) { SerializeScalars<CDWordArray, DWORD>(ar, *this); }

void CObArray::Serialize(CArchive& ar) {
  SerializeElements(
      ar, *this, [&](const CObject* o) { ar.WriteObject(o); }, [&] { Add(ar.ReadObject(nullptr)); });
}

void CStringArray::Serialize(CArchive& ar) {
  SerializeElements(
      ar, *this, [&](const CString& s) { ar << s; },
      [&] {
        CString s;
        ar >> s;
        Add(s);
      });
}

void CStringList::Serialize(CArchive& ar) {
  SerializeElements(
      ar, *this, [&](const CString& s) { ar << s; },
      [&] {
        CString s;
        ar >> s;
        AddTail(s);
      });
}

CArchive& operator<<(CArchive& ar, CTime t) {
  // The cast fixes the stored size at eight bytes, whatever the width of time_t.
  const auto seconds = static_cast<LONGLONG>(t.GetTime());
  ar.Write(&seconds, sizeof seconds);
  return ar;
}

CArchive& operator>>(CArchive& ar, CTime& t) {
  LONGLONG seconds = 0;
  // A short read throws before the assignment, so t keeps its old value.
  if (ar.Read(&seconds, sizeof seconds) != sizeof seconds)
    AfxThrowArchiveException(CArchiveException::endOfFile);
  t = CTime(static_cast<std::time_t>(seconds));
  return ar;
}
