// The dialog driver: user input to a running modal dialog (focus moves,
// typing, clicks, list choices, slider moves, Enter and Escape) and reads of
// its controls' state.
#include "plat/headless.h"

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "plat/text.h"
#include "ui/window_impl.h"

namespace plat::headless {
namespace {

// Plays a user at a modal dialog by sending its controls the messages that real input would cause,
// and reads their state back by messages too. Input aimed at a control id passes through Usable,
// which refuses what a user could not reach, while typed input goes to whatever has the focus. The
// reading methods look the control up directly and answer for hidden and disabled ones as well. A
// message can run a handler that ends the dialog or destroys the control, so methods that send
// several check again in between. A result of true means the input was given, not that it had an
// effect.
bool IsPushKind(HWND button) {
  const DWORD kind = button->style & BS_TYPEMASK;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

HWND Item(const CDialog& dialog, int id) { return ::GetDlgItem(dialog.m_hWnd, id); }

int Count(HWND list, bool combo) { return static_cast<int>(::SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT)); }

}  // namespace

CString DialogDriver::Title() const { return ::GetWindowText(dialog_.m_hWnd); }
bool DialogDriver::Ended() const { return dialog_.HasEnded(); }
int DialogDriver::Result() const { return dialog_.ModalResult(); }

bool DialogDriver::Running() const { return ::IsWindow(dialog_.m_hWnd) && !dialog_.HasEnded(); }

// The gate for input by id: nullptr unless the dialog runs and is enabled, and the control exists,
// is visible and is enabled. A dialog disabled by a modal window above it therefore refuses clicks
// and choices.
HWND DialogDriver::Usable(int id) const {
  if (!Running() || !::IsWindowEnabled(dialog_.m_hWnd)) return nullptr;
  HWND control = Item(dialog_, id);
  if (!control || !::IsWindowVisible(control) || !::IsWindowEnabled(control)) return nullptr;
  return control;
}

bool DialogDriver::Focus(int id) {
  HWND control = Usable(id);
  if (!control || HasClass(control, "STATIC")) return false;
  // A group box has the window class of a button but takes no focus, so its style has to be looked
  // at.
  if (HasClass(control, "BUTTON") && (control->style & BS_TYPEMASK) == BS_GROUPBOX) return false;
  ::SetFocus(control);
  return true;
}

bool DialogDriver::Tab(bool backwards) {
  if (!Running()) return false;
  if (backwards) {
    dialog_.PrevDlgCtrl();
  } else {
    dialog_.NextDlgCtrl();
  }
  return true;
}

// Tab, Enter and Escape act on the dialog and are not delivered as characters, so a multi-line
// field gets no line break this way. Everything else, backspace included, goes as WM_CHAR to the
// control with the focus.
bool DialogDriver::TypeChar(char32_t ch) {
  if (!Running()) return false;
  switch (ch) {
    case U'\t':
      return Tab();
    case U'\n':
    case U'\r':
      return Enter();
    case U'\x1b':
      return Escape();
    default:
      break;
  }
  HWND focus = ::GetFocus();
  // Keeps the character from reaching another window that has the focus. Only direct children of
  // the dialog pass.
  if (!focus || ::GetParent(focus) != dialog_.m_hWnd) return false;
  ::SendMessage(focus, WM_CHAR, static_cast<WPARAM>(ch), 1);
  return true;
}

// Stops at the first refused character, and those before it stay typed. With "ab\ncd" the line
// break presses Enter; if that ends the dialog, the c is refused and the result is false.
bool DialogDriver::Type(std::string_view text) {
  for (wchar_t ch : Utf8ToWide(text))
    if (!TypeChar(static_cast<char32_t>(ch))) return false;
  return true;
}

bool DialogDriver::Backspace(int count) {
  for (int i = 0; i < count; ++i)
    if (!TypeChar(U'\b')) return false;
  return true;
}

// Sends the bare key to the focused control, with none of TypeChar's handling: VK_RETURN here does
// not go through Enter.
bool DialogDriver::Key(int virtualKey) {
  if (!Running()) return false;
  HWND focus = ::GetFocus();
  if (!focus || ::GetParent(focus) != dialog_.m_hWnd) return false;
  ::SendMessage(focus, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
  // The handler of the key press may have destroyed the control.
  if (::IsWindow(focus)) ::SendMessage(focus, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1);
  return true;
}

bool DialogDriver::Select(int id, int start, int end) {
  HWND control = Usable(id);
  if (!control || !HasClass(control, "EDIT")) return false;
  ::SetFocus(control);
  if (::IsWindow(control)) ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(start), end);
  return true;
}

bool DialogDriver::Click(int id) {
  HWND control = Usable(id);
  if (!control || !HasClass(control, "BUTTON") || (control->style & BS_TYPEMASK) == BS_GROUPBOX) return false;
  ::SetFocus(control);
  // A click whose focus change was refused (the control that had the focus
  // took it back, as a field that refuses its value does) is lost, as the
  // press is lost to the message box on a screen.
  if (Running() && ::IsWindow(control) && ::GetFocus() == control) ::SendMessage(control, BM_CLICK);
  return true;
}

// Valid indexes run from 0 to the count less one; others are refused before the focus moves.
bool DialogDriver::Choose(int id, int index) {
  HWND control = Usable(id);
  const bool combo = HasClass(control, "COMBOBOX");
  if (!control || (!combo && !HasClass(control, "LISTBOX"))) return false;
  if (index < 0 || index >= Count(control, combo)) return false;
  ::SetFocus(control);
  // Moving the focus can run handlers that end the dialog. The focus change was still given, so
  // the result is true although nothing was chosen.
  if (!Running() || !::IsWindow(control)) return true;
  ::SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index));
  // Setting a selection by message does not notify the parent, so the notice a user's pick would
  // cause is sent by hand. List boxes send it only with LBS_NOTIFY; combo boxes have no such
  // style.
  if (combo) {
    NotifyParent(control, CBN_SELCHANGE);
  } else if (control->style & LBS_NOTIFY) {
    NotifyParent(control, LBN_SELCHANGE);
  }
  return true;
}

