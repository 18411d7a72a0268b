// The camera's part of picking: the pick ray of a mouse position in the
// canonical frame, and the ray with its hit frustum placed in the world.
#include "tarn/camera.h"

#include "plat/debug.h"
#include "tarn/mouse.h"

namespace {

const CUnitV3f kIdentityMap[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};

CUnitV3f MapVector(const CUnitV3f& v, const CUnitV3f* axisMap) {
  return v.x * axisMap[0] + v.y * axisMap[1] + v.z * axisMap[2];
}

CPoint3f MapPoint(const CPoint3f& c, const CUnitV3f* axisMap) {
  const CUnitV3f v = MapVector(CUnitV3f(c.x, c.y, c.z), axisMap);
  return CPoint3f(v.x, v.y, v.z);
}

// (side, up) signs of the corners of a face: (-,+), (+,+), (+,-), (-,-).
constexpr float kCornerSide[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kCornerUp[4] = {1.0f, 1.0f, -1.0f, -1.0f};

}  // namespace

void CTarnCamera::PrepareMouseCam(CTarnMouse& mouse) const {
  ASSERT(mouse.Attr() & CTarnMouse::kWindowPoint);
  const CUnitV3f* v = Vectors();
  const CUnitV3f &side = v[0], &up = v[1], &eye = v[2];
  const CPoint2f& wp = mouse.windowPoint_;
  const float d = eyeDistance_;
  mouse.targetPoint_ = target_ + (width_ / 2.0f) * (wp.x * side + wp.y * aspect_ * up);
  if (type_ & kPerspective) {
    mouse.eyePoint_ = target_ - eye * d;
    CUnitV3f dir = mouse.targetPoint_ - mouse.eyePoint_;
    const float length = dir.Length();
    dir /= length;
    mouse.targetDir_ = dir;
    mouse.targetDist_ = length;
    mouse.hitherDist_ = (d + hither_) * length / d;
    mouse.yonDist_ = (d + yon_) * length / d;
    return;
  }
  // Parallel rays run along the depth direction, along which the view volume
  // is swept: for the oblique types the skewed one, so that the ray stays on
  // the axis of the hit frustum whatever the clipping distances. The eye point
  // lies at the depth of the camera's eye point; the distances are measured
  // along the ray.
  const CUnitV3f depth = DepthDirection();
  const float stretch = depth.Length();
  mouse.eyePoint_ = mouse.targetPoint_ - depth * d;
  mouse.targetDir_ = depth * (1.0f / stretch);
  mouse.targetDist_ = d * stretch;
  mouse.hitherDist_ = (d + hither_) * stretch;
  mouse.yonDist_ = (d + yon_) * stretch;
}

void CTarnCamera::PrepareMouse(CTarnMouse& mouse, const CUnitV3f* axisMap, WORD wanted) const {
  if (!(wanted & (CTarnMouse::kRay | CTarnMouse::kFrustum))) return;
  ASSERT(mouse.Attr() & CTarnMouse::kWindowPoint);
  if (!(mouse.Attr() & CTarnMouse::kWindowPoint)) return;
  ASSERT(axisMap != nullptr);
  if (!axisMap) axisMap = kIdentityMap;
  const bool frustum = (wanted & CTarnMouse::kFrustum) != 0;
  ASSERT(!frustum || (mouse.Attr() & CTarnMouse::kWindowTol));

  // A frustum of an earlier preparation does not fit the new ray.
  mouse.attr_ &= static_cast<WORD>(~CTarnMouse::kFrustum);
  PrepareMouseCam(mouse);
  const CPoint3f target = mouse.targetPoint_;
  const CUnitV3f dir = mouse.targetDir_;
  mouse.eyePoint_ = MapPoint(mouse.eyePoint_, axisMap);
  mouse.targetPoint_ = MapPoint(target, axisMap);
  mouse.targetDir_ = MapVector(dir, axisMap);
  for (int i = 0; i < 3; ++i) mouse.axisMap_[i] = axisMap[i];
  mouse.attr_ |= CTarnMouse::kRay;

  if (frustum && (mouse.Attr() & CTarnMouse::kWindowTol)) {
    const CUnitV3f* v = Vectors();
    const CUnitV3f &side = v[0], &up = v[1];
    const float hw = mouse.windowTol_.x * width_;
    const float hh = mouse.windowTol_.y * width_ * aspect_;
    float nearW = hw, nearH = hh, farW = hw, farH = hh;
    if (type_ & kPerspective) {
      const float nearScale = mouse.hitherDist_ / mouse.targetDist_;
      const float farScale = mouse.yonDist_ / mouse.targetDist_;
      nearW *= nearScale;
      nearH *= nearScale;
      farW *= farScale;
      farH *= farScale;
    }
    const CPoint3f nearCentre = target + dir * (mouse.hitherDist_ - mouse.targetDist_);
    const CPoint3f farCentre = target + dir * (mouse.yonDist_ - mouse.targetDist_);
    for (int k = 0; k < 4; ++k) {
      const CPoint3f nearCorner = nearCentre + kCornerSide[k] * nearW * side + kCornerUp[k] * nearH * up;
      const CPoint3f farCorner = farCentre + kCornerSide[k] * farW * side + kCornerUp[k] * farH * up;
      mouse.frustumPts_[k] = MapPoint(nearCorner, axisMap);
      mouse.frustumPts_[4 + k] = MapPoint(farCorner, axisMap);
    }
    mouse.attr_ |= CTarnMouse::kFrustum;
  }
  // An axis map that is not orthonormal stretches the ray: its direction is
  // made unit again and the distances follow.
  mouse.RenormalizeRay();
  if (mouse.attr_ & CTarnMouse::kFrustum) mouse.BuildPlanes();
}
