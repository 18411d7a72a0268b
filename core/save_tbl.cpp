// Writing and reading save-table records.
#include "tarn/save_tbl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/array.h"
#include "plat/coll.h"
#include "plat/debug.h"
#include "plat/text.h"
#include "archive_patch.h"
#include "tarn/tarn_obj.h"

namespace {

// ---------------------------------------------------------------------------
// Kinds

enum class KindClass {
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
  std::size_t size = 0;  // scalar size, or element size of an array
  int family = -1;       // list and object kinds
};

// Payload sizes of the scalar kinds 0x00 ... 0x30 (index: kind / 2).
constexpr std::size_t kScalarSizes[] = {2, 2, 4, 4,  4,  8,  8,  16, 8,  8,  4,  4, 8,
                                        12, 12, 12, 8, 12, 16, 24, 12, 16, 12, 64, 2};
constexpr unsigned kLastScalar = 0x30;

std::size_t ScalarSize(unsigned kind) { return kind <= kLastScalar ? kScalarSizes[kind / 2] : 0; }

Kind Classify(unsigned kind) {
  if (kind <= kLastScalar) return {KindClass::kScalar, ScalarSize(kind)};
  if (kind < 0x50) return {};
  if (kind == 0x6c) return {KindClass::kWideString, 12};
  if (kind <= 0x9e) return {KindClass::kArray, ScalarSize(kind - 0x50)};
  if (kind >= 0xa2 && kind <= 0xb0) return {KindClass::kList, 0, static_cast<int>(kind - 0xa2) / 2};
  if (kind >= 0xee && kind <= 0xfc) return {KindClass::kFamilyObject, 0, static_cast<int>(kind - 0xee) / 2};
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

CSaveTable::FamilyReader g_familyReaders[CSaveTable::kFamilyCount] = {};
int g_readDepth = 0;

// ---------------------------------------------------------------------------
// Positions

ULONGLONG FileLength(CArchive& ar) { return ar.GetFile()->GetLength(); }

// Writes what `body` writes behind a 4-byte end position.
template <class Body>
void WriteWithEnd(CArchive& ar, Body body) {
  const ULONGLONG at = tarn::ReserveField(ar, 4);
  body();
  const DWORD end = tarn::FlushedPosition(ar);
  tarn::PatchField(ar, at, &end, 4);
}

[[noreturn]] void ThrowDamaged(const char* what) {
  TRACE("save table: %s\n", what);
  AfxThrowArchiveException(CArchiveException::none);
}

// ---------------------------------------------------------------------------
// Writing

void WriteBytes(CArchive& ar, const void* data, std::size_t size) {
  static const BYTE zeros[64] = {};
  ASSERT(data != nullptr);
  ar.Write(data ? data : zeros, static_cast<UINT>(size));
}

void WriteWideString(CArchive& ar, const CSaveArray* desc) {
  const auto* text = desc ? static_cast<const wchar_t*>(desc->elements) : nullptr;
  if (!text || desc->count == 0) {
    ar << WORD{0};
    return;
  }
  const std::u16string units = plat::WideToUtf16(std::wstring_view(text, desc->count - 1u));
  ASSERT(units.size() < 0xFFFF);
  const std::size_t count = std::min<std::size_t>(units.size() + 1, 0xFFFF);
  ar << static_cast<WORD>(count);
  std::vector<BYTE> payload(count * 12, 0);
  std::memcpy(payload.data(), units.data(), (count - 1) * 2);
  ar.Write(payload.data(), static_cast<UINT>(payload.size()));
}

void WriteArray(CArchive& ar, const CSaveArray* desc, std::size_t elementSize) {
  const WORD count = desc && desc->elements ? desc->count : 0;
  ar << count;
  if (count) ar.Write(desc->elements, static_cast<UINT>(count * elementSize));
}

void WriteList(CArchive& ar, const CObList* list) {
  WriteWithEnd(ar, [&] {
    const int count = list ? list->GetCount() : 0;
    ASSERT(count <= 0xFFFF);
    if (count > 0xFFFF) AfxThrowArchiveException(CArchiveException::generic);
    ar << static_cast<WORD>(count);
    if (!list) return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const CObject* o = list->GetNext(pos);
      ASSERT(o && o->IsKindOf(RUNTIME_CLASS(CTarnObj)));
      static_cast<const CTarnObj*>(o)->TWriteObj(ar);
    }
  });
}

void WriteCollection(CArchive& ar, unsigned kind, void* data) {
  switch (kind) {
    case 0xd2: static_cast<CByteArray*>(data)->Serialize(ar); break;
    case 0xd4: static_cast<CWordArray*>(data)->Serialize(ar); break;
    case 0xd6: static_cast<CDWordArray*>(data)->Serialize(ar); break;
    case 0xd8: static_cast<CObArray*>(data)->Serialize(ar); break;
    case 0xda: static_cast<CStringArray*>(data)->Serialize(ar); break;
    case 0xdc: static_cast<CObList*>(data)->Serialize(ar); break;
    default: static_cast<CStringList*>(data)->Serialize(ar); break;
  }
}

void WriteEntry(CArchive& ar, const CSaveTable::Entry& e) {
  const unsigned kind = SaveKind(e.code);
  const Kind k = Classify(kind);
  ar << e.code;
  const bool needsData = k.cls != KindClass::kNone && k.cls != KindClass::kList && k.cls != KindClass::kArray &&
                         k.cls != KindClass::kWideString && k.cls != KindClass::kScalar;
  ASSERT(!needsData || e.data != nullptr);
  if (needsData && !e.data) AfxThrowArchiveException(CArchiveException::generic);
  switch (k.cls) {
    case KindClass::kNone: break;
    case KindClass::kScalar: WriteBytes(ar, e.data, k.size); break;
    case KindClass::kArray: WriteArray(ar, static_cast<const CSaveArray*>(e.data), k.size); break;
    case KindClass::kWideString: WriteWideString(ar, static_cast<const CSaveArray*>(e.data)); break;
    case KindClass::kList: WriteList(ar, static_cast<const CObList*>(e.data)); break;
    case KindClass::kFamilyObject: {
      const CTarnObj* o = *static_cast<CTarnObj* const*>(e.data);
      if (!o) {
        ar << CSaveTable::kNullObject;
      } else {
        WriteWithEnd(ar, [&] { o->TWriteObj(ar); });
      }
      break;
    }
    case KindClass::kSerializable:
      WriteWithEnd(ar, [&] { static_cast<CObject*>(e.data)->Serialize(ar); });
      break;
    case KindClass::kPlatformObject: {
      const CObject* o = *static_cast<CObject* const*>(e.data);
      if (!o) {
        ar << CSaveTable::kNullObject;
      } else {
        WriteWithEnd(ar, [&] { ar.WriteObject(o); });
      }
      break;
    }
    case KindClass::kNested: ar << *static_cast<const CSaveTable*>(e.data); break;
    case KindClass::kString: ar << *static_cast<const CString*>(e.data); break;
    case KindClass::kTime: ar << *static_cast<const CTime*>(e.data); break;
    case KindClass::kRect: ar << *static_cast<const RECT*>(e.data); break;
    case KindClass::kPoint: ar << *static_cast<const POINT*>(e.data); break;
    case KindClass::kSize: ar << *static_cast<const SIZE*>(e.data); break;
    case KindClass::kCollection: WriteCollection(ar, kind, e.data); break;
  }
}

// ---------------------------------------------------------------------------
// Reading

// One record being read: its bounds, and what to undo if it fails.
class RecordReader {
 public:
  RecordReader(CArchive& ar, const CSaveTable& table) : ar_(ar), table_(table) {}

