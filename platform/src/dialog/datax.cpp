// CDataExchange and the standard exchange helpers (DDX_): texts and numbers in
// edits, check boxes, drop-down lists, list boxes, sliders, bound controls.
#include "plat/dialog.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "dialog/dialog_texts.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "ui/window_impl.h"

// Moves data between a dialog's controls and variables, in the direction that m_bSaveAndValidate
// gives: from control to variable when set, the other way otherwise. A helper gets its control
// through PrepareCtrl or PrepareEditCtrl, which also record it as the last one used. When input is
// refused, the user sees a message and Fail returns the focus to that recorded control and throws
// CUserException, so later exchanges do not run. Numbers reach the variable only after they have
// passed their checks.
CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// Returns null for a missing control and then keeps the previously recorded one; the helpers skip
// their exchange in that case.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  ASSERT(control != nullptr);
  if (!control) {
    TRACE("Error: no control with id %d for data exchange\n", id);
    return nullptr;
  }
  m_idLastControl = static_cast<UINT>(id);
  // Cleared each time, so that Fail does not send an edit message to a check box or list that
  // follows an edit.
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  if (control) m_bEditLastControl = TRUE;
  return control;
}

// Does not return: it throws in both directions, but moves the focus only when saving.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) {
    TRACE("Warning: a data exchange failed while the data was shown\n");
  } else if (HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl)) : nullptr) {
    ::SetFocus(control);
    // From 0 to -1 selects the whole text, so that typing replaces the refused input.
    if (m_bEditLastControl) ::SendMessage(control, EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

namespace {

// Sets a control's text only when it differs, so that showing unchanged data
// sends no change notification.
void ShowText(HWND control, const char* text) {
  if (::GetWindowText(control) != text) ::SetWindowText(control, text);
}

// Lets the parsers accept "12 " but refuse "12abc", where the number ends before the text does.
bool AtEnd(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

// A whole number with optional blanks around it.
bool ParseWhole(const char* text, long long* value) {
  char* end = nullptr;
  // The conversion reports overflow through errno but does not reset it, so an old ERANGE would
  // refuse a good number.
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  // An end equal to the start means that no digits were found, as in an empty text.
  if (end == text || errno == ERANGE || !AtEnd(end)) return false;
  *value = v;
  return true;
}

// A finite number with optional blanks around it.
bool ParseReal(const char* text, double* value) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  // strtod reads "inf" and "nan" without an error, so finiteness needs its own test.
  if (end == text || errno == ERANGE || !AtEnd(end) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// The message comes first, since Fail throws and nothing after it would run.
[[noreturn]] void Refuse(CDataExchange* dx, const char* message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  dx->Fail();
}

[[noreturn]] void RefuseRange(CDataExchange* dx, long long minValue, long long maxValue) {
  CString text;
  text.FormatMessage(plat::texts::kWholeNumberRange, FormatString("%lld", minValue), FormatString("%lld", maxValue));
  Refuse(dx, text);
}

// Exchanges a whole number of the range [minValue, maxValue].
template <class T>
void ExchangeWhole(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue,
                   const char* parseMessage, bool tellRange) {
  // An edit control is recorded here, so a refusal below selects its text.
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    // Widening to long long lets one format serve all the types, from BYTE to UINT.
    ShowText(control, FormatString("%lld", static_cast<long long>(value)));
    return;
  }
  const CString text = ::GetWindowText(control);
  long long v = 0;
  // With a range that starts at 0, any minus sign gets the parse message: "-5" for a BYTE is told
  // to be non-negative instead of being shown the range, and "-0" is refused too.
  if (minValue >= 0 && text.Find('-') >= 0) Refuse(dx, parseMessage);
  if (!ParseWhole(text, &v)) Refuse(dx, parseMessage);
  if (v < minValue || v > maxValue) {
    // For a BYTE, 300 names the range 0 to 255; for an int, 3000000000 gets the general message,
    // because its caller passes tellRange as false.
    if (!tellRange) Refuse(dx, parseMessage);
    RefuseRange(dx, minValue, maxValue);
  }
  // The callers pass limits that fit T, so the cast loses nothing.
  value = static_cast<T>(v);
}

template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, double limit, int digits) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    // The digit count is what the type holds reliably: a float 0.1 shows as "0.1" with 6 digits,
    // whereas 15 would show 0.100000001490116.
    ShowText(control, FormatString("%.*g", digits, static_cast<double>(value)));
    return;
  }
  double v = 0;
  // The limit matters for float: 1e39 is a valid double but is larger than FLT_MAX, so it is
  // refused before the cast.
  if (!ParseReal(::GetWindowText(control), &v) || std::fabs(v) > limit) Refuse(dx, plat::texts::kEnterNumber);
  value = static_cast<T>(v);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = ::GetWindowText(control);
  } else {
    ShowText(control, value);
  }
}

