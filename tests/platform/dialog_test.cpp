// Dialogs from templates driven by scripts: controls, notifications, focus,
// default button, data exchange with its refusals, bitmap buttons, help, and
// the dialogs that no script ends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/headless.h"

namespace {

// Opens small dialogs from the templates below while a queued script plays the user, and checks
// what the controls, the dialog object and the headless layer recorded. A script is queued with
// ScriptDialog before DoModal, because it runs inside that call. Checks that need live windows
// therefore stand in the script, and checks on what the exchange stored stand after DoModal has
// returned. CTestDlg covers many kinds of control, CFieldDlg takes its exchange from the test, and
// CReadOnLeaveDlg reads its field when the focus leaves it. Tests that loop over cases call Reset
// first, so that message boxes of one case are not counted in the next.
enum : UINT {
  IDD_TEST = 9001,
  IDD_FIELD = 9002,
  IDD_UNSCRIPTED = 9003,
  IDC_NAME = 1001,
  IDC_COUNT = 1002,
  IDC_FLAG = 1003,
  IDC_KIND = 1004,
  IDC_LIST = 1005,
  IDC_SLIDER = 1006,
  IDC_LABEL = 1007,
  IDC_APPLY = 1008,
  IDC_PAD = 1009,
  IDC_FIELD = 1010,
};

// WS_TABSTOP is what makes a control a stop for Tab. The label below leaves it out, so the name
// edit is the first stop and gets the focus when the dialog opens.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The order of the items is the tab order, and the scripts depend on it: one Tab from the name
// edit has to reach the count edit. The pad's text is the stem from which its bitmap names are
// formed.
const plat::DialogItemTemplate kTestItems[] = {
    {IDC_LABEL, "STATIC", "Name:", {5, 5, 40, 10}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {IDC_NAME, "EDIT", "", {50, 5, 80, 12}, kControl | ES_AUTOHSCROLL},
    {IDC_COUNT, "EDIT", "", {50, 20, 80, 12}, kControl},
    {IDC_FLAG, "BUTTON", "Flag", {50, 35, 80, 12}, kControl | BS_AUTOCHECKBOX},
    {IDC_KIND, "COMBOBOX", "", {50, 50, 80, 60}, kControl | CBS_DROPDOWNLIST},
    {IDC_LIST, "LISTBOX", "", {50, 65, 80, 40}, kControl | LBS_NOTIFY},
    {IDC_SLIDER, TRACKBAR_CLASS, "", {50, 110, 80, 12}, kControl},
    {IDC_APPLY, "BUTTON", "Apply", {5, 130, 40, 14}, kControl | BS_PUSHBUTTON},
    {IDC_PAD, "BUTTON", "TESTPAD", {50, 130, 12, 12}, kControl | BS_OWNERDRAW},
    {IDOK, "BUTTON", "OK", {90, 130, 40, 14}, kControl | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {135, 130, 40, 14}, kControl},
    {IDHELP, "BUTTON", "Help", {180, 130, 40, 14}, kControl},
};

// Two templates share these items. The edit comes first, so it has the focus at the start and a
// script can type without choosing a control.
const plat::DialogItemTemplate kFieldItems[] = {
    {IDC_FIELD, "EDIT", "", {5, 5, 80, 12}, kControl},
    {IDOK, "BUTTON", "OK", {5, 20, 40, 14}, kControl | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {50, 20, 40, 14}, kControl},
};

// The second template has a name as well as a number. CFieldDlg asks for it as "field", so the
// lookup by name has to disregard case. The third has its own number so that a script queued for
// IDD_FIELD cannot match it.
const plat::DialogTemplate kDialogs[] = {
    {IDD_TEST, nullptr, "Test Dialog", {0, 0, 230, 150}, DS_MODALFRAME, kTestItems, std::size(kTestItems)},
    {IDD_FIELD, "FIELD", "Field", {0, 0, 100, 40}, DS_MODALFRAME, kFieldItems, std::size(kFieldItems)},
    {IDD_UNSCRIPTED, nullptr, "Nobody", {0, 0, 100, 40}, DS_MODALFRAME, kFieldItems, std::size(kFieldItems)},
};

// Both bitmaps use these values, because the tests compare the bitmap's name and not its pixels.
// The array must hold width times height entries, here 2 * 2 = 4.
const std::uint32_t kPadPixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
// Found by name, with 0 for the number. U and D are the endings for the button up and pressed,
// which AutoLoad adds to the button's text: "TESTPAD" gives "TESTPADU".
const plat::BitmapResource kBitmaps[] = {
    {0, "TESTPADU", 2, 2, kPadPixels},
    {0, "TESTPADD", 2, 2, kPadPixels},
};

// Holds pointers to the arrays above and not copies, so those must keep static lifetime. The
// counts come from std::size, so a new template or bitmap needs no change here.
const plat::ModuleResources kResources = {nullptr, 0, kDialogs, std::size(kDialogs), kBitmaps, std::size(kBitmaps)};
// The dialogs name their templates by number or name alone, and this registration is what lets
// DoModal find them. A number that is not registered, such as 4242 in a later test, makes DoModal
// return -1.
TARN_MODULE(g_dialogTestModule, "DIALOG_TEST", nullptr, nullptr, kResources, true)

using plat::headless::DialogDriver;

// A dialog that exchanges every kind of control and logs its notifications.
class CTestDlg : public CDialog {
 public:
  CTestDlg() : CDialog(IDD_TEST) {}

  // The starting values satisfy the exchange below: three characters of at most 8, a count within
  // 1 to 10, and indexes that exist once the lists are filled. A test that wants a refusal changes
  // one of them or types over it.
  CString name = "Ada";
  int count = 3;
  int flag = BST_CHECKED;
  int kind = 1;
  int list = 0;
  int position = 50;
  // The slider gets its window from DDX_Control and the pad from AutoLoad, both while the dialog
  // opens. Until then neither has a window to work on.
  CSliderCtrl slider;
  CBitmapButton pad;
  // The handlers append here in the order in which they run. Opening the dialog already adds
  // entries, since filling the name edit sends a change notification.
  std::vector<std::string> log;

 protected:
  // The lists are filled before the base call, because that call runs the exchange and selecting
  // index 1 needs an entry to select. The slider is set up after it, because the exchange is what
  // attaches the slider's window.
  BOOL OnInitDialog() override {
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    const char* names[] = {"Ambient", "Directional", "Local"};
    // AddString returns the index of the new entry, which is where the data belongs. The values
    // are 1, 2 and 4, so the script expects 4 for the entry at index 2.
    for (int i = 0; i < 3; ++i) kinds->SetItemData(kinds->AddString(names[i]), static_cast<DWORD_PTR>(1 << i));
    auto* items = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    items->AddString("first");
    items->AddString("second");
    // Reads the button's text to find the bitmaps, so the template text and the resource names
    // have to change together.
    pad.AutoLoad(IDC_PAD, this);
    BOOL result = CDialog::OnInitDialog();
    // The range goes first because a position is clamped to the range in force when it is set.
    slider.SetRange(0, 200);
    slider.SetPos(position);
    // TRUE leaves the choice of the first focus to the dialog, which is why the script finds it on
    // the name edit.
    return result;
  }
  // Runs in both directions: members to controls on opening, controls to members on OK. Each
  // validation directly follows the exchange of its value, because a refusal goes back to the
  // control exchanged last.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NAME, name);
    // On opening this also sets the edit's limit to 8, which stops further typing but does not
    // shorten a longer text that is already shown.
    DDV_MaxChars(dx, name, 8);
    DDX_Text(dx, IDC_COUNT, count);
    DDV_MinMaxInt(dx, count, 1, 10);
    DDX_Check(dx, IDC_FLAG, flag);
    DDX_CBIndex(dx, IDC_KIND, kind);
    DDX_LBIndex(dx, IDC_LIST, list);
    DDX_Control(dx, IDC_SLIDER, slider);
    // The position is only read here. On opening, the exchange runs before the slider has its
    // range, so OnInitDialog sets the position itself. As a result UpdateData(FALSE) does not move
    // the slider.
    if (dx->m_bSaveAndValidate) DDX_Slider(dx, IDC_SLIDER, position);
  }
  // Logs the text as it stands after each change. Typing "Bea" over a selected "Ada" gives three
  // entries, "B", "Be" and "Bea", with none for an empty text in between.
  afx_msg void OnNameChange() { log.push_back("change " + std::string(::GetWindowText(GetDlgItem(IDC_NAME)->m_hWnd))); }
  afx_msg void OnNameSetFocus() { log.push_back("name setfocus"); }
  afx_msg void OnNameKillFocus() { log.push_back("name killfocus"); }
  afx_msg void OnApply() { log.push_back("apply"); }
  // Asks the control and not the member `kind`, which keeps its old value until the dialog is read
  // back.
  afx_msg void OnKind() { log.push_back("kind " + std::to_string(static_cast<CComboBox*>(GetDlgItem(IDC_KIND))->GetCurSel())); }
  afx_msg void OnList() { log.push_back("list"); }
  afx_msg void OnListDouble() { log.push_back("list double"); }
  // The comparison of addresses works because DDX_Control tied the slider's window to this very
  // object. Other scroll codes are passed over, so one slide leaves one entry.
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (bar == &slider && code == TB_THUMBPOSITION) log.push_back("slide " + std::to_string(pos));
  }
  DECLARE_MESSAGE_MAP()
};

