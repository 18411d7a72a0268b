// The mouse and picking: construction with the pick aperture, the attribute
// rules, the window point and tolerance, the pick ray and hit frustum of each
// kind of camera (axis maps and oblique cameras with unequal clipping
// included), carrying a mouse through transforms and to another axis map, and
// the hit tests of points, grids, lines, segments, boxes and polygons, with
// misses at the aperture's edge.
#include "tarn/mouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plat/debug.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn_fixture.h"

namespace {

// One absolute tolerance serves lengths, unit vector components and plane coefficients alike. The
// lengths compared are mostly around 10, where neighbouring floats lie about 1e-6 apart, so 1e-4
// leaves room for accumulated rounding and is still far below the 0.225 half-width that the hit
// tests probe.
constexpr float kTol = 1e-4f;

// Row i of an axis map is the image of axis i. The three maps here are rotations, so carrying a
// ray through one keeps its lengths, and the hither, yon and target distances can be compared
// directly between maps.
const CUnitV3f kIdentity[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// A turned frame: x goes to y, y to -z, z to -x.
const CUnitV3f kTurned[3] = {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};
// A cycle of the axes, x to y, y to z, z to x: not its own inverse.
const CUnitV3f kCycle[3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};

// Type values handed to CamType. The expected values below show two families: with the LookAt
// types the view depth runs along +y and the eye sits at y = -10, with the Plan types it runs
// along +z and the eye sits at z = -10. The oblique types skew the ray away from that depth axis.
constexpr DWORD kOrthoLookAt = 0x00010000;
constexpr DWORD kPerspLookAt = 0x00000040;
constexpr DWORD kObliqueLookAt = 0x08000000;
constexpr DWORD kPerspPlan = 0x00000001;
constexpr DWORD kObliquePlan = 0x00200000;

// tan(atan(0.5 sin 45°)): the default oblique skews.
constexpr float kObliqueTan = 0.35355339f;

// Weights the map's rows by the coordinates, with no translation, so the origin stays put. With
// kTurned, (1, 2, 3) becomes 1 * (0, 1, 0) + 2 * (0, 0, -1) + 3 * (-1, 0, 0) = (-3, 1, -2). This
// is worked out independently of the mouse code and so can serve as the expected value.
CPoint3f Map(const CPoint3f& p, const CUnitV3f* map) {
  const CUnitV3f v = p.x * map[0] + p.y * map[1] + p.z * map[2];
  return CPoint3f(v.x, v.y, v.z);
}

// The same sum as for points, kept as an overload because directions have their own type. It does
// not normalize, so a unit vector stays unit only through a map that is a rotation.
CUnitV3f Map(const CUnitV3f& v, const CUnitV3f* map) { return v.x * map[0] + v.y * map[1] + v.z * map[2]; }

// The checks are non-fatal, so one wrong coordinate still lets the other two be reported. The text
// in `what` names the table row, which the line number alone would not show inside a loop.
void ExpectPoint(const CPoint3f& p, const CPoint3f& q, const std::string& what) {
  EXPECT_NEAR(p.x, q.x, kTol) << what;
  EXPECT_NEAR(p.y, q.y, kTol) << what;
  EXPECT_NEAR(p.z, q.z, kTol) << what;
}

void ExpectVector(const CUnitV3f& v, const CUnitV3f& w, const std::string& what) {
  EXPECT_NEAR(v.x, w.x, kTol) << what;
  EXPECT_NEAR(v.y, w.y, kTol) << what;
  EXPECT_NEAR(v.z, w.z, kTol) << what;
}

// Every 3D value of two prepared mice agrees.
void ExpectSameMouse(const CTarnMouse& a, const CTarnMouse& b, const std::string& what) {
  // The attributes must agree first, because they decide which values may be read at all: reading
  // a value whose bit is missing is itself reported. The fatal check leaves this helper only, and
  // the calling test goes on.
  ASSERT_EQ(a.Attr(), b.Attr()) << what;
  ExpectPoint(a.EyePoint(), b.EyePoint(), what + ": eye point");
  ExpectPoint(a.TargetPoint(), b.TargetPoint(), what + ": target point");
  ExpectVector(a.TargetDir(), b.TargetDir(), what + ": direction");
  EXPECT_NEAR(a.HitherDist(), b.HitherDist(), kTol) << what;
  EXPECT_NEAR(a.YonDist(), b.YonDist(), kTol) << what;
  EXPECT_NEAR(a.TargetDist(), b.TargetDist(), kTol) << what;
  for (int i = 0; i < 3; ++i) ExpectVector(a.AxisMap()[i], b.AxisMap()[i], what + ": axis map");
  // Mice prepared for the ray alone have no frustum to read. Checking `a` is enough, since the
  // attributes were found equal above.
  if (!(a.Attr() & CTarnMouse::kFrustum)) return;
  // Corners and planes are compared index by index, so two mice agree only if they also list them
  // in the same order. A carried frustum with the right shape but reordered corners would fail
  // here.
  for (int i = 0; i < 8; ++i) {
    ExpectPoint(a.HitFrustumPts()[i], b.HitFrustumPts()[i], what + ": corner " + std::to_string(i));
  }
  for (int i = 0; i < 6; ++i) {
    const CPlane3f &p = a.HitFrustumPlanes()[i], &q = b.HitFrustumPlanes()[i];
    EXPECT_NEAR(p.a, q.a, kTol) << what << ": plane " << i;
    EXPECT_NEAR(p.b, q.b, kTol) << what << ": plane " << i;
    EXPECT_NEAR(p.c, q.c, kTol) << what << ": plane " << i;
    EXPECT_NEAR(p.d, q.d, kTol) << what << ": plane " << i;
  }
}

// Hither and yon are depths relative to the target, negative towards the eye. With the eye 10
// away, the defaults -4 and 4 put the clipping planes at depths 6 and 14 from the eye.
CTarnCamera Camera(DWORD type, float hither = -4.0f, float yon = 4.0f) {
  CTarnCamera c;
  c.CamType(type);
  c.Hither(hither);
  c.Yon(yon);
  return c;
}

// A mouse at `point` of a `client` view, prepared for `camera`.
CTarnMouse Prepared(const CTarnCamera& camera, CPoint point, const CUnitV3f* map = kIdentity,
                    CSize client = CSize(100, 100), WORD wanted = CTarnMouse::kRay | CTarnMouse::kFrustum) {
  // The order matters: the constructor takes the pick aperture from the configuration,
  // PrepareWindow turns the pixels into window coordinates, and PrepareMouse builds the ray and
  // frustum from those. Without the window step PrepareMouse would compute nothing. Changing the
  // aperture after this point would not be a way to alter the mouse returned.
  CTarnMouse mouse(point);
  EXPECT_TRUE(mouse.PrepareWindow(client));
  camera.PrepareMouse(mouse, map, wanted);
  return mouse;
}

// The tests run with a pick aperture of 4 by 4 pixels: in a 100 by 100 view
// of width 5 the pick rectangle's half-width at the target is 0.225.
class MouseTest : public tarn_test::ConfigFixture {
 protected:
  // Set before any test body runs, because a mouse reads the aperture when it is constructed. An
  // aperture of 4 gives a rectangle of 4 + 1 + 4 = 9 pixels, so half of it is 4.5 pixels; 4.5 /
  // 100 of a view 5 wide is the 0.225 below.
  MouseTest() { config.PickAperture(CPoint(4, 4)); }
  static constexpr float kHalfWidth = 0.225f;
};

// ---------------------------------------------------------------------------
// Construction, attributes, window

TEST_F(MouseTest, AClientPointGetsThePickRectangleOfTheAperture) {
  // The rectangle's right and bottom edges are exclusive, hence the extra 1: x = 10 with aperture
  // 4 gives 10 - 4 = 6 to 10 + 4 + 1 = 15. An aperture of zero therefore still covers the one
  // pixel under the mouse, and a point near the corner may give negative edges, which are not
  // clipped.
  struct Case {
    CPoint aperture;
    CPoint point;
    CRect rect;
  } cases[] = {
      {{4, 4}, {10, 20}, {6, 16, 15, 25}},
      {{0, 0}, {10, 20}, {10, 20, 11, 21}},
      {{2, 3}, {0, 0}, {-2, -3, 3, 4}},
  };
  for (const Case& c : cases) {
    // Must come before the mouse is constructed, otherwise the row would be tested with the
    // aperture of the previous one.
    config.PickAperture(c.aperture);
    const CTarnMouse mouse(c.point);
    // The two lowest bits stand for the screen point and the hit rectangle, which a mouse made
    // from a client point has from the start. A default-constructed mouse has neither.
    EXPECT_EQ(mouse.Attr(), 0x03);
    EXPECT_EQ(mouse.ScreenPt(), c.point);
    EXPECT_EQ(mouse.ScreenHitRect(), c.rect) << c.aperture.x << "," << c.aperture.y;
  }
  const CTarnMouse none;
  EXPECT_EQ(none.Attr(), 0);
}

TEST_F(MouseTest, EveryValueRequiresItsAttributeBit) {
  using Read = std::function<void(const CTarnMouse&)>;
  // Each entry reads one value or makes one hit test, so a report can be tied to exactly that
  // access. The results are dropped; what counts is the number of reports.
  struct Case {
    const char* what;
    Read read;
  } cases[] = {
      {"window point", [](const CTarnMouse& m) { m.WindowPoint(); }},
      {"window tolerance", [](const CTarnMouse& m) { m.WindowPointTol(); }},
      {"eye point", [](const CTarnMouse& m) { m.EyePoint(); }},
      {"target point", [](const CTarnMouse& m) { m.TargetPoint(); }},
      {"direction", [](const CTarnMouse& m) { m.TargetDir(); }},
      {"hither", [](const CTarnMouse& m) { m.HitherDist(); }},
      {"yon", [](const CTarnMouse& m) { m.YonDist(); }},
      {"target distance", [](const CTarnMouse& m) { m.TargetDist(); }},
      {"frustum corners", [](const CTarnMouse& m) { m.HitFrustumPts(); }},
      {"frustum planes", [](const CTarnMouse& m) { m.HitFrustumPlanes(); }},
      {"point hit", [](const CTarnMouse& m) {
         float d = 0;
         m.HitPoint(CPoint3f(), d);
       }},
      {"grid hit", [](const CTarnMouse& m) {
         CTarnGridLock lock;
         CTarnGrid grid;
         m.HitGrid(lock, grid, nullptr);
       }},
  };
  // `bare` has only its screen values, so each read in the table lacks its bit. `full` went
  // through both preparation steps and has the six bits 0x3F, so the same reads must stay silent.
  const CTarnMouse bare(CPoint(50, 50));
  const CTarnMouse full = Prepared(CTarnCamera(), CPoint(50, 50));
  EXPECT_EQ(full.Attr(), 0x3F);
  for (const Case& c : cases) {
    plat::AssertCapture cap;
    c.read(bare);
    // Exactly one report is expected, also from the hit tests, which need several values: they
    // must stop at the first missing attribute and not go on to report more. The count is fatal
    // because the next line indexes the first report.
    ASSERT_EQ(cap.Count(), 1u) << c.what;
    EXPECT_EQ(cap.Reports()[0].file, "mouse") << c.what;
    cap.Clear();
    c.read(full);
    EXPECT_EQ(cap.Count(), 0u) << c.what;
  }
  plat::AssertCapture cap;
  // The default-constructed mouse is needed here, since any mouse made from a point already has
  // the two screen values.
  const CTarnMouse none;
  none.ScreenPt();
  none.ScreenHitRect();
  EXPECT_EQ(cap.Count(), 2u);
}

TEST_F(MouseTest, TheWindowPointAndToleranceFollowTheClientArea) {
  // Window coordinates run from -1 to 1 with y upwards, while client y runs downwards. For (150,
  // 25) in a 200 by 50 client, x = 2 * 150 / 200 - 1 = 0.5 and y = 1 - 2 * 25 / 50 = 0. The
  // tolerance is half the pick rectangle as a fraction of the whole client: 4.5 / 200 = 0.0225 and
  // 4.5 / 50 = 0.09.
  struct Case {
    CPoint point;
    CSize client;
    CPoint2f window;
    CPoint2f tolerance;
  } cases[] = {
      {{50, 50}, {100, 100}, {0, 0}, {0.045f, 0.045f}},
      {{0, 0}, {100, 100}, {-1, 1}, {0.045f, 0.045f}},
      {{100, 100}, {100, 100}, {1, -1}, {0.045f, 0.045f}},
      {{150, 25}, {200, 50}, {0.5f, 0}, {0.0225f, 0.09f}},
  };
  for (const Case& c : cases) {
    CTarnMouse mouse(c.point);
    ASSERT_TRUE(mouse.PrepareWindow(c.client));
    // The window step adds the bits 0x0C, for the window point and its tolerance, to the 0x03 of
    // the screen values.
    EXPECT_EQ(mouse.Attr(), 0x0F);
    EXPECT_NEAR(mouse.WindowPoint().x, c.window.x, 1e-6f) << c.point.x;
    EXPECT_NEAR(mouse.WindowPoint().y, c.window.y, 1e-6f) << c.point.y;
    EXPECT_NEAR(mouse.WindowPointTol().x, c.tolerance.x, 1e-6f);
    EXPECT_NEAR(mouse.WindowPointTol().y, c.tolerance.y, 1e-6f);
  }
  // An empty client area is refused and nothing changes.
  for (const CSize empty : {CSize(0, 100), CSize(100, 0), CSize(-5, 10)}) {
    // A zero or negative extent cannot be divided by. The refusal is one report, a FALSE result
    // and unchanged attributes, so a later read of the window point is still caught as missing.
    plat::AssertCapture cap;
    CTarnMouse mouse(CPoint(3, 4));
    EXPECT_FALSE(mouse.PrepareWindow(empty));
    EXPECT_EQ(mouse.Attr(), 0x03);
    EXPECT_EQ(cap.Count(), 1u);
  }
}

TEST(MouseNormalized, ShapingKeepsSquaresOrCubesTheValues) {
  // Shaping 0 keeps the value, 1 squares it and 2 cubes it, each keeping the sign: -0.5 squared
  // becomes -0.25 and 0.5 cubed becomes 0.125. The ends -1 and 1 stay where they are. An unknown
  // shaping such as 3 is reported once and leaves the values as with 0.
  struct Case {
    CPoint point;
    int shaping;
    CPoint2f expected;
    std::size_t asserts;
  } cases[] = {
      {{75, 25}, 0, {0.5f, 0.5f}, 0},    {{25, 75}, 1, {-0.25f, -0.25f}, 0},
      {{75, 0}, 2, {0.125f, 1.0f}, 0},  {{75, 25}, 3, {0.5f, 0.5f}, 1},
      {{0, 100}, 2, {-1.0f, -1.0f}, 0},
  };
  for (const Case& c : cases) {
    plat::AssertCapture cap;
    const CPoint2f n = TarnNormalizedPoint(c.point, CSize(100, 100), c.shaping);
    EXPECT_NEAR(n.x, c.expected.x, 1e-6f) << c.shaping;
    EXPECT_NEAR(n.y, c.expected.y, 1e-6f) << c.shaping;
    EXPECT_EQ(cap.Count(), c.asserts);
  }
  plat::AssertCapture cap;
  // With no client area there is nothing to normalize against, so the centre (0, 0) is returned
  // together with one report.
  EXPECT_EQ(TarnNormalizedPoint(CPoint(5, 5), CSize(0, 0), 0), CPoint2f(0, 0));
  EXPECT_EQ(cap.Count(), 1u);
}

// ---------------------------------------------------------------------------
// The pick ray

TEST_F(MouseTest, ThePickRayOfEachProjection) {
  // Length of the skewed direction (-t, 1, t) per unit of depth, with t = kObliqueTan: sqrt(1 + 2
  // * 0.125) = 1.118. Dividing by it makes the direction unit, and multiplying turns a depth into
  // a distance along the ray, so depth 10 becomes 11.18.
  const float obliqueStretch = std::sqrt(1.0f + 2.0f * kObliqueTan * kObliqueTan);
  const CUnitV3f obliqueDir(-kObliqueTan / obliqueStretch, 1.0f / obliqueStretch, kObliqueTan / obliqueStretch);
  // The window point (0.5, 0) lies 1.25 from the target on a view 5 wide, so the ray is the
  // hypotenuse of 1.25 and 10, about 10.078.
  const float perspDist = std::sqrt(1.25f * 1.25f + 100.0f);
  // Distances are measured along the ray from the mouse's own eye point, not as depths. In the
  // perspective row the depths 6, 14 and 10 are all stretched by perspDist / 10. The parallel
  // projections instead move the eye point sideways with the mouse, so the straight ones keep 6,
  // 14 and 10 unchanged.
  struct Case {
    const char* what;
    DWORD type;
    CPoint point;
    CPoint3f eye, target;
    CUnitV3f dir;
    float hither, yon, targetDist;
  } cases[] = {
      {"orthographic, centre", kOrthoLookAt, {50, 50}, {0, -10, 0}, {0, 0, 0}, {0, 1, 0}, 6, 14, 10},
      // Up on the screen is -z in the camera's canonical frame.
      {"orthographic, off centre", kOrthoLookAt, {75, 25}, {1.25f, -10, -1.25f}, {1.25f, 0, -1.25f}, {0, 1, 0}, 6,
       14, 10},
      {"perspective, off centre", kPerspLookAt, {75, 50}, {0, -10, 0}, {1.25f, 0, 0},
       {1.25f / perspDist, 10 / perspDist, 0}, 0.6f * perspDist, 1.4f * perspDist, perspDist},
      // Along the skewed depth direction, from the depth of the camera's eye.
      {"oblique, centre", kObliqueLookAt, {50, 50}, {10 * kObliqueTan, -10, -10 * kObliqueTan}, {0, 0, 0},
       obliqueDir, 6 * obliqueStretch, 14 * obliqueStretch, 10 * obliqueStretch},
  };
  for (const Case& c : cases) {
    const CTarnMouse mouse = Prepared(Camera(c.type), c.point);
    ExpectPoint(mouse.EyePoint(), c.eye, c.what);
    ExpectPoint(mouse.TargetPoint(), c.target, c.what);
    ExpectVector(mouse.TargetDir(), c.dir, c.what);
    EXPECT_NEAR(mouse.HitherDist(), c.hither, kTol) << c.what;
    EXPECT_NEAR(mouse.YonDist(), c.yon, kTol) << c.what;
    EXPECT_NEAR(mouse.TargetDist(), c.targetDist, kTol) << c.what;
  }
}

TEST_F(MouseTest, PreparingComputesWhatIsWanted) {
  const CTarnCamera camera;
  // The requests build on each other: nothing wanted leaves the screen and window bits 0x0F, the
  // ray adds 0x10, and the frustum alone still yields 0x3F, since it cannot be had without its
  // ray.
  EXPECT_EQ(Prepared(camera, CPoint(50, 50), kIdentity, CSize(100, 100), 0).Attr(), 0x0F);
  EXPECT_EQ(Prepared(camera, CPoint(50, 50), kIdentity, CSize(100, 100), CTarnMouse::kRay).Attr(), 0x1F);
  EXPECT_EQ(Prepared(camera, CPoint(50, 50), kIdentity, CSize(100, 100), CTarnMouse::kFrustum).Attr(), 0x3F);

  // Preparing again for the ray alone drops the frustum of the old ray.
  CTarnMouse mouse = Prepared(camera, CPoint(50, 50));
  // The new ray need not match the corners and planes already stored, so the frustum bit has to
  // go; a hit test that relied on it would otherwise work with outdated planes.
  camera.PrepareMouse(mouse, kIdentity, CTarnMouse::kRay);
  EXPECT_EQ(mouse.Attr(), 0x1F);

  // Without a window point nothing is computed.
  plat::AssertCapture cap;
  // PrepareWindow is left out on purpose. At least one report is asked for, not an exact number,
  // so the check does not depend on how many missing values are noticed.
  CTarnMouse bare(CPoint(50, 50));
  camera.PrepareMouse(bare, kIdentity, CTarnMouse::kRay | CTarnMouse::kFrustum);
  EXPECT_EQ(bare.Attr(), 0x03);
  EXPECT_GE(cap.Count(), 1u);
}

TEST_F(MouseTest, AnAxisMapPlacesTheRayAndTheFrustumInTheWorld) {
  // Clipping of -1 and 5 lies unevenly about the target, so exchanging near and far or centring
  // the volume would show up in the corners. The mouse is off centre for the same reason: a
  // centred ray would hide an error in the side or up direction.
  for (DWORD type : {kOrthoLookAt, kPerspLookAt, kObliqueLookAt}) {
    const CTarnCamera camera = Camera(type, -1.0f, 5.0f);
    const CTarnMouse canonical = Prepared(camera, CPoint(70, 35));
    const CTarnMouse world = Prepared(camera, CPoint(70, 35), kTurned);
    const std::string what = "type " + std::to_string(type);
    ExpectPoint(world.EyePoint(), Map(canonical.EyePoint(), kTurned), what);
    ExpectPoint(world.TargetPoint(), Map(canonical.TargetPoint(), kTurned), what);
    ExpectVector(world.TargetDir(), Map(canonical.TargetDir(), kTurned), what);
    for (int i = 0; i < 8; ++i) {
      ExpectPoint(world.HitFrustumPts()[i], Map(canonical.HitFrustumPts()[i], kTurned), what);
    }
    // Compared exactly, because the map is kept as given and is not recomputed.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(world.AxisMap()[i], kTurned[i]);
    float d = 0;
    // A point carried by the same map must still hit, which checks that the planes were turned
    // together with the corners. Moving it by the full side vector puts it 1 away from the ray,
    // well beyond 0.225.
    EXPECT_TRUE(world.HitPoint(world.TargetPoint(), d)) << what;
    EXPECT_FALSE(world.HitPoint(world.TargetPoint() + Map(camera.Side(), kTurned), d)) << what;
  }
}

// The hit frustum holds the ray from the near to the far plane and the pick
// rectangle around it; for every kind of camera, oblique ones with unequal
// clipping and axis maps included.
TEST_F(MouseTest, TheHitFrustumHoldsTheRayAndThePickRectangle) {
  struct Case {
    const char* what;
    DWORD type;
    float hither, yon;
    const CUnitV3f* map;
    CPoint point;
  } cases[] = {
      {"orthographic", kOrthoLookAt, -4, 4, kIdentity, {50, 50}},
      {"perspective", kPerspLookAt, -4, 4, kIdentity, {70, 35}},
      {"oblique", kObliqueLookAt, -4, 4, kIdentity, {50, 50}},
      {"oblique, unequal clipping", kObliqueLookAt, -1, 5, kIdentity, {50, 50}},
      {"oblique, unequal clipping, off centre", kObliqueLookAt, -1, 5, kIdentity, {20, 80}},
      {"oblique, mostly far clipping", kObliqueLookAt, -0.5f, 9, kIdentity, {60, 40}},
      {"axonometric, unequal clipping", CTarnCamera::kAxonometric, -3, 1, kIdentity, {50, 50}},
      {"perspective, turned map", kPerspLookAt, -4, 4, kTurned, {30, 60}},
      {"oblique, unequal clipping, cycled map", kObliqueLookAt, -1, 5, kCycle, {65, 45}},
  };
  for (const Case& c : cases) {
    const CTarnCamera camera = Camera(c.type, c.hither, c.yon);
    // With the default `wanted`, both ray and frustum are prepared; the hit tests below need the
    // planes, while the expected points are built from the ray. The two are thus checked against
    // each other.
    const CTarnMouse mouse = Prepared(camera, c.point, c.map);
    const CPoint3f& eye = mouse.EyePoint();
    const CUnitV3f& dir = mouse.TargetDir();
    float d = -1;
    EXPECT_TRUE(mouse.HitPoint(mouse.TargetPoint(), d)) << c.what;
    EXPECT_NEAR(d, mouse.TargetDist(), kTol) << c.what;

    // The ray between the clipping planes is inside, also inside the
    // camera's own view volume; just before and after it, outside.
    const float near = mouse.HitherDist(), far = mouse.YonDist();
    const CPlane3f* volume = camera.FrustumPlanes(c.map, TRUE);
    // Positions as fractions of the clipped ray: with distances 6 and 14, 0.25 gives 6 + 0.25 * 8
    // = 8. The ends 0.001 and 0.999 stay just off the planes, where rounding could decide either
    // way.
    for (float f : {0.001f, 0.25f, 0.5f, 0.75f, 0.999f}) {
      const CPoint3f p = eye + dir * (near + f * (far - near));
      EXPECT_TRUE(mouse.HitPoint(p, d)) << c.what << " at " << f;
      // Distances to the camera's planes are signed and positive outside. The small allowance
      // covers points that lie almost on a clipping plane.
      for (int i = 0; i < 6; ++i) EXPECT_LE(p.Distance(volume[i]), 1e-4f) << c.what << " plane " << i;
    }
    // A step of 0.01 before the near or past the far plane has to miss, which pins both ends of
    // the frustum to the ray's own hither and yon distances.
    EXPECT_FALSE(mouse.HitPoint(eye + dir * (near - 0.01f), d)) << c.what;
    EXPECT_FALSE(mouse.HitPoint(eye + dir * (far + 0.01f), d)) << c.what;

    // On the target plane the pick rectangle reaches kHalfWidth to each side.
    const CUnitV3f side = Map(camera.Side(), c.map);
    const CUnitV3f up = Map(camera.Up(), c.map);
    for (const CUnitV3f& across : {side, -side, up, -up}) {
      EXPECT_TRUE(mouse.HitPoint(mouse.TargetPoint() + across * (0.97f * kHalfWidth), d)) << c.what;
      EXPECT_FALSE(mouse.HitPoint(mouse.TargetPoint() + across * (1.03f * kHalfWidth), d)) << c.what;
    }
  }
}

TEST_F(MouseTest, APointOutsideIsMissedAndTheDistanceLeftAlone) {
  const CTarnMouse mouse = Prepared(CTarnCamera(), CPoint(50, 50));
  // A recognizable value no hit could produce: it shows that a miss does not write to the output,
  // so callers may keep the best distance found so far in the same variable.
  float d = -7;
  EXPECT_FALSE(mouse.HitPoint(CPoint3f(3, 0, 0), d));
  EXPECT_EQ(d, -7);
  // On a plane counts as inside: the near face's centre.
  EXPECT_TRUE(mouse.HitPoint(CPoint3f(0, -4, 0), d));
  // The near plane lies at depth 6 from the eye, so a hit exactly on it gives 6, the hither
  // distance.
  EXPECT_NEAR(d, 6, kTol);
}

// ---------------------------------------------------------------------------
// Carrying a mouse into another frame

TEST_F(MouseTest, ATranslationMovesThePointsAndKeepsTheRest) {
  const CTarnMouse world = Prepared(CTarnCamera(), CPoint(50, 50));
  CXfm4x4f shift;
  // The matrix leads from the local frame to the world, and the mouse is carried back through its
  // inverse: the world point (0, 0, 0) becomes (-1, 0, 0). A direction has no position, so it and
  // the distances along it are compared exactly.
  shift.Translate(1, 0, 0);
  const CTarnMouse local(world, shift);
  ExpectPoint(local.EyePoint(), CPoint3f(-1, -10, 0), "eye");
  ExpectPoint(local.TargetPoint(), CPoint3f(-1, 0, 0), "target");
  EXPECT_EQ(local.TargetDir(), world.TargetDir());
  EXPECT_EQ(local.HitherDist(), world.HitherDist());
  EXPECT_EQ(local.YonDist(), world.YonDist());
  EXPECT_EQ(local.TargetDist(), world.TargetDist());
  float d = 0;
  EXPECT_TRUE(local.HitPoint(CPoint3f(-1, 0, 0), d));
  // The local origin is the world point (1, 0, 0), which is 1 away from the ray and so outside the
  // rectangle.
  EXPECT_FALSE(local.HitPoint(CPoint3f(0, 0, 0), d));
}

TEST_F(MouseTest, ThroughARotationAndTranslationHitsAgreeWithTheWorld) {
  CXfm4x4f place;
  // Two rotations about different axes do not commute, so a wrong order or a transposed inverse
  // would give visibly different points. There is no scale, which is why distances must come out
  // the same in both frames.
  place.Rotate(2, CAngle(CAngle::degrees, 30)).Rotate(0, CAngle(CAngle::degrees, -50)).Translate(1, 2, 3);
  CXfm4x4f back = place;
  ASSERT_TRUE(back.Invert());
  for (DWORD type : {kOrthoLookAt, kPerspLookAt, kObliqueLookAt}) {
    const CTarnMouse world = Prepared(Camera(type, -1, 5), CPoint(60, 45), kTurned);
    const CTarnMouse local(world, place);
    CPoint3f eye;
    // `place` leads forward again, so a correctly carried eye point returns to where it started.
    // This checks the ray without repeating the inversion that the mouse performed.
    place.Transform(&eye, &local.EyePoint(), 1);
    ExpectPoint(eye, world.EyePoint(), "eye back in the world");
    CUnitV3f dir;
    place.Transform(&dir, &local.TargetDir(), 1);
    ExpectVector(dir, world.TargetDir(), "direction back in the world");

    // Points near the pick ray and its rectangle, in and out.
    const CPoint3f probes[] = {
        world.TargetPoint(),
        world.TargetPoint() + CUnitV3f(0.1f, -0.1f, 0.05f),
        world.TargetPoint() + CUnitV3f(0.3f, 0.3f, 0.3f),
        world.EyePoint() + world.TargetDir() * (world.HitherDist() + 0.2f),
        world.EyePoint() + world.TargetDir() * (world.HitherDist() - 0.2f),
        world.EyePoint() + world.TargetDir() * (world.YonDist() + 0.2f),
    };
    for (const CPoint3f& p : probes) {
      CPoint3f q;
      // The probes are given in the world, and each is taken to the local frame by the separately
      // inverted matrix. Both mice then judge the same physical point, so they must agree on hit
      // or miss as well as on the distance.
      back.Transform(&q, &p, 1);
      float dw = -1, dl = -1;
      const BOOL hw = world.HitPoint(p, dw);
      EXPECT_EQ(local.HitPoint(q, dl), hw) << type;
      // Distances are compared for hits alone, because a miss leaves its variable untouched.
      if (hw) {
        EXPECT_NEAR(dl, dw, kTol) << type;
      }
    }
  }
}

TEST_F(MouseTest, TheThreeFormsOfCarryingAgree) {
  CXfm4x4f place;
  place.Rotate(1, CAngle(CAngle::degrees, 70)).Translate(-2, 0.5f, 4);
  // The stack holds the same matrix as its top frame, so the two sources differ only in who
  // supplies the inverse.
  CXfmStack4x4f stack;
  stack = place;
  const CTarnMouse world = Prepared(Camera(kPerspLookAt), CPoint(40, 55));
  CTarnMouse byMatrix = world;
  byMatrix.BackXfm(place);
  CTarnMouse byStack = world;
  byStack.BackXfm(stack);
  ExpectSameMouse(byMatrix, byStack, "matrix and stack");
  ExpectSameMouse(CTarnMouse(world, place), byMatrix, "constructor with a matrix");
  ExpectSameMouse(CTarnMouse(world, stack), byMatrix, "constructor with a stack");
}

TEST_F(MouseTest, ASingularTransformLeavesTheMouseAsItWas) {
  const CTarnMouse world = Prepared(Camera(kPerspLookAt), CPoint(40, 55));
  CXfm4x4f flat;
  // A zero scale in y flattens space and has no inverse, so there is no local ray to compute. The
  // mouse stays in its old frame instead of being left half converted, and both the matrix and the
  // stack form must behave so.
  flat.Scale(1, 0, 1);
  ExpectSameMouse(CTarnMouse(world, flat), world, "singular matrix");
  CXfmStack4x4f stack;
  stack = flat;
  ExpectSameMouse(CTarnMouse(world, stack), world, "singular stack");
}

TEST_F(MouseTest, AScalingTransformKeepsTheDirectionUnitAndTheHitsInPlace) {
  const CTarnMouse world = Prepared(CTarnCamera(), CPoint(60, 50));
  CXfm4x4f grow;
  grow.Scale(2, 2, 2);
  const CTarnMouse local(world, grow);
  // The inverse scale shortens the direction to 0.5, so it has to be normalized again. The
  // distances are halved to match, which keeps eye + direction * distance at the right point: 10
  // in the world is 5 in the local frame.
  EXPECT_NEAR(local.TargetDir().Length(), 1, kTol);
  EXPECT_NEAR(local.HitherDist(), world.HitherDist() / 2, kTol);
  EXPECT_NEAR(local.YonDist(), world.YonDist() / 2, kTol);
  EXPECT_NEAR(local.TargetDist(), world.TargetDist() / 2, kTol);

  // The xz plane of a grid in the local frame is hit where the world ray
  // meets the world plane y = 0, halved.
  CTarnGrid grid;
  // `pos` carries the walk through the grid's planes and starts as null. The first plane is
  // fetched merely to step past it; the second is the xz plane. Each plane that is returned is
  // released again, after its last use here.
  void* pos = nullptr;
  grid.GridPlaneNext(pos)->TarnRelease();
  CTarnGridPlane* xz = grid.GridPlaneNext(pos);
  // Without this the hit test would find nothing, since a new grid has no plane in a lock mode.
  xz->Attr(0x0011);
  xz->TarnRelease();
  CTarnGridLock lock;
  // The mouse at 60 of 100 has window x = 0.2, which is 0.5 on the world target plane and 0.25
  // after halving. The world plane y = 0 lies at distance 10, hence the ray parameter 5.
  ASSERT_TRUE(local.HitGrid(lock, grid, nullptr));
  ExpectPoint(lock.hitPoint, CPoint3f(0.25f, 0, 0), "local grid hit");
  EXPECT_NEAR(lock.rayParam, 5, kTol);
}

// Carrying a mouse to another axis map gives the mouse that preparing with
// that map gives, also for maps that are not their own inverses.
TEST_F(MouseTest, CarryingToAnAxisMapEqualsPreparingWithIt) {
  // Going from one map to another means undoing the first and then applying the second. A cycle
  // applied twice takes x to z, not back to x, so using a map where its inverse is needed fails
  // here, while the identity alone would hide it.
  struct Case {
    const char* what;
    const CUnitV3f* from;
    const CUnitV3f* to;
  } cases[] = {
      {"identity to a cycle", kIdentity, kCycle},
      {"a cycle to the identity", kCycle, kIdentity},
      {"turned to a cycle", kTurned, kCycle},
      {"a cycle to itself", kCycle, kCycle},
  };
  for (DWORD type : {kOrthoLookAt, kPerspLookAt, kObliqueLookAt}) {
    const CTarnCamera camera = Camera(type, -1, 5);
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + ", type " + std::to_string(type);
      // `direct` never saw the `from` map, so agreement means that nothing of the old map is left
      // in the carried ray, planes, corners or stored axis map.
      const CTarnMouse direct = Prepared(camera, CPoint(65, 30), c.to);
      CTarnMouse carried = Prepared(camera, CPoint(65, 30), c.from);
      carried.BackXfm(c.to);
      ExpectSameMouse(carried, direct, what);
      ExpectSameMouse(CTarnMouse(Prepared(camera, CPoint(65, 30), c.from), c.to), direct, what + ", constructor");
    }
  }
  // A singular map changes nothing, the map included.
  const CUnitV3f flat[3] = {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Two rows of `flat` are equal, so it cannot be inverted. Starting from kTurned rather than the
  // identity shows that the old axis map survives as well.
  const CTarnMouse mouse = Prepared(CTarnCamera(), CPoint(65, 30), kTurned);
  ExpectSameMouse(CTarnMouse(mouse, flat), mouse, "singular map");
}

// ---------------------------------------------------------------------------
// Grid hits

class MouseGridTest : public MouseTest {
 protected:
  // The grid's xy plane in lock mode `attr` (snapping with 0x0020).
  void XyPlane(WORD attr) {
    // The xy plane is the first one of the walk. The attribute is set while the plane is still
    // held, and the release follows; the setting stays with the plane in the grid.
    void* pos = nullptr;
    CTarnGridPlane* xy = grid.GridPlaneNext(pos);
    xy->Attr(attr);
    xy->TarnRelease();
  }
  CTarnGrid grid;
};

TEST_F(MouseGridTest, ThePickRaySnapsOnTheGridUnderTheMouse) {
  XyPlane(0x0021);
  // A perspective plan camera: the eye at (0, 0, -10) looking along +z.
  const CTarnCamera camera = Camera(kPerspPlan);
  // On the plane z = 0 the view is 5 wide, so 52 gives window x = 0.04 and a hit at 0.1, which
  // snaps to 0. In the row with type 0x0001 the snapped point equals the hit: (0.5, 0.5) is not
  // pulled to anything.
  struct Case {
    CPoint point;
    WORD type;
    CPoint3f hit, snapped;
  } cases[] = {
      {{52, 48}, 0x0009, {0.1f, 0.1f, 0}, {0, 0, 0}},
      {{70, 30}, 0x0009, {1, 1, 0}, {1, 1, 0}},
      {{60, 50}, 0x0003, {0.5f, 0, 0}, {0.5f, 0, 0}},
      {{60, 40}, 0x0001, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    // The ray alone is wanted: a grid hit needs no frustum, so this also checks that it does not
    // ask for one.
    const CTarnMouse mouse = Prepared(camera, c.point, kIdentity, CSize(100, 100), CTarnMouse::kRay);
    CTarnGridLock lock;
    ASSERT_TRUE(mouse.HitGrid(lock, grid, nullptr)) << c.point.x << "," << c.point.y;
    EXPECT_EQ(lock.type, c.type) << c.point.x << "," << c.point.y;
    ExpectPoint(lock.hitPoint, c.hit, "hit");
    ExpectPoint(lock.snapPoint, c.snapped, "snapped");
    // Measured from the eye point.
    EXPECT_NEAR(lock.rayParam, CPoint3f(0, 0, -10).Distance(c.hit), kTol);
  }
}

TEST_F(MouseGridTest, OnlyThePartOfTheRayBetweenTheClippingPlanesHits) {
  XyPlane(0x0011);
  struct Case {
    const char* what;
    CPoint3f target;
    bool hit;
  } cases[] = {
      {"at the target", {0, 0, 0}, true},
      {"inside the far plane", {0, 0, -3.9f}, true},
      {"beyond the far plane", {0, 0, -4.1f}, false},
      {"inside the near plane", {0, 0, 3.9f}, true},
      {"before the near plane", {0, 0, 4.1f}, false},
  };
  for (const Case& c : cases) {
    CTarnCamera camera = Camera(kPerspPlan);
    // Moving the target takes the eye and the clipping planes along. With the target at z = -3.9
    // the far plane is at 0.1, just past the grid at z = 0, and the hit lies at 10 + 3.9 = 13.9
    // from the eye; at -4.1 the far plane is at -0.1 and the grid is cut off.
    camera.Target(c.target);
    const CTarnMouse mouse = Prepared(camera, CPoint(50, 50), kIdentity, CSize(100, 100), CTarnMouse::kRay);
    CTarnGridLock lock;
    EXPECT_EQ(mouse.HitGrid(lock, grid, nullptr), c.hit ? TRUE : FALSE) << c.what;
    if (c.hit) {
      EXPECT_NEAR(lock.rayParam, 10 - c.target.z, kTol) << c.what;
    }
  }
  // The default grid has no plane in a lock mode: no hit.
  CTarnGrid plain;
  CTarnGridLock lock;
  EXPECT_FALSE(Prepared(Camera(kPerspPlan), CPoint(50, 50)).HitGrid(lock, plain, nullptr));
  EXPECT_EQ(lock.type, 0);
}

// An oblique camera shows a point where its skewed depth direction carries
// it: the grid point under the mouse lies along that direction.
TEST_F(MouseGridTest, AnObliqueRayMeetsTheGridAlongTheSkewedDepth) {
  XyPlane(0x0011);
  CTarnCamera camera = Camera(kObliquePlan, -1, 5);
  // Puts the grid half a unit in front of the target, so that the skew has something to act on.
  // With the target on the grid, a straight and a skewed ray would meet it at the same point.
  camera.Target(CPoint3f(0, 0, 0.5f));
  const CTarnMouse mouse = Prepared(camera, CPoint(50, 50));
  CTarnGridLock lock;
  ASSERT_TRUE(mouse.HitGrid(lock, grid, nullptr));
  // Half a unit back from the target along the skew shifts the hit by 0.5 * 0.3536 = 0.177 in x
  // and y. The depth from the eye is 10 - 0.5 = 9.5, stretched by 1.118 to about 10.62 along the
  // ray.
  ExpectPoint(lock.hitPoint, CPoint3f(0.5f * kObliqueTan, 0.5f * kObliqueTan, 0), "hit");
  EXPECT_NEAR(lock.rayParam, 9.5f * std::sqrt(1 + 2 * kObliqueTan * kObliqueTan), kTol);
  float d = 0;
  EXPECT_TRUE(mouse.HitPoint(lock.hitPoint, d));
}

// ---------------------------------------------------------------------------
// Lines, half-lines, segments, boxes and polygons

// The default camera looks along +y at the origin: the ray is the y axis from
// the eye point (0, -10, 0); near plane y = -4, far plane y = 4; the pick
// rectangle reaches 0.225 from the ray.
TEST_F(MouseTest, LinesHitWhereTheyPassNearestTheRay) {
  const CTarnMouse mouse = Prepared(CTarnCamera(), CPoint(50, 50));
  // Selects which of the three hit functions a row calls, so that the same geometry can be tried
  // with no end, one end or two ends.
  enum Kind { line, half, segment };
  // The distance is that of the hit's projection on the ray: a hit at (0.2, 1, 0) gives 11, not
  // the 11.002 of the straight line from the eye. A line along the ray has no single nearest
  // point, so its entry at the near plane is taken, 6; a segment along it starts inside and gives
  // its end nearer the eye, y = -1 and so 9.
  struct Case {
    const char* what;
    Kind kind;
    CPoint3f a;
    CUnitV3f b;  // a direction, or for a segment the offset of its end
    bool hit;
    CPoint3f point;
    float distance;
  } cases[] = {
      {"across the ray", line, {-3, 0, 0}, {1, 0, 0}, true, {0, 0, 0}, 10},
      {"vertical, inside the rectangle", line, {0.2f, 1, 0}, {0, 0, 1}, true, {0.2f, 1, 0}, 11},
      {"vertical, just outside", line, {0.23f, 1, 0}, {0, 0, 1}, false, {}, 0},
      {"along the ray: its entry", line, {0, -20, 0}, {0, 1, 0}, true, {0, -4, 0}, 6},
      {"along the ray, reversed", line, {0, 20, 0}, {0, -1, 0}, true, {0, -4, 0}, 6},
      {"parallel, outside", line, {0.3f, 0, 0}, {0, 1, 0}, false, {}, 0},
      {"diagonal", line, {-1, -1, 0}, {0.70710678f, 0.70710678f, 0}, true, {0, 0, 0}, 10},
      {"skew, above the ray", line, {0, 2, 0.1f}, {1, 0, 0}, true, {0, 2, 0.1f}, 12},
      {"beyond the far plane", line, {-1, 4.5f, 0}, {1, 0, 0}, false, {}, 0},
      {"before the near plane", line, {-1, -4.5f, 0}, {1, 0, 0}, false, {}, 0},
      {"half-line leaving", half, {0.1f, 3, 0}, {1, 0, 0}, true, {0.1f, 3, 0}, 13},
      {"half-line crossing", half, {0.1f, 3, 0}, {-1, 0, 0}, true, {0, 3, 0}, 13},
      {"half-line starting outside, leaving", half, {0.3f, 3, 0}, {1, 0, 0}, false, {}, 0},
      {"half-line behind the eye", half, {0, -20, 0}, {0, -1, 0}, false, {}, 0},
      {"segment across", segment, {-1, 2, 0}, {2, 0, 0}, true, {0, 2, 0}, 12},
      {"segment ending at the rectangle", segment, {0.2f, 2, 0}, {0.8f, 0, 0}, true, {0.2f, 2, 0}, 12},
      {"segment ending short of it", segment, {0.3f, 2, 0}, {0.7f, 0, 0}, false, {}, 0},
      {"segment along the ray", segment, {0, 1, 0}, {0, -2, 0}, true, {0, -1, 0}, 9},
      {"a segment of no length", segment, {0.1f, 0, 0}, {0, 0, 0}, true, {0.1f, 0, 0}, 10},
      {"a segment of no length, outside", segment, {0.3f, 0, 0}, {0, 0, 0}, false, {}, 0},
  };
  for (const Case& c : cases) {
    // Both outputs start with values no row expects, so the miss branch below can tell that
    // neither was written.
    float d = -7;
    CPoint3f p(9, 9, 9);
    BOOL hit = FALSE;
    switch (c.kind) {
      case line:
        hit = mouse.HitLine(CLine3f(c.a, c.b), d, p);
        break;
      case half:
        hit = mouse.HitHalfline(CLine3f(c.a, c.b), d, p);
        break;
      case segment:
        // The segment takes its two end points, so the offset is added to the start; the other two
        // kinds take `b` as a unit direction.
        hit = mouse.HitLineSeg(c.a, c.a + c.b, d, p);
        break;
    }
    ASSERT_EQ(hit, c.hit ? TRUE : FALSE) << c.what;
    if (c.hit) {
      ExpectPoint(p, c.point, c.what);
      EXPECT_NEAR(d, c.distance, kTol) << c.what;
    } else {
      EXPECT_EQ(d, -7) << c.what;
      EXPECT_EQ(p, CPoint3f(9, 9, 9)) << c.what;
    }
  }
}

// A perspective pick rectangle widens with the distance: 0.225 at the target
// plane, 0.31275 at depth 3.9, 0.1575 at depth -3.
TEST_F(MouseTest, PerspectiveLinesAreMissedAtTheWideningEdge) {
  const CTarnMouse mouse = Prepared(Camera(kPerspLookAt), CPoint(50, 50));
  // The half-width at depth y is 0.225 * (10 + y) / 10. At y = 3 that is 0.2925, so x = 0.3
  // misses, while at 3.9 it is 0.31275 and the same x hits. A frustum with parallel sides would
  // give the same answer for both.
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {
      {0.3f, 3, false}, {0.3f, 3.9f, true}, {0.15f, -3, true}, {0.17f, -3, false}, {0.22f, 0, true}, {0.23f, 0, false},
  };
  for (const Case& c : cases) {
    float d = -7;
    CPoint3f p;
    EXPECT_EQ(mouse.HitLine(CLine3f(CPoint3f(c.x, c.y, 0), CUnitV3f(0, 0, 1)), d, p), c.hit ? TRUE : FALSE)
        << c.x << " at " << c.y;
    if (c.hit) {
      EXPECT_NEAR(d, 10 + c.y, kTol);
    }
  }
}

TEST_F(MouseTest, BoxesHitWhereTheRayEntersOrAtTheNearestEdge) {
  const CTarnMouse mouse = Prepared(CTarnCamera(), CPoint(50, 50));
  // If the ray enters the box, the distance is that of the entry, 10 - 0.1 = 9.9 for the first
  // row, or the near plane when the box starts before it. If the ray passes beside, the nearest
  // edge within the rectangle counts, here at y = -1, hence 9. The corners may come in either
  // order, and a box without thickness still hits.
  struct Case {
    const char* what;
    CPoint3f low, high;
    bool hit;
    float distance;
  } cases[] = {
      {"around the target", {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, true, 9.9f},
      {"corners given the other way", {0.1f, 0.1f, 0.1f}, {-0.1f, -0.1f, -0.1f}, true, 9.9f},
      {"beside the ray, inside the rectangle", {0.2f, -1, -1}, {0.5f, 1, 1}, true, 9},
      {"beside the ray, outside the rectangle", {0.3f, -1, -1}, {0.5f, 1, 1}, false, 0},
      {"around the whole volume: the near plane", {-100, -100, -100}, {100, 100, 100}, true, 6},
      {"behind the eye", {-1, -30, -1}, {1, -20, 1}, false, 0},
      {"beyond the far plane", {-1, 5, -1}, {1, 6, 1}, false, 0},
      {"flat, across the ray", {-1, 2, -1}, {1, 2, 1}, true, 12},
  };
  for (const Case& c : cases) {
    float d = -7;
    ASSERT_EQ(mouse.HitMinMax(c.low, c.high, d), c.hit ? TRUE : FALSE) << c.what;
    // One check covers both outcomes: on a miss the distance must still be the -7 it started with.
    EXPECT_NEAR(d, c.hit ? c.distance : -7, kTol) << c.what;
  }
}

TEST_F(MouseTest, PolygonsHitInsideTheirOutlineOrAtTheNearestEdge) {
  // Polygons given by (x, y, z) corners.
  struct Case {
    const char* what;
    CPoint point;  // the mouse
    std::vector<CPoint3f> corners;
    CPlane3f plane;
    bool hit;
    CPoint3f at;
    float distance;
  };
  // Drawn in the plane y = 2, which a ray from y = -10 along +y meets at distance 12.
  const std::vector<CPoint3f> square = {{-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}};
  // An L in the plane y = 2 whose notch holds the centre ray, 0.5 from its edges.
  const std::vector<CPoint3f> ell = {{-2, 2, -2}, {2, 2, -2},   {2, 2, -0.5f},
                                     {-0.5f, 2, -0.5f}, {-0.5f, 2, 2}, {-2, 2, 2}};
  // The plane may face either way. When the ray misses the outline, an edge inside the pick
  // rectangle still hits, at 0.2 but not at 0.3; the notch of the L misses because its edges are
  // 0.5 away. A polygon seen edge on contains the ray in its plane, so there is no single crossing
  // and the nearest edge decides, at y = 1 and distance 11.
  const Case cases[] = {
      {"square across the ray", {50, 50}, square, {0, 1, 0, -2}, true, {0, 2, 0}, 12},
      {"its plane facing the other way", {50, 50}, square, {0, -1, 0, 2}, true, {0, 2, 0}, 12},
      {"beside, inside the rectangle", {50, 50}, {{0.2f, 2, -1}, {1, 2, -1}, {1, 2, 1}, {0.2f, 2, 1}},
       {0, 1, 0, -2}, true, {0.2f, 2, 0}, 12},
      {"beside, outside the rectangle", {50, 50}, {{0.3f, 2, -1}, {1, 2, -1}, {1, 2, 1}, {0.3f, 2, 1}},
       {0, 1, 0, -2}, false, {}, 0},
      {"in the notch of an L", {50, 50}, ell, {0, 1, 0, -2}, false, {}, 0},
      // The window point (-0.5, 0.5) is (-1.25, 0, -1.25) on the target plane.
      {"in the arm of an L", {25, 25}, ell, {0, 1, 0, -2}, true, {-1.25f, 2, -1.25f}, 12},
      {"edge on: the nearest edge", {50, 50}, {{0, 1, -1}, {0, 3, -1}, {0, 3, 1}, {0, 1, 1}}, {1, 0, 0, 0}, true,
       {0, 1, 0}, 11},
      {"beyond the far plane", {50, 50}, {{-1, 5, -1}, {1, 5, -1}, {1, 5, 1}, {-1, 5, 1}}, {0, 1, 0, -5}, false,
       {}, 0},
  };
  for (const Case& c : cases) {
    const CTarnMouse mouse = Prepared(CTarnCamera(), c.point);
    std::vector<const CPoint3f*> vertices;
    // The function takes pointers to the vertices, not the points themselves. They refer to the
    // corners in the table, which outlive the call; iterating by value would leave pointers to a
    // copy that is gone.
    for (const CPoint3f& v : c.corners) vertices.push_back(&v);
    float d = -7;
    CPoint3f p(9, 9, 9);
    ASSERT_EQ(mouse.HitPolygon(int(vertices.size()), vertices.data(), c.plane, d, p), c.hit ? TRUE : FALSE)
        << c.what;
    if (c.hit) {
      ExpectPoint(p, c.at, c.what);
      EXPECT_NEAR(d, c.distance, kTol) << c.what;
    } else {
      EXPECT_EQ(d, -7) << c.what;
      EXPECT_EQ(p, CPoint3f(9, 9, 9)) << c.what;
    }
  }
  // Fewer than three vertices: a caller error and no hit.
  const CTarnMouse mouse = Prepared(CTarnCamera(), CPoint(50, 50));
  // Two corners enclose no area. The call is reported once and refused before any output is
  // written, so the distance keeps its starting value.
  const CPoint3f* two[] = {&square[0], &square[1]};
  plat::AssertCapture cap;
  float d = -7;
  CPoint3f p;
  EXPECT_FALSE(mouse.HitPolygon(2, two, CPlane3f(0, 1, 0, -2), d, p));
  EXPECT_EQ(d, -7);
  EXPECT_EQ(cap.Count(), 1u);
}

}  // namespace
