// The GUI backend (Qt 6 Widgets), in the library Tarn::plat_qt when the build
// has TARN_GUI. A program chooses it at its start, before it creates any
// window: plat::gui::InstallIfRequested() installs it when the environment
// asks for it (TARN_BACKEND=qt), plat::gui::Install() always. Without either
// the headless backend stays. Nothing here needs a Qt header.
#pragma once

#include <functional>
#include <string>

#include "plat/export.h"
#include "plat/rect.h"
#include "plat/uidefs.h"

class CDialog;

namespace plat::gui {

// Connects to the display ($DISPLAY), creates the toolkit's application and
// installs the GUI backend; false (and the headless backend kept) when there
// is no display. Calling it again while installed does nothing.
PLAT_QT_API bool Install();
// Installs the GUI backend when $TARN_BACKEND is "qt"; false when it is not
// asked for or cannot be installed. A value other than "qt" or "headless" is
// refused with a message on stderr.
PLAT_QT_API bool InstallIfRequested();
// Destroys the toolkit's windows and puts the headless backend back. The
// toolkit's application stays until the process ends (Install uses it again).
PLAT_QT_API void Uninstall();
PLAT_QT_API bool Installed();

// Lets the toolkit turn its pending input into messages and dispatches every
// queued message; returns the number dispatched.
PLAT_QT_API int ProcessMessages();
// Runs ProcessMessages, waiting for input between rounds, until `done`
// returns true or `timeoutMs` milliseconds passed; false on the timeout.
PLAT_QT_API bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs);

// Where a window is on the screen, in screen pixels (an empty rectangle for
// a window that is not shown). Dialog controls included.
PLAT_QT_API CRect ScreenRect(HWND window);
// The toolkit's window system identifier of a shown top-level window (the X
// window), 0 when it has none.
PLAT_QT_API unsigned long NativeWindowId(HWND window);

// Called each time a modal dialog (or a message box or file dialog, with its
// caption) has been shown and has the keyboard, before its loop waits for
// input (tests start their scripted input from here); nullptr removes it.
PLAT_QT_API void SetDialogShownHook(std::function<void(CDialog&)> hook);
PLAT_QT_API void SetModalShownHook(std::function<void(const std::string& caption)> hook);

}  // namespace plat::gui
