// Writing and reading save-table records.
#include "tarn/save_tbl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "plat/array.h"
#include "plat/coll.h"
#include "plat/debug.h"
#include "plat/text.h"
#include "archive_patch.h"
#include "save_kinds.h"
#include "tarn/tarn_obj.h"

namespace {

// ---------------------------------------------------------------------------
// Kinds

using tarn::Classify;
using tarn::Kind;
using tarn::KindClass;

// Writes and reads save-table records: a header with magic, identifier and end position, then
// entries led by a code, then a terminator. Writing reserves the position fields and patches them
// once the payload is out. Reading tries ReadFlatRecord first and otherwise goes entry by entry,
// matching codes to the table and passing over unknown ones. Changes to the caller's variables,
// except objects serialized in place, are entered in a ReadLog that reverses them on failure and
// frees replaced objects on success. The family readers and the nesting depth are shared by all
// reads.
CSaveTable::FamilyReader g_familyReaders[CSaveTable::kFamilyCount] = {};
int g_readDepth = 0;

// ---------------------------------------------------------------------------
// Positions

ULONGLONG FileLength(CArchive& ar) { return ar.GetFile()->GetLength(); }

// Writes what `body` writes behind a 4-byte end position.
template <class Body>
void WriteWithEnd(CArchive& ar, Body body) {
  // The length is unknown until body has run, so the field is reserved first and filled
  // afterwards. It holds a file position and not a length: a field at 100 with a 20-byte body gets
  // 124.
  const ULONGLONG at = tarn::ReserveField(ar, 4);
  body();
  const DWORD end = tarn::FlushedPosition(ar);
  tarn::PatchField(ar, at, &end, 4);
}

// Runs `body` on an archive of its own over the same file, at the same
// position. The platform objects of one entry are numbered on their own (the
// classes and objects that WriteObject refers back to), so that a reader that
// skips an entry, refuses it or drops its objects leaves nothing behind that a
// later entry could refer to.
template <class Body>
void InOwnScope(CArchive& ar, Body body) {
  // The flush brings the file's position level with the outer archive, since the scoped one starts
  // wherever the file stands.
  ar.Flush();
  BYTE buffer[512];
  CArchive scoped(ar.GetFile(), ar.IsStoring() ? CArchive::store : CArchive::load, sizeof buffer, buffer);
  body(scoped);
  // Closing writes out what is still buffered, or when loading moves the file back over bytes read
  // ahead, so the outer archive continues right after body's data.
  scoped.Close();
}

// Deletes the platform objects an entry read, and every object they reach
// through the platform's object arrays and lists, each once.
void DeleteObjects(std::vector<CObject*> pending) {
  // Objects may be shared or refer to each other in a circle. An array that holds itself and one
  // object twice puts five pointers through pending at most, yet seen lets only two objects into
  // found.
  std::unordered_set<CObject*> seen;
  std::vector<CObject*> found;
  while (!pending.empty()) {
    CObject* o = pending.back();
    pending.pop_back();
    if (!o || !seen.insert(o).second) continue;
    found.push_back(o);
    if (o->IsKindOf(RUNTIME_CLASS(CObArray))) {
      for (CObject* child : static_cast<CObArray*>(o)->Items()) pending.push_back(child);
    } else if (o->IsKindOf(RUNTIME_CLASS(CObList))) {
      const auto* list = static_cast<CObList*>(o);
      for (POSITION pos = list->GetHeadPosition(); pos;) pending.push_back(list->GetNext(pos));
    }
  }
  // Deletion waits until the walk is over, because a container must still exist while its children
  // are collected.
  for (CObject* o : found) delete o;
}

[[noreturn]] void ThrowDamaged(const char* what) {
  TRACE("save table: %s\n", what);
  AfxThrowArchiveException(CArchiveException::none);
}

// ---------------------------------------------------------------------------
// Writing

void WriteBytes(CArchive& ar, const void* data, std::size_t size) {
  // Missing data is written as zeros, so the entry keeps the size its kind promises. The 64 bytes
  // match the largest scalar size.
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
  // The descriptor's count includes the terminating null, hence the minus one. The number of
  // UTF-16 units can differ from it where wchar_t is wider, so the stored count is worked out
  // anew.
  const std::u16string units = plat::WideToUtf16(std::wstring_view(text, desc->count - 1u));
  ASSERT(units.size() < 0xFFFF);
  const std::size_t count = std::min<std::size_t>(units.size() + 1, 0xFFFF);
  // The text "ab" gives count 3 and a payload of 36 bytes: the first 4 hold the two units, and the
  // zeros after them supply the terminator and the padding.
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
    // A null list is written like an empty one. A count above 0xFFFF is refused because the WORD
    // in the record would lose its upper bits and no longer match the objects that follow.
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
    // What remains among the collection kinds is 0xde, the string list.
    default: static_cast<CStringList*>(data)->Serialize(ar); break;
  }
}

