// The camera properties dialog: its fields and their instances, the layout by
// the current camera's type, the exchange through the length hooks with the
// write-back into the cameras, the keypads, the type lists, the iso views,
// the copy buttons and "Reset Default"; and TarnCameraDialogue, which runs it
// for a view.
#include "cam_dlg.h"

#include <cmath>

#include "dlg_exchanging.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "tarn/resource.h"

// An edit travels in three steps. A change notification sets the field's bit in changes_; a read
// (on leaving the field, before a keypad, a copy or a type change, or on OK) parses the flagged
// visible fields and puts them into the cameras; then the cameras' values are shown again. The
// read replaces the field bits by one flag per camera, which tells TarnCameraDialogue what to hand
// back. Actions that replace a camera or its type call ReadPending first, because the layout that
// follows rewrites the fields and would lose typed text.
IMPLEMENT_DYNAMIC(CTarnCameraDlg, CDialog)

BEGIN_MESSAGE_MAP(CTarnCameraDlg, CDialog)
ON_CBN_SELCHANGE(IDC_TARN_CAM_PROJECTION, OnProjection)
ON_CBN_SELCHANGE(IDC_TARN_CAM_VIEW_KIND, OnViewKind)
ON_CBN_SELCHANGE(IDC_TARN_CAM_ISO, OnCurrentIso)
ON_CBN_SELCHANGE(IDC_TARN_CAM_DEF_ISO, OnDefaultIso)
ON_BN_CLICKED(IDC_TARN_CAM_DEFCUR, OnDefaultToCurrent)
ON_BN_CLICKED(IDC_TARN_CAM_CURDEF, OnCurrentToDefault)
ON_BN_CLICKED(IDC_TARN_CAM_RESET_DEFAULT, OnResetDefault)
ON_BN_CLICKED(IDC_TARN_CAM_SAVE_AS_DOC, OnSaveFlag)
ON_CONTROL_RANGE(EN_CHANGE, IDC_TARN_CAM_WIDTH, IDC_TARN_CAM_DEF_HEIGHT, OnEditChange)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_TARN_CAM_WIDTH, IDC_TARN_CAM_DEF_HEIGHT, OnEditSetFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_TARN_CAM_WIDTH, IDC_TARN_CAM_DEF_HEIGHT, OnEditKillFocus)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TARN_CAM_WIDTH, IDC_TARN_CAM_DEF_HEIGHT, OnKeypad)
END_MESSAGE_MAP()

