// CTarnMouse: construction, the values and their attribute rules, the
// preparation for a window, carrying into other frames, and the hit tests.
#include "tarn/mouse.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "pick_geom.h"
#include "plat/debug.h"
#include "tarn/config.h"
#include "tarn/grid.h"

// A plain value: copied member by member, nothing on the heap.
static_assert(std::is_trivially_copyable_v<CTarnMouse>);

namespace {

// As an end of a parameter range it means no limit: HitLine uses it on both sides, HitHalfline
// only on the far one.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// A matrix whose rows 0..2 are the three vectors of an axis map.
CXfm4x4f AxisMapMatrix(const CUnitV3f* map) {
  CXfm4x4f m;
  for (int i = 0; i < 3; ++i) m[i] = CPoint4f(map[i].x, map[i].y, map[i].z, 0.0f);
  return m;
}

// The corners of each plane of the hit frustum: near, top, right, bottom,
// left, far.
constexpr int kPlaneCorners[6][4] = {
    {0, 1, 2, 3}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}, {5, 4, 7, 6},
};

// The twelve edges of a box, as pairs of corner indices; corner i has the
// high x when bit 0 is set, the high y with bit 1, the high z with bit 2.
constexpr int kBoxEdges[12][2] = {
    {0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

}  // namespace

// Maps a client pixel to -1..1 on both axes with y pointing up. In a 200 by 100 client, (150, 25)
// gives (0.5, 0.5); shaping 1 makes that 0.25 and shaping 2 makes it 0.125 on each axis. Points
// outside the client give values beyond 1 in magnitude.
CPoint2f TarnNormalizedPoint(const CPoint& point, const CSize& client, int shaping) {
  ASSERT(client.cx > 0 && client.cy > 0);
  if (client.cx <= 0 || client.cy <= 0) return CPoint2f();
  CPoint2f n(2.0f * float(point.x) / float(client.cx) - 1.0f, -(2.0f * float(point.y) / float(client.cy) - 1.0f));
  switch (shaping) {
    case 0:
      break;
    case 1:
      // A plain square would lose the sign; one factor is taken as a magnitude so that left and
      // down stay negative. The cube below keeps the sign by itself.
      n = CPoint2f(n.x * std::fabs(n.x), n.y * std::fabs(n.y));
      break;
    case 2:
      n = CPoint2f(n.x * n.x * n.x, n.y * n.y * n.y);
      break;
    default:
      ASSERT(shaping >= 0 && shaping <= 2);
      break;
  }
  return n;
}

// ---------------------------------------------------------------------------
// Construction

CTarnMouse::CTarnMouse() = default;

CTarnMouse::CTarnMouse(const CPoint& point) : attr_(kScreenPoint | kScreenHitRect), screenPoint_(point) {
  const CPoint aperture = TarnConfig ? TarnConfig->PickAperture() : CPoint();
  // Right and bottom lie one past the last pixel, so the rectangle is centred on the point's
  // pixel: x 100 with an aperture of 3 gives 97 to 104, a width of 7.
  screenHitRect_ =
      CRect(point.x - aperture.x, point.y - aperture.y, point.x + aperture.x + 1, point.y + aperture.y + 1);
}

// Copies first and then carries the copy, so the source mouse keeps its frame. With a matrix that
// cannot be inverted the result is a plain copy.
CTarnMouse::CTarnMouse(const CTarnMouse& mouse, const CXfm4x4f& xfm) : CTarnMouse(mouse) { BackXfm(xfm); }

CTarnMouse::CTarnMouse(const CTarnMouse& mouse, const CXfmStack4x4f& stack) : CTarnMouse(mouse) { BackXfm(stack); }

CTarnMouse::CTarnMouse(const CTarnMouse& mouse, const CUnitV3f* axisMap) : CTarnMouse(mouse) { BackXfm(axisMap); }

// ---------------------------------------------------------------------------
// Values

const CPoint& CTarnMouse::ScreenPt() const {
  // The attribute bits record which values have been set. The getters only assert their bit, so a
  // release build returns whatever the member holds.
  ASSERT(attr_ & kScreenPoint);
  return screenPoint_;
}

// Moves the point alone: the hit rectangle stays where it was, and an already computed window
// point stays old until PrepareWindow runs again.
void CTarnMouse::ScreenPt(const CPoint& point) {
  screenPoint_ = point;
  attr_ |= kScreenPoint;
}

const CRect& CTarnMouse::ScreenHitRect() const {
  ASSERT(attr_ & kScreenHitRect);
  return screenHitRect_;
}

const CPoint2f& CTarnMouse::WindowPoint() const {
  ASSERT(attr_ & kWindowPoint);
  return windowPoint_;
}

void CTarnMouse::WindowPoint(const CPoint2f& point) {
  windowPoint_ = point;
  attr_ |= kWindowPoint;
}

const CPoint2f& CTarnMouse::WindowPointTol() const {
  ASSERT(attr_ & kWindowTol);
  return windowTol_;
}

const CPoint3f& CTarnMouse::EyePoint() const {
  ASSERT(attr_ & kRay);
  return eyePoint_;
}

const CPoint3f& CTarnMouse::TargetPoint() const {
  ASSERT(attr_ & kRay);
  return targetPoint_;
}

const CUnitV3f& CTarnMouse::TargetDir() const {
  // One bit, kRay, vouches for the eye and target points, the direction and all three distances,
  // so they have to be set together.
  ASSERT(attr_ & kRay);
  return targetDir_;
}

float CTarnMouse::HitherDist() const {
  ASSERT(attr_ & kRay);
  return hitherDist_;
}

float CTarnMouse::YonDist() const {
  ASSERT(attr_ & kRay);
  return yonDist_;
}

float CTarnMouse::TargetDist() const {
  ASSERT(attr_ & kRay);
  return targetDist_;
}

const CPoint3f* CTarnMouse::HitFrustumPts() const {
  ASSERT(attr_ & kFrustum);
  return frustumPts_;
}

const CPlane3f* CTarnMouse::HitFrustumPlanes() const {
  ASSERT(attr_ & kFrustum);
  return frustumPlanes_;
}

// ---------------------------------------------------------------------------
// Preparation for a window

BOOL CTarnMouse::PrepareWindow(const CSize& client) {
  ASSERT(Has(kScreenPoint | kScreenHitRect));
  ASSERT(client.cx > 0 && client.cy > 0);
  // An empty client area would divide by zero; the values and their bits are left as they were.
  if (client.cx <= 0 || client.cy <= 0) return FALSE;
  windowPoint_ = TarnNormalizedPoint(screenPoint_, client, 0);
  // Half the pick rectangle: (aperture + 0.5) pixels.
  windowTol_ = CPoint2f(0.5f * float(screenHitRect_.Width()) / float(client.cx),
                        0.5f * float(screenHitRect_.Height()) / float(client.cy));
  // Marks only the window values. The ray and frustum bits are not touched, so this call alone
  // does not meet the preconditions of the hit tests.
  attr_ |= kWindowPoint | kWindowTol;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Carrying into another frame

void CTarnMouse::BackXfm(const CXfmStack4x4f& stack) {
  ASSERT(attr_ & kWindowPoint);
  const CXfm4x4f* back = stack.BackXfm();
  // Without a back matrix the mouse stays in its present frame, and the caller gets no sign of it.
  if (back) Carry(*back);
}

void CTarnMouse::BackXfm(const CXfm4x4f& xfm) {
  ASSERT(attr_ & kWindowPoint);
  // Invert works in place, hence the copy. A singular matrix leaves the mouse unchanged.
  CXfm4x4f back = xfm;
  if (back.Invert()) Carry(back);
}

void CTarnMouse::BackXfm(const CUnitV3f* axisMap) {
  ASSERT(attr_ & kWindowPoint);
  ASSERT(axisMap != nullptr);
  if (!axisMap) return;
  // The values are canonical ones mapped by the old map (c . Mold); mapped
  // by Mold^-1 Mnew they become those the new map gives (c . Mnew).
  CXfm4x4f toCanonical = AxisMapMatrix(axisMap_);
  CXfm4x4f newMap = AxisMapMatrix(axisMap);
  // Inverted only as a test: the next call has to invert the map stored now, and a degenerate one
  // would block every later change of map.
  CXfm4x4f check = newMap;
  if (!toCanonical.Invert() || !check.Invert()) return;
  Carry(toCanonical * newMap);
  // Stored only after the carry, because axisMap_ must describe the frame the values are really in
  // for the next call to undo it.
  for (int i = 0; i < 3; ++i) axisMap_[i] = axisMap[i];
}

// Moves the ray and the eight frustum corners by m, in place. The three distances are not
// transformed but rescaled from the new length of the direction, so RenormalizeRay must follow the
// direction's transform. The planes are rebuilt from the moved corners instead of being
// transformed themselves.
void CTarnMouse::Carry(const CXfm4x4f& m) {
  m.Transform(&eyePoint_, &eyePoint_, 1);
  m.Transform(&targetPoint_, &targetPoint_, 1);
  m.Transform(&targetDir_, &targetDir_, 1);
  m.Transform(frustumPts_, frustumPts_, 8);
  RenormalizeRay();
  if (attr_ & kFrustum) BuildPlanes();
}

// Makes the direction unit length again and keeps eye + direction * distance at the same point.
// After a scale by 2 the direction has length 2; it is halved, and a hither distance of 5 becomes
// 10.
void CTarnMouse::RenormalizeRay() {
  const float length = targetDir_.Length();
  // A zero length cannot be divided by, and a length that is already about 1 is left alone to
  // avoid needless rounding.
  if (TarnIsZero(length) || TarnIsZero(length - 1.0f)) return;
  targetDir_ /= length;
  hitherDist_ *= length;
  yonDist_ *= length;
  targetDist_ *= length;
}

void CTarnMouse::BuildPlanes() {
  CUnitV3f sum;
  for (const CPoint3f& p : frustumPts_) sum += CUnitV3f(p.x, p.y, p.z);
  const CPoint3f centre(sum.x / 8.0f, sum.y / 8.0f, sum.z / 8.0f);
  for (int i = 0; i < 6; ++i) {
    CPoint3f* corners[4];
    for (int j = 0; j < 4; ++j) corners[j] = &frustumPts_[kPlaneCorners[i][j]];
    // A face that has collapsed (a near face at the eye point) bounds nothing.
    CPlane3f plane(0, 0, 0, 0);
    plane.Polygon(4, corners);
    // Turns each plane so that the centre is not on its positive side. Positive then means
    // outside, whatever the corner order or a mirroring matrix did to the winding, and HitPoint
    // relies on that.
    if (centre.Distance(plane) > 0.0f) plane = -plane;
    frustumPlanes_[i] = plane;
  }
}

// ---------------------------------------------------------------------------
// Hit tests

float CTarnMouse::RayParam(const CPoint3f& point) const { return Dot(point - eyePoint_, targetDir_); }

// A point lying exactly on a plane counts as inside. The distance is the straight one from the
// eye, not the parameter along the ray that the line tests return.
BOOL CTarnMouse::HitPoint(const CPoint3f& point, float& distance) const {
  ASSERT(attr_ & kFrustum);
  for (const CPlane3f& plane : frustumPlanes_) {
    if (point.Distance(plane) > 0.0f) return FALSE;
  }
  distance = eyePoint_.Distance(point);
  return TRUE;
}

BOOL CTarnMouse::HitGrid(CTarnGridLock& lock, const CTarnGrid& grid, const CPoint3f* hint) const {
  ASSERT(attr_ & kRay);
  // The grid sees a ray that starts at the near plane, so its parameter counts from there. With
  // hither 2 and yon 50 the length is 48, and a grid parameter of 10 becomes 12 from the eye.
  const CLine3f ray(eyePoint_ + targetDir_ * hitherDist_, targetDir_);
  const float length = yonDist_ - hitherDist_;
  const BOOL hit = grid.Hit(lock, ray, &length, hint);
  if (hit) lock.rayParam += hitherDist_;
  return hit;
}

bool CTarnMouse::ClipToFrustum(const CPoint3f& origin, const CUnitV3f& direction, double& low, double& high) const {
  return tarn_pick::ClipLine(frustumPlanes_, 6, origin, direction, low, high);
}

// Shared core of the line, half-line, segment and edge tests: cuts the range low..high down to the
// part inside the frustum, then takes the point there nearest the pick ray. Parameters count in
// multiples of direction, which need not be unit length. The outputs are written only on success.
bool CTarnMouse::HitLinePart(const CPoint3f& origin, const CUnitV3f& direction, double low, double high,
                             float& distance, CPoint3f& point) const {
  if (!ClipToFrustum(origin, direction, low, high)) return false;
  const double s = tarn_pick::NearestToRay(origin, direction, low, high, eyePoint_, targetDir_);
  // A range that is still unbounded, or degenerate input, may give no finite parameter, and no
  // point could be made from it.
  if (!std::isfinite(s)) return false;
  const float sf = static_cast<float>(s);
  point = origin + direction * sf;
  // Measured along the pick ray, not along the tested line, so hits on different objects can be
  // compared by depth.
  distance = RayParam(point);
  return true;
}

BOOL CTarnMouse::HitLine(const CLine3f& line, float& distance, CPoint3f& point) const {
  ASSERT(attr_ & kFrustum);
  return HitLinePart(line.origin, line.direction, -kUnbounded, kUnbounded, distance, point) ? TRUE : FALSE;
}

BOOL CTarnMouse::HitHalfline(const CLine3f& line, float& distance, CPoint3f& point) const {
  ASSERT(attr_ & kFrustum);
  return HitLinePart(line.origin, line.direction, 0.0, kUnbounded, distance, point) ? TRUE : FALSE;
}

BOOL CTarnMouse::HitLineSeg(const CPoint3f& p0, const CPoint3f& p1, float& distance, CPoint3f& point) const {
  ASSERT(attr_ & kFrustum);
  // The unnormalised difference makes 0..1 span the segment: from (0,0,0) to (10,0,0), parameter
  // 0.3 is the point (3,0,0).
  return HitLinePart(p0, p1 - p0, 0.0, 1.0, distance, point) ? TRUE : FALSE;
}

BOOL CTarnMouse::HitMinMax(const CPoint3f& low, const CPoint3f& high, float& distance) const {
  ASSERT(attr_ & kFrustum);
  CPoint3f lo, hi;
  for (int i = 0; i < 3; ++i) {
    // The two corners may come in any order on each axis.
    lo[i] = std::fmin(low[i], high[i]);
    hi[i] = std::fmax(low[i], high[i]);
  }
  // Where the ray, between the near and the far plane, enters the box.
  CPlane3f box[6];
  tarn_pick::BoxPlanes(lo, hi, box);
  // The range starts as the ray's near-to-far stretch, so if the near end is already inside the
  // box the reported distance is hitherDist_.
  double enter = hitherDist_, leave = yonDist_;
  if (tarn_pick::ClipLine(box, 6, eyePoint_, targetDir_, enter, leave)) {
    distance = static_cast<float>(enter);
    return TRUE;
  }
  // Beside the ray: the edge nearest along it.
  bool found = false;
  float best = 0.0f;
  for (const auto& edge : kBoxEdges) {
    CPoint3f ends[2];
    for (int e = 0; e < 2; ++e) {
      const int corner = edge[e];
      // Corner 5, binary 101, takes hi.x, lo.y and hi.z.
      ends[e] = CPoint3f(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
    }
    float d = 0.0f;
    CPoint3f p;
    if (HitLinePart(ends[0], ends[1] - ends[0], 0.0, 1.0, d, p) && (!found || d < best)) {
      best = d;
      found = true;
    }
  }
  if (found) distance = best;
  return found ? TRUE : FALSE;
}

BOOL CTarnMouse::HitPolygon(int count, const CPoint3f* const* vertices, const CPlane3f& plane, float& distance,
                            CPoint3f& point) const {
  ASSERT(attr_ & kFrustum);
  ASSERT(count >= 3 && vertices != nullptr);
  if (count < 3 || !vertices) return FALSE;
  for (int i = 0; i < count; ++i) {
    ASSERT(vertices[i] != nullptr);
    if (!vertices[i]) return FALSE;
  }
  // Where the ray crosses the polygon's plane, inside its outline.
  const CUnitV3f normal(plane.a, plane.b, plane.c);
  const float rate = Dot(normal, targetDir_);
  // A rate of 0 means the ray runs parallel to the plane and has no single crossing; such a
  // polygon, seen edge on, can still be hit through its edges below.
  if (rate != 0.0f) {
    // With the eye 10 on the plane's positive side and the ray heading straight at it, the rate is
    // -1 and t is 10.
    const float t = -eyePoint_.Distance(plane) / rate;
    const CPoint3f crossing = eyePoint_ + targetDir_ * t;
    if (t >= hitherDist_ && t <= yonDist_ && tarn_pick::InsidePolygon(crossing, count, vertices, normal)) {
      distance = t;
      point = crossing;
      return TRUE;
    }
  }
  // Beside the ray: the edge nearest along it.
  bool found = false;
  float best = 0.0f;
  CPoint3f bestPoint;
  for (int i = 0; i < count; ++i) {
    const CPoint3f& a = *vertices[i];
    // The modulo closes the outline: with four vertices, the last edge runs from vertex 3 back to
    // vertex 0.
    const CPoint3f& b = *vertices[(i + 1) % count];
    float d = 0.0f;
    CPoint3f p;
    if (HitLinePart(a, b - a, 0.0, 1.0, d, p) && (!found || d < best)) {
      best = d;
      bestPoint = p;
      found = true;
    }
  }
  // On a miss distance and point keep the caller's values.
  if (!found) return FALSE;
  distance = best;
  point = bestPoint;
  return TRUE;
}
