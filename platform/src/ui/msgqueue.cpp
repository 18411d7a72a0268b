// The message queue: post, peek (filtered, with or without removal), dispatch,
// and the direct call of SendMessage.
#include "plat/msgqueue.h"

#include <deque>

#include "plat/backend.h"
#include "plat/clock.h"
#include "plat/wnd.h"
#include "ui/window_impl.h"

namespace {

std::deque<MSG>& Queue() {
  static std::deque<MSG> queue;
  return queue;
}

bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  if (window && m.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

}  // namespace

namespace plat {

void DropQueuedMessages(HWND window) {
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end();) {
    it = it->hwnd == window ? q.erase(it) : it + 1;
  }
}

int QueuedMessageCount() { return static_cast<int>(Queue().size()); }
void ClearMessageQueue() { Queue().clear(); }

}  // namespace plat

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::CallWindow(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !plat::IsLive(window)) return FALSE;
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  Queue().push_back(m);
  return TRUE;
}

void PostQuitMessage(int exitCode) { ::PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
  plat::GetBackend().PumpEvents();
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Matches(*it, window, first, last)) continue;
    if (message) *message = *it;
    if (remove & PM_REMOVE) q.erase(it);
    return TRUE;
  }
  // Paint messages come after the posted ones and are not taken out: they
  // stay until the window's invalid region is validated.
  MSG paint;
  paint.message = WM_PAINT;
  if (!Matches(paint, nullptr, first, last)) return FALSE;
  paint.hwnd = plat::WindowToPaint(window);
  if (!paint.hwnd) return FALSE;
  paint.time = GetTickCount();
  if (message) *message = paint;
  return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  const LRESULT result = plat::CallWindow(message->hwnd, message->message, message->wParam, message->lParam);
  // A paint message that was not painted leaves nothing to paint, so that a
  // message loop does not see it again.
  if (message->message == WM_PAINT && plat::IsLive(message->hwnd)) ::ValidateRect(message->hwnd, nullptr);
  return result;
}
