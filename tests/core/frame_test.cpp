// The frame support of the configuration: the camera toolbar's buttons and
// its failure, and the two camera status panes.
#include <gtest/gtest.h>

#include "plat/afx.h"
#include "plat/gdi.h"
#include "tarn/config.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using FrameTest = tarn_test::ConfigFixture;

// Binding a toolbar loads its bitmap and lays out the buttons; binding null releases it and still
// returns 1.
TEST_F(FrameTest, CameraToolBarGetsThirteenButtonsWithTheMovesAsCheckBoxes) {
  CToolBar bar;
  EXPECT_EQ(config.CameraToolBar(&bar), 1);
  EXPECT_EQ(config.CameraToolBar(), &bar);
  ASSERT_NE(bar.Bitmap(), nullptr);
  // The bitmap has 13 images and the bar 13 entries, but the two counts are unrelated: the entries
  // are 11 buttons, using images 0 to 10, and 2 separators.
  EXPECT_EQ(bar.ImageCount(), 13);

  struct Expected {
    UINT id;
    UINT style;
    int image;
  };
  const Expected expected[] = {
      {50000, TBBS_CHECKBOX, 0}, {50001, TBBS_CHECKBOX, 1}, {50005, TBBS_CHECKBOX, 2}, {50006, TBBS_CHECKBOX, 3},
      {50007, TBBS_CHECKBOX, 4}, {50009, TBBS_CHECKBOX, 5}, {50010, TBBS_CHECKBOX, 6}, {ID_SEPARATOR, TBBS_SEPARATOR, -1},
      {50012, TBBS_BUTTON, 7},   {50002, TBBS_BUTTON, 8},   {ID_SEPARATOR, TBBS_SEPARATOR, -1},
      {50003, TBBS_BUTTON, 9},   {50004, TBBS_BUTTON, 10}};
  ASSERT_EQ(bar.GetCount(), 13);
  for (int i = 0; i < 13; ++i) {
    // The id 1 and the image 99 match no row, so an output left unwritten fails.
    UINT id = 1, style = 1;
    int image = 99;
    bar.GetButtonInfo(i, id, style, image);
    EXPECT_EQ(id, expected[i].id) << i;
    EXPECT_EQ(style, expected[i].style) << i;
    EXPECT_EQ(image, expected[i].image) << i;
  }

  EXPECT_EQ(config.CameraToolBar(nullptr), 1);
  EXPECT_EQ(config.CameraToolBar(), nullptr);
}

TEST_F(FrameTest, AToolBarThatCannotTakeTheBitmapIsLeftUnbound) {
  CToolBar good;
  // A working bar is bound first, so the null getter below shows that a failed bind also drops the
  // earlier bar.
  ASSERT_EQ(config.CameraToolBar(&good), 1);
  CToolBar bar;
  // The bar expects 20 by 20 images, which makes the load fail.
  bar.SetSizes(CSize(24, 23), CSize(20, 20));  // the bitmap's images are 16 by 15
  plat::TraceCapture trace;
  EXPECT_EQ(config.CameraToolBar(&bar), 0);
  EXPECT_EQ(config.CameraToolBar(), nullptr);
  EXPECT_EQ(trace.Text(), "Failed to load camera toolbar\n");
  EXPECT_EQ(bar.GetCount(), 0);
}

// The bar has its own pane ids, with the projection pane at index 1 and the move type pane at
// index 2. Binding looks the panes up by these ids and then replaces them.
class StatusTest : public FrameTest {
 protected:
  StatusTest() {
    const UINT ids[] = {ID_SEPARATOR, kProjection, kMoveType, kOther};
    bar.SetIndicators(ids, 4);
  }
  static constexpr UINT kProjection = 60001;
  static constexpr UINT kMoveType = 60002;
  static constexpr UINT kOther = 60003;
  CStatusBar bar;
};

TEST_F(StatusTest, BoundPanesTakeTheCameraIdsAndShowTheTexts) {
  config.CamTypeStatus(&bar, kProjection, kMoveType);
  EXPECT_EQ(config.StatusBar(), &bar);
  EXPECT_EQ(config.ProjectionPane(), 1);
  EXPECT_EQ(config.MoveTypePane(), 2);
  UINT id = 0, style = 1;
  int width = -1;
  bar.GetPaneInfo(1, id, style, width);
  EXPECT_EQ(id, ID_TARN_PROJECTION_PANE);
  EXPECT_EQ(style, SBPS_NORMAL);
  // The width comes from the longest text the pane can show, so later texts need no resizing.
  EXPECT_EQ(width, 5 * kSystemFontWidth);  // "Ortho", the widest short projection name
  bar.GetPaneInfo(2, id, style, width);
  EXPECT_EQ(id, ID_TARN_MOVETYPE_PANE);
  EXPECT_EQ(width, 9 * kSystemFontWidth);  // "LookAtCtr", "Trackball", "Isometric"

  config.ProjectionStatus("Persp");
  config.MoveTypeStatus("Plan");
  EXPECT_EQ(bar.GetPaneText(1), "Persp");
  EXPECT_EQ(bar.GetPaneText(2), "Plan");
  EXPECT_EQ(bar.GetPaneText(3), "");
}

TEST_F(StatusTest, UnboundPanesShowNothing) {
  // Only the move-type pane.
  config.CamTypeStatus(&bar, -1, kMoveType);
  // An id of -1 means the pane is not wanted. It is not an error, so the other pane still binds.
  EXPECT_EQ(config.ProjectionPane(), -1);
  config.ProjectionStatus("Persp");
  config.MoveTypeStatus("Walk");
  EXPECT_EQ(bar.GetPaneText(1), "");
  EXPECT_EQ(bar.GetPaneText(2), "Walk");

  // A pane id the bar lacks is a caller error and binds nothing.
  {
    plat::AssertCapture cap;
    CStatusBar other;
    const UINT ids[] = {kOther};
    other.SetIndicators(ids, 1);
    config.CamTypeStatus(&other, kProjection, -1);
    // Only the missing projection id is reported; the -1 for the move type is not.
    EXPECT_EQ(cap.Count(), 1);
    EXPECT_EQ(config.ProjectionPane(), -1);
    EXPECT_EQ(config.MoveTypePane(), -1);
    config.ProjectionStatus("Persp");
    EXPECT_EQ(other.GetPaneText(0), "");
    // The local bar is about to be destroyed, so it is unbound before the configuration could use
    // it again.
    config.CamTypeStatus(nullptr, -1, -1);
  }

  // No bar: nothing is shown anywhere.
  config.CamTypeStatus(nullptr, kProjection, kMoveType);
  EXPECT_EQ(config.StatusBar(), nullptr);
  config.MoveTypeStatus("Plan");
  // "Walk" is left from the earlier binding, so the new text went nowhere.
  EXPECT_EQ(bar.GetPaneText(2), "Walk");
}

}  // namespace
