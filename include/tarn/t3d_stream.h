// The T3D stream, the 3D metafile of the system: one save-table record per
// render device call, in the order of the calls, between a start record
// (attach) and an end record (detach). An exported file follows the stream
// with the render environment's body between two empty marker records.
// Shared by the recording device that writes the stream, the T3D database
// that reads and plays it, and the viewer that lists it.
//
// kRecordLayouts is the one statement of what each record holds: for every
// record identifier, the device call it stands for and its entries in order,
// each with its kind code, its entry number and its name. Writers and readers
// take their entry codes from it by name (EntryCode), so that a record's
// layout is written down here and nowhere else.
#pragma once

#include <initializer_list>
#include <string_view>

#include "plat/types.h"
#include "tarn/save_tbl.h"

namespace t3d {

// Record identifiers, with the device call that each stands for.
enum RecordId : DWORD {
  kAttach = 0x80000450,  // Attach: the start of the stream
  kDetach = 0x80000451,  // the device detached: the end of the stream
  kOptions = 0x80000452,
  kViewport = 0x80000453,
  kBeginDraw = 0x80000454,
  kEndDraw = 0x80000455,
  kBeginUpdate = 0x80000456,
  kEndUpdate = 0x80000457,
  kClear = 0x80000458,
  kCamera = 0x80000459,
  kBeginGroup = 0x80000461,
  kEndGroup = 0x80000462,
  kBeginSection = 0x80000463,
  kEndSection = 0x80000464,
  kPushXfm = 0x80000470,
  kPopXfm = 0x80000471,
  kConcatXfm = 0x80000472,
  kPushAxes = 0x80000473,
  kSetXfm = 0x80000474,
  kPushMaterial = 0x80000480,
  kPopMaterial = 0x80000481,
  kSetMaterial = 0x80000482,
  kBeginLights = 0x80000490,
  kEndLights = 0x80000491,
  kAddLight = 0x80000492,
  kLightTag = 0x80000493,
  kPoints = 0x80000550,
  kLines = 0x80000551,
  kHalflines = 0x80000552,
  kGrid = 0x80000553,
  kPolyline = 0x80000554,
  kPolygon = 0x80000555,
  kPolygon2 = 0x80000556,
  kMesh = 0x80000557,
};

// The empty records around the environment that follows the stream in an
// exported file.
constexpr DWORD kEnvStart = 0x80000401;
constexpr DWORD kEnvEnd = 0x80000402;

// One entry of a record: its kind code (tarn/save_tbl.h), its entry number
// and what it holds.
struct EntryLayout {
  unsigned kind = 0;
  unsigned number = 0;
  const char* name = nullptr;
  constexpr WORD Code() const { return SaveCode(kind, number); }
};

// The most entries a record of the stream has (Grid's).
constexpr int kMaxEntries = 9;

// One record of the stream: its identifier, the name of its device call and
// its entries in the order they are written.
struct RecordLayout {
  DWORD id = 0;
  const char* name = nullptr;
  int count = 0;
  EntryLayout entries[kMaxEntries] = {};
  constexpr const EntryLayout* begin() const { return entries; }
  constexpr const EntryLayout* end() const { return entries + count; }
};

// A record's layout, its entry count taken from the entries given (more
// than kMaxEntries do not compile).
constexpr RecordLayout Layout(DWORD id, const char* name, std::initializer_list<EntryLayout> entries) {
  RecordLayout record{id, name, static_cast<int>(entries.size()), {}};
  int i = 0;
  for (const EntryLayout& e : entries) record.entries[i++] = e;
  return record;
}

// Every record of the stream, in the order of the identifiers.
inline constexpr RecordLayout kRecordLayouts[] = {
    Layout(kAttach, "Attach", {}),
    Layout(kDetach, "Detach", {}),
    Layout(kOptions, "Options", {{kKindDword, 1, "options"}}),
    Layout(kViewport, "Viewport", {{kKindRect, 1, "rectangle"}}),  // left, top, right, bottom
    Layout(kBeginDraw, "BeginDraw", {}),
    Layout(kEndDraw, "EndDraw", {}),
    Layout(kBeginUpdate, "BeginUpdate",
           {{kKindWord, 1, "value 1"}, {kKindWord, 2, "value 2"}, {kKindWord, 3, "value 3"}}),
    Layout(kEndUpdate, "EndUpdate", {}),
    Layout(kClear, "Clear", {{kKindColour, 1, "background"}}),
    // The camera is always held in full; the axis map is 3 vectors.
    Layout(kCamera, "Camera", {{kKindCamera, 1, "camera"}, {kKindVectors, 2, "axis map"}}),
    Layout(kBeginGroup, "BeginGroup", {{kKindText, 1, "name"}}),
    Layout(kEndGroup, "EndGroup", {{kKindText, 1, "name"}}),
    Layout(kBeginSection, "BeginSection",
           {{kKindDword, 1, "value 1"},
            {kKindDword, 2, "value 2"},
            {kKindDword, 3, "value 3"},
            {kKindDword, 4, "value 4"},
            {kKindDword, 5, "section"}}),
    Layout(kEndSection, "EndSection", {{kKindDword, 1, "key"}}),
    Layout(kPushXfm, "PushXfm", {}),
    Layout(kPopXfm, "PopXfm", {}),
    Layout(kConcatXfm, "ConcatXfm", {{kKindMatrix, 1, "matrix"}}),
    Layout(kPushAxes, "PushAxes", {{kKindVectors, 1, "axes"}, {kKindWord, 2, "orientation"}}),
    Layout(kSetXfm, "SetXfm", {{kKindMatrix, 1, "matrix"}}),
    // A material, light or grid is held in full with reference 0, or as a
    // null object with the identity of the attached environment's member.
    Layout(kPushMaterial, "PushMaterial", {{kKindMaterial, 1, "material"}, {kKindDword, 2, "reference"}}),
    Layout(kPopMaterial, "PopMaterial", {}),
    Layout(kSetMaterial, "SetMaterial", {{kKindMaterial, 1, "material"}, {kKindDword, 2, "reference"}}),
    Layout(kBeginLights, "BeginLights", {}),
    Layout(kEndLights, "EndLights", {}),
    Layout(kAddLight, "AddLight", {{kKindLight, 1, "light"}, {kKindDword, 2, "reference"}}),
    Layout(kLightTag, "LightTag", {{kKindText, 1, "text"}}),
    // Vertex arrays hold the values up to the call's first null pointer.
    Layout(kPoints, "Points", {{kKindPoints, 1, "points"}, {kKindVectors, 2, "colours"}}),
    Layout(kLines, "Lines", {{kKindLines, 1, "lines"}}),  // origin and direction each
    Layout(kHalflines, "Halflines", {{kKindLines, 1, "lines"}}),
    Layout(kGrid, "Grid",
           {{kKindGrid, 1, "grid"},
            {kKindDword, 2, "grid reference"},
            {kKindFloat, 3, "axis size"},
            {kKindMaterial, 4, "axis material"},
            {kKindDword, 5, "axis material reference"},
            {kKindMaterial, 6, "major material"},
            {kKindDword, 7, "major material reference"},
            {kKindMaterial, 8, "minor material"},
            {kKindDword, 9, "minor material reference"}}),
    Layout(kPolyline, "Polyline", {{kKindPoints, 1, "points"}, {kKindVectors, 2, "colours"}}),
    Layout(kPolygon, "Polygon",
           {{kKindPoints, 1, "points"},
            {kKindVectors, 2, "colours"},
            {kKindVectors, 3, "normals"},
            {kKindPoints, 4, "extra points"}}),
    Layout(kPolygon2, "Polygon2",
           {{kKindPoints, 1, "points"},
            {kKindVectors, 2, "colours"},
            {kKindVectors, 3, "normals"},
            {kKindPoints, 4, "extra points"}}),
    // The points are rows x columns of them.
    Layout(kMesh, "Mesh",
           {{kKindWord, 1, "rows"},
            {kKindWord, 2, "columns"},
            {kKindPoints, 3, "points"},
            {kKindVectors, 4, "colours"},
            {kKindVectors, 5, "normals"},
            {kKindPoints, 6, "extra points"}}),
};

namespace layout_detail {
// The place in kRecordLayouts of each identifier from the first record's to
// the last one's (plus one; 0 for an identifier that is no record), so that
// a writer finds a layout without a search.
constexpr DWORD kFirstId = kAttach;
constexpr DWORD kLastId = kMesh;
struct RecordIndex {
  unsigned char slot[kLastId - kFirstId + 1] = {};
};
constexpr RecordIndex MakeIndex() {
  RecordIndex index;
  unsigned char slot = 0;
  for (const RecordLayout& record : kRecordLayouts) {
    ++slot;
    if (record.id >= kFirstId && record.id <= kLastId) index.slot[record.id - kFirstId] = slot;
  }
  return index;
}
inline constexpr RecordIndex kRecordIndex = MakeIndex();
}  // namespace layout_detail

// The place of record `id` in kRecordLayouts, or -1 for an identifier that
// is not a record of the stream. (The functions used while compiling go by
// places, not pointers: a sanitized build cannot compare pointers to null
// there.)
constexpr int RecordSlot(DWORD id) {
  if (id < layout_detail::kFirstId || id > layout_detail::kLastId) return -1;
  return layout_detail::kRecordIndex.slot[id - layout_detail::kFirstId] - 1;
}

// The layout of record `id`, or null for an identifier that is not a record
// of the stream.
constexpr const RecordLayout* FindRecord(DWORD id) {
  const int slot = RecordSlot(id);
  return slot < 0 ? nullptr : &kRecordLayouts[slot];
}

// The name of the device call of a record ("Viewport", "Polygon", ...), or
// null for an identifier that is not a record of the stream.
constexpr const char* RecordName(DWORD id) {
  const int slot = RecordSlot(id);
  return slot < 0 ? nullptr : kRecordLayouts[slot].name;
}

// How many entries record `id` has (0 for one that is not a record).
constexpr int EntryCount(DWORD id) {
  const int slot = RecordSlot(id);
  return slot < 0 ? 0 : kRecordLayouts[slot].count;
}

namespace layout_detail {
// Not constexpr: reached only when a name is not one of the record's
// entries, which makes the build fail at that call of EntryCode.
void NoSuchEntryInTheRecord();
}  // namespace layout_detail

// The entry code of the entry named `name` of record `id`; worked out while
// compiling, and a name the record lacks does not compile.
consteval WORD EntryCode(DWORD id, std::string_view name) {
  const int slot = RecordSlot(id);
  if (slot >= 0)
    for (const EntryLayout& e : kRecordLayouts[slot])
      if (name == e.name) return e.Code();
  layout_detail::NoSuchEntryInTheRecord();
  return 0;
}

// Records of different calls that hold the same entries, so that one writer
// of the device and one node class of the reader serve them all: whether `a`
// holds the entries of `b` (codes alike), the first `count` of them.
constexpr bool SameEntries(DWORD a, DWORD b, int count) {
  const int sa = RecordSlot(a), sb = RecordSlot(b);
  if (sa < 0 || sb < 0 || count > kRecordLayouts[sa].count || count > kRecordLayouts[sb].count) return false;
  for (int i = 0; i < count; ++i)
    if (kRecordLayouts[sa].entries[i].Code() != kRecordLayouts[sb].entries[i].Code()) return false;
  return true;
}
constexpr bool SameEntries(DWORD a, DWORD b) {
  return EntryCount(a) == EntryCount(b) && SameEntries(a, b, EntryCount(a));
}

namespace layout_detail {
// Every identifier once and found, and entries numbered 1, 2, 3, ... in
// order.
constexpr bool WellFormed() {
  int slot = 0;
  for (const RecordLayout& record : kRecordLayouts) {
    if (RecordSlot(record.id) != slot++ || record.count > kMaxEntries) return false;
    for (int i = 0; i < record.count; ++i)
      if (record.entries[i].number != static_cast<unsigned>(i + 1)) return false;
  }
  return true;
}
}  // namespace layout_detail

static_assert(layout_detail::WellFormed(), "each record once, its entries numbered from 1 in order");
static_assert(SameEntries(kEndGroup, kBeginGroup) && SameEntries(kLightTag, kBeginGroup), "one text entry");
static_assert(SameEntries(kSetXfm, kConcatXfm), "one matrix entry");
static_assert(SameEntries(kSetMaterial, kPushMaterial), "a material and its reference");
static_assert(SameEntries(kHalflines, kLines), "one line array");
static_assert(SameEntries(kPolyline, kPoints) && SameEntries(kPolygon2, kPolygon) &&
                  SameEntries(kPoints, kPolygon, EntryCount(kPoints)),
              "points and polylines begin as polygons do");

}  // namespace t3d
