// The grid dialog: its fields with their rules and messages, the check boxes,
// the keypads; and CTarnGrid::Dialogue, which fills it from the grid's first
// three planes and their first two line families and writes it back.
#include "grid_dlg.h"

#include "dlg_exchanging.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "tarn/grid.h"
#include "tarn/resource.h"

// Copies a grid's settings into a plain Values struct, lets a modal dialog edit that copy and
// writes it back after OK if something changed. DialogPlanes makes both transfers and keeps the
// planes alive meanwhile. In the dialog, one table row describes each edit field, and handlers
// find the row by control id. A change sets the row's bit in changes_, and DoDataExchange reads
// just the rows whose bits are set. A successful read folds the bits into kChanged, while a
// refused one leaves them pending. exchanging_ tells the handlers to ignore notifications that the
// exchange itself causes.
IMPLEMENT_DYNAMIC(CTarnGridDlg, CDialog)

BEGIN_MESSAGE_MAP(CTarnGridDlg, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, IDC_TARN_GRID_SPACING_X, IDC_TARN_GRID_LOCK_SENS, OnEditChange)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_TARN_GRID_SPACING_X, IDC_TARN_GRID_LOCK_SENS, OnEditSetFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_TARN_GRID_SPACING_X, IDC_TARN_GRID_LOCK_SENS, OnEditKillFocus)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TARN_GRID_AXIS, IDC_TARN_GRID_LOCK_SENS_KEYPAD, OnClicked)
END_MESSAGE_MAP()

const WORD CTarnGridDlg::kOptionBits[kOptions] = {CTarnGridPlane::kActive, CTarnGridPlane::kMinorLines,
                                                  CTarnGridPlane::kLockPlane, CTarnGridPlane::kLockLines,
                                                  CTarnGridPlane::kLockAngle};

