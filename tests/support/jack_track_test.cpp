// Jack drags scripted on a headless view, checked against transforms worked
// out by hand: hits and misses at the pick aperture's edge and the nearest
// handle; moves in the view plane, with the mouse's target distance changed,
// without a view, and snapped to the view's grid keeping the height above it;
// a quarter turn about each axis; a turn whose ray misses its plane; the end
// of a drag; the light kinds that refuse handles; and the caller errors.
//
// The view looks along +y from y = -10; pixel (px, py) sees world
// x = (px - 50) 0.05 and z = (py - 50) 0.05; the pick aperture of 2 pixels
// makes the hit frustum 0.125 wide on each side of the ray.
#include <gtest/gtest.h>

#include "jack_fixture.h"
#include "plat/debug.h"
#include "tarn/grid.h"
#include "tarn/light.h"

namespace {

using scp3d_test::Rows;
using scp3d_test::Translation;
using scp3d_test::XfmNear;

CXfm4x4f Turned(int axis, float degrees) {
  CXfm4x4f m;
  m.Rotate(axis, CAngle(CAngle::degrees, degrees));
  return m;
}

class JackTrackTest : public scp3d_test::JackViewFixture {
 protected:
  CTarnMouse At(const CPoint& pixel) const { return Mouse(pixel.x, pixel.y); }

  // Hits the jack placed by `xfm` at `pixel` and starts dragging what it hit.
  int Grab(CS3dJack& jack, const CXfm4x4f& xfm, const CPoint& pixel, const CTarnView* through) {
    float dist = -1;
    int handle = -1;
    EXPECT_TRUE(jack.Hit(xfm, At(pixel), dist, handle));
    if (handle < 0) return handle;
    EXPECT_EQ(jack.TrackStart(xfm, At(pixel), dist, handle, through), xfm);
    return handle;
  }

  // The view's grid with only its xz plane (y = 0) active, landing the pick
  // and snapping to its lines (spacing 1, sensitivity 0.2).
  void LockToFloor() {
    CTarnGrid grid;
    grid = *view->Grid();
    void* position = nullptr;
    for (int p = 0; p < 3; ++p) {
      CTarnGridPlane* plane = grid.GridPlaneNext(position);
      plane->Attr(p == 1 ? CTarnGridPlane::kActive | CTarnGridPlane::kLockPlane | CTarnGridPlane::kLockLines : 0);
      plane->TarnRelease();
    }
    view->Grid(&grid);
  }
};

// ---------------------------------------------------------------------------
// Hits

TEST_F(JackTrackTest, HitsAndMissesAtTheApertureEdge) {
  const struct {
    float x, z;  // the jack's origin, beside the ray of the centre pixel
    bool hit;
  } cases[] = {
      {0, 0, true},      {0.12f, 0, true},   {-0.12f, 0, true}, {0, 0.12f, true},
      {0.13f, 0, false}, {-0.13f, 0, false}, {0, 0.13f, false}, {0.12f, 0.13f, false},
  };
  const CS3dJack jack;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    float dist = -1;
    int handle = -7;
    EXPECT_EQ(jack.Hit(Translation(c.x, 0, c.z), Mouse(50, 50), dist, handle), c.hit ? TRUE : FALSE);
    if (c.hit) {
      EXPECT_EQ(handle, CS3dJack::kCenter);
      EXPECT_NEAR(dist, std::sqrt(100 + c.x * c.x + c.z * c.z), 1e-4);
    } else {
      EXPECT_EQ(dist, -1) << "nothing is written on a miss";
      EXPECT_EQ(handle, -7);
    }
  }
}

TEST_F(JackTrackTest, TheNearestHandleIsTakenAndTheLowerOnATie) {
  // The x row collapses and the y and z rows are chosen so that the x flag
  // (0.95, 0.2, 0) and the z flag (0.2, 0, 0.95) land on one point: x =
  // 0.2 * 0.95 both ways, 0.81 further on, at pixel 70. The centre (0.81) is
  // 3.8 pixels away and the y flag further.
  const CXfm4x4f tie = Rows({0, 0, 0}, {0.95f, 0, 0}, {0.2f, 0, 0}, {0.81f, 0, 0});
  // The same with the z flag pulled 0.95 towards the eye.
  const CXfm4x4f nearer = Rows({0, 0, 0}, {0.95f, 0, 0}, {0.2f, -1, 0}, {0.81f, 0, 0});
  const struct {
    const CXfm4x4f* xfm;
    int handle;
    float dist;
  } cases[] = {{&tie, CS3dJack::kFlagX, 10.0f}, {&nearer, CS3dJack::kFlagZ, 9.05f}};
  const CS3dJack jack;
  for (const auto& c : cases) {
    float dist = 0;
    int handle = -1;
    ASSERT_TRUE(jack.Hit(*c.xfm, Mouse(70, 50), dist, handle));
    EXPECT_EQ(handle, c.handle);
    EXPECT_NEAR(dist, c.dist, 1e-4);
  }
}