// OK, Cancel and Help have no entry, so their clicks go on to the base class's handling, which the
// tests rely on.
BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
  ON_EN_CHANGE(IDC_NAME, OnNameChange)
  ON_EN_SETFOCUS(IDC_NAME, OnNameSetFocus)
  ON_EN_KILLFOCUS(IDC_NAME, OnNameKillFocus)
  ON_BN_CLICKED(IDC_APPLY, OnApply)
  ON_CBN_SELCHANGE(IDC_KIND, OnKind)
  ON_LBN_SELCHANGE(IDC_LIST, OnList)
  ON_LBN_DBLCLK(IDC_LIST, OnListDouble)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

// A one-field dialog whose exchange the test supplies.
class CFieldDlg : public CDialog {
 public:
  // The function is kept for the life of the dialog, so whatever it captures by reference has to
  // outlive DoModal.
  explicit CFieldDlg(std::function<void(CDataExchange*)> exchange) : CDialog("field"), exchange_(std::move(exchange)) {}

 protected:
  // Called for filling the field as well as for reading it, so the supplied function has to work
  // in both directions. The DDX and DDV calls see to that themselves.
  void DoDataExchange(CDataExchange* dx) override { exchange_(dx); }

 private:
  std::function<void(CDataExchange*)> exchange_;
};

