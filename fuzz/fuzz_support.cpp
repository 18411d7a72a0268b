// The family member, the serializable class and the every-kind record shared
// by the fuzz targets and the seed generator.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <unordered_set>

#include "plat/module.h"

// The runtime class lets an archive create a CFuzzShape from its stored name, with the default
// constructor, before it calls Serialize.
IMPLEMENT_SERIAL(CFuzzShape, CObject, 1)

void CFuzzShape::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << value << text;
  } else {
    // Both values go into locals first, so an exception while reading the string leaves the shape
    // as it was. The order must match the storing branch.
    WORD v = 0;
    CString t;
    ar >> v >> t;
    value = v;
    text = t;
  }
}

namespace tarn_fuzz {

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

void FatalAssert(const char* file, int line, const char* expression) {
  std::fprintf(stderr, "fuzz: caller error reported at %s(%d): %s\n", file, line, expression);
  std::abort();
}

void QuietTrace(const char*) {}

// Build enters these kinds with a null data pointer, so only kinds that need no variable belong
// here.
constexpr unsigned kNoPayloadKinds[] = {0x32, 0x4e, 0xa0, 0xb2, 0xc6, 0xe4, 0xec};

// Maps the index of an array variable to its kind, stepping over 0x6c, which Build adds separately
// for the wide strings. Index 13 gives 0x6a, index 14 would give 0x6c and becomes 0x6e, and the
// last index, 38, gives 0x9e.
unsigned ArrayKind(int j) {
  const unsigned kind = 0x50 + 2 * static_cast<unsigned>(j);
  return kind >= 0x6c ? kind + 2 : kind;
}

// Even indexes start without elements, so reading allocates them and Release frees them; odd ones
// hand in a buffer of kFixedCapacity elements. The split is by variable, not by kind: wideAlloc_
// and wideFixed_ use 0x6c both ways.
bool Allocating(int j) { return j % 2 == 0; }

// The stored sizes of the value kinds 0x00 ... 0x30, as the format gives
// them; an array kind's elements are those of its value kind (kind - 0x50).
constexpr std::size_t kValueSizes[] = {2, 2, 4, 4, 4, 8, 8, 16, 8, 8, 4, 4, 8, 12, 12, 12, 8, 12, 16, 24, 12, 16, 12, 64, 2};

// Kind 0x5a belongs to value kind 0x0a, entry 5 of the table, so 8 bytes. Kinds above 0x80 have no
// entry and give 0, which leaves SameValues only their count and null state to compare.
std::size_t ElementSize(unsigned arrayKind) {
  const unsigned value = arrayKind - 0x50;
  return value <= 0x30 ? kValueSizes[value / 2] : 0;
}

bool Filled(const BYTE* p, std::size_t n, BYTE value) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != value) return false;
  return true;
}

