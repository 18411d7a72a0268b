// What the GUI tests share: running the X tools (xdotool, ImageMagick's
// import), screenshots read back as pixels, waiting for windows, and a window
// that records the messages it receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/gui.h"
#include "plat/wnd.h"

namespace gui_test {

// True when the GUI backend is installed (the test main decides).
bool Available();
// Skips the test (or, with TARN_GUI_TESTS_REQUIRED=1, fails it) without a display.
#define TARN_REQUIRE_GUI()                                         \
  do {                                                             \
    if (!::gui_test::Available()) GTEST_SKIP() << "no display for the GUI backend"; \
  } while (0)

// Runs a shell command and returns its exit status.
int Run(const std::string& command);
// Starts a shell command in the background (its exit is collected later).
void Start(const std::string& command);
// An xdotool command that waits for the shown window titled `title` and
// gives it the keyboard: a loaded display may not have moved the focus yet
// when the window reports itself shown, and a key sent before that goes to
// another window.
std::string FocusWindow(const std::string& title);

// Processes messages until `done` or two seconds per unit of `seconds`.
bool WaitFor(const std::function<bool()>& done, int seconds = 10);

// The screen's pixels inside `rect` (0x00RRGGBB, rows top-down); empty on failure.
std::vector<std::uint32_t> Screenshot(const CRect& rect);
// Screenshots, processing messages in between, until one satisfies `ready`
// (the display paints when it gets to it) or five seconds passed; the last one.
std::vector<std::uint32_t> ScreenshotWhen(const CRect& rect,
                                          const std::function<bool(const std::vector<std::uint32_t>&)>& ready);

// One message as a window received it.
struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window that records its input messages and paints its client
// area through `paint` (when set) on WM_PAINT.
class RecordingWnd : public CWnd {
 public:
  std::vector<Received> log;
  std::function<void(HWND)> paint;
  int paints = 0;

  BOOL CreateShown(const char* title, int width, int height);
  const Received* Find(UINT message, std::size_t from = 0, std::size_t* at = nullptr) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace gui_test
