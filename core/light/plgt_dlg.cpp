// The light properties dialog, and CTarnLight::Dialogue, which runs it on a
// working copy of the light and copies the result back when it was confirmed
// with a change.
#include "plgt_dlg.h"

#include <cstdio>
#include <iterator>

#include "dlg_exchanging.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/resource.h"
#include "plat/text.h"
#include "tarn/resource.h"
#include "tarn/texts.h"

// Edits a light's color, dimmer and type through text fields, sliders and a list. Typing and
// sliding only set bits in changes_; when a field loses the focus or a type is chosen, UpdateData
// reads the marked fields into light_ and changes_ drops to kChanged. While exchanging_ is set,
// change notices are ignored, so text written by the dialog itself does not count as an edit.
// Dialogue runs all this on a copy and assigns it back only after IDOK with a change.
IMPLEMENT_DYNAMIC(CTarnLightDlg, CDialog)

BEGIN_MESSAGE_MAP(CTarnLightDlg, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, IDC_TARN_LIGHT_RED, IDC_TARN_LIGHT_BLUE, OnFieldChange)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_TARN_LIGHT_RED, IDC_TARN_LIGHT_BLUE, OnFieldSetFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_TARN_LIGHT_RED, IDC_TARN_LIGHT_BLUE, OnFieldKillFocus)
ON_WM_HSCROLL()
ON_CBN_SELCHANGE(IDC_TARN_LIGHT_TYPE, OnTypeChange)
END_MESSAGE_MAP()

namespace {

using tarn::Exchanging;

// The four fields in their order: red, green, blue, dimmer.
constexpr int kFields = 4;
// This array, the two below and the values in DoDataExchange share one index, the field number
// returned by FieldOf. They must be reordered together.
constexpr UINT kEditIds[kFields] = {IDC_TARN_LIGHT_RED, IDC_TARN_LIGHT_GREEN, IDC_TARN_LIGHT_BLUE,
                                    IDC_TARN_LIGHT_DIMMER};
constexpr UINT kSliderIds[kFields] = {IDC_TARN_LIGHT_RED_SLIDER, IDC_TARN_LIGHT_GREEN_SLIDER,
                                      IDC_TARN_LIGHT_BLUE_SLIDER, IDC_TARN_LIGHT_DIMMER_SLIDER};
constexpr WORD kFieldBit[kFields] = {CTarnLightDlg::kRedChanged, CTarnLightDlg::kGreenChanged,
                                     CTarnLightDlg::kBlueChanged, CTarnLightDlg::kDimmerChanged};

// The light types offered, in order, with the names shown for them.
struct LightType {
  WORD code;
  UINT name;
};
constexpr LightType kTypes[] = {{CTarnLight::kAmbient, IDS_TARN_AMBIENT_LIGHT},
                                {CTarnLight::kDirectional, IDS_TARN_DIRECTIONAL_LIGHT},
                                {CTarnLight::kLocal, IDS_TARN_LOCAL_LIGHT},
                                {CTarnLight::kSpot, IDS_TARN_SPOT_LIGHT}};
// Index of the directional type in kTypes, shown when a light's type is not listed; it must follow
// any reordering of that table.
constexpr int kDirectionalEntry = 1;

constexpr const char* kInitialDataOutOfRange = "Warning: initial dialog data is out of range.\n";

CString LoadText(UINT id) {
  CString text;
  AfxLoadString(id, text);
  return text;
}

// The entry of kTypes for `code`; -1 for none.
int TypeEntry(WORD code) {
  for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i) {
    if (kTypes[i].code == code) return i;
  }
  return -1;
}

// The slider position of a value: value x 200, truncated, within the range.
int SliderPosition(float value) {
  // Written as a negated comparison so that a NaN also ends at 0 and never reaches the cast below.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return CTarnLightDlg::kSliderMax;
  // Truncates: 0.333 x 200 is 66.6 and gives position 66.
  return static_cast<int>(value * static_cast<float>(CTarnLightDlg::kSliderMax));
}


}  // namespace