namespace {

using tarn::Exchanging;

// ---------------------------------------------------------------------------
// The fields

enum class Kind { length, positiveLength, angle, number, choice };

// One instance of a field: its change bit, its edit (or list), its keypad
// button (0 for none) and its keypad prompt.
struct Instance {
  // The current camera's fields use bits 0 to 11 and the default camera's the same bits 14 places
  // higher: the width is 0x00000008 and 0x00020000.
  DWORD bit;
  UINT edit;
  UINT keypad;
  UINT prompt;
};

struct Field {
  Instance column[2];  // current, default
  UINT label;          // the variable label, 0 for a fixed one
  UINT labelText;
  Kind kind;
  UINT refusal;  // the message of a value of 0 or less
};

// The values index kFields, so both must keep the same order. The three target coordinates must
// also stay adjacent and in x, y, z order, because code computes kTargetX + axis and field -
// kTargetX.
enum FieldIndex {
  kTargetX,
  kTargetY,
  kTargetZ,
  kWidth,
  kPlan,
  kElevation,
  kRoll,
  kEyeDistance,
  kObliqueAngle,
  kObliqueMultiplier,
  kIsoDirection,
  kHeightScale,
  kFieldCount
};

constexpr Field kFields[kFieldCount] = {
    {{{0x00000001, IDC_TARN_CAM_TARGET_X, IDC_TARN_CAM_TARGET_X_KEYPAD, IDS_TARN_CAM_PROMPT_TARGET_X},
      {0x00004000, IDC_TARN_CAM_DEF_TARGET_X, IDC_TARN_CAM_DEF_TARGET_X_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_TARGET_X}},
     0, 0, Kind::length, 0},
    {{{0x00000002, IDC_TARN_CAM_TARGET_Y, IDC_TARN_CAM_TARGET_Y_KEYPAD, IDS_TARN_CAM_PROMPT_TARGET_Y},
      {0x00008000, IDC_TARN_CAM_DEF_TARGET_Y, IDC_TARN_CAM_DEF_TARGET_Y_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_TARGET_Y}},
     0, 0, Kind::length, 0},
    {{{0x00000004, IDC_TARN_CAM_TARGET_Z, IDC_TARN_CAM_TARGET_Z_KEYPAD, IDS_TARN_CAM_PROMPT_TARGET_Z},
      {0x00010000, IDC_TARN_CAM_DEF_TARGET_Z, IDC_TARN_CAM_DEF_TARGET_Z_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_TARGET_Z}},
     0, 0, Kind::length, 0},
    {{{0x00000008, IDC_TARN_CAM_WIDTH, IDC_TARN_CAM_WIDTH_KEYPAD, IDS_TARN_CAM_PROMPT_WIDTH},
      {0x00020000, IDC_TARN_CAM_DEF_WIDTH, IDC_TARN_CAM_DEF_WIDTH_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_WIDTH}},
     0, 0, Kind::positiveLength, IDS_TARN_CAM_WIDTH_RANGE},
    {{{0x00000010, IDC_TARN_CAM_PLAN, IDC_TARN_CAM_PLAN_KEYPAD, IDS_TARN_CAM_PROMPT_PLAN},
      {0x00040000, IDC_TARN_CAM_DEF_PLAN, IDC_TARN_CAM_DEF_PLAN_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_PLAN}},
     IDC_TARN_CAM_PLAN_LABEL, IDS_TARN_CAM_PLAN_LABEL, Kind::angle, 0},
    {{{0x00000020, IDC_TARN_CAM_ELEVATION, IDC_TARN_CAM_ELEVATION_KEYPAD, IDS_TARN_CAM_PROMPT_ELEVATION},
      {0x00080000, IDC_TARN_CAM_DEF_ELEVATION, IDC_TARN_CAM_DEF_ELEVATION_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_ELEVATION}},
     IDC_TARN_CAM_ELEVATION_LABEL, IDS_TARN_CAM_ELEVATION_LABEL, Kind::angle, 0},
    {{{0x00000040, IDC_TARN_CAM_ROLL, IDC_TARN_CAM_ROLL_KEYPAD, IDS_TARN_CAM_PROMPT_ROLL},
      {0x00100000, IDC_TARN_CAM_DEF_ROLL, IDC_TARN_CAM_DEF_ROLL_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_ROLL}},
     IDC_TARN_CAM_ROLL_LABEL, IDS_TARN_CAM_ROLL_LABEL, Kind::angle, 0},
    {{{0x00000080, IDC_TARN_CAM_EYE, IDC_TARN_CAM_EYE_KEYPAD, IDS_TARN_CAM_PROMPT_EYE},
      {0x00200000, IDC_TARN_CAM_DEF_EYE, IDC_TARN_CAM_DEF_EYE_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_EYE}},
     IDC_TARN_CAM_EYE_LABEL, IDS_TARN_CAM_EYE_LABEL, Kind::positiveLength, IDS_TARN_CAM_EYE_RANGE},
    {{{0x00000100, IDC_TARN_CAM_OBL_ANGLE, IDC_TARN_CAM_OBL_ANGLE_KEYPAD, IDS_TARN_CAM_PROMPT_OBL_ANGLE},
      {0x00400000, IDC_TARN_CAM_DEF_OBL_ANGLE, IDC_TARN_CAM_DEF_OBL_ANGLE_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_OBL_ANGLE}},
     IDC_TARN_CAM_OBL_ANGLE_LABEL, IDS_TARN_CAM_OBL_ANGLE_LABEL, Kind::angle, 0},
    {{{0x00000200, IDC_TARN_CAM_OBL_MULT, IDC_TARN_CAM_OBL_MULT_KEYPAD, IDS_TARN_CAM_PROMPT_OBL_MULT},
      {0x00800000, IDC_TARN_CAM_DEF_OBL_MULT, IDC_TARN_CAM_DEF_OBL_MULT_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_OBL_MULT}},
     IDC_TARN_CAM_OBL_MULT_LABEL, IDS_TARN_CAM_OBL_MULT_LABEL, Kind::number, 0},
    {{{0x00000400, IDC_TARN_CAM_ISO, 0, 0}, {0x01000000, IDC_TARN_CAM_DEF_ISO, 0, 0}},
     IDC_TARN_CAM_ISO_LABEL, IDS_TARN_CAM_ISO_LABEL, Kind::choice, 0},
    {{{0x00000800, IDC_TARN_CAM_HEIGHT, IDC_TARN_CAM_HEIGHT_KEYPAD, IDS_TARN_CAM_PROMPT_HEIGHT},
      {0x02000000, IDC_TARN_CAM_DEF_HEIGHT, IDC_TARN_CAM_DEF_HEIGHT_KEYPAD, IDS_TARN_CAM_PROMPT_DEF_HEIGHT}},
     IDC_TARN_CAM_HEIGHT_LABEL, IDS_TARN_CAM_HEIGHT_LABEL, Kind::number, 0},
};

// A field instance found by one of its controls.
struct Slot {
  // A negative field means that no control matched, which is what the conversion to bool tests.
  // Field 0 is a real field, so the index itself must not be used as the test.
  int field = -1;
  int column = 0;
  explicit operator bool() const { return field >= 0; }
};

Slot SlotOfEdit(UINT id) {
  for (int f = 0; f < kFieldCount; ++f) {
    for (int c = 0; c < 2; ++c) {
      // The iso lists are left out: they are combo boxes whose choice goes straight into a camera,
      // so they must not be treated as edits with text to read.
      if (kFields[f].kind != Kind::choice && kFields[f].column[c].edit == id) return {f, c};
    }
  }
  return {};
}

Slot SlotOfKeypad(UINT id) {
  for (int f = 0; f < kFieldCount; ++f) {
    for (int c = 0; c < 2; ++c) {
      // The iso fields have 0 for their keypad, so 0 is excluded before the comparison.
      if (kFields[f].column[c].keypad != 0 && kFields[f].column[c].keypad == id) return {f, c};
    }
  }
  return {};
}

DWORD FieldBit(int field, int column) { return kFields[field].column[column].bit; }

// The visible masks by view kind (rows of the view-kind table) and the fields
// added by the projection.
constexpr DWORD kFixedViewFields = 0x0003C00F;
// The fixed-view mask holds the target and the width for both cameras; this one adds plan,
// elevation and roll, bits 4 to 6 and 18 to 20.
constexpr DWORD kLookAtFields = 0x001FC07F;
// Target, width and the iso direction. The three angles are not shown, since the direction is
// picked from the list.
constexpr DWORD kIsometricFields = 0x0103C40F;
// Target, width, plan and the height scale.
constexpr DWORD kAxonometricFields = 0x0207C81F;
constexpr DWORD kPerspectiveFields = 0x00200080;
constexpr DWORD kObliqueFields = 0x00C00300;
constexpr DWORD kHeightScaleFields = 0x02000800;
// Rows up to 5 are fixed views, 6 to 9 look-at views, 10 the isometric one, and anything above is
// taken as axonometric. Inserting a row into the view-kind table means moving these limits.
constexpr int kLastFixedRow = 5;
constexpr int kLastLookAtRow = 9;
constexpr int kIsometricRow = 10;

constexpr const char* kInitialDataOutOfRange = "Warning: initial dialog data is out of range.\n";

CString LoadText(UINT id) {
  CString text;
  AfxLoadString(id, text);
  return text;
}

// The refusal of a value of 0 or less, with the writer's text of 0.
CString Refusal(UINT message, TarnFloatOut out) {
  CString text;
  // The text of 0 comes from the length hook, so the message shows the limit in the form in which
  // the user types lengths. `out` is called unchecked and must not be null.
  text.FormatMessage(LoadText(message), out(0.0f));
  return text;
}

// The keypads' validations of the view width and the eye distance.
int ValidatePositive(float const* value, CString& message, TarnFloatOut out, UINT refusal) {
  // Written as "greater than 0" so that a NaN is refused along with 0 and negative values.
  if (*value > 0.0f) return 1;
  // The keypad may pass no writer; the library's FloatOut then stands in, as Refusal needs one.
  message = Refusal(refusal, out ? out : FloatOut);
  return 0;
}
int ValidateWidth(float const* value, CString& message, TarnFloatOut out) {
  return ValidatePositive(value, message, out, IDS_TARN_CAM_WIDTH_RANGE);
}
int ValidateEyeDistance(float const* value, CString& message, TarnFloatOut out) {
  return ValidatePositive(value, message, out, IDS_TARN_CAM_EYE_RANGE);
}

// ---------------------------------------------------------------------------
// The target through the axis map

// The axis map as the matrix whose columns are its three vectors; a camera's
// point p is shown as M p.
struct AxisMatrix {
  double m[3][3];
  double inverse[3][3];
  bool invertible;
};

// Three perpendicular unit vectors give a determinant of 1 or -1. A value this near 0 means that
// they lie almost in one plane, and dividing by it would blow up the inverse.
constexpr double kSingular = 1e-5;

AxisMatrix MatrixOf(const CUnitV3f* map) {
  AxisMatrix a{};
  for (int column = 0; column < 3; ++column) {
    // Each axis vector becomes a column, so that M p adds up x map[0] + y map[1] + z map[2].
    // Swapping the indices would apply the transpose instead.
    for (int row = 0; row < 3; ++row) a.m[row][column] = map[column][row];
  }
  const auto& m = a.m;
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  a.invertible = std::fabs(det) >= kSingular;
  // The inverse is still all zeros here, so callers must test `invertible` before they use it.
  if (!a.invertible) return a;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The cofactor of (c, r) over the determinant.
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      // Taking the rows and columns cyclically builds the cofactor's sign in, so no alternating
      // factor is needed. For r = 0, c = 1 the indices are r1 = 2, r2 = 0, c1 = 1, c2 = 2, which
      // gives m[2][1] m[0][2] - m[2][2] m[0][1], already negated.
      a.inverse[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
  return a;
}

CPoint3f Multiply(const double (&m)[3][3], const CPoint3f& p) {
  CPoint3f result;
  for (int row = 0; row < 3; ++row) {
    // The sum is formed in double and narrowed once, which keeps the rounding of a trip to the
    // shown target and back small.
    result[row] = static_cast<float>(m[row][0] * p.x + m[row][1] * p.y + m[row][2] * p.z);
  }
  return result;
}

// With the map (0,1,0), (0,0,1), (1,0,0) the target (2,3,4) is shown as 2 (0,1,0) + 3 (0,0,1) + 4
// (1,0,0) = (4,2,3).
CPoint3f ShownTarget(const CUnitV3f* map, const CPoint3f& target) {
  const AxisMatrix a = MatrixOf(map);
  return a.invertible ? Multiply(a.m, target) : target;
}

// This makes the same test for an invertible map as ShownTarget. The two must agree: if one fell
// back to the plain point and the other did not, reading a shown target would move the camera.
CPoint3f TargetOfShown(const CUnitV3f* map, const CPoint3f& shown) {
  const AxisMatrix a = MatrixOf(map);
  return a.invertible ? Multiply(a.inverse, shown) : shown;
}


}  // namespace

CTarnCameraDlg::CTarnCameraDlg(CWnd* parent) : CDialog(IDD_TARN_CAMERA_PROPERTIES, parent) {}

void CTarnCameraDlg::AxisMap(const CUnitV3f* axisMap) {
  // A null map leaves the stored vectors alone and only clears the flag that OnInitDialog asserts.
  hasAxisMap_ = axisMap != nullptr;
  if (!axisMap) return;
  for (int i = 0; i < 3; ++i) axisMap_[i] = axisMap[i];
}

void CTarnCameraDlg::LinearKeypad(TarnFloatKeypad keypad) {
  // TarnKeypad is overloaded for floats and angles; the cast picks the float form, which the
  // conditional operator could not deduce by itself.
  keypad_ = keypad ? keypad : static_cast<TarnFloatKeypad>(TarnKeypad);
}

DWORD CTarnCameraDlg::VisibleMaskFor(const CTarnCamera& camera) {
  const int row = camera.TypeRow();
  // The view kind gives the base set and the projection bits below add to it. A perspective
  // look-at camera gets 0x001FC07F | 0x00200080 = 0x003FC0FF.
  DWORD mask = row <= kLastFixedRow    ? kFixedViewFields
               : row <= kLastLookAtRow ? kLookAtFields
               : row == kIsometricRow  ? kIsometricFields
                                       : kAxonometricFields;
  const DWORD type = camera.CamType();
  if (type & CTarnCamera::kPerspective) mask |= kPerspectiveFields;
  // An axonometric type shows its skew as the height scale. Adding the oblique fields as well
  // would put two fields on the same multiplier.
  if ((type & CTarnCamera::kOblique) && !(type & CTarnCamera::kAxonometric)) mask |= kObliqueFields;
  if (type & CTarnCamera::kAxonometric) mask |= kHeightScaleFields;
  return mask;
}

// The cast is unchecked, so `id` must name a combo box. The result is null when the dialog has no
// such control, and callers test for that.
CComboBox* CTarnCameraDlg::Combo(UINT id) const { return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }

// ---------------------------------------------------------------------------
// Start and layout

BOOL CTarnCameraDlg::OnInitDialog() {
  ASSERT(hasAxisMap_);
  int next = 0;
  for (const Field& field : kFields) {
    for (const Instance& instance : field.column) {
      // Eleven of the twelve fields have a keypad in each column, 22 buttons in all, which is
      // kKeypadCount. A new field with keypads needs a larger count, or its buttons stay without
      // their bitmaps.
      if (instance.keypad != 0 && next < kKeypadCount) keypads_[next++].AutoLoad(instance.keypad, this);
    }
  }
  copyButtons_[0].AutoLoad(IDC_TARN_CAM_DEFCUR, this);
  copyButtons_[1].AutoLoad(IDC_TARN_CAM_CURDEF, this);
  CheckDlgButton(IDC_TARN_CAM_SAVE_AS_DOC, saveFlag_ ? BST_CHECKED : BST_UNCHECKED);
  Layout();
  return TRUE;
}

void CTarnCameraDlg::LoadTypeLists() {
  // Each list is filtered by the other half of the current type, so it offers the entries that can
  // be combined with it. Loading also selects the current type's entry, which is how a rejected
  // choice is undone.
  const CTarnCamera& current = cameras_[kCurrent];
  if (CComboBox* box = Combo(IDC_TARN_CAM_PROJECTION))
    current.LoadProjCombo(box, FALSE, TRUE, projectionFilter_, current.MoveType());
  if (CComboBox* box = Combo(IDC_TARN_CAM_VIEW_KIND))
    current.LoadMoveCombo(box, FALSE, TRUE, projectionFilter_, current.Projection());
}

void CTarnCameraDlg::Layout() {
  LoadTypeLists();
  const DWORD visible = VisibleMaskFor(cameras_[kCurrent]);
  // The shown values must be taken from the cameras before UpdateData below, which writes them
  // into the controls.
  TakeShownValues();
  // The iso lists are filled just when they are about to be seen. Each one selects the direction
  // of its own camera.
  if (visible & (FieldBit(kIsoDirection, kCurrent) | FieldBit(kIsoDirection, kDefault))) {
    for (int c = 0; c < 2; ++c) {
      if (CComboBox* box = Combo(kFields[kIsoDirection].column[c].edit)) cameras_[c].LoadIsoCombo(box, TRUE);
    }
  }
  // The labels are blanked first because a label serves both columns: the next loop sets it if
  // either instance is visible, and otherwise it stays empty.
  for (const Field& field : kFields) {
    if (field.label) SetDlgItemText(static_cast<int>(field.label), "");
  }
  for (const Field& field : kFields) {
    for (const Instance& instance : field.column) {
      const bool shown = (visible & instance.bit) != 0;
      for (UINT id : {instance.edit, instance.keypad}) {
        if (CWnd* control = id ? GetDlgItem(static_cast<int>(id)) : nullptr) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
      }
      if (shown && field.label) SetDlgItemText(static_cast<int>(field.label), LoadText(field.labelText));
    }
  }
  // This has to be set before UpdateData, since the exchange writes the fields in visible_.
  visible_ = visible;
  UpdateData(FALSE);
}

void CTarnCameraDlg::TakeShownValues() {
  for (int c = 0; c < 2; ++c) {
    const CTarnCamera& camera = cameras_[c];
    shownTarget_[c] = ShownTarget(axisMap_, camera.Target());
    plan_[c] = camera.Plan();
    elevation_[c] = camera.Elevation();
    roll_[c] = camera.Roll();
    // tan(skew x) = k sin(angle), tan(skew y) = k cos(angle); the
    // axonometric type has no skew y, so its multiplier is the height scale.
    const float x = std::tan(camera.SkewX().Get(CAngle::radians));
    // For tangents x = 0.3 and y = 0.4 the multiplier is 0.5 and the angle about 36.9 degrees;
    // ApplyColumn turns them back into 0.5 sin = 0.3 and 0.5 cos = 0.4. When both skews are 0 the
    // angle shows as 0 as well.
    const float y = std::tan(camera.SkewY().Get(CAngle::radians));
    obliqueAngle_[c] = CAngle(CAngle::radians, std::atan2(x, y));
    multiplier_[c] = std::sqrt(x * x + y * y);
  }
}

// ---------------------------------------------------------------------------
// Exchange

void CTarnCameraDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // While this guard lives, the edit notifications caused by the dialog's own writes are ignored.
  // Without it, showing a value would mark the field as changed by the user.
  const Exchanging exchanging(exchanging_);
  // Both columns are read before FinishRead, which clears the field bits that the second column
  // still needs.
  for (int c = 0; c < 2; ++c) ExchangeColumn(dx, c);
  if (dx->m_bSaveAndValidate) FinishRead();
}