// A one-field dialog that reads its field (a whole number from 1 to 10) when
// the field loses the focus, as the property dialogs do.
class CReadOnLeaveDlg : public CDialog {
 public:
  CReadOnLeaveDlg() : CDialog(IDD_FIELD) {}
  int value = 5;
  int reads = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    // Counted before the exchange, so a read that is then refused counts too. Filling the field on
    // opening does not count.
    if (dx->m_bSaveAndValidate) ++reads;
    DDX_Text(dx, IDC_FIELD, value);
    DDV_MinMaxInt(dx, value, 1, 10);
  }
  // The result can be dropped, since a refusal has already shown its message and brought the focus
  // back. The handler has no exception for Cancel; the tests expect the dialog beneath to hold the
  // read back in that case.
  afx_msg void OnFieldKillFocus() { UpdateData(TRUE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReadOnLeaveDlg, CDialog)
  ON_EN_KILLFOCUS(IDC_FIELD, OnFieldKillFocus)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so this scope opens before the test
  // body and closes after it.
  plat::headless::Scope headless;
};

TEST_F(DialogTest, ShowsTheDataAndReadsItBackOnOk) {
  CTestDlg dlg;
  // Without this flag a script that never ran would take its expectations with it unnoticed.
  bool ran = false;
  plat::headless::ScriptDialog(IDD_TEST, [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.Title(), "Test Dialog");
    EXPECT_EQ(d.Text(IDC_NAME), "Ada");
    EXPECT_EQ(d.Text(IDC_COUNT), "3");
    EXPECT_EQ(d.Check(IDC_FLAG), BST_CHECKED);
    EXPECT_EQ(d.Items(IDC_KIND), (std::vector<std::string>{"Ambient", "Directional", "Local"}));
    EXPECT_EQ(d.CurSel(IDC_KIND), 1);
    EXPECT_EQ(d.Text(IDC_KIND), "Directional");
    EXPECT_EQ(d.ItemData(IDC_KIND, 2), 4u);
    EXPECT_EQ(d.CurSel(IDC_LIST), 0);
    EXPECT_EQ(d.SliderRange(IDC_SLIDER), (std::pair<int, int>{0, 200}));
    EXPECT_EQ(d.SliderPos(IDC_SLIDER), 50);
    EXPECT_EQ(d.Text(IDC_LABEL), "Name:");
    EXPECT_EQ(d.BitmapName(IDC_PAD), "TESTPADU");
    // The first tab stop has the focus with its text selected.
    EXPECT_EQ(d.FocusId(), IDC_NAME);
    EXPECT_EQ(d.Selection(IDC_NAME), (std::pair<int, int>{0, 3}));
    EXPECT_TRUE(d.IsDefault(IDOK));
    EXPECT_EQ(d.DefaultId(), IDOK);

    // The whole text is selected, so the first character typed replaces "Ada".
    EXPECT_TRUE(d.Type("Bea"));
    EXPECT_TRUE(d.Click(IDC_FLAG));
    EXPECT_TRUE(d.Choose(IDC_KIND, "Local"));
    EXPECT_TRUE(d.Choose(IDC_LIST, 1));
    EXPECT_TRUE(d.DoubleClick(IDC_LIST, 1));
    EXPECT_TRUE(d.Slide(IDC_SLIDER, 250));
    EXPECT_EQ(d.SliderPos(IDC_SLIDER), 200) << "clamped to the range";
    EXPECT_TRUE(d.Ok());
    EXPECT_TRUE(d.Ended());
    EXPECT_FALSE(d.Type("x")) << "an ended dialog takes no input";
  });
  // The script queued above runs in here. The members checked below were written by the exchange
  // that OK started.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ran);
  EXPECT_EQ(dlg.name, "Bea");
  EXPECT_EQ(dlg.flag, BST_UNCHECKED);
  EXPECT_EQ(dlg.kind, 2);
  EXPECT_EQ(dlg.list, 1);
  EXPECT_EQ(dlg.position, 200);
  // The first two entries come from opening the dialog. Clicking the check box takes the focus off
  // the name, hence the kill focus before "kind 2". Choosing a list entry gives one "list", and
  // the double click gives another before its own entry. The selections made by the opening
  // exchange send no notification.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"change Ada", "name setfocus", "change B", "change Be", "change Bea",
                                                "name killfocus", "kind 2", "list", "list", "list double",
                                                "slide 200"}));
  // The windows are gone once DoModal returns, the attached slider's included, so calls on
  // controls belong in the script.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.slider.m_hWnd, nullptr);
}

