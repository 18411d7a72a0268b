// The Copy Special and Save Special dialogs: their format lists, the
// visibility of the size and resolution groups, and the taking over of the
// inch and resolution fields with their rules and keypads.
#include "special_dlg.h"

#include <cmath>

#include "dlg_exchanging.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/registry.h"
#include "plat/resource.h"
#include "tarn/keypad.h"
#include "tarn/resource.h"
#include "tarn/texts.h"

// Runs a dialog in which a format is chosen and a size and resolution are typed or entered by
// keypad, with the accepted values kept ready for the caller. The base class does the work, while
// the two derived classes supply the format list and say which groups a format shows. Edits mark a
// field in typed_; losing the focus or pressing OK copies such marks to readMask_, and the data
// exchange reads just those fields, checks them and passes them to Accept. Keypad results skip the
// exchange but meet the same checks. OnInitDialog must have built the entries before a format can
// be chosen.
IMPLEMENT_DYNAMIC(CTarnSpecialDlg, CDialog)
IMPLEMENT_DYNAMIC(CTarnCopySpecialDlg, CTarnSpecialDlg)
IMPLEMENT_DYNAMIC(CTarnSaveSpecialDlg, CTarnSpecialDlg)

BEGIN_MESSAGE_MAP(CTarnSpecialDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_TARN_SPECIAL_FORMAT, OnFormatChosen)
  ON_EN_CHANGE(IDC_TARN_SPECIAL_WIDTH, OnWidthChange)
  ON_EN_CHANGE(IDC_TARN_SPECIAL_HEIGHT, OnHeightChange)
  ON_EN_CHANGE(IDC_TARN_SPECIAL_DPI, OnDpiChange)
  ON_EN_SETFOCUS(IDC_TARN_SPECIAL_WIDTH, OnWidthSetFocus)
  ON_EN_SETFOCUS(IDC_TARN_SPECIAL_HEIGHT, OnHeightSetFocus)
  ON_EN_SETFOCUS(IDC_TARN_SPECIAL_DPI, OnDpiSetFocus)
  ON_EN_KILLFOCUS(IDC_TARN_SPECIAL_WIDTH, OnWidthKillFocus)
  ON_EN_KILLFOCUS(IDC_TARN_SPECIAL_HEIGHT, OnHeightKillFocus)
  ON_EN_KILLFOCUS(IDC_TARN_SPECIAL_DPI, OnDpiKillFocus)
  ON_BN_CLICKED(IDC_TARN_SPECIAL_WIDTH_KEYPAD, OnWidthKeypad)
  ON_BN_CLICKED(IDC_TARN_SPECIAL_HEIGHT_KEYPAD, OnHeightKeypad)
  ON_BN_CLICKED(IDC_TARN_SPECIAL_DPI_KEYPAD, OnDpiKeypad)
END_MESSAGE_MAP()

using tarn::Exchanging;

namespace {

constexpr float kHimetricPerInch = 2540.0f;

CString LoadText(UINT id) {
  CString text;
  AfxLoadString(id, text);
  return text;
}

// The default value of a key of the registry, read as into a 64-byte buffer.
bool ReadKey(const char* key, CString& value) {
  char buffer[64];
  // The size goes in as the buffer's capacity. A longer name makes the query fail, which counts as
  // a missing key and leaves `value` untouched.
  LONG size = sizeof buffer;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key, buffer, &size) != ERROR_SUCCESS) return false;
  value = buffer;
  return true;
}

// The controls of each group.
constexpr int kSizeControls[] = {IDC_TARN_SPECIAL_SIZE_LABEL,  IDC_TARN_SPECIAL_WIDTH_LABEL,
                                 IDC_TARN_SPECIAL_WIDTH,       IDC_TARN_SPECIAL_WIDTH_KEYPAD,
                                 IDC_TARN_SPECIAL_HEIGHT_LABEL, IDC_TARN_SPECIAL_HEIGHT,
                                 IDC_TARN_SPECIAL_HEIGHT_KEYPAD};
constexpr int kResolutionControls[] = {IDC_TARN_SPECIAL_DPI_LABEL, IDC_TARN_SPECIAL_DPI, IDC_TARN_SPECIAL_DPI_KEYPAD};

}  // namespace

CTarnSpecialDlg::CTarnSpecialDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

int CTarnSpecialDlg::EditId(WORD field) {
  switch (field) {
    case kWidth: return IDC_TARN_SPECIAL_WIDTH;
    case kHeight: return IDC_TARN_SPECIAL_HEIGHT;
    default: return IDC_TARN_SPECIAL_DPI;
  }
}

