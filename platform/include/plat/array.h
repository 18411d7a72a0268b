// The platform's array classes (CByteArray, CWordArray, CDWordArray, CObArray,
// CStringArray), CStringList, and CTime. Their Serialize writes a 32-bit count
// and then the elements; reading takes the count from the file and appends
// element by element, so a damaged count ends in an end-of-file exception, not
// in an allocation of its size.
#pragma once

#include <ctime>
#include <vector>

#include "plat/coll.h"
#include "plat/cstring.h"
#include "plat/debug.h"
#include "plat/export.h"
#include "plat/object.h"

namespace plat {
// A growable array of values, with the index operations of the array classes.
template <class T>
class ValueArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }
  void SetSize(int size) { items_.resize(static_cast<std::size_t>(size > 0 ? size : 0)); }
  void RemoveAll() { items_.clear(); }
  T GetAt(int i) const { return InRange(i) ? items_[static_cast<std::size_t>(i)] : T{}; }
  void SetAt(int i, T v) {
    if (InRange(i)) items_[static_cast<std::size_t>(i)] = std::move(v);
  }
  T& operator[](int i) {
    ASSERT(i >= 0 && i < GetSize());
    return items_.at(static_cast<std::size_t>(i));
  }
  int Add(T v) {
    items_.push_back(std::move(v));
    return GetSize() - 1;
  }
  void RemoveAt(int i, int count = 1) {
    if (!InRange(i) || count <= 0) return;
    const auto first = items_.begin() + i;
    items_.erase(first, first + std::min(count, GetSize() - i));
  }
  void InsertAt(int i, T v) {
    ASSERT(i >= 0 && i <= GetSize());
    if (i < 0 || i > GetSize()) return;
    items_.insert(items_.begin() + i, std::move(v));
  }
  const std::vector<T>& Items() const { return items_; }
  void Swap(ValueArray& other) noexcept { items_.swap(other.items_); }

 private:
  bool InRange(int i) const {
    ASSERT(i >= 0 && i < GetSize());
    return i >= 0 && i < GetSize();
  }
  std::vector<T> items_;
};
}  // namespace plat

#define TARN_DECLARE_ARRAY(class_name, element)                                  \
  class PLAT_API class_name : public CObject, public plat::ValueArray<element> { \
    DECLARE_SERIAL(class_name)                                                   \
   public:                                                                       \
    class_name() = default;                                                      \
    void Serialize(CArchive& ar) override;                                       \
  };

TARN_DECLARE_ARRAY(CByteArray, BYTE)
TARN_DECLARE_ARRAY(CWordArray, WORD)
TARN_DECLARE_ARRAY(CDWordArray, DWORD)
TARN_DECLARE_ARRAY(CObArray, CObject*)
TARN_DECLARE_ARRAY(CStringArray, CString)
#undef TARN_DECLARE_ARRAY

class PLAT_API CStringList : public CObject {
  DECLARE_SERIAL(CStringList)
 public:
  CStringList() = default;
  int GetCount() const { return static_cast<int>(items_.size()); }
  BOOL IsEmpty() const { return items_.empty(); }
  void AddTail(const CString& s) { items_.push_back(s); }
  void AddHead(const CString& s) { items_.insert(items_.begin(), s); }
  void RemoveAll() { items_.clear(); }
  const std::vector<CString>& Items() const { return items_; }
  void Swap(CStringList& other) noexcept { items_.swap(other.items_); }
  void Serialize(CArchive& ar) override;

 private:
  std::vector<CString> items_;
};

// A point in time, in seconds since the epoch; archived as 8 bytes.
class PLAT_API CTime {
 public:
  CTime() = default;
  explicit CTime(std::time_t t) : t_(t) {}
  static CTime GetCurrentTime() { return CTime(std::time(nullptr)); }
  std::time_t GetTime() const { return t_; }
  bool operator==(const CTime&) const = default;

 private:
  std::time_t t_ = 0;
};

PLAT_API CArchive& operator<<(CArchive& ar, CTime t);
PLAT_API CArchive& operator>>(CArchive& ar, CTime& t);