  void Read();
  void Rollback() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
    superseded_.clear();
  }
  // After a whole record was read: the objects that a later occurrence of
  // their entry replaced belong to no one, and go.
  void Commit() {
    for (CTarnObj* o : superseded_) delete o;
    superseded_.clear();
  }
  ULONGLONG Start() const { return start_; }

 private:
  ULONGLONG Remaining() {
    const ULONGLONG at = ar_.Tell();
    if (at > end_) ThrowDamaged("entries run past the record's end");
    return end_ - at;
  }
  void ReadExact(void* out, std::size_t size) {
    if (ar_.Read(out, static_cast<UINT>(size)) != size) AfxThrowArchiveException(CArchiveException::endOfFile);
  }
  void SkipBytes(ULONGLONG size) {
    if (size > Remaining()) ThrowDamaged("a payload runs past the record's end");
    ar_.SeekTo(ar_.Tell() + size);
  }
  // Reads an end position and checks that it lies inside the record, at or after the current position.
  ULONGLONG ReadEnd(DWORD value) {
    if (value < ar_.Tell() || value > end_) ThrowDamaged("an end position outside its record");
    return value;
  }
  void GoTo(ULONGLONG position) {
    if (ar_.Tell() > position) ThrowDamaged("an entry read past its end position");
    if (ar_.Tell() != position) ar_.SeekTo(position);
  }
  template <class T>
  void Backup(T* variable) {
    T old = *variable;
    undo_.push_back([variable, old] { *variable = old; });
  }

