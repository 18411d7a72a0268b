// CToolBar: the buttons, their images from a bitmap strip, their styles.
#include "plat/ctrlbar.h"

#include "plat/cmdui.h"
#include "plat/debug.h"
#include "plat/frame.h"
#include "plat/resource.h"

// Keeps the buttons and the bitmap strip their pictures come from, and lets idle updates set their
// styles. SetSizes fixes the image size that LoadBitmap and ImageCount divide by, so it belongs
// before LoadBitmap, and SetButtons checks its image numbers against a strip loaded earlier. On
// idle, OnUpdateCmdUI routes each non-separator button through DoUpdate, and CToolCmdUI turns the
// answers into style bits.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

void CToolBar::SetSizes(SIZE button, SIZE image) {
  ASSERT(button.cx > 0 && button.cy > 0 && image.cx > 0 && image.cy > 0);
  // The image width is a divisor elsewhere, so a zero must not get in; the old sizes stay.
  if (button.cx <= 0 || button.cy <= 0 || image.cx <= 0 || image.cy <= 0) return;
  buttonSize_ = button;
  imageSize_ = image;
}

BOOL CToolBar::LoadBitmap(UINT bitmapId) {
  const plat::BitmapResource* bitmap = plat::FindBitmap(bitmapId);
  // The strip must hold whole images: with images 16 wide, a width of 64 gives 4 images, while 70
  // leaves 6 over and is refused.
  if (!bitmap || bitmap->height != imageSize_.cy || bitmap->width <= 0 || bitmap->width % imageSize_.cx != 0)
    return FALSE;
  bitmap_ = bitmap;
  Repaint();
  return TRUE;
}

int CToolBar::ImageCount() const { return bitmap_ ? bitmap_->width / imageSize_.cx : 0; }

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (count < 0) return FALSE;
  std::vector<Button> buttons(static_cast<std::size_t>(count));
  int image = 0;
  // Null ids make count entries with Button's default values, to be filled in through
  // SetButtonInfo.
  if (ids) {
    for (int i = 0; i < count; ++i) {
      Button& button = buttons[static_cast<std::size_t>(i)];
      button.id = ids[i];
      if (button.id == ID_SEPARATOR) continue;
      button.style = TBBS_BUTTON;
      // Separators use up no image: for the ids 10, ID_SEPARATOR, 11 the buttons get images 0 and
      // 1.
      button.image = image++;
    }
  }
  // Checked before the move, so a list needing more images than the strip has leaves the old
  // buttons. Without a bitmap there is nothing to check against.
  if (bitmap_ && image > ImageCount()) return FALSE;
  buttons_ = std::move(buttons);
  Repaint();
  return TRUE;
}

bool CToolBar::ValidIndex(int index) const {
  const bool valid = index >= 0 && index < GetCount();
  ASSERT(valid);
  return valid;
}

int CToolBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (buttons_[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

UINT CToolBar::GetItemID(int index) const {
  return ValidIndex(index) ? buttons_[static_cast<std::size_t>(index)].id : ID_SEPARATOR;
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  if (!ValidIndex(index)) return;
  const Button& button = buttons_[static_cast<std::size_t>(index)];
  id = button.id;
  style = button.style;
  image = button.image;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  if (!ValidIndex(index)) return;
  buttons_[static_cast<std::size_t>(index)] = Button{id, style, image};
  Repaint();
}

UINT CToolBar::GetButtonStyle(int index) const {
  return ValidIndex(index) ? buttons_[static_cast<std::size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  if (!ValidIndex(index)) return;
  buttons_[static_cast<std::size_t>(index)].style = style;
  Repaint();
}

namespace {

// An update of one button: its enabled and checked state.
class CToolCmdUI : public CCmdUI {
 public:
  explicit CToolCmdUI(CToolBar& bar) : bar_(bar) {}
  void Enable(BOOL on) override {
    // The base call sets m_bEnableChanged. Without it DoUpdate would take the handler as silent
    // and could disable a button that was just enabled.
    CCmdUI::Enable(on);
    const UINT style = bar_.GetButtonStyle(static_cast<int>(m_nIndex));
    const UINT wanted = on ? style & ~TBBS_DISABLED : style | TBBS_DISABLED;
    if (wanted != style) bar_.SetButtonStyle(static_cast<int>(m_nIndex), wanted);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    const UINT style = bar_.GetButtonStyle(static_cast<int>(m_nIndex));
    // Both bits are cleared first, so the two states exclude each other; a check other than 1 or 2
    // leaves the button plain.
    UINT wanted = style & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1) wanted |= TBBS_CHECKED;
    if (check == 2) wanted |= TBBS_INDETERMINATE;
    if (wanted != style) bar_.SetButtonStyle(static_cast<int>(m_nIndex), wanted);
  }

 private:
  CToolBar& bar_;
};

}  // namespace

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI ui(*this);
  ui.m_pOther = this;
  ui.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    const Button& button = buttons_[static_cast<std::size_t>(i)];
    // Tested by style and not by id, so a change made through SetButtonStyle or SetButtonInfo
    // decides whether the button takes part.
    if (button.style & TBBS_SEPARATOR) continue;
    // Index and id must be set before DoUpdate, since the overrides find their button through
    // m_nIndex.
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = button.id;
    ui.DoUpdate(target, disableIfNoHandler);
  }
}
