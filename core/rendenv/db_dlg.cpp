// The database dialog of a render-environment collection.
#include "db_dlg.h"

#include "collection.h"
#include "plat/ctrls.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"

IMPLEMENT_DYNAMIC(CTarnDatabaseDlg, CDialog)

BEGIN_MESSAGE_MAP(CTarnDatabaseDlg, CDialog)
  ON_CONTROL(LBN_SELCHANGE, IDC_TARN_DB_LIST, OnSelectionChange)
  ON_CONTROL(LBN_DBLCLK, IDC_TARN_DB_LIST, OnOpen)
  ON_BN_CLICKED(IDC_TARN_DB_OPEN, OnOpen)
END_MESSAGE_MAP()

CTarnDatabaseDlg::CTarnDatabaseDlg(UINT templateId, DWORD flags, const CObList& members, CWnd* parent)
    : CDialog(templateId, parent), flags_(flags), members_(members) {}

BOOL CTarnDatabaseDlg::Run() { return DoModal() == IDOK && changed_ ? TRUE : FALSE; }

BOOL CTarnDatabaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TARN_DB_LIST))) {
    for (POSITION pos = members_.GetHeadPosition(); pos;) {
      auto* member = static_cast<CTarnNamedObj*>(members_.GetNext(pos));
      const int index = list->AddString(tarn::NameText(*member));
      if (index >= 0) list->SetItemData(index, reinterpret_cast<DWORD_PTR>(member));
    }
    list->SetCurSel(-1);
  }
  UpdateButtons();
  return TRUE;
}

CTarnNamedObj* CTarnDatabaseDlg::Selected() const {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TARN_DB_LIST));
  const int index = list ? list->GetCurSel() : -1;
  return index < 0 ? nullptr : reinterpret_cast<CTarnNamedObj*>(list->GetItemData(index));
}

void CTarnDatabaseDlg::EnableItem(UINT id, bool enable) {
  if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->EnableWindow(enable ? TRUE : FALSE);
}

void CTarnDatabaseDlg::UpdateButtons() {
  const CTarnNamedObj* selected = Selected();
  const unsigned short edit = selected ? selected->EditFlags() : 0;
  EnableItem(IDC_TARN_DB_OPEN, selected != nullptr);
  EnableItem(IDC_TARN_DB_NEW, !(flags_ & CTarnRenderEnv::kDlgNoNew));
  EnableItem(IDC_TARN_DB_COPY, selected && !(flags_ & CTarnRenderEnv::kDlgNoNew));
  EnableItem(IDC_TARN_DB_DELETE, selected && !(flags_ & CTarnRenderEnv::kDlgNoDelete) &&
                                     !(edit & CTarnNamedObj::kLocked) && selected->TarnRefCt() <= 1);
  EnableItem(IDC_TARN_DB_RENAME,
             selected && !(flags_ & CTarnRenderEnv::kDlgNoRename) && !(edit & CTarnNamedObj::kNameReadOnly));
}

void CTarnDatabaseDlg::OnSelectionChange() { UpdateButtons(); }

void CTarnDatabaseDlg::OnOpen() {
  CTarnNamedObj* selected = Selected();
  if (!selected) return;
  if (selected->Dialogue(flags_)) changed_ = true;
  UpdateButtons();
}