bool DialogDriver::Choose(int id, std::string_view text) {
  HWND control = Usable(id);
  const bool combo = HasClass(control, "COMBOBOX");
  if (!control || (!combo && !HasClass(control, "LISTBOX"))) return false;
  const std::string exact(text);
  // A start of -1 searches from the first item. No match gives a negative index, which becomes
  // false below.
  const auto index = static_cast<int>(::SendMessage(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                                    static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(exact.c_str())));
  return index >= 0 && Choose(id, index);
}

// Selects first, so the parent hears of the new selection before the double click. For a combo
// box, or a list box without LBS_NOTIFY, it amounts to Choose.
bool DialogDriver::DoubleClick(int id, int index) {
  if (!Choose(id, index)) return false;
  HWND control = Item(dialog_, id);
  if (Running() && HasClass(control, "LISTBOX") && (control->style & LBS_NOTIFY)) NotifyParent(control, LBN_DBLCLK);
  return true;
}

// Acts out a whole drag: the position is set, then the dialog gets the tracking, release and end
// messages that a scroll handler expects.
bool DialogDriver::Slide(int id, int position) {
  HWND control = Usable(id);
  if (!control || !HasClass(control, TRACKBAR_CLASS)) return false;
  ::SetFocus(control);
  if (!Running() || !::IsWindow(control)) return true;
  ::SendMessage(control, TBM_SETPOS, TRUE, position);
  // Read back because the slider holds the position within its range: with a range of 0 to 100,
  // sliding to 150 reports 100.
  const auto pos = static_cast<WORD>(::SendMessage(control, TBM_GETPOS));
  const UINT message = (control->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  const auto from = reinterpret_cast<LPARAM>(control);
  for (UINT code : {TB_THUMBTRACK, TB_THUMBPOSITION}) {
    // The handler of the message before may have ended the dialog.
    if (!Running()) return true;
    ::SendMessage(dialog_.m_hWnd, message, MAKEWPARAM(static_cast<WORD>(code), pos), from);
  }
  if (Running()) ::SendMessage(dialog_.m_hWnd, message, MAKEWPARAM(static_cast<WORD>(TB_ENDTRACK), 0), from);
  return true;
}

// A focused push button wins over the default button. Otherwise the default button is clicked, and
// if that one is hidden or disabled nothing is sent and the result is false.
bool DialogDriver::Enter() {
  if (!Running()) return false;
  HWND focus = ::GetFocus();
  if (focus && ::GetParent(focus) == dialog_.m_hWnd && HasClass(focus, "BUTTON") && IsPushKind(focus) &&
      ::IsWindowEnabled(focus)) {
    ::SendMessage(focus, BM_CLICK);
    return true;
  }
  // The high word only flags that a default exists; the low word is its id, or 0 when there is
  // none.
  const int defId = LOWORD(dialog_.GetDefID());
  if (defId == 0) {
    ::SendMessage(dialog_.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
  }
  HWND button = Usable(defId);
  if (!button) return false;
  ::SendMessage(button, BM_CLICK);
  return true;
}

// Sends the cancel command whether or not there is a Cancel button, and even if it is disabled;
// Click would refuse the latter.
bool DialogDriver::Escape() {
  if (!Running()) return false;
  ::SendMessage(dialog_.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                reinterpret_cast<LPARAM>(Item(dialog_, IDCANCEL)));
  return true;
}

bool DialogDriver::Close() {
  if (!Running()) return false;
  ::SendMessage(dialog_.m_hWnd, WM_CLOSE);
  return true;
}

// Falls back to Escape only when there is no Cancel button. One that is disabled or hidden makes
// this return false.
bool DialogDriver::Cancel() { return Exists(IDCANCEL) ? Click(IDCANCEL) : Escape(); }

bool DialogDriver::Exists(int id) const { return Item(dialog_, id) != nullptr; }
CString DialogDriver::Text(int id) const { return ::GetWindowText(Item(dialog_, id)); }

// A missing control reads as 0, the same as an unchecked one; Exists tells them apart.
int DialogDriver::Check(int id) const {
  HWND control = Item(dialog_, id);
  return control ? static_cast<int>(::SendMessage(control, BM_GETCHECK)) : 0;
}

std::pair<int, int> DialogDriver::Selection(int id) const {
  HWND control = Item(dialog_, id);
  if (!HasClass(control, "EDIT")) return {0, 0};
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessage(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

bool DialogDriver::Enabled(int id) const { return ::IsWindowEnabled(Item(dialog_, id)); }
bool DialogDriver::Visible(int id) const { return ::IsWindowVisible(Item(dialog_, id)); }

bool DialogDriver::HasFocus(int id) const {
  HWND control = Item(dialog_, id);
  return control && ::GetFocus() == control;
}

// 0 when the focus is nowhere or not on a direct child of this dialog.
int DialogDriver::FocusId() const {
  HWND focus = ::GetFocus();
  return focus && ::GetParent(focus) == dialog_.m_hWnd ? ::GetDlgCtrlID(focus) : 0;
}

// Looks at the style the button has now, whereas DefaultId asks the dialog for the id it holds.
bool DialogDriver::IsDefault(int id) const {
  HWND control = Item(dialog_, id);
  return HasClass(control, "BUTTON") && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

int DialogDriver::DefaultId() const { return LOWORD(dialog_.GetDefID()); }

int DialogDriver::SliderPos(int id) const {
  HWND control = Item(dialog_, id);
  return HasClass(control, TRACKBAR_CLASS) ? static_cast<int>(::SendMessage(control, TBM_GETPOS)) : 0;
}

std::pair<int, int> DialogDriver::SliderRange(int id) const {
  HWND control = Item(dialog_, id);
  if (!HasClass(control, TRACKBAR_CLASS)) return {0, 0};
  return {static_cast<int>(::SendMessage(control, TBM_GETRANGEMIN)),
          static_cast<int>(::SendMessage(control, TBM_GETRANGEMAX))};
}

std::vector<std::string> DialogDriver::Items(int id) const {
  HWND control = Item(dialog_, id);
  const bool combo = HasClass(control, "COMBOBOX");
  if (!combo && !HasClass(control, "LISTBOX")) return {};
  std::vector<std::string> items;
  const int count = Count(control, combo);
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<std::size_t>(::SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i)));
    // The control writes a terminating zero after the text, so a text of length 3 needs 4 bytes;
    // the resize below drops the last.
    std::string text(length + 1, '\0');
    ::SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    items.push_back(std::move(text));
  }
  return items;
}

int DialogDriver::CurSel(int id) const {
  HWND control = Item(dialog_, id);
  if (HasClass(control, "COMBOBOX")) return static_cast<int>(::SendMessage(control, CB_GETCURSEL));
  if (HasClass(control, "LISTBOX")) return static_cast<int>(::SendMessage(control, LB_GETCURSEL));
  // The same value a list gives when nothing is selected.
  return -1;
}

DWORD_PTR DialogDriver::ItemData(int id, int index) const {
  HWND control = Item(dialog_, id);
  const bool combo = HasClass(control, "COMBOBOX");
  if (!combo && !HasClass(control, "LISTBOX")) return 0;
  return static_cast<DWORD_PTR>(::SendMessage(control, combo ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

// Empty when the control is no CBitmapButton, or its up face is missing or has no name.
std::string DialogDriver::BitmapName(int id) const {
  auto* button = dynamic_cast<CBitmapButton*>(Control(id));
  const BitmapResource* face = button ? button->Bitmap(CBitmapButton::up) : nullptr;
  return face && face->name ? face->name : "";
}

CWnd* DialogDriver::Control(int id) const { return CWnd::FromHandle(Item(dialog_, id)); }

}  // namespace plat::headless
