// A frame on the desktop: its tool bar (images from the bitmap resource,
// buttons that send their command), its status bar, its menu bar and an MDI
// client whose children are activated with WM_MDIACTIVATE; the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/gui_fixture.h"
#include "plat/clipboard.h"
#include "plat/ctrlbar.h"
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

bool Received(const RecordingWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return std::any_of(wnd.log.begin(), wnd.log.end(), [&](const gui_test::Received& r) {
    return r.message == message && r.wParam == wParam && r.lParam == lParam;
  });
}

TEST(GuiFrame, BarsMenusAndMdiChildren) {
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
  HWND client = plat::CreateWindowHandle("MDICLIENT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 240), frame.m_hWnd, 0);
  ASSERT_NE(client, nullptr);
  CWnd clientWnd;
  ASSERT_TRUE(clientWnd.SubclassWindow(client));
  RecordingWnd views[2];
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(views[i].CreateEx(0, nullptr, i ? "View 2" : "View 1", WS_CHILD | WS_VISIBLE | WS_CAPTION,
                                  CRect(10 + 30 * i, 10 + 30 * i, 190 + 30 * i, 130 + 30 * i), &clientWnd, 0));
  frame.ShowWindow(SW_SHOW);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !plat::gui::ScreenRect(views[1].m_hWnd).IsRectEmpty(); }, 5));

  // The bars sit outside the frame's client area, above and below it.
  EXPECT_TRUE(plat::GetBackend().BarsOutsideClient());
  const CRect area = plat::gui::ScreenRect(frame.m_hWnd);
  const CRect toolRect = plat::gui::ScreenRect(tools.m_hWnd);
  const CRect statusRect = plat::gui::ScreenRect(status.m_hWnd);
  ASSERT_FALSE(toolRect.IsRectEmpty());
  ASSERT_FALSE(statusRect.IsRectEmpty());
  EXPECT_LE(toolRect.bottom, area.top);
  EXPECT_GE(statusRect.top, area.bottom);

  // MDI activation, asked by the platform, reaches both children.
  plat::GetBackend().MdiActivate(client, views[0].m_hWnd);
  plat::GetBackend().MdiActivate(client, views[1].m_hWnd);
  const auto w0 = reinterpret_cast<WPARAM>(views[0].m_hWnd);
  const auto l1 = reinterpret_cast<LPARAM>(views[1].m_hWnd);
  EXPECT_TRUE(Received(views[0], WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(views[0].m_hWnd)));
  EXPECT_TRUE(Received(views[0], WM_MDIACTIVATE, w0, l1));
  EXPECT_TRUE(Received(views[1], WM_MDIACTIVATE, w0, l1));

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