namespace {

using tarn::Exchanging;

// The check boxes of the options, by plane (xy, xz, yz) and option.
constexpr UINT kOptionIds[CTarnGridDlg::kPlanes][CTarnGridDlg::kOptions] = {
    {IDC_TARN_GRID_XY_MAJOR, IDC_TARN_GRID_XY_MINOR, IDC_TARN_GRID_XY_PLANE_LOCK, IDC_TARN_GRID_XY_LINE_LOCK,
     IDC_TARN_GRID_XY_ANGLE_LOCK},
    {IDC_TARN_GRID_XZ_MAJOR, IDC_TARN_GRID_XZ_MINOR, IDC_TARN_GRID_XZ_PLANE_LOCK, IDC_TARN_GRID_XZ_LINE_LOCK,
     IDC_TARN_GRID_XZ_ANGLE_LOCK},
    {IDC_TARN_GRID_YZ_MAJOR, IDC_TARN_GRID_YZ_MINOR, IDC_TARN_GRID_YZ_PLANE_LOCK, IDC_TARN_GRID_YZ_LINE_LOCK,
     IDC_TARN_GRID_YZ_ANGLE_LOCK},
};

enum class Kind { spacing, incs, angleStops, angleSensitivity, lockSensitivity };

// The nine fields: change bit, edit, keypad button, kind, axis (-1 for none).
struct GridField {
  // Set in changes_ while the edit holds text that has not been read successfully.
  WORD bit;
  UINT edit;
  UINT keypad;
  Kind kind;
  // Index into spacing, incs, hasAxis and kAxisNames. The kinds with -1 must never use it as an
  // index; their availability depends on the first plane instead.
  int axis;
};

// The row number is also the index into keypads_, which the header declares with nine elements, so
// another row needs a larger array there. It also needs a change bit inside kFieldBits.
constexpr GridField kGridFields[] = {
    {CTarnGridDlg::kSpacingX, IDC_TARN_GRID_SPACING_X, IDC_TARN_GRID_SPACING_X_KEYPAD, Kind::spacing, 0},
    {CTarnGridDlg::kSpacingY, IDC_TARN_GRID_SPACING_Y, IDC_TARN_GRID_SPACING_Y_KEYPAD, Kind::spacing, 1},
    {CTarnGridDlg::kSpacingZ, IDC_TARN_GRID_SPACING_Z, IDC_TARN_GRID_SPACING_Z_KEYPAD, Kind::spacing, 2},
    {CTarnGridDlg::kIncsX, IDC_TARN_GRID_INCS_X, IDC_TARN_GRID_INCS_X_KEYPAD, Kind::incs, 0},
    {CTarnGridDlg::kIncsY, IDC_TARN_GRID_INCS_Y, IDC_TARN_GRID_INCS_Y_KEYPAD, Kind::incs, 1},
    {CTarnGridDlg::kIncsZ, IDC_TARN_GRID_INCS_Z, IDC_TARN_GRID_INCS_Z_KEYPAD, Kind::incs, 2},
    {CTarnGridDlg::kAngleStops, IDC_TARN_GRID_ANGLE_STOPS, IDC_TARN_GRID_ANGLE_STOPS_KEYPAD, Kind::angleStops, -1},
    {CTarnGridDlg::kAngleSensitivity, IDC_TARN_GRID_ANGLE_SENS, IDC_TARN_GRID_ANGLE_SENS_KEYPAD,
     Kind::angleSensitivity, -1},
    {CTarnGridDlg::kLockSensitivity, IDC_TARN_GRID_LOCK_SENS, IDC_TARN_GRID_LOCK_SENS_KEYPAD, Kind::lockSensitivity,
     -1},
};
constexpr int kFieldCount = static_cast<int>(std::size(kGridFields));

constexpr const char* kAxisNames[CTarnGridDlg::kAxes] = {"X", "Y", "Z"};
constexpr const char* kInitialDataOutOfRange = "Warning: initial dialog data is out of range.\n";

// Returns the table row, or -1 for an id that is no edit field. The message map passes whole id
// ranges, so the handlers rely on -1 to drop other controls.
int FieldOfEdit(UINT id) {
  for (int f = 0; f < kFieldCount; ++f) {
    if (kGridFields[f].edit == id) return f;
  }
  return -1;
}

int FieldOfKeypad(UINT id) {
  for (int f = 0; f < kFieldCount; ++f) {
    if (kGridFields[f].keypad == id) return f;
  }
  return -1;
}

// Covers the two grid-wide boxes and the option boxes of the planes. OnClicked asks this first,
// because check boxes and keypad buttons arrive through the same id range.
bool IsCheckBox(UINT id) {
  if (id == IDC_TARN_GRID_AXIS || id == IDC_TARN_GRID_PLANES) return true;
  for (const auto& plane : kOptionIds) {
    for (UINT option : plane) {
      if (option == id) return true;
    }
  }
  return false;
}

CString LoadText(UINT id) {
  CString text;
  AfxLoadString(id, text);
  return text;
}

// FormatMessage numbers its inserts (%1), unlike the printf style of Format, so the string
// resources used here must be written that way.
CString Formatted(UINT id, const char* argument) {
  CString text;
  text.FormatMessage(LoadText(id), argument);
  return text;
}

// The refusals, shared by the fields and their keypads. Each returns 0 and
// the message when the value is refused.
UINT LengthRefusal(Kind kind) {
  return kind == Kind::spacing ? IDS_TARN_GRID_SPACING_RANGE : IDS_TARN_GRID_LOCK_SENS_RANGE;
}
UINT AngleRefusal(Kind kind) {
  return kind == Kind::angleStops ? IDS_TARN_GRID_ANGLE_STOPS_RANGE : IDS_TARN_GRID_ANGLE_SENS_RANGE;
}
// Here 0 means accepted, the reverse of the Validate functions, where 0 means refused. The upper
// limit exists because Write stores the count as a WORD: 65535 fits, but 65536 would be cut to 0.
UINT IncsRefusal(int value) {
  if (value <= 0) return IDS_TARN_GRID_INCS_RANGE;
  if (value > CTarnGridDlg::kMaxIncs) return IDS_TARN_GRID_INCS_TOO_MANY;
  return 0;
}
// The CString copies the characters before the temporary CAngle is destroyed at the end of the
// return statement.
CString ZeroAngleText() { return static_cast<char*>(CAngle()); }

// The limit in the message goes through the same kind of output function as the field, so zero
// appears in the user's length format. A null function falls back to FloatOut. A NaN fails the
// comparison and is refused too.
int ValidateLength(float const* value, CString& message, TarnFloatOut out, Kind kind) {
  if (*value > 0.0f) return 1;
  message = Formatted(LengthRefusal(kind), (out ? out : FloatOut)(0.0f));
  return 0;
}
// The keypad's callback has no parameter for the kind, so this function and its sibling each fix
// one. The angle validators below do the same.
int ValidateSpacing(float const* value, CString& message, TarnFloatOut out) {
  return ValidateLength(value, message, out, Kind::spacing);
}
int ValidateLockSensitivity(float const* value, CString& message, TarnFloatOut out) {
  return ValidateLength(value, message, out, Kind::lockSensitivity);
}
// Turns IncsRefusal's answer round: no refusal id becomes 1, and a refusal id becomes 0 with its
// text in message.
int ValidateIncs(int const* value, CString& message) {
  const UINT refusal = IncsRefusal(*value);
  if (refusal == 0) return 1;
  message = LoadText(refusal);
  return 0;
}
int ValidateAngle(CAngle const* value, CString& message, Kind kind) {
  if (value->Get(CAngle::degrees) > 0.0f) return 1;
  message = Formatted(AngleRefusal(kind), ZeroAngleText());
  return 0;
}
int ValidateAngleStops(CAngle const* value, CString& message) { return ValidateAngle(value, message, Kind::angleStops); }
int ValidateAngleSensitivity(CAngle const* value, CString& message) {
  return ValidateAngle(value, message, Kind::angleSensitivity);
}


}  // namespace