CTarnLightDlg::CTarnLightDlg(CTarnLight& light, DWORD flags, CWnd* parent)
    : CDialog(IDD_TARN_LIGHT_PROPERTIES, parent), light_(light), flags_(flags) {}

int CTarnLightDlg::FieldOf(UINT id) {
  for (int i = 0; i < kFields; ++i) {
    // Edit and slider ids lead to the same field, so the text and scroll handlers can share the
    // change bits.
    if (kEditIds[i] == id || kSliderIds[i] == id) return i;
  }
  return -1;
}

CSliderCtrl* CTarnLightDlg::Slider(int field) const {
  return static_cast<CSliderCtrl*>(GetDlgItem(static_cast<int>(kSliderIds[field])));
}

// ---------------------------------------------------------------------------
// Start

BOOL CTarnLightDlg::OnInitDialog() {
  for (int i = 0; i < kFields; ++i) {
    // Must precede the base call below, which shows the values and sets the slider positions: a
    // position outside the range in force would be clamped.
    if (CSliderCtrl* slider = Slider(i)) slider->SetRange(0, kSliderMax);
  }
  ShowName();
  ShowType();
  return CDialog::OnInitDialog();  // shows the values
}

void CTarnLightDlg::ShowName() {
  // Either side can forbid the change: the light by its edit flags or the caller by the dialog
  // flags.
  const bool editable =
      !(light_.EditFlags() & CTarnNamedObj::kNameReadOnly) && !(flags_ & CTarnLight::kDlgNameReadOnly);
  const CString name = light_.Name() ? CString(plat::WideToUtf8(light_.Name()).c_str()) : CString();
  CWnd* edit = GetDlgItem(IDC_TARN_LIGHT_NAME);
  CWnd* text = GetDlgItem(IDC_TARN_LIGHT_NAME_TEXT);
  if (!edit || !text) return;
  (editable ? text : edit)->ShowWindow(SW_HIDE);
  (editable ? edit : text)->SetWindowText(name);
}

void CTarnLightDlg::ShowType() {
  const bool editable =
      !(light_.EditFlags() & CTarnNamedObj::kTypeReadOnly) && !(flags_ & CTarnLight::kDlgTypeReadOnly);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_TARN_LIGHT_TYPE));
  CWnd* text = GetDlgItem(IDC_TARN_LIGHT_TYPE_TEXT);
  if (!combo || !text) return;
  const int own = TypeEntry(light_.Type());
  if (!editable) {
    combo->ShowWindow(SW_HIDE);
    text->SetWindowText(own >= 0 ? LoadText(kTypes[own].name) : CString());
    return;
  }
  text->ShowWindow(SW_HIDE);
  for (const LightType& type : kTypes) {
    const int index = combo->AddString(LoadText(type.name));
    // The code travels with the entry, so OnTypeChange can take the type from the list without
    // going back to kTypes.
    combo->SetItemData(index, type.code);
  }
  // Uses the index in kTypes as the index in the list, so the list must keep the order of
  // insertion. An unlisted type is merely shown as directional; light_ keeps its own until the
  // user picks another.
  combo->SetCurSel(own >= 0 ? own : kDirectionalEntry);
}

// ---------------------------------------------------------------------------
// Exchange

void CTarnLightDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  Exchanging exchanging(exchanging_);
  const CRGBf color = light_.IntensityEval(nullptr);
  // Starting from the light's values lets unmarked fields pass through a read unchanged, instead
  // of being taken from their rounded text.
  float values[kFields] = {color.r, color.g, color.b, light_.Dimmer()};
  const bool reading = dx->m_bSaveAndValidate != FALSE;
  for (int i = 0; i < kFields; ++i) {
    if (!reading || (changes_ & kFieldBit[i])) ExchangeField(dx, i, values[i]);
  }
  // The setter replaces the intensity spec by a constant color, so a read without marked fields
  // must not get here, or merely confirming the dialog would lose a varying spec.
  if (reading && (changes_ & kFieldBits)) {
    light_.Intensity(CRGBf(values[0], values[1], values[2]));
    light_.Dimmer(values[3]);
    // Drops the field bits, since the texts are now in the light, but keeps the mask nonzero for
    // Dialogue. A refused field leaves by exception before this, with its bit still set.
    changes_ = kChanged;
  }
}

