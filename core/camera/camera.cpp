// CTarnCamera: construction, copies and comparison, the clamping setters, the
// effective angles and skews, the type change, the iso views, the resets and
// the three vectors.
#include "tarn/camera.h"

#include <cmath>

#include "cam_tables.h"
#include "plat/debug.h"
#include "plat/except.h"

// Keeps a view as plain stored fields and derives its side, up and depth vectors from the angles
// on demand. Setters store or clamp a value and then mark stale only what depends on it: the
// frustum for position and size, the vectors as well for angles. Each type is a single bit whose
// row in the view-kind table is kept beside it, and that row decides which angles are forced. The
// isometric type reads its angles from the iso table instead of the stored fields, so code here
// must choose between stored and effective angles.
IMPLEMENT_SERIAL(CTarnCamera, CTarnNamedObj, 1)

using tarn_camera::kIsoRows;
using tarn_camera::kViewKinds;

namespace {

CAngle Degrees(float value) { return CAngle(CAngle::degrees, value); }

// atan(0.5 sin 45°): the oblique skews of an oblique angle of 45° with a
// multiplier of 0.5 (19.47122°).
CAngle DefaultObliqueSkew() {
  return CAngle(CAngle::radians, std::atan(0.5f * std::sin(45.0f * static_cast<float>(kRadiansPerDegree))));
}

const CAngle kDefaultAxonSkew = Degrees(-45.0f);

}  // namespace

// ---------------------------------------------------------------------------
// Construction, copies, comparison

CTarnCamera::CTarnCamera()
    : obliqueSkewX_(DefaultObliqueSkew()), axonSkew_(kDefaultAxonSkew), obliqueSkewY_(DefaultObliqueSkew()) {
  // Column 0 is translate, which has a cursor in every group of view kinds, so a row in range
  // cannot give -1 here.
  moveCursor_ = tarn_camera::CursorOf(typeRow_, 0);
}

// Delegates to the default constructor first, so that Copy works on a fully initialised camera.
CTarnCamera::CTarnCamera(const CTarnCamera& other) : CTarnCamera() { Copy(other, kCopyAll); }

CTarnCamera::~CTarnCamera() = default;

CTarnCamera& CTarnCamera::operator=(const CTarnCamera& other) {
  Copy(other, kCopyAll);
  return *this;
}

// Copies the stored fields the mask selects, not the effective angles, so an isometric source also
// hands over the angles hidden behind its iso view.
void CTarnCamera::Copy(const CTarnCamera& other, DWORD mask) {
  if (mask & kCopyType) TakeType(other.type_);
  if (mask & kCopyName) Name(other.Name());
  if (mask & kCopyTarget) target_ = other.target_;
  if (mask & kCopyPlan) plan_ = other.plan_;
  if (mask & kCopyElevation) elevation_ = other.elevation_;
  if (mask & kCopyRoll) roll_ = other.roll_;
  if (mask & kCopyEyeDistance) eyeDistance_ = other.eyeDistance_;
  if (mask & kCopyWidth) width_ = other.width_;
  if (mask & kCopyHither) hither_ = other.hither_;
  if (mask & kCopyYon) yon_ = other.yon_;
  if (mask & kCopyObliqueSkewX) obliqueSkewX_ = other.obliqueSkewX_;
  if (mask & kCopyObliqueSkewY) obliqueSkewY_ = other.obliqueSkewY_;
  if (mask & kCopyAxonSkew) axonSkew_ = other.axonSkew_;
  if (mask & kCopyRotationCenter) rotationCenter_ = other.rotationCenter_;
  if (mask & kCopyIsoIndex) isoIndex_ = other.isoIndex_;
  if (mask & kCopyAspect) aspect_ = other.aspect_;
  if (mask & kCopyEditFlags) EditFlags(other.EditFlags());
  InvalidateAll();
  if (mask & kCopyType) {
    ASSERT(tarn_camera::RowOfType(type_) == typeRow_);
    // Must follow TakeType: whether the other camera's move mode is allowed depends on the type
    // just taken.
    KeepMoveModeAllowed(other.moveMode_);
  }
}