TEST_F(DialogTest, EditTypingSelectionCaretAndKeys) {
  CTestDlg dlg;
  // This script is matched by the dialog's title, where the others use its number.
  plat::headless::ScriptDialog("Test Dialog", [&](DialogDriver& d) {
    d.Type("10°");
    EXPECT_EQ(d.Text(IDC_NAME), "10°");
    EXPECT_EQ(d.Selection(IDC_NAME), (std::pair<int, int>{4, 4})) << "caret after the two bytes of the degree sign";
    d.Backspace();
    EXPECT_EQ(d.Text(IDC_NAME), "10") << "backspace removes the whole character";
    // Home puts the caret before the "1", so Delete removes that and leaves "0" with the caret
    // still at the start, ready for the backspace that must do nothing.
    d.Key(VK_HOME);
    d.Key(VK_DELETE);
    EXPECT_EQ(d.Text(IDC_NAME), "0");
    d.Type("\b");
    EXPECT_EQ(d.Text(IDC_NAME), "0") << "backspace at the start changes nothing";
    EXPECT_TRUE(d.Select(IDC_NAME, 0, -1));
    d.Type("xyz");
    // The caret moves from behind the "z" to before it, so the "Q" lands between "y" and "z".
    d.Key(VK_LEFT);
    d.Type("Q");
    EXPECT_EQ(d.Text(IDC_NAME), "xyQz");
    auto* edit = static_cast<CEdit*>(d.Control(IDC_NAME));
    // Covers the characters from 1 up to but not including 3, that is "yQ". After the replacement
    // the caret stands at 3, before the "z".
    edit->SetSel(1, 3);
    edit->ReplaceSel("--");
    EXPECT_EQ(d.Text(IDC_NAME), "x--z");
    // The text has four characters, so there is room for one more: "a" goes in at the caret, while
    // "b" and "c" are refused.
    edit->LimitText(5);
    d.Type("abc");
    EXPECT_EQ(d.Text(IDC_NAME), "x--az") << "the edit refuses characters beyond its limit";
    EXPECT_FALSE(d.Focus(IDC_LABEL)) << "a static takes no focus";
    d.Cancel();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.name, "Ada") << "Cancel reads nothing back";
}

TEST_F(DialogTest, RefusedFieldKeepsTheDialogOpenOnIt) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The first two texts are not whole numbers, "2x" because of what follows the digit. The last
  // two parse but lie one step outside the range at either end.
  const Case cases[] = {
      {"abc", "Enter a whole number."},
      {"2x", "Enter a whole number."},
      {"11", "Enter a whole number from 1 to 10."},
      {"0", "Enter a whole number from 1 to 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    CTestDlg dlg;
    plat::headless::ScriptDialog(IDD_TEST, [&](DialogDriver& d) {
      // Tab selects the text of the field it reaches, so the typed text replaces the "3". Leaving
      // the field again checks nothing, as this dialog reads only on OK.
      d.Tab();
      EXPECT_EQ(d.FocusId(), IDC_COUNT);
      d.Type(c.text);
      d.Tab();
      d.Ok();
      EXPECT_FALSE(d.Ended());
      // A failing ASSERT leaves the script and not the test. The dialog is then still open, so the
      // check on DoModal's result fails too.
      ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
      EXPECT_EQ(plat::headless::MessageBoxes()[0].text, c.message);
      EXPECT_EQ(plat::headless::MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
      EXPECT_EQ(d.FocusId(), IDC_COUNT);
      EXPECT_EQ(d.Selection(IDC_COUNT), (std::pair<int, int>{0, static_cast<int>(std::strlen(c.text))}));
      // The refused text is selected, so "7" replaces it. The newline acts as Enter and presses
      // OK.
      d.Type("7\n");
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.count, 7);
  }
}

TEST_F(DialogTest, CancelEscapeAndTheCloseBoxEndTheDialogWithoutReading) {
  struct Case {
    const char* how;
    std::function<bool(DialogDriver&)> cancel;
  };
  const Case cases[] = {
      {"Cancel button", [](DialogDriver& d) { return d.Click(IDCANCEL); }},
      {"Escape", [](DialogDriver& d) { return d.Type("\x1b"); }},
      {"close box", [](DialogDriver& d) { return d.Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    plat::headless::Reset();
    CReadOnLeaveDlg dlg;
    plat::headless::ScriptDialog(IDD_FIELD, [&](DialogDriver& d) {
      d.Select(IDC_FIELD, 0, -1);
      d.Type("12");
      d.Tab();  // leaving the field reads it: refused, the focus comes back
      ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
      EXPECT_EQ(d.FocusId(), IDC_FIELD);
      // Taken after the refused read, so that the comparison below sees only reads caused by
      // cancelling.
      const int reads = dlg.reads;
      // The field still holds the refused "12". If cancelling read it, the message would come up
      // again and the focus would return, and the user could not get out.
      EXPECT_TRUE(c.cancel(d));
      EXPECT_TRUE(d.Ended());
      EXPECT_EQ(d.Result(), IDCANCEL);
      EXPECT_EQ(dlg.reads, reads) << "nothing is read on the way out";
      EXPECT_EQ(plat::headless::MessageBoxes().size(), 1u);
      EXPECT_TRUE(::IsWindow(dlg.m_hWnd)) << "the windows stay until DoModal returns";
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

TEST_F(DialogTest, OnlyTheFocusGoingToCancelSkipsTheRead) {
  CReadOnLeaveDlg dlg;
  plat::headless::ScriptDialog(IDD_FIELD, [&](DialogDriver& d) {
    d.Select(IDC_FIELD, 0, -1);
    d.Type("7");
    d.Focus(IDCANCEL);  // the focus on Cancel: nothing read
    EXPECT_EQ(dlg.reads, 0);
    // The focus has to go back to the field first, because only leaving the field can start a
    // read.
    d.Focus(IDC_FIELD);
    d.Focus(IDOK);  // any other control: the field is read
    EXPECT_EQ(dlg.reads, 1);
    EXPECT_EQ(dlg.value, 7);
    // A read asked for while the focus rests on Cancel reads as ever.
    d.Focus(IDCANCEL);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.reads, 2);
    // The close box does nothing while Cancel is disabled.
    dlg.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    // Close reports that the input was delivered, not that the dialog ended. The one beep is the
    // sign of the refusal.
    EXPECT_TRUE(d.Close());
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(plat::headless::Beeps().size(), 1u);
    d.Ok();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, TooLongTextIsRefusedAndTheEditIsLimited) {
  CTestDlg dlg;
  // Twelve characters, over the limit of 8. Opening shows them without a message; the refusal
  // comes with OK.
  dlg.name = "far too long";
  plat::headless::ScriptDialog(IDD_TEST, [&](DialogDriver& d) {
    EXPECT_EQ(static_cast<CEdit*>(d.Control(IDC_NAME))->GetLimitText(), 8u);
    d.Ok();
    EXPECT_FALSE(d.Ended());
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "The text may have at most 8 characters.");
    d.Type("Çağrı");
    d.Ok();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "Çağrı") << "five characters, eight bytes";
}

TEST_F(DialogTest, DefaultButtonEnterAndDisabledOrHiddenControls) {
  CTestDlg dlg;
  plat::headless::ScriptDialog(IDD_TEST, [&](DialogDriver& d) {
    dlg.SetDefID(IDC_APPLY);
    EXPECT_TRUE(d.IsDefault(IDC_APPLY));
    EXPECT_FALSE(d.IsDefault(IDOK));
    // The focus is in the name edit, which is no push button, so Enter goes to the default button.
    d.Enter();
    EXPECT_EQ(dlg.log.back(), "apply");
    EXPECT_FALSE(d.Ended());

    dlg.GetDlgItem(IDC_APPLY)->EnableWindow(FALSE);
    dlg.GetDlgItem(IDC_FLAG)->ShowWindow(SW_HIDE);
    // A click on a disabled or hidden control reports false and has no effect, so the check box is
    // still checked below.
    EXPECT_FALSE(d.Click(IDC_APPLY));
    EXPECT_FALSE(d.Click(IDC_FLAG));
    EXPECT_FALSE(d.Enabled(IDC_APPLY));
    EXPECT_FALSE(d.Visible(IDC_FLAG));
    EXPECT_FALSE(d.Enter()) << "the default button is disabled";
    EXPECT_EQ(d.Check(IDC_FLAG), BST_CHECKED);

    // A focused push button is what Enter presses.
    dlg.GetDlgItem(IDC_APPLY)->EnableWindow(TRUE);
    dlg.SetDefID(IDOK);
    // Moving the focus logs "name killfocus", so an "apply" at the end of the log afterwards can
    // only come from the new press and not from the earlier one.
    d.Focus(IDC_APPLY);
    d.Enter();
    EXPECT_EQ(dlg.log.back(), "apply");
    d.Focus(IDC_NAME);
    d.Enter();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, HelpButtonAsksForTheDialogsHelp) {
  CTestDlg dlg;
  plat::headless::ScriptDialog(IDD_TEST, [&](DialogDriver& d) {
    // Asking for help leaves the dialog open, so Escape has to end it.
    d.Click(IDHELP);
    d.Escape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(plat::headless::HelpRequests().size(), 1u);
  // The help context is the template's number on top of a fixed base, so giving a dialog another
  // number also changes the help it asks for.
  EXPECT_EQ(plat::headless::HelpRequests()[0].data, HID_BASE_RESOURCE + IDD_TEST);
  EXPECT_EQ(plat::headless::HelpRequests()[0].command, HELP_CONTEXT);
}

TEST_F(DialogTest, StandardExchangesOfNumbers) {
  struct Case {
    const char* text;
    std::function<void(CDataExchange*)> exchange;
    const char* message;  // nullptr: accepted
  };
  // Static, so the lambdas below can use them without a capture. They keep their values from case
  // to case, and the checks after the loop depend on that.
  static float f = 0;
  static double g = 0;
  static UINT u = 0;
  static BYTE b = 0;
  static short s = 0;
  // Spaces around a number are accepted, a decimal comma is not, and 1e400 is beyond the range of
  // a double. 300 and 40000 are whole numbers too large for a BYTE and a short. The last row shows
  // that the upper bound itself is allowed. `f` and `u` start at 0, below their minimum, so
  // filling the field must not validate.
  const Case cases[] = {
      {" 2.5 ", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, f); DDV_MinMaxFloat(dx, f, 0.25f, 10.0f); }, nullptr},
      {"0.1", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, f); DDV_MinMaxFloat(dx, f, 0.25f, 10.0f); },
       "Enter a number from 0.25 to 10."},
      {"1,5", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, f); }, "Enter a number."},
      {"1e400", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, g); }, "Enter a number."},
      {"-2.5e3", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, g); DDV_MinMaxDouble(dx, g, -1e4, 0); }, nullptr},
      {"-1", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, u); }, "Enter a whole number that is not negative."},
      {"300", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, b); }, "Enter a whole number from 0 to 255."},
      {"40000", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, s); }, "Enter a whole number from -32768 to 32767."},
      {"12", [](CDataExchange* dx) { DDX_Text(dx, IDC_FIELD, u); DDV_MinMaxUInt(dx, u, 1, 12); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    CFieldDlg dlg(c.exchange);
    plat::headless::ScriptDialog(IDD_FIELD, [&](DialogDriver& d) {
      d.Type(c.text);
      d.Ok();
      EXPECT_EQ(d.Ended(), c.message == nullptr);
      if (c.message) {
        ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::headless::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(d.FocusId(), IDC_FIELD);
        d.Cancel();
      }
    });
    dlg.DoModal();
  }
  // Each variable holds its last stored value. `f` became 2.5, then 0.1, and "1,5" was refused
  // before anything was stored.
  EXPECT_EQ(u, 12u);
  EXPECT_DOUBLE_EQ(g, -2500.0);
  EXPECT_FLOAT_EQ(f, 0.1f) << "the exchange stores the value before the validation refuses it";
}

