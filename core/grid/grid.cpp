// CTarnGrid: the default three-plane grid, the plane list, the grid hit that
// finds the nearest plane and its snap, the archive body and the object
// record with the fallback.
#include "tarn/grid.h"

#include <cmath>

#include "owned_list.h"
#include "tarn/save_tbl.h"

// Holds a list of grid planes and finds where a ray meets the nearest of them, with the snap that
// plane offers. Hit works in each plane's own coordinates, where the plane is z = 0, and
// transforms the winner back to world space. The constructor, assignment and archive reading all
// build their planes in a separate OwnedList and move it into planes_ as the last step, so a
// failure part-way does not leave a half-filled list. Objects outside the library's own class are
// recorded with a plain CTarnGrid as fallback.
IMPLEMENT_SERIAL(CTarnGrid, CTarnNamedObj, 1)

namespace {

const COleObjectFactory g_factory(CLSID_TarnGrid, RUNTIME_CLASS(CTarnGrid), FALSE, CTarnGrid::kProgId);

const GUID* const kLibraryGuids[] = {&CLSID_TarnGrid};
const CTarnFamily::LibraryClass kLibraryClasses[] = {{&CLSID_TarnGrid, tarn::CreateLibraryObject<CTarnGrid>}};
// The count is the length of kLibraryClasses, and TReadObj passes this table on to choose the
// class for a record.
const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnGrid), kLibraryClasses, 1};

// The plane z = 0 of a grid plane's own coordinates.
constexpr CPlane3f kPlaneZ0(0.0f, 0.0f, 1.0f, 0.0f);

template <class T>
std::unique_ptr<T> New() {
  return plat::Allocate([] { return std::make_unique<T>(); });
}

// The xy plane of the default grid: active, with line families at 0 and 90 degrees.
std::unique_ptr<CTarnGridPlane> DefaultXyPlane() {
  auto plane = New<CTarnGridPlane>();
  plane->Attr(CTarnGridPlane::kActive);
  auto across = New<CTarnGridLine>();
  plane->GridLineAdd(across.get());
  // Ownership is given up only after GridLineAdd has returned, so a throw there does not leak the
  // line.
  across.release();
  auto along = New<CTarnGridLine>();
  along->Angle(CAngle(CAngle::degrees, 90.0f));
  plane->GridLineAdd(along.get());
  along.release();
  return plane;
}

// An inactive copy of `model` turned about `axis`.
std::unique_ptr<CTarnGridPlane> TurnedPlane(const CTarnGridPlane& model, int axis, float degrees) {
  auto plane = New<CTarnGridPlane>();
  *plane = model;
  CXfm4x4f xfm;
  xfm.Rotate(axis, CAngle(CAngle::degrees, degrees));
  plane->Xfm(xfm);
  // The copy brought the model's kActive along; clearing the attributes leaves the xy plane as the
  // default grid's one active plane.
  plane->Attr(0);
  return plane;
}

// The world line through `through` whose direction is that of the 2D line
// `line` (normal (a, b), direction (b, -a)) of a plane placed by `xfm`.
CLine3f WorldLine(const CXfm4x4f& xfm, const CPoint3f& through, const CPlane2f& line) {
  // A line's direction is its normal turned by a quarter: normal (0, 1) gives direction (1, 0).
  const CUnitV3f local(line.b, -line.a, 0.0f);
  CUnitV3f direction;
  xfm.Transform(&direction, &local, 1);
  return CLine3f(through, direction);
}

}  // namespace

CTarnGrid::CTarnGrid() {
  tarn::OwnedList planes;
  auto xy = DefaultXyPlane();
  auto xz = TurnedPlane(*xy, 0, 90.0f);
  // The signs make both normals point along a positive axis: 90 degrees about x takes local +z to
  // +y, and -90 about y takes it to +x.
  auto yz = TurnedPlane(*xy, 1, -90.0f);
  for (auto* plane : {&xy, &xz, &yz}) {
    planes.List().AddTail(plane->get());
    // Released after AddTail, so the plane still has an owner if adding the list node throws.
    plane->release();
  }
  planes.MoveInto(planes_);
}

