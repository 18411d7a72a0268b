// The "Orthographic Grid" dialog that CTarnGrid::Dialogue runs: for a grid
// built like the default one (the planes xy, xz and yz, each with two line
// families) it edits the display bits, five option bits of each plane, the
// major spacing and minor increments along x, y and z, the angle stops and
// the angle and grid-lock sensitivities. The check boxes are always read; a
// field is read only after the user changed it, and a refused value keeps the
// dialog open on its field.
#pragma once

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "tarn/geometry.h"
#include "tarn/keypad.h"
#include "tarn/texts.h"

class CTarnGridDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnGridDlg)

 public:
  // Change bits: the nine fields, any check box, and the summary bit that a
  // read which found a change leaves alone.
  static constexpr WORD kSpacingX = 0x0001;
  static constexpr WORD kSpacingY = 0x0002;
  static constexpr WORD kSpacingZ = 0x0004;
  static constexpr WORD kIncsX = 0x0008;
  static constexpr WORD kIncsY = 0x0010;
  static constexpr WORD kIncsZ = 0x0020;
  static constexpr WORD kAngleStops = 0x0040;
  static constexpr WORD kAngleSensitivity = 0x0080;
  static constexpr WORD kLockSensitivity = 0x0100;
  static constexpr WORD kChecks = 0x0200;
  static constexpr WORD kFieldBits = 0x7FFF;
  static constexpr WORD kChanged = 0x8000;

  static constexpr int kPlanes = 3;   // xy, xz, yz
  static constexpr int kOptions = 5;  // major lines, minor lines, plane lock, line lock, angle lock
  static constexpr int kAxes = 3;     // x, y, z
  // The plane Attr bit of each option.
  static const WORD kOptionBits[kOptions];
  // The most minor increments a line family holds.
  static constexpr int kMaxIncs = 0xFFFF;

  // What the dialog shows and edits. A plane or an axis the grid does not
  // have shows its controls disabled.
  struct Values {
    int displayAxis = 0;  // check states (BST_CHECKED or BST_UNCHECKED)
    int displayPlanes = 0;
    int options[kPlanes][kOptions] = {};
    float spacing[kAxes] = {1.0f, 1.0f, 1.0f};
    int incs[kAxes] = {5, 5, 5};
    CAngle angleStops;
    CAngle angleSensitivity;
    float lockSensitivity = 0.0f;
    bool hasPlane[kPlanes] = {true, true, true};
    bool hasAxis[kAxes] = {true, true, true};
  };

  explicit CTarnGridDlg(Values& values, CWnd* parent = nullptr);

  // The length functions of the spacing and the grid-lock sensitivity; a
  // null one restores the library's.
  void LinearIn(TarnFloatIn in) { in_ = in ? in : FloatIn; }
  void LinearOut(TarnFloatOut out) { out_ = out ? out : FloatOut; }
  void LinearKeypad(TarnFloatKeypad keypad);

  // 0 when nothing was changed; kChanged after a read that found a change.
  WORD ChangeMask() const { return changes_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  afx_msg void OnEditChange(UINT id);
  afx_msg void OnEditSetFocus(UINT id);
  afx_msg void OnEditKillFocus(UINT id);
  // A check box or a keypad button.
  afx_msg void OnClicked(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableMissing();
  void ExchangeChecks(CDataExchange* dx);
  void ExchangeLength(CDataExchange* dx, UINT id, float& value, UINT refusal);
  void ExchangeIncs(CDataExchange* dx, UINT id, int& value);
  void ExchangeAngle(CDataExchange* dx, UINT id, CAngle& angle, UINT refusal);
  BOOL ReadPending();
  void OnCheck();
  void RunKeypad(int field);

  Values& values_;
  WORD changes_ = 0;
  TarnFloatIn in_ = FloatIn;
  TarnFloatOut out_ = FloatOut;
  TarnFloatKeypad keypad_ = TarnKeypad;
  CBitmapButton keypads_[9];
  bool exchanging_ = false;  // the dialog itself is writing or reading its fields
};
