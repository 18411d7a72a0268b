// Reading a T3D stream into a database: T3dDbRead, the node of each record
// kind, and each node's record with its entries and defaults.
#include "tarn/t3d_db.h"

#include <memory>

#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/except.h"
#include "t3d_nodes.h"
#include "tarn/camera.h"

namespace t3d {

namespace {

using Entry = CSaveTable::Entry;

// A record whose content contradicts itself: refused as damaged, with the
// archive back at the record's start.
[[noreturn]] void ThrowDamaged(CArchive& ar, ULONGLONG start, const char* what) {
  TRACE("T3D stream: %s\n", what);
  // The seek has to come before the throw, since nothing after the throw runs; whoever catches the
  // exception then finds the archive at the record's start.
  ar.SeekTo(start);
  AfxThrowArchiveException(CArchiveException::none);
}

// The save table's allocator of a node's arrays.
void* ArenaArray(void* arena, std::size_t size) {
  // Running out of arena space becomes a null result here, so that the memory exception does not
  // travel through the save table that calls this function.
  try {
    return static_cast<CNodeArena*>(arena)->Allocate(size);
  } catch (const CMemoryException&) {
    return nullptr;
  }
}

}  // namespace

// Picks the node class for a record id. Null means that no node kind exists for the id, and
// ReadNodes then skips the record; lack of memory reaches ReadNodes as CMemoryException instead,
// so the two cases stay apart.
CT3dNode* NewNode(DWORD id, CT3dDb& db) {
  CNodeArena& arena = db.Arena();
  CT3dNode* node = [&]() -> CT3dNode* {
    switch (id) {
      // These records carry no entries, so one class serves them all and the id alone tells them
      // apart.
      case kBeginDraw: case kEndDraw: case kEndUpdate: case kPushXfm: case kPopXfm:
      case kPopMaterial: case kBeginLights: case kEndLights:
        return new (arena) CT3dCallNode(id);
      case kOptions: return new (arena) CT3dOptionsNode;
      case kViewport: return new (arena) CT3dViewportNode;
      case kBeginUpdate: return new (arena) CT3dBeginUpdateNode;
      case kClear: return new (arena) CT3dClearNode;
      case kCamera: return new (arena) CT3dCameraNode;
      case kBeginGroup: case kEndGroup: case kLightTag: return new (arena) CT3dTextNode(id);
      case kBeginSection: return new (arena) CT3dBeginSectionNode;
      case kEndSection: return new (arena) CT3dEndSectionNode;
      case kConcatXfm: case kSetXfm: return new (arena) CT3dXfmNode(id);
      case kPushAxes: return new (arena) CT3dAxesNode;
      case kPushMaterial: case kSetMaterial: return new (arena) CT3dMaterialNode(id);
      case kAddLight: return new (arena) CT3dLightNode;
      case kGrid: return new (arena) CT3dGridNode;
      case kPoints: case kPolyline: case kPolygon: case kPolygon2: case kMesh:
        return new (arena) CT3dVertexNode(id);
      case kLines: case kHalflines: return new (arena) CT3dLinesNode(id);
      default: return nullptr;
    }
  }();
  // Has to be set before Read is called, because ReadRecord takes the arena for the node's arrays
  // from db.
  if (node) node->db = &db;
  return node;
}

// Reads the whole record through a temporary save table. The entries hold addresses of the
// caller's variables, so extracting the table fills those in directly. Arrays are allocated by
// ArenaArray from the database's arena, so their storage belongs to the arena and not to the node.
void CT3dNode::ReadRecord(CArchive& ar, Entry* entries, WORD count) const {
  ar >> CSaveTable(id_, count, entries, &ArenaArray, &db->Arena());
}

// ---------------------------------------------------------------------------
// Vertex arrays

template <class T>
PointerArray<T> VertexArray<T>::PointAll(int count, std::vector<const T*>& scratch) const {
  // Fills the caller's scratch with one pointer per element. The result points into scratch and
  // holds only until scratch is resized or reused. The count is not compared with Count() here, so
  // the caller must not ask for more elements than there are.
  if (count <= 0) return {};
  // Scratch only grows, so repeated calls reuse its storage. Pointers from an earlier, longer call
  // may remain past count, which is why the count is returned with the data.
  if (scratch.size() < static_cast<std::size_t>(count)) scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = Element(i);
  return {scratch.data(), count};
}

// Points to an array that may hold fewer values than there are vertices, and marks the early end
// with a null pointer. With 3 colours for 5 vertices the result has 4 pointers, the last one null;
// with 5 or more colours it has 5 and no null. The recorder's LeadingValues stops at such a null
// in the same way.
template <class T>
PointerArray<T> VertexArray<T>::PointOptional(int count, std::vector<const T*>& scratch) const {
  const int have = Count();
  if (have == 0 || count <= 0) return {};
  if (have >= count) return PointAll(count, scratch);
  if (scratch.size() < static_cast<std::size_t>(have) + 1) scratch.resize(static_cast<std::size_t>(have) + 1);
  for (int i = 0; i < have; ++i) scratch[static_cast<std::size_t>(i)] = Element(i);
  scratch[static_cast<std::size_t>(have)] = nullptr;
  return {scratch.data(), have + 1};
}

// ---------------------------------------------------------------------------
// Node records

void CT3dCallNode::Read(CArchive& ar) { ReadRecord(ar, nullptr, 0); }

void CT3dOptionsNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kOptions, "options"), &options}};
  ReadRecord(ar, entries, 1);
}

