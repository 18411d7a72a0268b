// The view's Copy Special and Save Special dialogs (one layout): the format
// list, the picture's size in inches and the resolution, each field with its
// keypad. Only the fields the user typed into are taken over (when they lose
// the focus, on OK and when their keypad returns), and a refused value keeps
// its field focused and the dialog open. Choosing a format applies its
// visibility (the size group, the resolution group) and forgets what was
// typed.
#pragma once

#include <vector>

#include "plat/ctrls.h"
#include "plat/dialog.h"

class CTarnSpecialDlg : public CDialog {
  DECLARE_DYNAMIC(CTarnSpecialDlg)

 public:
  // Changed-field bits.
  static constexpr WORD kWidth = 0x1;
  static constexpr WORD kHeight = 0x2;
  static constexpr WORD kResolution = 0x4;
  // Visibility bits.
  static constexpr int kShowSize = 0x1;
  static constexpr int kShowResolution = 0x4;
  // The bounds of what is offered: the resolution above 10 and at most
  // kMaxDpi; the size above 1/2540 inch (one HIMETRIC unit) and at most
  // kMaxInches a side; and a raster made at the resolution at most
  // kMaxPixels a side.
  static constexpr int kMinDpi = 10;
  static constexpr int kMaxDpi = 2400;
  static constexpr float kMaxInches = 100.0f;
  static constexpr int kMaxPixels = 8192;

  struct Entry {
    CString text;
    int format;
  };

  CTarnSpecialDlg(UINT templateId, CWnd* parent);

  // Set before the dialog opens; read after OK.
  int m_nFormat = -1;
  int m_nMode = 0;
  CSize m_size{10160, 10160};  // HIMETRIC
  int m_nDpi = 100;

  const std::vector<Entry>& Entries() const { return entries_; }
  int Visibility() const { return visibility_; }
  WORD ChangedMask() const { return changed_; }
  float WidthInches() const { return width_; }
  float HeightInches() const { return height_; }

 protected:
  // The entries the dialog offers (the mode may change while they are built).
  virtual void BuildEntries(std::vector<Entry>& entries) = 0;
  // The visibility bits of a format.
  virtual int VisibilityOf(int format) const = 0;
  // Whether a format makes a raster at the dialog's resolution of the size.
  virtual bool RasterAtResolution(int format) const = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  afx_msg void OnFormatChosen();
  afx_msg void OnWidthChange() { Typed(kWidth); }
  afx_msg void OnHeightChange() { Typed(kHeight); }
  afx_msg void OnDpiChange() { Typed(kResolution); }
  afx_msg void OnWidthSetFocus() { SelectAll(kWidth); }
  afx_msg void OnHeightSetFocus() { SelectAll(kHeight); }
  afx_msg void OnDpiSetFocus() { SelectAll(kResolution); }
  afx_msg void OnWidthKillFocus() { TakeOver(kWidth); }
  afx_msg void OnHeightKillFocus() { TakeOver(kHeight); }
  afx_msg void OnDpiKillFocus() { TakeOver(kResolution); }
  afx_msg void OnWidthKeypad() { RunKeypad(kWidth); }
  afx_msg void OnHeightKeypad() { RunKeypad(kHeight); }
  afx_msg void OnDpiKeypad() { RunKeypad(kResolution); }
  DECLARE_MESSAGE_MAP()

 private:
  static int EditId(WORD field);
  // The message that refuses a value of a field; empty when it is accepted.
  CString SizeRefusal(float inches) const;
  CString DpiRefusal(int dpi) const;
  // The message that refuses the size and resolution together.
  CString PixelRefusal(float width, float height, int dpi) const;
  void Accept(WORD field, float inches, int dpi);
  void ShowFields(bool trace);
  void ApplyFormat(int format);

  void Typed(WORD field);
  void SelectAll(WORD field);
  void TakeOver(WORD field);
  void RunKeypad(WORD field);

  std::vector<Entry> entries_;
  int visibility_ = 0;
  float width_ = 4.0f;
  float height_ = 4.0f;
  WORD typed_ = 0;    // fields typed into and not yet taken over
  WORD changed_ = 0;  // the changed-field mask
  WORD readMask_ = 0;
  bool showing_ = false;
  CBitmapButton widthKeypad_;
  CBitmapButton heightKeypad_;
  CBitmapButton dpiKeypad_;
};

// Copy Special: formats 0 embedded object (an OLE server document, when its
// template names a file type), 1 3D metafile (an OLE server document, when
// "T3dview.Document" is registered), 2 enhanced metafile, 3 bitmap, named by
// the registry's picture-format keys.
class CTarnCopySpecialDlg : public CTarnSpecialDlg {
  DECLARE_DYNAMIC(CTarnCopySpecialDlg)

 public:
  // `serverDoc`: the document records 3D pictures; `objectName`: the
  // template's file type name (empty: none).
  CTarnCopySpecialDlg(bool serverDoc, const CString& objectName, CWnd* parent = nullptr);

 protected:
  void BuildEntries(std::vector<Entry>& entries) override;
  int VisibilityOf(int format) const override;
  bool RasterAtResolution(int format) const override { return format == 2; }

 private:
  bool serverDoc_;
  CString objectName_;
};

// Save Special: formats 0 the T3D file (an OLE server document), 1 the
// enhanced metafile file, 3 the bitmap file.
class CTarnSaveSpecialDlg : public CTarnSpecialDlg {
  DECLARE_DYNAMIC(CTarnSaveSpecialDlg)

 public:
  explicit CTarnSaveSpecialDlg(bool serverDoc, CWnd* parent = nullptr);

 protected:
  void BuildEntries(std::vector<Entry>& entries) override;
  int VisibilityOf(int format) const override;
  bool RasterAtResolution(int) const override { return false; }

 private:
  bool serverDoc_;
};
