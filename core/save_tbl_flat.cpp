// Reading records made only of values and arrays in one piece: every vertex
// record of a T3D stream and most bodies of the scene objects. The record is
// looked at in the archive's buffer, its entries are found and checked there,
// the arrays' buffers are allocated, and only then are the variables filled
// and the record consumed, so nothing has to be undone. Whatever does not
// check out is left to the entry-by-entry reader, which reads the same values
// and reports the damage.
#include "save_kinds.h"

#include <cstdlib>
#include <cstring>

#include "plat/except.h"

namespace {

using tarn::Classify;
using tarn::Kind;
using tarn::KindClass;

constexpr ULONGLONG kRecordMax = 4096;  // records up to the size of the usual archive buffer
constexpr int kEntriesMax = 32;

// An entry of the body that fills a variable of the table.
struct Found {
  int entry;
  bool array;
  WORD count;          // elements of an array
  std::size_t bytes;   // payload bytes
  const BYTE* payload;
  void* buffer;        // allocated for an array whose caller asked for one
};

// The end position of the record header at `start` when it is sound and
// the record is small enough to be looked at whole, or 0. A record that Peek
// shows whole lies inside the file.
ULONGLONG EndOfRecord(CArchive& ar, const CSaveTable& table, ULONGLONG start) {
  DWORD id = 0, end = 0;
  if (!tarn::PeekHeader(ar, id, end) || id != table.Id()) return 0;
  if (end < start + CSaveTable::kHeaderSize + 2 || end - start > kRecordMax) return 0;
  return end;
}

// Whether an entry found earlier in the body fills the table's entry `entry`.
bool Filled(const Found* found, int count, int entry) {
  for (int i = 0; i < count; ++i) {
    if (found[i].entry == entry) return true;
  }
  return false;
}

// Walks the body's entries up to the terminator: false for anything the
// entry-by-entry reader must see.
bool FindEntries(const CSaveTable& table, const BYTE* body, std::size_t size, Found* found, int& count) {
  int lastMatched = -1;
  std::size_t at = 0;
  for (;;) {
    if (size - at < 2) return false;
    WORD code = 0;
    std::memcpy(&code, body + at, 2);
    at += 2;
    if (code == CSaveTable::kTerminator) return true;
    const Kind& k = Classify(SaveKind(code));
    WORD elements = 0;
    std::size_t bytes = 0;
    if (k.cls == KindClass::kScalar) {
      bytes = k.size;
    } else if (k.cls == KindClass::kArray) {
      if (size - at < 2) return false;
      std::memcpy(&elements, body + at, 2);
      at += 2;
      bytes = elements * k.size;
    } else if (k.cls != KindClass::kNone) {
      return false;
    }
    if (bytes > size - at) return false;
    const int match = tarn::MatchEntry(table, code, lastMatched);
    if (match >= 0 && table[match].data && k.cls != KindClass::kNone) {
      if (count == kEntriesMax || Filled(found, count, match)) return false;
      if (k.cls == KindClass::kArray && elements > 0) {
        const auto* desc = static_cast<const CSaveArray*>(table[match].data);
        if (desc->elements && desc->count < elements) return false;
      }
      found[count++] = {match, k.cls == KindClass::kArray, elements, bytes, body + at, nullptr};
    }
    at += bytes;
  }
}

// Allocates the buffers the caller asked the reader for; false, with none
// kept, when memory runs out.
bool AllocateBuffers(const CSaveTable& table, Found* found, int count) {
  for (int i = 0; i < count; ++i) {
    Found& f = found[i];
    if (!f.array || f.count == 0 || static_cast<const CSaveArray*>(table[f.entry].data)->elements) continue;
    f.buffer = table.AllocateArray(f.bytes);
    if (!f.buffer) {
      for (int j = 0; j < i; ++j) table.ReleaseArray(found[j].buffer);
      return false;
    }
  }
  return true;
}

void Store(const CSaveTable& table, const Found& f) {
  void* data = table[f.entry].data;
  if (!f.array) {
    std::memcpy(data, f.payload, f.bytes);
    return;
  }
  auto* desc = static_cast<CSaveArray*>(data);
  if (f.count > 0) {
    if (f.buffer) desc->elements = f.buffer;
    std::memcpy(desc->elements, f.payload, f.bytes);
  }
  desc->count = f.count;
}

}  // namespace

bool tarn::ReadFlatRecord(CArchive& ar, const CSaveTable& table) {
  // What the table holds besides values and arrays matters only when the
  // record holds it too: such an entry sends the record to the other reader.
  const ULONGLONG start = ar.Tell();
  const ULONGLONG end = EndOfRecord(ar, table, start);
  if (end == 0) return false;
  const auto size = static_cast<UINT>(end - start);
  const BYTE* record = ar.Peek(size);
  Found found[kEntriesMax];
  int count = 0;
  if (!record || !FindEntries(table, record + CSaveTable::kHeaderSize, size - CSaveTable::kHeaderSize, found, count))
    return false;
  if (!AllocateBuffers(table, found, count)) AfxThrowMemoryException();
  for (int i = 0; i < count; ++i) Store(table, found[i]);
  ar.Consume(size);
  return true;
}
