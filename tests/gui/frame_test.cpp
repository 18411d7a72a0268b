// A frame on the desktop: its tool bar (images from the bitmap resource,
// buttons that send their command), its status bar and its menu bar; an MDI
// frame whose children are activated by the platform and by the user; the
// clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/gui_fixture.h"
#include "plat/clipboard.h"
#include "plat/ctrlbar.h"
#include "plat/frame.h"
#include "plat/menu.h"
#include "plat/module.h"

namespace {

using gui_test::RecordingWnd;

constexpr UINT kStripId = 7200;
constexpr std::uint32_t kMagenta = 0xFF00FF, kCyan = 0x00FFFF;

// Two 16 x 15 images: magenta, cyan.
const std::uint32_t* Strip() {
  static std::uint32_t pixels[32 * 15];
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = x < 16 ? kMagenta : kCyan;
  return pixels;
}
const plat::BitmapResource kBitmaps[] = {{kStripId, nullptr, 32, 15, Strip()}};
TARN_MODULE(g_frameTestModule, "GUIFRAME", nullptr, nullptr, plat::ModuleResources{nullptr, 0, nullptr, 0, kBitmaps, 1})

TEST(GuiFrame, BarsAndMenus) {
  TARN_REQUIRE_GUI();
  RecordingWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340), nullptr, 0));
  CToolBar tools;
  ASSERT_TRUE(tools.Create(&frame));
  ASSERT_TRUE(tools.LoadBitmap(kStripId));
  const UINT buttons[] = {100, ID_SEPARATOR, 101};
  ASSERT_TRUE(tools.SetButtons(buttons, 3));
  CStatusBar status;
  ASSERT_TRUE(status.Create(&frame));
  const UINT panes[] = {ID_SEPARATOR, 200};
  ASSERT_TRUE(status.SetIndicators(panes, 2));
  status.SetPaneText(1, "Perspective");
  ASSERT_TRUE(plat::SetWindowMenu(frame.m_hWnd, {{0, "&File", {{300, "&Open", {}}}}}));
  frame.ShowWindow(SW_SHOW);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !plat::gui::ScreenRect(status.m_hWnd).IsRectEmpty(); }, 5));

  // The bars sit outside the frame's client area, above and below it.
  EXPECT_TRUE(plat::GetBackend().BarsOutsideClient());
  const CRect area = plat::gui::ScreenRect(frame.m_hWnd);
  const CRect toolRect = plat::gui::ScreenRect(tools.m_hWnd);
  const CRect statusRect = plat::gui::ScreenRect(status.m_hWnd);
  ASSERT_FALSE(toolRect.IsRectEmpty());
  ASSERT_FALSE(statusRect.IsRectEmpty());
  EXPECT_LE(toolRect.bottom, area.top);
  EXPECT_GE(statusRect.top, area.bottom);

  // The tool bar shows the bitmap's first image; a click on it sends its command.
  const std::vector<std::uint32_t> shot = gui_test::ScreenshotWhen(toolRect, [](const std::vector<std::uint32_t>& s) {
    return std::find(s.begin(), s.end(), kMagenta) != s.end();
  });
  ASSERT_FALSE(shot.empty());
  const auto magenta = std::find(shot.begin(), shot.end(), kMagenta);
  ASSERT_NE(magenta, shot.end());
  EXPECT_NE(std::find(shot.begin(), shot.end(), kCyan), shot.end());
  const auto index = static_cast<long>(magenta - shot.begin());
  const long x = toolRect.left + index % toolRect.Width() + 4;
  const long y = toolRect.top + index / toolRect.Width() + 4;
  frame.log.clear();
  ASSERT_EQ(gui_test::Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"), 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return frame.Find(WM_COMMAND) != nullptr; }, 5));
  EXPECT_EQ(frame.Find(WM_COMMAND)->wParam, MAKEWPARAM(100, 0));

  // The menu: Alt+F opens File, Enter chooses Open.
  frame.log.clear();
  ASSERT_EQ(gui_test::Run("xdotool key alt+f && xdotool key Return"), 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return frame.Find(WM_COMMAND) != nullptr; }, 5));
  EXPECT_EQ(frame.Find(WM_COMMAND)->wParam, MAKEWPARAM(300, 0));
  frame.DestroyWindow();
}

