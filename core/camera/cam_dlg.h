// The "Camera Properties" dialog, in which the user edits a view's current
// camera and its default camera side by side: the target, the view width, the
// plan, elevation and roll angles, the eye distance, the oblique angle and
// multiplier, the iso direction and the height scale, as far as the current
// camera's type uses them, and the projection and view kind of both cameras.
// Lengths are shown, read and typed through length hooks (the library's
// FloatIn, FloatOut and float TarnKeypad unless the caller gives its own).
//
// The dialog works on its own copies of the two cameras. The caller sets the
// axis map, the data space, the cameras, the hooks and the save flag, runs
// it, and on IDOK takes back the save flag and the cameras whose flag the
// change mask carries. TarnCameraDialogue does all of that in one call.
//
// The target is shown in the scene's coordinates: the camera's target mapped
// through the axis map the way its view volume is (shown = x map[0] +
// y map[1] + z map[2]), and read back through the inverse of that mapping. An
// axis map that cannot be inverted shows the target itself.
//
// Private to the library; the dialog and TarnCameraDialogue are exported for
// its tests.
#pragma once

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "tarn/camera.h"
#include "tarn/export.h"
#include "tarn/keypad.h"
#include "tarn/texts.h"

class TARN_API CTarnCameraDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnCameraDlg)

 public:
  // The camera flags of the change mask: all that a read leaves of it.
  static constexpr DWORD kCurrentChanged = 0x80000000;
  static constexpr DWORD kDefaultChanged = 0x40000000;
  static constexpr DWORD kCameraFlags = kCurrentChanged | kDefaultChanged;
  // The field bits whose change sets each flag.
  static constexpr DWORD kCurrentFields = 0x30003FFF;
  static constexpr DWORD kDefaultFields = 0x3FFFC000;
  static constexpr DWORD kFieldBits = ~kCameraFlags;

  // Both cameras default-constructed, no axis map, data space 5, save flag 0,
  // the library's length functions, every projection let through.
  explicit CTarnCameraDlg(CWnd* parent = nullptr);

  // The view's axis map (three vectors: side, up, look), copied. Required
  // before the dialog runs (a caller error otherwise: the identity is used).
  void AxisMap(const CUnitV3f* axisMap);
  // The data space that "Reset Default" fits the default camera to.
  void DataSpace(float size) { dataSpace_ = size; }
  float DataSpace() const { return dataSpace_; }
  // The cameras being edited; the caller assigns them before the run and
  // reads them after it.
  CTarnCamera& CurrentCamera() { return cameras_[kCurrent]; }
  const CTarnCamera& CurrentCamera() const { return cameras_[kCurrent]; }
  CTarnCamera& DefaultCamera() { return cameras_[kDefault]; }
  const CTarnCamera& DefaultCamera() const { return cameras_[kDefault]; }
  // The length hooks; a null hook restores the library's function.
  void LinearIn(TarnFloatIn in) { in_ = in ? in : FloatIn; }
  void LinearOut(TarnFloatOut out) { out_ = out ? out : FloatOut; }
  void LinearKeypad(TarnFloatKeypad keypad);
  // Save the current camera as the document's (OLE) camera: the check box.
  void SaveFlag(int save) { saveFlag_ = save; }
  int SaveFlag() const { return saveFlag_; }
  // The first mask of the projection and view-kind lists (all bits unless set).
  void ProjectionFilter(DWORD filter) { projectionFilter_ = filter; }
  DWORD ProjectionFilter() const { return projectionFilter_; }

  // While the dialog runs, a bit per field that the user changed; after a
  // read and at the end only the camera flags; 0 after Cancel.
  DWORD ChangeMask() const { return changes_; }
  // The field bits that the current camera's type shows.
  DWORD VisibleMask() const { return visible_; }
  // The fields shown for a current camera like `camera`: by its view kind,
  // with the eye distance for a perspective type, the oblique angle and
  // multiplier for an oblique one, the height scale for the axonometric one.
  static DWORD VisibleMaskFor(const CTarnCamera& camera);

 protected:
  BOOL OnInitDialog() override;
  // Shows every visible field, or reads those whose change bit is set and
  // puts what they hold into the cameras.
  void DoDataExchange(CDataExchange* dx) override;
  void OnCancel() override;

  afx_msg void OnEditChange(UINT id);
  afx_msg void OnEditSetFocus(UINT id);
  afx_msg void OnEditKillFocus(UINT id);
  afx_msg void OnKeypad(UINT id);
  afx_msg void OnProjection();
  afx_msg void OnViewKind();
  afx_msg void OnCurrentIso() { ChooseIso(kCurrent); }
  afx_msg void OnDefaultIso() { ChooseIso(kDefault); }
  afx_msg void OnDefaultToCurrent();
  afx_msg void OnCurrentToDefault();
  afx_msg void OnResetDefault();
  afx_msg void OnSaveFlag();
  DECLARE_MESSAGE_MAP()

 private:
  enum Column { kCurrent = 0, kDefault = 1 };
  static constexpr int kKeypadCount = 22;

  // The layout step: the lists, the visible fields with their labels, the
  // shown values, all shown.
  void Layout();
  void LoadTypeLists();
  // The shown targets, angles and oblique values from the cameras.
  void TakeShownValues();
  void ExchangeColumn(CDataExchange* dx, int column);
  void ExchangePositive(CDataExchange* dx, int field, int column, float& value);
  // Puts the fields of `column` read by this exchange into its camera.
  void ApplyColumn(int column, DWORD read, float width, float eyeDistance);
  // The mask reduced to its camera flags after a read; a read that found a
  // change shows the cameras as they took it.
  void FinishRead();
  // Reads the fields typed into and not yet read; FALSE when one is refused,
  // or was refused on leaving it and has not been edited since (its refusal
  // has been shown: a list chosen meanwhile does not show it again).
  BOOL ReadPending();
  // Both cameras take `type`; the mask becomes both flags; layout.
  void ChangeType(DWORD type);
  void ChooseIso(int column);

  float FloatValue(int field, int column) const;
  void StoreFloat(int field, int column, float value);
  CAngle* AngleValue(int field, int column);
  CComboBox* Combo(UINT id) const;

  CTarnCamera cameras_[2];
  CUnitV3f axisMap_[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};
  bool hasAxisMap_ = false;
  float dataSpace_ = 5.0f;
  int saveFlag_ = 0;
  DWORD changes_ = 0;
  DWORD visible_ = 0;
  DWORD projectionFilter_ = 0xFFFFFFFF;
  TarnFloatIn in_ = FloatIn;
  TarnFloatOut out_ = FloatOut;
  TarnFloatKeypad keypad_ = TarnKeypad;

  // The values shown for each camera (width and eye distance are shown from
  // the cameras themselves); the height scale shows the multiplier.
  CPoint3f shownTarget_[2];
  CAngle plan_[2];
  CAngle elevation_[2];
  CAngle roll_[2];
  CAngle obliqueAngle_[2];
  float multiplier_[2] = {0.0f, 0.0f};

  CBitmapButton keypads_[kKeypadCount];
  CBitmapButton copyButtons_[2];
  bool exchanging_ = false;  // the dialog itself is writing or reading its fields
  bool refused_ = false;     // a field was refused on leaving it and not edited since
};

// What a view's camera command hands to the camera dialog and takes back.
struct TarnCameraEdit {
  CTarnCamera current;
  CTarnCamera defaultCamera;
  const CUnitV3f* axisMap = nullptr;  // the view's three vectors: side, up, look
  float dataSpace = 5.0f;
  int saveFlag = 0;
  // The length hooks; null for the library's functions.
  TarnFloatIn linearIn = nullptr;
  TarnFloatOut linearOut = nullptr;
  TarnFloatKeypad linearKeypad = nullptr;
  // Out: CTarnCameraDlg::kCurrentChanged and kDefaultChanged.
  DWORD changes = 0;
};

// Runs the camera dialog on `edit` and returns its result (IDOK, IDCANCEL;
// -1 without a template). On IDOK the save flag comes from the check box, the
// changes are set and each changed camera is replaced by the dialog's; on
// anything else `edit` keeps what it held (the changes 0).
TARN_API int TarnCameraDialogue(TarnCameraEdit& edit, CWnd* parent = nullptr);
