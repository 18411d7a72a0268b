// CS3dJack: its tables, size, drawing through the render device, the hit
// test of its handles, the drags that move and turn an object, and the status
// text of a drag.
#include "tarn/scp3d.h"

#include <cmath>
#include <cstdio>

#include "plat/app.h"
#include "plat/debug.h"
#include "plat/frame.h"
#include "plat/resource.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/mouse.h"
#include "tarn/renddevx.h"
#include "tarn/scp3d_resource.h"
#include "tarn/view.h"

const CPoint3f CS3dJack::kUnitPoints[kPointCount] = {
    {-0.15f, 0, 0}, {1, 0, 0},       {0, -0.15f, 0}, {0, 1, 0},       {0, 0, -0.15f}, {0, 0, 1},   {0.95f, 0, 0},
    {0.95f, 0.2f, 0}, {0, 0.95f, 0}, {0, 0.95f, 0.2f}, {0, 0, 0.95f}, {0.2f, 0, 0.95f}, {0, 0, 0},
};

const int CS3dJack::kSegments[kSegmentCount][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}};

const int CS3dJack::kHandlePoints[kHandleCount] = {12, 7, 9, 11};

namespace {

// The foot of each flag (the turn's reference point), by handle 1..3, and the
// direction in which the dragged flag is continued.
constexpr int kFlagFoot[CS3dJack::kHandleCount] = {-1, 6, 8, 10};
const CUnitV3f kFlagDirection[CS3dJack::kHandleCount] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};

constexpr float kTolerance = 1e-5f;
constexpr std::size_t kStatusSize = 256;

// The highlight colour of a material: its point colour with red and blue
// turned over.
CRGBf HighlightColor(const CTarnMaterial& material) {
  const CRGBf& c = material.PointColor();
  return CRGBf(1.0f - c.r, c.g, 1.0f - c.b);
}

CUnitV3f AxisOf(const CXfm4x4f& xfm, int axis) {
  CUnitV3f v(0, 0, 0);
  v[axis] = 1.0f;
  CUnitV3f out;
  xfm.Transform(&out, &v, 1);
  return out;
}

CPoint3f PointOf(const CXfm4x4f& xfm, const CPoint3f& p) {
  CPoint3f out;
  xfm.Transform(&out, &p, 1);
  return out;
}

bool IsPerspective(const CTarnView& view) { return (view.CameraCurrent()->CamType() & CTarnCamera::kPerspective) != 0; }

