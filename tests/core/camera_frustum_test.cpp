// The camera's view volume: corners, planes and box of each projection
// family, with the identity axis map and with another one, and the caches.
#include "tarn/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "plat/afx.h"

namespace {

constexpr float kTol = 1e-4f;

CAngle Deg(float d) { return CAngle(CAngle::degrees, d); }

const CUnitV3f kIdentity[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// A turned frame: x goes to y, y to -z, z to -x.
const CUnitV3f kTurned[3] = {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};

CPoint3f Map(const CPoint3f& p, const CUnitV3f* map) {
  const CUnitV3f v = p.x * map[0] + p.y * map[1] + p.z * map[2];
  return CPoint3f(v.x, v.y, v.z);
}

void ExpectPoint(const CPoint3f& p, const CPoint3f& q, const std::string& what) {
  EXPECT_NEAR(p.x, q.x, kTol) << what;
  EXPECT_NEAR(p.y, q.y, kTol) << what;
  EXPECT_NEAR(p.z, q.z, kTol) << what;
}

// Corner k of a face, k = 0..3: (-side, +up), (+side, +up), (+side, -up), (-side, -up).
constexpr float kSx[4] = {-1, 1, 1, -1};
constexpr float kSy[4] = {1, 1, -1, -1};

struct Family {
  const char* what;
  DWORD type;
  // The corners of the default-valued camera of the type in its canonical
  // frame: centre, half sizes and depth direction of the near and far faces.
  float nearHalf, farHalf;
  CUnitV3f side, up, depth;
};

const float kObliqueTan = 0.35355339f;  // tan(atan(0.5 sin 45°))

const Family kFamilies[] = {
    {"orthographic look-at", 0x00010000, 2.5f, 2.5f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {"perspective look-at", 0x00000040, 1.5f, 3.5f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {"oblique look-at", 0x08000000, 2.5f, 2.5f, {1, 0, 0}, {0, 0, -1}, {-kObliqueTan, 1, kObliqueTan}},
    // Elevation 90: up is +y, the eye +z; the axonometric skew of -45° leans
    // the depth along up.
    {"axonometric", CTarnCamera::kAxonometric, 2.5f, 2.5f, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}},
    {"perspective plan", 0x00000001, 1.5f, 3.5f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
};

CPoint3f ExpectedCorner(const Family& f, int corner) {
  const int k = corner % 4;
  const bool isFar = corner >= 4;
  const float half = isFar ? f.farHalf : f.nearHalf;
  const float depth = isFar ? 4.0f : -4.0f;
  return CPoint3f() + kSx[k] * half * f.side + kSy[k] * half * f.up + depth * f.depth;
}

TEST(CameraFrustum, CornersOfEachFamilyWithBothAxisMaps) {
  for (const Family& f : kFamilies) {
    for (const CUnitV3f* map : {kIdentity, kTurned}) {
      const std::string what = std::string(f.what) + (map == kIdentity ? " identity" : " turned");
      CTarnCamera c;
      c.CamType(f.type);
      const CPoint3f* v = c.FrustumVerts(map, TRUE);
      for (int k = 0; k < 8; ++k) ExpectPoint(v[k], Map(ExpectedCorner(f, k), map), what + " corner " + std::to_string(k));
    }
  }
}

TEST(CameraFrustum, NewCameraBoxAndPerspectiveHalfWidths) {
  CTarnCamera c;
  const CPoint3f* box = c.FrustumBox(kIdentity);
  ExpectPoint(box[0], CPoint3f(-2.5f, -4, -2.5f), "min");
  ExpectPoint(box[1], CPoint3f(2.5f, 4, 2.5f), "max");

  CTarnCamera p;
  p.CamType(0x00000040);
  const CPoint3f* v = p.FrustumVerts(kIdentity);
  EXPECT_NEAR(v[1].x, 1.5f, kTol);
  EXPECT_NEAR(v[5].x, 3.5f, kTol);

  // The box follows the axis map (with the force flag) and a moved target.
  const CPoint3f* turned = c.FrustumBox(kTurned, TRUE);
  ExpectPoint(turned[0], CPoint3f(-2.5f, -2.5f, -4), "turned min");
  ExpectPoint(turned[1], CPoint3f(2.5f, 2.5f, 4), "turned max");
  c.Target(CPoint3f(1, 2, 3));
  c.Aspect(2);
  const CPoint3f* moved = c.FrustumBox(kIdentity);
  ExpectPoint(moved[0], CPoint3f(-1.5f, -2, -2), "moved min");
  ExpectPoint(moved[1], CPoint3f(3.5f, 6, 8), "moved max");
}

// Every corner on its three planes; every corner and the volume's centre on
// the inside (negative) of every plane; points beyond each face outside.
void ExpectSoundPlanes(const CTarnCamera& c, const CUnitV3f* map, const std::string& what) {
  const CPlane3f* planes = c.FrustumPlanes(map, TRUE);
  const CPoint3f* v = c.FrustumVerts(map);
  const int cornersOf[6][4] = {{0, 1, 2, 3}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}, {5, 4, 7, 6}};
  CUnitV3f sum;
  for (int k = 0; k < 8; ++k) sum += CUnitV3f(v[k].x, v[k].y, v[k].z);
  const CPoint3f centre(sum.x / 8, sum.y / 8, sum.z / 8);
  for (int i = 0; i < 6; ++i) {
    const std::string plane = what + " plane " + std::to_string(i);
    EXPECT_NEAR(CUnitV3f(planes[i].a, planes[i].b, planes[i].c).Length(), 1.0f, kTol) << plane;
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(v[cornersOf[i][j]].Distance(planes[i]), 0.0f, 1e-3f) << plane;
    EXPECT_LT(centre.Distance(planes[i]), 0.0f) << plane;
    for (int k = 0; k < 8; ++k) EXPECT_LT(v[k].Distance(planes[i]), 1e-3f) << plane << " corner " << k;
    // The middle of the face pushed outward along the normal.
    CUnitV3f faceSum;
    for (int j = 0; j < 4; ++j) faceSum += CUnitV3f(v[cornersOf[i][j]].x, v[cornersOf[i][j]].y, v[cornersOf[i][j]].z);
    const CPoint3f outside = CPoint3f(faceSum.x / 4, faceSum.y / 4, faceSum.z / 4) +
                             CUnitV3f(planes[i].a, planes[i].b, planes[i].c);
    EXPECT_GT(outside.Distance(planes[i]), 0.5f) << plane;
  }
  // Near first, far last: the far plane faces along the viewing direction.
  const CUnitV3f eye = c.Eye();
  const CUnitV3f farNormal(planes[5].a, planes[5].b, planes[5].c);
  EXPECT_GT(Dot(farNormal, Map(CPoint3f(eye.x, eye.y, eye.z), map) - CPoint3f()), 0.0f) << what;
}

TEST(CameraFrustum, PlanesBoundTheVolumeForEveryFamily) {
  struct Case {
    const char* what;
    DWORD type;
    float plan, elevation, roll;
    float hither, yon;
  };
  const Case cases[] = {
      {"orthographic", 0x00010000, 30, 20, 10, -4, 4},
      {"perspective", 0x00000080, -50, 40, 0, -4, 4},
      {"perspective deep", 0x00000040, 10, -10, 5, -9, 40},
      {"oblique", 0x08000000, 0, 0, 0, -4, 4},
      // Unequal clipping moves the middle of an oblique volume off the eye
      // line through the target.
      {"oblique with unequal clipping", 0x08000000, 25, 15, 0, -1, 40},
      {"axonometric", CTarnCamera::kAxonometric, 60, 0, 0, -2, 30},
      {"isometric", CTarnCamera::kIsometric, 0, 0, 0, -4, 4},
      {"fixed back", 0x00002000, 0, 0, 0, -3, 5},
  };
  for (const Case& k : cases) {
    for (const CUnitV3f* map : {kIdentity, kTurned}) {
      CTarnCamera c;
      c.CamType(k.type);
      if (!(k.type & CTarnCamera::kFixedViews) && k.type != CTarnCamera::kIsometric) {
        c.Plan(Deg(k.plan));
        c.Elevation(Deg(k.elevation));
        c.Roll(Deg(k.roll));
      }
      c.Hither(k.hither);
      c.Yon(k.yon);
      c.Target(CPoint3f(1, -2, 0.5f));
      ExpectSoundPlanes(c, map, std::string(k.what) + (map == kIdentity ? " identity" : " turned"));
    }
  }
}

TEST(CameraFrustum, CachesHoldUntilAChangeOrTheForceFlag) {
  CTarnCamera c;
  const CPoint3f identityCorner = c.FrustumVerts(kIdentity)[0];
  // The caches do not know the axis map: without the force flag the old
  // corners come back.
  EXPECT_EQ(c.FrustumVerts(kTurned)[0], identityCorner);
  EXPECT_EQ(c.FrustumBox(kIdentity)[0], c.FrustumBox(kTurned)[0]);
  const CPoint3f turnedCorner = c.FrustumVerts(kTurned, TRUE)[0];
  ExpectPoint(turnedCorner, Map(identityCorner, kTurned), "forced");
  // The box and the planes are recomputed from the new corners.
  ExpectPoint(c.FrustumBox(kTurned)[0], CPoint3f(-2.5f, -2.5f, -4), "box after force");

  struct Change {
    const char* what;
    void (*apply)(CTarnCamera&);
  };
  const Change changes[] = {
      {"target", [](CTarnCamera& x) { x.Target(CPoint3f(0, 0, 1)); }},
      {"width", [](CTarnCamera& x) { x.Width(3); }},
      {"aspect", [](CTarnCamera& x) { x.Aspect(2); }},
      {"hither", [](CTarnCamera& x) { x.Hither(-1); }},
      {"yon", [](CTarnCamera& x) { x.Yon(1); }},
      {"eye distance", [](CTarnCamera& x) { x.EyeDistance(1); }},  // seen through perspective
      {"plan", [](CTarnCamera& x) { x.Plan(Deg(10)); }},
      {"elevation", [](CTarnCamera& x) { x.Elevation(Deg(10)); }},
      {"roll", [](CTarnCamera& x) { x.Roll(Deg(10)); }},
      {"type", [](CTarnCamera& x) { x.CamType(0x00000040); }},
      {"oblique skew", [](CTarnCamera& x) { x.SkewX(Deg(5)); }},
      {"data space", [](CTarnCamera& x) { x.ResetDataSpace(2); }},
  };
  for (const Change& change : changes) {
    CTarnCamera x;
    if (std::string(change.what) == "eye distance") x.CamType(0x00000040);
    if (std::string(change.what) == "oblique skew") x.CamType(0x08000000);
    CPoint3f corners[8];
    CPlane3f planes[6];
    std::copy_n(x.FrustumVerts(kIdentity), 8, corners);
    std::copy_n(x.FrustumPlanes(kIdentity), 6, planes);
    change.apply(x);
    EXPECT_FALSE(std::equal(corners, corners + 8, x.FrustumVerts(kIdentity))) << change.what;
    EXPECT_FALSE(std::equal(planes, planes + 6, x.FrustumPlanes(kIdentity))) << change.what;
  }

  // A skew of a type that is not oblique leaves the caches alone.
  CTarnCamera ortho;
  const CPoint3f corner = ortho.FrustumVerts(kIdentity)[0];
  ortho.SkewX(Deg(5));
  ortho.SkewY(Deg(5));
  EXPECT_EQ(ortho.FrustumVerts(kTurned)[0], corner);
}

}  // namespace