// Compares the stored view only. Name, edit flags and move mode are left out, so a renamed copy
// still compares equal.
bool CTarnCamera::operator==(const CTarnCamera& other) const {
  return type_ == other.type_ && plan_ == other.plan_ && elevation_ == other.elevation_ && roll_ == other.roll_ &&
         obliqueSkewX_ == other.obliqueSkewX_ && obliqueSkewY_ == other.obliqueSkewY_ &&
         axonSkew_ == other.axonSkew_ && isoIndex_ == other.isoIndex_ && target_ == other.target_ &&
         eyeDistance_ == other.eyeDistance_ && width_ == other.width_ && aspect_ == other.aspect_ &&
         hither_ == other.hither_ && yon_ == other.yon_ && rotationCenter_ == other.rotationCenter_;
}

// The caller owns the returned camera.
CTarnObj* CTarnCamera::Clone() const {
  CTarnCamera* copy = plat::Allocate([] { return new CTarnCamera; });
  copy->Copy(*this, kCopyAll);
  return copy;
}

BOOL CTarnCamera::Dialogue(DWORD) { return FALSE; }

// ---------------------------------------------------------------------------
// Plain and clamping setters

void CTarnCamera::Target(const CPoint3f& target) {
  target_ = target;
  InvalidateFrustum();
}

// Raises the distance to two lower bounds: the near plane stays at least 1% of the width in front
// of the eye, and the eye at least 10% of the width from the target. With width 100 and hither -80
// the bounds are 81 and 10, so a request for 50 stores 81.
void CTarnCamera::EyeDistance(float distance) {
  const float clearOfNear = 0.01f * width_ - hither_;
  if (clearOfNear > distance) distance = clearOfNear;
  const float widthBound = 0.1f * width_;
  if (widthBound > distance) distance = widthBound;
  eyeDistance_ = distance;
  InvalidateFrustum();
}

// The limits follow the current eye distance, so set that first when changing both. At distance
// 200 the width is held between 0.2 and 2000.
void CTarnCamera::Width(float width) {
  const float low = 0.001f * eyeDistance_;
  const float high = 10.0f * eyeDistance_;
  if (width < low) width = low;
  if (width > high) width = high;
  width_ = width;
  InvalidateFrustum();
}

void CTarnCamera::Aspect(float aspect) {
  ASSERT(aspect > 0.0f);
  // Written as a negated test so that NaN is replaced too, not just zero and negative values.
  if (!(aspect > 0.0f)) aspect = 0.01f;
  aspect_ = aspect;
  InvalidateFrustum();
}

void CTarnCamera::Hither(float hither) {
  hither_ = hither;
  InvalidateFrustum();
}

void CTarnCamera::Yon(float yon) {
  yon_ = yon;
  InvalidateFrustum();
}

// Nothing is invalidated because neither the vectors nor the frustum is computed from the rotation
// centre.
void CTarnCamera::RotationCenter(const CPoint3f& center) { rotationCenter_ = center; }

// ---------------------------------------------------------------------------
// Angles and skews

CAngle CTarnCamera::Plan() const {
  return type_ == kIsometric ? Degrees(kIsoRows[isoIndex_].plan) : plan_;
}

CAngle CTarnCamera::Elevation() const {
  return type_ == kIsometric ? Degrees(kIsoRows[isoIndex_].elevation) : elevation_;
}

CAngle CTarnCamera::Roll() const { return type_ == kIsometric ? CAngle() : roll_; }

void CTarnCamera::Plan(const CAngle& plan) { SetAngle(AngleField::plan, plan); }
void CTarnCamera::Elevation(const CAngle& elevation) { SetAngle(AngleField::elevation, elevation); }
void CTarnCamera::Roll(const CAngle& roll) { SetAngle(AngleField::roll, roll); }

void CTarnCamera::SetAngle(AngleField which, const CAngle& value) {
  ASSERT((type_ & kFixedViews) == 0);
  // Fixed views refuse all three angles; below, isometric also refuses roll, and axonometric
  // accepts the plan alone.
  if (type_ & kFixedViews) return;
  if (which == AngleField::roll && type_ == kIsometric) return;
  if (which != AngleField::plan && type_ == kAxonometric) return;
  CAngle& field = which == AngleField::plan ? plan_ : which == AngleField::elevation ? elevation_ : roll_;
  field = value;
  InvalidateAll();
  if (type_ == kIsometric) {
    // The camera stays on its iso view.
    UpdateVectors(TRUE);
    SetIso(isoIndex_, TRUE);
  }
}

