// The demo scene: a document whose environment holds its materials, lights and
// a perspective camera above the floor grid, and which draws a lit cube, a
// pyramid, a ring of points and a spiral line, lit also by a spot light; its
// view draws a jack on the cube and a light jack on the spot light with the
// grid. The demo command draws it through that view on a headless window into
// a picture and records the view's frame as a T3D file.
#include "demo.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "plat/afx.h"
#include "plat/replace_file.h"
#include "tarn/camera.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/scp3d.h"
#include "tarn/t3d_stream.h"
#include "tarn/view.h"

#include "demo_scene.h"

namespace tarnview {

namespace {

// The demo's document: its environment holds the scene's materials and
// lights, the background, the axis map and the camera (as the environment's
// OLE camera, which a view starts with); OnDraw draws the lit cube, the
// pyramid, the ring of points and the spiral. The environment owns the
// members it adopted (they come back without a Tarn reference).
class DemoDocument : public CTarnDoc {
 public:
  explicit DemoDocument(const PictureSize& size) {
    CTarnRenderEnv& env = *RE();
    auto* red = new CTarnMaterial;
    red->Name(L"red plastic");
    red->FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit | CTarnMaterial::kFacesSmooth);
    red->Diffuse(CRGBf(0.9f, 0.15f, 0.1f));
    red->Ambient(CRGBf(0.9f, 0.15f, 0.1f));
    red->Specular(CRGBf(0.8f, 0.8f, 0.8f));
    red_ = env.MaterialNew(red);
    auto* gold = new CTarnMaterial;
    gold->Name(L"gold");
    gold->FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit);
    gold->Diffuse(CRGBf(0.95f, 0.7f, 0.2f));
    gold->Ambient(CRGBf(0.95f, 0.7f, 0.2f));
    gold_ = env.MaterialNew(gold);
    auto* marks = new CTarnMaterial;
    marks->Name(L"marks");
    marks->PointColor(CRGBf(0.2f, 0.9f, 1.0f));
    marks->PointSize(5.0f);
    marks->LineColor(CRGBf(1.0f, 1.0f, 1.0f));
    marks->LineWidth(2.0f);
    marks_ = env.MaterialNew(marks);
    auto* jack = new CTarnMaterial;
    jack->Name(L"jack");
    jack->PointColor(demo::kJackColor);
    jack->PointSize(demo::kJackPointSize);
    jack->LineColor(demo::kJackColor);
    jack->LineWidth(2.0f);
    jack_ = env.MaterialNew(jack);
    auto* figure = new CTarnMaterial;
    figure->Name(L"spot figure");
    figure->LineColor(demo::kFigureColor);
    figure->LineWidth(1.0f);
    figure_ = env.MaterialNew(figure);

    auto* fill = new CTarnLight;
    fill->Name(L"fill");
    fill->Type(CTarnLight::kAmbient);
    fill->Intensity(CRGBf(0.35f, 0.35f, 0.4f));
    fill_ = env.LightNew(fill);
    auto* sun = new CTarnLight;
    sun->Name(L"sun");
    sun->Type(CTarnLight::kDirectional);
    sun_ = env.LightNew(sun);
    auto* spot = new CTarnLight;
    spot->Name(L"spot");
    spot->Type(CTarnLight::kSpot);
    spot->Intensity(CRGBf(0.7f, 0.6f, 0.45f));
    spot->SpotCutoff(CAngle(CAngle::degrees, 25.0f));
    spot->SpotExp(4.0f);
    spot_ = env.LightNew(spot);

    cubeJack_.Resize(demo::kCubeJackSize);
    spotJack_.Resize(demo::kSpotJackSize);

    env.Background(CRGBf(0.12f, 0.14f, 0.2f), FALSE, nullptr);
    env.AxisMap(demo::kAxisMap, FALSE, nullptr);
    CTarnCamera camera;
    demo::Camera(camera, static_cast<float>(size.height) / static_cast<float>(size.width));
    env.OleCamera(camera, FALSE, nullptr);
  }

  bool Complete() const { return red_ && gold_ && marks_ && jack_ && figure_ && fill_ && sun_ && spot_; }

  void OnDraw(IRenderDevX* d, CTarnView*) const override { DrawContent(d); }

  // The jacks, each in the frame of what it moves: the cube's and the spot
  // light's.
  void DrawJacks(IRenderDevX* d) const {
    const CXfm4x4f cube = demo::CubeXfm();
    d->PushXfm();
    d->ConcatXfm(&cube);
    cubeJack_.OnDraw(d, jack_);
    d->PopXfm();
    const CXfm4x4f spot = demo::SpotXfm();
    d->PushXfm();
    d->ConcatXfm(&spot);
    spotJack_.OnDraw(d, spot_, figure_, jack_);
    d->PopXfm();
  }

