// The "Update Rate Targets" dialog: the minimum and maximum target frame
// rates of interactive redraws, each typed into its field or entered through
// its keypad. A field is taken over when it loses the focus (after the user
// typed into it), on OK, and when its keypad returns; each is checked against
// the other field's last accepted value, and a refused value keeps its field
// focused and the dialog open.
#pragma once

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "tarn/config.h"

class CUpdateRateDlg : public CDialog {
  DECLARE_DYNAMIC(CUpdateRateDlg)

 public:
  // Change-mask bits: a field typed into and not yet taken over; a value taken over.
  static constexpr WORD kMinTyped = 0x0001;
  static constexpr WORD kMaxTyped = 0x0002;
  static constexpr WORD kChanged = 0x8000;

  explicit CUpdateRateDlg(const UpdateRate& rate, CWnd* parent = nullptr);

  // The last accepted values.
  const UpdateRate& Rate() const { return rate_; }
  // Whether a value was taken over.
  bool Changed() const { return (changeMask_ & kChanged) != 0; }
  WORD ChangeMask() const { return changeMask_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  afx_msg void OnMinChange() { Typed(minField); }
  afx_msg void OnMaxChange() { Typed(maxField); }
  afx_msg void OnMinSetFocus() { SelectAll(minField); }
  afx_msg void OnMaxSetFocus() { SelectAll(maxField); }
  afx_msg void OnMinKillFocus() { TakeOver(minField); }
  afx_msg void OnMaxKillFocus() { TakeOver(maxField); }
  afx_msg void OnMinKeypad() { RunKeypad(minField); }
  afx_msg void OnMaxKeypad() { RunKeypad(maxField); }
  DECLARE_MESSAGE_MAP()

 private:
  enum Field { minField = 0, maxField = 1 };

  static int EditId(Field field);
  static WORD TypedBit(Field field);
  int Value(Field field) const;
  // The string of the rule that refuses `value` for `field`; 0 when it is accepted.
  UINT Refusal(Field field, int value) const;
  // Stores an accepted value and marks the dialog changed.
  void Accept(Field field, int value);
  void ReadField(CDataExchange* dx, Field field);
  void ShowField(Field field);

  void Typed(Field field);
  void SelectAll(Field field);
  void TakeOver(Field field);
  void RunKeypad(Field field);

  UpdateRate rate_;
  WORD changeMask_ = 0;
  WORD readMask_ = 0;    // the typed fields that the running exchange reads
  bool showing_ = false;  // the dialog is writing its fields
  CBitmapButton minKeypad_;
  CBitmapButton maxKeypad_;
};
