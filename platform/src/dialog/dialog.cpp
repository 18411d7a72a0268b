// CDialog: building the dialog and its controls from the template, the modal
// run, data exchange, focus moves, the default button, OK, Cancel and Help.
#include "plat/dialog.h"

#include "dialog/control_classes.h"
#include "plat/app.h"
#include "plat/backend.h"
#include "plat/debug.h"
#include "plat/resource.h"
#include "plat/system.h"

// Runs a modal dialog built from a template. DoModal finds the template, creates the windows,
// disables the owner, lets OnInitDialog fill the controls and then hands over to the backend's
// modal loop. EndDialog destroys nothing: it records the result and sets ended_, which DoModal
// tests between its steps. OK reads the controls back through UpdateData and keeps the dialog open
// if that fails, while Cancel ends it without reading. Two more pieces of state are shared: defId_
// names the default button, and focusToCancel_ suppresses reading while the focus moves to Cancel.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_COMMAND(IDHELP, OnHelp)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// Dialog units to pixels, for a dialog font of 6 by 13 pixels per character.
CRect DialogPixels(const plat::DialogRect& r) {
  // Multiplying before dividing keeps the fraction until the end: x = 7 gives 42 / 4 = 10, whereas
  // 6 / 4 taken first would give 7. The size is scaled apart from the position, so equal controls
  // stay equally large wherever they stand.
  const LONG x = r.x * 6 / 4;
  const LONG y = r.y * 13 / 8;
  return CRect(x, y, x + r.cx * 6 / 4, y + r.cy * 13 / 8);
}

bool IsEdit(HWND window) { return plat::HasClass(window, "EDIT"); }

