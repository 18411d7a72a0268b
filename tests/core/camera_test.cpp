// The camera model: defaults, the clamping setters, the angle setters under
// each kind of view, type changes, iso views, resets, copies by mask,
// comparison and the names of projections and view kinds.
#include "tarn/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "plat/afx.h"

namespace {

// Derived angles and vectors pass through single-precision sines and cosines, so they are compared
// within this tolerance.
constexpr float kTol = 1e-5f;
// The elevation in degrees of a direction whose x, y and z are equal in size: asin(1 / sqrt(3)),
// about 35.264.
constexpr float kIsoElevation = 35.264389f;

CAngle Deg(float d) { return CAngle(CAngle::degrees, d); }
float DegOf(const CAngle& a) { return a.Get(CAngle::degrees); }

void ExpectVector(const CUnitV3f& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, kTol) << what;
  EXPECT_NEAR(v.y, y, kTol) << what;
  EXPECT_NEAR(v.z, z, kTol) << what;
}

// A camera of `type` reached from the default one.
CTarnCamera CameraOf(DWORD type) {
  CTarnCamera c;
  c.CamType(type);
  return c;
}

TEST(Camera, NewCameraIsAnOrthographicLookAtAtTheOrigin) {
  CTarnCamera c;
  EXPECT_EQ(c.CamType(), 0x00010000u);
  // Projection() returns the mask of all types sharing the projection, here bits 10 to 20, and
  // MoveType() the mask of all types sharing the view kind: bits 6, 16 and 27 for look-at. The
  // camera's own type, bit 16, lies in both, and its row is 16 - 10 = 6.
  EXPECT_EQ(c.Projection(), 0x001FFC00u);
  EXPECT_EQ(c.MoveType(), 0x08010040u);
  EXPECT_EQ(c.TypeRow(), 6);
  EXPECT_EQ(c.MoveMode(), CTarnCamera::kTranslate);
  EXPECT_EQ(c.MoveCursorId(), 507u);
  EXPECT_EQ(c.IsoIndex(), 1);
  EXPECT_EQ(c.Target(), CPoint3f());
  EXPECT_EQ(c.RotationCenter(), CPoint3f());
  // The lengths follow from a data space of 5: the eye distance is 2 * 5, the width 5, and hither
  // and yon lie 0.8 * 5 = 4 before and behind the target.
  EXPECT_EQ(c.EyeDistance(), 10.0f);
  EXPECT_EQ(c.Width(), 5.0f);
  EXPECT_EQ(c.Aspect(), 1.0f);
  EXPECT_EQ(c.Hither(), -4.0f);
  EXPECT_EQ(c.Yon(), 4.0f);
  EXPECT_EQ(DegOf(c.Plan()), 0.0f);
  EXPECT_EQ(DegOf(c.Elevation()), 0.0f);
  EXPECT_EQ(DegOf(c.Roll()), 0.0f);
  EXPECT_EQ(c.SkewX(), CAngle());  // not oblique
  EXPECT_EQ(c.SkewY(), CAngle());
  ExpectVector(c.Side(), 1, 0, 0, "side");
  ExpectVector(c.Up(), 0, 0, -1, "up");
  ExpectVector(c.Eye(), 0, 1, 0, "eye");
  // The eye vector points from the viewer to the target, so the eye point is found by going back
  // along it: (0, 0, 0) - 10 * (0, 1, 0) = (0, -10, 0).
  const CPoint3f eyePoint = c.Target() - c.EyeDistance() * c.Eye();
  EXPECT_NEAR(eyePoint.y, -10.0f, kTol);
  EXPECT_EQ(c.Name(), nullptr);
  EXPECT_FALSE(c.Dialogue(0));
  EXPECT_EQ(std::memcmp(&c.Guid(), &CLSID_TarnCamera, sizeof(GUID)), 0);
  EXPECT_EQ(c.GetRuntimeClass()->m_wSchema, 1u);

  // The default skews, seen through the oblique kinds.
  CTarnCamera oblique = CameraOf(0x08000000);  // oblique look-at
  // 19.47122 degrees is asin(1/3). The default camera above stores the same skews but reports
  // zero, because the getters answer for the current type.
  EXPECT_NEAR(DegOf(oblique.SkewX()), 19.47122f, 1e-4f);
  EXPECT_NEAR(DegOf(oblique.SkewY()), 19.47122f, 1e-4f);
  // The axonometric type has a skew of its own in X, apart from the oblique one, and reports none
  // in Y.
  CTarnCamera axon = CameraOf(CTarnCamera::kAxonometric);
  EXPECT_EQ(DegOf(axon.SkewX()), -45.0f);
  EXPECT_EQ(axon.SkewY(), CAngle());
}