// Only a reference is kept, so the caller's Values must outlive the dialog. Edits go straight into
// it, even when the dialog is later cancelled, so the caller must check DoModal's result before
// using them.
CTarnGridDlg::CTarnGridDlg(Values& values, CWnd* parent) : CDialog(IDD_TARN_GRID, parent), values_(values) {}

void CTarnGridDlg::LinearKeypad(TarnFloatKeypad keypad) {
  // TarnKeypad is overloaded for float, int and CAngle values. The cast picks the float version,
  // since a conditional expression cannot choose an overload by itself.
  keypad_ = keypad ? keypad : static_cast<TarnFloatKeypad>(TarnKeypad);
}

// ---------------------------------------------------------------------------
// Start and exchange

BOOL CTarnGridDlg::OnInitDialog() {
  // Attaches each bitmap button to the keypad control of the same table row.
  for (int f = 0; f < kFieldCount; ++f) keypads_[f].AutoLoad(kGridFields[f].keypad, this);
  EnableMissing();
  CDialog::OnInitDialog();  // shows the values
  return TRUE;
}

// Only what the grid has can be edited.
void CTarnGridDlg::EnableMissing() {
  // A control that the dialog template lacks is skipped.
  auto enable = [&](UINT id, bool on) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
  };
  for (int p = 0; p < kPlanes; ++p) {
    for (UINT id : kOptionIds[p]) enable(id, values_.hasPlane[p]);
  }
  for (const GridField& field : kGridFields) {
    // The fields without an axis follow the first plane, because Fill takes their values from it.
    // DoDataExchange applies the same test, and the two must agree.
    const bool available = field.axis >= 0 ? values_.hasAxis[field.axis] : values_.hasPlane[0];
    enable(field.edit, available);
    enable(field.keypad, available);
  }
}

void CTarnGridDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // The flag holds until the function is left, also when Fail leaves it by an exception. Writing
  // text sends EN_CHANGE and a refusal's message box moves the focus; without the flag the
  // handlers would mark fields as changed or start a nested read.
  const Exchanging exchanging(exchanging_);
  const bool reading = dx->m_bSaveAndValidate != FALSE;
  // The boxes come before the fields, so their states are stored even if a field is then refused.
  ExchangeChecks(dx);
  for (const GridField& field : kGridFields) {
    const bool available = field.axis >= 0 ? values_.hasAxis[field.axis] : values_.hasPlane[0];
    // When showing, each available field is written. When reading, unchanged ones are skipped, so
    // their values are not replaced by what their displayed text parses to. Example: typing an x
    // spacing and then ticking a box gives changes_ = 0x0001 | 0x0200 = 0x0201, so of the fields
    // only the x spacing is read.
    if (!available || (reading && !(changes_ & field.bit))) continue;
    switch (field.kind) {
      case Kind::spacing:
        ExchangeLength(dx, field.edit, values_.spacing[field.axis], LengthRefusal(field.kind));
        break;
      case Kind::lockSensitivity:
        ExchangeLength(dx, field.edit, values_.lockSensitivity, LengthRefusal(field.kind));
        break;
      case Kind::incs:
        ExchangeIncs(dx, field.edit, values_.incs[field.axis]);
        break;
      case Kind::angleStops:
        ExchangeAngle(dx, field.edit, values_.angleStops, AngleRefusal(field.kind));
        break;
      case Kind::angleSensitivity:
        ExchangeAngle(dx, field.edit, values_.angleSensitivity, AngleRefusal(field.kind));
        break;
    }
  }
  // Reached only if no field was refused, since Fail throws; after a refusal the bits stay and the
  // next read tries again. In the example above, 0x0201 becomes 0x8000. That bit lies outside
  // kFieldBits, so it asks for no further read but keeps ChangeMask nonzero.
  if (reading && (changes_ & kFieldBits)) changes_ = kChanged;
}

// Boxes of a missing plane are skipped in both directions, which leaves that plane's options as
// they were.
void CTarnGridDlg::ExchangeChecks(CDataExchange* dx) {
  DDX_Check(dx, IDC_TARN_GRID_AXIS, values_.displayAxis);
  DDX_Check(dx, IDC_TARN_GRID_PLANES, values_.displayPlanes);
  for (int p = 0; p < kPlanes; ++p) {
    if (!values_.hasPlane[p]) continue;
    for (int o = 0; o < kOptions; ++o) DDX_Check(dx, static_cast<int>(kOptionIds[p][o]), values_.options[p][o]);
  }
}

// The value is stored before it is checked, so after a refusal values_ holds the refused number.
// The field's change bit is still set then, so the next read checks the field again.
void CTarnGridDlg::ExchangeLength(CDataExchange* dx, UINT id, float& value, UINT refusal) {
  DDX_Float(dx, id, value, in_, out_);
  if (value > 0.0f) return;
  // The message must come before Fail, which throws and so ends the whole exchange. The trace
  // below is therefore reached only when values are being shown, where an out-of-range value is
  // displayed anyway.
  if (dx->m_bSaveAndValidate) {
    AfxMessageBox(Formatted(refusal, out_(0.0f)), MB_ICONEXCLAMATION);
    dx->Fail();
  }
  TRACE("%s", kInitialDataOutOfRange);
}

// Works like ExchangeLength but with two possible messages. A grid whose families have 0 minor
// increments can still be shown; the 0 is refused only once the user changes that field.
void CTarnGridDlg::ExchangeIncs(CDataExchange* dx, UINT id, int& value) {
  DDX_Text(dx, static_cast<int>(id), value);
  const UINT refusal = IncsRefusal(value);
  if (refusal == 0) return;
  if (dx->m_bSaveAndValidate) {
    AfxMessageBox(refusal, MB_ICONEXCLAMATION);
    dx->Fail();
  }
  TRACE("%s", kInitialDataOutOfRange);
}

