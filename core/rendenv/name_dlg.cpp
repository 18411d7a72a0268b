// The name dialog of the database commands.
#include "name_dlg.h"

#include <utility>

#include "plat/msgbox.h"
#include "tarn/resource.h"

// Shows a title, a prompt and a proposed name, and lets OK through only when the caller's refusal
// callback returns an empty text.
IMPLEMENT_DYNAMIC(CTarnNameDlg, CDialog)

CTarnNameDlg::CTarnNameDlg(const CString& title, const CString& prompt, const CString& name, Refusal refusal,
                           CWnd* parent)
    : CDialog(IDD_TARN_DB_NAME, parent), title_(title), prompt_(prompt), name_(name), refusal_(std::move(refusal)) {}

BOOL CTarnNameDlg::OnInitDialog() {
  SetWindowText(title_);
  SetDlgItemText(IDC_TARN_DB_NAME_PROMPT, prompt_);
  return CDialog::OnInitDialog();  // shows the name; the focus goes to its field, all selected
}

void CTarnNameDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // The edit goes through a local copy, so a refused name does not replace the stored one.
  CString name = name_;
  DDX_Text(dx, IDC_TARN_DB_NAME_EDIT, name);
  if (!dx->m_bSaveAndValidate) return;
  const CString refused = refusal_ ? refusal_(name) : CString();
  if (!refused.IsEmpty()) {
    AfxMessageBox(refused, MB_ICONEXCLAMATION);
    // Fail throws, which keeps the dialog open and skips the assignment below.
    dx->Fail();
  }
  name_ = name;
}