// Each case applies one setter to a new camera and reads the result back. The limits depend on the
// other fields: at the default eye distance of 10 the width may run from 0.001 * 10 = 0.01 to 10 *
// 10 = 100, while the smallest eye distance depends on the width and on hither.
TEST(Camera, SettersClampAndAssertAsDocumented) {
  struct Case {
    const char* what;
    std::function<void(CTarnCamera&)> set;
    std::function<float(const CTarnCamera&)> get;
    float expected;
    std::size_t asserts;
  };
  const auto width = [](const CTarnCamera& c) { return c.Width(); };
  const auto eye = [](const CTarnCamera& c) { return c.EyeDistance(); };
  const auto aspect = [](const CTarnCamera& c) { return c.Aspect(); };
  const Case cases[] = {
      {"width above 10 eye distances", [](CTarnCamera& c) { c.Width(1000); }, width, 100.0f, 0},
      {"width below 0.001 eye distance", [](CTarnCamera& c) { c.Width(0.001f); }, width, 0.01f, 0},
      {"width inside the range", [](CTarnCamera& c) { c.Width(7); }, width, 7.0f, 0},
      {"eye distance clear of the near plane", [](CTarnCamera& c) { c.EyeDistance(0); }, eye, 4.05f, 0},
      {"eye distance at a tenth of the width",
       [](CTarnCamera& c) {
         // Two lower limits apply to the eye distance. With hither at -4 the near plane decides:
         // 0.01 * 5 + 4 = 4.05. With hither at 2 that limit falls to 0.05 - 2 = -1.95, so a tenth
         // of the width takes over: 0.1 * 5 = 0.5.
         c.Hither(2);
         c.EyeDistance(0.1f);
       },
       eye, 0.5f, 0},
      {"eye distance kept", [](CTarnCamera& c) { c.EyeDistance(20); }, eye, 20.0f, 0},
      {"hither and yon stored as given",
       [](CTarnCamera& c) {
         // Yon ends up in front of hither here, and neither setter corrects the order or asserts;
         // the getter adds the two so that one number checks both.
         c.Hither(-100);
         c.Yon(-200);
       },
       [](const CTarnCamera& c) { return c.Hither() + c.Yon(); }, -300.0f, 0},
      {"aspect 0", [](CTarnCamera& c) { c.Aspect(0); }, aspect, 0.01f, 1},
      {"aspect negative", [](CTarnCamera& c) { c.Aspect(-2); }, aspect, 0.01f, 1},
      {"aspect positive", [](CTarnCamera& c) { c.Aspect(0.5f); }, aspect, 0.5f, 0},
  };
  for (const Case& k : cases) {
    // The capture exists before the camera is made, so an assertion raised by the constructor
    // would be counted too.
    plat::AssertCapture cap;
    CTarnCamera c;
    k.set(c);
    EXPECT_NEAR(k.get(c), k.expected, 1e-6f) << k.what;
    // A wrong count has to end the test here, since the first report is read next and the list
    // could be empty.
    ASSERT_EQ(cap.Count(), k.asserts) << k.what;
    if (k.asserts) {
      EXPECT_EQ(cap.Reports()[0].file, "camera") << k.what;
    }
  }
}