void CTarnGridDlg::ExchangeAngle(CDataExchange* dx, UINT id, CAngle& angle, UINT refusal) {
  // CAngle does its own conversion between text and angle; the test afterwards is made in degrees,
  // as in ValidateAngle.
  angle.DDX(dx, id);
  if (angle.Get(CAngle::degrees) > 0.0f) return;
  if (dx->m_bSaveAndValidate) {
    AfxMessageBox(Formatted(refusal, ZeroAngleText()), MB_ICONEXCLAMATION);
    dx->Fail();
  }
  TRACE("%s", kInitialDataOutOfRange);
}

// TRUE if nothing is pending or the read succeeded. FALSE means that a field was refused and its
// text is still unread.
BOOL CTarnGridDlg::ReadPending() { return !(changes_ & kFieldBits) || UpdateData(TRUE); }

// ---------------------------------------------------------------------------
// Notifications

void CTarnGridDlg::OnEditChange(UINT id) {
  const int field = FieldOfEdit(id);
  // Text set by the dialog itself is not a user change.
  if (field < 0 || exchanging_) return;
  changes_ |= kGridFields[field].bit;
}

void CTarnGridDlg::OnEditSetFocus(UINT id) {
  if (FieldOfEdit(id) < 0) return;
  // Selects the whole text, so that typing replaces the old value.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->SetSel(0, -1);
}

void CTarnGridDlg::OnEditKillFocus(UINT id) {
  // A refused field takes the focus back while it is read; that move reads nothing.
  if (exchanging_ || HasEnded() || FieldOfEdit(id) < 0 || !(changes_ & kFieldBits)) return;
  // Reads everything that is pending, not just the field being left.
  UpdateData(TRUE);
}

void CTarnGridDlg::OnClicked(UINT id) {
  if (IsCheckBox(id)) {
    OnCheck();
  } else if (const int field = FieldOfKeypad(id); field >= 0) {
    RunKeypad(field);
  }
}

void CTarnGridDlg::OnCheck() {
  // kChecks is part of kFieldBits, so a successful read turns it into kChanged. Any pending field
  // is read along with the boxes.
  changes_ |= kChecks;
  UpdateData(TRUE);
}

void CTarnGridDlg::RunKeypad(int index) {
  // Pending text must be in values_ first: the keypad starts from the stored value, and the
  // UpdateData(FALSE) below rewrites the fields from values_, which would discard text not yet
  // read.
  if (!ReadPending()) return;
  const GridField& field = kGridFields[index];
  int result = IDCANCEL;
  switch (field.kind) {
    case Kind::spacing:
    case Kind::lockSensitivity: {
      float& stored = field.kind == Kind::spacing ? values_.spacing[field.axis] : values_.lockSensitivity;
      const CString prompt = field.kind == Kind::spacing ? Formatted(IDS_TARN_GRID_PROMPT_SPACING, kAxisNames[field.axis])
                                                         : LoadText(IDS_TARN_GRID_PROMPT_LOCK_SENS);
      // The keypad works on copies, so anything but IDOK leaves the stored value untouched.
      float value = stored;
      float reset = stored;
      result = keypad_(&value, prompt, &reset, nullptr,
                       field.kind == Kind::spacing ? ValidateSpacing : ValidateLockSensitivity);
      if (result == IDOK) stored = value;
      break;
    }
    case Kind::incs: {
      int value = values_.incs[field.axis];
      int reset = value;
      result = TarnKeypad(&value, Formatted(IDS_TARN_GRID_PROMPT_INCS, kAxisNames[field.axis]), &reset, nullptr,
                          ValidateIncs);
      if (result == IDOK) values_.incs[field.axis] = value;
      break;
    }
    case Kind::angleStops:
    case Kind::angleSensitivity: {
      const bool stops = field.kind == Kind::angleStops;
      CAngle& stored = stops ? values_.angleStops : values_.angleSensitivity;
      CAngle value = stored;
      CAngle reset = stored;
      result = TarnKeypad(&value, LoadText(stops ? IDS_TARN_GRID_PROMPT_ANGLE_STOPS : IDS_TARN_GRID_PROMPT_ANGLE_SENS),
                          &reset, nullptr, stops ? ValidateAngleStops : ValidateAngleSensitivity);
      if (result == IDOK) stored = value;
      break;
    }
  }
  if (result == IDOK) {
    // The bit is set although values_ already has the number. The next read then parses and checks
    // the displayed text and folds the bit into kChanged.
    changes_ |= field.bit;
    UpdateData(FALSE);
  }
  // After OK and Cancel alike the focus goes to the field, where OnEditSetFocus selects its text.
  if (CWnd* edit = GetDlgItem(static_cast<int>(field.edit))) GotoDlgCtrl(edit);
}

