// The three kinds of keypad: what each accepts as it is typed (CheckText),
// which buttons can extend its text (UpdateButtons), the texts of its reset
// and default values, and how Enter reads and validates its value.
#include "tarn/keypad.h"

#include <cerrno>
#include <cstdlib>

#include "tarn/resource.h"
#include "tarn/texts.h"

// Supplies the rules by which the common keypad dialog treats floats, integers and angles.
// CheckText reads the edit field into m_text, scans it from the left and cuts it at the first
// character that breaks the rule; UpdateButtons then works from m_text alone. Because the scan
// runs while the user is typing, unfinished texts such as "-" must pass. ReadValue works on the
// caller's variable through m_value first and calls the validator second, so a refusal does not
// bring the former value back.
IMPLEMENT_DYNAMIC(CFloatKeypadDlg, CKeypadDlg)
IMPLEMENT_DYNAMIC(CIntKeypadDlg, CKeypadDlg)
IMPLEMENT_DYNAMIC(CAngleKeypadDlg, CKeypadDlg)

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The sign is two bytes in UTF-8, C2 B0. The length test comes first, so a C2 at the very end is
// not followed by a read past the text.
bool IsDegreeSign(const CString& text, int i) {
  return i + 1 < text.GetLength() && text[i] == '\xC2' && text[i + 1] == '\xB0';
}

// Cuts the text before position `stop`; FALSE when anything was cut.
BOOL CutAt(CString& text, int stop) {
  // A stop equal to the length means that no character broke the rule.
  if (stop >= text.GetLength()) return TRUE;
  text = text.Left(stop);
  return FALSE;
}

// Digits, '-' only first, and (when `point`) one '.'.
int PlainNumberStop(const CString& text, bool point) {
  bool seenPoint = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) continue;
    // A later minus falls through to the return: "1-2" stops at 1 and is cut to "1".
    if (c == '-' && i == 0) continue;
    // Without `point` the first '.' ends the number, so the integer keypad cuts "3.5" to "3".
    if (c == '.' && point && !seenPoint) {
      seenPoint = true;
      continue;
    }
    return i;
  }
  return text.GetLength();
}

// The angle rule, scanning left to right; returns the position of the first
// character that breaks it.
int AngleStop(const CString& text) {
  const int n = text.GetLength();
  bool point = false;
  bool minute = false;
  bool degree = false;
  bool complete = false;  // nothing may follow
  int i = 0;
  while (i < n) {
    if (complete) return i;
    const char c = text[i];
    if (IsDigit(c)) {
      ++i;
    } else if (c == '-') {
      if (i != 0) return i;
      ++i;
    } else if (c == '.') {
      if (point) return i;
      point = true;
      ++i;
    } else if (c == '\'') {
      if (minute) return i;
      minute = true;
      // A minute mark after a point closes the text: nothing may follow "1.5'", while "1'" can go
      // on to "1'30"".
      complete = point;
      ++i;
    } else if (c == '"') {
      complete = true;
      ++i;
    } else if (c == 'd' || c == 'D') {
      // Degrees come before minutes and appear once, so a second degree mark, or one after a
      // minute mark, is cut.
      if (degree || minute) return i;
      degree = true;
      complete = point;
      ++i;
      // Each further letter is optional, so that "12d", "12de" and "12deg" all pass while the word
      // is being typed. With no point before it, the text may continue, as in "12deg30'".
      if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == 'g' || text[i] == 'G')) ++i;
      }
    } else if (IsDegreeSign(text, i)) {
      if (degree || minute) return i;
      degree = true;  // the degree sign does not count as coming after a point
      // Steps over both bytes of the sign; the second one alone would match no branch and be cut.
      i += 2;
    } else if (c == 'r' || c == 'R') {
      if (degree || minute) return i;
      // Set before the optional letters are taken: they still belong to the mark, but anything
      // after them stops the scan, so "2r5" is cut to "2r".
      complete = true;
      ++i;
      if (i < n && (text[i] == 'a' || text[i] == 'A')) ++i;
      if (i < n && (text[i] == 'd' || text[i] == 'D')) ++i;
    } else {
      return i;
    }
  }
  return n;
}

void EnableDigits(CKeypadDlg& dialog, bool enable) {
  for (UINT id = IDC_TARN_KEYPAD_0; id <= IDC_TARN_KEYPAD_9; ++id)
    if (CWnd* button = dialog.GetDlgItem(static_cast<int>(id))) button->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace

// ---------------------------------------------------------------------------
// Float

CFloatKeypadDlg::CFloatKeypadDlg(CWnd* parent) : CKeypadDlg(IDD_TARN_FLOAT_KEYPAD, parent) {}

BOOL CFloatKeypadDlg::CheckText() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  return CutAt(m_text, PlainNumberStop(m_text, true));
}

// Looks at the text afresh on each change, so deleting the point makes the button usable again.
void CFloatKeypadDlg::UpdateButtons() { EnableButton(IDC_TARN_KEYPAD_POINT, m_text.Find('.') < 0); }

void CFloatKeypadDlg::ShowDefault() {
  m_text = FloatOut(*static_cast<const float*>(m_default));
  ShowSelected();
}

void CFloatKeypadDlg::ShowReset() {
  m_text = FloatOut(*static_cast<const float*>(m_reset));
  ShowSelected();
}