// There are three behaviours: look-at and walk kinds store the angle as given, without wrapping
// (-400 stays -400); fixed views refuse it with one assertion; isometric and axonometric views
// silently keep the angles their kind prescribes. Axonometric still accepts a plan, since only its
// elevation and roll are held.
TEST(Camera, AngleSettersFollowTheKindOfView) {
  struct Case {
    const char* what;
    DWORD type;
    int which;  // 0 plan, 1 elevation, 2 roll
    float value;
    float plan, elevation, roll;  // effective angles afterwards
    std::size_t asserts;
  };
  const Case cases[] = {
      {"look-at plan", 0x00010000, 0, 30, 30, 0, 0, 0},
      {"look-at elevation", 0x00010000, 1, 20, 0, 20, 0, 0},
      {"look-at roll", 0x00010000, 2, 10, 0, 0, 10, 0},
      {"walk plan", 0x00000100, 0, -400, -400, 0, 0, 0},
      {"fixed front plan", 0x00000004, 0, 30, 0, 0, 0, 1},
      {"fixed plan elevation", 0x00200000, 1, 30, 0, 90, 0, 1},
      {"fixed right roll", 0x00008000, 2, 30, 270, 0, 0, 1},
      {"isometric plan stays on the iso view", CTarnCamera::kIsometric, 0, 30, 45, kIsoElevation, 0, 0},
      {"isometric elevation stays on the iso view", CTarnCamera::kIsometric, 1, -60, 45, kIsoElevation, 0, 0},
      {"isometric roll is ignored", CTarnCamera::kIsometric, 2, 30, 45, kIsoElevation, 0, 0},
      {"axonometric plan", CTarnCamera::kAxonometric, 0, 30, 30, 90, 0, 0},
      {"axonometric elevation is ignored", CTarnCamera::kAxonometric, 1, 30, 0, 90, 0, 0},
      {"axonometric roll is ignored", CTarnCamera::kAxonometric, 2, 30, 0, 90, 0, 0},
  };
  for (const Case& k : cases) {
    CTarnCamera c = CameraOf(k.type);  // the isometric one takes iso view 0 (+x +y +z)
    // Kept for the refused calls: after an assertion the viewing direction must be exactly what it
    // was, hence the comparison without a tolerance below.
    const CUnitV3f eyeBefore = c.Eye();
    plat::AssertCapture cap;
    if (k.which == 0) c.Plan(Deg(k.value));
    if (k.which == 1) c.Elevation(Deg(k.value));
    if (k.which == 2) c.Roll(Deg(k.value));
    EXPECT_NEAR(DegOf(c.Plan()), k.plan, kTol) << k.what;
    EXPECT_NEAR(DegOf(c.Elevation()), k.elevation, kTol) << k.what;
    EXPECT_NEAR(DegOf(c.Roll()), k.roll, kTol) << k.what;
    ASSERT_EQ(cap.Count(), k.asserts) << k.what;
    if (k.asserts) {
      EXPECT_EQ(cap.Reports()[0].file, "camera") << k.what;
      EXPECT_EQ(c.Eye(), eyeBefore) << k.what;
    }
  }

  // Under the isometric type the stored plan and elevation are put on the iso
  // view as well: a later look-at type starts from there.
  CTarnCamera iso = CameraOf(CTarnCamera::kIsometric);
  // FALSE selects the index without storing its angles. The plan call that follows discards the 30
  // and stores the angles of iso view 2, plan 135, which the look-at type then shows as its own.
  iso.SetIso(2, FALSE);
  iso.Plan(Deg(30));
  iso.CamType(0x00010000);
  EXPECT_NEAR(DegOf(iso.Plan()), 135.0f, kTol);
  EXPECT_NEAR(DegOf(iso.Elevation()), kIsoElevation, kTol);
}

TEST(Camera, VectorsAreARotationOfTheCanonicalFrame) {
  struct Case {
    float plan, elevation, roll;
  };
  // The cases take each angle alone at 90 degrees, then mixtures with negative angles, an
  // elevation close to the vertical and a plan beyond a full turn.
  const Case cases[] = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {30, 20, 10}, {-135, -60, 200}, {400, 89, -45}};
  for (const Case& k : cases) {
    CTarnCamera c;
    c.Plan(Deg(k.plan));
    c.Elevation(Deg(k.elevation));
    c.Roll(Deg(k.roll));
    const CUnitV3f side = c.Side(), up = c.Up(), eye = c.Eye();
    const std::string what = std::to_string(k.plan) + "/" + std::to_string(k.elevation) + "/" + std::to_string(k.roll);
    // Unit lengths, right angles and side x up = eye together make the three vectors a
    // right-handed frame. A mirrored frame would pass the length and angle checks and fail only
    // the cross product.
    EXPECT_NEAR(side.Length(), 1.0f, kTol) << what;
    EXPECT_NEAR(up.Length(), 1.0f, kTol) << what;
    EXPECT_NEAR(eye.Length(), 1.0f, kTol) << what;
    EXPECT_NEAR(Dot(side, up), 0.0f, kTol) << what;
    EXPECT_NEAR(Dot(side, eye), 0.0f, kTol) << what;
    const CUnitV3f cross = Cross(side, up);
    ExpectVector(cross, eye.x, eye.y, eye.z, what + " side x up = eye");
    // Plan turns from +y toward +x, elevation lifts toward +z; roll leaves the eye.
    const float p = k.plan * 0.017453292f, e = k.elevation * 0.017453292f;
    // Traced by hand: plan 90 gives (1, 0, 0) and elevation 90 gives (0, 0, 1). Roll does not
    // appear in the formula, so a roll that moved the eye vector would fail here.
    ExpectVector(eye, std::cos(e) * std::sin(p), std::cos(e) * std::cos(p), std::sin(e), what + " eye");
  }
  CTarnCamera rolled;
  rolled.Roll(Deg(90));
  // A quarter roll exchanges the two screen axes: side becomes the reverse of the unrolled up (0,
  // 0, -1), and up becomes the unrolled side (1, 0, 0).
  ExpectVector(rolled.Side(), 0, 0, 1, "rolled side");
  ExpectVector(rolled.Up(), 1, 0, 0, "rolled up");

  // Raw vectors use the stored angles, the others the effective ones.
  CTarnCamera iso;
  // The plan has to be set before the type, because the isometric type would replace it with the
  // angle of its iso view. This way the stored plan stays 10 while the effective one is 45, and
  // the raw and the normal vectors differ.
  iso.Plan(Deg(10));
  iso.CamType(CTarnCamera::kIsometric);
  iso.UpdateVectors(TRUE);
  ExpectVector(iso.Eye(), std::sin(10 * 0.017453292f), std::cos(10 * 0.017453292f), 0, "raw");
  // Without the argument the effective angles are used again, so z rises from 0 to sin(35.264) =
  // 0.577.
  iso.UpdateVectors();
  EXPECT_NEAR(iso.Eye().z, std::sin(kIsoElevation * 0.017453292f), kTol);
}

