// The in-memory T3D database: CT3dDb with its list of nodes, one node per
// record of the stream. Each node class reads its record (t3d_read.cpp),
// binds what the record held by reference to a render environment and makes
// the device call of its record (t3d_draw.cpp). Private to the library; its
// classes are exported for the library's tests, which look at the nodes.
#pragma once

#include <utility>
#include <vector>

#include "plat/object.h"
#include "plat/rect.h"
#include "t3d_arena.h"
#include "tarn/geometry.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db_export.h"
#include "tarn/t3d_stream.h"

class CArchive;
class CTarnCamera;
class CTarnGrid;
class CTarnLight;
class CTarnMaterial;
class CTarnObj;
class CTarnRenderEnv;
class IRenderDevX;

namespace t3d {

class CT3dDb;

// One record of the stream. Nodes live in their database's arena: they are
// created with `new (arena)`, and deleting one runs its destructor, the
// memory going back with the arena.
class T3D_DB_API CT3dNode {
 public:
  explicit CT3dNode(DWORD id) : id_(id) {}
  virtual ~CT3dNode() = default;
  CT3dNode(const CT3dNode&) = delete;
  CT3dNode& operator=(const CT3dNode&) = delete;

  static void* operator new(std::size_t size, CNodeArena& arena) { return arena.Allocate(size); }
  static void operator delete(void*, CNodeArena&) noexcept {}
  static void operator delete(void*) noexcept {}
  static void* operator new(std::size_t) = delete;

  // Fills the node from its record; a damaged record raises CArchiveException
  // with the archive back at the record's start.
  virtual void Read(CArchive& ar) = 0;
  // Binds what the record held by reference to the members of `env`.
  virtual void Resolve(CTarnRenderEnv* env);
  // Whether Resolve has anything to bind: the database resolves only these.
  virtual bool Binds() const { return false; }
  // Makes the device call of the record, unless the database's draw flags
  // suppress it (S_OK then); returns the device's result.
  virtual HRESULT Draw(IRenderDevX* device) = 0;

  DWORD Id() const { return id_; }

  CT3dNode* next = nullptr;
  CT3dNode* nextBinding = nullptr;  // the next node that Binds
  CT3dDb* db = nullptr;

 protected:
  // Reads the node's record with these entries, the arrays allocated in the
  // database's arena.
  void ReadRecord(CArchive& ar, CSaveTable::Entry* entries, WORD count) const;

 private:
  DWORD id_;
};

// The database: the nodes in stream order and the state of one playback.
class T3D_DB_API CT3dDb : public CObject {
  DECLARE_DYNAMIC(CT3dDb)
 public:
  // Joins the set of live databases (may raise CMemoryException).
  CT3dDb();
  ~CT3dDb() override;
  CT3dDb(const CT3dDb&) = delete;
  CT3dDb& operator=(const CT3dDb&) = delete;

  // The database behind a caller's pointer, or null (reported) when the
  // pointer is no live database.
  static CT3dDb* FromHandle(void* handle);
  // How many databases are alive.
  static std::size_t LiveCount();

  void Append(CT3dNode* node);
  CT3dNode* First() const { return first_; }
  // The nodes that bind references, in stream order through nextBinding.
  CT3dNode* FirstBinding() const { return firstBinding_; }
  // Where the nodes and their arrays of pointers are allocated.
  CNodeArena& Arena() { return arena_; }

  // Whether the draw flags of the current playback suppress `flag`.
  bool Suppresses(DWORD flag) const { return (drawFlags & flag) != 0; }

  DWORD drawFlags = 0;
  DWORD updateKey = 0;
  DWORD drawKey = 0;
  // The calls of the last playback that the device refused.
  DWORD refusedCalls = 0;
  // Recorded section number and the key the device gave for it, innermost last.
  std::vector<std::pair<DWORD, DWORD>> sectionMap;
  // The arrays of pointers of playback's vertex calls, reused from call to call.
  std::vector<const CPoint3f*> pointScratch;
  std::vector<const CRGBf*> colourScratch;
  std::vector<const CUnitV3f*> normalScratch;
  std::vector<const CPoint3f*> extraScratch;
  std::vector<const CLine3f*> lineScratch;