void CTarnCameraDlg::ExchangeColumn(CDataExchange* dx, int column) {
  const bool reading = dx->m_bSaveAndValidate != FALSE;
  // Shown: every visible field; read: the visible ones changed.
  const DWORD read = visible_ & (reading ? changes_ : ~DWORD{0});
  auto wanted = [&](int field) { return (read & FieldBit(field, column)) != 0; };
  auto id = [&](int field) { return kFields[field].column[column].edit; };

  for (int axis = 0; axis < 3; ++axis) {
    if (wanted(kTargetX + axis)) DDX_Float(dx, id(kTargetX + axis), shownTarget_[column][axis], in_, out_);
  }
  // Width and eye distance are exchanged through locals, so a refused value does not reach the
  // camera.
  float width = cameras_[column].Width();
  if (wanted(kWidth)) ExchangePositive(dx, kWidth, column, width);
  if (wanted(kPlan)) plan_[column].DDX(dx, id(kPlan));
  if (wanted(kElevation)) elevation_[column].DDX(dx, id(kElevation));
  if (wanted(kRoll)) roll_[column].DDX(dx, id(kRoll));
  float eyeDistance = cameras_[column].EyeDistance();
  if (wanted(kEyeDistance)) ExchangePositive(dx, kEyeDistance, column, eyeDistance);
  if (wanted(kObliqueAngle)) obliqueAngle_[column].DDX(dx, id(kObliqueAngle));
  if (wanted(kObliqueMultiplier)) DDX_Float(dx, id(kObliqueMultiplier), multiplier_[column], in_, out_);
  if (wanted(kHeightScale)) DDX_Float(dx, id(kHeightScale), multiplier_[column], in_, out_);
  // A refusal throws out of the exchange, so this line is reached after every wanted field of the
  // column has been accepted. The camera takes none of a column that holds a refused field.
  if (reading) ApplyColumn(column, read, width, eyeDistance);
}