// Each case prepares a camera, changes its type and checks what the change derives: the effective
// angles, the move mode and the cursor. A move mode that the new kind does not offer falls back to
// translate, and a type without exactly one bit becomes the default type with an assertion.
TEST(Camera, TypeChangesSetTheAnglesOfTheNewKind) {
  struct Case {
    const char* what;
    std::function<void(CTarnCamera&)> before;
    DWORD type;
    DWORD expectType;
    float plan, elevation, roll;  // effective afterwards
    UINT moveMode;
    UINT cursor;
    std::size_t asserts;
  };
  // With plan 200 and elevation -30 the eye vector is about (-0.30, -0.81, -0.5). All three signs
  // are negative, so the isometric type picks the octant at plan 225 and elevation -35.264.
  const auto aimedLookAt = [](CTarnCamera& c) {
    c.Plan(Deg(200));
    c.Elevation(Deg(-30));
    c.Roll(Deg(15));
  };
  const Case cases[] = {
      {"perspective plan view", nullptr, 0x00000001, 0x00000001, 0, 90, 0, CTarnCamera::kTranslate, 507, 0},
      {"fixed view drops the roll", aimedLookAt, 0x00000008, 0x00000008, 180, 0, 0, CTarnCamera::kTranslate, 507, 0},
      {"trackball keeps the angles", aimedLookAt, 0x00080000, 0x00080000, 200, -30, 15, CTarnCamera::kTranslate, 507, 0},
      {"isometric takes the octant of the current view", aimedLookAt, CTarnCamera::kIsometric,
       CTarnCamera::kIsometric, 225, -kIsoElevation, 0, CTarnCamera::kTranslate, 507, 0},
      {"axonometric looks straight down", aimedLookAt, CTarnCamera::kAxonometric, CTarnCamera::kAxonometric, 200,
       90, 0, CTarnCamera::kTranslate, 507, 0},
      {"orbit falls back to translate under axonometric",
       [](CTarnCamera& c) {
         // Set while the camera is still a look-at, where orbit is offered; the same order is
         // needed for the other move modes prepared below.
         c.SetMoveMode(CTarnCamera::kOrbit);
         c.Plan(Deg(30));
       },
       CTarnCamera::kAxonometric, CTarnCamera::kAxonometric, 30, 90, 0, CTarnCamera::kTranslate, 507, 0},
      {"rotate is kept by walk and takes its cursor", [](CTarnCamera& c) { c.SetMoveMode(CTarnCamera::kRotate); },
       0x00040000, 0x00040000, 0, 0, 0, CTarnCamera::kRotate, 509, 0},
      {"approach needs a perspective type",
       [](CTarnCamera& c) {
         // The perspective type comes first because approach is not offered by the default
         // orthographic look-at.
         c.CamType(0x00000040);
         c.SetMoveMode(CTarnCamera::kApproach);
       },
       0x00010000, 0x00010000, 0, 0, 0, CTarnCamera::kTranslate, 507, 0},
      {"walk falls back to translate in a fixed view",
       [](CTarnCamera& c) {
         // Bit 29 is the oblique walk kind (29 - 21 = row 8), which offers the walk mode; the
         // target type, bit 12, is the orthographic front view (12 - 10 = row 2).
         c.CamType(0x20000000);
         c.SetMoveMode(CTarnCamera::kWalk);
       },
       0x00001000, 0x00001000, 0, 0, 0, CTarnCamera::kTranslate, 507, 0},
      {"no single bit gives the default type", [](CTarnCamera& c) { c.CamType(0x00000040); }, 0x00000003,
       CTarnCamera::kDefaultType, 0, 0, 0, CTarnCamera::kTranslate, 507, 1},
      {"no bit gives the default type", [](CTarnCamera& c) { c.CamType(0x00000040); }, 0, CTarnCamera::kDefaultType,
       0, 0, 0, CTarnCamera::kTranslate, 507, 1},
  };
  for (const Case& k : cases) {
    CTarnCamera c;
    // A case given nullptr holds an empty function, and calling that would throw.
    if (k.before) k.before(c);
    // The capture starts after the preparation, so only assertions from the type change itself are
    // counted.
    plat::AssertCapture cap;
    c.CamType(k.type);
    EXPECT_EQ(c.CamType(), k.expectType) << k.what;
    // Whatever type results, its own bit must lie in the mask of its view kind.
    EXPECT_NE(c.MoveType() & c.CamType(), 0u) << k.what;
    EXPECT_NEAR(DegOf(c.Plan()), k.plan, kTol) << k.what;
    EXPECT_NEAR(DegOf(c.Elevation()), k.elevation, kTol) << k.what;
    EXPECT_NEAR(DegOf(c.Roll()), k.roll, kTol) << k.what;
    EXPECT_EQ(c.MoveMode(), k.moveMode) << k.what;
    EXPECT_EQ(c.MoveCursorId(), k.cursor) << k.what;
    EXPECT_EQ(cap.Count(), k.asserts) << k.what;
  }

  CTarnCamera plan;
  plan.CamType(0x00000001);
  // The plan view looks along +z with +y up on the screen, so its eye point lies on the -z side of
  // the target.
  ExpectVector(plan.Eye(), 0, 0, 1, "plan eye");
  ExpectVector(plan.Up(), 0, 1, 0, "plan up");
  ExpectVector(plan.Side(), 1, 0, 0, "plan side");
}

