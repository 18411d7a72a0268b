// Member definitions of plat::PointerList (included by plat/coll.h).
#pragma once

#include "plat/except.h"
#include "plat/export.h"

namespace plat {

// Makes a node with null links that belongs to no chain yet; InsertBefore and InsertAfter link and
// count it.
template <class T>
typename PointerList<T>::Node* PointerList<T>::NewNode(T value) {
  Node* n = Allocate([] { return new Node; });
  n->next = nullptr;
  n->prev = nullptr;
  n->data = value;
  return n;
}

template <class T>
T PointerList<T>::RemoveHead() {
  ASSERT(head_ != nullptr);
  if (!head_) return T{};
  // Copied out first, because RemoveAt deletes the node that holds it.
  T value = head_->data;
  RemoveAt(head_);
  return value;
}

template <class T>
T PointerList<T>::RemoveTail() {
  ASSERT(tail_ != nullptr);
  if (!tail_) return T{};
  T value = tail_->data;
  RemoveAt(tail_);
  return value;
}

template <class T>
void PointerList<T>::RemoveAll() {
  Node* n = head_;
  while (n) {
    // Read before the delete, since the link lives in the node being freed.
    Node* next = n->next;
    delete n;
    n = next;
  }
  head_ = tail_ = nullptr;
  count_ = 0;
}

// Moves pos on before returning, so it is null after the tail, and the element just returned can
// be removed through a saved copy of its position without breaking the walk.
template <class T>
T& PointerList<T>::GetNext(POSITION& pos) {
  Node* n = NodeAt(pos);
  pos = n->next;
  return n->data;
}

template <class T>
T PointerList<T>::GetNext(POSITION& pos) const {
  Node* n = NodeAt(pos);
  pos = n->next;
  return n->data;
}

template <class T>
T& PointerList<T>::GetPrev(POSITION& pos) {
  Node* n = NodeAt(pos);
  pos = n->prev;
  return n->data;
}

template <class T>
T PointerList<T>::GetPrev(POSITION& pos) const {
  Node* n = NodeAt(pos);
  pos = n->prev;
  return n->data;
}

// Each neighbour's link, or head_ or tail_ where there is no neighbour, is pointed past the node;
// removing the sole node leaves both ends null. Position pos is invalid afterwards.
template <class T>
void PointerList<T>::RemoveAt(POSITION pos) {
  Node* n = NodeAt(pos);
  if (!n) return;
  (n->prev ? n->prev->next : head_) = n->next;
  (n->next ? n->next->prev : tail_) = n->prev;
  delete n;
  --count_;
}

template <class T>
POSITION PointerList<T>::InsertBefore(POSITION pos, T value) {
  // Made before any link changes, so an exception here would leave the list intact.
  Node* n = NewNode(value);
  Node* at = static_cast<Node*>(pos);
  // Still null only when the list is empty; then n becomes both head_ and tail_.
  if (!at) at = head_;
  n->next = at;
  n->prev = at ? at->prev : nullptr;
  (n->prev ? n->prev->next : head_) = n;
  (at ? at->prev : tail_) = n;
  ++count_;
  return n;
}

template <class T>
POSITION PointerList<T>::InsertAfter(POSITION pos, T value) {
  Node* n = NewNode(value);
  Node* at = static_cast<Node*>(pos);
  if (!at) at = tail_;
  n->prev = at;
  n->next = at ? at->next : nullptr;
  (n->next ? n->next->prev : tail_) = n;
  (at ? at->next : head_) = n;
  ++count_;
  return n;
}

// The search begins after startAfter, so passing back the last result finds the next duplicate.
template <class T>
POSITION PointerList<T>::Find(T value, POSITION startAfter) const {
  Node* n = startAfter ? static_cast<Node*>(startAfter)->next : head_;
  for (; n; n = n->next)
    if (n->data == value) return n;
  return nullptr;
}

// Walks from the head: index 2 follows next twice.
template <class T>
POSITION PointerList<T>::FindIndex(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  Node* n = head_;
  while (index-- > 0) n = n->next;
  return n;
}

}  // namespace plat