void WriteEntry(CArchive& ar, const CSaveTable::Entry& e) {
  const unsigned kind = SaveKind(e.code);
  const Kind k = Classify(kind);
  ar << e.code;
  // The kinds left out here have a form for missing data: an empty list, array or string, or a
  // zeroed scalar. The others dereference e.data and so must have it.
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
      // The entry points to the caller's pointer variable, not to the object. A null object is
      // written as kNullObject in the place of the end position, with nothing after it.
      const CTarnObj* o = *static_cast<CTarnObj* const*>(e.data);
      if (!o) {
        ar << CSaveTable::kNullObject;
      } else {
        WriteWithEnd(ar, [&] { o->TWriteObj(ar); });
      }
      break;
    }
    case KindClass::kSerializable:
      WriteWithEnd(ar, [&] {
        InOwnScope(ar, [&](CArchive& scoped) { static_cast<CObject*>(e.data)->Serialize(scoped); });
      });
      break;
    case KindClass::kPlatformObject: {
      const CObject* o = *static_cast<CObject* const*>(e.data);
      if (!o) {
        ar << CSaveTable::kNullObject;
      } else {
        WriteWithEnd(ar, [&] { InOwnScope(ar, [&](CArchive& scoped) { scoped.WriteObject(o); }); });
      }
      break;
    }
    case KindClass::kNested: ar << *static_cast<const CSaveTable*>(e.data); break;
    case KindClass::kString: ar << *static_cast<const CString*>(e.data); break;
    case KindClass::kTime: ar << *static_cast<const CTime*>(e.data); break;
    case KindClass::kRect: ar << *static_cast<const RECT*>(e.data); break;
    case KindClass::kPoint: ar << *static_cast<const POINT*>(e.data); break;
    case KindClass::kSize: ar << *static_cast<const SIZE*>(e.data); break;
    case KindClass::kCollection:
      // A collection gets no end position, so a reader can find its end only by reading it.
      InOwnScope(ar, [&](CArchive& scoped) { WriteCollection(scoped, kind, e.data); });
      break;
  }
}

// ---------------------------------------------------------------------------
// Reading

// What one read (a record and the records nested in it) undoes if it is
// refused, newest first, and what it finishes if it succeeds (objects that a
// later entry of the same code replaced). The actions and the copies of the
// caller's values live in an arena that starts inside the log, so that the
// common records are read without allocating for it.
class ReadLog {
 public:
  ReadLog() = default;
  ~ReadLog() {
    Clear(undo_);
    Clear(commit_);
  }
  ReadLog(const ReadLog&) = delete;
  ReadLog& operator=(const ReadLog&) = delete;