void CT3dViewportNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kViewport, "rectangle"), &rect}};
  ReadRecord(ar, entries, 1);
}

// The three values come back in the order in which the recorder's BeginUpdate stores its arguments
// a, b and c.
void CT3dBeginUpdateNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kBeginUpdate, "value 1"), &values[0]},
                     {EntryCode(kBeginUpdate, "value 2"), &values[1]},
                     {EntryCode(kBeginUpdate, "value 3"), &values[2]}};
  ReadRecord(ar, entries, 3);
}

void CT3dClearNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kClear, "background"), &background}};
  ReadRecord(ar, entries, 1);
}

void CT3dCameraNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kCamera, "camera"), &camera}, {EntryCode(kCamera, "axis map"), &axisMap.desc}};
  ReadRecord(ar, entries, 2);
  // The record may hold an object of another class. It is deleted and the pointer cleared, so the
  // node ends up with a CTarnCamera or null and the rest of the stream can still be read.
  if (camera && !camera->IsKindOf(RUNTIME_CLASS(CTarnCamera))) {
    delete camera;
    camera = nullptr;
  }
}

// Group begin, group end and light tag nodes all read through kBeginGroup's entry, just as the
// recorder's WriteText writes them; the record's own id comes from the node.
void CT3dTextNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kBeginGroup, "name"), &text}};
  ReadRecord(ar, entries, 1);
}

void CT3dBeginSectionNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kBeginSection, "value 1"), &values[0]},
                     {EntryCode(kBeginSection, "value 2"), &values[1]},
                     {EntryCode(kBeginSection, "value 3"), &values[2]},
                     {EntryCode(kBeginSection, "value 4"), &values[3]},
                     {EntryCode(kBeginSection, "section"), &section}};
  ReadRecord(ar, entries, 5);
}

void CT3dEndSectionNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kEndSection, "key"), &key}};
  ReadRecord(ar, entries, 1);
}

// Both matrix nodes read with kConcatXfm's entry code, while the recorder's SetXfm takes its code
// from kSetXfm, so the two layouts must agree on it.
void CT3dXfmNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kConcatXfm, "matrix"), &matrix}};
  ReadRecord(ar, entries, 1);
}

void CT3dAxesNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kPushAxes, "axes"), &axes.desc}, {EntryCode(kPushAxes, "orientation"), &orientation}};
  ReadRecord(ar, entries, 2);
}

void CT3dMaterialNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kPushMaterial, "material"), &material.read},
                     {EntryCode(kPushMaterial, "reference"), &material.reference}};
  ReadRecord(ar, entries, 2);
  // Must follow ReadRecord, which fills both the object and the reference.
  material.CheckRead();
}

void CT3dLightNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kAddLight, "light"), &light.read},
                     {EntryCode(kAddLight, "reference"), &light.reference}};
  ReadRecord(ar, entries, 2);
  light.CheckRead();
}

// The indexes of materials stand for axis, major and minor in that order, matching the array the
// recorder's Grid builds.
void CT3dGridNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kGrid, "grid"), &grid.read},
                     {EntryCode(kGrid, "grid reference"), &grid.reference},
                     {EntryCode(kGrid, "axis size"), &axisSize},
                     {EntryCode(kGrid, "axis material"), &materials[0].read},
                     {EntryCode(kGrid, "axis material reference"), &materials[0].reference},
                     {EntryCode(kGrid, "major material"), &materials[1].read},
                     {EntryCode(kGrid, "major material reference"), &materials[1].reference},
                     {EntryCode(kGrid, "minor material"), &materials[2].read},
                     {EntryCode(kGrid, "minor material reference"), &materials[2].reference}};
  ReadRecord(ar, entries, 9);
  grid.CheckRead();
  for (auto& m : materials) m.CheckRead();
}

