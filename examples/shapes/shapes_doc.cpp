// The example's document: its environment and its shapes.
#include "shapes_doc.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "plat/afx.h"
#include "tarn/camera.h"
#include "tarn/geometry.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"

namespace {

CUnitV3f Unit(float x, float y, float z) {
  CUnitV3f v(x, y, z);
  v.Normalize();
  return v;
}

// A cube of half side `r` about the origin, one lit square per face.
void Cube(IRenderDevX* d, float r) {
  // The two other axes follow cyclically: for axis 2, u is 0 and v is 1, so the face lies in x and
  // y at z = -r or z = r. The outward direction is passed as an explicit normal, shared by the
  // four corners.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      CUnitV3f normal(0, 0, 0);
      normal[axis] = sign;
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
      CPoint3f p[4];
      for (int i = 0; i < 4; ++i) {
        p[i][axis] = sign * r;
        p[i][u] = corners[i][0];
        p[i][v] = corners[i][1];
      }
      const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
      const CUnitV3f* normals[4] = {&normal, &normal, &normal, &normal};
      d->Polygon(4, points, nullptr, normals, nullptr);
    }
  }
}

// A square pyramid standing on `base`.
void Pyramid(IRenderDevX* d, const CPoint3f& base, float r, float height) {
  const CPoint3f apex(base.x, base.y, base.z + height);
  const CPoint3f c[4] = {{base.x - r, base.y - r, base.z}, {base.x + r, base.y - r, base.z},
                         {base.x + r, base.y + r, base.z}, {base.x - r, base.y + r, base.z}};
  // Only the four sloping sides are drawn, not the base. The corners run counterclockwise seen
  // from above, so the cross product of the base edge and the edge to the apex points outwards and
  // up. With r = 0.8 and height = 1.6 the first side gives (0, -2.56, 1.28) before normalizing;
  // reversing the corner order would turn the normals inwards.
  for (int i = 0; i < 4; ++i) {
    const CPoint3f& a = c[i];
    const CPoint3f& b = c[(i + 1) % 4];
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = apex.x - a.x, vy = apex.y - a.y, vz = apex.z - a.z;
    const CUnitV3f normal = Unit(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
    const CPoint3f* points[3] = {&a, &b, &apex};
    const CUnitV3f* normals[3] = {&normal, &normal, &normal};
    d->Polygon(3, points, nullptr, normals, nullptr);
  }
}

// A ring of points on the floor around both shapes.
void Ring(IRenderDevX* d) {
  constexpr int kCount = 24;
  std::vector<CPoint3f> p(kCount);
  // These pointers refer into p, which has its full size from the start and never reallocates, so
  // they stay valid until Points is called.
  std::vector<const CPoint3f*> points(kCount);
  for (int i = 0; i < kCount; ++i) {
    // Each step is 15 degrees; i stops at 23, so the first point is not repeated at 360.
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCount;
    p[static_cast<size_t>(i)] = CPoint3f(2.3f * std::cos(a), 2.3f * std::sin(a), 0.05f);
    points[static_cast<size_t>(i)] = &p[static_cast<size_t>(i)];
  }
  d->Points(kCount, points.data(), nullptr);
}

}  // namespace