void DDX_Text(CDataExchange* dx, int id, BYTE& value) {
  // BYTE and short name their range when a number is outside it; int and UINT repeat the parse
  // message.
  ExchangeWhole(dx, id, value, 0, UCHAR_MAX, plat::texts::kEnterNonNegativeWholeNumber, true);
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
  ExchangeWhole(dx, id, value, SHRT_MIN, SHRT_MAX, plat::texts::kEnterWholeNumber, true);
}
void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeWhole(dx, id, value, INT_MIN, INT_MAX, plat::texts::kEnterWholeNumber, false);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  ExchangeWhole(dx, id, value, 0, UINT_MAX, plat::texts::kEnterNonNegativeWholeNumber, false);
}
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, FLT_MAX, FLT_DIG); }
void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, DBL_MAX, DBL_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK));
    return;
  }
  // A bad value is also corrected in the caller's variable, not just in what is shown.
  if (value < BST_UNCHECKED || value > BST_INDETERMINATE) {
    TRACE("Warning: dialog data check box value %d out of range\n", value);
    value = BST_UNCHECKED;
  }
  ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value));
}

namespace {

// An index of -1 means no selection. When shown, it is widened through INT_PTR to keep its sign in
// the message parameter.
void ExchangeIndex(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessage(control, getMessage));
  } else {
    ::SendMessage(control, setMessage, static_cast<WPARAM>(static_cast<INT_PTR>(index)));
  }
}

CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
  const auto length = static_cast<int>(::SendMessage(control, lengthMessage, static_cast<WPARAM>(index)));
  // A negative length is the list's error answer, for example for an index that does not exist.
  if (length < 0) return CString();
  CString text;
  // One more than the length leaves room for the terminator that the control writes.
  char* buffer = text.GetBuffer(length + 1);
  ::SendMessage(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
  return text;
}

}  // namespace

void DDX_CBIndex(CDataExchange* dx, int id, int& index) { ExchangeIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL); }
void DDX_LBIndex(CDataExchange* dx, int id, int& index) { ExchangeIndex(dx, id, index, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = ::GetWindowText(control);
  } else if ((control->style & 0x3) == CBS_DROPDOWNLIST) {
    // A drop-down list has no editable text, so the value must match an entry; starting at -1
    // searches from the first one. Without a match only a warning is traced, and the exchange goes
    // on.
    if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR)
      TRACE("Warning: no list entry for \"%s\"\n", value.c_str());
  } else {
    ShowText(control, value);
  }
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    const auto index = static_cast<int>(::SendMessage(control, LB_GETCURSEL));
    // No selection is saved as an empty string.
    value = index >= 0 ? ItemText(control, LB_GETTEXTLEN, LB_GETTEXT, index) : CString();
  } else if (::SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str())) == LB_ERR) {
    ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(-1));
  }
}

// The position passes both ways without a range check here.
void DDX_Slider(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(control, TBM_GETPOS));
  } else {
    ::SendMessage(control, TBM_SETPOS, TRUE, value);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Binding happens once, in whichever direction the first exchange runs; later exchanges find the
  // window set and leave it alone.
  if (control.m_hWnd) return;
  HWND window = dx->PrepareCtrl(id);
  if (window && !control.SubclassWindow(window)) TRACE("Error: control %d is bound to another object already\n", id);
}
