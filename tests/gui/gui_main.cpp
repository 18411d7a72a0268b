// The main of the GUI tests: a temporary registry and profile, the modules
// attached, and the GUI backend installed on the display ($DISPLAY; the test
// script starts an Xvfb). Without a display the tests skip, unless
// TARN_GUI_TESTS_REQUIRED=1 makes that a failure. Also the fixture's helpers.
#include "gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "plat/module.h"
#include "plat/msgqueue.h"

// Leaks inside Mesa, fontconfig and the X libraries (caches kept for the life
// of the process) are not ours; the sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\nleak:libGLX_mesa.so\nleak:libgallium\nleak:swrast_dri\nleak:libfontconfig.so\n"
         "leak:libX11.so\nleak:libxcb\nleak:libQt6\nleak:libdbus\nleak:libglib\nleak:libEGL_mesa\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace gui_test {
bool g_available = false;

bool Available() { return g_available; }

int Run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Start(const std::string& command) {
  // Reaped by the shell's own exit: the command runs detached from this process.
  const std::string detached = "(" + command + ") >/dev/null 2>&1 &";
  (void)std::system(detached.c_str());
}

std::string FocusWindow(const std::string& title) {
  return "xdotool search --sync --onlyvisible --name '^" + title + "$' windowfocus --sync";
}

bool WaitFor(const std::function<bool()>& done, int seconds) {
  return plat::gui::ProcessMessagesUntil(done, seconds * 1000);
}

std::vector<std::uint32_t> Screenshot(const CRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return {};
  // Let the server finish drawing what was sent to it.
  plat::gui::ProcessMessages();
  (void)Run("xdotool sync >/dev/null 2>&1 || true");
  char command[256];
  std::snprintf(command, sizeof command, "import -window root -crop %dx%d+%d+%d +repage -depth 8 rgb:-",
                static_cast<int>(rect.Width()), static_cast<int>(rect.Height()), static_cast<int>(rect.left),
                static_cast<int>(rect.top));
  FILE* pipe = ::popen(command, "r");
  if (!pipe) return {};
  std::vector<std::uint32_t> pixels;
  unsigned char rgb[3];
  while (std::fread(rgb, 1, 3, pipe) == 3)
    pixels.push_back(static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2]);
  ::pclose(pipe);
  if (pixels.size() != static_cast<std::size_t>(rect.Width() * rect.Height())) return {};
  return pixels;
}

std::vector<std::uint32_t> ScreenshotWhen(const CRect& rect,
                                          const std::function<bool(const std::vector<std::uint32_t>&)>& ready) {
  std::vector<std::uint32_t> shot;
  WaitFor([&] {
    shot = Screenshot(rect);
    return !shot.empty() && ready(shot);
  }, 5);
  return shot;
}

BOOL RecordingWnd::CreateShown(const char* title, int width, int height) {
  const RECT rect{60, 60, 60 + width, 60 + height};
  if (!CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW, rect, nullptr, 0)) return FALSE;
  ShowWindow(SW_SHOW);
  return WaitFor([&] { return !plat::gui::ScreenRect(m_hWnd).IsRectEmpty() && paints > 0; });
}

const Received* RecordingWnd::Find(UINT message, std::size_t from, std::size_t* at) const {
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i].message == message) {
      if (at) *at = i;
      return &log[i];
    }
  return nullptr;
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    ++paints;
    if (paint) paint(m_hWnd);
    return 0;
  }
  const bool input = (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSEWHEEL ||
                     message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SIZE ||
                     message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_SETCURSOR ||
                     message == WM_CAPTURECHANGED || message == WM_COMMAND || message == WM_MDIACTIVATE;
  if (input) log.push_back({message, wParam, lParam});
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace gui_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("tarn-gui-test-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const std::string registry = (home / "registry").string();
  const std::string profile = (home / "profile.ini").string();
  ::setenv("TARN_REGISTRY", registry.c_str(), 0);
  ::setenv("TARN_PROFILE", profile.c_str(), 0);
  ::setenv("TARN_TEST_DIR", home.string().c_str(), 1);
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "module attach failed\n");
    return 1;
  }
  // Listing the tests (CTest's discovery) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  gui_test::g_available = plat::gui::Install();
  const char* required = std::getenv("TARN_GUI_TESTS_REQUIRED");
  if (!gui_test::g_available && required && std::strcmp(required, "1") == 0) {
    std::fprintf(stderr, "the GUI tests need a display ($DISPLAY is \"%s\")\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  plat::gui::Uninstall();
  plat::DetachModules();
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return result;
}