CTarnGrid::~CTarnGrid() { GridPlaneClear(); }

CTarnGrid& CTarnGrid::operator=(const CTarnGrid& other) {
  if (this == &other) return *this;
  tarn::OwnedList copies;
  // The planes are cloned before anything in this grid changes, so a failed clone leaves it
  // intact.
  tarn::AppendClones<CTarnGridPlane>(other.planes_, copies);
  Name(other.Name());
  EditFlags(other.EditFlags());
  attr_ = other.Attr();
  copies.MoveInto(planes_);
  return *this;
}

// The value goes to the planes now in the list and is not kept by the grid, so a plane added later
// does not receive it.
void CTarnGrid::GridSensitivity(float s) {
  for (POSITION pos = planes_.GetHeadPosition(); pos;)
    static_cast<CTarnGridPlane*>(planes_.GetNext(pos))->GridSensitivity(s);
}

void CTarnGrid::AngleStops(const CAngle& a) {
  for (POSITION pos = planes_.GetHeadPosition(); pos;)
    static_cast<CTarnGridPlane*>(planes_.GetNext(pos))->AngleStops(a);
}

void CTarnGrid::AngleSensitivity(const CAngle& a) {
  for (POSITION pos = planes_.GetHeadPosition(); pos;) {
    static_cast<CTarnGridPlane*>(planes_.GetNext(pos))->AngleSensitivity(a);
  }
}

// ---------------------------------------------------------------------------
// Planes

void CTarnGrid::GridPlaneClear() { tarn::DeleteAllObjects(planes_); }

// The grid takes the plane over, so the caller must not delete it. Null asserts in debug builds
// and is otherwise ignored.
void CTarnGrid::GridPlaneAdd(CTarnGridPlane* plane) {
  ASSERT(plane != nullptr);
  if (plane) planes_.AddTail(plane);
}

const CTarnGridPlane* CTarnGrid::GridPlaneNext(void*& pos) const {
  return static_cast<const CTarnGridPlane*>(tarn::NextWithReference(planes_, pos));
}

CTarnGridPlane* CTarnGrid::GridPlaneNext(void*& pos) {
  return static_cast<CTarnGridPlane*>(tarn::NextWithReference(planes_, pos));
}

// ---------------------------------------------------------------------------
// Hit