TEST_F(DialogTest, DialogsThatNoScriptEnds) {
  plat::TraceCapture trace;
  CFieldDlg unscripted([](CDataExchange*) {});
  CDialog plain(IDD_UNSCRIPTED);
  // With no script the dialog ends as cancelled and leaves a trace, so a test run does not hang on
  // it.
  EXPECT_EQ(plain.DoModal(), IDCANCEL);
  EXPECT_NE(trace.Text().find("no script for dialog 9003"), std::string::npos);

  // A script that leaves its dialog open is a fault of the script, told to
  // the handler (which the test main makes a test failure).
  trace.Clear();
  std::vector<std::string> faults;
  auto previous = plat::headless::SetScriptFaultHandler([&](const std::string& m) { faults.push_back(m); });
  plat::headless::ScriptDialog(IDD_FIELD, [](DialogDriver& d) { d.Type("left open"); });
  EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
  // Put back before the assertions, since a failing ASSERT returns early and the handler refers to
  // the local `faults`.
  plat::headless::SetScriptFaultHandler(std::move(previous));
  EXPECT_NE(trace.Text().find("returned without ending it"), std::string::npos);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("dialog 9002 \"Field\""), std::string::npos) << faults[0];

  // The cast picks the constructor that takes a number; there is another that takes a name.
  CDialog missing(static_cast<UINT>(4242));
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}

