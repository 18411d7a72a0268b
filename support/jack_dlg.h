// The location dialogs of the jacks, one class for the three layouts:
// "Object Location" (centre and rotation), "Light Center" (centre) and "Light
// Direction" (direction). Each field is an edit with a keypad button; a field
// is read back only after the user typed into it (its change bit), when it
// loses the focus and on OK, and a read that found a change leaves only the
// summary bit kChanged in the mask.
#pragma once

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "tarn/geometry.h"
#include "tarn/scp3d.h"

class CS3dLocationDlg : public CDialog {
  DECLARE_DYNAMIC(CS3dLocationDlg)

 public:
  // The change bits: centre x, y, z; rotation x, y, z; direction x, y, z
  // (the direction dialog's own fields); the summary bit.
  static constexpr WORD kCenterX = 0x0001;
  static constexpr WORD kCenterY = 0x0002;
  static constexpr WORD kCenterZ = 0x0004;
  static constexpr WORD kRotationX = 0x0008;
  static constexpr WORD kRotationY = 0x0010;
  static constexpr WORD kRotationZ = 0x0020;
  static constexpr WORD kDirectionX = 0x0001;
  static constexpr WORD kDirectionY = 0x0002;
  static constexpr WORD kDirectionZ = 0x0004;
  static constexpr WORD kFieldBits = 0x7FFF;
  static constexpr WORD kChanged = 0x8000;
  // The shortest direction that OK accepts.
  static constexpr float kMinDirection = 0.0001f;

  enum class Layout { location, lightCenter, lightDirection };

  // One field: its change bit, edit, keypad button, keypad title, kind and axis.
  struct Field;

  // What the dialog shows and edits.
  struct Values {
    float center[3] = {0, 0, 0};     // lengths
    CAngle rotation[3];              // about x, y, z
    float direction[3] = {1, 0, 0};  // plain numbers
  };

  // `title` replaces the template's title when it is not 0 (a string id).
  CS3dLocationDlg(Layout layout, Values& values, UINT title = 0, CWnd* parent = nullptr);

  // The length hooks of the centre fields; null ones stand for the library's.
  void LinearHooks(S3dLinearInFn in, S3dLinearOutFn out, S3dLinearKeypadFn keypad);

  // 0 when nothing was changed; kChanged after a read that found a change.
  WORD ChangeMask() const { return changes_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Reads the fields; the direction dialog refuses a direction too short to
  // turn into a rotation.
  void OnOK() override;

  afx_msg void OnEditChange(UINT id);
  afx_msg void OnEditSetFocus(UINT id);
  afx_msg void OnEditKillFocus(UINT id);
  afx_msg void OnKeypad(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  // The dialog's fields, `count` of them.
  const Field* Fields(int& count) const;
  const Field* FieldOfEdit(UINT id) const;
  void ExchangeField(CDataExchange* dx, const Field& field);
  void ExchangeNumber(CDataExchange* dx, UINT id, float& value);
  // Reads the fields the user changed; FALSE when one is refused.
  BOOL ReadPending();
  void RunKeypad(const Field& field);

  Layout layout_;
  Values& values_;
  UINT title_;
  S3dLinearInFn in_ = S3dLinearIn;
  S3dLinearOutFn out_ = S3dLinearOut;
  S3dLinearKeypadFn keypad_ = S3dLinearKeypad;
  WORD changes_ = 0;
  bool exchanging_ = false;  // the dialog itself is writing or reading its fields
  CBitmapButton keypads_[6];
};