// ---------------------------------------------------------------------------
// Moves

TEST_F(JackTrackTest, AMoveKeepsTheOriginAtItsDepthAlongTheMouseRay) {
  // Turned 30 degrees about z and placed at (0.5, 0, -0.25), seen at pixel
  // (60, 45) from 10 away. The mouse moves to (80, 30): its ray starts at
  // (1.5, -10, -1), so the origin goes 10 along it, to (1.5, 0, -1).
  const CXfm4x4f start = Turned(2, 30) * Translation(0.5f, 0, -0.25f);
  CS3dJack jack;
  ASSERT_EQ(Grab(jack, start, PixelAt(0.5f, -0.25f), view), CS3dJack::kCenter);
  EXPECT_FALSE(jack.GridLocked()) << "the default grid's planes do not lock";
  const CXfm4x4f expected = Turned(2, 30) * Translation(1.5f, 0, -1);
  EXPECT_TRUE(XfmNear(jack.Track(Mouse(80, 30), view), expected));
  EXPECT_TRUE(XfmNear(jack.CurrentXfm(), expected));
  EXPECT_TRUE(XfmNear(jack.StartXfm(), start));
}

TEST_F(JackTrackTest, WhenTheTargetDistanceDoublesTheOriginGoesTwiceAsFar) {
  CS3dJack jack;
  ASSERT_EQ(Grab(jack, Translation(0.5f, 0, -0.25f), PixelAt(0.5f, -0.25f), view), CS3dJack::kCenter);
  CTarnCamera farther;
  farther = *view->CameraCurrent();
  farther.EyeDistance(20);
  view->CameraCurrent(&farther, FALSE);
  // The ray of (80, 30) now starts at (1.5, -20, -1), 20 from the target
  // plane: the origin goes 20 along it.
  const CTarnMouse mouse = Mouse(80, 30);
  ASSERT_FLOAT_EQ(mouse.TargetDist(), 20);
  EXPECT_TRUE(XfmNear(jack.Track(mouse, view), Translation(1.5f, 0, -1)));
}