// A control that the focus may move to with Tab: a tab stop, shown, enabled.
bool TakesTabFocus(HWND window) {
  const DWORD style = window->style;
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// A notice that a control has lost the focus.
bool IsKillFocusNotice(HWND control, WORD code) {
  if (!control) return false;
  // The codes have meaning only together with the class: 4 is CBN_KILLFOCUS from a combo box but
  // LBN_SETFOCUS from a list box.
  if (plat::HasClass(control, "EDIT")) return code == EN_KILLFOCUS;
  if (plat::HasClass(control, "COMBOBOX")) return code == CBN_KILLFOCUS;
  if (plat::HasClass(control, "LISTBOX")) return code == LBN_KILLFOCUS;
  return false;
}

// Restores a flag when a scope ends.
class FlagScope {
 public:
  // Saves the value found, not a fixed one, so nested scopes unwind correctly. The flag is held by
  // reference and must outlive the scope.
  FlagScope(bool& flag, bool value) : flag_(flag), was_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = was_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

bool IsPushButton(HWND window) {
  if (!plat::HasClass(window, "BUTTON")) return false;
  // The button kinds are numbers within the masked bits, not separate flags, so they have to be
  // compared after masking. Check boxes and radio buttons fail the test.
  const DWORD kind = window->style & BS_TYPEMASK;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent), templateId_(templateId) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_pParentWnd(parent), templateName_(templateName) {}

CDialog::~CDialog() = default;

const plat::DialogTemplate* CDialog::Template() const {
  // A name takes precedence, even after DoModal has filled in templateId_ from the template it
  // found.
  return templateName_ ? plat::FindDialogTemplate(templateName_) : plat::FindDialogTemplate(templateId_);
}

void CDialog::BuildFromTemplate(const plat::DialogTemplate& t) {
  // WS_VISIBLE is taken out so that the dialog stays hidden until DoModal shows it, after
  // OnInitDialog has filled the controls.
  HWND dialog = plat::NewWindow("#32770", t.title, (t.style & ~WS_VISIBLE) | WS_POPUP, DialogPixels(t.rect),
                                nullptr, 0);
  dialog->wnd = this;
  m_hWnd = dialog;
  for (std::size_t i = 0; i < t.itemCount; ++i) {
    const plat::DialogItemTemplate& item = t.items[i];
    HWND control = plat::NewWindow(item.className, item.text, item.style | WS_CHILD, DialogPixels(item.rect),
                                   dialog, item.id);
    plat::AdoptWrapper(control, plat::NewControlObject(item.className));
    // The first default push button in template order wins; later ones leave defId_ alone. This
    // relies on DoModal having set defId_ to 0, which means no default.
    if (defId_ == 0 && IsPushButton(control) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defId_ = item.id;
  }
}

// Returns -1 if the template is not found or the dialog already has a window, otherwise the result
// given to EndDialog.
INT_PTR CDialog::DoModal() {
  const plat::DialogTemplate* t = Template();
  if (!t) {
    if (templateName_) {
      TRACE("Error: dialog template \"%s\" not found\n", templateName_);
    } else {
      TRACE("Error: dialog template %u not found\n", templateId_);
    }
    return -1;
  }
  ASSERT(m_hWnd == nullptr);
  if (m_hWnd) return -1;
  if (templateId_ == 0) templateId_ = t->id;
  // Resets what an earlier run left behind, so the same object can be run again.
  ended_ = false;
  result_ = IDCANCEL;
  defId_ = 0;

  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent && ::IsWindow(parent->m_hWnd) ? parent->m_hWnd : nullptr;
  // Must be read before the dialog is built and takes the focus, since Cleanup gives the focus
  // back to this window.
  HWND previousFocus = ::GetFocus();
  BuildFromTemplate(*t);
  // While the dialog runs its owner takes no input.
  const bool ownerDisabled = owner && !::EnableWindow(owner, FALSE);

  struct Cleanup {
    CDialog& dialog;
    HWND owner;
    bool ownerDisabled;
    HWND previousFocus;
    // Runs on every way out, exceptions included, and after the return value has been copied from
    // result_. The owner is enabled before the focus returns, because a disabled window cannot
    // take it. An owner that was already disabled before this run stays disabled.
    ~Cleanup() {
      dialog.DestroyWindow();
      if (ownerDisabled) ::EnableWindow(owner, TRUE);
      if (::IsWindow(previousFocus)) ::SetFocus(previousFocus);
    }
  } cleanup{*this, owner, ownerDisabled, previousFocus};

  // FALSE from OnInitDialog means that it has placed the focus itself. It may also have called
  // EndDialog, in which case the dialog is never shown.
  if (OnInitDialog() && !ended_) FocusFirstControl();
  if (!ended_) {
    ShowWindow(SW_SHOW);
    plat::GetBackend().RunModalLoop(*this);
  }
  if (!ended_) {
    TRACE("Warning: the modal loop of dialog %u returned without ending it; it is cancelled\n", templateId_);
    EndDialog(IDCANCEL);
  }
  return result_;
}

void CDialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::FocusFirstControl() {
  for (HWND child : plat::ChildWindows(m_hWnd)) {
    if (TakesTabFocus(child)) {
      GotoDlgCtrl(CWnd::FromHandle(child));
      return;
    }
  }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  // Answers TRUE although nothing was read, so a kill-focus handler sees no failure and no
  // validation message appears on the way to Cancel.
  if (saveAndValidate && focusToCancel_) {
    TRACE("The focus goes to Cancel: the dialog data is not read\n");
    return TRUE;
  }
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    // The DDV_ helpers show their message before they call Fail, so the caller only needs to learn
    // that the exchange stopped.
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) {
    TRACE("UpdateData failed during dialog termination\n");
    return;
  }
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() {
  HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
  // A disabled Cancel button blocks closing too; a dialog without any Cancel control can still be
  // closed.
  if (cancel && !::IsWindowEnabled(cancel)) {
    ::MessageBeep(MB_OK);
    return;
  }
  OnCancel();
}

bool CDialog::FocusOnCancel() const {
  HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
  return cancel && ::GetFocus() == cancel;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // While a control tells that it lost the focus, the focus already is where
  // it went.
  HWND control = reinterpret_cast<HWND>(lParam);
  const bool toCancel = IsKillFocusNotice(control, HIWORD(wParam)) && FocusOnCancel();
  // The flag holds while the handler runs inside CWnd::OnCommand. The OR keeps it set for commands
  // nested within one that already goes to Cancel.
  const FlagScope scope(focusToCancel_, focusToCancel_ || toCancel);
  return CWnd::OnCommand(wParam, lParam);
}

void CDialog::OnHelp() { WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT); }

DWORD CDialog::GetDefID() const { return defId_ ? MAKELONG(static_cast<WORD>(defId_), DC_HASDEFID) : 0; }

void CDialog::SetDefID(UINT id) {
  if (id == defId_) return;
  // Owner-drawn buttons are left out because their kind occupies the same bits as the default
  // mark, and restyling would overwrite it. An id without a button is skipped here but still
  // recorded in defId_.
  auto restyle = [&](UINT buttonId, DWORD kind) {
    HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(buttonId));
    if (!button || !IsPushButton(button) || (button->style & BS_TYPEMASK) == BS_OWNERDRAW) return;
    ::SendMessage(button, BM_SETSTYLE, ((button->style & ~BS_TYPEMASK) | kind) & 0xFFFFu, TRUE);
  };
  if (defId_) restyle(defId_, BS_PUSHBUTTON);
  defId_ = id;
  if (defId_) restyle(defId_, BS_DEFPUSHBUTTON);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control || !::IsWindow(control->m_hWnd)) return;
  // The range 0 to -1 selects the whole text, so typing replaces it.
  if (IsEdit(control->m_hWnd)) control->SendMessage(EM_SETSEL, 0, -1);
  control->SetFocus();
}

void CDialog::NextDlgCtrl() {
  const std::vector<HWND> children = plat::ChildWindows(m_hWnd);
  if (children.empty()) return;
  HWND focus = ::GetFocus();
  // With the focus outside the children, starting from the last one makes the first step land on
  // index 0. The loop wraps and tries the focused control last: with 4 children and the focus on
  // 3, the order is 0, 1, 2, 3.
  std::size_t start = children.size() - 1;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] == focus) start = i;
  for (std::size_t k = 1; k <= children.size(); ++k) {
    HWND next = children[(start + k) % children.size()];
    if (TakesTabFocus(next)) {
      GotoDlgCtrl(CWnd::FromHandle(next));
      return;
    }
  }
}

void CDialog::PrevDlgCtrl() {
  const std::vector<HWND> children = plat::ChildWindows(m_hWnd);
  if (children.empty()) return;
  HWND focus = ::GetFocus();
  std::size_t start = 0;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] == focus) start = i;
  for (std::size_t k = 1; k <= children.size(); ++k) {
    // Adding the size first keeps the unsigned index from going below zero: with 4 children and
    // start 0, k = 1 gives 3. Start 0 also serves when no child has the focus, so the search
    // begins at the last child.
    HWND previous = children[(start + children.size() - k) % children.size()];
    if (TakesTabFocus(previous)) {
      GotoDlgCtrl(CWnd::FromHandle(previous));
      return;
    }
  }
}
