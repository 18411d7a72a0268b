// The material properties dialog, and CTarnMaterial::Dialogue, which fills
// the dialog from the material, runs it, and writes the values back when it
// was confirmed with a change.
#include "mtlp_dlg.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "dlg_exchanging.h"
#include "plat/colordlg.h"
#include "plat/debug.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/text.h"
#include "tarn/resource.h"
#include "tarn/texts.h"

IMPLEMENT_DYNAMIC(CTarnMaterialDlg, CDialog)


namespace {

using tarn::Exchanging;

using Dlg = CTarnMaterialDlg;

// The dialog's controls have ids from 1141 to 1180.
constexpr UINT kFirstControl = IDC_TARN_MTL_LINE_RED_SLIDER;
constexpr UINT kLastControl = IDC_TARN_MTL_SPECULAR_CHOOSE;

// The twelve colour values in their order (face red ... specular blue): their
// edit fields, and their sliders followed by the roughness slider.
constexpr UINT kEditIds[Dlg::kColourValues] = {
    IDC_TARN_MTL_FACE_RED,    IDC_TARN_MTL_FACE_GREEN,    IDC_TARN_MTL_FACE_BLUE,
    IDC_TARN_MTL_LINE_RED,    IDC_TARN_MTL_LINE_GREEN,    IDC_TARN_MTL_LINE_BLUE,
    IDC_TARN_MTL_DIFFUSE_RED, IDC_TARN_MTL_DIFFUSE_GREEN, IDC_TARN_MTL_DIFFUSE_BLUE,
    IDC_TARN_MTL_SPECULAR_RED, IDC_TARN_MTL_SPECULAR_GREEN, IDC_TARN_MTL_SPECULAR_BLUE};
constexpr int kRoughnessEntry = Dlg::kColourValues;
constexpr int kSliders = Dlg::kColourValues + 1;
constexpr UINT kSliderIds[kSliders] = {
    IDC_TARN_MTL_FACE_RED_SLIDER,     IDC_TARN_MTL_FACE_GREEN_SLIDER,     IDC_TARN_MTL_FACE_BLUE_SLIDER,
    IDC_TARN_MTL_LINE_RED_SLIDER,     IDC_TARN_MTL_LINE_GREEN_SLIDER,     IDC_TARN_MTL_LINE_BLUE_SLIDER,
    IDC_TARN_MTL_DIFFUSE_RED_SLIDER,  IDC_TARN_MTL_DIFFUSE_GREEN_SLIDER,  IDC_TARN_MTL_DIFFUSE_BLUE_SLIDER,
    IDC_TARN_MTL_SPECULAR_RED_SLIDER, IDC_TARN_MTL_SPECULAR_GREEN_SLIDER, IDC_TARN_MTL_SPECULAR_BLUE_SLIDER,
    IDC_TARN_MTL_ROUGHNESS_SLIDER};
// The colour choosers, one per colour in the colours' order.
constexpr UINT kChooseIds[Dlg::kColours] = {IDC_TARN_MTL_FACE_CHOOSE, IDC_TARN_MTL_LINE_CHOOSE,
                                            IDC_TARN_MTL_DIFFUSE_CHOOSE, IDC_TARN_MTL_SPECULAR_CHOOSE};

constexpr DWORD ColourBit(int value) { return DWORD{1} << value; }

constexpr const char* kInitialDataOutOfRange = "Warning: initial dialog data is out of range.\n";

// The colour value whose edit has `id`; -1 for none.
int ColourOfEdit(UINT id) {
  for (int i = 0; i < Dlg::kColourValues; ++i) {
    if (kEditIds[i] == id) return i;
  }
  return -1;
}

// The slider entry (0 to 11 colour values, 12 roughness) of `id`; -1 for none.
int SliderEntry(UINT id) {
  for (int i = 0; i < kSliders; ++i) {
    if (kSliderIds[i] == id) return i;
  }
  return -1;
}

bool IsSizeField(UINT id) { return id == IDC_TARN_MTL_LINE_WEIGHT || id == IDC_TARN_MTL_POINT_SIZE; }

// The slider position of a value: value x 200, truncated, within the range.
// A thousandth of a position is allowed for the rounding of single
// precision, so that a value read from three decimals, or a roughness
// rebuilt from the exponent it gave, finds the position it came from.
int SliderPosition(float value) {
  constexpr float kRoundingAllowance = 0.001f;
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return Dlg::kSliderMax;
  return static_cast<int>(value * static_cast<float>(Dlg::kSliderMax) + kRoundingAllowance);
}

float SliderValue(int position) { return static_cast<float>(position) / static_cast<float>(Dlg::kSliderMax); }

// One channel of a colour chooser's colour: the value 0..1 as 0..255, rounded.
BYTE ChannelByte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<BYTE>(std::lround(value * 255.0f));
}