void CTarnCameraDlg::ExchangePositive(CDataExchange* dx, int field, int column, float& value) {
  DDX_Float(dx, kFields[field].column[column].edit, value, in_, out_);
  if (value > 0.0f) return;
  if (dx->m_bSaveAndValidate) {
    AfxMessageBox(Refusal(kFields[field].refusal, out_), MB_ICONEXCLAMATION);
    // Fail throws: UpdateData returns FALSE and the focus goes back to the field. The trace below
    // is therefore reached when showing a value, not when reading one.
    dx->Fail();
  }
  TRACE("%s", kInitialDataOutOfRange);
}

void CTarnCameraDlg::ApplyColumn(int column, DWORD read, float width, float eyeDistance) {
  CTarnCamera& camera = cameras_[column];
  auto changed = [&](int field) { return (read & FieldBit(field, column)) != 0; };
  // One changed coordinate recomputes the whole target, since the inverse map can mix the axes.
  // The unchanged coordinates are those last shown.
  if (changed(kTargetX) || changed(kTargetY) || changed(kTargetZ))
    camera.Target(TargetOfShown(axisMap_, shownTarget_[column]));
  // The setters clamp (the width by the eye distance and the other way round).
  if (changed(kWidth)) camera.Width(width);
  // The eye distance follows the width, so when both were typed it is limited against the new
  // width, while the width was limited against the old eye distance.
  if (changed(kEyeDistance)) camera.EyeDistance(eyeDistance);
  // A fixed view keeps its angles (its setters refuse them).
  if ((changed(kPlan) || changed(kElevation) || changed(kRoll)) && !(camera.CamType() & CTarnCamera::kFixedViews)) {
    camera.Plan(plan_[column]);
    camera.Elevation(elevation_[column]);
    camera.Roll(roll_[column]);
  }
  // Either value affects both skews, so a change of one writes both, with the other as last shown.
  if (changed(kObliqueAngle) || changed(kObliqueMultiplier)) {
    const float angle = obliqueAngle_[column].Get(CAngle::radians);
    const float k = multiplier_[column];
    camera.SkewX(CAngle(CAngle::radians, std::atan(std::sin(angle) * k)));
    camera.SkewY(CAngle(CAngle::radians, std::atan(std::cos(angle) * k)));
  }
  if (changed(kHeightScale)) {
    // The height scale is the size of the skew; its direction stays.
    float skew = std::atan(multiplier_[column]);
    // With a multiplier of 1 and a skew of -30 degrees the result is -45 degrees, not 45. A skew
    // of 0 counts as positive.
    if (camera.SkewX().Get(CAngle::degrees) < 0.0f) skew = -skew;
    camera.SkewX(CAngle(CAngle::radians, skew));
  }
}

