// The keypad dialog's common behaviour (prompt, buttons, checking of typed
// text, Enter with its validation) and TarnKeypad for the three kinds.
#include "tarn/keypad.h"

#include "plat/ctrls.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/system.h"
#include "tarn/resource.h"
#include "tarn/texts.h"

// Runs a modal keypad over a caller's variable. RunKeypad fills the members of the dialog for one
// kind and starts it; from then on clicks and keys change the edit field, and its change notice
// arrives in OnEditChange. m_buttonInput tells that handler who made the change: a button's text
// is taken as it is, typed text goes through CheckText. m_text mirrors the field and is read from
// it afresh before Enter passes to ReadValue.
IMPLEMENT_DYNAMIC(CKeypadDlg, CDialog)

BEGIN_MESSAGE_MAP(CKeypadDlg, CDialog)
  ON_COMMAND_RANGE(IDC_TARN_KEYPAD_0, IDC_TARN_KEYPAD_SECOND, OnCharButton)
  ON_COMMAND(IDC_TARN_KEYPAD_CLEAR, OnClear)
  ON_COMMAND(IDC_TARN_KEYPAD_SIGN, OnSign)
  ON_COMMAND(IDC_TARN_KEYPAD_RADIAN, OnRadian)
  ON_COMMAND(IDC_TARN_KEYPAD_RESET, OnReset)
  ON_COMMAND(IDC_TARN_KEYPAD_DEFAULT, OnDefault)
  ON_EN_CHANGE(IDC_TARN_KEYPAD_EDIT, OnEditChange)
END_MESSAGE_MAP()

namespace {

// The character that a character button types.
char32_t ButtonCharacter(UINT id) {
  // Needs the ten digit ids to be consecutive: the id seven above IDC_TARN_KEYPAD_0 gives U'7'.
  if (id >= IDC_TARN_KEYPAD_0 && id <= IDC_TARN_KEYPAD_9) return U'0' + (id - IDC_TARN_KEYPAD_0);
  switch (id) {
    case IDC_TARN_KEYPAD_POINT: return U'.';
    case IDC_TARN_KEYPAD_BACKSPACE: return U'\b';
    case IDC_TARN_KEYPAD_DEGREE: return U'\u00B0';
    case IDC_TARN_KEYPAD_MINUTE: return U'\'';
    case IDC_TARN_KEYPAD_SECOND: return U'"';
    // The command range may also deliver ids that type nothing; OnCharButton returns on this zero.
    default: return 0;
  }
}

// Marks the text as changed by a button for the duration of the change: the
// change notice it causes is not checked, and the mark never outlives it.
class ButtonInput {
 public:
  explicit ButtonInput(int& flag) : flag_(flag) { flag_ = 1; }
  ~ButtonInput() { flag_ = 0; }
  ButtonInput(const ButtonInput&) = delete;
  ButtonInput& operator=(const ButtonInput&) = delete;

 private:
  int& flag_;
};

void CaretToEnd(CWnd* edit, const CString& text) {
  static_cast<CEdit*>(edit)->SetSel(text.GetLength(), text.GetLength());
}

// After "+/-" and "radian" the typing goes on in the edit field, the caret at
// the end: left on the button, the focus would make Enter press the button
// again (or, on a button just disabled, take no key at all).
void TypeOnAtEnd(CWnd* edit, const CString& text) {
  edit->SetFocus();
  CaretToEnd(edit, text);
}

}  // namespace

CKeypadDlg::CKeypadDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CWnd* CKeypadDlg::Edit() const { return GetDlgItem(IDC_TARN_KEYPAD_EDIT); }

void CKeypadDlg::EnableButton(UINT id, bool enable) {
  if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CKeypadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_prompt) SetDlgItemText(IDC_TARN_KEYPAD_PROMPT, m_prompt);
  Edit()->SetWindowText(m_text);
  EnableButton(IDC_TARN_KEYPAD_DEFAULT, m_default != nullptr);
  EnableButton(IDC_TARN_KEYPAD_RESET, m_reset != nullptr);
  // Comes after m_text is in place, since the kinds decide from m_text which buttons to enable.
  UpdateButtons();
  GotoDlgCtrl(Edit());
  return FALSE;  // the focus is set
}

void CKeypadDlg::ShowSelected() {
  Edit()->SetWindowText(m_text);
  GotoDlgCtrl(Edit());
}

