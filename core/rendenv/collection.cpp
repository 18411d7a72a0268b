// The shared operations of the render environment's collections.
#include "collection.h"

#include <string>

#include "plat/text.h"

namespace tarn {

// Keeps lists of raw object pointers in which names are unique and each member carries one
// reference for the list. Lookups walk the list from its head and compare names as UTF-8; naming,
// adoption, renaming and deletion build on that search. Dropping a reference does not destroy an
// object here, so the deleting functions release and then delete explicitly.
bool NameIs(const CTarnNamedObj& object, const char* name) {
  const wchar_t* wide = object.Name();
  const std::string own = wide ? plat::WideToUtf8(wide) : std::string();
  return own == (name ? name : "");
}

CString NameText(const CTarnNamedObj& object) {
  const wchar_t* wide = object.Name();
  return wide ? CString(plat::WideToUtf8(wide).c_str()) : CString();
}

CTarnNamedObj* FindByName(const CObList& list, const char* name) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    auto* member = static_cast<CTarnNamedObj*>(list.GetNext(pos));
    if (NameIs(*member, name)) return member;
  }
  return nullptr;
}

CTarnNamedObj* FindByResolveId(const CObList& list, DWORD id) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    auto* member = static_cast<CTarnNamedObj*>(list.GetNext(pos));
    if (member->ResolveID() == id) return member;
  }
  return nullptr;
}

const CTarnNamedObj* WithReference(const CTarnNamedObj* object) {
  if (object) object->TarnAddRef();
  return object;
}

// Takes the lowest free number, so gaps are reused: with "camera 0" and "camera 2" present, the
// stem "camera" gives "camera 1".
CString UnusedName(const CObList& list, const char* stem) {
  for (unsigned n = 0;; ++n) {
    CString name;
    name.Format("%s %u", stem, n);
    if (!FindByName(list, name)) return name;
  }
}

bool Adopt(CObList& list, CTarnNamedObj* object) {
  ASSERT(object != nullptr);
  if (!object) return false;
  if (FindByName(list, NameText(*object))) return false;
  try {
    list.AddTail(object);
  } catch (const CMemoryException&) {
    return false;
  }
  // The reference is taken after the append has succeeded, so on failure the count is unchanged
  // and the caller still owns the object.
  object->TarnAddRef();
  return true;
}

BOOL RenameMember(CObList& list, const char* oldName, const char* newName) {
  CTarnNamedObj* member = FindByName(list, oldName);
  if (!member || (member->EditFlags() & CTarnNamedObj::kLocked)) return FALSE;
  if (FindByName(list, newName)) return FALSE;
  member->Name(newName);
  return TRUE;
}

BOOL DeleteMember(CObList& list, const char* name) {
  CTarnNamedObj* member = FindByName(list, name);
  // A count of 1 is the collection's own reference; anything above it means another holder whose
  // pointer would dangle.
  if (!member || (member->EditFlags() & CTarnNamedObj::kLocked) || member->TarnRefCt() > 1) return FALSE;
  member->TarnRelease();
  list.RemoveAt(list.Find(member));
  delete member;
  return TRUE;
}

// Unlike DeleteMember, this checks neither the lock nor other holders, so no one may use a member
// afterwards.
void DeleteMembers(CObList& list) {
  while (!list.IsEmpty()) {
    auto* member = static_cast<CTarnNamedObj*>(list.RemoveHead());
    member->TarnRelease();
    delete member;
  }
}

}  // namespace tarn
