// The window system's record of a window (what HWND points to), the behaviour
// of the built-in window classes, and the helpers that the window, dialog and
// control sources share. Private to the platform library; what the GUI
// backend (platform/backends/qt, a library of its own) calls here is exported
// (PLAT_API) though never installed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plat/export.h"
#include "plat/rect.h"
#include "plat/uidefs.h"

class CWnd;

namespace plat {

struct Surface;

// The behaviour of a built-in window class (the controls): its default
// procedure for the messages that the window's CWnd does not handle.
class PLAT_API WindowClass {
 public:
  virtual ~WindowClass() = default;
  // True when the class handled the message (its result in *result).
  virtual bool Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

// The behaviour of the built-in class `className` (case-insensitive), or
// nullptr for a plain window. Defined with the controls.
PLAT_API std::unique_ptr<WindowClass> CreateWindowClass(const char* className);

}  // namespace plat

struct PLAT_API HWND__ {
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
PLAT_API bool IsLive(HWND window);
// True when the window is of the class (names compare without regard to ASCII case).
PLAT_API bool HasClass(HWND window, const char* className);
// A new window record, registered and linked to its parent; no message is sent.
PLAT_API HWND NewWindow(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
               UINT id);
// Sends WM_CREATE and WM_SIZE; false (and the window destroyed) when WM_CREATE refused.
PLAT_API bool AnnounceCreation(HWND window, void* createParams);
// The default procedure: the class's behaviour, then the generic one (text, close).
PLAT_API LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Stores a window's text and tells the backend.
PLAT_API void StoreWindowText(HWND window, const std::string& text);
// Makes `wrapper` the owned object that receives the window's messages.
PLAT_API void AdoptWrapper(HWND window, std::unique_ptr<CWnd> wrapper);
// Drops the queued messages of a window (it is being destroyed).
PLAT_API void DropQueuedMessages(HWND window);
// A shown window with an invalid region, for which WM_PAINT is waiting: the
// window `filter` itself, or any such window when it is null; else null.
PLAT_API HWND WindowToPaint(HWND filter);
// Clears the focus and capture that a destroyed window held, without messages.
PLAT_API void ForgetFocusAndCapture(HWND window);

// The message being handled by a CWnd (for CWnd::Default).
struct PLAT_API CurrentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
PLAT_API const CurrentMessage* TopMessage();
// Hands a message to the window's CWnd (keeping the current message), or to
// the default procedure when it has none.
PLAT_API LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat
