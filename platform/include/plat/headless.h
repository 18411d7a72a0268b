// The headless backend, for tests and command-line work: windows are
// off-screen surfaces; message boxes are recorded and answered from a script
// of answers (the box's default button, IDOK for an OK box, when none is
// scripted); colour choosers are recorded and answered the same way (a chosen
// colour or a cancel; cancelled, with a trace, when nothing is scripted); beeps and help requests are recorded; key states and system
// metrics are set by the test; a modal dialog is handed to the script that a
// test registered for it, which drives it through a DialogDriver:
//
//   plat::headless::ScriptDialog(IDD_NAME, [](plat::headless::DialogDriver& d) {
//     d.Focus(IDC_VALUE);
//     d.Type("12.5");
//     EXPECT_EQ(d.Text(IDC_VALUE), "12.5");
//     d.Ok();
//   });
//
// A script is used once, by the next modal dialog with that template id or
// title. A dialog without a script ends with IDCANCEL and a trace. A script
// that returns without ending its dialog is a fault of the script: the dialog
// ends with IDCANCEL, a trace is written and the script-fault handler is told
// (the test main makes that a failure of the running test).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plat/backend.h"
#include "plat/cstring.h"
#include "plat/export.h"

class CDialog;
class CWnd;

namespace plat::headless {

// ---------------------------------------------------------------------------
// Records and settings

struct PLAT_API MessageBoxRecord {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  UINT helpId = 0;
  UINT Icon() const { return type & MB_ICONMASK; }
  UINT Buttons() const { return type & MB_TYPEMASK; }
};

struct PLAT_API HelpRecord {
  HWND window = nullptr;
  DWORD data = 0;
  UINT command = 0;
};

PLAT_API const std::vector<MessageBoxRecord>& MessageBoxes();
// The answer of the next message box (then the one after, ...).
PLAT_API void AnswerMessageBox(int answer);
// A colour chooser as it was asked for.
struct PLAT_API ColorDialogRecord {
  HWND owner = nullptr;
  COLORREF initial = 0;
};
PLAT_API const std::vector<ColorDialogRecord>& ColorDialogs();
// The answer of the next colour chooser (then the one after, ...): the user
// chooses `chosen`, or cancels.
PLAT_API void AnswerColorDialog(COLORREF chosen);
PLAT_API void CancelColorDialog();

// ---- Clipboard refusals and the wait cursor
// The next `times` OpenClipboard calls are refused (as when another program
// holds the clipboard); the next `times` hand-overs of data are refused.
PLAT_API void RefuseClipboardOpen(int times = 1);
PLAT_API void RefuseClipboardData(int times = 1);
// How often the clipboard's contents changed (were published).
PLAT_API int ClipboardChanges();
// How often the wait cursor was shown, and whether it shows now.
PLAT_API int WaitCursorShows();
PLAT_API bool WaitCursorShown();

PLAT_API const std::vector<UINT>& Beeps();
PLAT_API const std::vector<HelpRecord>& HelpRequests();
PLAT_API void SetKeyDown(int virtualKey, bool down);
PLAT_API void SetSystemMetric(int index, int value);
PLAT_API void SetScreen(const ScreenMeasures& screen);
// File dialogs: each request is recorded and answered with the next scripted
// answer (a path, or nothing for Cancel); without one it is cancelled.
PLAT_API const std::vector<FileDialogRequest>& FileDialogs();
PLAT_API void AnswerFileDialog(std::optional<std::string> path);
// The cursor shown last (nullptr: the arrow).
PLAT_API const CursorShape* ShownCursor();

// Forgets every record, scripted answer, dialog script, key state and metric
// set by a test, and empties the clipboard.
PLAT_API void Reset();

// Reset at construction and at destruction: one test's headless state.
class PLAT_API Scope {
 public:
  Scope() { Reset(); }
  ~Scope() { Reset(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// ---------------------------------------------------------------------------
// Dialog scripts

class DialogDriver;
using DialogScript = std::function<void(DialogDriver&)>;

PLAT_API void ScriptDialog(UINT templateId, DialogScript script);
PLAT_API void ScriptDialog(std::string_view title, DialogScript script);
// Scripts registered and not used yet.
PLAT_API int PendingDialogScripts();

// Told of a script that returned without ending its dialog, with a message
// that names the dialog. None (only the trace) until one is set; Reset keeps
// it. Returns the previous handler.
using ScriptFaultHandler = std::function<void(const std::string& message)>;
PLAT_API ScriptFaultHandler SetScriptFaultHandler(ScriptFaultHandler handler);

// Drives a running modal dialog as a user would, and reads its controls. The
// input functions return false (and change nothing) when the control is
// missing, hidden or disabled, or the dialog has ended.
class PLAT_API DialogDriver {
 public:
  explicit DialogDriver(CDialog& dialog) : dialog_(dialog) {}

  CDialog& Dialog() const { return dialog_; }
  CString Title() const;
  bool Ended() const;
  int Result() const;

  // The focus, as the mouse moves it (a click into the control; an edit keeps
  // its selection).
  bool Focus(int id);
  // The focus to the next (or previous) control that takes it, as Tab does; an
  // edit reached this way has all its text selected.
  bool Tab(bool backwards = false);
  // Characters one by one to the focused control; "\b" is backspace, "\t"
  // moves to the next control, "\n" and "\r" press Enter, "\x1b" Escape.
  bool Type(std::string_view text);
  bool Backspace(int count = 1);
  // A key press (WM_KEYDOWN, WM_KEYUP) to the focused control: VK_DELETE,
  // VK_LEFT, VK_RIGHT, VK_HOME, VK_END.
  bool Key(int virtualKey);
  // Selects text of an edit as the mouse does (the edit gets the focus).
  bool Select(int id, int start, int end);
  // A mouse click on a button: it takes the focus, then is clicked. When the
  // control that had the focus takes it back (a field refusing its value as
  // it loses the focus), the click is lost.
  bool Click(int id);
  // Chooses an entry of a drop-down list or list box (the control takes the
  // focus); by index or by its exact text.
  bool Choose(int id, int index);
  bool Choose(int id, std::string_view text);
  bool DoubleClick(int id, int index);
  // Moves a slider (it takes the focus) to a position, clamped to its range.
  bool Slide(int id, int position);
  // Enter: the focused push button (when enabled), else the default button,
  // else IDOK.
  bool Enter();
  // Escape: IDCANCEL.
  bool Escape();
  // The close box of the dialog's caption (WM_CLOSE).
  bool Close();
  // Clicks OK, Cancel.
  bool Ok() { return Click(IDOK); }
  bool Cancel();

  // Reads.
  bool Exists(int id) const;
  CString Text(int id) const;
  int Check(int id) const;
  std::pair<int, int> Selection(int id) const;
  bool Enabled(int id) const;
  bool Visible(int id) const;
  bool HasFocus(int id) const;
  // The id of the focused control; 0 when the focus is elsewhere.
  int FocusId() const;
  bool IsDefault(int id) const;
  int DefaultId() const;
  int SliderPos(int id) const;
  std::pair<int, int> SliderRange(int id) const;
  std::vector<std::string> Items(int id) const;
  int CurSel(int id) const;
  DWORD_PTR ItemData(int id, int index) const;
  // The resource name of a bitmap button's up face; "" for other controls.
  std::string BitmapName(int id) const;
  CWnd* Control(int id) const;

 private:
  HWND Usable(int id) const;
  bool Running() const;
  bool TypeChar(char32_t ch);

  CDialog& dialog_;
};

// The headless backend (installed by default).
PLAT_API Backend& DefaultBackend();

}  // namespace plat::headless