  int Match(WORD code);
  void ReadEntry(WORD code, void* data, bool known);
  void ReadScalar(void* data, bool known, std::size_t size);
  void ReadArray(CSaveArray* desc, bool known, std::size_t elementSize);
  void ReadWideString(CSaveArray* desc, bool known);
  void ReadList(CObList* list, bool known, int family);
  void ReadFamilyObject(CTarnObj** variable, bool known, int family);
  void ReadPlatformObject(CObject** variable, bool known);
  void ReadCollection(unsigned kind, void* data, bool known);
  template <class T>
  void ReadValue(T* variable, bool known) {
    T value{};
    ar_ >> value;
    if (!known) return;
    Backup(variable);
    *variable = value;
  }

  CArchive& ar_;
  const CSaveTable& table_;
  ULONGLONG start_ = 0;
  ULONGLONG end_ = 0;
  int lastMatched_ = -1;
  std::vector<std::function<void()>> undo_;
  std::vector<CTarnObj*> created_;     // the objects the family readers made for this record
  std::vector<CTarnObj*> superseded_;  // of those, the ones a repeated entry replaced
};

void RecordReader::Read() {
  start_ = ar_.Tell();
  BYTE header[CSaveTable::kHeaderSize];
  DWORD magic = 0, id = 0, end = 0;
  if (ar_.Read(header, sizeof header) != sizeof header) ThrowDamaged("a short record header");
  std::memcpy(&magic, header, 4);
  std::memcpy(&id, header + 4, 4);
  std::memcpy(&end, header + 8, 4);
  if (magic != CSaveTable::kMagic) ThrowDamaged("no record magic");
  if (id != table_.Id()) ThrowDamaged("a record of another identifier");
  if (end < start_ + CSaveTable::kHeaderSize + 2 || end > FileLength(ar_)) ThrowDamaged("a record end outside the file");
  end_ = end;
  for (;;) {
    if (Remaining() < 2) ThrowDamaged("a record without its terminator");
    WORD code = 0;
    ar_ >> code;
    if (code == CSaveTable::kTerminator) break;
    const int match = Match(code);
    ReadEntry(code, match >= 0 ? table_[match].data : nullptr, match >= 0 && table_[match].data != nullptr);
  }
  GoTo(end_);
}

int RecordReader::Match(WORD code) {
  const int count = table_.Count();
  for (int i = lastMatched_ + 1; i < count; ++i) {
    if (table_[i].code == code) return lastMatched_ = i;
  }
  for (int i = 0; i < lastMatched_; ++i) {
    if (table_[i].code == code) return lastMatched_ = i;
  }
  return -1;
}

