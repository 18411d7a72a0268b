// The light properties dialog: the name and type of a light (editable or
// shown only), its colour and its dimmer, each an edit field with three
// decimals and a slider of 0 to 200 (position p stands for p / 200).
#pragma once

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "tarn/light.h"

class CTarnLightDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnLightDlg)

 public:
  // The change bits of the four fields (red, green, blue, dimmer), and the
  // summary bit that a read which found a change leaves alone.
  static constexpr WORD kRedChanged = 0x0001;
  static constexpr WORD kGreenChanged = 0x0002;
  static constexpr WORD kBlueChanged = 0x0004;
  static constexpr WORD kDimmerChanged = 0x0008;
  static constexpr WORD kFieldBits = 0x7FFF;
  static constexpr WORD kChanged = 0x8000;
  static constexpr int kSliderMax = 200;

  // Edits `light` (the caller's working copy) with the Dialogue flags.
  CTarnLightDlg(CTarnLight& light, DWORD flags, CWnd* parent = nullptr);

  // 0 when nothing was changed.
  WORD ChangeMask() const { return changes_; }

 protected:
  BOOL OnInitDialog() override;
  // Shows the values, or reads back those whose change bit is set; a read
  // that found a change puts the colour and the dimmer into the light.
  void DoDataExchange(CDataExchange* dx) override;

  afx_msg void OnFieldChange(UINT id);
  afx_msg void OnFieldSetFocus(UINT id);
  afx_msg void OnFieldKillFocus(UINT id);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnTypeChange();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowName();
  void ShowType();
  void ExchangeField(CDataExchange* dx, int field, float& value);
  // The field whose edit or slider has `id`; -1 for none.
  static int FieldOf(UINT id);
  CSliderCtrl* Slider(int field) const;

  CTarnLight& light_;
  DWORD flags_;
  WORD changes_ = 0;
  bool exchanging_ = false;  // the dialog itself is writing the fields
  // A field was refused on leaving it and has not been edited since: a type
  // chosen meanwhile does not read it again (the refusal has been shown).
  bool refused_ = false;
};
