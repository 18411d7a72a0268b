// The window system's record of a window (what HWND points to), the behaviour
// of the built-in window classes, and the helpers that the window, dialog and
// control sources share. Private to the platform library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plat/rect.h"
#include "plat/uidefs.h"

class CWnd;

namespace plat {

struct Surface;

// The behaviour of a built-in window class (the controls): its default
// procedure for the messages that the window's CWnd does not handle.
class WindowClass {
 public:
  virtual ~WindowClass() = default;
  // True when the class handled the message (its result in *result).
  virtual bool Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

// The behaviour of the built-in class `className` (case-insensitive), or
// nullptr for a plain window. Defined with the controls.
std::unique_ptr<WindowClass> CreateWindowClass(const char* className);

}  // namespace plat

struct HWND__ {
  ~HWND__();

  CWnd* wnd = nullptr;                 // receives the messages; may be null
  std::unique_ptr<CWnd> ownedWrapper;  // a control object the window owns (dialog controls)
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  HWND parent = nullptr;
  std::vector<HWND> children;  // in creation order
  CRect rect;                  // in the parent's client coordinates
  bool invalid = false;
  CRect invalidRect;         // bounds of the invalid region, client coordinates
  bool erasePending = false;  // the background is to be erased by the next BeginPaint
  bool destroyStarted = false;  // DestroyWindow has begun (WM_DESTROY being sent)
  bool destroying = false;      // gone for everyone but the destruction itself
  std::unique_ptr<plat::WindowClass> cls;
  // The client area's pixels (created by the first DC of the window).
  std::shared_ptr<plat::Surface> surface;
};

namespace plat {

// True while the window exists (created and not destroyed).
bool IsLive(HWND window);
// True when the window is of the class (names compare without regard to ASCII case).
bool HasClass(HWND window, const char* className);
// A new window record, registered and linked to its parent; no message is sent.
HWND NewWindow(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
               UINT id);
// Sends WM_CREATE and WM_SIZE; false (and the window destroyed) when WM_CREATE refused.
bool AnnounceCreation(HWND window, void* createParams);
// The default procedure: the class's behaviour, then the generic one (text, close).
LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Stores a window's text and tells the backend.
void StoreWindowText(HWND window, const std::string& text);
// Makes `wrapper` the owned object that receives the window's messages.
void AdoptWrapper(HWND window, std::unique_ptr<CWnd> wrapper);
// Drops the queued messages of a window (it is being destroyed).
void DropQueuedMessages(HWND window);
// A shown window with an invalid region, for which WM_PAINT is waiting: the
// window `filter` itself, or any such window when it is null; else null.
HWND WindowToPaint(HWND filter);
// Clears the focus and capture that a destroyed window held, without messages.
void ForgetFocusAndCapture(HWND window);

// The message being handled by a CWnd (for CWnd::Default).
struct CurrentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
const CurrentMessage* TopMessage();
// Hands a message to the window's CWnd (keeping the current message), or to
// the default procedure when it has none.
LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat
