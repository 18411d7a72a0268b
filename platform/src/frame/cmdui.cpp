// CCmdUI: the state an update handler gives an item, and the routing of an
// update through the command targets.
#include "plat/cmdui.h"

void CCmdUI::Enable(BOOL on) {
  enabled_ = on ? TRUE : FALSE;
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) { check_ = check; }

void CCmdUI::SetText(LPCSTR text) {
  text_ = text ? text : "";
  hasText_ = TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (!target) return FALSE;
  m_bEnableChanged = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info;
    if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
  }
  return handled;
}
