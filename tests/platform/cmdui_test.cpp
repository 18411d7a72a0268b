// Update handlers: a CCmdUI routed through a frame to its view and document
// (answers, passing on, the probe for a command handler), and the toolbar
// and status bar bringing their buttons and panes up to date when idle.
#include <gtest/gtest.h>

#include "plat/afx.h"
#include "plat/headless.h"

namespace {

constexpr UINT kZoom = 41001;      // view: update handler and command
constexpr UINT kSave = 41002;      // document: command only
constexpr UINT kOrphan = 41003;    // nobody
constexpr UINT kShared = 41004;    // view passes on, document answers
constexpr UINT kPane = 41005;      // view: sets the pane's text
constexpr UINT kQuietPane = 41006; // nobody

// Handles kSave without an update handler, so asking about kSave must fall back to looking for the
// command handler. The saves counter shows whether that look ran OnSave.
class UpdateDoc : public CDocument {
  DECLARE_DYNCREATE(UpdateDoc)

 public:
  // The document is a member of the fixture, so the framework must not delete it when its last
  // view goes.
  UpdateDoc() { m_bAutoDelete = FALSE; }
  int saves = 0;
  void OnSave() { ++saves; }
  void OnUpdateShared(CCmdUI* ui) { ui->SetText("from the document"); }

 protected:
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(UpdateDoc, CDocument)
BEGIN_MESSAGE_MAP(UpdateDoc, CDocument)
  ON_COMMAND(kSave, OnSave)
  ON_UPDATE_COMMAND_UI(kShared, OnUpdateShared)
END_MESSAGE_MAP()

class UpdateView : public CView {
  DECLARE_DYNCREATE(UpdateView)

 public:
  // The frame creates the view from its runtime class, so the tests steer it through statics.
  // These outlive a test, which is why the fixture resets them.
  static inline BOOL canZoom = TRUE;
  static inline int zooming = 0;
  void OnDraw(CDC*) override {}
  void OnZoom() {}
  void OnUpdateZoom(CCmdUI* ui) {
    ui->Enable(canZoom);
    ui->SetCheck(zooming);
  }
  // Without this call the view's map entry would count as the answer and the document's handler
  // would not be reached.
  void OnUpdateShared(CCmdUI* ui) { ui->ContinueRouting(); }
  void OnUpdatePane(CCmdUI* ui) { ui->SetText(zooming ? "Zoom" : "Still"); }