CAngle CTarnCamera::SkewX() const {
  if (!(type_ & kOblique)) return CAngle();
  return type_ == kAxonometric ? axonSkew_ : obliqueSkewX_;
}

CAngle CTarnCamera::SkewY() const {
  if (!(type_ & kOblique) || type_ == kAxonometric) return CAngle();
  return obliqueSkewY_;
}

// Outside the axonometric type the value goes to the oblique skew even if the current type is not
// oblique; it then takes effect once an oblique type is chosen.
void CTarnCamera::SkewX(const CAngle& skew) {
  if (type_ == kAxonometric) {
    axonSkew_ = skew;
  } else {
    obliqueSkewX_ = skew;
  }
  if (type_ & kOblique) InvalidateFrustum();
}

void CTarnCamera::SkewY(const CAngle& skew) {
  obliqueSkewY_ = skew;
  if (type_ & kOblique) InvalidateFrustum();
}

// ---------------------------------------------------------------------------
// Types

BOOL CTarnCamera::ValidateType(DWORD type) {
  for (DWORD bit = 0x80000000; bit != 0; bit >>= 1) {
    if (type == bit) return TRUE;
  }
  return FALSE;
}

// Changes the type and its row together, falling back to the default type for an invalid value.
// Angles and caches are left to the caller.
void CTarnCamera::TakeType(DWORD type) {
  const int row = tarn_camera::RowOfType(type);
  if (row < 0) {
    type_ = kDefaultType;
    typeRow_ = tarn_camera::RowOfType(kDefaultType);
  } else {
    type_ = type;
    typeRow_ = row;
  }
}

void CTarnCamera::CamType(DWORD type) {
  ASSERT(ValidateType(type));
  if (type == type_) return;
  // The isometric choice below reads the viewing direction of the view being
  // left, so it must be current before the type changes.
  if (!(caches_.valid & kVectorsValid)) UpdateVectors(FALSE);
  TakeType(type);
  const tarn_camera::ViewKindRow& row = kViewKinds[typeRow_];
  // A fixed view overwrites the stored angles, so a free view chosen next starts from them.
  // Isometric leaves them in place and only picks an iso row.
  if (row.fixed) {
    plan_ = Degrees(row.plan);
    elevation_ = Degrees(row.elevation);
    roll_ = CAngle();
  } else if (type_ == kIsometric) {
    IsoAxisReset();
  } else if (type_ == kAxonometric) {
    elevation_ = Degrees(90.0f);
    roll_ = CAngle();
  }
  KeepMoveModeAllowed(moveMode_);
  InvalidateAll();
}

// Returns the whole mask of the projection, not the camera's single type bit.
DWORD CTarnCamera::Projection() const {
  for (const tarn_camera::ProjectionRow& row : tarn_camera::kProjections) {
    if (row.mask & type_) return row.mask;
  }
  return 0;
}

DWORD CTarnCamera::Projection(CString& name, BOOL abbreviated) const {
  name.Empty();
  for (const tarn_camera::ProjectionRow& row : tarn_camera::kProjections) {
    if (row.mask & type_) {
      name.LoadString(abbreviated ? row.shortName : row.longName);
      return row.mask;
    }
  }
  return 0;
}

DWORD CTarnCamera::MoveType() const {
  for (const tarn_camera::ViewKindRow& row : kViewKinds) {
    if (row.mask & type_) return row.mask;
  }
  return 0;
}

