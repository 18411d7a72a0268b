// CDialog: a modal dialog built from a template resource. DoModal creates the
// dialog window and its controls, calls OnInitDialog (which shows the data
// through UpdateData(FALSE)), shows the dialog and hands it to the backend's
// modal loop until EndDialog; then the windows are destroyed and the result
// returned (IDOK, IDCANCEL or what EndDialog was given; -1 when the template
// is missing). OK runs OnOK, which reads the data back through
// UpdateData(TRUE) and ends the dialog only when that succeeds; a failed
// exchange (CDataExchange::Fail) keeps the dialog open with the focus on the
// failing field.
//
// Cancel, Escape and the close box (WM_CLOSE) run OnCancel, which ends the
// dialog without reading anything. A control that loses the focus to the
// Cancel button reads nothing either: UpdateData(TRUE) called while its
// kill-focus notice is handled returns TRUE at once, so a field holding a
// refused value can never keep Cancel from closing the dialog.
//
// CDataExchange and the standard exchange (DDX_) and validation (DDV_)
// helpers: a field that cannot be read or is out of range is refused with a
// message box (the exclamation icon) and fails the exchange.
#pragma once

#include "plat/except.h"
#include "plat/export.h"
#include "plat/module.h"
#include "plat/wnd.h"

class CDataExchange;

// Thrown by CDataExchange::Fail and caught by UpdateData.
class PLAT_API CUserException : public CException {
 public:
  const char* what() const noexcept override { return "user exception"; }
};

class PLAT_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  // Ends the modal loop with `result`; the windows stay until DoModal returns.
  void EndDialog(int result);
  BOOL HasEnded() const { return ended_; }
  int ModalResult() const { return result_; }

  // Shows (FALSE) or reads back and validates (TRUE) the data; FALSE when a
  // field was refused. A read asked for while a control loses the focus to
  // the Cancel button reads nothing and returns TRUE.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // The default button (the one that Enter presses): its id in the low word,
  // DC_HASDEFID in the high word; 0 when there is none.
  DWORD GetDefID() const;
  void SetDefID(UINT id);
  // Moves the focus to a control, selecting all the text of an edit.
  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl();
  void PrevDlgCtrl();

  UINT TemplateId() const { return templateId_; }
  const plat::DialogTemplate* Template() const;

  // The dialog's help context (added to HID_BASE_RESOURCE); the template id by default.
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  // Returns TRUE to have the focus put on the first control that takes it.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* dx);
  virtual void OnOK();
  virtual void OnCancel();
  afx_msg void OnHelp();
  // The close box: the Cancel command (nothing but a beep while a Cancel
  // button is disabled).
  afx_msg void OnClose();
  // Notes the kill-focus notices of controls that lose the focus to the
  // Cancel button, then routes the command as every window does.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void BuildFromTemplate(const plat::DialogTemplate& dialogTemplate);
  void FocusFirstControl();
  // Whether the focus is on this dialog's Cancel button.
  bool FocusOnCancel() const;

  UINT templateId_ = 0;
  const char* templateName_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
  UINT defId_ = 0;
  bool focusToCancel_ = false;  // a control's loss of the focus to Cancel is being told
};

class PLAT_API CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  // The control that the next helper exchanges with; remembered for Fail.
  // nullptr (reported) when the dialog has no such control.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Refuses the exchange: the focus goes to the last prepared control (all of
  // an edit's text selected) and CUserException is thrown.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  UINT m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

// Exchange of edit texts and numbers.
PLAT_API void DDX_Text(CDataExchange* dx, int id, CString& value);
PLAT_API void DDX_Text(CDataExchange* dx, int id, BYTE& value);
PLAT_API void DDX_Text(CDataExchange* dx, int id, short& value);
PLAT_API void DDX_Text(CDataExchange* dx, int id, int& value);
PLAT_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
PLAT_API void DDX_Text(CDataExchange* dx, int id, float& value);
PLAT_API void DDX_Text(CDataExchange* dx, int id, double& value);
// Check boxes (BST_ values), drop-down lists and list boxes (index or text),
// sliders (position), and controls bound to a member object.
PLAT_API void DDX_Check(CDataExchange* dx, int id, int& value);
PLAT_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
PLAT_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
PLAT_API void DDX_LBIndex(CDataExchange* dx, int id, int& index);
PLAT_API void DDX_LBString(CDataExchange* dx, int id, CString& value);
PLAT_API void DDX_Slider(CDataExchange* dx, int id, int& value);
PLAT_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Range validation of the value just exchanged (checked only when reading).
PLAT_API void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
PLAT_API void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
PLAT_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
PLAT_API void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
PLAT_API void DDV_MinMaxFloat(CDataExchange* dx, float value, float minValue, float maxValue);
PLAT_API void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
PLAT_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
