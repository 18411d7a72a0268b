// The keyboard focus and the mouse capture, one of each for the process.
#include "plat/wnd.h"

#include "plat/backend.h"
#include "ui/window_impl.h"

namespace {

HWND g_focus = nullptr;
// Whether g_focus has been sent its WM_SETFOCUS (a focus change made while the
// old window handles WM_KILLFOCUS must not tell the new one it lost a focus it
// never had).
bool g_focusAnnounced = false;
HWND g_capture = nullptr;

}  // namespace

namespace plat {
void ForgetFocusAndCapture(HWND window) {
  if (g_focus == window) {
    g_focus = nullptr;
    g_focusAnnounced = false;
    GetBackend().FocusChanged(nullptr);
  }
  if (g_capture == window) {
    g_capture = nullptr;
    GetBackend().CaptureChanged(nullptr);
  }
}
}  // namespace plat

HWND GetFocus() { return plat::IsLive(g_focus) ? g_focus : nullptr; }

HWND SetFocus(HWND window) {
  if (window && !plat::IsLive(window)) return nullptr;
  HWND old = GetFocus();
  if (window == old) return old;
  const bool oldAnnounced = g_focusAnnounced;
  g_focus = window;
  g_focusAnnounced = false;
  if (old && oldAnnounced) ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window));
  if (window && g_focus == window && plat::IsLive(window)) {
    g_focusAnnounced = true;
    plat::GetBackend().FocusChanged(window);
    ::SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
  } else if (!window) {
    plat::GetBackend().FocusChanged(nullptr);
  }
  return old;
}

HWND GetCapture() { return plat::IsLive(g_capture) ? g_capture : nullptr; }

HWND SetCapture(HWND window) {
  if (!plat::IsLive(window)) return GetCapture();
  HWND old = GetCapture();
  if (old == window) return old;
  g_capture = window;
  plat::GetBackend().CaptureChanged(window);
  if (old) ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = GetCapture();
  g_capture = nullptr;
  if (!old) return TRUE;
  plat::GetBackend().CaptureChanged(nullptr);
  ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
