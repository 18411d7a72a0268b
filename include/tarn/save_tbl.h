// CSaveTable: the self-describing record that every archive body and every
// T3D record is made of.
//
// A record is a 12-byte header (magic 0x50322778, record identifier, absolute
// end position), entries (a 16-bit code, then the payload of the entry's
// kind) and the terminator 0xFFFF. An entry code holds the kind code in its
// high byte and the entry number in its low bits. Readers match entries by
// code, skip entries they do not know, leave the variables of absent entries
// untouched, and jump over whole records by their end positions.
//
// A reader never trusts the file: a short or foreign header, an end position
// outside the file or before the position it is read at, a count larger than
// what is left of the record, a nesting of records deeper than kMaxDepth, or
// an array larger than the caller's buffer raises CArchiveException (cause
// none) with the archive put back at the record's start. Whatever the failed
// read had allocated for the caller is released again, and the caller's
// variables keep the values they had.
#pragma once

#include <cstddef>

#include "plat/archive.h"
#include "plat/types.h"
#include "tarn/export.h"

class CTarnObj;

// The data of the array kinds: on writing, the number of elements and the
// elements; on reading, in: the capacity of `elements` (or a null `elements`,
// which asks the reader to allocate a buffer that then belongs to the caller,
// to be released with CSaveTable::FreeArray, or, when the table has an array
// allocator, to the allocator's owner); out: the number read.
struct TARN_API CSaveArray {
  WORD count = 0;
  void* elements = nullptr;
};

class TARN_API CSaveTable {
 public:
  struct Entry {
    WORD code;
    void* data;
  };

  // The families of the object kinds, in the order of their kind codes.
  enum Family {
    kColorSpec = 0,
    kScalarSpec = 1,
    kGridLine = 2,
    kGridPlane = 3,
    kLight = 4,
    kMaterial = 5,
    kGrid = 6,
    kCamera = 7,
    kFamilyCount = 8,
  };
  // A family's reader of one object record; null when nothing was created.
  using FamilyReader = CTarnObj* (*)(CArchive& ar);

  static constexpr DWORD kMagic = 0x50322778;  // the bytes "x'2P"
  static constexpr WORD kTerminator = 0xFFFF;
  static constexpr DWORD kNullObject = 0xFFFFFFFF;
  static constexpr int kHeaderSize = 12;
  static constexpr int kMaxDepth = 64;

  // Where a reader takes the buffers it allocates for the caller: `size`
  // bytes from the allocator's `context`, or null when memory runs out. The
  // buffers are the allocator's owner's; a refused read leaves the ones it
  // took to that owner too.
  using ArrayAllocator = void* (*)(void* context, std::size_t size);

  CSaveTable(DWORD id, WORD count, Entry* entries) : id_(id), count_(count), entries_(entries) {}
  CSaveTable(DWORD id, WORD count, Entry* entries, ArrayAllocator allocator, void* context)
      : id_(id), count_(count), entries_(entries), allocator_(allocator), context_(context) {}

  DWORD Id() const { return id_; }
  WORD Count() const { return count_; }
  Entry* Entries() const { return entries_; }
  Entry& operator[](int i) const { return entries_[i]; }

  // Looks at the next record without consuming it: 1 and its identifier when
  // a record header is there, 0 otherwise; the position is unchanged.
  static int GetId(CArchive& ar, DWORD& id);
  // Consumes the next record whole: 1; 0 when no sound record header is there
  // (position unchanged).
  static int Skip(CArchive& ar);

  // The readers of the families, filled in by the libraries that define them.
  static void SetFamilyReader(int family, FamilyReader reader);
  static FamilyReader GetFamilyReader(int family);

  // Releases a buffer that a reader allocated for an array entry of a table
  // without an array allocator.
  static void FreeArray(void* elements);

