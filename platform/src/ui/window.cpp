// The window system: window records, their creation and destruction, their
// state (text, style, visibility, enabled state, family) and the generic
// default procedure.
#include "ui/window_impl.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include <strings.h>

#include "plat/backend.h"
#include "plat/debug.h"
#include "plat/wnd.h"

// Keeps the window records from creation to destruction and routes messages to them. A handle is a
// pointer to a heap record, and the set of live windows tells whether it may still be followed.
// Creation registers the record and informs the backend before WM_CREATE and WM_SIZE are sent. A
// message goes to the attached CWnd, or without one to the default procedure, which asks the
// window's class first. Handlers may destroy windows, so code that goes on using a window after a
// send checks again that it is live.
HWND__::~HWND__() {
  // Members are destroyed after this body, so the wrapper's own destructor already finds a null
  // handle.
  if (ownedWrapper) ownedWrapper->m_hWnd = nullptr;
}

namespace plat {
namespace {

std::unordered_set<HWND>& LiveWindows() {
  static std::unordered_set<HWND> windows;
  return windows;
}

// A stack, because a handler may send further messages before it returns; the last element is the
// innermost call.
thread_local std::vector<CurrentMessage> t_messages;

}  // namespace

// The set is asked before the flag is read, since a handle not in it may point at freed memory. A
// window whose destruction has passed WM_DESTROY counts as dead although its record still exists.
bool IsLive(HWND window) { return window && LiveWindows().count(window) && !window->destroying; }

HWND WindowToPaint(HWND filter) {
  auto waiting = [](HWND w) { return IsLive(w) && w->invalid && ::IsWindowVisible(w); };
  // A filter means exactly that window; its children are not considered.
  if (filter) return waiting(filter) ? filter : nullptr;
  // The set has no fixed order, so which of several waiting windows comes first is unspecified.
  for (HWND w : LiveWindows())
    if (waiting(w)) return w;
  return nullptr;
}

bool HasClass(HWND window, const char* className) {
  return IsLive(window) && className && ::strcasecmp(window->className.c_str(), className) == 0;
}

HWND NewWindow(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
               UINT id) {
  auto* w = new HWND__;
  w->className = className ? className : "";
  w->text = text ? text : "";
  w->style = style;
  w->id = id;
  w->rect = rect;
  w->parent = parent;
  w->cls = CreateWindowClass(w->className.c_str());
  // Registered before the backend is told, so the handle is already live during WindowCreated.
  LiveWindows().insert(w);
  if (parent) parent->children.push_back(w);
  GetBackend().WindowCreated(w);
  return w;
}

bool AnnounceCreation(HWND window, void* createParams) {
  CREATESTRUCT cs;
  cs.lpCreateParams = createParams;
  cs.hwndParent = window->parent;
  cs.x = window->rect.left;
  cs.y = window->rect.top;
  cs.cx = window->rect.Width();
  cs.cy = window->rect.Height();
  cs.style = window->style;
  cs.lpszName = window->text.c_str();
  cs.lpszClass = window->className.c_str();
  cs.dwExStyle = window->exStyle;
  // A handler refuses the creation by returning -1.
  if (::SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    ::DestroyWindow(window);
    return false;
  }
  // The WM_CREATE handler may have destroyed the window and freed its record, so this must precede
  // the reads of rect below.
  if (!IsLive(window)) return false;
  ::SendMessage(window, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(window->rect.Width()), static_cast<WORD>(window->rect.Height())));
  return IsLive(window);
}

void StoreWindowText(HWND window, const std::string& text) {
  window->text = text;
  GetBackend().WindowChanged(window, WindowChange::text);
}

LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window)) return 0;
  LRESULT result = 0;
  // When the class handles the message its result is final, and the cases below are not reached.
  if (window->cls && window->cls->Handle(window, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_SETTEXT:
      StoreWindowText(window, lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam is the buffer size with the terminator: "Hello" with wParam 4 copies "Hel" and
      // returns 3. Zero was turned away above, as wParam - 1 would wrap.
      const std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
      std::memcpy(buffer, window->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
      ::DestroyWindow(window);
      return 0;
    case WM_MOUSEWHEEL:
      // A window that does not take the wheel passes it up.
      return window->parent ? ::SendMessage(window->parent, message, wParam, lParam) : 0;
    case WM_PAINT:
      // Nobody painted: nothing is left to paint.
      ::ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Windows of the platform have no background brush: nothing to erase.
      return TRUE;
    default:
      return 0;
  }
}

// Leaves wnd and ownedWrapper pointing at the same object; DestroyWindow compares the two to tell
// an owned wrapper from one that belongs to someone else.
void AdoptWrapper(HWND window, std::unique_ptr<CWnd> wrapper) {
  wrapper->m_hWnd = window;
  window->wnd = wrapper.get();
  window->ownedWrapper = std::move(wrapper);
}

// The pointer leads into a vector, so it holds only until the next message is pushed or popped.
const CurrentMessage* TopMessage() { return t_messages.empty() ? nullptr : &t_messages.back(); }

LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window)) return 0;
  CWnd* wnd = window->wnd;
  if (!wnd) return DefaultWindowProc(window, message, wParam, lParam);
  t_messages.push_back({window, message, wParam, lParam});
  // Pops on return and on an exception alike. It does not touch the window, which the handler may
  // have freed by then.
  struct Pop {
    ~Pop() { t_messages.pop_back(); }
  } pop;
  return wnd->WindowProc(message, wParam, lParam);
}