// A colour of the lighting model: the property's evaluation divided by the
// factor's value, which gives back the colour spec's colour.
CRGBf ColourBehindFactor(const CRGBf& evaluated, const CTarnColorSpec* colour, const CTarnScalarSpec* factor) {
  if (!factor) return evaluated;
  const float f = factor->Eval(nullptr).value;
  if (f != 0.0f && std::isfinite(f)) return CRGBf(evaluated.r / f, evaluated.g / f, evaluated.b / f);
  return colour ? static_cast<CRGBf>(colour->Eval(nullptr)) : CRGBf();
}

void PutColour(float* values, const CRGBf& c) {
  values[0] = c.r;
  values[1] = c.g;
  values[2] = c.b;
}

WORD WithBit(WORD style, WORD bit, BOOL on) { return on ? static_cast<WORD>(style | bit) : static_cast<WORD>(style & ~bit); }

std::string NameText(const CTarnNamedObj& object) {
  const wchar_t* name = object.Name();
  return name ? plat::WideToUtf8(name) : std::string();
}


}  // namespace

// The notices of all fields go to one handler each, which picks its own fields.
BEGIN_MESSAGE_MAP(CTarnMaterialDlg, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, kFirstControl, kLastControl, OnFieldChange)
ON_CONTROL_RANGE(EN_SETFOCUS, kFirstControl, kLastControl, OnFieldSetFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, kFirstControl, kLastControl, OnFieldKillFocus)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TARN_MTL_LIGHTED, IDC_TARN_MTL_EDGED, OnStyleClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TARN_MTL_FACE_CHOOSE, IDC_TARN_MTL_SPECULAR_CHOOSE, OnChooseColour)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// The model

CTarnMaterialDlg::Model CTarnMaterialDlg::ModelOf(const CTarnMaterial& m) {
  Model model;
  PutColour(&model.colours[3 * kFace], m.FaceColor());
  PutColour(&model.colours[3 * kLine], m.LineColor());
  PutColour(&model.colours[3 * kDiffuse], ColourBehindFactor(m.DiffuseEval(nullptr), m.DiffuseClr(), m.DiffuseSlr()));
  PutColour(&model.colours[3 * kSpecular],
            ColourBehindFactor(m.SpecularEval(nullptr), m.SpecularClr(), m.SpecularSlr()));
  const float roughness = 1.0f - (m.SpecularBetaEval(nullptr) - 5.0f) / 100.0f;
  model.roughness = roughness > 1.0f ? 1.0f : (roughness > 0.0f ? roughness : 0.0f);
  const WORD style = m.FaceStyle();
  model.lighted = (style & CTarnMaterial::kFacesLit) ? TRUE : FALSE;
  model.smoothed = (style & CTarnMaterial::kFacesSmooth) ? TRUE : FALSE;
  model.filled = (style & CTarnMaterial::kFacesFilled) ? TRUE : FALSE;
  model.edged = (style & CTarnMaterial::kFaceEdges) ? TRUE : FALSE;
  model.lineWeight = m.LineWidth();
  model.pointSize = m.PointSize();
  model.name = NameText(m).c_str();
  return model;
}

