// The keypads: small modal dialogs with buttons in which the user types one
// number, integer or angle (TarnKeypad), and their dialog classes.
//
// TarnKeypad returns the dialog's result: 1 (Enter) or 2 (Cancel). `value`
// must not be null (a caller error: 2 is returned at once); `prompt`, `reset`,
// `defaultValue` and `validate` may be. A given reset value is copied into
// *value at the start and its text fills the edit field; "Reset" and "Default"
// are enabled only when their value is given. Each "Enter" writes the reading
// into *value, also when the validation then refuses it and the keypad stays
// open. A validation function returns non-zero to accept; to refuse it returns
// 0 and may put a message into the CString ("That entry is invalid, please
// re-enter." when it leaves it empty), which is shown with the exclamation icon.
//
// Characters that cannot belong to the number are refused as they are typed
// (CheckText): a beep, and the text is cut back before the first one.
// Characters entered through the keypad's buttons are not checked.
#pragma once

#include "plat/dialog.h"
#include "tarn/export.h"
#include "tarn/geometry.h"

using TarnFloatValidate = int (*)(float const*, CString&, char const* (*)(float));
using TarnIntValidate = int (*)(int const*, CString&);
using TarnAngleValidate = int (*)(CAngle const*, CString&);
// The shape of the float keypad, and of the length keypad hooks that stand in
// for it (a document's LinearKeypad).
using TarnFloatKeypad = int (*)(float*, char const*, float*, float*, TarnFloatValidate);

TARN_API int TarnKeypad(float* value, char const* prompt, float* reset, float* defaultValue,
                        TarnFloatValidate validate);
TARN_API int TarnKeypad(int* value, char const* prompt, int* reset, int* defaultValue, TarnIntValidate validate);
TARN_API int TarnKeypad(CAngle* value, char const* prompt, CAngle* reset, CAngle* defaultValue,
                        TarnAngleValidate validate);

// The keypad dialog. The value pointers and the validation function are those
// of TarnKeypad, held untyped; each kind reads them as its own type.
class TARN_API CKeypadDlg : public CDialog {
  DECLARE_DYNAMIC(CKeypadDlg)

 public:
  explicit CKeypadDlg(UINT templateId, CWnd* parent = nullptr);

  CString m_text;         // the edit field's contents
  int m_buttonInput = 0;  // set while a button changes the text (not checked)
  const char* m_prompt = nullptr;
  const void* m_default = nullptr;
  const void* m_reset = nullptr;
  void* m_value = nullptr;
  void (*m_validate)() = nullptr;

  // Reads the edit text into m_text; on the first character that breaks the
  // kind's rule the text is cut before it and the result is FALSE.
  virtual BOOL CheckText() = 0;
  // Enables the buttons that can extend the present text.
  virtual void UpdateButtons() = 0;
  // Shows the default (reset) value's text, all of it selected.
  virtual void ShowDefault() = 0;
  virtual void ShowReset() = 0;

 protected:
  // Reads m_text into the value and validates it; TRUE to close the keypad.
  virtual BOOL ReadValue() = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  CWnd* Edit() const;
  void EnableButton(UINT id, bool enable);
  // Shows m_text in the edit field, focused with all of it selected.
  void ShowSelected();
  // The validation refused the value: its message, or the standard one.
  void Refuse(const CString& message);

  afx_msg void OnCharButton(UINT id);
  afx_msg void OnClear();
  afx_msg void OnSign();
  afx_msg void OnRadian();
  afx_msg void OnReset();
  afx_msg void OnDefault();
  afx_msg void OnEditChange();
  DECLARE_MESSAGE_MAP()
};

class TARN_API CFloatKeypadDlg : public CKeypadDlg {
  DECLARE_DYNAMIC(CFloatKeypadDlg)

 public:
  explicit CFloatKeypadDlg(CWnd* parent = nullptr);
  BOOL CheckText() override;
  void UpdateButtons() override;
  void ShowDefault() override;
  void ShowReset() override;

 protected:
  BOOL ReadValue() override;
};

class TARN_API CIntKeypadDlg : public CKeypadDlg {
  DECLARE_DYNAMIC(CIntKeypadDlg)

 public:
  explicit CIntKeypadDlg(CWnd* parent = nullptr);
  BOOL CheckText() override;
  void UpdateButtons() override;
  void ShowDefault() override;
  void ShowReset() override;

 protected:
  BOOL ReadValue() override;
};

class TARN_API CAngleKeypadDlg : public CKeypadDlg {
  DECLARE_DYNAMIC(CAngleKeypadDlg)

 public:
  explicit CAngleKeypadDlg(CWnd* parent = nullptr);
  BOOL CheckText() override;
  void UpdateButtons() override;
  void ShowDefault() override;
  void ShowReset() override;

 protected:
  BOOL ReadValue() override;
};
