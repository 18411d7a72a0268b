// CTarnMouse: one mouse position carried through the steps that turn it into
// something that can be tested against the scene.
//
// A mouse is made from a client point (the pixel position and the pick
// rectangle around it), then prepared for a window (the position normalized
// to the client area and the pick rectangle as a fraction of it), then for a
// camera (the pick ray and the hit frustum, the narrow view volume around the
// ray that the pick rectangle cuts out). Each step sets an attribute bit, and
// every accessor requires the bit of the value it returns (a caller error
// otherwise, reported through ASSERT). The 3D values can be carried into
// another frame (BackXfm) and tested against points, lines, segments, boxes,
// polygons and grids.
//
// A mouse is a plain value: no heap storage, no virtual functions, copied
// member by member.
#pragma once

#include "plat/rect.h"
#include "tarn/export.h"
#include "tarn/geometry.h"

class CTarnCamera;
class CTarnGrid;
struct CTarnGridLock;

class TARN_API CTarnMouse {
 public:
  // Attribute bits: which values are valid.
  static constexpr WORD kScreenPoint = 0x01;    // ScreenPt
  static constexpr WORD kScreenHitRect = 0x02;  // ScreenHitRect
  static constexpr WORD kWindowPoint = 0x04;    // WindowPoint
  static constexpr WORD kWindowTol = 0x08;      // WindowPointTol
  static constexpr WORD kRay = 0x10;            // the eye and target points, direction and distances
  static constexpr WORD kFrustum = 0x20;        // the hit frustum's corners and planes

  // Nothing valid: screen point (0, 0), an empty pick rectangle, the identity
  // axis map.
  CTarnMouse();
  // The client point `point` with the pick rectangle of the configuration's
  // pick aperture (ax, ay): (x - ax, y - ay) to (x + ax + 1, y + ay + 1).
  // Attributes kScreenPoint | kScreenHitRect.
  explicit CTarnMouse(const CPoint& point);
  // A copy of `mouse` carried through the inverse of `xfm` (BackXfm).
  CTarnMouse(const CTarnMouse& mouse, const CXfm4x4f& xfm);
  // A copy of `mouse` carried through the inverse of the stack's top.
  CTarnMouse(const CTarnMouse& mouse, const CXfmStack4x4f& stack);
  // A copy of `mouse` re-expressed for the axis map `axisMap` (three vectors).
  CTarnMouse(const CTarnMouse& mouse, const CUnitV3f* axisMap);

  // ---- Values

  WORD Attr() const { return attr_; }
  // Client pixels.
  const CPoint& ScreenPt() const;
  // Replaces the screen point (kScreenPoint is set; the pick rectangle stays).
  void ScreenPt(const CPoint& point);
  const CRect& ScreenHitRect() const;
  // -1..1 across the client area, x to the right and y upwards.
  const CPoint2f& WindowPoint() const;
  // Sets the window point and kWindowPoint.
  void WindowPoint(const CPoint2f& point);
  // Half the pick rectangle as fractions of the client width and height.
  const CPoint2f& WindowPointTol() const;
  // The pick ray: from the eye point through the target point (on the
  // camera's target plane) along the unit direction TargetDir; the distances
  // are measured along it from the eye point.
  const CPoint3f& EyePoint() const;
  const CPoint3f& TargetPoint() const;
  const CUnitV3f& TargetDir() const;
  float HitherDist() const;
  float YonDist() const;
  float TargetDist() const;
  // The hit frustum: corners 0..3 near, 4..7 far, each set going (-side, +up),
  // (+side, +up), (+side, -up), (-side, -up); planes near, top, right,
  // bottom, left, far, the inside on the negative side of all six.
  const CPoint3f* HitFrustumPts() const;
  const CPlane3f* HitFrustumPlanes() const;
  // The axis map the 3D values are expressed with.
  const CUnitV3f* AxisMap() const { return axisMap_; }

  // ---- Preparation for a window

  // The window point of the screen point (x = 2 px / cx - 1, y = 1 - 2 py / cy
  // for a client area of cx by cy pixels) and the window tolerance
  // ((ax + 0.5) / cx, (ay + 0.5) / cy) for the pick aperture (ax, ay); sets
  // kWindowPoint | kWindowTol. The mouse must carry kScreenPoint and
  // kScreenHitRect. An empty client area is refused with FALSE and nothing
  // changes. A view prepares a mouse with this and then its camera's
  // PrepareMouse.
  BOOL PrepareWindow(const CSize& client);

  // ---- Carrying into another frame

  // Carries the 3D values through the inverse of the stack's top: the eye
  // and target points and the frustum's corners as points, the direction as a
  // vector (made unit again, the distances scaled with it, when the
  // transform scales), the frustum's planes rebuilt from the corners. A
  // singular top leaves everything as it was. Requires kWindowPoint.
  void BackXfm(const CXfmStack4x4f& stack);
  // The same through the inverse of `xfm`.
  void BackXfm(const CXfm4x4f& xfm);
  // Re-expresses the 3D values for the axis map `axisMap` (three vectors)
  // and stores it: the mouse afterwards equals one prepared with that map.
  // When either map is singular nothing changes.
  void BackXfm(const CUnitV3f* axisMap);

