// Lists that own their scene objects.
#include "owned_list.h"

namespace tarn {

// Empties owning lists from the head, unlinking each object before deleting it, and steps through
// a list with an opaque position that the caller keeps.
void DeleteAllObjects(CObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

CTarnObj* NextWithReference(const CObList& list, void*& pos) {
  POSITION at = pos ? static_cast<POSITION>(pos) : list.GetHeadPosition();
  if (!at) {
    pos = nullptr;
    return nullptr;
  }
  auto* member = static_cast<CTarnObj*>(list.GetNext(at));
  pos = at;
  member->TarnAddRef();
  return member;
}

}  // namespace tarn
