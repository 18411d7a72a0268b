// The update-rate dialog: its field rules, the taking over of fields and the
// keypads; and CTarnConfig::UpdateDialogue, which runs it on the targets.
#include "updt_dlg.h"

#include "dlg_exchanging.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "tarn/keypad.h"
#include "tarn/resource.h"

// Edits a minimum and a maximum rate whose limits depend on each other. Typing only sets a field's
// bit in changeMask_; losing the focus or pressing OK then runs an exchange for the fields named
// in readMask_. Typed and keypad values alike pass Refusal before Accept stores them in rate_. The
// configuration is touched only by UpdateDialogue, after OK and an accepted value.
IMPLEMENT_DYNAMIC(CUpdateRateDlg, CDialog)

BEGIN_MESSAGE_MAP(CUpdateRateDlg, CDialog)
  ON_EN_CHANGE(IDC_TARN_UPDATE_MIN, OnMinChange)
  ON_EN_CHANGE(IDC_TARN_UPDATE_MAX, OnMaxChange)
  ON_EN_SETFOCUS(IDC_TARN_UPDATE_MIN, OnMinSetFocus)
  ON_EN_SETFOCUS(IDC_TARN_UPDATE_MAX, OnMaxSetFocus)
  ON_EN_KILLFOCUS(IDC_TARN_UPDATE_MIN, OnMinKillFocus)
  ON_EN_KILLFOCUS(IDC_TARN_UPDATE_MAX, OnMaxKillFocus)
  ON_BN_CLICKED(IDC_TARN_UPDATE_MIN_KEYPAD, OnMinKeypad)
  ON_BN_CLICKED(IDC_TARN_UPDATE_MAX_KEYPAD, OnMaxKeypad)
END_MESSAGE_MAP()

using tarn::Exchanging;

namespace {
// As the maximum must be at least twice the minimum, these bounds leave 1 to 15 for the minimum
// and 2 to 30 for the maximum.
constexpr int kLowestMinimum = 1;
constexpr int kHighestMaximum = 30;
}  // namespace

CUpdateRateDlg::CUpdateRateDlg(const UpdateRate& rate, CWnd* parent)
    : CDialog(IDD_TARN_UPDATE_RATE, parent), rate_(rate) {}

int CUpdateRateDlg::EditId(Field field) {
  return static_cast<int>(field == minField ? IDC_TARN_UPDATE_MIN : IDC_TARN_UPDATE_MAX);
}

WORD CUpdateRateDlg::TypedBit(Field field) { return field == minField ? kMinTyped : kMaxTyped; }

int CUpdateRateDlg::Value(Field field) const { return field == minField ? rate_.minimum : rate_.maximum; }

UINT CUpdateRateDlg::Refusal(Field field, int value) const {
  if (field == minField) {
    if (value < kLowestMinimum) return IDS_TARN_UPDATE_MIN_LOW;
    // The integer division agrees with the rule for the maximum: with a maximum of 15 the highest
    // minimum is 7, since 2 * 8 exceeds 15. To go from 5 and 10 to 8 and 20, the maximum has to be
    // accepted first.
    if (value > rate_.maximum / 2) return IDS_TARN_UPDATE_MIN_HIGH;
  } else {
    if (value < 2 * rate_.minimum) return IDS_TARN_UPDATE_MAX_LOW;
    if (value > kHighestMaximum) return IDS_TARN_UPDATE_MAX_HIGH;
  }
  return 0;
}

void CUpdateRateDlg::Accept(Field field, int value) {
  (field == minField ? rate_.minimum : rate_.maximum) = static_cast<WORD>(value);
  // Clearing the typed bit keeps a later loss of focus from reading the field again. kChanged is
  // set even if the value equals the old one.
  changeMask_ = static_cast<WORD>((changeMask_ & ~TypedBit(field)) | kChanged);
}

BOOL CUpdateRateDlg::OnInitDialog() {
  // The base class runs the first exchange, which fills both fields.
  CDialog::OnInitDialog();
  minKeypad_.AutoLoad(IDC_TARN_UPDATE_MIN_KEYPAD, this);
  maxKeypad_.AutoLoad(IDC_TARN_UPDATE_MAX_KEYPAD, this);
  return TRUE;
}

void CUpdateRateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) {
    ShowField(minField);
    ShowField(maxField);
    return;
  }
  // An exchange that finds readMask_ at 0 reads nothing.
  if (readMask_ & kMinTyped) ReadField(dx, minField);
  if (readMask_ & kMaxTyped) ReadField(dx, maxField);
}

void CUpdateRateDlg::ReadField(CDataExchange* dx, Field field) {
  int value = Value(field);
  DDX_Text(dx, EditId(field), value);
  if (const UINT refusal = Refusal(field, value)) {
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    // Fail throws, so a refused value never gets to Accept.
    dx->Fail();
  }
  Accept(field, value);
}

void CUpdateRateDlg::ShowField(Field field) {
  // Setting the text raises the same change notice as typing; Typed ignores it while showing_ is
  // set.
  const Exchanging showing(showing_);
  CString text;
  text.Format("%d", Value(field));
  SetDlgItemText(EditId(field), text);
}

void CUpdateRateDlg::OnOK() {
  // Leaves out kChanged, which names no field.
  readMask_ = changeMask_ & (kMinTyped | kMaxTyped);
  CDialog::OnOK();
  // Reached also when the exchange failed and the dialog stays open, so later exchanges start with
  // no field selected.
  readMask_ = 0;
}

void CUpdateRateDlg::Typed(Field field) {
  if (!showing_) changeMask_ |= TypedBit(field);
}

void CUpdateRateDlg::SelectAll(Field field) {
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(EditId(field)))) edit->SetSel(0, -1);
}

void CUpdateRateDlg::TakeOver(Field field) {
  // A field may still lose the focus while the dialog is closing; its text is no longer checked
  // then.
  if (HasEnded() || !(changeMask_ & TypedBit(field))) return;
  readMask_ = TypedBit(field);
  UpdateData(TRUE);
  readMask_ = 0;
}

void CUpdateRateDlg::RunKeypad(Field field) {
  int value = Value(field);
  int reset = value;
  CString prompt;
  AfxLoadString(field == minField ? IDS_TARN_UPDATE_MIN_PROMPT : IDS_TARN_UPDATE_MAX_PROMPT, prompt);
  if (TarnKeypad(&value, prompt, &reset, nullptr, nullptr) != IDOK) return;
  CWnd* edit = GetDlgItem(EditId(field));
  if (const UINT refusal = Refusal(field, value)) {
    // A refused keypad value is dropped, and the field keeps its text.
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
  } else {
    Accept(field, value);
    ShowField(field);
  }
  if (edit) GotoDlgCtrl(edit);
}

int CTarnConfig::UpdateDialogue() {
  CUpdateRateDlg dialog(updateTarget_);
  if (dialog.DoModal() != IDOK || !dialog.Changed()) return 0;
  UpdateTarget(dialog.Rate());
  return 1;
}