const char* WindowClassName(HWND window) { return IsLive(window) ? window->className.c_str() : ""; }

std::vector<HWND> ChildWindows(HWND window) {
  // A copy, so a caller can walk it while children are created or destroyed.
  return IsLive(window) ? window->children : std::vector<HWND>{};
}

void NotifyParent(HWND control, WORD code) {
  if (!IsLive(control) || !IsLive(control->parent)) return;
  ::SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
                reinterpret_cast<LPARAM>(control));
}

HWND CreateWindowHandle(LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, HWND parent,
                        UINT id) {
  // A null parent makes a top-level window, but a dead one is an error.
  if (parent && !IsLive(parent)) return nullptr;
  HWND w = NewWindow(className, text, style, rect, parent, id);
  return AnnounceCreation(w, nullptr) ? w : nullptr;
}

}  // namespace plat

BOOL IsWindow(HWND window) { return plat::IsLive(window); }

BOOL DestroyWindow(HWND window) {
  // destroyStarted turns away a nested call from a WM_DESTROY handler, which would otherwise free
  // the record under the outer call.
  if (!plat::IsLive(window) || window->destroyStarted) return FALSE;
  window->destroyStarted = true;
  ::SendMessage(window, WM_DESTROY);
  // Set only after WM_DESTROY, because CallWindow delivers nothing to a window that is not live.
  // During that message the children still exist.
  window->destroying = true;
  plat::ForgetFocusAndCapture(window);
  // Without this, a later dispatch or peek could hand out a message with a freed handle.
  plat::DropQueuedMessages(window);
  // Each child takes itself out of window->children as it goes, so the loop needs a copy. A child
  // already destroyed by a sibling's handler fails the IsLive check and is skipped.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) ::DestroyWindow(child);
  // Asks the set rather than IsLive: a parent that is itself being destroyed is no longer live,
  // yet its record and list still exist.
  if (HWND parent = window->parent; parent && plat::LiveWindows().count(parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  plat::GetBackend().WindowDestroyed(window);
  plat::LiveWindows().erase(window);
  CWnd* wnd = window->wnd;
  // An owned wrapper dies with the record below, so only a foreign one is notified. Its handle is
  // cleared first, and it is not used after the notice.
  const bool owned = window->ownedWrapper && wnd == window->ownedWrapper.get();
  if (wnd) wnd->m_hWnd = nullptr;
  if (wnd && !owned) plat::detail::NotifyDestroyed(wnd);
  delete window;
  return TRUE;
}

HWND GetParent(HWND window) { return plat::IsLive(window) ? window->parent : nullptr; }

namespace {
// Where the window's client area starts on the screen: a window's rectangle
// lies in its parent's client area, and the client area is the whole window.
POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  // Adds up the offsets to the top: a child at (10, 5) in a window at (100, 50) starts at (110,
  // 55).
  for (HWND w = window; w; w = w->parent) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}
}  // namespace

BOOL ClientToScreen(HWND window, LPPOINT point) {
  if (!plat::IsLive(window) || !point) return FALSE;
  const POINT origin = ClientOrigin(window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  if (!plat::IsLive(window) || !point) return FALSE;
  const POINT origin = ClientOrigin(window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (!plat::IsLive(dialog)) return nullptr;
  // Searches direct children only; with duplicate ids the earliest in the list wins.
  for (HWND child : dialog->children)
    if (static_cast<int>(child->id) == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND window) { return plat::IsLive(window) ? static_cast<int>(window->id) : 0; }

BOOL ShowWindow(HWND window, int command) {
  if (!plat::IsLive(window)) return FALSE;
  const BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  // Commands other than SW_HIDE count as showing. If the state already fits, the backend is not
  // called.
  if (show == static_cast<bool>(wasVisible)) return wasVisible;
  if (show) {
    window->style |= WS_VISIBLE;
  } else {
    window->style &= ~WS_VISIBLE;
  }
  plat::GetBackend().WindowChanged(window, show ? plat::WindowChange::shown : plat::WindowChange::hidden);
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  for (HWND w = window; w; w = w->parent) {
    // One hidden or dead ancestor is enough to make the window invisible, whatever its own style
    // says.
    if (!plat::IsLive(w) || !(w->style & WS_VISIBLE)) return FALSE;
  }
  return window != nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  if (!plat::IsLive(window)) return FALSE;
  const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
  // Enabling an enabled window compares true with true and returns FALSE, its old disabled state;
  // neither the backend nor the window is told.
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
  }
  plat::GetBackend().WindowChanged(window, plat::WindowChange::enabled);
  ::SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE);
  // The old state was saved before WM_ENABLE, whose handler may destroy the window.
  return wasDisabled;
}

// Looks at the window's own style only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND window) { return plat::IsLive(window) && !(window->style & WS_DISABLED); }

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!plat::IsLive(window)) return FALSE;
  // Sent as a message, so the window's own procedure or class can act on the text before the
  // default stores it.
  return static_cast<BOOL>(::SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

CString GetWindowText(HWND window) {
  if (!plat::IsLive(window)) return CString();
  const auto length = static_cast<int>(::SendMessage(window, WM_GETTEXTLENGTH));
  CString text;
  // One more for the terminator: a text of 5 characters gets a buffer of 6, and WM_GETTEXT is told
  // 6.
  char* buffer = text.GetBuffer(length + 1);
  ::SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer();
  return text;
}