ShapesDoc::ShapesDoc(int width, int height) {
  CTarnRenderEnv& env = *RE();
  auto* red = new CTarnMaterial;
  red->Name(L"red plastic");
  red->FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit | CTarnMaterial::kFacesSmooth);
  red->Diffuse(CRGBf(0.9f, 0.15f, 0.1f));
  red->Ambient(CRGBf(0.9f, 0.15f, 0.1f));
  // The point colour and size serve the ring, which OnDraw draws while this material is still
  // pushed.
  red->PointColor(CRGBf(0.2f, 0.9f, 1.0f));
  red->PointSize(5.0f);
  red_ = env.MaterialNew(red);
  auto* gold = new CTarnMaterial;
  gold->Name(L"gold");
  gold->FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit);
  gold->Diffuse(CRGBf(0.95f, 0.7f, 0.2f));
  gold->Ambient(CRGBf(0.95f, 0.7f, 0.2f));
  gold_ = env.MaterialNew(gold);

  auto* fill = new CTarnLight;
  fill->Name(L"fill");
  fill->Type(CTarnLight::kAmbient);
  fill->Intensity(CRGBf(0.35f, 0.35f, 0.4f));
  fill_ = env.LightNew(fill);
  auto* sun = new CTarnLight;
  sun->Name(L"sun");
  sun->Type(CTarnLight::kDirectional);
  // No direction is set here; OnDraw gives the sun its direction through the transform in force
  // when the light is added.
  sun_ = env.LightNew(sun);

  env.Background(CRGBf(0.12f, 0.14f, 0.2f), FALSE, nullptr);
  // The world's z points up: the camera's frame turned half round x.
  const CUnitV3f zUp[3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  // Both y and z change sign, so the map is a rotation and keeps the handedness of the axes.
  env.AxisMap(zUp, FALSE, nullptr);
  // The camera a view starts with.
  CTarnCamera camera;
  camera.Name(L"shapes view");
  camera.CamType(0x00000040);  // perspective, looking at the target
  camera.Target(CPoint3f(0.1f, 0.0f, -0.7f));
  camera.Plan(CAngle(2, 30.0f));
  camera.Elevation(CAngle(2, 28.0f));
  camera.EyeDistance(9.0f);
  camera.Width(6.5f);
  // Height over width: 240 / 320 gives 0.75.
  camera.Aspect(static_cast<float>(height) / static_cast<float>(width));
  camera.Hither(-6.0f);
  camera.Yon(12.0f);
  env.OleCamera(camera, FALSE, nullptr);
}

// OnDraw uses these four pointers without testing them, so this is asked before any drawing, as
// Run does in main.cpp.
bool ShapesDoc::Complete() const { return red_ && gold_ && fill_ && sun_; }

void ShapesDoc::OnDraw(IRenderDevX* d, CTarnView*) const {
  d->AddLight(fill_);
  // The sun shines along its frame's x axis: down and across the scene.
  d->PushXfm();
  const CUnitV3f along = Unit(-0.45f, -0.6f, -0.66f);
  // Turning the horizontal part of along by a quarter gives a vector at right angles to it, here
  // about (0.8, -0.6, 0). A straight vertical direction would leave nothing to normalize. The
  // cross product then completes a frame of three perpendicular unit vectors.
  const CUnitV3f side = Unit(-along.y, along.x, 0.0f);
  const CUnitV3f third(along.y * side.z - along.z * side.y, along.z * side.x - along.x * side.z,
                       along.x * side.y - along.y * side.x);
  CXfm4x4f turn;
  turn[0] = CPoint4f(along.x, along.y, along.z, 0);
  turn[1] = CPoint4f(side.x, side.y, side.z, 0);
  turn[2] = CPoint4f(third.x, third.y, third.z, 0);
  d->ConcatXfm(&turn);
  // The light must be added before PopXfm, since the turned frame is what aims it.
  d->AddLight(sun_);
  d->PopXfm();

  d->PushMaterial(red_);
  d->PushXfm();
  CXfm4x4f place;
  // Half a side of 0.6 and a lift of 0.6 put the cube's underside exactly on the floor, z = 0.
  place.Translate(-0.9f, -0.4f, 0.6f);
  d->ConcatXfm(&place);
  Cube(d, 0.6f);
  d->PopXfm();
  // The cube's transform is already popped, so the ring is centred on the world's origin, but the
  // red material still applies.
  Ring(d);
  d->PopMaterial();

  d->PushMaterial(gold_);
  // The pyramid is given in world coordinates and needs no transform: its base spans x from 0.3 to
  // 1.9 and its apex is at z = 1.6.
  Pyramid(d, CPoint3f(1.1f, 0.6f, 0.0f), 0.8f, 1.6f);
  d->PopMaterial();
}