void RecordReader::ReadEntry(WORD code, void* data, bool known) {
  const unsigned kind = SaveKind(code);
  const Kind k = Classify(kind);
  switch (k.cls) {
    case KindClass::kNone: break;
    case KindClass::kScalar: ReadScalar(data, known, k.size); break;
    case KindClass::kArray: ReadArray(static_cast<CSaveArray*>(data), known, k.size); break;
    case KindClass::kWideString: ReadWideString(static_cast<CSaveArray*>(data), known); break;
    case KindClass::kList: ReadList(static_cast<CObList*>(data), known, k.family); break;
    case KindClass::kFamilyObject: ReadFamilyObject(static_cast<CTarnObj**>(data), known, k.family); break;
    case KindClass::kSerializable: {
      DWORD value = 0;
      ar_ >> value;
      const ULONGLONG end = ReadEnd(value);
      if (known) static_cast<CObject*>(data)->Serialize(ar_);
      GoTo(end);
      break;
    }
    case KindClass::kPlatformObject: ReadPlatformObject(static_cast<CObject**>(data), known); break;
    case KindClass::kNested:
      if (known) {
        ar_ >> *static_cast<const CSaveTable*>(data);
      } else if (!CSaveTable::Skip(ar_)) {
        ThrowDamaged("an unreadable nested record");
      }
      break;
    case KindClass::kString: ReadValue(static_cast<CString*>(data), known); break;
    case KindClass::kTime: ReadValue(static_cast<CTime*>(data), known); break;
    case KindClass::kRect: ReadValue(static_cast<RECT*>(data), known); break;
    case KindClass::kPoint: ReadValue(static_cast<POINT*>(data), known); break;
    case KindClass::kSize: ReadValue(static_cast<SIZE*>(data), known); break;
    case KindClass::kCollection: ReadCollection(kind, data, known); break;
  }
}

void RecordReader::ReadScalar(void* data, bool known, std::size_t size) {
  if (size > Remaining()) ThrowDamaged("a value runs past the record's end");
  BYTE value[64];
  ReadExact(value, size);
  if (!known) return;
  std::vector<BYTE> old(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + size);
  undo_.push_back([data, old] { std::memcpy(data, old.data(), old.size()); });
  std::memcpy(data, value, size);
}

void RecordReader::ReadArray(CSaveArray* desc, bool known, std::size_t elementSize) {
  WORD count = 0;
  ar_ >> count;
  const std::size_t bytes = count * elementSize;
  if (bytes > Remaining()) ThrowDamaged("an array larger than its record");
  if (!known) {
    SkipBytes(bytes);
    return;
  }
  if (count > 0 && desc->elements && desc->count < count) ThrowDamaged("an array larger than the caller's buffer");
  const CSaveArray old = *desc;
  if (count == 0) {
    undo_.push_back([desc, old] { *desc = old; });
    desc->count = 0;
    return;
  }
  if (!desc->elements) {
    void* buffer = std::malloc(bytes ? bytes : 1);
    if (!buffer) AfxThrowMemoryException();
    undo_.push_back([desc, old, buffer] {
      std::free(buffer);
      *desc = old;
    });
    desc->elements = buffer;
  } else {
    std::vector<BYTE> before(static_cast<BYTE*>(desc->elements), static_cast<BYTE*>(desc->elements) + bytes);
    undo_.push_back([desc, old, before] {
      if (!before.empty()) std::memcpy(old.elements, before.data(), before.size());
      *desc = old;
    });
  }
  ReadExact(desc->elements, bytes);
  desc->count = count;
}