  // A buffer of `size` bytes (at least 1) for an array the caller asked the
  // reader to allocate, or null when memory runs out.
  void* AllocateArray(std::size_t size) const;
  // Releases such a buffer when it is the reader's to release (the table has
  // no allocator of its own).
  void ReleaseArray(void* elements) const;

 private:
  DWORD id_;
  WORD count_;
  Entry* entries_;
  ArrayAllocator allocator_ = nullptr;
  void* context_ = nullptr;
};

// The entry code of kind `kind` and entry number `n`.
constexpr WORD SaveCode(unsigned kind, unsigned n) { return static_cast<WORD>((kind << 8) | n); }

// Kind codes of the entries in use (the high byte of an entry code).
constexpr unsigned kKindShort = 0x00;    // 16-bit signed integer, 2 bytes
constexpr unsigned kKindWord = 0x02;     // 16-bit flags and styles, 2 bytes
constexpr unsigned kKindLong = 0x04;     // 32-bit signed integer, 4 bytes
constexpr unsigned kKindDword = 0x06;    // 32-bit unsigned values, identities, counters
constexpr unsigned kKindFloat = 0x08;    // float, 4 bytes
constexpr unsigned kKindRect = 0x0e;     // four 32-bit integers
constexpr unsigned kKindAngle = 0x16;    // CAngle, 4 bytes
constexpr unsigned kKindPoint = 0x1a;    // three floats, 12 bytes
constexpr unsigned kKindColour = 0x2c;   // CRGBf, 12 bytes
constexpr unsigned kKindMatrix = 0x2e;   // CXfm4x4f, 64 bytes
constexpr unsigned kKindPairs = 0x68;    // array of 8-byte elements (pairs of floats)
constexpr unsigned kKindPoints = 0x6a;   // array of 12-byte points
constexpr unsigned kKindText = 0x6c;     // wide string, 12 bytes per character
constexpr unsigned kKindVectors = 0x72;  // array of 12-byte vectors
constexpr unsigned kKindLines = 0x76;    // array of 24-byte lines
constexpr unsigned kKindSize = 0xd0;     // SIZE through the platform's operator
constexpr unsigned kKindNested = 0xfe;   // a nested save table
// The list kind and the object kind of a family.
constexpr unsigned ListKind(CSaveTable::Family family) { return 0xa2 + 2u * family; }
constexpr unsigned ObjectKind(CSaveTable::Family family) { return 0xee + 2u * family; }
constexpr unsigned kKindColorSpec = ObjectKind(CSaveTable::kColorSpec);
constexpr unsigned kKindScalarSpec = ObjectKind(CSaveTable::kScalarSpec);
constexpr unsigned kKindLight = ObjectKind(CSaveTable::kLight);
constexpr unsigned kKindMaterial = ObjectKind(CSaveTable::kMaterial);
constexpr unsigned kKindGrid = ObjectKind(CSaveTable::kGrid);
constexpr unsigned kKindCamera = ObjectKind(CSaveTable::kCamera);
constexpr unsigned kKindGridLineList = ListKind(CSaveTable::kGridLine);
constexpr unsigned kKindGridPlaneList = ListKind(CSaveTable::kGridPlane);
constexpr unsigned kKindLightList = ListKind(CSaveTable::kLight);
constexpr unsigned kKindMaterialList = ListKind(CSaveTable::kMaterial);
constexpr unsigned kKindGridList = ListKind(CSaveTable::kGrid);
constexpr unsigned kKindCameraList = ListKind(CSaveTable::kCamera);
// The kind code of an entry code.
constexpr unsigned SaveKind(WORD code) { return (code >> 8) & 0xFEu; }

// Writes one record from the entries' variables. The archive must be storing.
TARN_API CArchive& operator<<(CArchive& ar, const CSaveTable& table);
// Reads one record with the table's identifier into the entries' variables.
// The archive must be loading.
TARN_API CArchive& operator>>(CArchive& ar, const CSaveTable& table);
