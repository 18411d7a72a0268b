// The button control (push, default push, check box, three-state, group box,
// owner-drawn) with its check state and click notification; CButton; and
// CBitmapButton, whose faces are bitmap resources.
#include "plat/ctrls.h"

#include <string>

#include "dialog/control_classes.h"
#include "plat/debug.h"
#include "plat/resource.h"

// Implements the behaviour of button windows and the CButton and CBitmapButton objects that work
// with them. The check state lives in ButtonClass, and CButton reaches it only by sending
// messages, which Handle answers. A click updates the state first and then notifies the parent.
// CBitmapButton looks up its faces by name or number and takes its size from the up face.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace plat {
namespace {

class ButtonClass : public WindowClass {
 public:
  // Returns false for a message it does not treat; the result is set to 0 even then.
  bool Handle(HWND self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // The other style bits are masked off, so that they cannot hide the kind.
  static DWORD Kind(HWND self) { return self->style & BS_TYPEMASK; }
  void Click(HWND self);

  int check_ = BST_UNCHECKED;
};

// Only the automatic kinds change their own state here; a plain check box or radio button just
// notifies, and its owner sets the check.
void ButtonClass::Click(HWND self) {
  if (self->style & WS_DISABLED) return;
  switch (Kind(self)) {
    case BS_GROUPBOX:
      return;
    case BS_AUTOCHECKBOX:
      // An indeterminate state also becomes checked.
      check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked, checked, indeterminate: 0, 1, 2, then 0 again.
      check_ = (check_ + 1) % 3;
      break;
    case BS_AUTORADIOBUTTON:
      // A click on a checked radio button leaves it checked and still notifies.
      check_ = BST_CHECKED;
      break;
    default:
      break;
  }
  // Sent after the change, so a parent that asks for the check state in its handler gets the new
  // one.
  NotifyParent(self, BN_CLICKED);
}

bool ButtonClass::Handle(HWND self, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  *result = 0;
  switch (message) {
    case BM_CLICK:
      Click(self);
      return true;
    case BM_GETCHECK:
      *result = check_;
      return true;
    case BM_SETCHECK: {
      const DWORD kind = Kind(self);
      // For push buttons and group boxes the message counts as handled but stores nothing.
      const bool checkable = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
                             kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
      if (checkable) check_ = static_cast<int>(wParam) % 3;
      return true;
    }
    case BM_SETSTYLE:
      // The button's own styles are the low 16 bits; the high half, with window styles such as
      // WS_DISABLED, is kept.
      self->style = (self->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<WindowClass> NewButtonClass() { return std::make_unique<ButtonClass>(); }

}  // namespace plat

int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFFu); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  SendMessage(BM_SETSTYLE, style, static_cast<LPARAM>(redraw));
}

// Only the up face is required; a face without a name or without a bitmap is null and does not
// fail the call.
BOOL CBitmapButton::LoadBitmaps(LPCSTR upName, LPCSTR downName, LPCSTR focusName, LPCSTR disabledName) {
  faces_[up] = upName ? plat::FindBitmap(upName) : nullptr;
  faces_[down] = downName ? plat::FindBitmap(downName) : nullptr;
  faces_[focus] = focusName ? plat::FindBitmap(focusName) : nullptr;
  faces_[disabled] = disabledName ? plat::FindBitmap(disabledName) : nullptr;
  if (!faces_[up]) TRACE("Failed to load bitmap for normal image \"%s\"\n", upName ? upName : "");
  return faces_[up] != nullptr;
}

BOOL CBitmapButton::LoadBitmaps(UINT upId, UINT downId, UINT focusId, UINT disabledId) {
  faces_[up] = plat::FindBitmap(upId);
  faces_[down] = plat::FindBitmap(downId);
  faces_[focus] = plat::FindBitmap(focusId);
  faces_[disabled] = plat::FindBitmap(disabledId);
  if (!faces_[up]) TRACE("Failed to load bitmap for normal image %u\n", upId);
  return faces_[up] != nullptr;
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
  // The control must be bound first, since the caption is read through this object.
  if (!SubclassDlgItem(id, parent)) return FALSE;
  CString caption;
  GetWindowText(caption);
  ASSERT(!caption.IsEmpty());
  if (caption.IsEmpty()) return FALSE;
  const std::string base = caption.str();
  // The caption is the base name of the four resources: "PLAY" loads PLAYU, PLAYD, PLAYF and
  // PLAYX.
  if (!LoadBitmaps((base + "U").c_str(), (base + "D").c_str(), (base + "F").c_str(), (base + "X").c_str()))
    return FALSE;
  SizeToContent();
  return TRUE;
}

void CBitmapButton::SizeToContent() {
  if (!faces_[up] || !plat::IsLive(m_hWnd)) return;
  // The top left corner stays where it is; only the size follows the up face.
  const CRect r = m_hWnd->rect;
  MoveWindow(r.left, r.top, faces_[up]->width, faces_[up]->height, TRUE);
}