void CTarnCameraDlg::FinishRead() {
  DWORD flags = changes_ & kCameraFlags;
  // A typed current width, 0x00000008, becomes 0x80000000; a typed default width, 0x00020000,
  // becomes 0x40000000. Flags left by earlier reads are kept.
  if (changes_ & kCurrentFields) flags |= kCurrentChanged;
  if (changes_ & kDefaultFields) flags |= kDefaultChanged;
  const bool found = (changes_ & kFieldBits) != 0;
  // The field bits go now, so the same text is not read again; `found` was taken beforehand for
  // that reason.
  changes_ = flags;
  if (!found) return;
  // What the cameras took (clamped, kept on their views) is what is shown.
  TakeShownValues();
  // The fields are shown through ExchangeColumn rather than UpdateData. This stays inside the
  // guard of the running exchange and does not enter DoDataExchange a second time.
  CDataExchange show(this, FALSE);
  for (int c = 0; c < 2; ++c) ExchangeColumn(&show, c);
}

BOOL CTarnCameraDlg::ReadPending() {
  if (!(changes_ & kFieldBits)) return TRUE;
  // UpdateData returns FALSE when a field is refused. The bits then remain set, so the field is
  // read again once it has been edited.
  return !refused_ && UpdateData(TRUE);
}

// ---------------------------------------------------------------------------
// Notifications of the fields

