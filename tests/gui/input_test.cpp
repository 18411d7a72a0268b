// Real windows under the display's input: scripted X input (xdotool) reaches
// a shown window as the platform's mouse, wheel and key messages, with the
// Shift and Control flags, double clicks, focus and set-cursor.
#include <gtest/gtest.h>

#include <string>

#include "gui/gui_fixture.h"
#include "plat/cursor.h"
#include "tables.h"

namespace {

using gui_test::Received;
using gui_test::RecordingWnd;

std::string Xdo(const std::string& actions) { return "xdotool " + actions; }

TEST(GuiInput, ScriptedInputBecomesMessages) {
  TARN_REQUIRE_GUI();
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateShown("Input", 320, 240));
  ::SetFocus(wnd.m_hWnd);
  const CRect screen = plat::gui::ScreenRect(wnd.m_hWnd);
  const int x = static_cast<int>(screen.left) + 100;
  const int y = static_cast<int>(screen.top) + 80;
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  const std::string moved = std::to_string(x + 40) + " " + std::to_string(y + 10);
  // A left click first gives the window the keyboard.
  ASSERT_EQ(gui_test::Run(Xdo("mousemove " + at + " click 1 mousedown 2 mousemove " + moved +
                              " mouseup 2 click 4 click 5 key a keydown shift click 1 keyup shift keydown ctrl click 3 "
                              "keyup ctrl mousemove " + at + " click --repeat 2 --delay 60 1")),
            0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return wnd.Find(WM_LBUTTONDBLCLK) != nullptr; }, 5));

  struct Expected {
    const char* what;
    UINT message;
    WPARAM flags;         // MK_ flags (or the key) expected
    WPARAM flagsMask;
    int x, y;             // client position; -1 not checked
  };
  const Expected expected[] = {
      {"middle down", WM_MBUTTONDOWN, MK_MBUTTON, 0xFFFF, 100, 80},
      {"drag step", WM_MOUSEMOVE, MK_MBUTTON, MK_MBUTTON, -1, -1},
      {"middle up", WM_MBUTTONUP, 0, MK_MBUTTON, 140, 90},
      {"key down", WM_KEYDOWN, 'A', ~WPARAM{0}, -1, -1},
      {"character", WM_CHAR, 'a', ~WPARAM{0}, -1, -1},
      {"key up", WM_KEYUP, 'A', ~WPARAM{0}, -1, -1},
      {"shift click", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MK_LBUTTON | MK_SHIFT | MK_CONTROL, 140, 90},
      {"control click", WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MK_RBUTTON | MK_SHIFT | MK_CONTROL, 140, 90},
      {"double click", WM_LBUTTONDBLCLK, MK_LBUTTON, 0xFFFF, 100, 80},
  };
  std::size_t from = 0;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    const Received* r = nullptr;
    std::size_t at_index = from;
    // The next message of this kind that matches; moves in between are skipped.
    for (std::size_t i = from; (r = wnd.Find(e.message, i, &at_index)) != nullptr; i = at_index + 1)
      if ((r->wParam & e.flagsMask) == e.flags) break;
    ASSERT_NE(r, nullptr);
    if (e.x >= 0) {
      EXPECT_EQ(GET_X_LPARAM(r->lParam), e.x);
      EXPECT_EQ(GET_Y_LPARAM(r->lParam), e.y);
    }
    from = at_index + 1;
  }

  // The wheel: one notch up, one down, at the pointer's screen position.
  std::size_t first = 0;
  const Received* up = wnd.Find(WM_MOUSEWHEEL, 0, &first);
  ASSERT_NE(up, nullptr);
  const Received* down = wnd.Find(WM_MOUSEWHEEL, first + 1);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(up->wParam)), WHEEL_DELTA);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(down->wParam)), -WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(up->lParam), x + 40);
  EXPECT_EQ(GET_Y_LPARAM(up->lParam), y + 10);
  // Moves ask for the cursor first.
  const Received* setCursor = wnd.Find(WM_SETCURSOR);
  ASSERT_NE(setCursor, nullptr);
  EXPECT_EQ(LOWORD(setCursor->lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(setCursor->lParam), WM_MOUSEMOVE);
}

TEST(GuiInput, SizeFocusAndCaptureFollowTheWindow) {
  TARN_REQUIRE_GUI();
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateShown("Sizes", 200, 150));
  // The platform moves the window: the widget follows, and the screen shows the new size.
  wnd.MoveWindow(60, 60, 260, 180);
  ASSERT_TRUE(gui_test::WaitFor([&] { return plat::gui::ScreenRect(wnd.m_hWnd).Width() == 260; }, 5));
  EXPECT_EQ(plat::gui::ScreenRect(wnd.m_hWnd).Height(), 180);
  // The desktop resizes it: the platform's size follows with WM_SIZE.
  const std::string id = std::to_string(plat::gui::NativeWindowId(wnd.m_hWnd));
  wnd.log.clear();
  ASSERT_EQ(gui_test::Run(Xdo("windowsize --sync " + id + " 300 200")), 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return wnd.Find(WM_SIZE) != nullptr; }, 5));
  CRect client;
  wnd.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 300);
  EXPECT_EQ(client.Height(), 200);
  EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(wnd.Find(WM_SIZE)->lParam)), 300);

  // Capture: moves outside the window still reach it while it holds the mouse.
  wnd.SetCapture();
  const CRect screen = plat::gui::ScreenRect(wnd.m_hWnd);
  wnd.log.clear();
  ASSERT_EQ(gui_test::Run(Xdo("mousemove " + std::to_string(screen.right + 30) + " " + std::to_string(screen.bottom + 20))), 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return wnd.Find(WM_MOUSEMOVE) != nullptr; }, 5));
  EXPECT_EQ(GET_X_LPARAM(wnd.Find(WM_MOUSEMOVE)->lParam), 330);
  ::ReleaseCapture();
}

TEST(GuiInput, CursorsFromImagesWithTheirHotSpot) {
  TARN_REQUIRE_GUI();
  std::vector<std::string> rows(16, std::string(16, '.'));
  for (int i = 0; i < 16; ++i) rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = '#';
  std::vector<const char*> pointers;
  for (const std::string& r : rows) pointers.push_back(r.c_str());
  HCURSOR cursor = CreateCursorFromRows(3, 3, 16, 16, pointers.data());
  ASSERT_NE(cursor, nullptr);
  // Refused shapes: hot spot outside, short row.
  EXPECT_EQ(CreateCursorFromRows(16, 0, 16, 16, pointers.data()), nullptr);
  const char* shortRows[] = {"..", "."};
  EXPECT_EQ(CreateCursorFromRows(0, 0, 2, 2, shortRows), nullptr);
  // Every cursor image of the library makes a cursor with its hot spot.
  for (std::size_t i = 0; i < tarn::res::kCursorCount; ++i) {
    const tarn::res::CursorImage& image = tarn::res::kCursors[i];
    SCOPED_TRACE(image.id);
    HCURSOR made = CreateCursorFromRows(image.hotX, image.hotY, tarn::res::kCursorSize, tarn::res::kCursorSize, image.rows);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(DestroyCursor(made));
  }
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateShown("Cursor", 120, 100));
  wnd.SetCapture();
  ::SetCursor(cursor);
  EXPECT_EQ(::GetCursor(), cursor);
  ::SetCursor(nullptr);
  EXPECT_EQ(::GetCursor(), LoadArrowCursor());
  ::ReleaseCapture();
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_FALSE(DestroyCursor(cursor));
}

}  // namespace
