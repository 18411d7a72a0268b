// Lists that own their scene objects: the planes of a grid and the lines of a
// plane. A list being filled (by a copy or a read) is held by an OwnedList,
// so that what was put into it goes again when the filling fails.
#pragma once

#include "plat/coll.h"
#include "scene_io.h"

namespace tarn {

// Deletes every object of the list and empties it.
void DeleteAllObjects(CObList& list);

// A list whose objects are deleted with it unless they were handed on.
class OwnedList {
 public:
  OwnedList() = default;
  ~OwnedList() { DeleteAllObjects(list_); }
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;

  CObList& List() { return list_; }
  // Replaces the objects of `target` by this list's (the old ones are deleted).
  void MoveInto(CObList& target) {
    DeleteAllObjects(target);
    target.Swap(list_);
  }

 private:
  CObList list_;
};

// Appends to `copies` a clone of each object of `source`, each as a T.
// Throws CMemoryException when a clone cannot be made.
template <class T>
void AppendClones(const CObList& source, OwnedList& copies) {
  for (POSITION pos = source.GetHeadPosition(); pos;) {
    const auto* member = static_cast<const T*>(source.GetNext(pos));
    std::unique_ptr<T> copy = CloneAs<T>(member);
    if (!copy) continue;
    copies.List().AddTail(copy.get());
    copy.release();
  }
}

// The member at `pos` (a null position starts at the head) with one new Tarn
// reference; advances `pos`, which is null after the last member.
CTarnObj* NextWithReference(const CObList& list, void*& pos);

}  // namespace tarn