BOOL CFloatKeypadDlg::ReadValue() {
  auto* value = static_cast<float*>(m_value);
  FloatIn(*value, m_text, FloatOut);
  const auto validate = reinterpret_cast<TarnFloatValidate>(m_validate);
  CString message;
  // The validator runs even when the text held no usable number; it then judges whatever the
  // variable contains.
  if (validate && !validate(value, message, FloatOut)) {
    Refuse(message);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Integer

CIntKeypadDlg::CIntKeypadDlg(CWnd* parent) : CKeypadDlg(IDD_TARN_INT_KEYPAD, parent) {}

BOOL CIntKeypadDlg::CheckText() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  return CutAt(m_text, PlainNumberStop(m_text, false));
}

void CIntKeypadDlg::UpdateButtons() {}

void CIntKeypadDlg::ShowDefault() {
  m_text = FormatString("%d", *static_cast<const int*>(m_default));
  ShowSelected();
}

void CIntKeypadDlg::ShowReset() {
  m_text = FormatString("%d", *static_cast<const int*>(m_reset));
  ShowSelected();
}

BOOL CIntKeypadDlg::ReadValue() {
  auto* value = static_cast<int*>(m_value);
  // As "%d" reads: the leading whole number; nothing is stored when there is
  // none or when it does not fit an int.
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number look too large.
  errno = 0;
  const long long v = std::strtoll(m_text, &end, 10);
  // The explicit range is needed because long long is wider than int: "3000000000" parses without
  // error but exceeds 2147483647, so the variable keeps its value. For "" or "-" `end` stays at
  // the start, with the same result.
  if (end != m_text.c_str() && errno != ERANGE && v >= INT32_MIN && v <= INT32_MAX) *value = static_cast<int>(v);
  const auto validate = reinterpret_cast<TarnIntValidate>(m_validate);
  CString message;
  if (validate && !validate(value, message)) {
    Refuse(message);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Angle

CAngleKeypadDlg::CAngleKeypadDlg(CWnd* parent) : CKeypadDlg(IDD_TARN_ANGLE_KEYPAD, parent) {}

BOOL CAngleKeypadDlg::CheckText() {
  GetDlgItemText(IDC_TARN_KEYPAD_EDIT, m_text);
  return CutAt(m_text, AngleStop(m_text));
}

void CAngleKeypadDlg::UpdateButtons() {
  // One pass notes which marks occur and whether a point came before them; the cases below then
  // set the buttons from these notes.
  bool radian = false, second = false, degree = false, degreeAfterPoint = false;
  bool minute = false, minuteAfterPoint = false;
  int points = 0;
  for (int i = 0; i < m_text.GetLength(); ++i) {
    const char c = m_text[i];
    const bool degreeMark = c == 'd' || c == 'D' || IsDegreeSign(m_text, i);
    if (c == 'r' || c == 'R') radian = true;
    if (c == '"') second = true;
    if (degreeMark) {
      degree = true;
      // Both spellings of the degree mark count here. After "1.5" and a degree sign the digit
      // buttons are therefore disabled, although AngleStop still accepts typed digits.
      degreeAfterPoint = degreeAfterPoint || points > 0;
    }
    if (c == '\'') {
      minute = true;
      minuteAfterPoint = minuteAfterPoint || points > 0;
    }
    if (c == '.') ++points;
  }
  // The angle is complete, as in "1.5rad" or "12.5'", so no button that would add a digit or a
  // mark stays enabled.
  if (radian || second || degreeAfterPoint || minuteAfterPoint) {
    EnableDigits(*this, false);
    for (UINT id : {IDC_TARN_KEYPAD_DEGREE, IDC_TARN_KEYPAD_MINUTE, IDC_TARN_KEYPAD_SECOND, IDC_TARN_KEYPAD_RADIAN,
                    IDC_TARN_KEYPAD_POINT})
      EnableButton(id, false);
    return;
  }
  // Deleting a closing mark can reopen the text, so the digits have to be enabled again here.
  EnableDigits(*this, true);
  if (degree) {
    EnableButton(IDC_TARN_KEYPAD_DEGREE, false);
    EnableButton(IDC_TARN_KEYPAD_RADIAN, false);
    // After "12" and a degree sign the minute button is on; once "30'" has followed, it goes off.
    EnableButton(IDC_TARN_KEYPAD_MINUTE, !minute);
    EnableButton(IDC_TARN_KEYPAD_POINT, points == 0);
    // Once the text has a point, the second mark is no longer offered.
    EnableButton(IDC_TARN_KEYPAD_SECOND, points == 0);
  } else if (minute) {
    EnableButton(IDC_TARN_KEYPAD_DEGREE, false);
    EnableButton(IDC_TARN_KEYPAD_RADIAN, false);
    EnableButton(IDC_TARN_KEYPAD_MINUTE, false);
    EnableButton(IDC_TARN_KEYPAD_POINT, points == 0);
  } else {
    for (UINT id : {IDC_TARN_KEYPAD_DEGREE, IDC_TARN_KEYPAD_MINUTE, IDC_TARN_KEYPAD_SECOND, IDC_TARN_KEYPAD_RADIAN})
      EnableButton(id, true);
    EnableButton(IDC_TARN_KEYPAD_POINT, points == 0);
  }
}

void CAngleKeypadDlg::ShowDefault() {
  m_text = static_cast<char*>(*static_cast<const CAngle*>(m_default));
  ShowSelected();
}

void CAngleKeypadDlg::ShowReset() {
  m_text = static_cast<char*>(*static_cast<const CAngle*>(m_reset));
  ShowSelected();
}

BOOL CAngleKeypadDlg::ReadValue() {
  // The whole text goes to CAngle's own assignment; unlike the integer kind, no check of the parse
  // is made here.
  auto* value = static_cast<CAngle*>(m_value);
  *value = m_text.c_str();
  const auto validate = reinterpret_cast<TarnAngleValidate>(m_validate);
  CString message;
  if (validate && !validate(value, message)) {
    Refuse(message);
    return FALSE;
  }
  return TRUE;
}
