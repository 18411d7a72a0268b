// The jacks' constant size on the screen: off by default; with a screen size
// the jack is resized from the camera for each frame: to a fraction of the
// view's width for parallel cameras (zooming out grows it, so its handles stay
// where the mouse finds them), of the width at its depth for perspective
// ones, in the object's own units; nothing for an origin behind the eye.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jack_fixture.h"

namespace {

using scp3d_test::Translation;

class JackScreenSizeTest : public scp3d_test::JackViewFixture {
 protected:
  void UseCamera(DWORD type, float width) {
    CTarnCamera camera;
    camera = *view->CameraCurrent();
    camera.CamType(type);
    camera.Width(width);
    view->CameraCurrent(&camera, FALSE);
  }
  static constexpr DWORD kLookAtPerspective = 0x00000040;
};

TEST_F(JackScreenSizeTest, OffByDefaultAndForSizesThatAreNotPositive) {
  CS3dJack jack;
  EXPECT_EQ(jack.ScreenSize(), 0);
  EXPECT_FALSE(jack.FitToView(*view, CXfm4x4f()));
  EXPECT_EQ(jack.Size(), 1);
  for (float refused : {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    jack.ScreenSize(refused);
    EXPECT_EQ(jack.ScreenSize(), 0) << refused;
    EXPECT_FALSE(jack.FitToView(*view, CXfm4x4f()));
  }
  EXPECT_EQ(jack.Size(), 1);
}

TEST_F(JackScreenSizeTest, AParallelViewKeepsTheJackAFractionOfItsWidth) {
  CS3dJack jack;
  jack.ScreenSize(0.1f);
  const struct {
    float width;
    CXfm4x4f xfm;
    float size;
  } cases[] = {
      {5, CXfm4x4f(), 0.5f},
      {10, CXfm4x4f(), 1.0f},
      {10, Translation(0, 30, 0), 1.0f},  // depth does not matter
      {10, [] {
         CXfm4x4f m;
         m.Scale(2, 2, 2);
         return m;
       }(),
       0.5f},  // in the object's units
  };
  for (const auto& c : cases) {
    UseCamera(CTarnCamera::kDefaultType, c.width);
    const bool changes = jack.Size() != c.size;
    EXPECT_EQ(jack.FitToView(*view, c.xfm), changes ? TRUE : FALSE);
    EXPECT_FLOAT_EQ(jack.Size(), c.size);
    EXPECT_FALSE(jack.FitToView(*view, c.xfm)) << "fitted already";
  }
  // The x flag stays 10 pixels right of the centre, zoomed in and out.
  for (float width : {2.5f, 5.0f, 20.0f}) {
    UseCamera(CTarnCamera::kDefaultType, width);
    jack.FitToView(*view, CXfm4x4f());
    float dist = 0;
    int handle = -1;
    ASSERT_TRUE(jack.Hit(CXfm4x4f(), Mouse(60, 50), dist, handle)) << width;
    EXPECT_EQ(handle, CS3dJack::kFlagX);
  }
}

TEST_F(JackScreenSizeTest, APerspectiveViewScalesTheJackWithItsDepth) {
  CS3dJack jack;
  jack.ScreenSize(0.1f);
  UseCamera(kLookAtPerspective, 5);
  const struct {
    float y;  // the origin's depth beyond the target (which is 10 from the eye)
    float size;
  } cases[] = {{0, 0.5f}, {10, 1.0f}, {-5, 0.25f}};
  for (const auto& c : cases) {
    EXPECT_TRUE(jack.FitToView(*view, Translation(0, c.y, 0)));
    EXPECT_NEAR(jack.Size(), c.size, 1e-5) << c.y;
  }
  // At or behind the eye there is nothing to fit.
  for (float y : {-10.0f, -15.0f}) {
    EXPECT_FALSE(jack.FitToView(*view, Translation(0, y, 0)));
    EXPECT_NEAR(jack.Size(), 0.25f, 1e-5);
  }
}

TEST_F(JackScreenSizeTest, ALightJacksSizeIsTheFraction) {
  CS3dLgtJack jack;
  jack.ScreenSize(0.1f);
  EXPECT_TRUE(jack.FitToView(*view, CXfm4x4f()));
  EXPECT_FLOAT_EQ(jack.Size(), 0.5f);
  EXPECT_FLOAT_EQ(jack.Jack().Size(), 1.0f);
  EXPECT_FALSE(jack.FitToView(*view, CXfm4x4f()));
  CS3dLgtJack copy;
  copy = jack;
  EXPECT_EQ(copy.ScreenSize(), 0.1f);
}

}  // namespace
