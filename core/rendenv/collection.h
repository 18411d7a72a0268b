// The operations that the render environment's four collections share: lists
// of named scene objects that hold one Tarn reference on each member, found
// by exact UTF-8 name or by saved identity, with the rules for new members,
// adoption, renaming and deletion.
#pragma once

#include <memory>

#include "plat/coll.h"
#include "plat/cstring.h"
#include "plat/except.h"
#include "tarn/tarn_obj.h"

namespace tarn {

// Whether the object's wide name, in UTF-8, is exactly `name` (no name reads as "").
bool NameIs(const CTarnNamedObj& object, const char* name);
// The object's name in UTF-8 ("" for none).
CString NameText(const CTarnNamedObj& object);
// The member of that name, or null; no reference is added.
CTarnNamedObj* FindByName(const CObList& list, const char* name);
// The first member whose ResolveID is `id`, or null; no reference is added.
CTarnNamedObj* FindByResolveId(const CObList& list, DWORD id);
// `object` with one more Tarn reference (null stays null).
const CTarnNamedObj* WithReference(const CTarnNamedObj* object);
// The first of "<stem> 0", "<stem> 1", ... that no member has.
CString UnusedName(const CObList& list, const char* stem);

// Appends an object the caller made and takes the collection's reference;
// false on a name clash or when the list cannot grow.
bool Adopt(CObList& list, CTarnNamedObj* object);
// Renames a member; FALSE when it is missing or locked, or `newName` is taken
// (by it as well).
BOOL RenameMember(CObList& list, const char* oldName, const char* newName);
// Removes and deletes a member; FALSE when it is missing or locked, or held
// by someone besides the collection.
BOOL DeleteMember(CObList& list, const char* name);
// Drops the collection's reference on every member and deletes it.
void DeleteMembers(CObList& list);

// A new default T named `name` in the collection, with the collection's
// reference and the caller's; null on a name clash. Throws CMemoryException
// (nothing left behind) when it cannot be made.
template <class T>
T* CreateMember(CObList& list, const CString& name) {
  if (FindByName(list, name)) return nullptr;
  auto object = plat::Allocate([] { return std::make_unique<T>(); });
  object->Name(static_cast<const char*>(name));
  list.AddTail(object.get());
  object->TarnAddRef();
  object->TarnAddRef();
  return object.release();
}

}  // namespace tarn