void CTarnMaterialDlg::WriteBack(const Model& model, CTarnMaterial& m) {
  const float* c = model.colours;
  const CRGBf line(c[3], c[4], c[5]);
  const CRGBf diffuse(c[6], c[7], c[8]);
  m.FaceColor(CRGBf(c[0], c[1], c[2]));
  m.LineColor(line);
  m.PointColor(line);
  m.Ambient(diffuse);
  m.Diffuse(diffuse);
  m.Specular(CRGBf(c[9], c[10], c[11]));

  const float s = 1.0f - model.roughness;
  const float root = std::sqrt(s);
  m.SpecularBeta(s * 100.0f + 5.0f);
  m.Ambient(0.75f - 0.25f * root);
  m.Diffuse(0.75f - 0.25f * root);
  m.Specular(0.9f * root + 0.05f);

  WORD style = m.FaceStyle();
  style = WithBit(style, CTarnMaterial::kFacesSmooth, model.smoothed);
  style = WithBit(style, CTarnMaterial::kFacesLit, model.lighted);
  style = WithBit(style, CTarnMaterial::kFaceEdges, model.edged);
  style = WithBit(style, CTarnMaterial::kFacesFilled, model.filled);
  m.FaceStyle(style);
  m.LineWidth(model.lineWeight);
  m.PointSize(model.pointSize);
  // The dialog shows the name only, so this gives the material its own name
  // back; an unnamed material stays unnamed.
  if (NameText(m) != model.name.c_str()) m.Name(static_cast<const char*>(model.name));
}

// ---------------------------------------------------------------------------
// Start

CTarnMaterialDlg::CTarnMaterialDlg(const CTarnMaterial& material, DWORD flags, CWnd* parent)
    : CDialog(IDD_TARN_MATERIAL_PROPERTIES, parent),
      model_(ModelOf(material)),
      editFlags_(material.EditFlags()),
      flags_(flags) {}

CSliderCtrl* CTarnMaterialDlg::Slider(int entry) const {
  return static_cast<CSliderCtrl*>(GetDlgItem(static_cast<int>(kSliderIds[entry])));
}

BOOL CTarnMaterialDlg::OnInitDialog() {
  for (int i = 0; i < kSliders; ++i) {
    if (CSliderCtrl* slider = Slider(i)) slider->SetRange(0, kSliderMax);
  }
  const BOOL focusFirst = CDialog::OnInitDialog();  // shows the values
  ShowName();
  if (CSliderCtrl* roughness = Slider(kRoughnessEntry)) roughness->SetPos(SliderPosition(model_.roughness));
  return focusFirst;
}

void CTarnMaterialDlg::ShowName() {
  const bool editable =
      !(editFlags_ & CTarnNamedObj::kNameReadOnly) && !(flags_ & CTarnMaterial::kDlgNameReadOnly);
  CWnd* edit = GetDlgItem(IDC_TARN_MTL_NAME);
  CWnd* text = GetDlgItem(IDC_TARN_MTL_NAME_TEXT);
  if (!edit || !text) return;
  Exchanging exchanging(exchanging_);
  (editable ? text : edit)->ShowWindow(SW_HIDE);
  (editable ? edit : text)->SetWindowText(model_.name);
}

// ---------------------------------------------------------------------------
// Exchange

void CTarnMaterialDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  Exchanging exchanging(exchanging_);
  const bool reading = dx->m_bSaveAndValidate != FALSE;
  Model values = model_;
  DDX_Check(dx, IDC_TARN_MTL_LIGHTED, values.lighted);
  DDX_Check(dx, IDC_TARN_MTL_SMOOTHED, values.smoothed);
  DDX_Check(dx, IDC_TARN_MTL_FILLED, values.filled);
  DDX_Check(dx, IDC_TARN_MTL_EDGED, values.edged);
  DDX_Text(dx, IDC_TARN_MTL_LINE_WEIGHT, values.lineWeight);
  DDV_MinMaxFloat(dx, values.lineWeight, kMinSize, kMaxSize);
  DDX_Text(dx, IDC_TARN_MTL_POINT_SIZE, values.pointSize);
  DDV_MinMaxFloat(dx, values.pointSize, kMinSize, kMaxSize);
  for (int i = 0; i < kColourValues; ++i) {
    if (!reading || (changes_ & ColourBit(i))) ExchangeColour(dx, i, values.colours[i]);
  }
  if (!reading) return;
  model_ = values;
  if (changes_ & kFieldBits) changes_ = kChanged;
}