void CKeypadDlg::OnCharButton(UINT id) {
  const char32_t ch = ButtonCharacter(id);
  if (!ch) return;
  {
    ButtonInput input(m_buttonInput);
    // SendMessage returns only after the edit control has handled the character, so OnEditChange
    // runs while the mark is still set. A posted message would arrive after the mark was cleared
    // and be checked as typed text.
    Edit()->SendMessage(WM_CHAR, static_cast<WPARAM>(ch));
  }
  Edit()->SetFocus();
  // A clicked push button can become the default button; this gives Enter back to OK.
  SetDefID(IDOK);
}

void CKeypadDlg::OnClear() {
  {
    ButtonInput input(m_buttonInput);
    Edit()->SetWindowText("");
  }
  Edit()->SetFocus();
}

void CKeypadDlg::OnSign() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  // Only the first character decides: "-12" becomes "12", "12" becomes "-12", and an empty field
  // becomes "-".
  m_text = m_text.GetLength() > 0 && m_text[0] == '-' ? m_text.Mid(1) : CString("-") + m_text;
  {
    ButtonInput input(m_buttonInput);
    Edit()->SetWindowText(m_text);
  }
  TypeOnAtEnd(Edit(), m_text);
  SetDefID(IDOK);
}

void CKeypadDlg::OnRadian() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  m_text += "rad";
  {
    ButtonInput input(m_buttonInput);
    Edit()->SetWindowText(m_text);
  }
  TypeOnAtEnd(Edit(), m_text);
  UpdateButtons();
  SetDefID(IDOK);
}

void CKeypadDlg::OnReset() {
  // ShowReset dereferences m_reset, so a null one has to stop here.
  if (!m_reset) return;
  ButtonInput input(m_buttonInput);
  ShowReset();
}

void CKeypadDlg::OnDefault() {
  if (!m_default) return;
  ButtonInput input(m_buttonInput);
  ShowDefault();
}

void CKeypadDlg::OnEditChange() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  // The first notice uses up the mark; a further notice during the same click would be checked
  // like typed text.
  if (m_buttonInput) {
    m_buttonInput = 0;
  } else if (!CheckText()) {
    // CheckText has already cut m_text to its valid start: "1.2.3" in the float keypad goes back
    // to "1.2". Writing it raises another change notice, which finds nothing more to cut, so the
    // nesting ends there.
    MessageBeep(MB_OK);
    Edit()->SetWindowText(m_text);
    CaretToEnd(Edit(), m_text);
  }
  UpdateButtons();
}

void CKeypadDlg::OnOK() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  // The base OnOK is not called, because it would close the dialog whatever ReadValue says. After
  // a refusal the dialog stays open with the text as typed.
  if (ReadValue()) EndDialog(IDOK);
}

void CKeypadDlg::Refuse(const CString& message) {
  CString text = message;
  if (text.IsEmpty()) text.LoadString(IDS_TARN_INVALID_ENTRY);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------
// TarnKeypad

namespace {

// The dialog keeps the pointers without their type and casts them back itself, so Dialog must be
// the kind that belongs to T.
template <class Dialog, class T, class Validate>
int RunKeypad(T* value, const char* prompt, T* reset, T* defaultValue, Validate validate, CString (*text)(const T&)) {
  ASSERT(value != nullptr);
  if (!value) return IDCANCEL;
  Dialog dialog;
  dialog.m_value = value;
  dialog.m_prompt = prompt;
  dialog.m_reset = reset;
  dialog.m_default = defaultValue;
  // The function pointer is only stored in this form; ReadValue must cast it back to its exact
  // type before calling it.
  dialog.m_validate = reinterpret_cast<void (*)()>(validate);
  // The reset value goes into the caller's variable before the dialog opens, so it remains there
  // even after a cancel. Without a reset value the variable is left alone and the field starts
  // empty.
  if (reset) {
    *value = *reset;
    dialog.m_text = text(*reset);
  }
  return static_cast<int>(dialog.DoModal());
}

CString FloatText(const float& v) { return FloatOut(v); }
CString IntText(const int& v) { return FormatString("%d", v); }
CString AngleText(const CAngle& v) { return static_cast<char*>(v); }

}  // namespace

int TarnKeypad(float* value, char const* prompt, float* reset, float* defaultValue, TarnFloatValidate validate) {
  return RunKeypad<CFloatKeypadDlg>(value, prompt, reset, defaultValue, validate, FloatText);
}

int TarnKeypad(int* value, char const* prompt, int* reset, int* defaultValue, TarnIntValidate validate) {
  return RunKeypad<CIntKeypadDlg>(value, prompt, reset, defaultValue, validate, IntText);
}

int TarnKeypad(CAngle* value, char const* prompt, CAngle* reset, CAngle* defaultValue, TarnAngleValidate validate) {
  return RunKeypad<CAngleKeypadDlg>(value, prompt, reset, defaultValue, validate, AngleText);
}
