// The backend: everything that meets the screen or the user goes through this
// one interface (windows and their events, modal dialogs, message boxes,
// beeps, key state, system metrics, screen measures, help). The window system
// of the platform keeps every window's state itself (size, visibility, focus,
// text, controls) and tells the backend what changed; a backend that shows
// real windows turns its toolkit's input into messages posted to the queue.
// The headless backend (plat/headless.h) is installed until another is set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plat/export.h"
#include "plat/uidefs.h"

class CDialog;

namespace plat {

// A message box as its caller asked for it.
struct PLAT_API MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;    // MB_ buttons, icon and default-button flags
  UINT helpId = 0;  // help context; 0 none
};

// The screen's size in pixels and in millimetres.
struct PLAT_API ScreenMeasures {
  int widthPixels = 0;
  int heightPixels = 0;
  int widthMillimetres = 0;
  int heightMillimetres = 0;
  int bitsPerPixel = 32;  // colour depth of windows and screen-compatible bitmaps: 24 or 32
};

// A cursor as the backend shows it: width x height rows of characters, '#'
// black, 'o' white, anything else transparent, and the hot spot.
struct PLAT_API CursorShape {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::string> rows;
  // A standard cursor other than the arrow (IDC_IBEAM, IDC_WAIT, IDC_CROSS),
  // which the backend draws itself; then there are no rows.
  unsigned standard = 0;
};

// The common file dialog as its caller asked for it. `filter` is the usual
// list of "Description|*.ext;*.ext2|...|" pairs.
struct PLAT_API FileDialogRequest {
  HWND owner = nullptr;
  bool open = true;        // open an existing file; false: save
  std::string title;
  std::string initialPath;
  std::string filter;
  std::string defaultExtension;  // without the dot; added to a saved name without one
};

// A picture on the clipboard: rows top-down, 0x00RRGGBB pixels.
struct PLAT_API ClipboardImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// An OpenGL drawable of a shown window, made by the backend from the
// display's OpenGL. The window's OpenGL binding draws through it while the
// context is current; its size is the window's client size in device pixels.
class PLAT_API WindowGL {
 public:
  virtual ~WindowGL() = default;
  virtual bool MakeCurrent() = 0;
  virtual void DoneCurrent() = 0;
  virtual void SwapBuffers() = 0;
};

// One entry of a frame's menu bar: a command (id not 0), a separator (id 0,
// no text, no items) or a popup (its items).
struct PLAT_API MenuEntry {
  UINT id = 0;
  std::string text;  // '&' marks the mnemonic
  std::vector<MenuEntry> items;
  bool enabled = true;
  bool checked = false;
};

// What changed about a window.
enum class WindowChange { shown, hidden, moved, text, enabled, style };

// A colour as 0x00BBGGRR, the same type as plat/gdi.h's.
using COLORREF = DWORD;

// A colour chooser as its caller asked for it (CColorDialog).
struct PLAT_API ColorRequest {
  HWND owner = nullptr;
  COLORREF initial = 0;  // the colour the chooser starts with
};

class PLAT_API Backend {
 public:
  virtual ~Backend() = default;

  // Window events. The window's state is already updated when these are called.
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowChanged(HWND, WindowChange) {}
  virtual void WindowInvalidated(HWND) {}
  // New pixels are in the window's client surface (a window DC was released,
  // a double-buffered picture swapped); a backend that shows windows copies
  // them to the screen.
  virtual void SurfacePresented(HWND) {}
  virtual void FocusChanged(HWND /*now*/) {}
  virtual void CaptureChanged(HWND /*now*/) {}
  // Lets the toolkit turn its pending input into posted messages (called by
  // PeekMessage before it looks at the queue).
  virtual void PumpEvents() {}
  // Waits until the toolkit has input (returning at once while messages are
  // queued); false when no input can come from outside the queue (the
  // headless backend), which ends an application's message loop once its
  // queue is empty.
  virtual bool WaitForInput() { return false; }

  // Runs the modal loop of a dialog whose window exists and is shown; returns
  // when the dialog has ended (CDialog::EndDialog). A backend that cannot go
  // on ends the dialog itself (with IDCANCEL).
  virtual void RunModalLoop(CDialog& dialog) = 0;
  // Shows a message box and returns the button chosen (IDOK, IDCANCEL, IDYES, ...).
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  virtual void Beep(UINT type) = 0;
  // The state of a virtual key; the high bit set while it is down.
  virtual SHORT KeyState(int virtualKey) = 0;
  virtual int SystemMetric(int index) = 0;
  virtual ScreenMeasures Screen() = 0;
  // The platform's help for a context (dialog help buttons, HELP_CONTEXT).
  virtual void ShowHelp(HWND window, DWORD data, UINT command) = 0;

