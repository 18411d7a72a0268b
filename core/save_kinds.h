// The kinds of save-table entries (what an entry's payload is and how large
// its values are) and the matching of a record's entries to a table, shared
// by the record readers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tarn/save_tbl.h"

namespace tarn {

enum class KindClass : std::uint8_t {
  kNone,            // no payload
  kScalar,          // raw bytes of the variable
  kArray,           // count, then elements
  kWideString,      // count, then count x 12 bytes starting with UTF-16 units
  kList,            // end position, count, object records of one family
  kFamilyObject,    // end position and an object record, or 0xFFFFFFFF
  kSerializable,    // end position, then the object's Serialize output
  kPlatformObject,  // end position and WriteObject output, or 0xFFFFFFFF
  kNested,          // a complete record
  kString,
  kTime,
  kRect,
  kPoint,
  kSize,
  kCollection,      // a platform collection through its Serialize
};

struct Kind {
  KindClass cls = KindClass::kNone;
  std::uint8_t size = 0;   // scalar size, or element size of an array
  std::int8_t family = -1;  // list and object kinds
};

namespace detail {

// Payload sizes of the scalar kinds 0x00 ... 0x30 (index: kind / 2).
constexpr std::size_t kScalarSizes[] = {2, 2, 4, 4,  4,  8,  8,  16, 8,  8,  4,  4, 8,
                                        12, 12, 12, 8, 12, 16, 24, 12, 16, 12, 64, 2};
constexpr unsigned kLastScalar = 0x30;

constexpr std::size_t ScalarSize(unsigned kind) { return kind <= kLastScalar ? kScalarSizes[kind / 2] : 0; }

constexpr Kind Sized(KindClass cls, std::size_t size) { return {cls, static_cast<std::uint8_t>(size)}; }
constexpr Kind OfFamily(KindClass cls, unsigned first, unsigned kind) {
  return {cls, 0, static_cast<std::int8_t>((kind - first) / 2)};
}

constexpr Kind KindOf(unsigned kind) {
  if (kind <= kLastScalar) return Sized(KindClass::kScalar, ScalarSize(kind));
  if (kind < 0x50) return {};
  if (kind == 0x6c) return Sized(KindClass::kWideString, 12);
  if (kind <= 0x9e) return Sized(KindClass::kArray, ScalarSize(kind - 0x50));
  if (kind >= 0xa2 && kind <= 0xb0) return OfFamily(KindClass::kList, 0xa2, kind);
  if (kind >= 0xee && kind <= 0xfc) return OfFamily(KindClass::kFamilyObject, 0xee, kind);
  switch (kind) {
    case 0xc8: return {KindClass::kString};
    case 0xca: return {KindClass::kTime};
    case 0xcc: return {KindClass::kRect};
    case 0xce: return {KindClass::kPoint};
    case 0xd0: return {KindClass::kSize};
    case 0xd2: case 0xd4: case 0xd6: case 0xd8: case 0xda: case 0xdc: case 0xde:
      return {KindClass::kCollection};
    case 0xe0: return {KindClass::kSerializable};
    case 0xe2: return {KindClass::kPlatformObject};
    case 0xfe: return {KindClass::kNested};
    default: return {};
  }
}

// Every kind code is even: one row for each.
constexpr std::array<Kind, 128> kKinds = [] {
  std::array<Kind, 128> kinds{};
  for (unsigned i = 0; i < kinds.size(); ++i) kinds[i] = KindOf(2 * i);
  return kinds;
}();

}  // namespace detail

// What the entries of kind code `kind` hold.
inline const Kind& Classify(unsigned kind) { return detail::kKinds[(kind >> 1) & 0x7F]; }

// The table entry that an entry `code` of a record fills: the first entry of
// that code after the one matched last (`lastMatched`, -1 before the first),
// else the first one before it; -1 when the table has none.
inline int MatchEntry(const CSaveTable& table, WORD code, int& lastMatched) {
  const int count = table.Count();
  for (int i = lastMatched + 1; i < count; ++i) {
    if (table[i].code == code) return lastMatched = i;
  }
  for (int i = 0; i < lastMatched; ++i) {
    if (table[i].code == code) return lastMatched = i;
  }
  return -1;
}

// The identifier and end position of the record header at the current
// position, if there is one there that starts with the magic; the position
// is unchanged.
inline bool PeekHeader(CArchive& ar, DWORD& id, DWORD& end) {
  const BYTE* header = ar.Peek(CSaveTable::kHeaderSize);
  if (!header) return false;
  DWORD magic = 0;
  std::memcpy(&magic, header, 4);
  std::memcpy(&id, header + 4, 4);
  std::memcpy(&end, header + 8, 4);
  return magic == CSaveTable::kMagic;
}

// Reads the next record when the table and the record hold only values and
// arrays and the record is sound, in one read of its body: true, the
// variables filled and the archive at the record's end. False, with the
// archive and the variables as they were, for anything the entry-by-entry
// reader must see (other kinds, a damaged or large record, a repeated entry,
// an array larger than the caller's buffer). Raises CMemoryException, with
// nothing changed, when an array's buffer cannot be allocated.
bool ReadFlatRecord(CArchive& ar, const CSaveTable& table);

}  // namespace tarn