 private:
  void DrawContent(IRenderDevX* d) const {
    d->AddLight(fill_);
    // The sun shines along its frame's x axis: down and across the scene.
    d->PushXfm();
    const CUnitV3f along = Unit(-0.45f, -0.6f, -0.66f);
    const CUnitV3f side = Unit(-along.y, along.x, 0.0f);
    const CUnitV3f third(along.y * side.z - along.z * side.y, along.z * side.x - along.x * side.z,
                         along.x * side.y - along.y * side.x);
    CXfm4x4f turn;
    turn[0] = CPoint4f(along.x, along.y, along.z, 0);
    turn[1] = CPoint4f(side.x, side.y, side.z, 0);
    turn[2] = CPoint4f(third.x, third.y, third.z, 0);
    d->ConcatXfm(&turn);
    d->AddLight(sun_);
    d->PopXfm();
    const CXfm4x4f spot = demo::SpotXfm();
    d->PushXfm();
    d->ConcatXfm(&spot);
    d->AddLight(spot_);
    d->PopXfm();

    d->BeginGroup(L"cube");
    d->PushMaterial(red_);
    d->PushXfm();
    const CXfm4x4f place = demo::CubeXfm();
    d->ConcatXfm(&place);
    Cube(d, demo::kCubeHalf);
    d->PopXfm();
    d->PopMaterial();
    d->EndGroup(L"cube");

    d->BeginGroup(L"pyramid");
    d->PushMaterial(gold_);
    Pyramid(d, CPoint3f(1.1f, 0.6f, 0.0f), 0.8f, 1.6f);
    d->PopMaterial();
    d->EndGroup(L"pyramid");

    d->PushMaterial(marks_);
    Ring(d);
    Spiral(d);
    d->PopMaterial();
  }

  static CUnitV3f Unit(float x, float y, float z) {
    CUnitV3f v(x, y, z);
    v.Normalize();
    return v;
  }

  static void Face(IRenderDevX* d, const CPoint3f (&p)[4], const CUnitV3f& normal) {
    const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
    const CUnitV3f* normals[4] = {&normal, &normal, &normal, &normal};
    d->Polygon(4, points, nullptr, normals, nullptr);
  }

  static void Cube(IRenderDevX* d, float r) {
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        CUnitV3f normal(0, 0, 0);
        normal[axis] = sign;
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        CPoint3f p[4];
        const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
        for (int i = 0; i < 4; ++i) {
          p[i][axis] = sign * r;
          p[i][u] = corners[i][0];
          p[i][v] = corners[i][1];
        }
        Face(d, p, normal);
      }
    }
  }

  static void Pyramid(IRenderDevX* d, const CPoint3f& base, float r, float height) {
    const CPoint3f apex(base.x, base.y, base.z + height);
    const CPoint3f c[4] = {{base.x - r, base.y - r, base.z}, {base.x + r, base.y - r, base.z},
                           {base.x + r, base.y + r, base.z}, {base.x - r, base.y + r, base.z}};
    for (int i = 0; i < 4; ++i) {
      const CPoint3f& a = c[i];
      const CPoint3f& b = c[(i + 1) % 4];
      // The side's outward normal from its two edges.
      const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      const float vx = apex.x - a.x, vy = apex.y - a.y, vz = apex.z - a.z;
      const CUnitV3f normal = Unit(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
      const CPoint3f* points[3] = {&a, &b, &apex};
      const CUnitV3f* normals[3] = {&normal, &normal, &normal};
      d->Polygon(3, points, nullptr, normals, nullptr);
    }
  }

  static void Ring(IRenderDevX* d) {
    constexpr int kCount = 24;
    std::vector<CPoint3f> p(kCount);
    std::vector<const CPoint3f*> points(kCount);
    for (int i = 0; i < kCount; ++i) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCount;
      p[static_cast<size_t>(i)] = CPoint3f(2.3f * std::cos(a), 2.3f * std::sin(a), 0.05f);
      points[static_cast<size_t>(i)] = &p[static_cast<size_t>(i)];
    }
    d->Points(kCount, points.data(), nullptr);
  }

  static void Spiral(IRenderDevX* d) {
    constexpr int kCount = 120;
    std::vector<CPoint3f> p(kCount);
    std::vector<const CPoint3f*> points(kCount);
    for (int i = 0; i < kCount; ++i) {
      const float t = static_cast<float>(i) / (kCount - 1);
      const float a = 6.0f * std::numbers::pi_v<float> * t;
      p[static_cast<size_t>(i)] = CPoint3f(-0.9f + 1.0f * std::cos(a), -0.4f + 1.0f * std::sin(a), 0.1f + 1.8f * t);
      points[static_cast<size_t>(i)] = &p[static_cast<size_t>(i)];
    }
    d->Polyline(kCount, points.data(), nullptr);
  }

  const CTarnMaterial* red_ = nullptr;
  const CTarnMaterial* gold_ = nullptr;
  const CTarnMaterial* marks_ = nullptr;
  const CTarnMaterial* jack_ = nullptr;
  const CTarnMaterial* figure_ = nullptr;
  const CTarnLight* fill_ = nullptr;
  const CTarnLight* sun_ = nullptr;
  const CTarnLight* spot_ = nullptr;
  CS3dJack cubeJack_;
  CS3dLgtJack spotJack_;
};