void RecordReader::ReadWideString(CSaveArray* desc, bool known) {
  WORD count = 0;
  ar_ >> count;
  const std::size_t bytes = count * std::size_t{12};
  if (bytes > Remaining()) ThrowDamaged("a string larger than its record");
  if (!known) {
    SkipBytes(bytes);
    return;
  }
  const CSaveArray old = *desc;
  if (count == 0) {
    undo_.push_back([desc, old] { *desc = old; });
    desc->count = 0;
    return;
  }
  std::vector<BYTE> payload(bytes);
  ReadExact(payload.data(), bytes);
  std::u16string units(count, u'\0');
  std::memcpy(units.data(), payload.data(), count * std::size_t{2});
  units.resize(std::char_traits<char16_t>::length(units.c_str()));
  const std::wstring text = plat::Utf16ToWide(units);
  const std::size_t chars = text.size() + 1;
  if (desc->elements && desc->count < chars) ThrowDamaged("a string longer than the caller's buffer");
  wchar_t* out = static_cast<wchar_t*>(desc->elements);
  if (!out) {
    out = static_cast<wchar_t*>(std::malloc(chars * sizeof(wchar_t)));
    if (!out) AfxThrowMemoryException();
    undo_.push_back([desc, old, out] {
      std::free(out);
      *desc = old;
    });
  } else {
    std::wstring before(out, old.count);
    undo_.push_back([desc, old, before] {
      std::wmemcpy(static_cast<wchar_t*>(old.elements), before.data(), before.size());
      *desc = old;
    });
  }
  std::wmemcpy(out, text.c_str(), chars);
  desc->elements = out;
  desc->count = static_cast<WORD>(chars);
}

void RecordReader::ReadList(CObList* list, bool known, int family) {
  DWORD value = 0;
  ar_ >> value;
  const ULONGLONG end = ReadEnd(value);
  WORD count = 0;
  ar_ >> count;
  // Every object record starts with a 20-byte header.
  if (ar_.Tell() > end || count * ULONGLONG{20} > end - ar_.Tell()) ThrowDamaged("a list count larger than the list");
  const CSaveTable::FamilyReader reader = CSaveTable::GetFamilyReader(family);
  if (known && reader) {
    for (WORD i = 0; i < count; ++i) {
      CTarnObj* o = reader(ar_);
      if (!o) continue;
      list->AddTail(o);
      undo_.push_back([list, o] {
        list->RemoveAt(list->Find(o));
        delete o;
      });
    }
  }
  GoTo(end);
}

void RecordReader::ReadFamilyObject(CTarnObj** variable, bool known, int family) {
  DWORD value = 0;
  ar_ >> value;
  if (value == CSaveTable::kNullObject) return;
  const ULONGLONG end = ReadEnd(value);
  const CSaveTable::FamilyReader reader = CSaveTable::GetFamilyReader(family);
  if (known && reader) {
    CTarnObj* o = reader(ar_);
    CTarnObj* old = *variable;
    undo_.push_back([variable, old, o] {
      delete o;
      *variable = old;
    });
    // An entry that comes again replaces what its first occurrence read.
    if (old && std::find(created_.begin(), created_.end(), old) != created_.end()) superseded_.push_back(old);
    if (o) created_.push_back(o);
    *variable = o;
  }
  GoTo(end);
}

void RecordReader::ReadPlatformObject(CObject** variable, bool known) {
  DWORD value = 0;
  ar_ >> value;
  if (value == CSaveTable::kNullObject) return;
  const ULONGLONG end = ReadEnd(value);
  if (known) {
    CObject* o = ar_.ReadObject(nullptr);
    CObject* old = *variable;
    undo_.push_back([variable, old, o] {
      delete o;
      *variable = old;
    });
    *variable = o;
  }
  GoTo(end);
}

// Reads a collection into a fresh one of its class and swaps it in; an unknown
// entry's collection is read and dropped.
template <class C>
void SwapInCollection(CArchive& ar, C* variable, std::vector<std::function<void()>>& undo, bool known) {
  auto fresh = std::make_unique<C>();
  fresh->Serialize(ar);
  auto dropObjects = [](C& c) {
    if constexpr (std::is_same_v<C, CObArray>) {
      for (CObject* o : c.Items()) delete o;
    } else if constexpr (std::is_same_v<C, CObList>) {
      while (!c.IsEmpty()) delete c.RemoveHead();
    }
  };
  if (!known) {
    dropObjects(*fresh);
    return;
  }
  variable->Swap(*fresh);
  std::shared_ptr<C> previous(fresh.release());
  undo.push_back([variable, previous, dropObjects] {
    variable->Swap(*previous);
    dropObjects(*previous);
  });
}

