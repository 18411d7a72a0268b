// The standard range validation helpers (DDV_), checked when data is read back.
#include "plat/dialog.h"

#include <cfloat>

#include "dialog/control_classes.h"
#include "dialog/dialog_texts.h"
#include "plat/debug.h"
#include "plat/msgbox.h"

namespace {

// Checks values against their limits as dialog data is exchanged. The whole-number and real entry
// points format both limits as text and pass them to one shared range check, which accepts the
// limits themselves. While data is being shown, a value out of range is only traced; while it is
// read back, a message box states the limits and dx->Fail() is called. The character limit has the
// same two sides, but when showing it sets the limit of the edit control instead of checking the
// value.
template <class T>
void CheckRange(CDataExchange* dx, T value, T minValue, T maxValue, const CString& minText,
                const CString& maxText, const char* pattern) {
  // A NaN compares false both times, so it falls through and counts as out of range.
  if (value >= minValue && value <= maxValue) return;
  if (!dx->m_bSaveAndValidate) {
    TRACE("%s", plat::texts::kInitialDataOutOfRange);
    return;
  }
  CString text;
  text.FormatMessage(pattern, minText, maxText);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  dx->Fail();
}

template <class T>
void CheckWhole(CDataExchange* dx, T value, T minValue, T maxValue) {
  // Widening to long long lets one format serve all the whole types: a UINT limit of 4294967295
  // prints as such, not as -1.
  CheckRange(dx, value, minValue, maxValue, FormatString("%lld", static_cast<long long>(minValue)),
             FormatString("%lld", static_cast<long long>(maxValue)), plat::texts::kWholeNumberRange);
}

template <class T>
void CheckReal(CDataExchange* dx, T value, T minValue, T maxValue, int digits) {
  // The digits are what the type can hold faithfully, so a float limit of 0.1f prints as 0.1 and
  // not as 0.100000001490116.
  CheckRange(dx, value, minValue, maxValue, FormatString("%.*g", digits, static_cast<double>(minValue)),
             FormatString("%.*g", digits, static_cast<double>(maxValue)), plat::texts::kNumberRange);
}

int CharacterCount(const CString& text) {
  int count = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!plat::IsContinuationByte(text[i])) ++count;
  return count;
}

}  // namespace

void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue) { CheckWhole(dx, value, minValue, maxValue); }
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue) { CheckWhole(dx, value, minValue, maxValue); }
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) { CheckWhole(dx, value, minValue, maxValue); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) { CheckWhole(dx, value, minValue, maxValue); }
void DDV_MinMaxFloat(CDataExchange* dx, float value, float minValue, float maxValue) {
  CheckReal(dx, value, minValue, maxValue, FLT_DIG);
}
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue) {
  CheckReal(dx, value, minValue, maxValue, DBL_DIG);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    // Showing: the edit itself refuses what would be too long.
    if (HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, static_cast<int>(dx->m_idLastControl));
        control && dx->m_bEditLastControl)
      ::SendMessage(control, EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
    return;
  }
  // Counted in characters, as the edit control counts its own limit: "é" takes two bytes but
  // counts once.
  if (CharacterCount(value) <= maxChars) return;
  CString text;
  text.FormatMessage(plat::texts::kTooManyCharacters, FormatString("%d", maxChars));
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  dx->Fail();
}
