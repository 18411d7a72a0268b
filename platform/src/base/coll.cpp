// The runtime classes and persistence of the list classes.
#include "plat/coll.h"

#include "plat/archive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(GetCount());
    for (POSITION pos = GetHeadPosition(); pos;) ar.WriteObject(GetNext(pos));
  } else {
    DWORD count = 0;
    ar >> count;
    // The count comes from the file: each object is read before it is added,
    // so a count beyond the data ends in an end-of-file exception, not in an
    // allocation of its size.
    for (DWORD i = 0; i < count; ++i) AddTail(ar.ReadObject(nullptr));
  }
}
