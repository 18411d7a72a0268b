// The status texts of jack drags: a move's centre in two unit styles (metres
// and fractional feet-inches) and a turn's angles, shown in a given window
// or on the main frame's message line; a text longer than the status line
// holds is cut at 255 characters; and no status outside a drag.
#include <gtest/gtest.h>

#include <string>

#include "jack_fixture.h"
#include "plat/app.h"
#include "plat/ctrlbar.h"
#include "plat/debug.h"

namespace {

using scp3d_test::Translation;

class JackStatusTest : public scp3d_test::JackViewFixture {
 protected:
  // A jack moved from (0.5, 0, -0.25) to (1.5, 0, -1).
  void Moved() {
    float dist = 0;
    int handle = -1;
    const CXfm4x4f start = Translation(0.5f, 0, -0.25f);
    ASSERT_TRUE(jack.Hit(start, Mouse(60, 45), dist, handle));
    jack.TrackStart(start, Mouse(60, 45), dist, handle, view);
    jack.Track(Mouse(80, 30), view);
  }
  // A jack turned 45 degrees about its y axis (the y flag dragged from z
  // towards x).
  void Turned() {
    float dist = 0;
    int handle = -1;
    ASSERT_TRUE(jack.Hit(CXfm4x4f(), Mouse(50, 54), dist, handle));
    ASSERT_EQ(handle, CS3dJack::kFlagY);
    jack.TrackStart(CXfm4x4f(), Mouse(50, 54), dist, handle, view);
    jack.Track(Mouse(70, 70), view);
  }
  CString Shown() const {
    CString text;
    frame->GetWindowText(text);
    return text;
  }

  CS3dJack jack;
};

TEST_F(JackStatusTest, AMoveShowsItsCentreInTheUnitsOfTheFormat) {
  Moved();
  jack.TrackStatus(S3dLinearOut, frame);
  EXPECT_EQ(Shown(), "center: 1.500m, 0.000m, -1.000m");

  S3dDefaultUnits(s3dFractionalFeetInches);
  jack.TrackStatus(S3dLinearOut, frame);
  EXPECT_EQ(Shown(), "center: 4'11\xC2\xB7" "1/16\", 0\", -3'3\xC2\xB7" "3/8\"");

  // A null format writes with S3dLinearOut; the core's number writer works too.
  S3dDefaultUnits(s3dMillimeters);
  jack.TrackStatus(nullptr, frame);
  EXPECT_EQ(Shown(), "center: 1500.000mm, 0.000mm, -1000.000mm");
  config.FloatPlaces(1);
  jack.TrackStatus(FloatOut, frame);
  EXPECT_EQ(Shown(), "center: 1.5, 0.0, -1.0");
}

TEST_F(JackStatusTest, ATurnShowsItsAnglesInTheAngleDisplay) {
  Turned();
  jack.TrackStatus(S3dLinearOut, frame);
  EXPECT_EQ(Shown(), "rotation: 0.00\xC2\xB0, -45.00\xC2\xB0, 0.00\xC2\xB0");
  config.AngleType(CAngle::radians);
  config.AnglePlaces(3);
  jack.TrackStatus(S3dLinearOut, frame);
  EXPECT_EQ(Shown(), "rotation: 0.000, -0.785, 0.000");
}

TEST_F(JackStatusTest, WithoutAWindowTheTextGoesToTheMainFramesMessageLine) {
  CWinApp app("Jacks");
  app.m_pMainWnd = frame;
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE, AFX_IDW_STATUS_BAR));
  const UINT panes[] = {ID_SEPARATOR, 60001};
  bar.SetIndicators(panes, 2);
  Moved();
  jack.TrackStatus(S3dLinearOut, nullptr);
  EXPECT_EQ(bar.GetPaneText(0), "center: 1.500m, 0.000m, -1.000m");
  EXPECT_EQ(bar.GetPaneText(1), "");
  EXPECT_EQ(frame->MessageText(), "center: 1.500m, 0.000m, -1.000m");
  EXPECT_EQ(Shown(), "jacks") << "the frame's title stays";
  app.m_pMainWnd = nullptr;
}

const char* Long(float) {
  static const std::string text(200, 'x');
  return text.c_str();
}

TEST_F(JackStatusTest, ATextLongerThanTheStatusLineIsCut) {
  Moved();
  jack.TrackStatus(Long, frame);
  const std::string shown = Shown().c_str();
  EXPECT_EQ(shown.size(), 255u);
  EXPECT_EQ(shown.rfind("center: xxxx", 0), 0u);
}

TEST_F(JackStatusTest, NoStatusOutsideADrag) {
  frame->SetWindowText("before");
  plat::AssertCapture asserts;
  jack.TrackStatus(S3dLinearOut, frame);
  Moved();
  jack.TrackEnd(Mouse(80, 30), view);
  jack.TrackStatus(S3dLinearOut, frame);
  EXPECT_EQ(asserts.Count(), 2u);
  EXPECT_EQ(Shown(), "before");
}

}  // namespace
