// The camera's interactive moves: one step of the current move mode per mouse
// event of a drag, absolute (from the reference camera and the displacement
// since the button went down) or relative (a rate from the mouse's offset
// from the window centre).
#include "tarn/camera.h"

#include <cmath>

#include "cursors.h"
#include "plat/debug.h"
#include "tarn/mouse.h"

namespace {

// The view kind that walks with the camera.
constexpr int kWalkRow = 8;

CAngle Degrees(float value) { return CAngle(CAngle::degrees, value); }

float Cube(float v) { return v * v * v; }

}  // namespace

BOOL CTarnCamera::InteractiveMove(const CTarnMoveView& view, CTarnMouse& mouse) {
  ShowMoveCursor();
  ASSERT(view.reference != nullptr);
  ASSERT(mouse.Attr() & CTarnMouse::kScreenPoint);

  MoveStep step{};
  step.reference = view.reference ? view.reference : this;
  step.relative = view.relative;
  step.dataSpace = view.dataSpace;
  const CPoint point = mouse.screenPoint_;
  step.current = TarnNormalizedPoint(point, view.client, 0);
  step.cubed = CPoint2f(Cube(step.current.x), Cube(step.current.y));
  if (!view.relative) {
    // The point reflected about the down point, so that a drag to the right
    // or down gives a negative x or a positive y.
    const CPoint reflected(view.down.x + view.client.cx / 2 - point.x, view.down.y + view.client.cy / 2 - point.y);
    mouse.ScreenPt(reflected);
    step.absolute = TarnNormalizedPoint(reflected, view.client, 0);
  }

  UINT move = moveMode_;
  if (typeRow_ == kWalkRow) {
    if (move == kRotate) move = kAim;
    if (move == kApproach) move = kWalk;
  }
  switch (move) {
    case kTranslate:
      MoveTranslate(step, mouse);
      break;
    case kZoom:
      MoveZoom(step);
      break;
    case kRotate:
    case kOrbit:
      MoveTurn(step);
      break;
    case kApproach:
      MoveApproach(step);
      break;
    case kWalk:
      MoveWalk(step);
      break;
    case kAim:
      MoveAim(step);
      break;
    default:
      break;
  }
  return TRUE;
}

void CTarnCamera::ShowMoveCursor() const {
  const HCURSOR cursor = tarn::CursorHandle(tarn::MoveCursor(moveCursor_));
  if (cursor && GetCursor() != cursor) SetCursor(cursor);
}

// The point of the target plane under the window point becomes the target:
// in the absolute form the scene follows the mouse, in the relative form the
// target drifts at a rate that grows with the cube of the offset.
void CTarnCamera::MoveTranslate(const MoveStep& step, CTarnMouse& mouse) {
  CPoint2f windowPoint(-step.cubed.x, -step.cubed.y);
  if (!step.relative) {
    target_ = step.reference->target_;
    windowPoint = step.absolute;
  }
  mouse.WindowPoint(windowPoint);
  PrepareMouseCam(mouse);
  target_ = mouse.targetPoint_;
  InvalidateFrustum();
}

// Absolute: a drag down by the whole client height divides the reference
// width by 100. Relative: the width grows or shrinks by up to 75% a step,
// kept within the limits of the Width setter (the factor reaches 0 a little
// below the window's bottom edge, which a captured mouse reaches easily).
void CTarnCamera::MoveZoom(const MoveStep& step) {
  if (step.relative) {
    Width(width_ * (1.0f + 0.75f * step.cubed.y));
  } else {
    width_ = step.reference->width_ * std::pow(10.0f, -step.absolute.y);
  }
  InvalidateFrustum();
}

// Rotate turns the plan about the target; orbit also tilts the elevation.
void CTarnCamera::MoveTurn(const MoveStep& step) {
  const bool orbit = moveMode_ == kOrbit;
  if (step.relative) {
    plan_ += Degrees(90.0f * step.cubed.x);
    if (orbit) elevation_ -= Degrees(45.0f * step.cubed.y);
  } else {
    plan_ = step.reference->plan_ - Degrees(180.0f * step.absolute.x);
    if (orbit) elevation_ = step.reference->elevation_ + Degrees(90.0f * step.absolute.y);
  }
  ClampElevation();
  InvalidateAll();
}

// The eye moves toward or away from the target; the width follows the eye
// distance so that the opening angle stays that of the reference camera. The
// lower limits of the eye distance depend on the width: the absolute form
// takes them from the reference camera's width, so that steps with the mouse
// at rest recompute the same camera instead of creeping toward the target.
void CTarnCamera::MoveApproach(const MoveStep& step) {
  const CTarnCamera& ref = *step.reference;
  const float opening = ref.width_ / ref.eyeDistance_;
  float distance = eyeDistance_ + step.cubed.y * step.dataSpace * 0.25f;
  if (!step.relative) {
    width_ = ref.width_;
    distance = ref.eyeDistance_ - step.absolute.y * step.dataSpace * 3.0f;
  }
  EyeDistance(distance);
  width_ = eyeDistance_ * opening;
  InvalidateFrustum();
}

// Walking is level and goes at a rate in both forms: forward or back with
// the vertical offset and, in the walk mode, turning about the eye point with
// the horizontal one. The elevation is levelled without invalidating the
// vectors, so the first step may still go along the old direction.
void CTarnCamera::MoveWalk(const MoveStep& step) {
  const bool wasLevel = elevation_ == CAngle();
  elevation_ = CAngle();
  const CUnitV3f eye = Eye();
  target_ += eye * (step.current.y * step.dataSpace * 0.02f);
  const CPoint3f eyePoint = target_ - eye * eyeDistance_;
  if (moveMode_ == kWalk) {
    plan_ += Degrees(3.0f * step.current.x);
    UpdateVectors(FALSE);
    target_ = eyePoint + Eye() * eyeDistance_;
  } else if (!wasLevel) {
    // Without the turn nothing recomputes the vectors: they are made to
    // follow the levelled elevation at their next use, so that the camera
    // does not keep going along the old direction while its elevation says 0.
    InvalidateAll();
  }
  InvalidateFrustum();
}

// The camera turns about its eye point: the plan, and in the aim mode the
// elevation as well.
void CTarnCamera::MoveAim(const MoveStep& step) {
  const bool aim = moveMode_ == kAim;
  const CPoint3f eyePoint = target_ - Eye() * eyeDistance_;
  if (step.relative) {
    plan_ += Degrees(45.0f * step.cubed.x);
    if (aim) elevation_ -= Degrees(22.0f * step.cubed.y);
  } else {
    plan_ = step.reference->plan_ - Degrees(180.0f * step.absolute.x);
    if (aim) elevation_ = step.reference->elevation_ + Degrees(90.0f * step.absolute.y);
  }
  ClampElevation();
  UpdateVectors(FALSE);
  target_ = eyePoint + Eye() * eyeDistance_;
  InvalidateFrustum();
}

void CTarnCamera::ClampElevation() {
  const float e = elevation_.Get(CAngle::degrees);
  if (e <= -90.0f) {
    elevation_ = Degrees(-89.9999f);
  } else if (e > 90.0f) {
    elevation_ = Degrees(89.9999f);
  }
}
