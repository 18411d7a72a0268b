// Modal dialogs and message boxes on the desktop: one script of user input
// runs through the headless driver and, as real X input, through the Qt
// dialog built from the same template; both end with the same values, the
// same notifications and the same result. Message boxes are answered with
// the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui/gui_fixture.h"
#include "plat/backend.h"
#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "plat/filedlg.h"
#include "plat/headless.h"
#include "plat/module.h"
#include "plat/msgbox.h"

namespace {

constexpr UINT kDialogId = 7100;
constexpr int kValue = 1001, kFlag = 1002, kKind = 1003;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order of the items is the tab order. The label is no tab stop, so the edit field has the
// focus at the start, which the scripts rely on when they type first; one Tab from the check box
// leads to the combo box.
constexpr plat::DialogItemTemplate kItems[] = {
    {0, "STATIC", "Value:", {6, 8, 30, 10}, kChild | SS_RIGHT},
    {kValue, "EDIT", "", {40, 6, 60, 12}, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {kFlag, "BUTTON", "Flag", {40, 24, 60, 12}, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {kKind, "COMBOBOX", "", {40, 40, 60, 60}, kChild | WS_TABSTOP | CBS_DROPDOWNLIST},
    {IDOK, "BUTTON", "OK", {110, 6, 45, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {110, 24, 45, 14}, kChild | WS_TABSTOP | BS_PUSHBUTTON},
};
constexpr plat::DialogTemplate kDialogs[] = {
    {kDialogId, nullptr, "Gui Test Dialog", {0, 0, 165, 64}, DS_MODALFRAME | WS_POPUP | WS_CAPTION, kItems,
     sizeof kItems / sizeof kItems[0]},
};
TARN_MODULE(g_guiTestModule, "GUITEST", nullptr, nullptr, plat::ModuleResources{nullptr, 0, kDialogs, 1})

class ValueDialog : public CDialog {
 public:
  ValueDialog() : CDialog(kDialogId) {}
  // These starting values are also what the Escape case expects back, since cancelling transfers
  // nothing from the controls.
  float value = 1;
  int flag = 0;
  int kind = 0;
  std::vector<std::pair<int, int>> notices;  // (control id, notification code)

 protected:
  BOOL OnInitDialog() override {
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKind));
    // The entries must be in the list before the base class runs: its OnInitDialog calls
    // DoDataExchange, which selects the entry at index kind and needs it to exist.
    for (const char* k : {"one", "two", "three"}) kinds->AddString(k);
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kValue, value);
    // The range check has to follow its own DDX call directly, because a refusal puts the focus on
    // the control exchanged last.
    DDV_MinMaxFloat(dx, value, 0, 100);
    DDX_Check(dx, kFlag, flag);
    DDX_CBIndex(dx, kKind, kind);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Only notifications from controls carry a window handle in lParam; menu and accelerator
    // commands have 0 there and are left out. Logging comes before the base class, whose handling
    // may end the dialog.
    if (lParam) notices.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

// One step of the user's input.
enum class Step { type, click, tab, down, enter, escape };
struct Input {
  Step step;
  std::string text;  // typed text
  int id = 0;        // clicked control
};

void RunHeadless(plat::headless::DialogDriver& d, const std::vector<Input>& script) {
  for (const Input& in : script) {
    switch (in.step) {
      case Step::type: d.Type(in.text); break;
      case Step::click: d.Click(in.id); break;
      case Step::tab: d.Tab(); break;
      // Stands in for the Down key on the focused combo box: the entry after the selected one is
      // chosen, so index 0 becomes 1. The script must have moved the focus there first.
      case Step::down: d.Choose(d.FocusId(), d.CurSel(d.FocusId()) + 1); break;
      case Step::enter: d.Enter(); break;
      case Step::escape: d.Escape(); break;
    }
  }
}

// The same input as an xdotool command line for the shown dialog.
std::string AsXInput(CDialog& dialog, const std::vector<Input>& script) {
  // The dialog has the keyboard once shown. One xdotool run per step: "type"
  // takes every word after it as text.
  std::string command = "true";
  // The command starts with "true" so that each step can be joined with "&&"; a step that fails
  // stops the ones after it.
  for (const Input& in : script) {
    command += " && xdotool";
    switch (in.step) {
      case Step::type: command += " type '" + in.text + "'"; break;
      case Step::click: {
        // Screen coordinates exist only once the dialog is shown, so the command is built in the
        // shown hook. The point lies 6 pixels from the left edge at half height, on the square of
        // a check box.
        const CRect r = plat::gui::ScreenRect(::GetDlgItem(dialog.m_hWnd, in.id));
        command += " mousemove " + std::to_string(r.left + 6) + " " + std::to_string((r.top + r.bottom) / 2) + " click 1";
        break;
      }
      case Step::tab: command += " key Tab"; break;
      case Step::down: command += " key Down"; break;
      case Step::enter: command += " key Return"; break;
      case Step::escape: command += " key Escape"; break;
    }
  }
  return command;
}

struct Outcome {
  INT_PTR result;
  float value;
  int flag;
  int kind;
  std::vector<std::pair<int, int>> notices;
};

Outcome RunDialog(bool desktop, const std::vector<Input>& script) {
  ValueDialog dialog;
  if (desktop) {
    // DoModal blocks, so the input is started from the hook and arrives while the dialog's loop
    // runs. The hook holds a reference to script and is removed before this function returns.
    plat::gui::SetDialogShownHook([&script](CDialog& shown) { gui_test::Start(AsXInput(shown, script)); });
    dialog.DoModal();
    plat::gui::SetDialogShownHook(nullptr);
  } else {
    // Takes the desktop backend out for this run and keeps it for the restore below; without that,
    // the desktop run that follows would be headless as well.
    plat::Backend* gui = plat::SetBackend(nullptr);
    plat::headless::ScriptDialog(kDialogId, [&script](plat::headless::DialogDriver& d) { RunHeadless(d, script); });
    dialog.DoModal();
    plat::SetBackend(gui);
  }
  return {dialog.ModalResult(), dialog.value, dialog.flag, dialog.kind, dialog.notices};
}

TEST(GuiDialog, SameScriptSameResultOnBothBackends) {
  TARN_REQUIRE_GUI();
  struct Case {
    const char* what;
    std::vector<Input> script;
    INT_PTR result;
    float value;
    int flag;
    int kind;
  };
  // First case: 12.5 goes into the edit field, the click sets the flag to 1 and takes the focus,
  // Tab moves to the combo box, Down goes from index 0 to 1, and Enter presses the default button,
  // OK.
  const Case cases[] = {
      {"typed, clicked, chosen, OK",
       {{Step::type, "12.5"}, {Step::click, "", kFlag}, {Step::tab, ""}, {Step::down, ""}, {Step::enter, ""}},
       IDOK, 12.5f, 1, 1},
      {"typed, then Escape: nothing is read", {{Step::type, "42"}, {Step::escape, ""}}, IDCANCEL, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome headless = RunDialog(false, c.script);
    const Outcome desktop = RunDialog(true, c.script);
    EXPECT_EQ(headless.result, c.result);
    EXPECT_EQ(headless.value, c.value);
    EXPECT_EQ(headless.flag, c.flag);
    EXPECT_EQ(headless.kind, c.kind);
    EXPECT_EQ(desktop.result, headless.result);
    EXPECT_EQ(desktop.value, headless.value);
    EXPECT_EQ(desktop.flag, headless.flag);
    EXPECT_EQ(desktop.kind, headless.kind);
    EXPECT_EQ(desktop.notices, headless.notices);
    // Two empty lists would compare equal above and prove nothing.
    EXPECT_FALSE(headless.notices.empty());
  }
}

TEST(GuiDialog, MessageBoxesAnswerFromTheKeyboard) {
  TARN_REQUIRE_GUI();
  struct Case {
    UINT type;
    const char* key;
    int answer;
  };
  int n = 0;
  // Enter presses the default button: No with MB_DEFBUTTON2, otherwise the first one, Yes. Escape
  // answers Cancel where there is such a button, and OK in a box that has only OK.
  for (const Case& c : {Case{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Return", IDNO},
                        Case{MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
                        Case{MB_OKCANCEL | MB_ICONEXCLAMATION, "Escape", IDCANCEL},
                        Case{MB_OK | MB_ICONHAND, "Escape", IDOK}}) {
    SCOPED_TRACE(c.type);
    // The number makes each caption unique, so the window is found by title without mistaking an
    // earlier box for it.
    const std::string caption = "Gui Question " + std::to_string(++n);
    plat::gui::SetModalShownHook([&](const std::string& shown) {
      EXPECT_EQ(shown, caption);
      gui_test::Start(gui_test::FocusWindow(caption) + " && xdotool key " + c.key);
    });
    EXPECT_EQ(::MessageBox(nullptr, "Keep the changes?", caption.c_str(), c.type), c.answer);
  }
  // The last hook refers to locals of the finished loop and must not be called again.
  plat::gui::SetModalShownHook(nullptr);
}

TEST(GuiDialog, FileDialogTakesATypedName) {
  TARN_REQUIRE_GUI();
  const std::string dir = std::getenv("TARN_TEST_DIR");
  struct Case {
    bool open;
    const char* typed;
    const char* key;
    std::optional<std::string> chosen;
  };
  // The open case names an existing file, so an empty one is made first. The save case needs none,
  // since the dialog only returns a path.
  std::FILE* existing = std::fopen((dir + "/scene.t3d").c_str(), "w");
  ASSERT_NE(existing, nullptr);
  std::fclose(existing);
  // "picture" has no extension and gets the default "bmp", while "scene.t3d" keeps its own. Escape
  // gives no path even though a valid name was typed.
  for (const Case& c : {Case{true, "scene.t3d", "Return", dir + "/scene.t3d"},
                        Case{false, "picture", "Return", dir + "/picture.bmp"},
                        Case{true, "scene.t3d", "Escape", std::nullopt}}) {
    SCOPED_TRACE(c.typed);
    plat::gui::SetModalShownHook([&](const std::string& title) {
      EXPECT_EQ(title, "Choose a file");
      // Tab leaves the name field (and closes its completion list) first.
      gui_test::Start(gui_test::FocusWindow(title) + " && xdotool type " + c.typed + " && xdotool key Tab " + c.key);
    });
    plat::FileDialogRequest request;
    request.open = c.open;
    request.title = "Choose a file";
    request.initialPath = dir;
    request.filter = "Scenes|*.t3d|Bitmaps|*.bmp|All files|*.*|";
    request.defaultExtension = "bmp";
    EXPECT_EQ(plat::ShowFileDialog(request), c.chosen);
  }
  plat::gui::SetModalShownHook(nullptr);
}

}  // namespace