// The transform `start` with its translation replaced by `origin`.
CXfm4x4f Placed(const CXfm4x4f& start, const CPoint3f& origin) {
  CXfm4x4f m = start;
  m[3].x = origin.x;
  m[3].y = origin.y;
  m[3].z = origin.z;
  return m;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and size

CS3dJack::CS3dJack() {
  for (int i = 0; i < kPointCount; ++i) points_[static_cast<std::size_t>(i)] = kUnitPoints[i];
}

CS3dJack::~CS3dJack() = default;

CS3dJack::CS3dJack(const CS3dJack& other) : CS3dJack() { *this = other; }

CS3dJack& CS3dJack::operator=(const CS3dJack& other) {
  if (this == &other) return *this;
  points_ = other.points_;
  size_ = other.size_;
  screenSize_ = other.screenSize_;
  tracking_ = other.tracking_;
  start_ = other.start_;
  current_ = other.current_;
  pickPoint_ = other.pickPoint_;
  rotationPlane_ = other.rotationPlane_;
  uAxis_ = other.uAxis_;
  vAxis_ = other.vAxis_;
  startDist_ = other.startDist_;
  startTargetDist_ = other.startTargetDist_;
  gridOffset_ = other.gridOffset_;
  gridStartParam_ = other.gridStartParam_;
  gridLocked_ = other.gridLocked_;
  return *this;
}

void CS3dJack::Resize(float s) {
  for (int i = 0; i < kPointCount; ++i) {
    const CPoint3f& unit = kUnitPoints[i];
    points_[static_cast<std::size_t>(i)] = CPoint3f(unit.x * s, unit.y * s, unit.z * s);
  }
  size_ = s;
}

const CPoint3f& CS3dJack::Point(int index) const {
  ASSERT(index >= 0 && index < kPointCount);
  if (index < 0 || index >= kPointCount) index = kPointCount - 1;
  return points_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Constant size on the screen

void CS3dJack::ScreenSize(float fraction) { screenSize_ = (std::isfinite(fraction) && fraction > 0) ? fraction : 0.0f; }

bool CS3dJack::ScreenFitSize(const CTarnCamera& camera, const CUnitV3f* axisMap, const CXfm4x4f& xfm, float fraction,
                             float& size) {
  if (!(fraction > 0) || !axisMap) return false;
  // The ray through the middle of the view gives the eye, the viewing
  // direction and the distance of the target plane.
  CTarnMouse middle;
  middle.WindowPoint(CPoint2f(0, 0));
  camera.PrepareMouse(middle, axisMap, CTarnMouse::kRay);
  if (!(middle.Attr() & CTarnMouse::kRay)) return false;
  float width = camera.Width();
  if (camera.CamType() & CTarnCamera::kPerspective) {
    const CPoint3f origin(xfm[3].x, xfm[3].y, xfm[3].z);
    const float depth = Dot(origin - middle.EyePoint(), middle.TargetDir());
    if (!(depth > kTolerance) || !(middle.TargetDist() > kTolerance)) return false;
    width *= depth / middle.TargetDist();
  }
  const float scale = CUnitV3f(xfm[0].x, xfm[0].y, xfm[0].z).Length();
  if (scale > kTolerance) width /= scale;
  size = fraction * width;
  return std::isfinite(size);
}

BOOL CS3dJack::FitToCamera(const CTarnCamera& camera, const CUnitV3f* axisMap, const CXfm4x4f& xfm) {
  float size = 0;
  if (!ScreenFitSize(camera, axisMap, xfm, screenSize_, size) || size == size_) return FALSE;
  Resize(size);
  return TRUE;
}

BOOL CS3dJack::FitToView(const CTarnView& view, const CXfm4x4f& xfm) {
  return FitToCamera(*view.CameraCurrent(), view.AxisMap(), xfm);
}

// ---------------------------------------------------------------------------
// Drawing

void CS3dJack::OnDraw(IRenderDevX* device, CTarnMaterial const* material) const {
  ASSERT(device != nullptr && material != nullptr);
  if (!device || !material) return;
  device->BeginGroup(L"Jack");
  device->PushMaterial(material);
  for (const auto& segment : kSegments) {
    const CPoint3f* ends[2] = {&points_[static_cast<std::size_t>(segment[0])],
                               &points_[static_cast<std::size_t>(segment[1])]};
    device->Polyline(2, ends, nullptr);
  }

  highlight_.PointColor(HighlightColor(*material));
  highlight_.LineColor(HighlightColor(*material));
  highlight_.PointSize(material->PointSize());
  highlight_.LineWidth(material->LineWidth());
  highlight_.LineStyle(material->LineStyle());

  for (int handle = 0; handle < kHandleCount; ++handle) {
    const CPoint3f* point[1] = {&points_[static_cast<std::size_t>(kHandlePoints[handle])]};
    if (tracking_ != handle) {
      device->Points(1, point, nullptr);
      continue;
    }
    device->PushMaterial(&highlight_);
    if (handle != kCenter) {
      const CLine3f continuation(points_[static_cast<std::size_t>(kFlagFoot[handle])], kFlagDirection[handle]);
      const CLine3f* lines[1] = {&continuation};
      device->Halflines(1, lines);
    }
    device->Points(1, point, nullptr);
    device->PopMaterial();
  }
  device->PopMaterial();
  device->EndGroup(L"Jack");
}

// ---------------------------------------------------------------------------
// Hits

BOOL CS3dJack::HitHandle(CXfm4x4f const& xfm, CTarnMouse const& mouse, int handle, float& dist) const {
  const CPoint3f world = PointOf(xfm, points_[static_cast<std::size_t>(kHandlePoints[handle])]);
  return mouse.HitPoint(world, dist);
}

int CS3dJack::Hit(CXfm4x4f const& xfm, CTarnMouse const& mouse, float& dist, int& handle) const {
  int found = -1;
  float nearest = 0.0f;
  for (int h = 0; h < kHandleCount; ++h) {
    float d = 0.0f;
    if (!HitHandle(xfm, mouse, h, d)) continue;
    if (found < 0 || d < nearest) {
      found = h;
      nearest = d;
    }
  }
  if (found < 0) return FALSE;
  handle = found;
  dist = nearest;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Dragging

CXfm4x4f& CS3dJack::TrackStart(CXfm4x4f const& xfm, CTarnMouse const& mouse, float dist, int handle,
                               CTarnView const* view) {
  ASSERT(tracking_ < 0);
  ASSERT(handle >= 0 && handle < kHandleCount);
  if (tracking_ >= 0) return current_;
  if (handle < 0 || handle >= kHandleCount) {
    current_ = xfm;
    return current_;
  }
  tracking_ = handle;
  start_ = current_ = xfm;
  if (handle == kCenter) {
    StartMove(xfm, mouse, dist, view);
  } else {
    StartTurn(xfm, handle);
  }
  return start_;
}

// The move's reference point is the object's origin (the centre handle), so
// that the ray to it at the start and the mouse ray later meet the grid at the
// same depth and the object does not jump when the drag begins.
void CS3dJack::StartMove(CXfm4x4f const& xfm, CTarnMouse const& mouse, float dist, CTarnView const* view) {
  pickPoint_ = PointOf(xfm, points_[static_cast<std::size_t>(kHandlePoints[kCenter])]);
  startDist_ = dist;
  startTargetDist_ = mouse.TargetDist();
  gridLocked_ = FALSE;
  if (!view) return;
  CLine3f ray;
  if (!IsPerspective(*view)) {
    ray = CLine3f(pickPoint_ - mouse.TargetDir() * dist, mouse.TargetDir());
  } else {
    CUnitV3f direction;
    if (!direction.UnitDir(mouse.EyePoint(), pickPoint_)) return;
    ray = CLine3f(mouse.EyePoint(), direction);
  }
  CTarnGridLock lock;
  if (!view->Grid()->Hit(lock, ray, nullptr, nullptr)) return;
  // A perspective move scales by the ratio of the grid distances: one of 0
  // (the eye on the grid) cannot be followed.
  if (IsPerspective(*view) && !(std::fabs(lock.rayParam) > kTolerance)) return;
  gridLocked_ = TRUE;
  gridStartParam_ = lock.rayParam;
  gridOffset_ = lock.rayParam - dist;
}

void CS3dJack::StartTurn(CXfm4x4f const& xfm, int handle) {
  const int axis = handle - 1;
  const CUnitV3f axes[3] = {AxisOf(xfm, 0), AxisOf(xfm, 1), AxisOf(xfm, 2)};
  pickPoint_ = PointOf(xfm, points_[static_cast<std::size_t>(kFlagFoot[handle])]);
  rotationPlane_ = CPlane3f(axes[axis], pickPoint_);
  uAxis_ = axes[(axis + 1) % 3];
  vAxis_ = axes[(axis + 2) % 3];
}

CXfm4x4f& CS3dJack::Track(CTarnMouse const& mouse, CTarnView const* view) {
  ASSERT(tracking_ >= 0);
  if (tracking_ < 0) return current_;
  if (tracking_ == kCenter) {
    TrackMove(mouse, view);
  } else {
    TrackTurn(mouse);
  }
  return current_;
}

void CS3dJack::TrackTurn(CTarnMouse const& mouse) {
  const CLine3f ray(mouse.EyePoint(), mouse.TargetDir());
  CPoint3f hit;
  float t = 0.0f;
  const BYTE crossing = hit.Intersection(ray, rotationPlane_, t);
  if (crossing != 2 && crossing != 3) return;
  const CUnitV3f d = hit - pickPoint_;
  const float angle = std::atan2(Dot(vAxis_, d), Dot(uAxis_, d));
  CXfm4x4f turned;
  turned.Rotate(tracking_ - 1, CAngle(CAngle::radians, -angle));
  turned *= start_;
  current_ = turned;
}

void CS3dJack::TrackMove(CTarnMouse const& mouse, CTarnView const* view) {
  CPoint3f origin;
  if (!(gridLocked_ && view && GridOrigin(mouse, *view, origin))) {
    // Depth following: the same relative depth along the mouse ray.
    const float depth =
        startTargetDist_ > 0 ? mouse.TargetDist() * startDist_ / startTargetDist_ : startDist_;
    origin = mouse.EyePoint() + mouse.TargetDir() * depth;
  }
  current_ = Placed(start_, origin);
}

bool CS3dJack::GridOrigin(CTarnMouse const& mouse, CTarnView const& view, CPoint3f& origin) const {
  const CTarnGrid& grid = *view.Grid();
  CTarnGridLock lock;
  if (!mouse.HitGrid(lock, grid, nullptr)) return false;
  const float t = lock.rayParam;
  const float along = IsPerspective(view) ? startDist_ * t / gridStartParam_ : t - gridOffset_;
  const CPoint3f onRay = mouse.EyePoint() + mouse.TargetDir() * along;
  // The height above the hit plane is kept; the foot of the point on the
  // plane is snapped as the grid snaps.
  CPlane3f plane = lock.plane;
  if (!plane.Normalize()) return false;
  const CUnitV3f normal(plane.a, plane.b, plane.c);
  const float height = onRay.Distance(plane);
  const CLine3f down(onRay, height > 0 ? -normal : normal);
  grid.Hit(lock, down, nullptr, nullptr);
  origin = lock.snapPoint + normal * height;
  return true;
}

CXfm4x4f& CS3dJack::TrackEnd(CTarnMouse const& mouse, CTarnView const* view) {
  ASSERT(tracking_ >= 0);
  if (tracking_ < 0) return current_;
  Track(mouse, view);
  tracking_ = kEnded;
  return current_;
}

// ---------------------------------------------------------------------------
// Status

void CS3dJack::TrackStatus(char const* (*format)(float), CWnd* wnd) const {
  ASSERT(tracking_ >= 0);
  if (tracking_ < 0) return;
  if (!format) format = S3dLinearOut;
  CString pattern;
  CString filled;
  if (tracking_ == kCenter) {
    AfxLoadString(IDS_S3D_STATUS_CENTER, pattern);
    // The writers return texts from rings of buffers: three fit together.
    const char* x = format(current_[3].x);
    const char* y = format(current_[3].y);
    const char* z = format(current_[3].z);
    filled.FormatMessage(pattern, x, y, z);
  } else {
    AfxLoadString(IDS_S3D_STATUS_ROTATION, pattern);
    float rx = 0, ry = 0, rz = 0;
    S3dDecomposeRotation(current_, rx, ry, rz);
    // An axis the turn left alone can come out as -0; it reads 0.
    const char* x = static_cast<char*>(CAngle(CAngle::degrees, rx + 0.0f));
    const char* y = static_cast<char*>(CAngle(CAngle::degrees, ry + 0.0f));
    const char* z = static_cast<char*>(CAngle(CAngle::degrees, rz + 0.0f));
    filled.FormatMessage(pattern, x, y, z);
  }
  // The status line takes at most 255 characters.
  char text[kStatusSize];
  std::snprintf(text, sizeof text, "%s", filled.c_str());
  if (wnd) {
    wnd->SetWindowText(text);
    wnd->UpdateWindow();
    return;
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) frame->SetMessageText(text);
}