// ---------------------------------------------------------------------------
// CTarnGrid::Dialogue

namespace {

// The first three planes of a grid, each held with one reference while the
// dialog runs, and the first two line families of each.
class DialogPlanes {
 public:
  explicit DialogPlanes(CTarnGrid& grid);
  ~DialogPlanes();
  DialogPlanes(const DialogPlanes&) = delete;
  DialogPlanes& operator=(const DialogPlanes&) = delete;

  void Fill(const CTarnGrid& grid, CTarnGridDlg::Values& values) const;
  void Write(CTarnGrid& grid, const CTarnGridDlg::Values& values) const;

 private:
  // The families an axis is read from (the first that exists) and written to.
  struct FamilySlot {
    int plane;
    int family;
  };
  // Fill takes an axis from the first slot that exists, while Write stores to both. If the xy
  // plane's first family has spacing 10 and the xz plane's has 20, the dialog shows 10 for x, and
  // writing back sets both to the edited value.
  static constexpr FamilySlot kAxisFamilies[CTarnGridDlg::kAxes][2] = {
      {{0, 0}, {1, 0}},  // x: the first families of the xy and xz planes
      {{0, 1}, {2, 1}},  // y: the second families of the xy and yz planes
      {{1, 1}, {2, 0}},  // z: the second family of the xz plane, the first of the yz plane
  };
  // Null when the plane or the family does not exist.
  CTarnGridLine* Family(const FamilySlot& slot) const { return families_[slot.plane][slot.family]; }