void CTarnCameraDlg::OnEditChange(UINT id) {
  if (exchanging_) return;
  if (const Slot slot = SlotOfEdit(id)) {
    changes_ |= FieldBit(slot.field, slot.column);
    // Editing gives a refused field another chance: ReadPending will read it again.
    refused_ = false;
  }
}

void CTarnCameraDlg::OnEditSetFocus(UINT id) {
  if (!SlotOfEdit(id)) return;
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->SetSel(0, -1);
}

void CTarnCameraDlg::OnEditKillFocus(UINT id) {
  // A refused field takes the focus back while it is read; that move reads nothing.
  if (exchanging_ || HasEnded() || !SlotOfEdit(id) || !(changes_ & kFieldBits)) return;
  // This reads the changed fields of both columns, not just the one being left.
  refused_ = !UpdateData(TRUE);
}

float CTarnCameraDlg::FloatValue(int field, int column) const {
  switch (field) {
    case kTargetX:
    case kTargetY:
    case kTargetZ:
      return shownTarget_[column][field - kTargetX];
    case kWidth:
      return cameras_[column].Width();
    case kEyeDistance:
      return cameras_[column].EyeDistance();
    default:
      // The oblique multiplier and the height scale share this value.
      return multiplier_[column];
  }
}

void CTarnCameraDlg::StoreFloat(int field, int column, float value) {
  switch (field) {
    case kTargetX:
    case kTargetY:
    case kTargetZ:
      shownTarget_[column][field - kTargetX] = value;
      break;
    case kWidth:
      // Width and eye distance go directly into the camera, whose setter may limit them; the other
      // values wait in the shown arrays until the next read.
      cameras_[column].Width(value);
      break;
    case kEyeDistance:
      cameras_[column].EyeDistance(value);
      break;
    default:
      multiplier_[column] = value;
      break;
  }
}

