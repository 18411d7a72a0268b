// The camera's interactive moves: each of the seven moves in the absolute and
// the relative form against cameras worked out by hand, the elevation clamp,
// the walk kind's remapping, the width and eye-distance limits, and the move
// cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "cursors.h"
#include "plat/cursor.h"
#include "tables.h"
#include "tarn/camera.h"
#include "tarn/mouse.h"

namespace {

constexpr float kTol = 1e-4f;
constexpr float kRad = 0.017453292f;

constexpr DWORD kOrthoLookAt = 0x00010000;
constexpr DWORD kPerspLookAt = 0x00000040;
constexpr DWORD kPerspWalk = 0x00000100;
constexpr DWORD kOrthoWalk = 0x00040000;

CAngle Deg(float d) { return CAngle(CAngle::degrees, d); }

// The viewing direction of plan p and elevation e (degrees).
CUnitV3f EyeOf(float p, float e) {
  return CUnitV3f(std::cos(e * kRad) * std::sin(p * kRad), std::cos(e * kRad) * std::cos(p * kRad),
                  std::sin(e * kRad));
}

struct Expected {
  CPoint3f target;
  float plan, elevation, eyeDistance, width;
};

void ExpectCamera(const CTarnCamera& c, const Expected& e, const std::string& what) {
  EXPECT_NEAR(c.Target().x, e.target.x, kTol) << what;
  EXPECT_NEAR(c.Target().y, e.target.y, kTol) << what;
  EXPECT_NEAR(c.Target().z, e.target.z, kTol) << what;
  EXPECT_NEAR(c.Plan().Get(CAngle::degrees), e.plan, kTol) << what;
  EXPECT_NEAR(c.Elevation().Get(CAngle::degrees), e.elevation, kTol) << what;
  EXPECT_NEAR(c.EyeDistance(), e.eyeDistance, kTol) << what;
  EXPECT_NEAR(c.Width(), e.width, kTol) << what;
}

CTarnCamera Camera(DWORD type, UINT mode) {
  CTarnCamera c;
  c.CamType(type);
  EXPECT_TRUE(c.SetMoveMode(mode)) << mode;
  return c;
}

// One step in a 100 by 100 view whose drag began at its centre, data space 5.
void Step(CTarnCamera& camera, const CTarnCamera& reference, CPoint point, BOOL relative,
          CPoint down = CPoint(50, 50)) {
  const CTarnMoveView view{CSize(100, 100), down, &reference, relative, 5.0f};
  CTarnMouse mouse(point);
  EXPECT_TRUE(camera.InteractiveMove(view, mouse));
}

// The eye point of the default camera, about which aim and walk turn.
const CPoint3f kEyePoint(0, -10, 0);

CPoint3f Turned(float plan, float elevation) { return kEyePoint + EyeOf(plan, elevation) * 10.0f; }

TEST(CameraMove, EachMoveInTheAbsoluteForm) {
  // Absolute: the point is reflected about the down point, (nx, ny) =
  // (-2 dx / 100, 2 dy / 100) for a drag by (dx, dy).
  struct Case {
    const char* what;
    DWORD type;
    UINT mode;
    CPoint point;
    Expected expected;
  } cases[] = {
      {"translate right: the scene follows", kOrthoLookAt, CTarnCamera::kTranslate, {70, 50}, {{-1, 0, 0}, 0, 0, 10, 5}},
      // Up on the screen is -z in the canonical frame.
      {"translate up", kOrthoLookAt, CTarnCamera::kTranslate, {50, 30}, {{0, 0, 1}, 0, 0, 10, 5}},
      {"zoom down a quarter height", kOrthoLookAt, CTarnCamera::kZoom, {50, 75}, {{}, 0, 0, 10, 5 / std::sqrt(10.0f)}},
      {"zoom down half the height", kOrthoLookAt, CTarnCamera::kZoom, {50, 100}, {{}, 0, 0, 10, 0.5f}},
      {"zoom up half the height", kOrthoLookAt, CTarnCamera::kZoom, {50, 0}, {{}, 0, 0, 10, 50}},
      {"rotate by a whole width", kOrthoLookAt, CTarnCamera::kRotate, {150, 50}, {{}, 360, 0, 10, 5}},
      {"rotate ignores the vertical", kOrthoLookAt, CTarnCamera::kRotate, {60, 70}, {{}, 36, 0, 10, 5}},
      {"orbit", kOrthoLookAt, CTarnCamera::kOrbit, {60, 70}, {{}, 36, 36, 10, 5}},
      {"approach", kPerspLookAt, CTarnCamera::kApproach, {50, 60}, {{}, 0, 0, 7, 3.5f}},
      // d = 10 - 1 * 5 * 3 = -5, raised to 0.01 * 5 + 4.
      {"approach stops at the eye-distance limit", kPerspLookAt, CTarnCamera::kApproach, {50, 100},
       {{}, 0, 0, 4.05f, 2.025f}},
      {"aim", kPerspWalk, CTarnCamera::kAim, {60, 40}, {Turned(36, -18), 36, -18, 10, 5}},
      {"rotate on the walk kind aims without tilting", kPerspWalk, CTarnCamera::kRotate, {60, 40},
       {Turned(36, 0), 36, 0, 10, 5}},
  };
  for (const Case& c : cases) {
    CTarnCamera camera = Camera(c.type, c.mode);
    const CTarnCamera reference(camera);
    Step(camera, reference, c.point, FALSE);
    ExpectCamera(camera, c.expected, c.what);
    // Steps with the mouse where it is recompute the same camera.
    Step(camera, reference, c.point, FALSE);
    ExpectCamera(camera, c.expected, std::string(c.what) + ", again");
  }
}

TEST(CameraMove, TheAbsoluteFormMeasuresFromTheDownPoint) {
  CTarnCamera camera = Camera(kOrthoLookAt, CTarnCamera::kOrbit);
  const CTarnCamera reference(camera);
  // Down at (20, 30), moved by (10, -20): (nx, ny) = (-0.2, -0.4).
  Step(camera, reference, CPoint(30, 10), FALSE, CPoint(20, 30));
  ExpectCamera(camera, {{}, 36, -36, 10, 5}, "orbit from another down point");

  // The mouse is used up: its screen point is the reflected one.
  const CTarnMoveView view{CSize(100, 100), CPoint(20, 30), &reference, FALSE, 5.0f};
  CTarnMouse mouse(CPoint(30, 10));
  camera.InteractiveMove(view, mouse);
  EXPECT_EQ(mouse.ScreenPt(), CPoint(40, 70));
}

TEST(CameraMove, EachMoveInTheRelativeForm) {
  // Relative: (x, y) = (2 px / 100 - 1, 1 - 2 py / 100), used cubed.
  struct Case {
    const char* what;
    DWORD type;
    UINT mode;
    CPoint point;
    Expected expected;
  } cases[] = {
      {"translate drifts against the offset", kOrthoLookAt, CTarnCamera::kTranslate, {75, 50},
       {{-0.3125f, 0, 0}, 0, 0, 10, 5}},
      {"zoom", kOrthoLookAt, CTarnCamera::kZoom, {50, 25}, {{}, 0, 0, 10, 5.46875f}},
      {"rotate", kOrthoLookAt, CTarnCamera::kRotate, {75, 25}, {{}, 11.25f, 0, 10, 5}},
      {"orbit", kOrthoLookAt, CTarnCamera::kOrbit, {75, 25}, {{}, 11.25f, -5.625f, 10, 5}},
      {"approach", kPerspLookAt, CTarnCamera::kApproach, {50, 25}, {{}, 0, 0, 10.15625f, 5.078125f}},
      {"aim", kPerspWalk, CTarnCamera::kAim, {75, 25}, {Turned(5.625f, -2.75f), 5.625f, -2.75f, 10, 5}},
  };
  for (const Case& c : cases) {
    CTarnCamera camera = Camera(c.type, c.mode);
    const CTarnCamera reference(camera);
    Step(camera, reference, c.point, TRUE);
    ExpectCamera(camera, c.expected, c.what);
  }
}

TEST(CameraMove, RelativeStepsAtTheCentreChangeNothingButWalkLevels) {
  const struct {
    DWORD type;
    UINT mode;
  } moves[] = {
      {kOrthoLookAt, CTarnCamera::kTranslate}, {kOrthoLookAt, CTarnCamera::kZoom},
      {kOrthoLookAt, CTarnCamera::kRotate},    {kOrthoLookAt, CTarnCamera::kOrbit},
      {kPerspLookAt, CTarnCamera::kApproach},  {kPerspWalk, CTarnCamera::kAim},
  };
  for (const auto& m : moves) {
    CTarnCamera camera = Camera(m.type, m.mode);
    camera.Elevation(Deg(20));
    camera.Target(CPoint3f(1, 2, 3));
    const CTarnCamera reference(camera);
    Step(camera, reference, CPoint(50, 50), TRUE);
    ExpectCamera(camera, {reference.Target(), 0, 20, reference.EyeDistance(), reference.Width()},
                 "mode " + std::to_string(m.mode));
  }
  CTarnCamera walker = Camera(kPerspWalk, CTarnCamera::kWalk);
  walker.Elevation(Deg(20));
  walker.UpdateVectors();
  const CTarnCamera reference(walker);
  Step(walker, reference, CPoint(50, 50), TRUE);
  EXPECT_EQ(walker.Elevation(), Deg(0));
  EXPECT_EQ(walker.Plan(), Deg(0));
}

// Walking goes at a rate in both forms: forward with the vertical offset,
// turning about the eye point with the horizontal one in the walk mode.
TEST(CameraMove, WalkMovesAndTurnsAtARate) {
  // At (75, 25): (x, y) = (0.5, 0.5): forward by 0.5 * 5 * 0.02 = 0.05,
  // then a turn of 1.5° about the eye point (0, -9.95, 0).
  const float turn = 1.5f * kRad;
  const Expected walked{{10 * std::sin(turn), -9.95f + 10 * std::cos(turn), 0}, 1.5f, 0, 10, 5};
  for (BOOL relative : {FALSE, TRUE}) {
    CTarnCamera camera = Camera(kPerspWalk, CTarnCamera::kWalk);
    const CTarnCamera reference(camera);
    Step(camera, reference, CPoint(75, 25), relative);
    ExpectCamera(camera, walked, relative ? "walk, relative" : "walk, absolute");
  }
  // Approach on the walk kind walks without turning, whatever the
  // horizontal offset: at (90, 30), forward by 0.4 * 5 * 0.02.
  for (BOOL relative : {FALSE, TRUE}) {
    CTarnCamera camera = Camera(kPerspWalk, CTarnCamera::kApproach);
    const CTarnCamera reference(camera);
    Step(camera, reference, CPoint(90, 30), relative);
    ExpectCamera(camera, {{0, 0.04f, 0}, 0, 0, 10, 5}, "approach on the walk kind");
    EXPECT_EQ(camera.MoveMode(), CTarnCamera::kApproach);
  }
}

// Approach on the walk kind levels the elevation without a turn to recompute
// the vectors: they follow the level elevation at their next use.
TEST(CameraMove, WalkingLevelsTheViewingDirection) {
  CTarnCamera camera = Camera(kPerspWalk, CTarnCamera::kApproach);
  camera.Elevation(Deg(30));
  camera.UpdateVectors();
  const CTarnCamera reference(camera);
  Step(camera, reference, CPoint(50, 25), TRUE);
  EXPECT_EQ(camera.Elevation(), Deg(0));
  const CUnitV3f eye = camera.Eye();
  EXPECT_NEAR(eye.x, 0, kTol);
  EXPECT_NEAR(eye.y, 1, kTol);
  EXPECT_NEAR(eye.z, 0, kTol);
  // The next step goes along the level direction.
  const CPoint3f before = camera.Target();
  Step(camera, reference, CPoint(50, 25), TRUE);
  EXPECT_NEAR(camera.Target().y - before.y, 0.05f, kTol);
  EXPECT_NEAR(camera.Target().z, before.z, kTol);
}

TEST(CameraMove, TheElevationIsClampedShortOfTheVertical) {
  struct Case {
    const char* what;
    BOOL relative;
    float start;
    CPoint point;
    float expected;
  } cases[] = {
      // Absolute orbit: elevation = 90 ny.
      {"dragged far up", FALSE, 0, {50, 0}, -89.9999f},
      {"dragged further up", FALSE, 0, {50, -300}, -89.9999f},
      {"reaching +90 from below stays", FALSE, 0, {50, 100}, 90},
      {"beyond +90", FALSE, 0, {50, 101}, 89.9999f},
      {"relative, pushed up past -90", TRUE, -89.5f, {50, 0}, -89.9999f},
      {"relative, pushed down past +90", TRUE, 89.5f, {50, 100}, 89.9999f},
  };
  for (const Case& c : cases) {
    CTarnCamera camera = Camera(kOrthoLookAt, CTarnCamera::kOrbit);
    camera.Elevation(Deg(c.start));
    const CTarnCamera reference(camera);
    Step(camera, reference, c.point, c.relative);
    EXPECT_EQ(camera.Elevation().Get(CAngle::degrees), c.expected) << c.what;
  }
  float clamp = 89.9999f;
  DWORD bits = 0;
  std::memcpy(&bits, &clamp, sizeof bits);
  EXPECT_EQ(bits, 0x42B3FFF3u);
}

// A captured mouse reaches far beyond the window: the relative zoom keeps
// the width within the Width setter's limits, [0.001, 10] times the eye
// distance, where the factor 1 + 0.75 y^3 would reach 0 and below.
TEST(CameraMove, TheRelativeZoomStaysWithinTheWidthLimits) {
  struct Case {
    CPoint point;
    float width;
  } cases[] = {
      {{50, 120}, 0.01f},  // y = -1.4: the factor -1.058
      {{50, 107}, 0.01f},  // y = -1.14: the factor just below 0
      {{50, -100}, 100},   // y = 3: the factor 21.25
  };
  for (const Case& c : cases) {
    CTarnCamera camera = Camera(kOrthoLookAt, CTarnCamera::kZoom);
    const CTarnCamera reference(camera);
    Step(camera, reference, c.point, TRUE);
    EXPECT_FLOAT_EQ(camera.Width(), c.width) << c.point.y;
  }
}

TEST(CameraMove, AStepShowsTheMoveCursor) {
  const struct {
    DWORD type;
    UINT mode;
    UINT cursor;
  } cases[] = {
      {kOrthoLookAt, CTarnCamera::kTranslate, 507},
      {kOrthoLookAt, CTarnCamera::kOrbit, 513},
      {kOrthoWalk, CTarnCamera::kRotate, 509},
      {kPerspWalk, CTarnCamera::kApproach, 521},
  };
  for (const auto& c : cases) {
    SetCursor(nullptr);
    CTarnCamera camera = Camera(c.type, c.mode);
    const CTarnCamera reference(camera);
    Step(camera, reference, CPoint(60, 50), FALSE);
    EXPECT_EQ(GetCursor(), tarn::CursorHandle(tarn::res::FindCursorImage(c.cursor))) << c.cursor;
  }
  SetCursor(nullptr);
}

}  // namespace