// The demo's view: the grid, then the document's jacks, as its interface.
class DemoView : public CTarnView {
  DECLARE_DYNCREATE(DemoView)

 public:
  void OnDrawInterface(IRenderDevX* device) const override {
    CTarnView::OnDrawInterface(device);
    if (const auto* document = dynamic_cast<const DemoDocument*>(TarnDoc())) document->DrawJacks(device);
  }
};

IMPLEMENT_DYNCREATE(DemoView, CTarnView)

// Records the view's frame through the recording device into `file`,
// followed by the environment between its markers, as an exported T3D file.
bool Record(CTarnView& view, const PictureSize& size, CFile& file, std::string& problem) {
  try {
    CArchive ar(&file, CArchive::store);
    IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
    if (!device) {
      problem = "no recording device could be created (is the registry file of the build in TARN_REGISTRY?)";
      ar.Abort();
      return false;
    }
    RenderDevAttach attach;
    attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV;
    attach.kind = RDX_KIND_ARCHIVE;
    attach.archive = &ar;
    attach.env = view.RenderEnv();
    if (device->Attach(&attach) == S_OK) {
      const RECT viewport{0, 0, size.width, size.height};
      device->Viewport(&viewport);
      DrawViewFrame(device, view);
    }
    device->Release();  // writes the end record
    ar << CSaveTable(t3d::kEnvStart, 0, nullptr);
    view.RenderEnv()->Serialize(ar);
    ar << CSaveTable(t3d::kEnvEnd, 0, nullptr);
    ar.Close();
  } catch (const CException& e) {
    problem = "cannot be written: " + plat::FailureReason(e);
    return false;
  }
  return true;
}

bool SameTarget(const std::string& a, const std::string& b) {
  return a == b || (plat::IsStandardOutput(a) && plat::IsStandardOutput(b));
}

int Failed(const Streams& streams, const std::string& path, const std::string& problem) {
  std::fprintf(streams.err, "tarnview: %s: %s\n", path.c_str(), problem.c_str());
  return kExitFailed;
}

}  // namespace

int RunDemo(const Arguments& args, const Streams& streams) {
  const std::string picture = args.output.value_or("demo.png");
  if (args.t3d && SameTarget(picture, *args.t3d)) {
    std::fprintf(streams.err, "tarnview: -o and --t3d name the same file (tarnview --help shows the usage)\n");
    return kExitUsage;
  }
  DemoDocument document(args.size);
  if (!document.Complete()) {
    std::fprintf(streams.err, "tarnview: the demo scene could not be built\n");
    return kExitFailed;
  }
  // Both targets are checked, and their temporaries made, before either is written.
  plat::CFileReplacement pictureOut(picture);
  if (!pictureOut.Begin()) return Failed(streams, picture, pictureOut.Error());
  std::optional<plat::CFileReplacement> t3dOut;
  if (args.t3d) {
    t3dOut.emplace(*args.t3d);
    if (!t3dOut->Begin()) return Failed(streams, *args.t3d, t3dOut->Error());
  }

  std::string problem;
  // The document drawn by a view on a headless window, as an application's is.
  PictureWindow window(document, RUNTIME_CLASS(DemoView), args.size);
  HBITMAP bitmap = window.Capture(problem);
  if (!bitmap) return Failed(streams, picture, problem);
  bool written = false;
  try {
    written = WritePicture(bitmap, PictureKindOf(picture), pictureOut.File(), problem);
  } catch (const CException& e) {
    problem = "cannot be written: " + plat::FailureReason(e);
  }
  DeleteObject(bitmap);
  if (!written) return Failed(streams, picture, problem);
  if (t3dOut && !Record(*window.View(), args.size, t3dOut->File(), problem)) return Failed(streams, *args.t3d, problem);

  if (!pictureOut.Commit()) return Failed(streams, picture, pictureOut.Error());
  if (t3dOut && !t3dOut->Commit()) return Failed(streams, *args.t3d, t3dOut->Error());
  return kExitDone;
}

}  // namespace tarnview