void CT3dVertexNode::Read(CArchive& ar) {
  CSaveArray arrays[4];
  if (Id() == kMesh) {
    const ULONGLONG start = ar.Tell();
    Entry entries[] = {{EntryCode(kMesh, "rows"), &rows},
                       {EntryCode(kMesh, "columns"), &columns},
                       {EntryCode(kMesh, "points"), &arrays[0]},
                       {EntryCode(kMesh, "colours"), &arrays[1]},
                       {EntryCode(kMesh, "normals"), &arrays[2]},
                       {EntryCode(kMesh, "extra points"), &arrays[3]}};
    ReadRecord(ar, entries, 6);
    // Widened before multiplying: 65535 x 65535 is 4,294,836,225, too large for a 32-bit int.
    const long long cells = static_cast<long long>(rows) * columns;
    // A count without elements is taken as no points. A 3 x 4 mesh needs 12 points: 11 are
    // refused, while 12 or more pass.
    const long long points = arrays[0].elements ? arrays[0].count : 0;
    if (cells > points) {
      // The arrays are not yet stored in the node at this point, so the dimensions are cleared
      // rather than left describing cells without points.
      rows = columns = 0;
      ThrowDamaged(ar, start, "a mesh with fewer points than rows x columns");
    }
  } else {
    Entry entries[] = {{EntryCode(kPolygon, "points"), &arrays[0]},
                       {EntryCode(kPolygon, "colours"), &arrays[1]},
                       {EntryCode(kPolygon, "normals"), &arrays[2]},
                       {EntryCode(kPolygon, "extra points"), &arrays[3]}};
    // Points and Polyline carry no normals and extra points.
    const bool polygon = Id() == kPolygon || Id() == kPolygon2;
    ReadRecord(ar, entries, polygon ? 4 : 2);
  }
  // The index order is points, colours, normals, extra points, in both branches above.
  for (int i = 0; i < 4; ++i) {
    counts_[i] = arrays[i].count;
    elements_[i] = arrays[i].elements;
  }
}

void CT3dLinesNode::Read(CArchive& ar) {
  Entry entries[] = {{EntryCode(kLines, "lines"), &data_}};
  ReadRecord(ar, entries, 1);
}

// PointAll and PointOptional are defined in this source file, so other files can link to them only
// for the element types instantiated here. A new element type needs its own line.
template struct VertexArray<CPoint3f>;
template struct VertexArray<CRGBf>;
template struct VertexArray<CUnitV3f>;
template struct VertexArray<CLine3f>;

}  // namespace t3d

// ---------------------------------------------------------------------------

namespace {

// Reads the records after the start record into `db`, up to the end record,
// the end of the data, or something that is not a record. False when memory
// ran out creating a node.
bool ReadNodes(CArchive& ar, t3d::CT3dDb& db) {
  for (;;) {
    DWORD id = 0;
    // Data that ends between two records is a normal end: the nodes read so far are kept.
    if (!CSaveTable::GetId(ar, id)) return true;
    if (id == t3d::kDetach) {
      CSaveTable::Skip(ar);
      return true;
    }
    // Owns the node until Append takes it over. If Read throws, the node is destroyed while this
    // function unwinds, before T3dDbRead deletes the database whose arena it came from.
    std::unique_ptr<t3d::CT3dNode> node;
    // Covers only the creation of the node; an exception from Read goes on to T3dDbRead.
    try {
      node.reset(t3d::NewNode(id, db));
    } catch (const CMemoryException&) {
      return false;
    }
    if (!node) {
      // A record that cannot be skipped ends the stream: nothing after it can be found.
      if (!CSaveTable::Skip(ar)) return true;
      continue;
    }
    node->Read(ar);
    db.Append(node.release());
  }
}

}  // namespace

// Returns a t3d::CT3dDb that the caller owns, as an untyped pointer. Null means a storing archive
// or no memory for the database or a node; exceptions raised while reading the records are passed
// on.
void* T3dDbRead(CArchive& ar) {
  ASSERT(ar.IsLoading());
  if (!ar.IsLoading()) return nullptr;
  t3d::CT3dDb* db = nullptr;
  // No memory for the database or for its place among the live ones: no
  // database (the platform's memory exception is a std::bad_alloc too).
  try {
    db = new t3d::CT3dDb;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  DWORD id = 0;
  // The first record is the stream's start record; what a file holds there
  // instead is skipped all the same (it is the file's fault, not the caller's).
  if (!CSaveTable::GetId(ar, id) || id != t3d::kAttach) TRACE("T3D stream: no start record\n");
  CSaveTable::Skip(ar);
  // Both ways of failing delete the database, so the caller gets no half-read one; the exception
  // is rethrown so that its cause is not lost.
  try {
    if (!ReadNodes(ar, *db)) {
      delete db;
      return nullptr;
    }
  } catch (...) {
    delete db;
    throw;
  }
  return db;
}