  CTarnGridPlane* planes_[CTarnGridDlg::kPlanes] = {nullptr, nullptr, nullptr};
  CTarnGridLine* families_[CTarnGridDlg::kPlanes][2] = {};
};

DialogPlanes::DialogPlanes(CTarnGrid& grid) {
  void* position = nullptr;
  for (CTarnGridPlane*& plane : planes_) {
    plane = grid.GridPlaneNext(position);
    // A null position both starts the walk and marks its end. Going on would begin again at the
    // first plane; stopping leaves the remaining entries null.
    if (!position) break;
  }
  for (int p = 0; p < CTarnGridDlg::kPlanes; ++p) {
    if (!planes_[p]) continue;
    void* linePosition = nullptr;
    for (CTarnGridLine*& family : families_[p]) {
      family = planes_[p]->GridLineNext(linePosition);
      // GridLineNext hands out a reference. It can be given back at once because the plane, which
      // is held until the destructor, keeps the line alive.
      if (family) family->TarnRelease();  // the plane owns its lines
      if (!linePosition) break;
    }
  }
}

DialogPlanes::~DialogPlanes() {
  for (CTarnGridPlane* plane : planes_) {
    if (plane) plane->TarnRelease();
  }
}

void DialogPlanes::Fill(const CTarnGrid& grid, CTarnGridDlg::Values& values) const {
  values.displayAxis = (grid.Attr() & CTarnGrid::kShowAxis) ? BST_CHECKED : BST_UNCHECKED;
  values.displayPlanes = (grid.Attr() & CTarnGrid::kShowPlanes) ? BST_CHECKED : BST_UNCHECKED;
  for (int p = 0; p < CTarnGridDlg::kPlanes; ++p) {
    values.hasPlane[p] = planes_[p] != nullptr;
    if (!planes_[p]) continue;
    for (int o = 0; o < CTarnGridDlg::kOptions; ++o)
      values.options[p][o] = (planes_[p]->Attr() & CTarnGridDlg::kOptionBits[o]) ? BST_CHECKED : BST_UNCHECKED;
  }
  // The first plane stands for the whole grid here; without one the defaults of Values remain.
  if (const CTarnGridPlane* first = planes_[0]) {
    values.angleStops = first->AngleStops();
    values.angleSensitivity = first->AngleSensitivity();
    values.lockSensitivity = first->GridSensitivity();
  }
  for (int a = 0; a < CTarnGridDlg::kAxes; ++a) {
    const CTarnGridLine* source = Family(kAxisFamilies[a][0]);
    if (!source) source = Family(kAxisFamilies[a][1]);
    values.hasAxis[a] = source != nullptr;
    if (!source) continue;
    values.spacing[a] = source->MajorSpacing();
    values.incs[a] = source->MinorIncs();
  }
}

void DialogPlanes::Write(CTarnGrid& grid, const CTarnGridDlg::Values& values) const {
  grid.Attr((values.displayAxis == BST_CHECKED ? CTarnGrid::kShowAxis : 0u) |
            (values.displayPlanes == BST_CHECKED ? CTarnGrid::kShowPlanes : 0u));
  // These bits are carried over from the plane, since the dialog does not edit them.
  // CTarnGridPlane::Attr resets a bound to infinity when its bit is missing, so building the word
  // from the options alone would lose the bounds.
  constexpr WORD kBoundBits = 0xF000;
  for (int p = 0; p < CTarnGridDlg::kPlanes; ++p) {
    if (!planes_[p]) continue;
    WORD attr = static_cast<WORD>(planes_[p]->Attr() & kBoundBits);
    for (int o = 0; o < CTarnGridDlg::kOptions; ++o) {
      if (values.options[p][o] == BST_CHECKED) attr = static_cast<WORD>(attr | CTarnGridDlg::kOptionBits[o]);
    }
    planes_[p]->Attr(attr);
  }
  // These three go to the grid as a whole, although Fill read them from its first plane.
  grid.AngleStops(values.angleStops);
  grid.AngleSensitivity(values.angleSensitivity);
  grid.GridSensitivity(values.lockSensitivity);
  for (int a = 0; a < CTarnGridDlg::kAxes; ++a) {
    for (const FamilySlot& slot : kAxisFamilies[a]) {
      if (CTarnGridLine* family = Family(slot)) {
        family->MajorSpacing(values.spacing[a]);
        family->MinorIncs(static_cast<WORD>(values.incs[a]));
      }
    }
  }
}

}  // namespace

BOOL CTarnGrid::Dialogue(DWORD) {
  // Declared first so that it is destroyed last: the planes stay referenced through the dialog and
  // the write, on each way out.
  const DialogPlanes planes(*this);
  CTarnGridDlg::Values values;
  planes.Fill(*this, values);
  CTarnGridDlg dialog(values);
  // FALSE tells the caller that the grid was not touched, be it by Cancel or by OK without a
  // change.
  if (dialog.DoModal() != IDOK || dialog.ChangeMask() == 0) return FALSE;
  planes.Write(*this, values);
  return TRUE;
}