void CTarnMaterialDlg::ExchangeColour(CDataExchange* dx, int value, float& colour) {
  DDX_Float3(dx, kEditIds[value], colour);
  if (!(colour >= 0.0f && colour <= 1.0f)) {
    if (dx->m_bSaveAndValidate) {
      AfxMessageBox(IDS_TARN_COLOR_RANGE, MB_ICONEXCLAMATION);
      dx->Fail();
    }
    TRACE("%s", kInitialDataOutOfRange);
  }
  if (CSliderCtrl* slider = Slider(value)) slider->SetPos(SliderPosition(colour));
}

BOOL CTarnMaterialDlg::ReadChangedFields() {
  refused_ = !UpdateData(TRUE);
  return refused_ ? FALSE : TRUE;
}

// ---------------------------------------------------------------------------
// Notifications

void CTarnMaterialDlg::OnFieldChange(UINT id) {
  if (exchanging_) return;
  const int value = ColourOfEdit(id);
  if (value >= 0) {
    changes_ |= ColourBit(value);
  } else if (IsSizeField(id)) {
    // Marked as soon as it is edited, so that Enter, which moves no focus,
    // reads it too.
    changes_ |= kDrawChanged;
  } else {
    return;
  }
  refused_ = false;
}

void CTarnMaterialDlg::OnFieldSetFocus(UINT id) {
  if (ColourOfEdit(id) < 0) return;
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->SetSel(0, -1);
}

void CTarnMaterialDlg::OnFieldKillFocus(UINT id) {
  if (ColourOfEdit(id) < 0 && !IsSizeField(id)) return;
  // A refused field takes the focus back while it is read; that move reads nothing.
  if (exchanging_ || HasEnded() || !(changes_ & kFieldBits)) return;
  ReadChangedFields();
}

void CTarnMaterialDlg::OnStyleClicked(UINT) {
  if (exchanging_ || HasEnded()) return;
  changes_ |= kDrawChanged;
  ReadChangedFields();
}

void CTarnMaterialDlg::OnOK() {
  if (refused_) return;
  CDialog::OnOK();
}

void CTarnMaterialDlg::PutColourValue(int value, float colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(colour));
  SetDlgItemText(static_cast<int>(kEditIds[value]), text);
  if (CSliderCtrl* slider = Slider(value)) slider->SetPos(SliderPosition(colour));
  changes_ |= ColourBit(value);
  refused_ = false;
}

void CTarnMaterialDlg::OnHScroll(UINT, UINT, CScrollBar* bar) {
  const int entry = bar ? SliderEntry(static_cast<UINT>(bar->GetDlgCtrlID())) : -1;
  if (entry < 0) return;
  const float value = SliderValue(Slider(entry)->GetPos());
  if (entry == kRoughnessEntry) {
    model_.roughness = value;
    changes_ |= kChanged;
    return;
  }
  PutColourValue(entry, value);
}

void CTarnMaterialDlg::OnChooseColour(UINT id) {
  int colour = -1;
  for (int i = 0; i < kColours; ++i) {
    if (kChooseIds[i] == id) colour = i;
  }
  if (colour < 0 || HasEnded()) return;
  // The chooser starts at the colour as the fields show it.
  if (refused_ || ((changes_ & kFieldBits) && !ReadChangedFields())) return;
  const float* rgb = &model_.colours[3 * colour];
  CColorDialog chooser(RGB(ChannelByte(rgb[0]), ChannelByte(rgb[1]), ChannelByte(rgb[2])), this);
  if (chooser.DoModal() != IDOK) return;
  const COLORREF chosen = chooser.GetColor();
  const BYTE channels[3] = {GetRValue(chosen), GetGValue(chosen), GetBValue(chosen)};
  for (int i = 0; i < 3; ++i) PutColourValue(3 * colour + i, static_cast<float>(channels[i]) / 255.0f);
}

// ---------------------------------------------------------------------------
// CTarnMaterial::Dialogue

BOOL CTarnMaterial::Dialogue(DWORD flags) {
  CTarnMaterialDlg dialog(*this, flags);
  if (dialog.DoModal() != IDOK || dialog.ChangeMask() == 0) return FALSE;
  CTarnMaterialDlg::WriteBack(dialog.Values(), *this);
  return TRUE;
}