TEST_F(JackTrackTest, AMoveSnapsToTheGridAndKeepsItsHeightAboveIt) {
  LockToFloor();
  // The origin is 1 in front of the floor y = 0, seen from 9 away.
  const struct {
    CPoint mouse;
    CPoint3f origin;
  } cases[] = {
      // (1.9, z -1.1) meets the floor near the crossing of x = 2 and z = -1.
      {PixelAt(1.9f, -1.1f), {2, -1, -1}},
      // (1.6, z -1.1): x = 2 is 0.4 away, beyond the sensitivity; z = -1 is 0.1 away.
      {PixelAt(1.6f, -1.1f), {1.6f, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouse.x << ", " << c.mouse.y);
    CS3dJack jack;
    ASSERT_EQ(Grab(jack, Translation(0.5f, -1, -0.25f), PixelAt(0.5f, -0.25f), view), CS3dJack::kCenter);
    EXPECT_TRUE(jack.GridLocked());
    EXPECT_TRUE(XfmNear(jack.Track(At(c.mouse), view), Translation(c.origin.x, c.origin.y, c.origin.z)));
  }

  // Without a view the same drag follows the depth.
  CS3dJack free;
  ASSERT_EQ(Grab(free, Translation(0.5f, -1, -0.25f), PixelAt(0.5f, -0.25f), nullptr), CS3dJack::kCenter);
  EXPECT_FALSE(free.GridLocked());
  EXPECT_TRUE(XfmNear(free.Track(At(PixelAt(1.9f, -1.1f)), view), Translation(1.9f, -1, -1.1f)));
}

TEST_F(JackTrackTest, APerspectiveMoveScalesWithTheGridDistanceAndSnaps) {
  // From the eye at (0, -10, 0) every ray of pixel (x, z) runs along
  // (x, 10, z). The origin (0.45, -1, -0.225) is seen at pixel (60, 45), 0.9
  // of the way to the floor: a mouse ray that meets the floor at t puts the
  // origin 0.9 t along it, at (0.9 x, -1, 0.9 z), whose foot the grid snaps.
  CTarnCamera perspective;
  perspective = *view->CameraCurrent();
  perspective.CamType(0x00000040);
  view->CameraCurrent(&perspective, FALSE);
  LockToFloor();
  const struct {
    CPoint mouse;
    CPoint3f origin;
  } cases[] = {
      // (1.26, -1.26) is 0.26 from the lines x = 1 and z = -1: no snap.
      {PixelAt(1.4f, -1.4f), {1.26f, -1, -1.26f}},
      // (1.89, -0.99) snaps to the crossing (2, -1).
      {PixelAt(2.1f, -1.1f), {2, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouse.x << ", " << c.mouse.y);
    CS3dJack jack;
    ASSERT_EQ(Grab(jack, Translation(0.45f, -1, -0.225f), CPoint(60, 45), view), CS3dJack::kCenter);
    EXPECT_TRUE(jack.GridLocked());
    EXPECT_TRUE(XfmNear(jack.Track(At(c.mouse), view), Translation(c.origin.x, c.origin.y, c.origin.z)));
  }
}

TEST_F(JackTrackTest, ADragThatStartsAndStaysPutDoesNotMoveTheObject) {
  LockToFloor();
  // A turned object: the back end of its x axis is nearer the floor than its
  // origin, so a ray through it meets the floor sooner.
  const CXfm4x4f start = Turned(0, 90) * Turned(2, 40) * Translation(0.5f, -1, -0.25f);
  CS3dJack jack;
  ASSERT_EQ(Grab(jack, start, PixelAt(0.5f, -0.25f), view), CS3dJack::kCenter);
  ASSERT_TRUE(jack.GridLocked());
  // Off the grid lines' reach (0.5 from both), the pick lands on the floor
  // without snapping: the origin stays where it was.
  EXPECT_TRUE(XfmNear(jack.Track(At(PixelAt(0.5f, -0.25f)), view), start));
}

// ---------------------------------------------------------------------------
// Turns

TEST_F(JackTrackTest, AQuarterTurnAboutEachAxisPointsTheFlagAtTheMouse) {
  // Each object is turned so that the axis of the turn runs along the view,
  // and placed at t; its flag handle is seen at `flag` + t. The mouse goes a
  // quarter turn round the axis from the flag, to `to` + t, and the flag
  // follows it: the expected rows are worked out from the rotation applied in
  // the object's own frame before its transform.
  const CPoint3f t(0.5f, 0, -0.5f);
  const struct {
    int handle;
    CXfm4x4f start;
    CPoint3f flag;
    CPoint3f to;
    CXfm4x4f turned;
  } cases[] = {
      // x towards the eye: the x flag (local y) moves from world x to world z.
      {CS3dJack::kFlagX, Turned(2, 90), {0.2f, -0.95f, 0}, {0, 0, 1}, Rows({0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, t)},
      // y away from the eye: the y flag (local z) moves from world z to world x.
      {CS3dJack::kFlagY, CXfm4x4f(), {0, 0.95f, 0.2f}, {1, 0, 0}, Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, t)},
      // z away from the eye: the z flag (local x) moves from world x to world -z.
      {CS3dJack::kFlagZ, Turned(0, 90), {0.2f, 0.95f, 0}, {0, 0, -1}, Rows({0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, t)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    const CXfm4x4f start = c.start * Translation(t.x, t.y, t.z);
    CS3dJack jack;
    ASSERT_EQ(Grab(jack, start, PixelAt(c.flag.x + t.x, c.flag.z + t.z), view), c.handle);
    EXPECT_TRUE(XfmNear(jack.Track(At(PixelAt(c.to.x + t.x, c.to.z + t.z)), view), c.turned));
    // Back at the flag: no turn at all.
    EXPECT_TRUE(XfmNear(jack.Track(At(PixelAt(c.flag.x + t.x, c.flag.z + t.z)), view), start));
  }
}

TEST_F(JackTrackTest, ATurnWhoseRayRunsAlongItsPlaneKeepsTheTransform) {
  // Unturned, the x flag turns in the plane x = 0.95, which the view's rays
  // run along.
  CS3dJack jack;
  ASSERT_EQ(Grab(jack, CXfm4x4f(), PixelAt(0.95f, 0), view), CS3dJack::kFlagX);
  const CXfm4x4f before = jack.CurrentXfm();
  EXPECT_TRUE(XfmNear(jack.Track(Mouse(90, 20), view), before));
  EXPECT_TRUE(XfmNear(jack.Track(Mouse(10, 90), view), CXfm4x4f()));
}

TEST_F(JackTrackTest, TrackEndGivesTheLastTrackAndEndsTheDrag) {
  CS3dJack jack;
  ASSERT_EQ(Grab(jack, Translation(0.5f, 0, -0.25f), PixelAt(0.5f, -0.25f), view), CS3dJack::kCenter);
  EXPECT_TRUE(jack.IsTracking());
  const CXfm4x4f last = jack.Track(Mouse(20, 70), view);
  EXPECT_TRUE(XfmNear(jack.TrackEnd(Mouse(20, 70), view), last));
  EXPECT_FALSE(jack.IsTracking());
  EXPECT_EQ(jack.Tracking(), CS3dJack::kEnded);
  // A new drag may start from the ended state.
  EXPECT_EQ(Grab(jack, last, Mouse(20, 70).ScreenPt(), view), CS3dJack::kCenter);
  EXPECT_TRUE(jack.IsTracking());
}

TEST_F(JackTrackTest, CallerErrorsAreReportedAndIgnored) {
  CS3dJack jack;
  const CXfm4x4f away = Translation(3, 0, 0);
  {
    plat::AssertCapture asserts;
    EXPECT_TRUE(XfmNear(jack.Track(Mouse(50, 50), view), CXfm4x4f())) << "Track while idle";
    EXPECT_TRUE(XfmNear(jack.TrackEnd(Mouse(50, 50), view), CXfm4x4f()));
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Reports()[0].file, "jack");
  }
  {
    plat::AssertCapture asserts;
    EXPECT_TRUE(XfmNear(jack.TrackStart(away, Mouse(50, 50), 10, 4, view), away)) << "a handle outside 0..3";
    EXPECT_FALSE(jack.IsTracking());
    EXPECT_EQ(asserts.Count(), 1u);
  }
  ASSERT_EQ(Grab(jack, CXfm4x4f(), CPoint(50, 50), view), CS3dJack::kCenter);
  {
    plat::AssertCapture asserts;
    EXPECT_TRUE(XfmNear(jack.TrackStart(away, Mouse(50, 50), 10, 2, view), CXfm4x4f())) << "a second start";
    EXPECT_EQ(jack.Tracking(), CS3dJack::kCenter);
    EXPECT_EQ(asserts.Count(), 1u);
  }
}

// ---------------------------------------------------------------------------
// Light jacks

struct Light : CTarnLight {
  explicit Light(WORD type) { Type(type); }
};

TEST_F(JackTrackTest, LightKindsLimitTheHandles) {
  // The light jack of size 0.5 has a jack of size 1: its x flag is seen at
  // (0.95, z 0), its centre at the origin.
  CS3dLgtJack jack;
  jack.Resize(0.5f);
  const CXfm4x4f at;
  const CPoint flag = PixelAt(0.95f, 0);
  const CPoint centre = PixelAt(0, 0);
  const struct {
    WORD type;
    bool flagHit;
    bool centreHit;
  } cases[] = {
      {CTarnLight::kAmbient, false, false},
      {CTarnLight::kDirectional, false, false},
      {CTarnLight::kLocal, false, true},
      {CTarnLight::kSpot, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const Light light(c.type);
    float dist = -1;
    int handle = -1;
    EXPECT_EQ(jack.Hit(at, At(flag), &light, dist, handle), c.flagHit ? TRUE : FALSE);
    EXPECT_EQ(handle, c.flagHit ? CS3dJack::kFlagX : -1);
    handle = -1;
    EXPECT_EQ(jack.Hit(at, At(centre), &light, dist, handle), c.centreHit ? TRUE : FALSE);
    EXPECT_EQ(handle, c.centreHit ? CS3dJack::kCenter : -1);
  }
  float dist = -1;
  int handle = -1;
  EXPECT_FALSE(jack.Hit(at, At(centre), nullptr, dist, handle));

  // A refused kind starts no drag and hands back the given transform.
  for (WORD type : {CTarnLight::kAmbient, CTarnLight::kDirectional}) {
    const Light light(type);
    const CXfm4x4f given = Translation(1, 2, 3);
    EXPECT_EQ(jack.TrackStart(given, At(flag), &light, 10, CS3dJack::kFlagX, view), given);
    EXPECT_FALSE(jack.IsTracking());
  }
  // A spot light turns about its flags.
  const Light spot(CTarnLight::kSpot);
  jack.TrackStart(at, At(flag), &spot, 10, CS3dJack::kFlagX, view);
  EXPECT_EQ(jack.Jack().Tracking(), CS3dJack::kFlagX);
}

TEST_F(JackTrackTest, ALocalLightsCentreIsHitWhenAFlagIsNearer) {
  // A light jack so small that its x flag and its centre share the pixel, the
  // flag nearer to the eye: a local light, which shows no flags, is still hit
  // at its centre.
  CS3dLgtJack jack;
  jack.Resize(0.02f);
  const CXfm4x4f turned = Turned(2, 90);  // the x axis towards the eye
  const Light local(CTarnLight::kLocal);
  float dist = -1;
  int handle = -1;
  ASSERT_TRUE(jack.Hit(turned, Mouse(50, 50), &local, dist, handle));
  EXPECT_EQ(handle, CS3dJack::kCenter);
  EXPECT_NEAR(dist, 10, 1e-4);
  const Light spot(CTarnLight::kSpot);
  ASSERT_TRUE(jack.Hit(turned, Mouse(50, 50), &spot, dist, handle));
  EXPECT_EQ(handle, CS3dJack::kFlagX);
}

}  // namespace