// ---------------------------------------------------------------------------
// Rules

CString CTarnSpecialDlg::SizeRefusal(float inches) const {
  // The negated comparison also refuses NaN. As an example, 0.0003 inch is 0.762 HIMETRIC,
  // truncates to 0 and is refused, while 0.0004 inch is 1.016 and passes.
  CString message;
  // Less than one HIMETRIC unit truncates to 0, which no picture can have.
  if (!(inches > 0.0f) || std::trunc(inches * kHimetricPerInch) < 1.0f) {
    message.FormatMessage(LoadText(IDS_TARN_SPECIAL_SIZE_LOW), FloatOut(0.0f));
  } else if (inches > kMaxInches) {
    message.FormatMessage(LoadText(IDS_TARN_SPECIAL_SIZE_HIGH), FloatOut(kMaxInches));
  }
  return message;
}

CString CTarnSpecialDlg::DpiRefusal(int dpi) const {
  CString message;
  // The lower bound is exclusive and the upper one inclusive: 10 is refused, 11 and 2400 are
  // accepted.
  if (dpi <= kMinDpi) {
    message = LoadText(IDS_TARN_SPECIAL_DPI_LOW);
  } else if (dpi > kMaxDpi) {
    message.FormatMessage(LoadText(IDS_TARN_SPECIAL_DPI_HIGH), FormatString("%d", kMaxDpi));
  }
  return message;
}

CString CTarnSpecialDlg::PixelRefusal(float width, float height, int dpi) const {
  CString message;
  // Formats that make no raster at this resolution have no pixel limit, so the empty message lets
  // them through.
  if (!RasterAtResolution(m_nFormat)) return message;
  const auto pixels = [dpi](float inches) {
    // Inches are first cut to whole HIMETRIC, as Accept does, and then scaled as
    // CopyMetaToClipboard does. Four inches at 2400 dpi give 2400 * 10160 / 2540 = 9600 pixels,
    // above the limit of 8192; at 2000 dpi they give 8000 and pass.
    return static_cast<long long>(dpi) * static_cast<long long>(inches * kHimetricPerInch) / 2540;
  };
  const long long w = pixels(width);
  const long long h = pixels(height);
  if (w > kMaxPixels || h > kMaxPixels) {
    message.FormatMessage(LoadText(IDS_TARN_SPECIAL_PIXELS_HIGH), FormatString("%d", dpi),
                          FormatString("%lld by %lld", w, h), FormatString("%d", kMaxPixels));
  }
  return message;
}

// Stores a value that has already passed its check. Inches and HIMETRIC are set together so that
// the shown and the returned size agree, and the argument that does not belong to the field is
// ignored.
void CTarnSpecialDlg::Accept(WORD field, float inches, int dpi) {
  switch (field) {
    case kWidth:
      width_ = inches;
      m_size.cx = static_cast<LONG>(inches * kHimetricPerInch);
      break;
    case kHeight:
      height_ = inches;
      m_size.cy = static_cast<LONG>(inches * kHimetricPerInch);
      break;
    default: m_nDpi = dpi; break;
  }
  // Only the typed mark goes, so the field is not read again when it loses the focus. The mark in
  // changed_ stays for the caller.
  typed_ = static_cast<WORD>(typed_ & ~field);
}

// ---------------------------------------------------------------------------
// Fields

BOOL CTarnSpecialDlg::OnInitDialog() {
  // The base call runs a first data exchange that shows the fields while width_ and height_ do not
  // yet reflect m_size. They are derived below, and ShowFields is called again at the end.
  CDialog::OnInitDialog();
  widthKeypad_.AutoLoad(IDC_TARN_SPECIAL_WIDTH_KEYPAD, this);
  heightKeypad_.AutoLoad(IDC_TARN_SPECIAL_HEIGHT_KEYPAD, this);
  dpiKeypad_.AutoLoad(IDC_TARN_SPECIAL_DPI_KEYPAD, this);
  width_ = static_cast<float>(m_size.cx) / kHimetricPerInch;
  height_ = static_cast<float>(m_size.cy) / kHimetricPerInch;
  entries_.clear();
  BuildEntries(entries_);
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TARN_SPECIAL_FORMAT));
  int selected = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (list) {
      const int at = list->AddString(entries_[i].text);
      // The format number travels as item data because it differs from the list position: Copy
      // Special may start its list with format 2.
      list->SetItemData(at, static_cast<DWORD_PTR>(entries_[i].format));
    }
    if (entries_[i].format == m_nFormat && selected < 0) selected = static_cast<int>(i);
  }
  // The entry of the current format, else the first: what is preselected is
  // always on offer.
  if (selected < 0 && !entries_.empty()) selected = 0;
  if (selected >= 0) {
    // The index counts entries_, so the combo box must keep its items in the order they were
    // added.
    if (list) list->SetCurSel(selected);
    m_nFormat = entries_[static_cast<std::size_t>(selected)].format;
  }
  ApplyFormat(m_nFormat);
  ShowFields(true);
  return TRUE;
}

void CTarnSpecialDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) {
    ShowFields(true);
    return;
  }
  for (WORD field : {kWidth, kHeight}) {
    if (!(readMask_ & field)) continue;
    // Names the control that Fail is to return the focus to, so it has to precede the checks.
    dx->PrepareEditCtrl(EditId(field));
    // The text is read into a local, so a refused value never reaches width_ or height_.
    float inches = field == kWidth ? width_ : height_;
    DDX_Float(dx, static_cast<UINT>(EditId(field)), inches, &FloatIn, &FloatOut);
    if (const CString refusal = SizeRefusal(inches); !refusal.IsEmpty()) {
      AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
      // Fail leaves by an exception, so Accept is not reached and the field keeps its typed mark.
      // A width accepted earlier in the same pass stays accepted when the height is refused.
      dx->Fail();
    }
    Accept(field, inches, 0);
  }
  if (readMask_ & kResolution) {
    int dpi = m_nDpi;
    DDX_Text(dx, IDC_TARN_SPECIAL_DPI, dpi);
    if (const CString refusal = DpiRefusal(dpi); !refusal.IsEmpty()) {
      AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
      dx->Fail();
    }
    Accept(kResolution, 0.0f, dpi);
  }
}

void CTarnSpecialDlg::ShowFields(bool trace) {
  // Setting the text of an edit control sends EN_CHANGE. While showing_ is set, Typed ignores it,
  // so values written by the program do not count as typed.
  const Exchanging showing(showing_);
  SetDlgItemText(IDC_TARN_SPECIAL_WIDTH, FloatOut(width_));
  SetDlgItemText(IDC_TARN_SPECIAL_HEIGHT, FloatOut(height_));
  SetDlgItemText(IDC_TARN_SPECIAL_DPI, FormatString("%d", m_nDpi));
  if (trace && (!SizeRefusal(width_).IsEmpty() || !SizeRefusal(height_).IsEmpty() || !DpiRefusal(m_nDpi).IsEmpty()))
    TRACE("Warning: initial dialog data is out of range.\n");
}

void CTarnSpecialDlg::OnOK() {
  // Untyped fields are not read back, so they keep their exact values instead of the rounded text
  // on display.
  readMask_ = typed_;
  const BOOL read = UpdateData(TRUE);
  // Clearing the mask makes a later exchange read nothing unless a caller names its fields again.
  readMask_ = 0;
  if (!read) return;
  // The size and resolution together must give a raster that can be made.
  if (const CString refusal = PixelRefusal(width_, height_, m_nDpi); !refusal.IsEmpty()) {
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    // Each value is valid by itself at this point and has been stored. The resolution field gets
    // the focus even if the size is what makes the raster too large.
    if (CWnd* edit = GetDlgItem(IDC_TARN_SPECIAL_DPI)) GotoDlgCtrl(edit);
    return;
  }
  EndDialog(IDOK);
}

void CTarnSpecialDlg::ApplyFormat(int format) {
  visibility_ = VisibilityOf(format);
  // A control that the dialog template lacks is skipped.
  for (int id : kSizeControls)
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow((visibility_ & kShowSize) ? SW_SHOW : SW_HIDE);
  for (int id : kResolutionControls)
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow((visibility_ & kShowResolution) ? SW_SHOW : SW_HIDE);
}

void CTarnSpecialDlg::OnFormatChosen() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TARN_SPECIAL_FORMAT));
  if (!list || list->GetCurSel() < 0) return;
  m_nFormat = static_cast<int>(list->GetItemData(list->GetCurSel()));
  ApplyFormat(m_nFormat);
  typed_ = 0;
  // The changed mask thus covers only edits since the last choice of format. Values accepted
  // earlier remain in m_size and m_nDpi.
  changed_ = 0;
}

void CTarnSpecialDlg::Typed(WORD field) {
  if (showing_) return;
  typed_ |= field;
  changed_ |= field;
}

void CTarnSpecialDlg::SelectAll(WORD field) {
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(EditId(field)))) edit->SetSel(0, -1);
}