TEST_F(DialogTest, EndDialogFromOnInitDialogNeverRunsTheScript) {
  class CQuick : public CDialog {
   public:
    CQuick() : CDialog(IDD_FIELD) {}

   protected:
    BOOL OnInitDialog() override {
      // Ends the dialog before any input could reach it. The base call is left out, as the test
      // needs no exchange.
      EndDialog(IDYES);
      return TRUE;
    }
  } quick;
  plat::headless::ScriptDialog(IDD_FIELD, [](DialogDriver&) { ADD_FAILURE() << "the script ran"; });
  EXPECT_EQ(quick.DoModal(), IDYES);
  // The script was neither run nor thrown away; it still waits for a dialog.
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 1);
}

TEST_F(DialogTest, ModalDialogDisablesTheMainWindowAndGivesTheFocusBack) {
  CWinApp app("Dialog Test");
  CWnd main;
  ASSERT_TRUE(main.Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  // The dialog is given no parent, so the application's main window is the one it has to disable.
  app.m_pMainWnd = &main;
  main.SetFocus();
  CFieldDlg dlg([](CDataExchange*) {});
  plat::headless::ScriptDialog(IDD_FIELD, [&](DialogDriver& d) {
    EXPECT_FALSE(main.IsWindowEnabled());
    EXPECT_EQ(d.FocusId(), IDC_FIELD);
    d.Ok();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(CWnd::GetFocus(), &main);
  // `main` is declared after `app` and so destroyed before it; without this the application would
  // be left with a pointer to a dead window.
  app.m_pMainWnd = nullptr;
}

}  // namespace
