// The location dialogs of the jacks (their fields with the change mask, the
// exchange of lengths, angles and plain numbers, the keypads), and
// CS3dJack::Dialogue, which runs "Object Location" on the jack's transform.
#include "jack_dlg.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "tarn/config.h"
#include "tarn/keypad.h"
#include "tarn/scp3d_resource.h"
#include "tarn/texts.h"

// Shows a jack's centre, rotation or direction in editable fields and turns accepted edits back
// into a transform. The layout picks a table of fields, and start-up, data exchange, notifications
// and keypads walk that table instead of naming controls. Typing or a keypad sets a field's bit in
// changes_; a read stores the marked fields in the caller's values and folds the bits into
// kChanged. exchanging_ keeps the dialog's own writes from counting as typing. The length hooks
// must be set before DoModal, and the caller uses the values only after IDOK with kChanged set.
IMPLEMENT_DYNAMIC(CS3dLocationDlg, CDialog)

BEGIN_MESSAGE_MAP(CS3dLocationDlg, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, IDC_S3D_CENTER_X, IDC_S3D_DIRECTION_Z, OnEditChange)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_S3D_CENTER_X, IDC_S3D_DIRECTION_Z, OnEditSetFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_S3D_CENTER_X, IDC_S3D_DIRECTION_Z, OnEditKillFocus)
ON_CONTROL_RANGE(BN_CLICKED, IDC_S3D_CENTER_X_KEYPAD, IDC_S3D_DIRECTION_Z_KEYPAD, OnKeypad)
END_MESSAGE_MAP()

enum class FieldKind { length, angle, number };

// One table row. `kind` selects the array in Values (center, rotation or direction) and `axis`, 0
// to 2, the element in it.
struct CS3dLocationDlg::Field {
  WORD bit;
  UINT edit;
  UINT keypad;
  UINT keypadTitle;
  FieldKind kind;
  int axis;
};

namespace {

// The three centre rows must stay first: the light centre layout uses this same table and stops
// after them.
constexpr CS3dLocationDlg::Field kCenterFields[] = {
    {CS3dLocationDlg::kCenterX, IDC_S3D_CENTER_X, IDC_S3D_CENTER_X_KEYPAD, IDS_S3D_KEYPAD_CENTER_X, FieldKind::length, 0},
    {CS3dLocationDlg::kCenterY, IDC_S3D_CENTER_Y, IDC_S3D_CENTER_Y_KEYPAD, IDS_S3D_KEYPAD_CENTER_Y, FieldKind::length, 1},
    {CS3dLocationDlg::kCenterZ, IDC_S3D_CENTER_Z, IDC_S3D_CENTER_Z_KEYPAD, IDS_S3D_KEYPAD_CENTER_Z, FieldKind::length, 2},
    {CS3dLocationDlg::kRotationX, IDC_S3D_ROTATION_X, IDC_S3D_ROTATION_X_KEYPAD, IDS_S3D_KEYPAD_ROTATION_X,
     FieldKind::angle, 0},
    {CS3dLocationDlg::kRotationY, IDC_S3D_ROTATION_Y, IDC_S3D_ROTATION_Y_KEYPAD, IDS_S3D_KEYPAD_ROTATION_Y,
     FieldKind::angle, 1},
    {CS3dLocationDlg::kRotationZ, IDC_S3D_ROTATION_Z, IDC_S3D_ROTATION_Z_KEYPAD, IDS_S3D_KEYPAD_ROTATION_Z,
     FieldKind::angle, 2},
};

// These bits equal the centre bits (1, 2, 4), which works because a dialog uses one table for its
// whole life.
constexpr CS3dLocationDlg::Field kDirectionFields[] = {
    {CS3dLocationDlg::kDirectionX, IDC_S3D_DIRECTION_X, IDC_S3D_DIRECTION_X_KEYPAD, IDS_S3D_KEYPAD_DIRECTION_X,
     FieldKind::number, 0},
    {CS3dLocationDlg::kDirectionY, IDC_S3D_DIRECTION_Y, IDC_S3D_DIRECTION_Y_KEYPAD, IDS_S3D_KEYPAD_DIRECTION_Y,
     FieldKind::number, 1},
    {CS3dLocationDlg::kDirectionZ, IDC_S3D_DIRECTION_Z, IDC_S3D_DIRECTION_Z_KEYPAD, IDS_S3D_KEYPAD_DIRECTION_Z,
     FieldKind::number, 2},
};

constexpr int kCenterOnly = 3;

CString LoadText(UINT id) {
  CString text;
  AfxLoadString(id, text);
  return text;
}

// A plain number as the direction fields show it: the configured float places.
CString NumberText(float value) {
  // Without a configuration object, three places are shown: 0.5 becomes "0.500".
  int places = TarnConfig ? TarnConfig->FloatPlaces() : 3;
  if (places > tarn::kMaxTextPlaces) places = tarn::kMaxTextPlaces;
  char text[tarn::kTextBufferSize];
  std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(value));
  return text;
}