// For lists that own their members alone. Objects that can sit in several containers go through
// DeleteGraph instead.
void DeleteProbes(CObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

// The assert handler is set before the modules attach, so a caller error during the attach is
// fatal too. With ReadProbe registered for every family, the list and object entries of AllKinds
// yield probes, which Release relies on when it deletes them.
void Initialize() {
  plat::SetAssertHandler(FatalAssert);
  plat::SetTraceSink(QuietTrace);
  if (!plat::AttachModules()) Fail("module attach failed");
  for (int f = 0; f < CSaveTable::kFamilyCount; ++f) CSaveTable::SetFamilyReader(f, ReadProbe);
}

// ---------------------------------------------------------------------------
// Probe

void Probe::ToArchive(CArchive& ar) const {
  DWORD v = value;
  CSaveArray text;
  // The count includes the terminator: "first" is stored with 6. An empty name leaves the array
  // empty, with count 0 and no elements.
  if (!name.empty()) text = {static_cast<WORD>(name.size() + 1), const_cast<wchar_t*>(name.c_str())};
  CSaveTable::Entry e[] = {{SaveCode(0x06, 1), &v}, {SaveCode(0x6c, 2), &text}};
  ar << CSaveTable(kBodyId, 2, e);
}

void Probe::FromArchive(CArchive& ar) {
  // Starts from the current value, so a record without this entry leaves the member unchanged. The
  // text starts empty, so its buffer is allocated by the read and has to be freed below.
  DWORD v = value;
  CSaveArray text;
  CSaveTable::Entry e[] = {{SaveCode(0x06, 1), &v}, {SaveCode(0x6c, 2), &text}};
  ar >> CSaveTable(kBodyId, 2, e);
  value = v;
  // A name entry that comes again with a count of 0 leaves the buffer the
  // first one allocated, with a count of 0.
  if (text.elements && text.count > 0) {
    if (std::wcslen(static_cast<wchar_t*>(text.elements)) + 1 != text.count)
      Fail("a name read with a count that does not match its terminator");
    name = static_cast<wchar_t*>(text.elements);
  }
  CSaveTable::FreeArray(text.elements);
}

// The 20-byte header is a 16-byte GUID and a 4-byte end position, which counts from the start of
// the archive, not of the record. Whatever class the record has, a successful return leaves the
// archive exactly at that end.
CTarnObj* ReadProbe(CArchive& ar) {
  BYTE header[20];
  if (ar.Read(header, sizeof header) != sizeof header) AfxThrowArchiveException(CArchiveException::endOfFile);
  DWORD end = 0;
  std::memcpy(&end, header + 16, 4);
  // The end may lie neither before the data just read nor past the file. For a record at position
  // 0, Tell is 20 here, so an end of 12 is refused. This also keeps the seeks below inside the
  // file.
  if (end < ar.Tell() || end > ar.GetFile()->GetLength()) AfxThrowArchiveException(CArchiveException::none);
  if (std::memcmp(header, &Probe::kGuid, sizeof(GUID)) != 0) {
    ar.SeekTo(end);
    return nullptr;
  }
  // The unique_ptr frees the probe when FromArchive or the check after it throws.
  auto probe = std::make_unique<Probe>();
  probe->FromArchive(ar);
  // A body that ran past its record is refused; one that stopped short is accepted and the rest
  // skipped.
  if (ar.Tell() > end) AfxThrowArchiveException(CArchiveException::none);
  if (ar.Tell() != end) ar.SeekTo(end);
  return probe.release();
}

// Walks the whole graph before deleting anything, since a container has to be alive while its
// children are collected. The seen set handles null, shared and cyclic references, and the
// explicit stack keeps deep nesting off the call stack.
void DeleteGraph(const std::vector<CObject*>& roots) {
  std::unordered_set<CObject*> seen;
  std::vector<CObject*> order;
  std::vector<CObject*> pending(roots.begin(), roots.end());
  while (!pending.empty()) {
    CObject* o = pending.back();
    pending.pop_back();
    if (!o || !seen.insert(o).second) continue;
    order.push_back(o);
    if (o->IsKindOf(RUNTIME_CLASS(CObArray))) {
      for (CObject* child : static_cast<CObArray*>(o)->Items()) pending.push_back(child);
    } else if (o->IsKindOf(RUNTIME_CLASS(CObList))) {
      auto* list = static_cast<CObList*>(o);
      for (POSITION pos = list->GetHeadPosition(); pos;) pending.push_back(list->GetNext(pos));
    }
  }
  for (CObject* o : order) delete o;
}

// ---------------------------------------------------------------------------
// AllKinds

struct AllKinds::Inner {
  DWORD value = 0;
  CSaveArray points;
  CSaveArray name;
  CObList list;
  CTarnObj* object = nullptr;
  CSaveTable::Entry entries[6] = {};
  CSaveTable table{kInnerId, 6, entries};
  // The entries hold addresses of this object's members, so an Inner must not move; inner_
  // therefore keeps each one behind a unique_ptr. The table is constructed before the entries are
  // filled, and so depends on referring to the array, not to a copy.
  Inner() {
    entries[0] = {SaveCode(0x06, 1), &value};
    entries[1] = {SaveCode(0x6a, 2), &points};
    entries[2] = {SaveCode(0x6c, 3), &name};
    entries[3] = {SaveCode(0xa2, 4), &list};
    entries[4] = {SaveCode(0xf0, 5), &object};
    // The record nests in itself, so reading at any depth reuses these same variables. ForWriting
    // has to break this loop.
    entries[5] = {SaveCode(0xfe, 6), &table};
  }
};

AllKinds::AllKinds() {
  // Comes first, because InitialValues and Build both use inner_.front().
  inner_.push_back(std::make_unique<Inner>());
  InitialValues();
  Build();
}

AllKinds::~AllKinds() {
  // When writing, owned_ holds each object once while several containers may point to it, so the
  // containers are only emptied here and nothing is deleted through them.
  if (writing_) {
    for (auto& l : lists_) l.RemoveAll();
    obArray_.RemoveAll();
    obList_.RemoveAll();
    serialized_.RemoveAll();
    for (auto& in : inner_) in->list.RemoveAll();
    return;
  }
  std::vector<CObject*> graph;
  // Both calls fill one vector, so an object reached from serialized_ and from another entry is
  // still deleted only once.
  Release(graph);
  TakeSerialized(graph);
  DeleteGraph(graph);
}

// Only overwrites pointers and frees nothing, so Release must have freed or handed on what was
// read before. Untouched tests for exactly these values; change the two together.
void AllKinds::InitialValues() {
  std::memset(scalars_, 0xA5, sizeof scalars_);
  for (int j = 0; j < kArrayKinds; ++j) {
    if (Allocating(j)) {
      arrays_[j] = {};
    } else {
      arrays_[j] = {kFixedCapacity, fixed_[j]};
      std::memset(fixed_[j], 0x5A, sizeof fixed_[j]);
    }
  }
  wideAlloc_ = {};
  std::wmemset(wideBuffer_, L'\0', kFixedChars);
  std::wcscpy(wideBuffer_, L"initial");
  // The count states the capacity of 16, not the 8 characters that "initial" takes with its
  // terminator. Release tells an unread buffer by this.
  wideFixed_ = {kFixedChars, wideBuffer_};
  for (CTarnObj*& o : objects_) o = nullptr;
  string_ = "initial";
  time_ = CTime(5);
  rect_ = {1, 2, 3, 4};
  point_ = {5, 6};
  size_ = {7, 8};
  bytes_.RemoveAll();
  bytes_.Add(1);
  words_.RemoveAll();
  words_.Add(2);
  dwords_.RemoveAll();
  dwords_.Add(3);
  obArray_.RemoveAll();
  strings_.RemoveAll();
  strings_.Add("keep");
  obList_.RemoveAll();
  stringList_.RemoveAll();
  stringList_.AddTail("keep");
  platformObject_ = nullptr;
  Inner& in = *inner_.front();
  in.value = 0xA5A5A5A5;
  in.points = {};
  in.name = {};
  in.object = nullptr;
}

void AllKinds::Build() {
  entries_.clear();
  unsigned n = 0;
  // Entries are numbered from 1 in the order of the calls: the scalars take 1 to 25, the kinds
  // without payload 26 to 32. Moving or inserting a call renumbers all that follow, and so changes
  // what the records contain.
  auto add = [&](unsigned kind, void* data) { entries_.push_back({SaveCode(kind, ++n), data}); };
  for (int i = 0; i < kScalarKinds; ++i) add(2 * static_cast<unsigned>(i), scalars_[i]);
  for (unsigned kind : kNoPayloadKinds) add(kind, nullptr);
  for (int j = 0; j < kArrayKinds; ++j) add(ArrayKind(j), &arrays_[j]);
  add(0x6c, &wideAlloc_);
  add(0x6c, &wideFixed_);
  for (unsigned f = 0; f < 8; ++f) add(0xa2 + 2 * f, &lists_[f]);
  for (unsigned f = 0; f < 8; ++f) add(0xee + 2 * f, &objects_[f]);
  add(0xc8, &string_);
  add(0xca, &time_);
  add(0xcc, &rect_);
  add(0xce, &point_);
  add(0xd0, &size_);
  add(0xd2, &bytes_);
  add(0xd4, &words_);
  add(0xd6, &dwords_);
  add(0xd8, &obArray_);
  add(0xda, &strings_);
  add(0xdc, &obList_);
  add(0xde, &stringList_);
  // The pointer becomes a void*, so it is converted to CObject* first; the entry then holds the
  // address of the base object.
  add(0xe0, static_cast<CObject*>(&serialized_));
  add(0xe2, &platformObject_);
  // Must stay the last entry, because ForWriting removes it with pop_back when the depth is 0.
  add(0xfe, &inner_.front()->table);
  // Built only after the last push_back, which may still move the entries the table points to.
  table_ = std::make_unique<CSaveTable>(kId, static_cast<WORD>(entries_.size()), entries_.data());
}

std::unique_ptr<AllKinds> AllKinds::ForWriting(int depth) {
  auto k = std::make_unique<AllKinds>();
  // Set before any borrowed pointer goes in, so the destructor does not try to free static or
  // owned data, even if an allocation below throws.
  k->writing_ = true;
  // Two elements of the largest listed size, 64 bytes, need 128 of these 256 bytes.
  k->sample_.resize(4 * 64);
  for (std::size_t i = 0; i < k->sample_.size(); ++i) k->sample_[i] = static_cast<BYTE>(i * 3 + 1);
  for (int i = 0; i < kScalarKinds; ++i)
    for (int b = 0; b < 64; ++b) k->scalars_[i][b] = static_cast<BYTE>(i + b);
  for (int j = 0; j < kArrayKinds; ++j) {
    if (Allocating(j)) {
      // Counts of 2 and 3 stay below kFixedCapacity, so what is written here fits the buffers of
      // an AllKinds made for reading.
      k->arrays_[j] = {2, k->sample_.data()};
    } else {
      std::memset(k->fixed_[j], j, sizeof k->fixed_[j]);
      k->arrays_[j] = {3, k->fixed_[j]};
    }
  }
  static const wchar_t* jack = L"Jack";
  // Four letters and the terminator make 5; "abc" below makes 4 in the same way.
  k->wideAlloc_ = {5, const_cast<wchar_t*>(jack)};
  std::wcscpy(k->wideBuffer_, L"abc");
  k->wideFixed_ = {4, k->wideBuffer_};
  auto own = [&k](CObject* o) {
    k->owned_.emplace_back(o);
    return o;
  };
  for (DWORD f = 0; f < 8; ++f) {
    auto* a = static_cast<Probe*>(own(new Probe(f)));
    a->name = L"first";
    k->lists_[f].AddTail(a);
    k->lists_[f].AddTail(own(new Probe(f + 100)));
    // The last object entry stays null, so that a missing object is written as well. The offsets
    // 100, 200, 300 and 400 keep the probes' values apart by where they are used.
    k->objects_[f] = f == 7 ? nullptr : static_cast<CTarnObj*>(own(new Probe(f + 200)));
  }
  k->string_ = "text";
  k->time_ = CTime(1234567890);
  k->rect_ = {-1, -2, 30, 40};
  k->point_ = {9, -9};
  k->size_ = {640, 480};
  k->bytes_.Add(2);
  k->words_.Add(3);
  k->dwords_.Add(4);
  // This shape ends up in both inList and obArray_, and inList in both platformObject_ and
  // obList_. Ownership therefore lies with owned_ alone.
  auto* one = static_cast<CFuzzShape*>(own(new CFuzzShape));
  one->value = 1;
  one->text = "one";
  auto* two = static_cast<CFuzzShape*>(own(new CFuzzShape));
  two->value = 2;
  two->text = "two";
  auto* inList = static_cast<CObList*>(own(new CObList));
  inList->AddTail(one);
  k->platformObject_ = inList;   // written first: a new class, then the shape
  k->obArray_.Add(two);          // a shape of a known class
  k->obArray_.Add(one);          // a back-reference
  k->obList_.AddTail(inList);    // a back-reference to a list
  k->strings_.Add("second");
  k->stringList_.AddTail("second");
  k->serialized_.Add(own(new CFuzzShape));
  // Nested records `depth` deep, each with the same entries.
  k->inner_.clear();
  // All levels are created before any is linked, since each one points to the table of the next.
  for (int d = 0; d < depth; ++d) k->inner_.push_back(std::make_unique<Inner>());
  for (int d = 0; d < depth; ++d) {
    Inner& in = *k->inner_[static_cast<std::size_t>(d)];
    in.value = static_cast<DWORD>(d);
    in.points = {2, k->sample_.data()};
    in.name = {5, const_cast<wchar_t*>(jack)};
    in.list.AddTail(own(new Probe(static_cast<DWORD>(300 + d))));
    in.object = static_cast<CTarnObj*>(own(new Probe(static_cast<DWORD>(400 + d))));
    if (d + 1 < depth) {
      in.entries[5].data = &k->inner_[static_cast<std::size_t>(d) + 1]->table;
    } else {
      // The deepest level drops its sixth entry, which still points to its own table and would
      // make writing endless. With a depth of 3, levels 0 and 1 have six entries and level 2 has
      // five.
      in.table = CSaveTable(kInnerId, 5, in.entries);
    }
  }
  // Build takes the table of inner_.front(), so one level has to exist even when its entry is
  // removed again below.
  if (depth == 0) k->inner_.push_back(std::make_unique<Inner>());
  // Repeats the constructor's call, because the nested entry still pointed to the Inner destroyed
  // by the clear above.
  k->Build();
  if (depth == 0) k->entries_.pop_back();  // no nested record
  // The table Build made still counts the entry that may just have been removed.
  k->table_ = std::make_unique<CSaveTable>(kId, static_cast<WORD>(k->entries_.size()), k->entries_.data());
  return k;
}

// Both bounds are inclusive, and the entries keep their numbers and their pointers into this
// object. The table points into `storage`, so the caller must keep both alive and leave `storage`
// unchanged while using it.
CSaveTable AllKinds::Subset(unsigned lo, unsigned hi, std::vector<CSaveTable::Entry>& storage) const {
  storage.clear();
  for (const auto& e : entries_) {
    const unsigned kind = SaveKind(e.code);
    if (kind >= lo && kind <= hi) storage.push_back(e);
  }
  return CSaveTable(kId, static_cast<WORD>(storage.size()), storage.data());
}

// Leaves out serialized_, whose objects survive a refused read and are collected with
// TakeSerialized.
bool AllKinds::Untouched() const {
  if (!Filled(&scalars_[0][0], sizeof scalars_, 0xA5)) return false;
  for (int j = 0; j < kArrayKinds; ++j) {
    if (Allocating(j)) {
      if (arrays_[j].count != 0 || arrays_[j].elements) return false;
    } else if (arrays_[j].count != kFixedCapacity || arrays_[j].elements != fixed_[j] ||
               !Filled(fixed_[j], sizeof fixed_[j], 0x5A)) {
      return false;
    }
  }
  if (wideAlloc_.count != 0 || wideAlloc_.elements) return false;
  if (wideFixed_.count != kFixedChars || wideFixed_.elements != wideBuffer_ ||
      std::wcscmp(wideBuffer_, L"initial") != 0)
    return false;
  for (const auto& l : lists_)
    if (!l.IsEmpty()) return false;
  for (CTarnObj* o : objects_)
    if (o) return false;
  if (!(string_ == "initial") || !(time_ == CTime(5))) return false;
  if (rect_.left != 1 || rect_.top != 2 || rect_.right != 3 || rect_.bottom != 4) return false;
  if (point_.x != 5 || point_.y != 6 || size_.cx != 7 || size_.cy != 8) return false;
  if (bytes_.Items() != std::vector<BYTE>{1} || words_.Items() != std::vector<WORD>{2} ||
      dwords_.Items() != std::vector<DWORD>{3})
    return false;
  if (!obArray_.IsEmpty() || !obList_.IsEmpty()) return false;
  if (strings_.GetSize() != 1 || !(strings_.GetAt(0) == "keep")) return false;
  if (stringList_.GetCount() != 1 || !(stringList_.Items()[0] == "keep")) return false;
  if (platformObject_) return false;
  const Inner& in = *inner_.front();
  return in.value == 0xA5A5A5A5 && in.points.count == 0 && !in.points.elements && in.name.count == 0 &&
         !in.name.elements && in.list.IsEmpty() && !in.object;
}

bool AllKinds::SameValues(const AllKinds& other) const {
  if (std::memcmp(scalars_, other.scalars_, sizeof scalars_) != 0) return false;
  for (int j = 0; j < kArrayKinds; ++j) {
    const CSaveArray& a = arrays_[j];
    const CSaveArray& b = other.arrays_[j];
    if (a.count != b.count) return false;
    if (!Allocating(j)) {
      // Compares the whole buffer, not just `count` elements: both sides started with the same
      // fill, so a stray write behind the elements read shows up too.
      if (std::memcmp(fixed_[j], other.fixed_[j], sizeof fixed_[j]) != 0) return false;
      continue;
    }
    if ((a.elements == nullptr) != (b.elements == nullptr)) return false;
    if (a.elements && std::memcmp(a.elements, b.elements, a.count * ElementSize(ArrayKind(j))) != 0) return false;
  }
  return true;
}

// Frees or hands on everything first and resets last, since InitialValues drops the pointers.
// Probes are deleted here; platform objects may be shared through back-references, so they go to
// `graph` for a single DeleteGraph.
void AllKinds::Release(std::vector<CObject*>& graph) {
  for (int j = 0; j < kArrayKinds; ++j) {
    CSaveArray& a = arrays_[j];
    if (Allocating(j)) {
      CSaveTable::FreeArray(a.elements);
    } else if (a.elements != fixed_[j] || a.count > kFixedCapacity) {
      Fail("an array read past the caller's buffer");
    }
  }
  if (wideAlloc_.elements) {
    const auto* text = static_cast<const wchar_t*>(wideAlloc_.elements);
    if (wideAlloc_.count > 0 && std::wcslen(text) + 1 != wideAlloc_.count) Fail("a string without its terminator");
    CSaveTable::FreeArray(wideAlloc_.elements);
  }
  if (wideFixed_.elements != wideBuffer_ || wideFixed_.count > kFixedChars) Fail("a string past the caller's buffer");
  // An untouched buffer still has the count 16 with "initial" in it, whose length plus terminator
  // is 8; without this exception the check below would abort on it.
  const bool unread = wideFixed_.count == kFixedChars && std::wcscmp(wideBuffer_, L"initial") == 0;
  if (wideFixed_.count > 0 && !unread && std::wcslen(wideBuffer_) + 1 != wideFixed_.count)
    Fail("a string count off its text");
  for (auto& l : lists_) DeleteProbes(l);
  for (CTarnObj*& o : objects_) {
    delete o;
    o = nullptr;
  }
  for (CObject* o : obArray_.Items()) graph.push_back(o);
  for (POSITION pos = obList_.GetHeadPosition(); pos;) graph.push_back(obList_.GetNext(pos));
  graph.push_back(platformObject_);
  for (auto& in : inner_) {
    DeleteProbes(in->list);
    delete in->object;
    in->object = nullptr;
    CSaveTable::FreeArray(in->points.elements);
    CSaveTable::FreeArray(in->name.elements);
  }
  InitialValues();
}

void AllKinds::TakeSerialized(std::vector<CObject*>& graph) {
  for (CObject* o : serialized_.Items()) graph.push_back(o);
  // Emptied so that a later call does not hand out the same objects again. InitialValues does not
  // clear this array.
  serialized_.RemoveAll();
}

}  // namespace tarn_fuzz