CAngle* CTarnCameraDlg::AngleValue(int field, int column) {
  switch (field) {
    case kPlan:
      return &plan_[column];
    case kElevation:
      return &elevation_[column];
    case kRoll:
      return &roll_[column];
    default:
      // Stands for the oblique angle, the one remaining field of kind angle. The pointer leads
      // into the dialog's own arrays.
      return &obliqueAngle_[column];
  }
}

void CTarnCameraDlg::OnKeypad(UINT id) {
  const Slot slot = SlotOfKeypad(id);
  // Typed text is read first because UpdateData below rewrites the visible fields. If a field is
  // refused, the keypad does not open.
  if (!slot || !ReadPending()) return;
  const Field& field = kFields[slot.field];
  const Instance& instance = field.column[slot.column];
  const CString prompt = LoadText(instance.prompt);
  const bool current = slot.column == kCurrent;
  int result = IDCANCEL;
  if (field.kind == Kind::angle) {
    // The keypad works on a copy, so cancelling leaves the shown angle alone.
    CAngle value = *AngleValue(slot.field, slot.column);
    CAngle reset = value;
    CAngle defaultValue = *AngleValue(slot.field, kDefault);
    // The default camera's value is offered for the current column; in the default column it would
    // be the value being edited.
    result = TarnKeypad(&value, prompt, &reset, current ? &defaultValue : nullptr, nullptr);
    if (result == IDOK) *AngleValue(slot.field, slot.column) = value;
  } else {
    float value = FloatValue(slot.field, slot.column);
    float reset = value;
    float defaultValue = FloatValue(slot.field, kDefault);
    const TarnFloatValidate validate = slot.field == kWidth         ? ValidateWidth
                                       : slot.field == kEyeDistance ? ValidateEyeDistance
                                                                    : nullptr;
    result = keypad_(&value, prompt, &reset, current ? &defaultValue : nullptr, validate);
    if (result == IDOK) StoreFloat(slot.field, slot.column, value);
  }
  if (result == IDOK) {
    // The bit stays set after the value is shown, so the next read takes the text from the edit
    // and applies it to the camera. Moving the focus there below means that leaving the field
    // triggers that read.
    changes_ |= instance.bit;
    UpdateData(FALSE);
  }
  if (CWnd* edit = GetDlgItem(static_cast<int>(instance.edit))) GotoDlgCtrl(edit);
}

// ---------------------------------------------------------------------------
// The type lists, the iso views, the copies and the reset

void CTarnCameraDlg::ChangeType(DWORD type) {
  if (!CTarnCamera::ValidateType(type)) return;
  cameras_[kCurrent].CamType(type);
  cameras_[kDefault].CamType(type);
  // This assignment drops any field bits, so callers must have read pending text before. Both
  // flags are set because both cameras take the type.
  changes_ = kCameraFlags;
  Layout();
}