// The cast matters: isdigit is undefined for a negative char. The terminator is no digit, so the
// walk ends there.
const char* SkipDigits(const char* p) {
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// The plain number reader: blanks, a number, and nothing after its optional
// '-', digits, '.' and digits. `value` takes what was read (0 when no number
// starts the text); a number beyond the float range is not read.
bool ReadPlainNumber(const char* text, float& value) {
  // strtof gives the value, and a second walk checks the form, which is stricter. "-2.50" passes.
  // "1.5e3" yields 1500 but is refused, since the walk stops at 'e'. A leading '+' and a trailing
  // blank are refused too, while an empty text or a lone '-' passes as 0.
  value = 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  const float read = std::strtof(p, &end);
  if (end != p) value = read;
  if (*p == '-') ++p;
  p = SkipDigits(p);
  if (*p == '.') p = SkipDigits(p + 1);
  return *p == '\0' && std::isfinite(value);
}

// Marks the dialog's own writing and reading of its fields.
class Exchanging {
 public:
  // Restores the earlier state instead of clearing it, so a nested exchange does not end the outer
  // one; the destructor also runs when an exception leaves the scope.
  explicit Exchanging(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Exchanging() { flag_ = was_; }
  Exchanging(const Exchanging&) = delete;
  Exchanging& operator=(const Exchanging&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// Sets a field's text only when it differs, so that it sends no change notice.
void SetFieldText(HWND field, const char* text) {
  if (::GetWindowText(field) != text) ::SetWindowText(field, text);
}

}  // namespace

// `values` is kept by reference and must outlive the dialog. Fields are stored in it as they are
// read, before OK, so after a Cancel it can already hold edits.
CS3dLocationDlg::CS3dLocationDlg(Layout layout, Values& values, UINT title, CWnd* parent)
    : CDialog(layout == Layout::location      ? IDD_S3D_LOCATION
              : layout == Layout::lightCenter ? IDD_S3D_LIGHT_CENTER
                                              : IDD_S3D_LIGHT_DIRECTION,
              parent),
      layout_(layout),
      values_(values),
      title_(title) {}

// Each hook falls back separately, so a caller may replace just one. The first display already
// uses out_.
void CS3dLocationDlg::LinearHooks(S3dLinearInFn in, S3dLinearOutFn out, S3dLinearKeypadFn keypad) {
  in_ = in ? in : S3dLinearIn;
  out_ = out ? out : S3dLinearOut;
  keypad_ = keypad ? keypad : S3dLinearKeypad;
}

const CS3dLocationDlg::Field* CS3dLocationDlg::Fields(int& count) const {
  switch (layout_) {
    case Layout::location:
      count = static_cast<int>(std::size(kCenterFields));
      return kCenterFields;
    case Layout::lightCenter:
      count = kCenterOnly;
      return kCenterFields;
    case Layout::lightDirection:
      break;
  }
  count = static_cast<int>(std::size(kDirectionFields));
  return kDirectionFields;
}

// Null means that this layout has no such edit; the message map's id ranges span the fields of
// both tables.
const CS3dLocationDlg::Field* CS3dLocationDlg::FieldOfEdit(UINT id) const {
  int count = 0;
  const Field* fields = Fields(count);
  for (int i = 0; i < count; ++i) {
    if (fields[i].edit == id) return &fields[i];
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Start and exchange

BOOL CS3dLocationDlg::OnInitDialog() {
  int count = 0;
  const Field* fields = Fields(count);
  // keypads_[i] belongs to fields[i]. The array has six entries, as many as the longest table, and
  // must grow with it.
  for (int i = 0; i < count; ++i) keypads_[i].AutoLoad(fields[i].keypad, this);
  if (title_ != 0) SetWindowText(LoadText(title_));
  CDialog::OnInitDialog();  // shows the values
  return TRUE;
}

// Writing shows every field, reading takes only the marked ones. An untouched direction of
// 1.23456, shown as 1.235, thus keeps its full value instead of being replaced by its rounded
// text.
void CS3dLocationDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  const Exchanging exchanging(exchanging_);
  const bool reading = dx->m_bSaveAndValidate != FALSE;
  int count = 0;
  const Field* fields = Fields(count);
  for (int i = 0; i < count; ++i) {
    if (!reading || (changes_ & fields[i].bit)) ExchangeField(dx, fields[i]);
  }
  // With centre x and z typed, 0x0005 becomes 0x8000. No field bit is left, so the next read takes
  // nothing until another edit.
  if (reading && (changes_ & kFieldBits)) changes_ = kChanged;
}

void CS3dLocationDlg::ExchangeField(CDataExchange* dx, const Field& field) {
  switch (field.kind) {
    case FieldKind::length:
      S3dLinearDDX(dx, field.edit, values_.center[field.axis], in_, out_);
      break;
    case FieldKind::angle:
      values_.rotation[field.axis].DDX(dx, field.edit);
      break;
    case FieldKind::number:
      ExchangeNumber(dx, field.edit, values_.direction[field.axis]);
      break;
  }
}

void CS3dLocationDlg::ExchangeNumber(CDataExchange* dx, UINT id, float& value) {
  HWND field = dx->PrepareEditCtrl(static_cast<int>(id));
  if (!field) return;
  if (!dx->m_bSaveAndValidate) {
    SetFieldText(field, NumberText(value));
    return;
  }
  const CString text = ::GetWindowText(field);
  // The value is overwritten even on refusal: "12abc" leaves 12, which the message shows beside
  // the typed text.
  const bool ok = ReadPlainNumber(text, value);
  if (ok) {
    // Accepted text is put into the display form, "2" becoming "2.000" with three places; the
    // stored value is not rounded.
    SetFieldText(field, NumberText(value));
    return;
  }
  CString message;
  message.FormatMessage(LoadText(IDS_S3D_CONVERSION_ERROR), text, NumberText(value));
  plat::MainWindowMessageBox(message, LoadText(IDS_S3D_FLOAT_CONVERSION_CAPTION), MB_OK | MB_ICONINFORMATION);
  dx->Fail();
}

// With no field marked this succeeds without touching the controls.
BOOL CS3dLocationDlg::ReadPending() { return !(changes_ & kFieldBits) || UpdateData(TRUE); }

void CS3dLocationDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A direction that was not changed is accepted without the length test.
  if (layout_ == Layout::lightDirection && (changes_ & kChanged)) {
    const float* d = values_.direction;
    // Squares are taken in double, where those of large floats cannot overflow. (0.00005, 0.00005,
    // 0) has length of about 0.00007 and is refused.
    const double length = std::sqrt(static_cast<double>(d[0]) * d[0] + static_cast<double>(d[1]) * d[1] +
                                    static_cast<double>(d[2]) * d[2]);
    if (length < kMinDirection) {
      AfxMessageBox(IDS_S3D_DIRECTION_TOO_SMALL, MB_OK);
      if (CWnd* edit = GetDlgItem(static_cast<int>(IDC_S3D_DIRECTION_X))) GotoDlgCtrl(edit);
      return;
    }
  }
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// Notifications

void CS3dLocationDlg::OnEditChange(UINT id) {
  const Field* field = FieldOfEdit(id);
  // The dialog's own writes also send change notices; without this test they would mark fields as
  // edited.
  if (!field || exchanging_) return;
  changes_ |= field->bit;
}

void CS3dLocationDlg::OnEditSetFocus(UINT id) {
  if (!FieldOfEdit(id)) return;
  // Selects the whole text, so that typing replaces it.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->SetSel(0, -1);
}

void CS3dLocationDlg::OnEditKillFocus(UINT id) {
  // A refused field takes the focus back while it is read; that move reads nothing.
  if (exchanging_ || HasEnded() || !FieldOfEdit(id) || !(changes_ & kFieldBits)) return;
  // Reads all marked fields, not just the one that lost the focus.
  UpdateData(TRUE);
}

void CS3dLocationDlg::OnKeypad(UINT id) {
  int count = 0;
  const Field* fields = Fields(count);
  for (int i = 0; i < count; ++i) {
    if (fields[i].keypad == id) RunKeypad(fields[i]);
  }
}

// The keypad starts from the field's value (also its reset value), with no
// default and no validation. What was typed into other fields is read first,
// so that writing the fields again loses nothing.
void CS3dLocationDlg::RunKeypad(const Field& field) {
  // If a pending field is refused, the keypad does not open.
  if (!ReadPending()) return;
  const CString title = LoadText(field.keypadTitle);
  int result = IDCANCEL;
  switch (field.kind) {
    case FieldKind::length: {
      // The keypad works on a copy, so leaving it without OK keeps the stored value.
      float value = values_.center[field.axis];
      float reset = value;
      result = keypad_(&value, title, &reset, nullptr, nullptr);
      if (result == IDOK) values_.center[field.axis] = value;
      break;
    }
    case FieldKind::angle: {
      CAngle value = values_.rotation[field.axis];
      CAngle reset = value;
      result = TarnKeypad(&value, title, &reset, nullptr, nullptr);
      if (result == IDOK) values_.rotation[field.axis] = value;
      break;
    }
    case FieldKind::number: {
      float value = values_.direction[field.axis];
      float reset = value;
      result = TarnKeypad(&value, title, &reset, nullptr, nullptr);
      if (result == IDOK) values_.direction[field.axis] = value;
      break;
    }
  }
  if (result == IDOK) {
    // UpdateData writes with exchanging_ set, so OnEditChange records nothing. This bit is what
    // makes OK report the keypad's change.
    changes_ |= field.bit;
    UpdateData(FALSE);
  }
  // The focus goes to the edit after a cancelled keypad as well.
  if (CWnd* edit = GetDlgItem(static_cast<int>(field.edit))) GotoDlgCtrl(edit);
}

// ---------------------------------------------------------------------------
// CS3dJack::Dialogue

CXfm4x4f& CS3dJack::Dialogue(CXfm4x4f const& xfm, S3dLinearInFn in, S3dLinearOutFn out, S3dLinearKeypadFn keypad,
                             int light) {
  // The dialog edits the transform it is given, also after a drag ended (the
  // drag's start would undo the drag when the dialog is cancelled).
  start_ = xfm;
  current_ = start_;
  // A drag still in progress ends here.
  tracking_ = kIdle;

  CS3dLocationDlg::Values values;
  values.center[0] = current_[3].x;
  values.center[1] = current_[3].y;
  values.center[2] = current_[3].z;
  float rx = 0, ry = 0, rz = 0;
  S3dDecomposeRotation(current_, rx, ry, rz);
  // An axis without a turn can come out as -0; it shows as 0.
  values.rotation[0] = CAngle(CAngle::degrees, rx + 0.0f);
  // Adding +0 turns -0 into +0 and leaves other values alone, so the sum is not redundant.
  values.rotation[1] = CAngle(CAngle::degrees, ry + 0.0f);
  values.rotation[2] = CAngle(CAngle::degrees, rz + 0.0f);

  CS3dLocationDlg dialog(CS3dLocationDlg::Layout::location, values, light ? IDS_S3D_LIGHT_LOCATION : 0);
  dialog.LinearHooks(in, out, keypad);
  // Without a change the given transform comes back exactly, not rebuilt from angles with their
  // rounding.
  if (dialog.DoModal() != IDOK || !(dialog.ChangeMask() & CS3dLocationDlg::kChanged)) return current_;
  CXfm4x4f placed;
  // The turns must keep the order x, y, z: 90 degrees about x then y gives a different orientation
  // from y then x.
  placed.Rotate(0, values.rotation[0]);
  placed.Rotate(1, values.rotation[1]);
  placed.Rotate(2, values.rotation[2]);
  placed.Translate(values.center[0], values.center[1], values.center[2]);
  current_ = placed;
  // The reference is to the jack's own member, which the next Dialogue overwrites.
  return current_;
}