// An MDI child that records the messages it receives.
class LoggingChild : public CMDIChildWnd {
 public:
  std::vector<gui_test::Received> log;
  bool Got(UINT message) const {
    return std::any_of(log.begin(), log.end(), [&](const gui_test::Received& r) { return r.message == message; });
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MDIACTIVATE || message == WM_LBUTTONDOWN) log.push_back({message, wParam, lParam});
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override {}  // the test owns the objects
};

TEST(GuiFrame, MdiActivationGoesBothWays) {
  TARN_REQUIRE_GUI();
  auto* frame = new CMDIFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(40, 40, 500, 400), nullptr, nullptr));
  ASSERT_NE(frame->MDIClient(), nullptr);
  LoggingChild children[2];
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(children[i].Create(nullptr, i ? "B" : "A", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   CRect(10 + 120 * i, 10 + 60 * i, 250 + 120 * i, 200 + 60 * i), frame, nullptr));
  frame->ShowWindow(SW_SHOW);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !plat::gui::ScreenRect(children[1].m_hWnd).IsRectEmpty(); }, 5));

  // Activated through the platform: A is raised above B, so a click where
  // they overlap lands in A.
  frame->MDIActivate(&children[0]);
  ASSERT_EQ(frame->MDIGetActive(), &children[0]);
  const CRect a = plat::gui::ScreenRect(children[0].m_hWnd);
  const CRect b = plat::gui::ScreenRect(children[1].m_hWnd);
  CRect overlap;
  ASSERT_TRUE(overlap.IntersectRect(a, b));
  auto click = [](long x, long y) {
    return gui_test::Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  };
  children[0].log.clear();
  children[1].log.clear();
  ASSERT_EQ(click(overlap.left + 10, overlap.top + 10), 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return children[0].Got(WM_LBUTTONDOWN) || children[1].Got(WM_LBUTTONDOWN); }, 5));
  EXPECT_TRUE(children[0].Got(WM_LBUTTONDOWN));
  EXPECT_FALSE(children[1].Got(WM_LBUTTONDOWN));

  // Activated by the user: a click into B makes it the platform's active
  // child, and both children hear of it.
  children[0].log.clear();
  children[1].log.clear();
  ASSERT_EQ(click(b.right - 10, b.bottom - 10), 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return frame->MDIGetActive() == &children[1]; }, 5));
  EXPECT_TRUE(children[0].Got(WM_MDIACTIVATE));
  EXPECT_TRUE(children[1].Got(WM_MDIACTIVATE));
  frame->DestroyWindow();
}

TEST(GuiFrame, ClipboardCarriesNamedFormatsAndPictures) {
  TARN_REQUIRE_GUI();
  plat::EmptyClipboard();
  const std::vector<BYTE> bytes = {0, 1, 2, 0xFF, 0x80};
  ASSERT_TRUE(plat::SetClipboardBytes("Embed Source", bytes));
  plat::ClipboardImage picture{2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}};
  ASSERT_TRUE(plat::SetClipboardImage(picture));
  EXPECT_EQ(plat::GetClipboardBytes("Embed Source"), bytes);
  const auto image = plat::GetClipboardImage();
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->pixels, picture.pixels);
  const auto formats = plat::ClipboardFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), "Embed Source"), formats.end());
  EXPECT_NE(std::find(formats.begin(), formats.end(), "image"), formats.end());
  EXPECT_FALSE(plat::GetClipboardBytes("Object Descriptor").has_value());
  // Refused: no name; a picture whose pixels do not fill it. The clipboard keeps what it held.
  EXPECT_FALSE(plat::SetClipboardBytes("", bytes));
  EXPECT_FALSE(plat::SetClipboardImage({3, 3, {1, 2}}));
  EXPECT_EQ(plat::GetClipboardBytes("Embed Source"), bytes);
  plat::EmptyClipboard();
  EXPECT_FALSE(plat::GetClipboardBytes("Embed Source").has_value());
}

}  // namespace