void RecordReader::ReadCollection(unsigned kind, void* data, bool known) {
  switch (kind) {
    case 0xd2: SwapInCollection(ar_, static_cast<CByteArray*>(data), undo_, known); break;
    case 0xd4: SwapInCollection(ar_, static_cast<CWordArray*>(data), undo_, known); break;
    case 0xd6: SwapInCollection(ar_, static_cast<CDWordArray*>(data), undo_, known); break;
    case 0xd8: SwapInCollection(ar_, static_cast<CObArray*>(data), undo_, known); break;
    case 0xda: SwapInCollection(ar_, static_cast<CStringArray*>(data), undo_, known); break;
    case 0xdc: SwapInCollection(ar_, static_cast<CObList*>(data), undo_, known); break;
    default: SwapInCollection(ar_, static_cast<CStringList*>(data), undo_, known); break;
  }
}

// Counts the records being read inside each other.
class DepthGuard {
 public:
  DepthGuard() { ++g_readDepth; }
  ~DepthGuard() { --g_readDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// Reads the 12 bytes of a record header at the current position, if there are any.
bool PeekHeader(CArchive& ar, DWORD& id, DWORD& end) {
  BYTE header[CSaveTable::kHeaderSize];
  if (ar.Read(header, sizeof header) != sizeof header) return false;
  DWORD magic = 0;
  std::memcpy(&magic, header, 4);
  std::memcpy(&id, header + 4, 4);
  std::memcpy(&end, header + 8, 4);
  return magic == CSaveTable::kMagic;
}

}  // namespace

// ---------------------------------------------------------------------------

CArchive& operator<<(CArchive& ar, const CSaveTable& table) {
  ASSERT(ar.IsStoring());
  if (!ar.IsStoring()) return ar;
  const ULONGLONG start = tarn::ReserveField(ar, CSaveTable::kHeaderSize);
  for (int i = 0; i < table.Count(); ++i) WriteEntry(ar, table[i]);
  ar << CSaveTable::kTerminator;
  const DWORD end = tarn::FlushedPosition(ar);
  const DWORD header[3] = {CSaveTable::kMagic, table.Id(), end};
  tarn::PatchField(ar, start, header, sizeof header);
  return ar;
}

CArchive& operator>>(CArchive& ar, const CSaveTable& table) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) return ar;
  const ULONGLONG start = ar.Tell();
  if (g_readDepth >= CSaveTable::kMaxDepth) ThrowDamaged("records nested too deeply");
  DepthGuard depth;
  RecordReader reader(ar, table);
  try {
    reader.Read();
    reader.Commit();
  } catch (...) {
    reader.Rollback();
    try {
      ar.SeekTo(start);
    } catch (...) {
      // The original error is the one to report.
    }
    throw;
  }
  return ar;
}

int CSaveTable::GetId(CArchive& ar, DWORD& id) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) return 0;
  const ULONGLONG at = ar.Tell();
  DWORD found = 0, end = 0;
  const bool ok = PeekHeader(ar, found, end);
  ar.SeekTo(at);
  if (!ok) return 0;
  id = found;
  return 1;
}

int CSaveTable::Skip(CArchive& ar) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) return 0;
  const ULONGLONG at = ar.Tell();
  DWORD id = 0, end = 0;
  const bool ok = PeekHeader(ar, id, end) && end >= at + kHeaderSize + 2 && end <= FileLength(ar);
  ar.SeekTo(ok ? end : at);
  return ok ? 1 : 0;
}

void CSaveTable::SetFamilyReader(int family, FamilyReader reader) {
  ASSERT(family >= 0 && family < kFamilyCount);
  if (family >= 0 && family < kFamilyCount) g_familyReaders[family] = reader;
}

CSaveTable::FamilyReader CSaveTable::GetFamilyReader(int family) {
  return family >= 0 && family < kFamilyCount ? g_familyReaders[family] : nullptr;
}

void CSaveTable::FreeArray(void* elements) { std::free(elements); }
