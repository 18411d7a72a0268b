// The message queue: post, peek (filtered, with or without removal), dispatch,
// and the direct call of SendMessage.
#include "plat/msgqueue.h"

#include <deque>

#include "plat/backend.h"
#include "plat/clock.h"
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
  return FALSE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return plat::CallWindow(message->hwnd, message->message, message->wParam, message->lParam);
}