 private:
  CNodeArena arena_;
  CT3dNode* first_ = nullptr;
  CT3dNode* last_ = nullptr;
  CT3dNode* firstBinding_ = nullptr;
  CT3dNode* lastBinding_ = nullptr;
};

// A node of the record kind `id` for `db` (not yet in its list), or null for
// an identifier that has no node. Raises CMemoryException when it cannot be
// allocated.
T3D_DB_API CT3dNode* NewNode(DWORD id, CT3dDb& db);

// ---------------------------------------------------------------------------
// Node classes

// Records without entries: draw, update, transform stack, material pop, lights.
class T3D_DB_API CT3dCallNode final : public CT3dNode {
 public:
  using CT3dNode::CT3dNode;
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
};

class T3D_DB_API CT3dOptionsNode final : public CT3dNode {
 public:
  CT3dOptionsNode() : CT3dNode(kOptions) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  DWORD options = 0;
};

class T3D_DB_API CT3dViewportNode final : public CT3dNode {
 public:
  CT3dViewportNode() : CT3dNode(kViewport) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  RECT rect{0, 0, 300, 300};
};

class T3D_DB_API CT3dBeginUpdateNode final : public CT3dNode {
 public:
  CT3dBeginUpdateNode() : CT3dNode(kBeginUpdate) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  WORD values[3] = {1, 1, 0};
};

class T3D_DB_API CT3dClearNode final : public CT3dNode {
 public:
  CT3dClearNode() : CT3dNode(kClear) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  CRGBf background{1.0f, 1.0f, 1.0f};
};

// Three axis vectors read from an array entry: the identity axes when the
// entry is absent; when the record holds the entry with no vectors (the call
// passed none), null is played.
struct T3D_DB_API AxisVectors {
  CUnitV3f axes[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};
  CSaveArray desc{3, axes};
  const CUnitV3f* Played() const { return desc.count == 0 ? nullptr : axes; }
};

class T3D_DB_API CT3dCameraNode final : public CT3dNode {
 public:
  CT3dCameraNode() : CT3dNode(kCamera) {}
  ~CT3dCameraNode() override;
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  const CTarnCamera* Camera() const;
  CTarnObj* camera = nullptr;  // the entry's variable: the camera read, owned
  AxisVectors axisMap;
};

// BeginGroup, EndGroup and LightTag: one wide string.
class T3D_DB_API CT3dTextNode final : public CT3dNode {
 public:
  using CT3dNode::CT3dNode;
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  const wchar_t* Text() const { return static_cast<const wchar_t*>(text.elements); }
  CSaveArray text;  // in the database's arena, null when the record holds no text
};

class T3D_DB_API CT3dBeginSectionNode final : public CT3dNode {
 public:
  CT3dBeginSectionNode() : CT3dNode(kBeginSection) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  DWORD values[4] = {0, 0, 0, 0};
  DWORD section = 0;
};

class T3D_DB_API CT3dEndSectionNode final : public CT3dNode {
 public:
  CT3dEndSectionNode() : CT3dNode(kEndSection) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  DWORD key = 0;
};

// ConcatXfm and SetXfm.
class T3D_DB_API CT3dXfmNode final : public CT3dNode {
 public:
  using CT3dNode::CT3dNode;
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  CXfm4x4f matrix;
};

class T3D_DB_API CT3dAxesNode final : public CT3dNode {
 public:
  CT3dAxesNode() : CT3dNode(kPushAxes) {}
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  AxisVectors axes;
  WORD orientation = 0;
};

// An object that a record holds in full (owned) or by reference, and the
// object played after resolving: the one read, else the environment's member
// with the referenced identity, which then holds one Tarn reference.
template <class T>
struct ObjectSlot {
  ObjectSlot() = default;
  ~ObjectSlot();
  ObjectSlot(const ObjectSlot&) = delete;
  ObjectSlot& operator=(const ObjectSlot&) = delete;

  // After the record was read: keeps the object only when it is a T.
  void CheckRead();
  // `lookup` finds a member by identity with one reference added, or null.
  template <class Lookup>
  void Resolve(bool haveEnv, Lookup lookup);
  void ReleaseHeld();

