// CControlBar: the window part that toolbars and status bars share.
#include "plat/ctrlbar.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BOOL CControlBar::Create(CWnd* parent, DWORD style, UINT id) {
  RECT rect{0, 0, 0, 0};
  return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

void CControlBar::Repaint() {
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}