void CTarnLightDlg::ExchangeField(CDataExchange* dx, int field, float& value) {
  DDX_Float3(dx, kEditIds[field], value);
  // The negated form refuses a NaN as well.
  if (!(value >= 0.0f && value <= 1.0f)) {
    if (dx->m_bSaveAndValidate) {
      AfxMessageBox(IDS_TARN_COLOR_RANGE, MB_ICONEXCLAMATION);
      // Fail throws, so the lines below run for a refused value only when the dialog is being
      // filled. There 1.5 is traced and shown, with the slider at its maximum.
      dx->Fail();
    }
    TRACE("%s", kInitialDataOutOfRange);
  }
  if (CSliderCtrl* slider = Slider(field)) slider->SetPos(SliderPosition(value));
}

// ---------------------------------------------------------------------------
// Notifications

void CTarnLightDlg::OnFieldChange(UINT id) {
  const int field = FieldOf(id);
  if (field < 0 || exchanging_) return;
  changes_ |= kFieldBit[field];
  // New text deserves a new check, so the earlier refusal no longer counts.
  refused_ = false;
}

void CTarnLightDlg::OnFieldSetFocus(UINT id) {
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->SetSel(0, -1);
}

void CTarnLightDlg::OnFieldKillFocus(UINT) {
  // A refused field takes the focus back while it is read; that move reads nothing.
  if (exchanging_ || HasEnded() || !(changes_ & kFieldBits)) return;
  // Remembers the refusal so that OnTypeChange does not read the same text again and repeat the
  // message.
  refused_ = !UpdateData(TRUE);
}

void CTarnLightDlg::OnHScroll(UINT, UINT, CScrollBar* bar) {
  // A scroll message without a control comes with a null `bar` and is ignored.
  const int field = bar ? FieldOf(static_cast<UINT>(bar->GetDlgCtrlID())) : -1;
  if (field < 0) return;
  char text[16];
  // Three decimals are enough for the steps of 1/200: position 67 gives "0.335".
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(Slider(field)->GetPos()) / kSliderMax);
  SetDlgItemText(static_cast<int>(kEditIds[field]), text);
  // The slider only writes text and marks the field; the light receives the value at the next
  // read.
  changes_ |= kFieldBit[field];
  refused_ = false;
}

void CTarnLightDlg::OnTypeChange() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_TARN_LIGHT_TYPE));
  const int index = combo ? combo->GetCurSel() : -1;
  if (index < 0) return;
  light_.Type(static_cast<WORD>(combo->GetItemData(index)));
  // Fields the user changed are read first; one that is refused keeps its
  // text and its change bit (and the focus), so nothing typed is lost.
  if ((changes_ & kFieldBits) && (refused_ || !UpdateData(TRUE))) {
    // Returns before UpdateData(FALSE), which would overwrite the refused text with the light's
    // value. The bit is added with |= so that the field bits survive and the field is read again
    // later.
    refused_ = true;
    changes_ |= kChanged;
    return;
  }
  // Shows the light's values again after the marked fields, if there were any, have been read.
  UpdateData(FALSE);
  changes_ = kChanged;
}

// ---------------------------------------------------------------------------
// CTarnLight::Dialogue

BOOL CTarnLight::Dialogue(DWORD flags) {
  CTarnLight working;
  // The assignment clones the specs, so edits to the working copy cannot reach this light.
  working = *this;
  CTarnLightDlg dialog(working, flags);
  // A confirmed dialog without changes also returns FALSE, and the light is not assigned to.
  if (dialog.DoModal() != IDOK || dialog.ChangeMask() == 0) return FALSE;
  *this = working;
  return TRUE;
}