void CTarnSpecialDlg::TakeOver(WORD field) {
  // Closing the dialog can also take the focus from a field; the HasEnded test keeps that from
  // reading it and raising a message.
  if (HasEnded() || !(typed_ & field)) return;
  readMask_ = field;
  // The result can be ignored: on a refusal the exchange has shown the message, and the typed mark
  // remains for the next attempt.
  UpdateData(TRUE);
  readMask_ = 0;
}

void CTarnSpecialDlg::RunKeypad(WORD field) {
  CWnd* edit = GetDlgItem(EditId(field));
  CString refusal;
  if (field == kResolution) {
    // The keypad works on a copy of the accepted value, so a cancelled or refused entry leaves
    // m_nDpi alone.
    int dpi = m_nDpi;
    int reset = dpi;
    if (TarnKeypad(&dpi, LoadText(IDS_TARN_SPECIAL_DPI_PROMPT), &reset, nullptr, nullptr) != IDOK) {
      if (edit) GotoDlgCtrl(edit);
      return;
    }
    refusal = DpiRefusal(dpi);
    if (refusal.IsEmpty()) Accept(field, 0.0f, dpi);
  } else {
    float inches = field == kWidth ? width_ : height_;
    float reset = inches;
    const UINT prompt = field == kWidth ? IDS_TARN_SPECIAL_WIDTH_PROMPT : IDS_TARN_SPECIAL_HEIGHT_PROMPT;
    if (TarnKeypad(&inches, LoadText(prompt), &reset, nullptr, nullptr) != IDOK) {
      if (edit) GotoDlgCtrl(edit);
      return;
    }
    refusal = SizeRefusal(inches);
    if (refusal.IsEmpty()) Accept(field, inches, 0);
  }
  if (!refusal.IsEmpty()) {
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
  } else {
    // The change has to be marked here, because the rewrite by ShowFields is hidden from Typed.
    changed_ |= field;
    ShowFields(false);
  }
  if (edit) GotoDlgCtrl(edit);
}

// ---------------------------------------------------------------------------
// Copy Special

CTarnCopySpecialDlg::CTarnCopySpecialDlg(bool serverDoc, const CString& objectName, CWnd* parent)
    : CTarnSpecialDlg(IDD_TARN_COPY_SPECIAL, parent), serverDoc_(serverDoc), objectName_(objectName) {}

void CTarnCopySpecialDlg::BuildEntries(std::vector<Entry>& entries) {
  if (serverDoc_ && !objectName_.IsEmpty()) entries.push_back({objectName_, 0});
  CString name;
  // Only a document that records 3D pictures offers them.
  if (m_nMode == 1) {
    if (serverDoc_ && ReadKey("T3dview.Document", name)) {
      entries.push_back({name, 1});
    } else {
      // The fallback is written to the member, so after the dialog the caller sees that the 3D
      // mode was not available.
      m_nMode = 0;
    }
  }
  // A picture format whose key cannot be read is left out. The list may therefore end up empty, in
  // which case OnInitDialog selects nothing and keeps m_nFormat.
  if (ReadKey("StaticEnhancedMetafile", name)) entries.push_back({name, 2});
  if (ReadKey("StaticDib", name)) entries.push_back({name, 3});
}

int CTarnCopySpecialDlg::VisibilityOf(int format) const {
  switch (format) {
    case 0:
    case 1: return kShowSize;
    case 2: return kShowSize | kShowResolution;
    // The bitmap shows neither group, in keeping with CopyBitmapToClipboard, which takes its size
    // from the client area.
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Save Special

CTarnSaveSpecialDlg::CTarnSaveSpecialDlg(bool serverDoc, CWnd* parent)
    : CTarnSpecialDlg(IDD_TARN_SAVE_SPECIAL, parent), serverDoc_(serverDoc) {}

void CTarnSaveSpecialDlg::BuildEntries(std::vector<Entry>& entries) {
  if (m_nMode == 1 && serverDoc_) entries.push_back({LoadText(IDS_TARN_SPECIAL_T3D), 0});
  // These two names come from resources and need no registry key, so the list is never empty. The
  // enhanced metafile is format 1 here but 2 in Copy Special, so the numbers must not be mixed
  // between the dialogs.
  entries.push_back({LoadText(IDS_TARN_SPECIAL_EMF), 1});
  entries.push_back({LoadText(IDS_TARN_SPECIAL_BMP), 3});
}

int CTarnSaveSpecialDlg::VisibilityOf(int format) const {
  switch (format) {
    case 0: return kShowSize;
    // The resolution is offered here too, but RasterAtResolution is false for this dialog, so OnOK
    // applies no pixel limit.
    case 1: return kShowSize | kShowResolution;
    default: return 0;
  }
}