void CTarnCameraDlg::OnProjection() {
  CComboBox* box = Combo(IDC_TARN_CAM_PROJECTION);
  const int index = box ? box->GetCurSel() : -1;
  if (index < 0) return;
  const auto projection = static_cast<DWORD>(box->GetItemData(index));
  const CTarnCamera& current = cameras_[kCurrent];
  // The item data is a mask of types. If it contains the current type, the projection has not
  // changed.
  if (projection & current.CamType()) return;
  // A field that is refused keeps its text and the focus; the type stays.
  if (!ReadPending()) {
    // Reloading puts the selection back on the type that the cameras still have.
    LoadTypeLists();
    return;
  }
  // A view kind and a projection are both masks of types; what they have in common is the new
  // type.
  ChangeType(current.MoveType() & projection);
}

void CTarnCameraDlg::OnViewKind() {
  CComboBox* box = Combo(IDC_TARN_CAM_VIEW_KIND);
  const int index = box ? box->GetCurSel() : -1;
  if (index < 0) return;
  const auto kind = static_cast<DWORD>(box->GetItemData(index));
  const CTarnCamera& current = cameras_[kCurrent];
  if (kind & current.CamType()) return;
  if (!ReadPending()) {
    LoadTypeLists();
    return;
  }
  ChangeType(current.Projection() & kind);
}

void CTarnCameraDlg::ChooseIso(int column) {
  CComboBox* box = Combo(kFields[kIsoDirection].column[column].edit);
  const int index = box ? box->GetCurSel() : -1;
  if (index < 0 || index >= CTarnCamera::kIsoCount) return;
  CTarnCamera& camera = cameras_[column];
  // A fixed view takes the iso row but keeps its own angles.
  camera.SetIso(index, (camera.CamType() & CTarnCamera::kFixedViews) ? FALSE : TRUE);
  // The camera is already updated and there is no text to read, so its flag is set directly
  // instead of a field bit.
  changes_ |= column == kCurrent ? kCurrentChanged : kDefaultChanged;
}

void CTarnCameraDlg::OnDefaultToCurrent() {
  if (!ReadPending()) return;
  // The whole camera is copied, type included. The layout must follow, because the type decides
  // which fields are visible.
  cameras_[kCurrent] = cameras_[kDefault];
  Layout();
  changes_ |= kCurrentChanged;
}

void CTarnCameraDlg::OnCurrentToDefault() {
  if (!ReadPending()) return;
  cameras_[kDefault] = cameras_[kCurrent];
  Layout();
  changes_ |= kDefaultChanged;
}

void CTarnCameraDlg::OnResetDefault() {
  if (!ReadPending()) return;
  CTarnCamera& camera = cameras_[kDefault];
  // The default camera keeps its own type and is fitted to the data space.
  camera.ResetAll(dataSpace_, camera.CamType());
  Layout();
  changes_ |= kDefaultChanged;
}

void CTarnCameraDlg::OnSaveFlag() {
  // The member leads and the check box follows it; any nonzero flag toggles to 0.
  saveFlag_ = saveFlag_ ? 0 : 1;
  CheckDlgButton(IDC_TARN_CAM_SAVE_AS_DOC, saveFlag_ ? BST_CHECKED : BST_UNCHECKED);
}

void CTarnCameraDlg::OnCancel() {
  // Clearing the mask drops flags left by reads made before Cancel, so ChangeMask reports no
  // change.
  changes_ = 0;
  CDialog::OnCancel();
}

// ---------------------------------------------------------------------------
// TarnCameraDialogue

int TarnCameraDialogue(TarnCameraEdit& edit, CWnd* parent) {
  CTarnCameraDlg dialog(parent);
  dialog.AxisMap(edit.axisMap);
  dialog.DataSpace(edit.dataSpace);
  dialog.CurrentCamera() = edit.current;
  dialog.DefaultCamera() = edit.defaultCamera;
  dialog.LinearIn(edit.linearIn);
  dialog.LinearOut(edit.linearOut);
  dialog.LinearKeypad(edit.linearKeypad);
  dialog.SaveFlag(edit.saveFlag);
  // Cleared before the run, so a cancelled or failed dialog leaves no stale flags from an earlier
  // call.
  edit.changes = 0;
  const auto result = static_cast<int>(dialog.DoModal());
  if (result != IDOK) return result;
  edit.saveFlag = dialog.SaveFlag();
  edit.changes = dialog.ChangeMask() & CTarnCameraDlg::kCameraFlags;
  // A camera whose flag is not set is not copied back, so the caller's own stays exactly as it
  // was.
  if (edit.changes & CTarnCameraDlg::kDefaultChanged) edit.defaultCamera = dialog.DefaultCamera();
  if (edit.changes & CTarnCameraDlg::kCurrentChanged) edit.current = dialog.CurrentCamera();
  return result;
}
