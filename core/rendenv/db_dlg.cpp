// The database dialog of a render-environment collection and its commands.
#include "db_dlg.h"

#include <memory>
#include <utility>

#include "collection.h"
#include "name_dlg.h"
#include "plat/ctrls.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"

// Runs a modal list whose items point straight at the collection's objects. A command reads the
// selected object, checks the caller's flags, asks for a name or a confirmation where it needs
// one, and then changes the collection through the callbacks in ops_. Success sets changed_ and
// refills the list, which also refreshes the buttons. Changes take effect at once, so closing the
// dialog without OK does not undo them.
IMPLEMENT_DYNAMIC(CTarnDatabaseDlg, CDialog)

BEGIN_MESSAGE_MAP(CTarnDatabaseDlg, CDialog)
  ON_CONTROL(LBN_SELCHANGE, IDC_TARN_DB_LIST, OnSelectionChange)
  ON_CONTROL(LBN_DBLCLK, IDC_TARN_DB_LIST, OnOpen)
  ON_BN_CLICKED(IDC_TARN_DB_OPEN, OnOpen)
  ON_BN_CLICKED(IDC_TARN_DB_NEW, OnNew)
  ON_BN_CLICKED(IDC_TARN_DB_COPY, OnCopy)
  ON_BN_CLICKED(IDC_TARN_DB_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_TARN_DB_RENAME, OnRename)
END_MESSAGE_MAP()

namespace {

// What a copy does not take over from its original: it has a name of its
// own, so the name may be edited and the copy is not locked.
constexpr unsigned short kNotCopiedEditFlags = CTarnNamedObj::kNameReadOnly | CTarnNamedObj::kLocked;

CString LoadText(UINT id) {
  CString text;
  AfxLoadString(id, text);
  return text;
}

}  // namespace

CTarnDatabaseDlg::CTarnDatabaseDlg(UINT templateId, DWORD flags, CTarnDatabaseOps ops, CWnd* parent)
    : CDialog(templateId, parent), flags_(flags), ops_(std::move(ops)) {
  ASSERT(ops_.members != nullptr);
}

// Cancelling gives FALSE even when commands have already changed the collection; changed_ still
// tells the difference.
BOOL CTarnDatabaseDlg::Run() { return DoModal() == IDOK && changed_ ? TRUE : FALSE; }

BOOL CTarnDatabaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillList(nullptr);
  return TRUE;
}

// Rebuilds the items from the collection, since they hold raw pointers and copies of the names
// that go stale after a deletion or a rename. `select` is only compared by address, and null
// leaves nothing selected.
void CTarnDatabaseDlg::FillList(const CTarnNamedObj* select) {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TARN_DB_LIST));
  if (list && ops_.members) {
    list->ResetContent();
    int selected = -1;
    for (POSITION pos = ops_.members->GetHeadPosition(); pos;) {
      auto* member = static_cast<CTarnNamedObj*>(ops_.members->GetNext(pos));
      const int index = list->AddString(tarn::NameText(*member));
      if (index < 0) continue;
      list->SetItemData(index, reinterpret_cast<DWORD_PTR>(member));
      if (member == select) selected = index;
    }
    // An index of -1 clears the selection. Setting it from code sends no LBN_SELCHANGE, hence the
    // explicit UpdateButtons below.
    list->SetCurSel(selected);
  }
  UpdateButtons();
}

CTarnNamedObj* CTarnDatabaseDlg::Selected() const {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TARN_DB_LIST));
  const int index = list ? list->GetCurSel() : -1;
  return index < 0 ? nullptr : reinterpret_cast<CTarnNamedObj*>(list->GetItemData(index));
}

void CTarnDatabaseDlg::EnableItem(UINT id, bool enable) {
  if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->EnableWindow(enable ? TRUE : FALSE);
}

// The caller's flags take commands away; what the selected member itself
// does not allow is refused with a message when the command is given.
void CTarnDatabaseDlg::UpdateButtons() {
  const bool selected = Selected() != nullptr;
  EnableItem(IDC_TARN_DB_OPEN, selected);
  EnableItem(IDC_TARN_DB_NEW, !(flags_ & CTarnRenderEnv::kDlgNoNew));
  EnableItem(IDC_TARN_DB_COPY, selected && !(flags_ & CTarnRenderEnv::kDlgNoNew));
  EnableItem(IDC_TARN_DB_DELETE, selected && !(flags_ & CTarnRenderEnv::kDlgNoDelete));
  EnableItem(IDC_TARN_DB_RENAME, selected && !(flags_ & CTarnRenderEnv::kDlgNoRename));
}

CString CTarnDatabaseDlg::Text(UINT id, const CString& name) const {
  CString text;
  text.FormatMessage(LoadText(id), LoadText(ops_.kindText), name);
  return text;
}

void CTarnDatabaseDlg::Refuse(UINT id, const CString& name) const { AfxMessageBox(Text(id, name), MB_ICONEXCLAMATION); }