  // ---- Hit tests, in the mouse's frame

  // TRUE when `point` lies inside the hit frustum (on a plane counts as
  // inside), with `distance` the distance from the eye point to it. Requires
  // kFrustum. Nothing is written on a miss.
  BOOL HitPoint(const CPoint3f& point, float& distance) const;
  // Asks the grid where the pick ray, from the near to the far plane, meets
  // it (CTarnGrid::Hit, with `hint` as the reference point). On a hit the
  // lock's ray parameter is measured from the eye point. Requires kRay.
  BOOL HitGrid(CTarnGridLock& lock, const CTarnGrid& grid, const CPoint3f* hint) const;

  // The line, half-line, segment, box and polygon tests hit what has a part
  // inside the hit frustum. They report the hit point, the point of the part
  // inside nearest the pick ray (where the ray crosses the object when it
  // does; among equally near points the one nearest the eye), and as
  // `distance` its parameter along the ray (the distance from the eye point
  // of its foot on the ray). They require kFrustum and write nothing on a miss.

  // The whole line origin + s direction.
  BOOL HitLine(const CLine3f& line, float& distance, CPoint3f& point) const;
  // Its part with s >= 0.
  BOOL HitHalfline(const CLine3f& line, float& distance, CPoint3f& point) const;
  // The segment from p0 to p1.
  BOOL HitLineSeg(const CPoint3f& p0, const CPoint3f& p1, float& distance, CPoint3f& point) const;
  // The box from `low` to `high` (its edges along the frame's axes): where the
  // ray enters it, or, when the ray passes beside it, its nearest edge.
  BOOL HitMinMax(const CPoint3f& low, const CPoint3f& high, float& distance) const;
  // The polygon of `count` vertices lying in `plane`: where the ray crosses it
  // inside its outline (even-odd rule), or, when the ray passes beside it,
  // its nearest edge. Fewer than 3 vertices is a caller error and no hit.
  BOOL HitPolygon(int count, const CPoint3f* const* vertices, const CPlane3f& plane, float& distance,
                  CPoint3f& point) const;

 private:
  // The camera fills in the ray and the frustum; the view's zoom box reads
  // the canonical target point that PrepareMouseCam leaves (no bit is set
  // for it).
  friend class CTarnCamera;
  friend class CTarnView;

  // Maps the 3D values forward through `m` (points with the translation,
  // the direction without it) and rebuilds the planes.
  void Carry(const CXfm4x4f& m);
  // Makes the direction unit again after a mapping, scaling the distances by
  // its length; a length of 1 within the tolerance changes nothing.
  void RenormalizeRay();
  // Planes from the corners, each turned so that the mean of the corners
  // lies on its negative side.
  void BuildPlanes();
  // The parameters [low, high] of the line origin + s direction inside the
  // hit frustum, narrowed from the given range; false when none.
  bool ClipToFrustum(const CPoint3f& origin, const CUnitV3f& direction, double& low, double& high) const;
  // The hit of the part of a line with parameters in [low, high].
  bool HitLinePart(const CPoint3f& origin, const CUnitV3f& direction, double low, double high, float& distance,
                   CPoint3f& point) const;
  // The parameter of the foot of `point` on the ray.
  float RayParam(const CPoint3f& point) const;
  bool Has(WORD bits) const { return (attr_ & bits) == bits; }

  WORD attr_ = 0;
  CPoint screenPoint_;
  CRect screenHitRect_;
  CPoint2f windowPoint_;
  CPoint2f windowTol_;
  CPoint3f eyePoint_;
  CPoint3f targetPoint_;
  CUnitV3f targetDir_;
  float hitherDist_ = 0.0f;
  float yonDist_ = 0.0f;
  float targetDist_ = 0.0f;
  CPoint3f frustumPts_[8];
  CPlane3f frustumPlanes_[6];
  CUnitV3f axisMap_[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};
};

// What an interactive camera move reads of the view that runs the drag.
struct TARN_API CTarnMoveView {
  CSize client;                            // client size in pixels
  CPoint down;                             // where the button went down
  const CTarnCamera* reference = nullptr;  // the camera as it was then
  BOOL relative = FALSE;                   // relative moves (Control held at the press)
  float dataSpace = 5.0f;                  // the size of the view's data space
};

// The point `point` of a client area of `client` pixels normalized as a
// view's DCtoNormalized does: x = 2 px / cx - 1 and y = -(2 py / cy - 1), so
// the centre is (0, 0), right and up are positive and the edges are +-1;
// shaping 0 leaves the values, 1 gives each times its magnitude, 2 cubes
// each. Another shaping is a caller error and leaves the values. An empty
// client area is a caller error and gives (0, 0).
TARN_API CPoint2f TarnNormalizedPoint(const CPoint& point, const CSize& client, int shaping);