  // ---- Colour chooser ------------------------------------------------------
  // Shows a modal colour chooser that starts at `request.initial`. True with
  // the colour the user chose in `chosen`; false, `chosen` untouched, when the
  // user cancelled. A backend without a chooser of its own cancels.
  virtual bool ChooseColor(const ColorRequest& /*request*/, COLORREF& /*chosen*/) { return false; }
  // ---- End of colour chooser -----------------------------------------------

  // ---- Documents and views ------------------------------------------------
  // MDI activation, one way in each direction. The platform tells the
  // backend here that `child`, a child of the MDI client window `mdiClient`
  // ("MDICLIENT", the client area of a CMDIFrameWnd), became the active one
  // (null: no child is active any more), after it told the children and
  // their views; a backend that shows windows raises it. The user's
  // activation of a child reaches the platform the other way: the backend
  // sends WM_MDIACTIVATE to the MDI client with the child in wParam, and the
  // frame activates it as MDIActivate does.
  virtual void MDIChildActivated(HWND /*mdiClient*/, HWND /*child*/) {}

  // -------------------------------------------------------------------------
  // Desktop entries: cursors, the file dialog, the clipboard, OpenGL in
  // windows, frames and MDI. Each has a default that a backend without a
  // screen keeps.

  // The cursor shown while the mouse is over `window` (nullptr: the arrow).
  virtual void ShowCursor(HWND /*window*/, const CursorShape* /*cursor*/) {}
  // The file dialog: the chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
  // The clipboard: emptied, then filled with one entry per format. Formats
  // are names ("Embed Source", "Object Descriptor") or MIME types.
  virtual void ClipboardEmpty() = 0;
  virtual bool ClipboardPut(const std::string& format, const std::vector<BYTE>& bytes) = 0;
  virtual bool ClipboardPutImage(const ClipboardImage& image) = 0;
  virtual std::optional<std::vector<BYTE>> ClipboardGet(const std::string& format) = 0;
  virtual std::optional<ClipboardImage> ClipboardGetImage() = 0;
  virtual std::vector<std::string> ClipboardFormats() = 0;
  // The display's OpenGL for a window (with the given depth and stencil bits),
  // or nullptr when the display has none: the binding then renders off screen
  // into the window's client surface and presents it.
  virtual std::unique_ptr<WindowGL> CreateWindowGL(HWND /*window*/, int /*depthBits*/, int /*stencilBits*/) {
    return nullptr;
  }
  // The device pixels per logical pixel of the screen a window is on (1 off screen).
  virtual double DevicePixelRatio(HWND /*window*/) { return 1.0; }
  // A frame's menu bar; an entry chosen posts WM_COMMAND with its id to the frame.
  virtual void SetMenu(HWND /*frame*/, const std::vector<MenuEntry>& /*menu*/) {}
  // True when the backend shows a frame's tool bar and status bar (its
  // CToolBar and CStatusBar children) outside its client area: the frame's
  // layout then leaves the whole client area to its view or MDI client.
  virtual bool BarsOutsideClient() { return false; }
  // ---- Clipboard refusals and the wait cursor -------------------------------
  // Whether the clipboard may be opened now (a desktop clipboard can be held
  // elsewhere), and whether data of a format may be handed to it.
  virtual bool ClipboardOpen() { return true; }
  virtual bool ClipboardAccept(UINT /*format*/) { return true; }
  // The clipboard's contents changed; they were put on the desktop's
  // clipboard through the entries below (plat/clipboard.h).
  virtual void ClipboardChanged() {}
  // The wait cursor is shown (true) or taken away again (false).
  virtual void WaitCursor(bool /*shown*/) {}
  // ---- End of clipboard refusals and the wait cursor ------------------------
};

// The installed backend (the headless one unless another was set).
PLAT_API Backend& GetBackend();
// Installs a backend and returns the previous one; nullptr restores the headless one.
PLAT_API Backend* SetBackend(Backend* backend);

}  // namespace plat
