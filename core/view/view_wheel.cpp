// CTarnView's wheel zoom: the camera's width changes by a step a notch and
// the target moves in the target plane so that the point under the cursor
// (on the view's grid, else at the target's depth) stays where it is.
#include "tarn/view.h"

#include <cmath>

#include "tarn/document.h"
#include "tarn/grid.h"
#include "tarn/mouse.h"

BOOL CTarnView::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
  if (!wheelZoom_) return CView::OnMouseWheel(flags, delta, screenPoint);
  // A drag owns the camera until it is released.
  if (IsCamTracking() || delta == 0 || clientSize_.cx <= 0 || clientSize_.cy <= 0) return TRUE;
  CPoint point = screenPoint;
  ScreenToClient(&point);
  // A wheel turned with the cursor outside the view zooms about its centre.
  if (!CRect(0, 0, clientSize_.cx, clientSize_.cy).PtInRect(point)) point = CPoint(clientSize_.cx / 2, clientSize_.cy / 2);

  const CUnitV3f offset = ZoomAnchorOffset(point);
  const float notches = static_cast<float>(delta) / static_cast<float>(WHEEL_DELTA);
  const float width = cameraCurrent_.Width();
  OnCameraPending(kCamReason::current);
  cameraCurrent_.Width(width * std::pow(kWheelZoomStep, -notches));
  // The width as the setter clamped it decides how far the target moves.
  const float kept = cameraCurrent_.Width() / width;
  cameraCurrent_.Target(cameraCurrent_.Target() + offset * (1.0f - kept));
  OnCameraChanged(kCamReason::current);
  return TRUE;
}

// Scaling the width by k about the target scales every offset from the
// centre of the picture by 1/k. Moving the target (and with it the eye) by
// (1 - k) times the anchor's offset across the viewing direction brings the
// anchor back: for the parallel projections that offset is the one of the
// target plane's point under the cursor, which every point of the pick ray
// shares on the screen; in perspective it is the offset of the anchor itself
// from the eye, whose distance along the viewing direction does not change.
CUnitV3f CTarnView::ZoomAnchorOffset(const CPoint& point) const {
  CTarnMouse onPlane(point);
  if (!onPlane.PrepareWindow(clientSize_)) return CUnitV3f();
  cameraCurrent_.PrepareMouseCam(onPlane);
  const CPoint3f& target = cameraCurrent_.Target();
  if (!(cameraCurrent_.CamType() & CTarnCamera::kPerspective)) return onPlane.targetPoint_ - target;

  // The grid's hit, at its ray parameter along the canonical ray.
  CPoint3f anchor = onPlane.targetPoint_;
  if (const CUnitV3f* axisMap = AxisMap()) {
    CTarnMouse ray(onPlane);
    cameraCurrent_.PrepareMouse(ray, axisMap, CTarnMouse::kRay);
    CTarnGridLock lock;
    if (ray.HitGrid(lock, grid_, nullptr) && std::isfinite(lock.rayParam) && lock.rayParam > 0.0f)
      anchor = onPlane.eyePoint_ + onPlane.targetDir_ * lock.rayParam;
  }
  const CUnitV3f& eye = cameraCurrent_.Eye();
  const CPoint3f eyePoint = target - eye * cameraCurrent_.EyeDistance();
  const CUnitV3f fromEye = anchor - eyePoint;
  return fromEye - eye * Dot(fromEye, eye);
}
