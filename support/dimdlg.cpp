// The "Dimensioning" dialog: the default units of lengths and their decimal
// places, and the display type and decimal places of angles, each chosen from
// a drop-down list.
#include "tarn/scp3d.h"

#include <cstddef>
#include <iterator>

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "plat/msgmap.h"
#include "tarn/config.h"
#include "tarn/scp3d_resource.h"

namespace {

struct ListEntry {
  const char* text;
  int value;
};

constexpr ListEntry kLinearUnits[] = {
    {"fractional inches (xx-x/16\")", s3dFractionalInches},
    {"fractional feet-inches (x'x-x/16\")", s3dFractionalFeetInches},
    {"decimal inches (xx.xx\")", s3dDecimalInches},
    {"decimal feet-inches (x'xx.xx\")", s3dDecimalFeetInches},
    {"decimal feet (x.xx')", s3dDecimalFeet},
    {"miles (mi)", s3dMiles},
    {"millimeters (mm)", s3dMillimeters},
    {"meters (m)", s3dMeters},
    {"killometers (km)", s3dKilometers},
};

constexpr ListEntry kPlaces[] = {{"2", 2}, {"3", 3}, {"4", 4}};

constexpr ListEntry kAngleTypes[] = {
    {"radians", CAngle::radians},
    {"degrees", CAngle::degrees},
    {"degree,minute,second", CAngle::dms},
};

// The four settings the dialog edits.
struct DimensionSettings {
  int units = s3dMeters;
  int floatPlaces = 3;
  int angleType = CAngle::degrees;
  int anglePlaces = 2;
};

// A list of the dialog, its entries and the setting it chooses.
struct SettingList {
  UINT id;
  const ListEntry* entries;
  std::size_t count;
  int DimensionSettings::*setting;
};

constexpr SettingList kLists[] = {
    {IDC_S3D_LINEAR_UNITS, kLinearUnits, std::size(kLinearUnits), &DimensionSettings::units},
    {IDC_S3D_LINEAR_PLACES, kPlaces, std::size(kPlaces), &DimensionSettings::floatPlaces},
    {IDC_S3D_ANGLE_TYPE, kAngleTypes, std::size(kAngleTypes), &DimensionSettings::angleType},
    {IDC_S3D_ANGLE_PLACES, kPlaces, std::size(kPlaces), &DimensionSettings::anglePlaces},
};

class CDimensionDlg : public CDialog {
 public:
  explicit CDimensionDlg(const DimensionSettings& settings)
      : CDialog(IDD_S3D_DIMENSIONING), settings_(settings) {}

  const DimensionSettings& Settings() const { return settings_; }

 protected:
  BOOL OnInitDialog() override {
    for (const SettingList& list : kLists) Fill(list);
    return CDialog::OnInitDialog();
  }

  afx_msg void OnChoose(UINT id) {
    for (const SettingList& list : kLists)
      if (list.id == id) Choose(list);
  }

  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* Combo(UINT id) const { return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }

  // Fills a list in its order; the entry of the current setting is selected,
  // none when no entry has its value.
  void Fill(const SettingList& list) {
    CComboBox* combo = Combo(list.id);
    if (!combo) return;
    for (std::size_t i = 0; i < list.count; ++i) {
      const int index = combo->AddString(list.entries[i].text);
      combo->SetItemData(index, static_cast<DWORD_PTR>(list.entries[i].value));
      if (list.entries[i].value == settings_.*list.setting) combo->SetCurSel(index);
    }
  }

  void Choose(const SettingList& list) {
    CComboBox* combo = Combo(list.id);
    const int index = combo ? combo->GetCurSel() : CB_ERR;
    if (index != CB_ERR) settings_.*list.setting = static_cast<int>(combo->GetItemData(index));
  }

  DimensionSettings settings_;
};

BEGIN_MESSAGE_MAP(CDimensionDlg, CDialog)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_S3D_LINEAR_UNITS, IDC_S3D_ANGLE_PLACES, OnChoose)
END_MESSAGE_MAP()

DimensionSettings CurrentSettings() {
  DimensionSettings settings;
  settings.units = S3dDefaultUnits();
  if (TarnConfig) {
    settings.floatPlaces = TarnConfig->FloatPlaces();
    settings.angleType = TarnConfig->AngleType();
    settings.anglePlaces = TarnConfig->AnglePlaces();
  }
  return settings;
}

// The chosen settings, in this order: the default units, then the float
// places, angle type and angle places of the configuration.
void Apply(const DimensionSettings& settings) {
  // The list offers only valid units; a setting that was not valid to begin
  // with and was not chosen again stays as it was.
  if (settings.units != S3dDefaultUnits()) S3dDefaultUnits(settings.units);
  if (!TarnConfig) return;
  TarnConfig->FloatPlaces(static_cast<WORD>(settings.floatPlaces));
  TarnConfig->AngleType(static_cast<short>(settings.angleType));
  TarnConfig->AnglePlaces(static_cast<WORD>(settings.anglePlaces));
}

}  // namespace

void S3dLinearDialogue() {
  CDimensionDlg dlg(CurrentSettings());
  if (dlg.DoModal() == IDOK) Apply(dlg.Settings());
}