  template <class F>
  void OnUndo(F&& action) {
    Push(undo_, std::forward<F>(action));
  }
  template <class F>
  void OnCommit(F&& action) {
    Push(commit_, std::forward<F>(action));
  }
  // Whether this read put `p` (an object, or a collection variable) where it
  // is now, so that a later entry of the same code that replaces it must
  // release it.
  bool Placed(const void* p) const { return p && placed_.count(p) != 0; }
  void Place(const void* p) {
    if (p) placed_.insert(p);
  }
  // A copy of `size` bytes at `data`, kept as long as the log.
  const BYTE* Keep(const void* data, std::size_t size) {
    if (size == 0) return nullptr;
    auto* copy = static_cast<BYTE*>(Allocate(size, alignof(std::max_align_t)));
    std::memcpy(copy, data, size);
    return copy;
  }
  void Undo() {
    // Newest first matters when one variable was set twice. If 1 became 5 and then 7, the actions
    // restore 5 and then 1; the other order would leave 5. The commit actions are dropped without
    // running, because the objects they would delete are put back or deleted by the undo actions.
    for (Action* a = undo_; a; a = a->previous) a->Run();
    Clear(undo_);
    Clear(commit_);
  }
  void Commit() {
    // The undo actions are destroyed without running. Those of collections may hold the caller's
    // former collection, which goes away with them, while the objects it pointed to are left
    // alone.
    Clear(undo_);
    for (Action* a = commit_; a; a = a->previous) a->Run();
    Clear(commit_);
  }

 private:
  // Actions form a list from the newest to the oldest.
  struct Action {
    Action* previous = nullptr;
    virtual void Run() = 0;
    virtual ~Action() = default;
  };
  template <class F>
  struct Holder final : Action {
    explicit Holder(F f) : f_(std::move(f)) {}
    void Run() override { f_(); }
    F f_;
  };

  template <class F>
  void Push(Action*& newest, F&& f) {
    using H = Holder<std::decay_t<F>>;
    // The action is built in the arena before it is linked, so an exception from the allocation or
    // the constructor leaves the list as it was.
    Action* a = new (Allocate(sizeof(H), alignof(H))) H(std::forward<F>(f));
    a->previous = newest;
    newest = a;
  }
  static void Clear(Action*& newest) {
    while (newest) {
      Action* a = newest;
      newest = a->previous;
      // Actions live in arena memory, so only the destructor is called. The storage itself goes
      // when the log's members are destroyed, after the destructor body has cleared both lists.
      a->~Action();
    }
  }
  void* Allocate(std::size_t size, std::size_t alignment) {
    auto room = [&] {
      const std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
      // A result of left_ + 1 stands for no room. With an alignment of 16 and an address ending in
      // 5 the padding is 11, so 40 bytes need 51.
      return pad + size <= left_ ? pad : left_ + 1;
    };
    std::size_t pad = room();
    if (pad > left_) {
      // Adding the alignment to the size guarantees that the second call of room succeeds. Older
      // chunks are kept, so actions and saved bytes handed out earlier stay where they are.
      const std::size_t chunk = std::max<std::size_t>(size + alignment, 4 * sizeof inline_);
      chunks_.push_back(std::make_unique<std::byte[]>(chunk));
      next_ = chunks_.back().get();
      left_ = chunk;
      pad = room();
    }
    std::byte* p = next_ + pad;
    next_ = p + size;
    left_ -= pad + size;
    return p;
  }

  alignas(std::max_align_t) std::byte inline_[1024];
  std::byte* next_ = inline_;
  std::size_t left_ = sizeof inline_;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  Action* undo_ = nullptr;
  Action* commit_ = nullptr;
  std::unordered_set<const void*> placed_;
};

