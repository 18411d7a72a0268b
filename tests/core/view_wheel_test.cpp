// The wheel zoom of CTarnView: a notch a zoom step, the point under the
// cursor kept in its pixel in the three projections (on the grid, or at the
// target's depth where the ray misses it), the hooks with reason 0x1, and
// the wheel turned off, ignored during a drag and taken about the centre
// when the cursor is outside the view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/mouse.h"
#include "view_fixture.h"

namespace {

using tarn_test::HookCall;

constexpr DWORD kOrtho = 0x00010000;
constexpr DWORD kPersp = 0x00000040;
constexpr DWORD kOblique = 0x08000000;

class ViewWheelTest : public tarn_test::ViewFixture {
 protected:
  ViewWheelTest() {
    plat::headless::SetScreen({1000, 1000, 254, 254, 32});
    config.PickAperture(CPoint(2, 2));
    Open(100, 100);
    frame->MoveWindow(40, 30, 100, 100);  // the view is not at the screen's origin
    CTarnGrid grid;
    void* pos = nullptr;
    CTarnGridPlane* ground = grid.GridPlaneNext(pos);
    ground->Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockPlane);  // hits land unsnapped
    ground->TarnRelease();
    view->Grid(&grid);
    base_ = *view->CameraCurrent();
    doc.hooks.clear();
  }
  ~ViewWheelTest() override { plat::ClearMessageQueue(); }

  BOOL Wheel(int x, int y, short delta, UINT flags = 0) {
    CPoint screen(x, y);
    view->ClientToScreen(&screen);
    return static_cast<BOOL>(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(delta)),
                                               MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
  }
  // The camera the view was made with, of another type and direction.
  void UseCamera(DWORD type, float elevation) {
    CTarnCamera camera(base_);
    camera.CamType(type);
    camera.Plan(CAngle(CAngle::degrees, 20.0f));
    camera.Elevation(CAngle(CAngle::degrees, elevation));
    view->CameraCurrent(&camera, TRUE);
    doc.hooks.clear();
  }
  // The pick ray of a pixel for the view's current camera.
  CTarnMouse Ray(const CPoint& pixel) const {
    CTarnMouse mouse(pixel);
    view->PrepareMouse(mouse, CTarnMouse::kRay);
    return mouse;
  }
  // The point of a ray nearest `p`.
  static CPoint3f Foot(const CTarnMouse& ray, const CPoint3f& p) {
    return ray.EyePoint() + ray.TargetDir() * Dot(p - ray.EyePoint(), ray.TargetDir());
  }
  // How far, in pixels, the pixel's ray passes from `p`: the distance to the
  // ray over the distance between the rays of neighbouring pixels there.
  float PixelsOff(const CPoint& pixel, const CPoint3f& p) const {
    const CTarnMouse ray = Ray(pixel);
    const CPoint3f foot = Foot(ray, p);
    const float right = (Foot(Ray(pixel + CSize(1, 0)), p) - foot).Length();
    const float down = (Foot(Ray(pixel + CSize(0, 1)), p) - foot).Length();
    return (p - foot).Length() / std::fmin(right, down);
  }

  CTarnCamera base_;
};

TEST_F(ViewWheelTest, ThePointUnderTheCursorStaysInItsPixelInEveryProjection) {
  struct Case {
    const char* name;
    DWORD type;
    float elevation;
    CPoint pixel;
    short delta;
    bool onGrid;  // perspective: the ray meets the ground plane
  } cases[] = {
      {"orthographic, in", kOrtho, 30, {20, 70}, 120, false},
      {"orthographic, out", kOrtho, 30, {90, 10}, -120, false},
      {"perspective on the grid", kPersp, 10, {20, 65}, 120, true},
      {"perspective on the grid, far out", kPersp, 10, {95, 42}, -120, true},
      {"perspective above the horizon", kPersp, 10, {80, 2}, 120, false},
      {"perspective, half a notch out", kPersp, 10, {70, 60}, -60, true},
      {"oblique, in", kOblique, 30, {20, 70}, 120, false},
      {"oblique, two notches out", kOblique, 30, {85, 15}, -240, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseCamera(c.type, c.elevation);
    const CTarnMouse before = Ray(c.pixel);
    CTarnGridLock lock;
    const bool hit = before.HitGrid(lock, *view->Grid(), nullptr) != FALSE;
    if (c.type == kPersp) {
      EXPECT_EQ(hit, c.onGrid);
    }
    const CPoint3f anchor = hit ? lock.hitPoint : before.TargetPoint();
    ASSERT_LT(PixelsOff(c.pixel, anchor), 0.01f);
    const float width = view->CameraCurrent()->Width();

    EXPECT_TRUE(Wheel(c.pixel.x, c.pixel.y, c.delta));
    EXPECT_NEAR(view->CameraCurrent()->Width(), width * std::pow(1.25f, -c.delta / 120.0f), 1e-4f);
    EXPECT_LT(PixelsOff(c.pixel, anchor), 1.0f);
    EXPECT_LT(PixelsOff(c.pixel, anchor), 0.01f) << "no rounding to speak of";
    EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x1}, {"changed", 0x1}}));
    EXPECT_TRUE(view->IsCameraModified());
  }
}

TEST_F(ViewWheelTest, TheWheelCanBeTurnedOffIsIgnoredDuringADragAndOutsideTheViewZoomsAboutTheCentre) {
  const CTarnCamera start(*view->CameraCurrent());
  view->WheelZoom(FALSE);
  EXPECT_FALSE(view->WheelZoom());
  EXPECT_FALSE(Wheel(10, 10, 120)) << "passed up to the frame, which does not take it";
  EXPECT_TRUE(*view->CameraCurrent() == start);
  EXPECT_TRUE(doc.hooks.empty());
  view->WheelZoom(TRUE);

  view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(50, 50));
  doc.hooks.clear();
  EXPECT_TRUE(Wheel(10, 10, 120));
  EXPECT_TRUE(doc.hooks.empty());
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), start.Width());
  view->SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(50, 50));
  plat::ClearMessageQueue();

  EXPECT_TRUE(Wheel(150, -20, -120));
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), start.Width() * 1.25f);
  EXPECT_TRUE(view->CameraCurrent()->Target() == start.Target()) << "about the centre";
  EXPECT_TRUE(Wheel(50, 50, 0));
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), start.Width() * 1.25f) << "no turn, no zoom";
}

}  // namespace
