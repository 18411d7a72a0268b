// CCmdUI: how a menu item, toolbar button or status-bar pane learns its state
// from the command targets. Whoever shows the item makes a CCmdUI for it and
// asks the targets (DoUpdate); the update handler of the item's command
// (ON_UPDATE_COMMAND_UI in a message map) enables, checks or names it. The
// plain CCmdUI keeps what it was told (a menu or a backend reads it back);
// the toolbar's and the status bar's apply it to their button or pane.
//
//   BEGIN_MESSAGE_MAP(CMyView, CView)
//     ON_UPDATE_COMMAND_UI(ID_ZOOM, OnUpdateZoom)
//   END_MESSAGE_MAP()
//   void CMyView::OnUpdateZoom(CCmdUI* ui) { ui->Enable(canZoom_); ui->SetCheck(zooming_); }
#pragma once

#include "plat/cmdtarget.h"
#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/msgmap.h"

class CWnd;

// The notification codes of command routing (OnCmdMsg).
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg when it is only asked whether a target handles a command
// (handlerInfo non-null): the target that would, and nothing runs.
struct PLAT_API AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
};

class PLAT_API CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;
  CCmdUI(const CCmdUI&) = delete;
  CCmdUI& operator=(const CCmdUI&) = delete;

  UINT m_nID = 0;               // the item's command
  UINT m_nIndex = 0;            // its place in the bar or menu
  UINT m_nIndexMax = 0;         // the number of items there
  CWnd* m_pOther = nullptr;        // the bar the item belongs to; null for others
  BOOL m_bEnableChanged = FALSE;   // Enable was called during this update
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(LPCSTR text);
  // The handler lets the next target in the route answer as well.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes the update to `target` (OnCmdMsg with CN_UPDATE_COMMAND_UI); TRUE
  // when a handler answered. With `disableIfNoHandler`, an item whose handler
  // did not enable it and whose command no target handles is disabled.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  // What the handlers said.
  BOOL IsEnabled() const { return enabled_; }
  int Check() const { return check_; }
  const CString& Text() const { return text_; }
  BOOL HasText() const { return hasText_; }

 private:
  BOOL enabled_ = TRUE;
  int check_ = 0;
  CString text_;
  BOOL hasText_ = FALSE;
};

#define ON_UPDATE_COMMAND_UI(id, fn)                                                        \
  {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
   [](TARN_MSG_PARAMS) -> LRESULT {                                                         \
     TARN_MSG_SELF->fn(reinterpret_cast<CCmdUI*>(lp_));                                     \
     return 0;                                                                              \
   }},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                         \
  {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(first), static_cast<UINT>(last), \
   [](TARN_MSG_PARAMS) -> LRESULT {                                                         \
     TARN_MSG_SELF->fn(reinterpret_cast<CCmdUI*>(lp_));                                     \
     return 0;                                                                              \
   }},
