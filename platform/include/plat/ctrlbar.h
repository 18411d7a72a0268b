// Control bars of a frame window: the toolbar, a row of buttons whose images
// come from one bitmap resource, and the status bar, a row of panes that show
// texts. Both keep their buttons and panes themselves, so they work with or
// without a window; once created (Create), changes that are seen repaint the
// window.
#pragma once

#include <vector>

#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/module.h"
#include "plat/rect.h"
#include "plat/wnd.h"

// The id of a separator in a toolbar's or status bar's id list.
constexpr UINT ID_SEPARATOR = 0;

// Toolbar button styles and states.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_GROUP = 0x0004;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_INDETERMINATE = 0x0200;
constexpr UINT TBBS_DISABLED = 0x0400;
constexpr UINT TBBS_PRESSED = 0x0800;

// Status bar pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x0400;
constexpr UINT SBPS_STRETCH = 0x0800;

class CFrameWnd;

// The base of the bars: a child window of the frame once created.
//
// Bars bring their buttons and panes up to date from the update handlers of
// their commands (plat/cmdui.h) in OnUpdateCmdUI; a created bar does so when
// it receives WM_IDLEUPDATECMDUI, which the application or the GUI backend
// sends to the frame's descendants (CWnd::SendMessageToDescendants) when the
// user interface is idle. The commands are routed through the bar's frame.
class PLAT_API CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  using CWnd::Create;
  // Creates the bar's window as a child of `parent`.
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0);
  // Where the bar sits when its frame lays it out inside the client area:
  // along the top (tool bars) or the bottom (status bars), and its height.
  virtual bool DocksAtBottom() const { return false; }
  virtual int BarHeight() const = 0;
  // Asks `target` for the state of every item; the base has no items.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

 protected:
  // Repaints the window, when there is one, at once.
  void Repaint();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class PLAT_API CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  struct Button {
    UINT id = ID_SEPARATOR;
    UINT style = TBBS_SEPARATOR;
    int image = -1;  // -1 for separators
  };

  // The size of a button and of its image, in pixels (23 by 22 and 16 by 15
  // unless set). Set them before loading the bitmap.
  void SetSizes(SIZE button, SIZE image);
  CSize ButtonSize() const { return buttonSize_; }
  CSize ImageSize() const { return imageSize_; }

  // Takes the bitmap resource as the strip of button images: its height must
  // be the image height and its width a whole number of images. FALSE, and
  // the previous bitmap kept, when the bitmap is missing or does not fit.
  BOOL LoadBitmap(UINT bitmapId);
  const plat::BitmapResource* Bitmap() const { return bitmap_; }
  // The images in the loaded bitmap; 0 without one.
  int ImageCount() const;

  // Replaces the buttons: one per id, ID_SEPARATOR giving a separator; the
  // other buttons take the images in order. A null `ids` gives `count`
  // separators to be set up with SetButtonInfo. FALSE, and the buttons kept,
  // when the loaded bitmap has too few images or `count` is negative.
  BOOL SetButtons(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(buttons_.size()); }
  // The index of the button with command `id`; -1 when there is none.
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  // A row of buttons with a border above and below.
  int BarHeight() const override { return buttonSize_.cy + 4; }
  // Each button is enabled (TBBS_DISABLED) and checked (TBBS_CHECKED,
  // TBBS_INDETERMINATE) by its command's update handler; with
  // `disableIfNoHandler` a button whose command nobody handles is disabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 private:
  bool ValidIndex(int index) const;

  CSize buttonSize_{23, 22};
  CSize imageSize_{16, 15};
  const plat::BitmapResource* bitmap_ = nullptr;
  std::vector<Button> buttons_;
};

class PLAT_API CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  // Replaces the panes: one per id, each showing the string resource of its
  // id (empty for ID_SEPARATOR or an id without one), normal style, width 0
  // (sized to its text). FALSE, and the panes kept, for a negative count.
  BOOL SetIndicators(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(panes_.size()); }
  // The index of the pane with `id`; -1 when there is none.
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  // Sets a pane's text; with `update` the bar repaints at once. FALSE for an
  // index that names no pane.
  BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
  // One line of the system font (16 pixels) with a border around it.
  bool DocksAtBottom() const override { return true; }
  int BarHeight() const override { return 22; }
  // Each pane's update handler sets its text, enables it (SBPS_DISABLED) and
  // checks it (SBPS_POPOUT); a pane without a handler keeps its state.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 private:
  struct Pane {
    UINT id = ID_SEPARATOR;
    UINT style = SBPS_NORMAL;
    int width = 0;
    CString text;
  };
  bool ValidIndex(int index) const;

  std::vector<Pane> panes_;
};