BOOL CTarnGrid::Hit(CTarnGridLock& lock, const CLine3f& ray, const float* maxRayParam, const CPoint3f* ref) const {
  // Only the type is reset here; the other fields mean something only when the matching type bits
  // are set on return.
  lock.type = kTarnLockNone;
  if (!(Attr() & kShowPlanes)) return FALSE;
  for (POSITION pos = planes_.GetHeadPosition(); pos;) {
    const auto* plane = static_cast<const CTarnGridPlane*>(planes_.GetNext(pos));
    const CXfm4x4f& xfm = plane->Xfm();
    CXfm4x4f back = xfm;
    const int invertible = back.Invert(TarnTolerance);
    ASSERT(invertible);  // a singular transform is used as it is

    CLine3f local;
    back.Transform(&local.origin, &ray.origin, 1);
    // The direction is not normalized, so t is the same in local and world space and can be
    // compared between planes. With a plane scaled by 2, a ray from z = 6 with direction -1
    // becomes 3 and -0.5, and t is 6 either way.
    back.Transform(&local.direction, &ray.direction, 1);
    CPoint3f at;
    float t = 0.0f;
    if (at.Intersection(local, kPlaneZ0, t) < 2) continue;  // parallel
    if (t < -TarnTolerance) continue;                       // behind the ray's origin
    if (maxRayParam && *maxRayParam < t) continue;
    const bool earlier = (lock.type & kTarnLockInPlane) != 0;
    if (earlier && t - lock.rayParam > TarnTolerance) continue;  // farther than the earlier hit

    CPoint2f localRef;
    const CPoint2f* refIn = nullptr;
    if (ref) {
      CPoint3f r;
      back.Transform(&r, ref, 1);
      // The reference point counts only if it lies in this plane; otherwise the plane is asked
      // without one.
      if (TarnIsZero(r.z)) {
        localRef = CPoint2f(r.x, r.y);
        refIn = &localRef;
      }
    }
    CTarnGplaneLock tmp;
    if (!plane->Hit(tmp, CPoint2f(at.x, at.y), refIn)) continue;
    // Planes met at the same distance compete by lock type: a later one must have a strictly
    // greater type, so on a tie the earlier plane stays.
    if (earlier && std::fabs(t - lock.rayParam) < TarnTolerance && !(tmp.type > lock.type)) continue;

    // This plane takes over: what an earlier plane snapped to no longer holds.
    lock.type = kTarnLockInPlane;
    lock.rayParam = t;
    xfm.Transform(&lock.hitPoint, &at, 1);
    lock.snapPoint = lock.hitPoint;
    // The transposed inverse keeps the normal perpendicular to the plane under uneven scaling.
    CXfm4x4f normalXfm = back;
    normalXfm.Transpose();
    const CUnitV3f localNormal(0.0f, 0.0f, 1.0f);
    CUnitV3f normal;
    normalXfm.Transform(&normal, &localNormal, 1);
    const CPoint3f localOrigin;
    CPoint3f origin;
    xfm.Transform(&origin, &localOrigin, 1);
    lock.plane = CPlane3f(normal, origin);

    // Without kLockLines the plane still counts as hit, with the snap point equal to the hit
    // point.
    if (!(plane->Attr() & CTarnGridPlane::kLockLines)) continue;
    if (tmp.type & (kTarnLockLine | kTarnLockAngle | kTarnLockCrossing)) {
      // The crossing bit is held back until line2 is filled in.
      lock.type |= tmp.type & (kTarnLockLine | kTarnLockAngle);
      const CPoint3f snapped(tmp.point.x, tmp.point.y, 0.0f);
      xfm.Transform(&lock.snapPoint, &snapped, 1);
      lock.line1 = WorldLine(xfm, lock.snapPoint, tmp.line1);
      if (tmp.type & kTarnLockCrossing) {
        lock.type |= kTarnLockCrossing;
        lock.line2 = WorldLine(xfm, lock.snapPoint, tmp.line2);
      }
    }
  }
  return lock.type != kTarnLockNone;
}

// ---------------------------------------------------------------------------
// Archive body and object record

void CTarnGrid::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  CTarnNamedObj::ToArchive(ar);
  // The table entry needs a pointer to a modifiable value, which this const method can only offer
  // through a copy.
  DWORD attr = attr_;
  CSaveTable::Entry entries[] = {{SaveCode(kKindDword, 1), &attr},
                                 {SaveCode(kKindGridPlaneList, 2), const_cast<CObList*>(&planes_)}};
  ar << CSaveTable(kBodyId, 2, entries);
}

void CTarnGrid::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  tarn::ReadNamedBody(*this, ar, [&] {
    // Reading goes into locals, so an exception from the table leaves attr_ and planes_ as they
    // were. The kinds and numbers of the entries must match those in ToArchive.
    DWORD attr = attr_;
    tarn::OwnedList planes;
    CSaveTable::Entry entries[] = {{SaveCode(kKindDword, 1), &attr}, {SaveCode(kKindGridPlaneList, 2), &planes.List()}};
    ar >> CSaveTable(kBodyId, 2, entries);
    attr_ = attr;
    planes.MoveInto(planes_);
  });
}

CTarnObj* CTarnGrid::Clone() const {
  // The unique_ptr frees the new grid if the assignment throws; on success the caller owns it.
  auto copy = New<CTarnGrid>();
  *copy = *this;
  return copy.release();
}

void CTarnGrid::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  // A plain grid needs no fallback. For any other Guid a CTarnGrid copy holding the same planes
  // and attributes follows the object's own record.
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 1)) return;
  CTarnGrid fallback;
  fallback = *this;
  TWriteFallback(ar, fallback);
}

// The cast relies on kFamily, which names CTarnGrid as the runtime class.
CTarnGrid* CTarnGrid::TReadObj(CArchive& ar) { return static_cast<CTarnGrid*>(TarnReadObjRecord(ar, kFamily)); }