// The corner cache is made visible by asking for the corners with a second map: an answer equal to
// the first can only come from the cache, since the swapped map exchanges x and y and gives
// another corner. The plan is set before the first request so that nothing but the type call
// stands between the two.
TEST(Camera, SettingTheCurrentTypeChangesNothingNotEvenTheCaches) {
  const CUnitV3f identity[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const CUnitV3f swapped[3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  CTarnCamera c;
  c.Plan(Deg(30));
  const CPoint3f first = c.FrustumVerts(identity)[0];
  c.CamType(c.CamType());
  // Still the cached corners of the identity map, not those of the new map.
  EXPECT_EQ(c.FrustumVerts(swapped)[0], first);
  EXPECT_NEAR(DegOf(c.Plan()), 30.0f, kTol);
  // A real change of type drops the cache, and only now does the swapped map take effect.
  c.CamType(0x00020000);
  EXPECT_NE(c.FrustumVerts(swapped)[0], first);
}

TEST(Camera, IsoViewsFollowTheirLabels) {
  for (int index = 0; index < CTarnCamera::kIsoCount; ++index) {
    CTarnCamera c = CameraOf(CTarnCamera::kIsometric);
    c.SetIso(index, TRUE);
    EXPECT_EQ(c.IsoIndex(), index);
    const std::string label = static_cast<const char*>(CTarnCamera::IsoLabel(index));
    // Labels look like "-x -y +z", with the three signs at positions 0, 3 and 6. The length is
    // checked first so that those positions can be read.
    ASSERT_EQ(label.size(), 8u) << index;
    const CUnitV3f eye = c.Eye();
    // Both sides are booleans: a minus sign in the label must go with a negative component, and a
    // plus sign with one that is not negative.
    EXPECT_EQ(label[0] == '-', eye.x < 0) << label;
    EXPECT_EQ(label[3] == '-', eye.y < 0) << label;
    EXPECT_EQ(label[6] == '-', eye.z < 0) << label;
    EXPECT_NEAR(std::fabs(eye.x), std::fabs(eye.y), kTol) << label;
    EXPECT_NEAR(std::fabs(eye.x), std::fabs(eye.z), kTol) << label;
    // The next index is selected, wrapping from 7 to 0, and IsoAxisReset must then settle on that
    // same index. If it still saw the vectors of the previous view, it would go back to the old
    // one.
    c.SetIso((index + 1) % 8, FALSE);
    c.IsoAxisReset();
    EXPECT_EQ(c.IsoIndex(), (index + 1) % 8) << "the vectors follow the index";
  }

  CTarnCamera c;
  // This camera is a look-at, whose effective angles are the stored ones, so the exact 225 shows
  // that TRUE wrote the view's plan and elevation into the camera.
  c.SetIso(3, TRUE);
  EXPECT_EQ(DegOf(c.Plan()), 225.0f);
  EXPECT_NEAR(DegOf(c.Elevation()), kIsoElevation, kTol);
  c.IsoAxisReset();
  EXPECT_EQ(c.IsoIndex(), 3);
  EXPECT_EQ(CTarnCamera::IsoLabel(3), "-x -y +z");

  plat::AssertCapture cap;
  // These are the first indices outside 0 to 7 on either side. Each asserts once and leaves both
  // the index and the angles alone.
  c.SetIso(8, TRUE);
  c.SetIso(-1, TRUE);
  EXPECT_EQ(cap.Count(), 2u);
  EXPECT_EQ(c.IsoIndex(), 3);
  EXPECT_EQ(DegOf(c.Plan()), 225.0f);
}

TEST(Camera, ResetsFitTheDataSpace) {
  CTarnCamera tall;
  // The aspect must be set before the reset, which reads it: at 0.5 the width becomes 5 / 0.5 =
  // 10, while at 2 below it stays 5. Eye distance, hither and yon depend on the data space alone.
  tall.Aspect(0.5f);
  tall.ResetDataSpace(5);
  EXPECT_EQ(tall.Width(), 10.0f);
  EXPECT_EQ(tall.EyeDistance(), 10.0f);
  EXPECT_EQ(tall.Hither(), -4.0f);
  EXPECT_EQ(tall.Yon(), 4.0f);
  CTarnCamera wide;
  wide.Aspect(2);
  wide.ResetDataSpace(5);
  EXPECT_EQ(wide.Width(), 5.0f);

  struct Case {
    DWORD type;
    DWORD expectType;
    float plan, elevation;
    std::size_t asserts;
  };
  const Case cases[] = {
      {0x00000001, 0x00000001, 0, 90, 0},
      {0x00004000, 0x00004000, 90, 0, 0},
      {CTarnCamera::kIsometric, CTarnCamera::kIsometric, 315, kIsoElevation, 0},
      {CTarnCamera::kAxonometric, CTarnCamera::kAxonometric, 315, 90, 0},
      {0x00000300, CTarnCamera::kDefaultType, 0, 0, 1},
  };
  for (const Case& k : cases) {
    CTarnCamera c;
    // Fields are moved away from their reset values so that one the reset forgets shows up. The
    // type comes first because the later setters depend on it: an oblique walk offers the walk
    // mode, accepts plan and roll, and takes the skews.
    c.CamType(0x20000000);
    c.SetMoveMode(CTarnCamera::kWalk);
    c.Target(CPoint3f(1, 2, 3));
    c.RotationCenter(CPoint3f(4, 5, 6));
    c.Aspect(0.5f);
    c.Plan(Deg(11));
    c.Roll(Deg(12));
    c.SkewX(Deg(3));
    c.SkewY(Deg(4));
    c.SetIso(6, FALSE);
    c.Name(L"kept");
    // Starts after the set-up, so the count belongs to ResetAll alone.
    plat::AssertCapture cap;
    c.ResetAll(3, k.type);
    EXPECT_EQ(cap.Count(), k.asserts) << k.type;
    EXPECT_EQ(c.CamType(), k.expectType);
    EXPECT_EQ(c.MoveMode(), CTarnCamera::kTranslate);
    EXPECT_EQ(c.Aspect(), 1.0f);
    // The width shows that the aspect is reset before it is used: the old aspect of 0.5 would have
    // given 3 / 0.5 = 6. The eye distance is 2 * 3, and the two planes lie at 0.8 * 3 = 2.4.
    EXPECT_EQ(c.Width(), 3.0f);
    EXPECT_EQ(c.EyeDistance(), 6.0f);
    EXPECT_NEAR(c.Hither(), -2.4f, 1e-6f);
    EXPECT_NEAR(c.Yon(), 2.4f, 1e-6f);
    EXPECT_EQ(c.Target(), CPoint3f());
    EXPECT_EQ(c.RotationCenter(), CPoint3f());
    EXPECT_EQ(c.IsoIndex(), 1);
    EXPECT_STREQ(c.Name(), L"kept");
    // The stored angles are those of the row; for the isometric type they
    // match the effective ones of iso view 1.
    CTarnCamera lookAt;
    // Leaving out the type bit keeps this camera a look-at, and a look-at reports stored angles
    // unchanged. Read directly from an isometric camera, the plan would be that of the iso view
    // whatever was stored.
    lookAt.Copy(c, CTarnCamera::kCopyAll & ~CTarnCamera::kCopyType);
    EXPECT_NEAR(DegOf(lookAt.Plan()), k.plan, kTol) << k.type;
    EXPECT_NEAR(DegOf(lookAt.Elevation()), k.elevation, kTol) << k.type;
    EXPECT_EQ(DegOf(lookAt.Roll()), 0.0f);
    CTarnCamera fresh;
    // The type is taken from the camera, not from the case, so the invalid 0x00000300 is compared
    // with a valid default reset. Equality leaves out the name, which the reset keeps.
    fresh.ResetAll(3, c.CamType());
    EXPECT_TRUE(c == fresh) << "every field comes from the reset";
  }
}

// Two cameras that differ in every stored field.
struct CopyFixture {
  CTarnCamera base;
  CTarnCamera source;
  CopyFixture() {
    source.CamType(CTarnCamera::kAxonometric);
    source.SkewX(Deg(-30));          // the axonometric skew
    source.CamType(0x08000000);      // oblique look-at, angles kept
    source.Plan(Deg(12));
    source.Elevation(Deg(34));
    source.Roll(Deg(5));
    source.SkewX(Deg(22));
    source.SkewY(Deg(11));
    // FALSE leaves the stored plan at 12 and the elevation at 34; TRUE would overwrite both with
    // the angles of iso view 5.
    source.SetIso(5, FALSE);
    source.Target(CPoint3f(1, 2, 3));
    source.RotationCenter(CPoint3f(7, 8, 9));
    source.EyeDistance(7);
    source.Width(4);
    source.Hither(-2);
    source.Yon(3);
    source.Aspect(0.75f);
    source.SetMoveMode(CTarnCamera::kOrbit);
    source.Name(L"source");
    source.EditFlags(0x0003);
    base.Name(L"base");
  }
};

TEST(Camera, CopyTakesExactlyTheFieldsOfTheMask) {
  // One bit for each field that takes part in the comparison of cameras; the name and the edit
  // flags are checked separately below.
  const DWORD compared[] = {
      CTarnCamera::kCopyType,          CTarnCamera::kCopyTarget,        CTarnCamera::kCopyPlan,
      CTarnCamera::kCopyElevation,     CTarnCamera::kCopyRoll,          CTarnCamera::kCopyEyeDistance,
      CTarnCamera::kCopyWidth,         CTarnCamera::kCopyHither,        CTarnCamera::kCopyYon,
      CTarnCamera::kCopyObliqueSkewX,  CTarnCamera::kCopyObliqueSkewY,  CTarnCamera::kCopyAxonSkew,
      CTarnCamera::kCopyRotationCenter, CTarnCamera::kCopyIsoIndex,     CTarnCamera::kCopyAspect,
  };
  for (DWORD bit : compared) {
    CopyFixture f;
    CTarnCamera c = f.base;
    // Two steps tie each bit to its field. Copying everything but the bit must leave the cameras
    // unequal, or another bit also copies that field; adding the bit alone must make them equal,
    // or the bit misses it.
    c.Copy(f.source, CTarnCamera::kCopyAll & ~bit);
    EXPECT_FALSE(c == f.source) << std::hex << bit << ": another bit copied the field";
    c.Copy(f.source, bit);
    EXPECT_TRUE(c == f.source) << std::hex << bit << ": the bit did not copy its field";
  }

  CopyFixture f;
  CTarnCamera c = f.base;
  // The name is copied alone, so the edit flags and the type must still be those of the base.
  c.Copy(f.source, CTarnCamera::kCopyName);
  EXPECT_STREQ(c.Name(), L"source");
  EXPECT_EQ(c.EditFlags(), 0);
  EXPECT_EQ(c.CamType(), CTarnCamera::kDefaultType);
  c.Copy(f.source, CTarnCamera::kCopyEditFlags);
  EXPECT_EQ(c.EditFlags(), 0x0003);

  // The type brings the move mode and its cursor.
  CTarnCamera typed = f.base;
  typed.Copy(f.source, CTarnCamera::kCopyType);
  EXPECT_EQ(typed.CamType(), 0x08000000u);
  // Bit 27 gives row 27 - 21 = 6, the same row as the default type: the projection changes but the
  // view kind does not.
  EXPECT_EQ(typed.TypeRow(), 6);
  EXPECT_EQ(typed.MoveMode(), CTarnCamera::kOrbit);
  EXPECT_EQ(typed.MoveCursorId(), 513u);
  // Without the type bit the move mode stays.
  CTarnCamera untyped = f.base;
  untyped.Copy(f.source, CTarnCamera::kCopyAll & ~CTarnCamera::kCopyType);
  EXPECT_EQ(untyped.MoveMode(), CTarnCamera::kTranslate);

  // Copies recompute what they derive.
  CTarnCamera derived = f.base;
  // Reading the eye vector first makes sure that vectors for plan 0 exist. The copy must then
  // replace them, or the second check would still see (0, 1, 0).
  ExpectVector(derived.Eye(), 0, 1, 0, "before");
  derived.Copy(f.source, CTarnCamera::kCopyPlan);
  ExpectVector(derived.Eye(), std::sin(12 * 0.017453292f), std::cos(12 * 0.017453292f), 0, "after");

  // Assignment, copy construction and Clone take everything.
  CTarnCamera assigned;
  assigned = f.source;
  EXPECT_TRUE(assigned == f.source);
  EXPECT_STREQ(assigned.Name(), L"source");
  EXPECT_EQ(assigned.MoveMode(), CTarnCamera::kOrbit);
  const CTarnCamera constructed(f.source);
  EXPECT_TRUE(constructed == f.source);
  // The fields are equal, but a copy is an object of its own with its own identity.
  EXPECT_NE(constructed.Identity(), f.source.Identity());
  CTarnObj* clone = f.source.Clone();
  // The class is confirmed before the downcast below, which does no check itself. The clone
  // belongs to the caller, who deletes it at the end.
  ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CTarnCamera)));
  const auto* cam = static_cast<CTarnCamera*>(clone);
  EXPECT_TRUE(*cam == f.source);
  EXPECT_STREQ(cam->Name(), L"source");
  EXPECT_EQ(cam->EditFlags(), 0x0003);
  EXPECT_EQ(cam->MoveMode(), CTarnCamera::kOrbit);
  delete clone;
}

