// CStatusBar: the panes with their ids, styles, widths and texts.
#include "plat/ctrlbar.h"

#include "plat/cmdui.h"
#include "plat/debug.h"
#include "plat/frame.h"
#include "plat/resource.h"

// Keeps a vector of panes and refreshes them during idle time. OnUpdateCmdUI walks the panes and
// sends each one with a command id through CCmdUI::DoUpdate; the handler's answers come back
// through CStatusCmdUI, which writes them into the pane at m_nIndex. Changes of style or of a
// pane's whole info end in Repaint, which does nothing until the window exists, so panes can be
// set up before Create.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (count < 0 || (count > 0 && !ids)) return FALSE;
  // Built aside and moved in at the end, so a rejected call leaves the old panes in place. A count
  // of 0 is valid, even with null ids, and removes all panes.
  std::vector<Pane> panes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Pane& pane = panes[static_cast<std::size_t>(i)];
    pane.id = ids[i];
    if (pane.id == ID_SEPARATOR) continue;
    if (const char* text = plat::FindString(pane.id)) pane.text = text;
  }
  panes_ = std::move(panes);
  Repaint();
  return TRUE;
}

bool CStatusBar::ValidIndex(int index) const {
  // A bad index asserts, and the accessors then fall back to a neutral result instead of touching
  // panes_.
  const bool valid = index >= 0 && index < GetCount();
  ASSERT(valid);
  return valid;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (panes_[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  // A bad index gives the same answer as a real separator pane.
  return ValidIndex(index) ? panes_[static_cast<std::size_t>(index)].id : ID_SEPARATOR;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  // The caller's variables stay untouched on a bad index, so they need values beforehand.
  if (!ValidIndex(index)) return;
  const Pane& pane = panes_[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (!ValidIndex(index)) return;
  Pane& pane = panes_[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = width;
  Repaint();
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return ValidIndex(index) ? panes_[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (!ValidIndex(index)) return;
  panes_[static_cast<std::size_t>(index)].style = style;
  Repaint();
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
  if (!ValidIndex(index)) return FALSE;
  panes_[static_cast<std::size_t>(index)].text = text ? text : "";
  if (update) Repaint();
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return ValidIndex(index) ? panes_[static_cast<std::size_t>(index)].text : CString();
}

namespace {

// An update of one pane: its text, enabled and checked state.
class CStatusCmdUI : public CCmdUI {
 public:
  explicit CStatusCmdUI(CStatusBar& bar) : bar_(bar) {}
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    SetStyleBit(SBPS_DISABLED, !on);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    SetStyleBit(SBPS_POPOUT, check != 0);
  }
  void SetText(LPCSTR text) override {
    CCmdUI::SetText(text);
    bar_.SetPaneText(static_cast<int>(m_nIndex), text);
  }

 private:
  void SetStyleBit(UINT bit, bool set) {
    // Writes back only a real change, because each SetPaneStyle repaints and idle updates repeat.
    const UINT style = bar_.GetPaneStyle(static_cast<int>(m_nIndex));
    const UINT wanted = set ? style | bit : style & ~bit;
    if (wanted != style) bar_.SetPaneStyle(static_cast<int>(m_nIndex), wanted);
  }
  CStatusBar& bar_;
};

}  // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CStatusCmdUI ui(*this);
  ui.m_pOther = this;
  ui.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    const UINT id = panes_[static_cast<std::size_t>(i)].id;
    if (id == ID_SEPARATOR) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = id;
    // FALSE whatever the caller asked for: a pane without a handler keeps its state instead of
    // being greyed.
    ui.DoUpdate(target, FALSE);
  }
}
