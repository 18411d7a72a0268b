// The backend: everything that meets the screen or the user goes through this
// one interface (windows and their events, modal dialogs, message boxes,
// beeps, key state, system metrics, screen measures, help). The window system
// of the platform keeps every window's state itself (size, visibility, focus,
// text, controls) and tells the backend what changed; a backend that shows
// real windows turns its toolkit's input into messages posted to the queue.
// The headless backend (plat/headless.h) is installed until another is set.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plat/uidefs.h"

class CDialog;

namespace plat {

// A message box as its caller asked for it.
struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;    // MB_ buttons, icon and default-button flags
  UINT helpId = 0;  // help context; 0 none
};

// The screen's size in pixels and in millimetres.
struct ScreenMeasures {
  int widthPixels = 0;
  int heightPixels = 0;
  int widthMillimetres = 0;
  int heightMillimetres = 0;
  int bitsPerPixel = 32;  // colour depth of windows and screen-compatible bitmaps: 24 or 32
};

// What changed about a window.
enum class WindowChange { shown, hidden, moved, text, enabled, style };

// A file dialog as its caller asked for it (CFileDialog).
struct FileDialogRequest {
  HWND owner = nullptr;
  bool open = false;  // an Open dialog; else Save As
  std::string title;
  std::string initialDirectory;
  std::string fileName;  // the name it starts with
  // Description and pattern pairs ("TARN 3d viewer (*.t3d)", "*.t3d").
  std::vector<std::pair<std::string, std::string>> filters;
  int filterIndex = 1;  // from 1
  std::string defaultExtension;
  DWORD flags = 0;  // OFN_ bits
};

// A colour as 0x00BBGGRR, the same type as plat/gdi.h's.
using COLORREF = DWORD;

// A colour chooser as its caller asked for it (CColorDialog).
struct ColorRequest {
  HWND owner = nullptr;
  COLORREF initial = 0;  // the colour the chooser starts with
};

class Backend {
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
  // The MDI child `child` of the MDI frame `frame` became the active one
  // (null: no child is active any more); a backend that shows windows raises
  // it. The platform has already told the children and their views.
  virtual void MDIChildActivated(HWND /*frame*/, HWND /*child*/) {}

  // ---- Clipboard, file dialog, wait cursor ---------------------------------
  // Whether the clipboard may be opened now (a desktop clipboard can be held
  // elsewhere), and whether data of a format may be handed to it.
  virtual bool ClipboardOpen() { return true; }
  virtual bool ClipboardAccept(UINT /*format*/) { return true; }
  // The clipboard's contents changed (plat/clipboard.h); a backend with a
  // desktop clipboard publishes them.
  virtual void ClipboardChanged() {}
  // Shows a file dialog; true with the full path chosen, false (path
  // untouched) when the user cancelled. A backend without one cancels.
  virtual bool ChooseFile(const FileDialogRequest& /*request*/, std::string& /*path*/) { return false; }
  // The wait cursor is shown (true) or taken away again (false).
  virtual void WaitCursor(bool /*shown*/) {}
  // ---- End of clipboard, file dialog, wait cursor --------------------------
};

// The installed backend (the headless one unless another was set).
Backend& GetBackend();
// Installs a backend and returns the previous one; nullptr restores the headless one.
Backend* SetBackend(Backend* backend);

}  // namespace plat
