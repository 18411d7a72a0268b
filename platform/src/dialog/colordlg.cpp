// CColorDialog: the modal colour chooser, run by the backend.
#include "plat/colordlg.h"

#include "plat/app.h"
#include "plat/backend.h"
#include "plat/wnd.h"

// Runs the backend's colour chooser while the owner is disabled; the stored colour changes only on
// confirmation.
CColorDialog::CColorDialog(COLORREF initial, CWnd* parent) : m_pParentWnd(parent), color_(initial) {}

INT_PTR CColorDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent && ::IsWindow(parent->m_hWnd) ? parent->m_hWnd : nullptr;
  HWND previousFocus = ::GetFocus();
  // EnableWindow tells whether the window was disabled before, so an owner that was already
  // disabled stays so afterwards.
  const bool ownerDisabled = owner && !::EnableWindow(owner, FALSE);

  plat::ColorRequest request;
  request.owner = owner;
  request.initial = color_;
  COLORREF chosen = color_;
  const bool confirmed = plat::GetBackend().ChooseColor(request, chosen);

  // Enabled before the focus returns, as a disabled window should not receive it.
  if (ownerDisabled) ::EnableWindow(owner, TRUE);
  if (::IsWindow(previousFocus)) ::SetFocus(previousFocus);
  if (!confirmed) return IDCANCEL;
  color_ = chosen & 0x00FFFFFF;
  return IDOK;
}
