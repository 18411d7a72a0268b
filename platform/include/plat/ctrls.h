// The control classes of dialogs: statics, buttons (push, default, check box,
// group box), bitmap buttons whose faces are bitmap resources loaded by name,
// edits, drop-down lists (combo boxes) with item data, list boxes and sliders.
// Each is a thin object over its window: the state lives with the window's
// class, so that a control reached through GetDlgItem and a member bound with
// DDX_Control see the same thing.
#pragma once

#include "plat/export.h"
#include "plat/module.h"
#include "plat/wnd.h"

class PLAT_API CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
};

class PLAT_API CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};

class PLAT_API CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)

 public:
  enum Face { up = 0, down = 1, focus = 2, disabled = 3 };

  // The faces by resource name; the up face is required (FALSE without it).
  BOOL LoadBitmaps(LPCSTR upName, LPCSTR downName = nullptr, LPCSTR focusName = nullptr,
                   LPCSTR disabledName = nullptr);
  BOOL LoadBitmaps(UINT upId, UINT downId = 0, UINT focusId = 0, UINT disabledId = 0);
  // Binds the dialog's button `id` and loads the faces named by its caption
  // with "U", "D", "F" and "X" appended ("KEYPAD": "KEYPADU", "KEYPADD", ...).
  BOOL AutoLoad(UINT id, CWnd* parent);
  // Resizes the button to its up face.
  void SizeToContent();
  const plat::BitmapResource* Bitmap(Face face) const { return faces_[face]; }

 private:
  const plat::BitmapResource* faces_[4] = {nullptr, nullptr, nullptr, nullptr};
};

class PLAT_API CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  // Offsets are byte positions of the UTF-8 text; -1 as the end means the end
  // of the text, -1 as the start removes the selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
  void LimitText(int maxChars = 0);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
};

class PLAT_API CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SelectString(int startAfter, LPCSTR prefix);
};

class PLAT_API CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SelectString(int startAfter, LPCSTR prefix);
};

class PLAT_API CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  int GetPos() const;
  // Clamped to the range.
  void SetPos(int position);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void GetRange(int& minValue, int& maxValue) const;
  void SetRange(int minValue, int maxValue, BOOL redraw = FALSE);
  void SetRangeMin(int minValue, BOOL redraw = FALSE);
  void SetRangeMax(int maxValue, BOOL redraw = FALSE);
  void SetTicFreq(int frequency);
  int SetPageSize(int size);
  int SetLineSize(int size);
};
