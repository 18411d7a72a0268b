// CObList and CPtrList: doubly linked lists of object and untyped pointers,
// walked by POSITION. A list does not own what its elements point to.
#pragma once

#include <utility>

#include "plat/debug.h"
#include "plat/export.h"
#include "plat/object.h"

struct __POSITION {};
using POSITION = __POSITION*;

namespace plat {

// The linked list shared by the two list classes.
template <class T>
class PointerList {
 public:
  PointerList() = default;
  ~PointerList() { RemoveAll(); }
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;

  int GetCount() const { return count_; }
  int GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  T& GetHead() { ASSERT(head_); return head_->data; }
  T GetHead() const { ASSERT(head_); return head_->data; }
  T& GetTail() { ASSERT(tail_); return tail_->data; }
  T GetTail() const { ASSERT(tail_); return tail_->data; }

  POSITION AddHead(T value) { return InsertBefore(GetHeadPosition(), value); }
  POSITION AddTail(T value) { return InsertAfter(GetTailPosition(), value); }
  T RemoveHead();
  T RemoveTail();
  void RemoveAll();

  POSITION GetHeadPosition() const { return Pos(head_); }
  POSITION GetTailPosition() const { return Pos(tail_); }
  T& GetNext(POSITION& pos);
  T GetNext(POSITION& pos) const;
  T& GetPrev(POSITION& pos);
  T GetPrev(POSITION& pos) const;
  T& GetAt(POSITION pos) { return NodeAt(pos)->data; }
  T GetAt(POSITION pos) const { return NodeAt(pos)->data; }
  void SetAt(POSITION pos, T value) { NodeAt(pos)->data = value; }
  void RemoveAt(POSITION pos);
  // Insertion before or after a position; a null position inserts at the head
  // (before) or the tail (after).
  POSITION InsertBefore(POSITION pos, T value);
  POSITION InsertAfter(POSITION pos, T value);
  POSITION Find(T value, POSITION startAfter = nullptr) const;
  void Swap(PointerList& other) noexcept {
    std::swap(head_, other.head_);
    std::swap(tail_, other.tail_);
    std::swap(count_, other.count_);
  }
  POSITION FindIndex(int index) const;

 private:
  struct Node : __POSITION {
    Node* next;
    Node* prev;
    T data;
  };
  static POSITION Pos(Node* n) { return n; }
  static Node* NodeAt(POSITION pos) {
    ASSERT(pos != nullptr);
    return static_cast<Node*>(pos);
  }
  Node* NewNode(T value);

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
};

}  // namespace plat

class PLAT_API CObList : public CObject, public plat::PointerList<CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  CObList() = default;
  // Writes the count (16 bits) and each object through WriteObject; reading
  // appends the objects read.
  void Serialize(CArchive& ar) override;
};

class PLAT_API CPtrList : public CObject, public plat::PointerList<void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  CPtrList() = default;
};

#include "plat/coll_impl.h"