// Checks the name while the dialog is still open, through a callback that returns the refusal text
// or an empty string to accept. `name` is written only on OK.
bool CTarnDatabaseDlg::AskName(UINT title, UINT prompt, const CString& subject, const CString& proposed,
                               const CString* keep, CString& name) {
  auto refusal = [this, keep](const CString& candidate) -> CString {
    if (candidate.IsEmpty()) return Text(IDS_TARN_DB_NAME_EMPTY);
    // This comes before the search for a clash, because a member's own current name would
    // otherwise be found and reported as taken.
    if (keep && candidate == *keep) return CString();
    if (tarn::FindByName(*ops_.members, candidate)) return Text(IDS_TARN_DB_NAME_TAKEN, candidate);
    return CString();
  };
  CTarnNameDlg dialog(Text(title, subject), Text(prompt, subject), proposed, refusal, this);
  if (dialog.DoModal() != IDOK) return false;
  name = dialog.Name();
  return true;
}

// ---------------------------------------------------------------------------
// Commands

void CTarnDatabaseDlg::OnSelectionChange() { UpdateButtons(); }

void CTarnDatabaseDlg::OnOpen() {
  CTarnNamedObj* selected = Selected();
  if (!selected) return;
  if (selected->Dialogue(flags_)) changed_ = true;
  // Refilled whatever the dialog returned, so the list shows the names as they are now and the
  // buttons match.
  FillList(selected);
}

void CTarnDatabaseDlg::OnNew() {
  // The commands repeat the flag test themselves and do not rely on the button being disabled.
  if (flags_ & CTarnRenderEnv::kDlgNoNew) return;
  CString name;
  if (!AskName(IDS_TARN_DB_NEW_TITLE, IDS_TARN_DB_NEW_PROMPT, CString(),
               tarn::UnusedName(*ops_.members, ops_.nameStem), nullptr, name))
    return;
  const CTarnNamedObj* made = ops_.create(name);
  if (!made) {
    Refuse(IDS_TARN_DB_NAME_TAKEN, name);
    return;
  }
  changed_ = true;
  // The caller's reference from create is held until the list has been refilled, then given back
  // so that only other holders keep the count above 1; otherwise OnDelete would refuse the new
  // member as held.
  FillList(made);
  made->TarnRelease();
}

void CTarnDatabaseDlg::OnCopy() {
  const CTarnNamedObj* source = Selected();
  if (!source || (flags_ & CTarnRenderEnv::kDlgNoNew)) return;
  CString name;
  if (!AskName(IDS_TARN_DB_COPY_TITLE, IDS_TARN_DB_COPY_PROMPT, tarn::NameText(*source),
               tarn::UnusedName(*ops_.members, ops_.nameStem), nullptr, name))
    return;
  // The clone belongs to this pointer until the collection adopts it, so each early return below
  // destroys it.
  std::unique_ptr<CTarnObj> clone(source->Clone());
  auto* copy = dynamic_cast<CTarnNamedObj*>(clone.get());
  ASSERT(copy != nullptr);
  if (!copy) return;
  if (ops_.completeCopy) ops_.completeCopy(*source, *copy);
  // The name must be set before adopt, which checks it for a clash; until here the clone may still
  // carry the source's name.
  copy->Name(static_cast<const char*>(name));
  // Clears just the two lock bits and keeps the rest: 0x0007 becomes 0x0004.
  copy->EditFlags(static_cast<unsigned short>(copy->EditFlags() & ~kNotCopiedEditFlags));
  copy->ResolveID(0);  // the copy was never read from an archive
  if (!ops_.adopt(copy)) {
    Refuse(IDS_TARN_DB_NAME_TAKEN, name);
    return;
  }
  clone.release();  // the collection owns it now
  changed_ = true;
  FillList(copy);
}

void CTarnDatabaseDlg::OnDelete() {
  CTarnNamedObj* member = Selected();
  if (!member || (flags_ & CTarnRenderEnv::kDlgNoDelete)) return;
  // Copied before the removal, because the member may no longer exist when the name is needed
  // again.
  const CString name = tarn::NameText(*member);
  if (member->EditFlags() & CTarnNamedObj::kLocked) {
    Refuse(IDS_TARN_DB_DELETE_LOCKED, name);
    return;
  }
  // One reference is the collection's own, so a count of 2 or more means someone else still uses
  // the member.
  if (member->TarnRefCt() > 1) {
    Refuse(IDS_TARN_DB_DELETE_HELD, name);
    return;
  }
  if (AfxMessageBox(Text(IDS_TARN_DB_DELETE_ASK, name), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!ops_.remove(name)) {
    Refuse(IDS_TARN_DB_DELETE_LOCKED, name);
    return;
  }
  changed_ = true;
  // The deleted member must not be passed on, so the list comes back with no selection.
  FillList(nullptr);
}

void CTarnDatabaseDlg::OnRename() {
  CTarnNamedObj* member = Selected();
  if (!member || (flags_ & CTarnRenderEnv::kDlgNoRename)) return;
  const CString old = tarn::NameText(*member);
  if (member->EditFlags() & (CTarnNamedObj::kNameReadOnly | CTarnNamedObj::kLocked)) {
    Refuse(IDS_TARN_DB_RENAME_LOCKED, old);
    return;
  }
  CString name;
  // OK with the old name is accepted by AskName but ends here, so it neither reaches rename nor
  // counts as a change.
  if (!AskName(IDS_TARN_DB_RENAME_TITLE, IDS_TARN_DB_RENAME_PROMPT, old, old, &old, name) || name == old) return;
  if (!ops_.rename(old, name)) {
    Refuse(IDS_TARN_DB_NAME_TAKEN, name);
    return;
  }
  changed_ = true;
  // Renaming keeps the same object, so its pointer still finds the item to select.
  FillList(member);
}