 protected:
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(UpdateView, CView)
BEGIN_MESSAGE_MAP(UpdateView, CView)
  ON_COMMAND(kZoom, OnZoom)
  ON_UPDATE_COMMAND_UI(kZoom, OnUpdateZoom)
  ON_UPDATE_COMMAND_UI(kShared, OnUpdateShared)
  ON_UPDATE_COMMAND_UI(kPane, OnUpdatePane)
END_MESSAGE_MAP()

class CmdUITest : public ::testing::Test {
 protected:
  CmdUITest() {
    UpdateView::canZoom = TRUE;
    UpdateView::zooming = 0;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(UpdateView);
    context.m_pCurrentDoc = &doc;
    // Held by a plain pointer and never deleted here: a CFrameWnd deletes itself once its window
    // is destroyed.
    frame = new CFrameWnd;
    EXPECT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, &context));
    frame->InitialUpdateFrame(&doc, FALSE);
  }
  // This body runs before the members are destroyed, so the document and the headless scope are
  // still there while the frame and its view close.
  ~CmdUITest() override {
    frame->DestroyWindow();
    plat::ClearMessageQueue();
  }
  plat::headless::Scope headless;
  UpdateDoc doc;
  CFrameWnd* frame = nullptr;
};

TEST_F(CmdUITest, AnUpdateIsAnsweredAlongTheRouteOfItsCommand) {
  struct Case {
    UINT id;
    BOOL disableIfNoHandler;
    // Whether an update handler answered is separate from the enabled state. For kShared the
    // document sets only the text and never calls Enable, so DoUpdate returns TRUE, yet the
    // missing command handler still leaves the item disabled.
    BOOL handled;
    BOOL enabled;
    const char* text;
  } cases[] = {
      {kZoom, TRUE, TRUE, TRUE, ""},
      {kSave, TRUE, FALSE, TRUE, ""},    // no update handler, but the command is handled
      {kOrphan, TRUE, FALSE, FALSE, ""}, // nobody handles it
      {kOrphan, FALSE, FALSE, TRUE, ""},
      {kShared, TRUE, TRUE, FALSE, "from the document"},  // passed on; nobody handles the command itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new CCmdUI for each case, so text or a disabled state from one row cannot leak into the
    // next.
    CCmdUI ui;
    ui.m_nID = c.id;
    EXPECT_EQ(ui.DoUpdate(frame, c.disableIfNoHandler), c.handled);
    EXPECT_EQ(ui.IsEnabled(), c.enabled);
    EXPECT_STREQ(ui.Text(), c.text);
  }
  CCmdUI ui;
  ui.m_nID = kZoom;
  // kZoom also has a command handler, so a probe that overrode the update handler's Enable(FALSE)
  // would show here as an enabled item.
  UpdateView::canZoom = FALSE;
  UpdateView::zooming = 1;
  ui.DoUpdate(frame, TRUE);
  EXPECT_FALSE(ui.IsEnabled()) << "the handler's answer stands";
  EXPECT_EQ(ui.Check(), 1);
  EXPECT_EQ(doc.saves, 0) << "asking for a handler runs none";
  EXPECT_FALSE(ui.DoUpdate(nullptr, TRUE));
}

TEST_F(CmdUITest, IdleBarsTakeTheStateOfTheirButtonsAndPanes) {
  CToolBar tools;
  CStatusBar status;
  ASSERT_TRUE(tools.Create(frame));
  ASSERT_TRUE(status.Create(frame));
  // The separator takes an index too, so kSave is button 2 and kOrphan is button 3.
  const UINT buttons[] = {kZoom, ID_SEPARATOR, kSave, kOrphan};
  ASSERT_TRUE(tools.SetButtons(buttons, 4));
  const UINT panes[] = {ID_SEPARATOR, kPane, kQuietPane};
  ASSERT_TRUE(status.SetIndicators(panes, 3));
  status.SetPaneText(2, "kept");

  UpdateView::zooming = 1;
  // TRUE asks the bars to disable items that have no command handler. The toolbar does so for
  // kOrphan, while the status bar leaves its quiet pane alone.
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_EQ(tools.GetButtonStyle(0), TBBS_BUTTON | TBBS_CHECKED);
  EXPECT_EQ(tools.GetButtonStyle(1), TBBS_SEPARATOR);
  EXPECT_EQ(tools.GetButtonStyle(2), TBBS_BUTTON);
  EXPECT_EQ(tools.GetButtonStyle(3), TBBS_BUTTON | TBBS_DISABLED);
  EXPECT_STREQ(status.GetPaneText(1), "Zoom");
  EXPECT_EQ(status.GetPaneStyle(1), SBPS_NORMAL);
  EXPECT_STREQ(status.GetPaneText(2), "kept");
  EXPECT_EQ(status.GetPaneStyle(2), SBPS_NORMAL) << "a pane without a handler is not disabled";

  UpdateView::canZoom = FALSE;
  // A check value of 2 is the indeterminate state. It is also nonzero, so the pane's text stays
  // "Zoom".
  UpdateView::zooming = 2;
  // With FALSE, items without a handler are left as they are, so kOrphan keeps the disabled style
  // from the pass before.
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE);
  EXPECT_EQ(tools.GetButtonStyle(0), TBBS_BUTTON | TBBS_DISABLED | TBBS_INDETERMINATE);
  EXPECT_EQ(tools.GetButtonStyle(3), TBBS_BUTTON | TBBS_DISABLED) << "not enabled again without a handler";
  EXPECT_STREQ(status.GetPaneText(1), "Zoom");
  UpdateView::zooming = 0;
  // Called directly, so only the status bar is updated and the toolbar keeps its last state.
  status.OnUpdateCmdUI(frame, TRUE);
  EXPECT_STREQ(status.GetPaneText(1), "Still");
}

}  // namespace