TEST(Camera, EqualityIgnoresNameMoveModeCopyMaskAndCaches) {
  CTarnCamera a, b;
  // Name, flags, move mode and cached planes are all changed on one camera only, and the two must
  // still compare equal.
  a.Name(L"a");
  a.Flags(0x12);
  a.SetMoveMode(CTarnCamera::kOrbit);
  const CUnitV3f identity[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  (void)a.FrustumPlanes(identity);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  b.Yon(4.5f);
  EXPECT_TRUE(a != b);
  // Yon is put back first, so that the iso index, 0 against the default 1, is the only difference
  // left to find.
  b.Yon(4);
  b.SetIso(0, FALSE);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.Flags(), 0x12u);
}

TEST(Camera, NamesOfProjectionsAndViewKinds) {
  struct Row {
    const char* shortName;
    const char* longName;
  };
  // The position in this table is the row number that TypeRow() returns.
  const Row kinds[12] = {{"Plan", "Plan"},
                         {"Bottom", "Bottom"},
                         {"Front", "Front"},
                         {"Back", "Back"},
                         {"Left", "Left"},
                         {"Right", "Right"},
                         {"LookAt", "Look at, screen centered"},
                         {"LookAtCtr", "Look at, object centered"},
                         {"Walk", "Walk with camera"},
                         {"Trackball", "Trackball"},
                         {"Isometric", "Isometric"},
                         {"Axon", "Axonometric"}};
  const Row projections[3] = {{"Persp", "Perspective"}, {"Ortho", "Orthographic"}, {"Obl", "Oblique"}};
  const DWORD projectionMasks[3] = {CTarnCamera::kPerspective, CTarnCamera::kOrthographic, CTarnCamera::kOblique};
  for (int bit = 0; bit < 32; ++bit) {
    const DWORD type = 1u << bit;
    // Bits k, k+10 and k+21 share row k; bit 20 is isometric and bit 31 axonometric.
    const int row = bit == 20 ? 10 : bit == 31 ? 11 : bit < 10 ? bit : bit < 21 ? bit - 10 : bit - 21;
    const int projection = bit < 10 ? 0 : bit < 21 ? 1 : 2;
    CTarnCamera c = CameraOf(type);
    ASSERT_EQ(c.CamType(), type);
    EXPECT_EQ(c.TypeRow(), row) << bit;
    CString name;
    // One call does both: it writes the name into the string and returns the same mask as the call
    // without arguments.
    EXPECT_EQ(c.MoveType(name, TRUE), c.MoveType());
    EXPECT_EQ(name, kinds[row].shortName) << bit;
    c.MoveType(name, FALSE);
    EXPECT_EQ(name, kinds[row].longName) << bit;
    // Isometric, bit 20, counts as orthographic and axonometric, bit 31, as oblique, although both
    // have view kinds of their own.
    EXPECT_EQ(c.Projection(name, TRUE), projectionMasks[projection]) << bit;
    EXPECT_EQ(name, projections[projection].shortName) << bit;
    c.Projection(name, FALSE);
    EXPECT_EQ(name, projections[projection].longName) << bit;
  }
}

TEST(Camera, ValidTypesHaveExactlyOneBit) {
  EXPECT_FALSE(CTarnCamera::ValidateType(0));
  EXPECT_FALSE(CTarnCamera::ValidateType(0x3));
  EXPECT_FALSE(CTarnCamera::ValidateType(0xFFFFFFFF));
  // The highest and the lowest bit together: the top bit alone is a valid type, so it must not
  // hide a second one.
  EXPECT_FALSE(CTarnCamera::ValidateType(0x80000001));
  for (int bit = 0; bit < 32; ++bit) EXPECT_TRUE(CTarnCamera::ValidateType(1u << bit)) << bit;
}

}  // namespace
