// The colour chooser on the desktop: the toolkit's own colour dialog, shown
// modally with the keyboard, answers CColorDialog as the user leaves it.
#include <gtest/gtest.h>

#include <string>

#include "gui/gui_fixture.h"
#include "plat/colordlg.h"

namespace {

TEST(GuiColor, TheChooserAnswersAsTheUserLeavesIt) {
  TARN_REQUIRE_GUI();
  gui_test::RecordingWnd owner;
  ASSERT_TRUE(owner.CreateShown("Owner", 120, 80));
  struct Case {
    const char* keys;  // xdotool input once the chooser is up
    INT_PTR result;
    COLORREF color;
  };
  const COLORREF initial = RGB(255, 128, 0);
  const Case cases[] = {
      {"key Return", IDOK, initial},                                             // taken as it started
      {"key Escape", IDCANCEL, initial},                                         // cancelled: kept
      {"key alt+h ctrl+a && xdotool type '#00ff40' && xdotool key Return", IDOK, RGB(0, 255, 0x40)},  // typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string shownCaption;
    plat::gui::SetModalShownHook([&](const std::string& caption) {
      shownCaption = caption;
      gui_test::Start(std::string("xdotool ") + c.keys);
    });
    CColorDialog chooser(initial, &owner);
    EXPECT_EQ(chooser.DoModal(), c.result);
    plat::gui::SetModalShownHook(nullptr);
    EXPECT_EQ(shownCaption, "Color");
    EXPECT_EQ(chooser.GetColor(), c.color);
  }
  owner.DestroyWindow();
}

}  // namespace