  CTarnObj* read = nullptr;  // the entry's variable
  DWORD reference = 0;
  const T* inUse = nullptr;
  bool held = false;  // inUse carries a reference taken by Resolve
};
extern template struct T3D_DB_API ObjectSlot<CTarnMaterial>;
extern template struct T3D_DB_API ObjectSlot<CTarnLight>;
extern template struct T3D_DB_API ObjectSlot<CTarnGrid>;

// PushMaterial and SetMaterial.
class T3D_DB_API CT3dMaterialNode final : public CT3dNode {
 public:
  using CT3dNode::CT3dNode;
  void Read(CArchive& ar) override;
  void Resolve(CTarnRenderEnv* env) override;
  bool Binds() const override { return true; }
  HRESULT Draw(IRenderDevX* device) override;
  ObjectSlot<CTarnMaterial> material;
};

class T3D_DB_API CT3dLightNode final : public CT3dNode {
 public:
  CT3dLightNode() : CT3dNode(kAddLight) {}
  void Read(CArchive& ar) override;
  void Resolve(CTarnRenderEnv* env) override;
  bool Binds() const override { return true; }
  HRESULT Draw(IRenderDevX* device) override;
  ObjectSlot<CTarnLight> light;
};

class T3D_DB_API CT3dGridNode final : public CT3dNode {
 public:
  CT3dGridNode() : CT3dNode(kGrid) {}
  void Read(CArchive& ar) override;
  void Resolve(CTarnRenderEnv* env) override;
  bool Binds() const override { return true; }
  HRESULT Draw(IRenderDevX* device) override;
  ObjectSlot<CTarnGrid> grid;
  float axisSize = 0.0f;
  ObjectSlot<CTarnMaterial> materials[3];
};

// The array of pointers a device call takes for one vertex array: null when
// the call gets no array.
template <class T>
struct PointerArray {
  const T* const* pointers = nullptr;
  int count = 0;
};

// One vertex array of a record: its elements, in the database's arena. The
// arrays of pointers that the device calls take are built at playback, in
// memory the database keeps from call to call, so that a record costs its
// elements alone.
template <class T>
struct T3D_DB_API VertexArray {
  int Count() const { return elements ? size : 0; }
  const T* Element(int i) const { return static_cast<const T*>(elements) + i; }
  // The first `count` elements (all of them must be there), in `scratch`.
  // Raises std::bad_alloc when `scratch` cannot grow.
  PointerArray<T> PointAll(int count, std::vector<const T*>& scratch) const;
  // An optional array for `count` vertices: count pointers when it has that
  // many elements, its elements and a null when it has fewer, no array when
  // it is empty.
  PointerArray<T> PointOptional(int count, std::vector<const T*>& scratch) const;

  const void* elements = nullptr;
  int size = 0;
};

// Points, Polyline, Polygon, Polygon2 and Mesh.
class T3D_DB_API CT3dVertexNode final : public CT3dNode {
 public:
  using CT3dNode::CT3dNode;
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  // The number of vertices the call draws: rows x columns of a mesh (read
  // only when it has that many points), else the points.
  int VertexCount() const { return Id() == kMesh ? rows * columns : points().Count(); }
  VertexArray<CPoint3f> points() const { return Array<CPoint3f>(0); }
  VertexArray<CRGBf> colours() const { return Array<CRGBf>(1); }
  VertexArray<CUnitV3f> normals() const { return Array<CUnitV3f>(2); }
  VertexArray<CPoint3f> extra() const { return Array<CPoint3f>(3); }

  WORD rows = 0;
  WORD columns = 0;

 private:
  template <class T>
  VertexArray<T> Array(int i) const {
    return {elements_[i], counts_[i]};
  }
  // The record's four arrays, their sizes together and then their elements,
  // so that a node of a polygon takes 80 bytes besides its values.
  WORD counts_[4] = {};
  const void* elements_[4] = {};
};

// Lines and Halflines.
class T3D_DB_API CT3dLinesNode final : public CT3dNode {
 public:
  using CT3dNode::CT3dNode;
  void Read(CArchive& ar) override;
  HRESULT Draw(IRenderDevX* device) override;
  VertexArray<CLine3f> lines() const { return {data_.elements, data_.count}; }

 private:
  CSaveArray data_;
};

static_assert(sizeof(CT3dVertexNode) <= 80, "a vertex record's node takes 80 bytes besides its values");
static_assert(sizeof(CPoint3f) == 12 && sizeof(CUnitV3f) == 12 && sizeof(CRGBf) == 12 &&
                  sizeof(CLine3f) == 24 && sizeof(CXfm4x4f) == 64 && sizeof(RECT) == 16,
              "the stream stores these values as their raw bytes");

}  // namespace t3d
