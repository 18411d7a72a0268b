// CS3dLgtJack: the figure of a light's kind (a local light's cube, a spot
// light's pyramid) drawn with the jack, and the handles each kind allows.
#include "tarn/scp3d.h"

#include "plat/debug.h"
#include "tarn/light.h"
#include "tarn/renddevx.h"
#include "tarn/view.h"

const CPoint3f CS3dLgtJack::kFigurePoints[kFigurePointCount] = {
    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
    {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
};

const int CS3dLgtJack::kPolylines[4][4] = {{4, 2, 3, 5}, {2, 0, 1, 3}, {0, 6, 7, 1}, {6, 4, 5, 7}};

namespace {

WORD TypeOf(const CTarnLight* light) { return light ? light->Type() : 0; }

CPoint3f Scaled(const CPoint3f& p, float s) { return CPoint3f(p.x * s, p.y * s, p.z * s); }

}  // namespace

CS3dLgtJack::CS3dLgtJack() {
  for (int i = 0; i < kFigurePointCount; ++i) figure_[static_cast<std::size_t>(i)] = kFigurePoints[i];
  jack_.Resize(2 * size_);
}

CS3dLgtJack::~CS3dLgtJack() = default;

CS3dLgtJack::CS3dLgtJack(const CS3dLgtJack& other) : CS3dLgtJack() { *this = other; }

CS3dLgtJack& CS3dLgtJack::operator=(const CS3dLgtJack& other) {
  if (this == &other) return *this;
  figure_ = other.figure_;
  lastType_ = other.lastType_;
  size_ = other.size_;
  jack_ = other.jack_;
  return *this;
}

const CPoint3f& CS3dLgtJack::FigurePoint(int index) const {
  ASSERT(index >= 0 && index < kFigurePointCount);
  if (index < 0 || index >= kFigurePointCount) index = 0;
  return figure_[static_cast<std::size_t>(index)];
}

// A local light's cube of edge `size` about the light; a spot light's pyramid
// with its apex at the light (the even corners) and its square base, of
// half-width 1.5 size, at x = 1.5 size (the odd corners).
void CS3dLgtJack::BuildFigure(WORD type, float size) const {
  for (int i = 0; i < kFigurePointCount; ++i) {
    CPoint3f& p = figure_[static_cast<std::size_t>(i)];
    if (type == CTarnLight::kSpot) {
      p = (i % 2 == 0) ? CPoint3f(0, 0, 0) : Scaled(kFigurePoints[i], 3 * size);
    } else {
      p = Scaled(kFigurePoints[i], size);
    }
  }
}

// The figure is rebuilt from its table rather than scaled by s / size, so a
// jack that was given size 0 grows again.
void CS3dLgtJack::Resize(float s) {
  jack_.Resize(2 * s);
  if (lastType_ == CTarnLight::kLocal || lastType_ == CTarnLight::kSpot) BuildFigure(lastType_, s);
  size_ = s;
}

BOOL CS3dLgtJack::FitToCamera(const CTarnCamera& camera, const CUnitV3f* axisMap, const CXfm4x4f& xfm) {
  float size = 0;
  if (!CS3dJack::ScreenFitSize(camera, axisMap, xfm, jack_.ScreenSize(), size) || size == size_) return FALSE;
  Resize(size);
  return TRUE;
}

BOOL CS3dLgtJack::FitToView(const CTarnView& view, const CXfm4x4f& xfm) {
  return FitToCamera(*view.CameraCurrent(), view.AxisMap(), xfm);
}

void CS3dLgtJack::OnDraw(IRenderDevX* device, CTarnLight const* light, CTarnMaterial const* figureMaterial,
                         CTarnMaterial const* jackMaterial) const {
  ASSERT(device != nullptr && figureMaterial != nullptr && jackMaterial != nullptr);
  const WORD type = TypeOf(light);
  if (!device || !figureMaterial || !jackMaterial) return;
  if ((type == CTarnLight::kLocal || type == CTarnLight::kSpot) && lastType_ != type) BuildFigure(type, size_);
  lastType_ = type;
  if (type != CTarnLight::kLocal && type != CTarnLight::kSpot) return;

  device->PushMaterial(figureMaterial);
  for (const auto& polyline : kPolylines) {
    const CPoint3f* points[4];
    for (int i = 0; i < 4; ++i) points[i] = &figure_[static_cast<std::size_t>(polyline[i])];
    device->Polyline(4, points, nullptr);
  }
  if (type == CTarnLight::kSpot) {
    jack_.OnDraw(device, jackMaterial);
  } else {
    if (!jack_.IsTracking()) {
      device->SetMaterial(jackMaterial);
    } else {
      const CRGBf& c = jackMaterial->PointColor();
      highlight_.PointColor(CRGBf(1.0f - c.r, c.g, 1.0f - c.b));
      highlight_.PointSize(jackMaterial->PointSize());
      device->SetMaterial(&highlight_);
    }
    static const CPoint3f kOrigin(0, 0, 0);
    const CPoint3f* centre[1] = {&kOrigin};
    device->Points(1, centre, nullptr);
  }
  device->PopMaterial();
}

// Only the handles a kind draws can be hit: a local light shows no flags, so
// they neither answer nor hide its centre.
int CS3dLgtJack::Hit(CXfm4x4f const& xfm, CTarnMouse const& mouse, CTarnLight const* light, float& dist,
                     int& handle) const {
  switch (TypeOf(light)) {
    case CTarnLight::kSpot:
      return jack_.Hit(xfm, mouse, dist, handle);
    case CTarnLight::kLocal: {
      float d = 0.0f;
      if (!jack_.HitHandle(xfm, mouse, CS3dJack::kCenter, d)) return FALSE;
      dist = d;
      handle = CS3dJack::kCenter;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

CXfm4x4f& CS3dLgtJack::TrackStart(CXfm4x4f const& xfm, CTarnMouse const& mouse, CTarnLight const* light, float dist,
                                  int handle, CTarnView const* view) {
  switch (TypeOf(light)) {
    case CTarnLight::kSpot:
      return jack_.TrackStart(xfm, mouse, dist, handle, view);
    case CTarnLight::kLocal:
      return jack_.TrackStart(xfm, mouse, dist, CS3dJack::kCenter, view);
    default:
      return Refuse(xfm);
  }
}

// No drag and no dialog for this kind: the given transform comes back, and
// the jack (a drag in progress included) is left as it is.
CXfm4x4f& CS3dLgtJack::Refuse(CXfm4x4f const& xfm) {
  refused_ = xfm;
  return refused_;
}