DWORD CTarnCamera::MoveType(CString& name, BOOL abbreviated) const {
  name.Empty();
  for (const tarn_camera::ViewKindRow& row : kViewKinds) {
    if (row.mask & type_) {
      name.LoadString(abbreviated ? row.shortName : row.longName);
      return row.mask;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Iso views and resets

void CTarnCamera::SetIso(int index, BOOL setAngles) {
  ASSERT(index >= 0 && index < kIsoCount);
  if (index < 0 || index >= kIsoCount) return;
  isoIndex_ = static_cast<short>(index);
  if (setAngles) {
    plan_ = Degrees(tarn_camera::kIsoRows[index].plan);
    elevation_ = Degrees(tarn_camera::kIsoRows[index].elevation);
    roll_ = CAngle();
  }
  UpdateVectors(FALSE);
}

// Picks the iso view in the same octant as the cached depth vector, which must be current. The sum
// matches the order of kIsoRows: plan 315 with positive elevation gives x below 0 and y and z
// above, hence 1. A zero component counts as positive, so the front view's (0, 1, 0) gives 0.
void CTarnCamera::IsoAxisReset() {
  const CUnitV3f& eye = caches_.vectors[2];
  isoIndex_ = static_cast<short>((eye.x < 0.0f ? 1 : 0) + (eye.y < 0.0f ? 2 : 0) + (eye.z < 0.0f ? 4 : 0));
}

CString CTarnCamera::IsoLabel(int index) {
  CString label;
  ASSERT(index >= 0 && index < kIsoCount);
  if (index >= 0 && index < kIsoCount) label.LoadString(tarn_camera::kIsoRows[index].label);
  return label;
}

void CTarnCamera::ResetDataSpace(float size) {
  eyeDistance_ = 2.0f * size;
  hither_ = -0.8f * size;
  yon_ = 0.8f * size;
  // Makes the smaller of width and height equal to size, the height being width times aspect. For
  // size 100, aspect 0.5 gives 200 by 100 and aspect 2 gives 100 by 200.
  width_ = aspect_ >= 1.0f ? size : size / aspect_;
  InvalidateFrustum();
}

void CTarnCamera::ResetAll(float size, DWORD type) {
  ASSERT(ValidateType(type));
  // Set before ResetDataSpace, which derives the width from the aspect.
  aspect_ = 1.0f;
  ResetDataSpace(size);
  TakeType(type);
  SetMoveMode(kTranslate);
  target_ = CPoint3f();
  rotationCenter_ = CPoint3f();
  plan_ = Degrees(kViewKinds[typeRow_].plan);
  elevation_ = Degrees(kViewKinds[typeRow_].elevation);
  roll_ = CAngle();
  obliqueSkewX_ = DefaultObliqueSkew();
  obliqueSkewY_ = DefaultObliqueSkew();
  axonSkew_ = kDefaultAxonSkew;
  // Row 1 has the same angles as the isometric row of kViewKinds, so after a reset to isometric
  // the stored and effective angles agree.
  isoIndex_ = 1;
  InvalidateAll();
}

// ---------------------------------------------------------------------------
// Vectors

const CUnitV3f* CTarnCamera::Vectors() const {
  if (!(caches_.valid & kVectorsValid)) UpdateVectors(FALSE);
  return caches_.vectors;
}

// With raw set, the stored angles are used even in the isometric type. At plan, elevation and roll
// 0 the side is (1, 0, 0), up is (0, 0, -1) and depth, from eye to target, is (0, 1, 0).
void CTarnCamera::UpdateVectors(BOOL raw) const {
  const float p = (raw ? plan_ : Plan()).Get(CAngle::degrees) * static_cast<float>(kRadiansPerDegree);
  const float e = (raw ? elevation_ : Elevation()).Get(CAngle::degrees) * static_cast<float>(kRadiansPerDegree);
  const float r = (raw ? roll_ : Roll()).Get(CAngle::degrees) * static_cast<float>(kRadiansPerDegree);
  const float cP = std::cos(p), sP = std::sin(p);
  const float cE = std::cos(e), sE = std::sin(e);
  const float cR = std::cos(r), sR = std::sin(r);
  caches_.vectors[0] = CUnitV3f(cP * cR - sE * sP * sR, -sP * cR - sE * cP * sR, cE * sR);
  caches_.vectors[1] = CUnitV3f(sE * sP * cR + cP * sR, sE * cP * cR - sP * sR, -cE * cR);
  caches_.vectors[2] = CUnitV3f(cE * sP, cE * cP, sE);
  // Assigned rather than or-ed in: corners, planes and box built from the old vectors lose their
  // valid bits at the same time.
  caches_.valid = kVectorsValid;
}
