// The material properties dialog: a simplified model of a material (face and
// line colour, a diffuse and a specular colour, one roughness, four
// face-style switches, line weight, point size, the name shown only) that is
// filled from the material, edited with three-decimal fields, sliders of 0 to
// 200 (position p stands for p / 200) and colour choosers, and written back
// by rebuilding the material's lighting properties from it.
#pragma once

#include "plat/ctrls.h"
#include "plat/cstring.h"
#include "plat/dialog.h"
#include "tarn/material.h"

class CTarnMaterialDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnMaterialDlg)

 public:
  // The twelve colour values in their order: face, line, diffuse and specular
  // colour, each red, green, blue. Colour value i has the change bit 1 << i.
  enum Colour { kFace = 0, kLine = 1, kDiffuse = 2, kSpecular = 3 };
  static constexpr int kColours = 4;
  static constexpr int kColourValues = 3 * kColours;
  // The change bit of the check boxes, line weight and point size; the
  // roughness bit, which is also the summary bit that a read which found a
  // change leaves alone; all bits but the summary bit.
  static constexpr DWORD kDrawChanged = 0x2000;
  static constexpr DWORD kChanged = 0x80000000;
  static constexpr DWORD kFieldBits = 0x7FFFFFFF;
  static constexpr int kSliderMax = 200;
  // Line weight and point size, in device units.
  static constexpr float kMinSize = 0.25f;
  static constexpr float kMaxSize = 10.0f;

  // What the dialog edits, in the material's terms.
  struct Model {
    float colours[kColourValues] = {};
    float roughness = 0.0f;  // 0 smooth ... 1 rough
    BOOL lighted = FALSE;
    BOOL smoothed = FALSE;
    BOOL filled = FALSE;
    BOOL edged = FALSE;
    float lineWeight = 1.0f;
    float pointSize = 1.0f;
    CString name;
  };

  // The model of `material` (every evaluation without a location). A colour
  // is its property's evaluation divided by the factor, which gives back the
  // colour spec's colour; without a factor the evaluation is taken as it is,
  // and with a factor of 0 (or one that is not a number) the colour spec's
  // own colour (black without a spec) is shown.
  static Model ModelOf(const CTarnMaterial& material);
  // Writes `model` into `material` through its setters: face, line and point
  // colour; ambient and diffuse colour from the diffuse colour, specular
  // colour; exponent and factors rebuilt from the roughness; the four
  // face-style bits (the others kept); line width and point size; the name.
  static void WriteBack(const Model& model, CTarnMaterial& material);

  // Edits the model of `material` with the Dialogue flags (0x0001 shows the
  // name read-only).
  CTarnMaterialDlg(const CTarnMaterial& material, DWORD flags, CWnd* parent = nullptr);

  const Model& Values() const { return model_; }
  // 0 when nothing was changed.
  DWORD ChangeMask() const { return changes_; }

 protected:
  BOOL OnInitDialog() override;
  // Shows the values, or reads back the check boxes, line weight and point
  // size and those colour values whose change bit is set. A read that is
  // refused keeps the values the dialog held.
  void DoDataExchange(CDataExchange* dx) override;
  // Reads the changed fields and closes the dialog when they are accepted.
  // Right after a field was refused on leaving it, and before the user edits
  // again, nothing is read (the refusal has been shown already).
  void OnOK() override;

  afx_msg void OnFieldChange(UINT id);
  afx_msg void OnFieldSetFocus(UINT id);
  afx_msg void OnFieldKillFocus(UINT id);
  afx_msg void OnStyleClicked(UINT id);
  afx_msg void OnChooseColour(UINT id);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowName();
  void ExchangeColour(CDataExchange* dx, int value, float& colour);
  // Writes a colour value into its field (three decimals) and its slider,
  // and marks it changed, as the user's input does.
  void PutColourValue(int value, float colour);
  // Reads the fields the user changed; FALSE when one was refused.
  BOOL ReadChangedFields();
  CSliderCtrl* Slider(int entry) const;

  Model model_;
  WORD editFlags_;
  DWORD flags_;
  DWORD changes_ = 0;
  bool exchanging_ = false;  // the dialog itself is writing the fields
  bool refused_ = false;     // a field was refused and has not been edited since
};