// Counts the records being read inside each other.
class DepthGuard {
 public:
  DepthGuard() {
    // The check comes before the increment: a constructor that throws gets no destructor call, so
    // the counter must not have moved yet.
    if (g_readDepth >= CSaveTable::kMaxDepth) ThrowDamaged("records nested too deeply");
    ++g_readDepth;
  }
  ~DepthGuard() { --g_readDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

void ReadRecord(CArchive& ar, const CSaveTable& table, ReadLog& log);

// One record being read: its bounds and the entry last matched.
class RecordReader {
 public:
  RecordReader(CArchive& ar, const CSaveTable& table, ReadLog& log) : ar_(ar), table_(table), log_(log) {}

  void Read();

 private:
  ULONGLONG Remaining() {
    const ULONGLONG at = ar_.Tell();
    // Without this check the unsigned subtraction would wrap to a huge number, and later size
    // checks would pass.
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
    const ULONGLONG at = ar_.Tell();
    // An entry may use less than its stated space, and the rest is skipped. One that used more has
    // eaten into what follows and is refused.
    if (at > position) ThrowDamaged("an entry read past its end position");
    if (at != position) ar_.SeekTo(position);
  }

  int Match(WORD code);
  void ReadEntry(WORD code, void* data, bool known);
  void ReadScalar(void* data, bool known, std::size_t size);
  void ReadArray(CSaveArray* desc, bool known, std::size_t elementSize);
  void ReadWideString(CSaveArray* desc, bool known);
  void ReadList(CObList* list, bool known, int family);
  void ReadFamilyObject(CTarnObj** variable, bool known, int family);
  void ReadSerializable(CObject* object, bool known);
  void ReadPlatformObject(CObject** variable, bool known);
  void ReadCollection(unsigned kind, void* data, bool known);
  template <class C>
  void SwapInCollection(C* variable, bool known);
  template <class T>
  void ReadValue(T* variable, bool known) {
    // The value is read into a local first, so a failed read leaves the variable alone and an
    // unknown entry still consumes its bytes.
    T value{};
    ar_ >> value;
    if (!known) return;
    log_.OnUndo([variable, old = *variable] { *variable = old; });
    *variable = std::move(value);
  }
  CArchive& ar_;
  const CSaveTable& table_;
  ReadLog& log_;
  ULONGLONG start_ = 0;
  ULONGLONG end_ = 0;
  int lastMatched_ = -1;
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
  // The least a record can hold after its header is the two-byte terminator. The upper bound keeps
  // later seeks inside the file.
  if (end < start_ + CSaveTable::kHeaderSize + 2 || end > FileLength(ar_)) ThrowDamaged("a record end outside the file");
  end_ = end;
  for (;;) {
    if (Remaining() < 2) ThrowDamaged("a record without its terminator");
    WORD code = 0;
    ar_ >> code;
    if (code == CSaveTable::kTerminator) break;
    const int match = Match(code);
    // An unmatched code and a matched entry without data are treated alike: the payload is passed
    // over according to the kind in the code.
    ReadEntry(code, match >= 0 ? table_[match].data : nullptr, match >= 0 && table_[match].data != nullptr);
  }
  // Bytes between the terminator and the stated end are skipped.
  GoTo(end_);
}

// For a table with codes A, B, A, a record with A, A, B fills entries 0, 2 and 1: the search goes
// forward from the last match and then starts over. A second B straight after would match nothing
// and be passed over.
int RecordReader::Match(WORD code) { return tarn::MatchEntry(table_, code, lastMatched_); }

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
    case KindClass::kSerializable: ReadSerializable(static_cast<CObject*>(data), known); break;
    case KindClass::kPlatformObject: ReadPlatformObject(static_cast<CObject**>(data), known); break;
    // Either path checks the nested record's end against the file, not against this record. The
    // next call of Remaining in Read refuses one that ran past end_.
    case KindClass::kNested:
      if (known) {
        // Part of this read: it is undone with the record that holds it.
        ReadRecord(ar_, *static_cast<const CSaveTable*>(data), log_);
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
  // The buffer fits the largest scalar size, 64. Reading through it keeps a short read from
  // leaving the variable half filled.
  BYTE value[64];
  ReadExact(value, size);
  if (!known) return;
  const BYTE* old = log_.Keep(data, size);
  log_.OnUndo([data, old, size] { std::memcpy(data, old, size); });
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
  // On entry the descriptor's count is the room in the caller's buffer, and on return the number
  // of elements read. A buffer for 4 elements therefore refuses a record with 5.
  if (count > 0 && desc->elements && desc->count < count) ThrowDamaged("an array larger than the caller's buffer");
  const CSaveArray old = *desc;
  if (count == 0) {
    log_.OnUndo([desc, old] { *desc = old; });
    desc->count = 0;
    return;
  }
  if (!desc->elements) {
    // A null elements pointer asks for a buffer from the table's allocator. It goes to the caller
    // if the read succeeds; otherwise the undo action releases it and restores the descriptor.
    void* buffer = table_.AllocateArray(bytes);
    if (!buffer) AfxThrowMemoryException();
    try {
      log_.OnUndo([table = &table_, desc, old, buffer] {
        table->ReleaseArray(buffer);
        *desc = old;
      });
    } catch (...) {
      table_.ReleaseArray(buffer);
      throw;
    }
    desc->elements = buffer;
  } else {
    // Only the bytes about to be overwritten are saved. This has to happen before ReadExact, which
    // can fail with the buffer partly filled.
    const BYTE* before = log_.Keep(desc->elements, bytes);
    log_.OnUndo([desc, old, before, bytes] {
      if (bytes) std::memcpy(old.elements, before, bytes);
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
    log_.OnUndo([desc, old] { *desc = old; });
    // An empty string changes only the count; a buffer the caller supplied stays in place.
    desc->count = 0;
    return;
  }
  // The characters fill the first two bytes of each twelve; the rest is padding.
  std::u16string units(count, u'\0');
  ReadExact(units.data(), count * std::size_t{2});
  SkipBytes(count * std::size_t{10});
  // The text ends at the first null unit, whatever the stored count says.
  units.resize(std::char_traits<char16_t>::length(units.c_str()));
  const std::wstring text = plat::Utf16ToWide(units);
  const std::size_t chars = text.size() + 1;
  // The room is compared after the conversion, since the caller's buffer is measured in wchar_t
  // and not in stored units. A stored "ab" has count 3 and needs room for 3 characters.
  if (desc->elements && desc->count < chars) ThrowDamaged("a string longer than the caller's buffer");
  wchar_t* out = static_cast<wchar_t*>(desc->elements);
  if (!out) {
    out = static_cast<wchar_t*>(table_.AllocateArray(chars * sizeof(wchar_t)));
    if (!out) AfxThrowMemoryException();
    try {
      log_.OnUndo([table = &table_, desc, old, out] {
        table->ReleaseArray(out);
        *desc = old;
      });
    } catch (...) {
      table_.ReleaseArray(out);
      throw;
    }
  } else {
    const std::size_t size = old.count * sizeof(wchar_t);
    const BYTE* before = log_.Keep(out, size);
    log_.OnUndo([desc, old, before, size] {
      if (size) std::memcpy(old.elements, before, size);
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
  // Without a registered reader or a list to fill, no object is built and the final GoTo passes
  // over the whole payload.
  const CSaveTable::FamilyReader reader = CSaveTable::GetFamilyReader(family);
  if (known && reader) {
    for (WORD i = 0; i < count; ++i) {
      CTarnObj* o = reader(ar_);
      if (!o) continue;
      try {
        // Objects are added behind those the list already holds; nothing is cleared first.
        list->AddTail(o);
      } catch (...) {
        delete o;
        throw;
      }
      try {
        log_.OnUndo([list, o] {
          list->RemoveAt(list->Find(o));
          delete o;
        });
      } catch (...) {
        // The object is in the list but not in the log, so Undo would not find it; it is still the
        // tail and is taken off here.
        list->RemoveTail();
        delete o;
        throw;
      }
    }
  }
  GoTo(end);
}

void RecordReader::ReadFamilyObject(CTarnObj** variable, bool known, int family) {
  DWORD value = 0;
  ar_ >> value;
  // A stored null leaves the caller's variable as it is.
  if (value == CSaveTable::kNullObject) return;
  const ULONGLONG end = ReadEnd(value);
  const CSaveTable::FamilyReader reader = CSaveTable::GetFamilyReader(family);
  if (known && reader) {
    CTarnObj* o = reader(ar_);
    // The caller's own object is not deleted when it is replaced, only one that this read placed.
    // If X is replaced by A and then by B, a commit deletes A; an undo deletes B, puts A back,
    // deletes A and puts X back.
    CTarnObj* old = *variable;
    try {
      log_.OnUndo([variable, old, o] {
        delete o;
        *variable = old;
      });
      if (log_.Placed(old)) log_.OnCommit([old] { delete old; });  // an earlier entry of this code read it
      log_.Place(o);
    } catch (...) {
      delete o;
      throw;
    }
    *variable = o;
  }
  GoTo(end);
}

// A serializable object is read in place, in a scope of its own; what it read
// stays in it when the record is refused.
void RecordReader::ReadSerializable(CObject* object, bool known) {
  DWORD value = 0;
  ar_ >> value;
  const ULONGLONG end = ReadEnd(value);
  if (known) InOwnScope(ar_, [&](CArchive& scoped) { object->Serialize(scoped); });
  GoTo(end);
}

void RecordReader::ReadPlatformObject(CObject** variable, bool known) {
  DWORD value = 0;
  ar_ >> value;
  if (value == CSaveTable::kNullObject) return;
  const ULONGLONG end = ReadEnd(value);
  if (known) {
    CObject* o = nullptr;
    // The null argument accepts an object of whatever class the archive names. It may bring others
    // with it, hence DeleteObjects in place of a plain delete below.
    InOwnScope(ar_, [&](CArchive& scoped) { o = scoped.ReadObject(nullptr); });
    CObject* old = *variable;
    try {
      log_.OnUndo([variable, old, o] {
        DeleteObjects({o});
        *variable = old;
      });
      if (log_.Placed(old)) log_.OnCommit([old] { DeleteObjects({old}); });
      log_.Place(o);
    } catch (...) {
      DeleteObjects({o});
      throw;
    }
    *variable = o;
  }
  GoTo(end);
}

// The objects a collection holds (for the object array and list).
template <class C>
std::vector<CObject*> ObjectsOf(const C& c) {
  // Stays empty for collections of numbers and strings, so DeleteObjects has nothing to do for
  // them.
  std::vector<CObject*> objects;
  if constexpr (std::is_same_v<C, CObArray>) {
    objects = c.Items();
  } else if constexpr (std::is_same_v<C, CObList>) {
    for (POSITION pos = c.GetHeadPosition(); pos;) objects.push_back(c.GetNext(pos));
  }
  return objects;
}

// Reads a collection, in a scope of its own, into a fresh one of its class and
// swaps it in; an unknown entry's collection is read and dropped.
template <class C>
void RecordReader::SwapInCollection(C* variable, bool known) {
  // The undo and commit actions may both hold this collection, so it is shared and lives until the
  // last of them is cleared.
  auto fresh = std::make_shared<C>();
  try {
    InOwnScope(ar_, [&](CArchive& scoped) { fresh->Serialize(scoped); });
  } catch (...) {
    DeleteObjects(ObjectsOf(*fresh));
    throw;
  }
  if (!known) {
    // The collection had to be read even though nobody wants it, because its entry carries no end
    // position to skip to. Objects it created are deleted here.
    DeleteObjects(ObjectsOf(*fresh));
    return;
  }
  // After the swap `fresh` holds what the variable held: the caller's, or
  // what an earlier entry of the same code read.
  const bool earlier = log_.Placed(variable);
  try {
    log_.OnUndo([variable, fresh] {
      variable->Swap(*fresh);
      DeleteObjects(ObjectsOf(*fresh));
    });
    // Only contents that this read put there are deleted on success. On the first replacement
    // fresh holds the caller's objects, which are left alone.
    if (earlier) log_.OnCommit([fresh] { DeleteObjects(ObjectsOf(*fresh)); });
    log_.Place(variable);
  } catch (...) {
    DeleteObjects(ObjectsOf(*fresh));
    throw;
  }
  // The swap comes last, once the way back is in the log. The undo action makes the same swap
  // again, which returns the former contents.
  variable->Swap(*fresh);
}

void RecordReader::ReadCollection(unsigned kind, void* data, bool known) {
  switch (kind) {
    case 0xd2: SwapInCollection(static_cast<CByteArray*>(data), known); break;
    case 0xd4: SwapInCollection(static_cast<CWordArray*>(data), known); break;
    case 0xd6: SwapInCollection(static_cast<CDWordArray*>(data), known); break;
    case 0xd8: SwapInCollection(static_cast<CObArray*>(data), known); break;
    case 0xda: SwapInCollection(static_cast<CStringArray*>(data), known); break;
    case 0xdc: SwapInCollection(static_cast<CObList*>(data), known); break;
    default: SwapInCollection(static_cast<CStringList*>(data), known); break;
  }
}

// Reads one record into the table's variables, recording in `log` what to
// undo if the read (or the read it is part of) is refused.
void ReadRecord(CArchive& ar, const CSaveTable& table, ReadLog& log) {
  DepthGuard depth;
  RecordReader reader(ar, table, log);
  reader.Read();
}

}  // namespace

// ---------------------------------------------------------------------------

CArchive& operator<<(CArchive& ar, const CSaveTable& table) {
  ASSERT(ar.IsStoring());
  if (!ar.IsStoring()) return ar;
  // The header is filled in at the end, when the position after the terminator is known; that
  // position is the record's end.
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
  // A refusal by the quick reader leaves the archive and the variables unchanged, so the full
  // reader starts from the same place. At the depth limit the quick path is skipped, which lets
  // DepthGuard raise the error.
  if (g_readDepth < CSaveTable::kMaxDepth && tarn::ReadFlatRecord(ar, table)) return ar;
  const ULONGLONG start = ar.Tell();
  // The record and the records nested in it are undone, or finished, together.
  ReadLog log;
  try {
    ReadRecord(ar, table, log);
  } catch (...) {
    // The variables are restored before the seek, so they are back even if the archive cannot
    // return to the start of the record.
    log.Undo();
    try {
      ar.SeekTo(start);
    } catch (...) {
      // The original error is the one to report.
    }
    throw;
  }
  log.Commit();
  return ar;
}

int CSaveTable::GetId(CArchive& ar, DWORD& id) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) return 0;
  DWORD found = 0, end = 0;
  if (!tarn::PeekHeader(ar, found, end)) return 0;
  // The caller's id is written only when a header was found.
  id = found;
  return 1;
}

int CSaveTable::Skip(CArchive& ar) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) return 0;
  DWORD id = 0, end = 0;
  if (!tarn::PeekHeader(ar, id, end)) return 0;
  const ULONGLONG at = ar.Tell();
  // A bad end position returns 0 with the archive where it was, and raises no exception. Callers
  // that need one, such as ReadEntry, throw it themselves.
  if (end < at + kHeaderSize + 2 || end > FileLength(ar)) return 0;
  ar.SeekTo(end);
  return 1;
}

void CSaveTable::SetFamilyReader(int family, FamilyReader reader) {
  ASSERT(family >= 0 && family < kFamilyCount);
  // Registering null switches a family off: its lists and objects are then passed over on reading.
  // An index out of range is ignored.
  if (family >= 0 && family < kFamilyCount) g_familyReaders[family] = reader;
}

CSaveTable::FamilyReader CSaveTable::GetFamilyReader(int family) {
  return family >= 0 && family < kFamilyCount ? g_familyReaders[family] : nullptr;
}

// Fits buffers that came from malloc, which AllocateArray uses when no allocator is set.
void CSaveTable::FreeArray(void* elements) { std::free(elements); }

void* CSaveTable::AllocateArray(std::size_t size) const {
  // A request for 0 bytes becomes 1, because malloc(0) may return null and the readers take null
  // for a failed allocation.
  if (size == 0) size = 1;
  return allocator_ ? allocator_(context_, size) : std::malloc(size);
}

void CSaveTable::ReleaseArray(void* elements) const {
  // Memory from a custom allocator is left to that allocator, since free is valid only for what
  // malloc supplied.
  if (!allocator_) std::free(elements);
}
