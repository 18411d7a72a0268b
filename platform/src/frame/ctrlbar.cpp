// CControlBar: the window part that toolbars and status bars share, and their
// idle update.
#include "plat/ctrlbar.h"

#include "plat/frame.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM) {
  if (CFrameWnd* frame = GetParentFrame()) OnUpdateCmdUI(frame, disableIfNoHandler ? TRUE : FALSE);
  return 0;
}

BOOL CControlBar::Create(CWnd* parent, DWORD style, UINT id) {
  RECT rect{0, 0, 0, 0};
  return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

void CControlBar::Repaint() {
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}
