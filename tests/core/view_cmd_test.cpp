// The view's camera commands: the move modes with their enable and check
// rules (through the command route and the camera toolbar), camera on left,
// the reset, the status panes of the projection and view kind, and the
// camera and grid dialogs with the hooks that bracket what they change, and
// the camera menu resource.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../common/dialog_script.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "plat/resource.h"
#include "tarn/resource.h"
#include "view_fixture.h"

namespace {

using tarn_test::Enter;

using plat::headless::DialogDriver;
using tarn_test::HookCall;

constexpr DWORD kOrthoLookAt = 0x00010000;
constexpr DWORD kPerspWalk = 0x00000100;
constexpr DWORD kPerspLookAt = 0x00000040;

// The order matters: the `enabled` lists in the table below are matched to these commands by
// index.
const UINT kMoves[] = {ID_TARN_CAM_TRANSLATE, ID_TARN_CAM_ZOOM, ID_TARN_CAM_ROTATE, ID_TARN_CAM_ORBIT,
                       ID_TARN_CAM_APPROACH,  ID_TARN_CAM_WALK, ID_TARN_CAM_AIM};

// Lengths shown with two places, to see that the dialog uses the document's functions.
const char* TwoPlaces(float value) {
  // The text lives in one static buffer, so a returned pointer is good only until the next call;
  // the caller has to use or copy it before formatting another length.
  static char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

class ViewCmdTest : public tarn_test::ViewFixture {
 protected:
  ViewCmdTest() {
    // The screen is set before the view is opened, with equal sizes in both directions, so that
    // pixels are square. The hooks called while opening are then dropped, and each test sees only
    // what its own commands cause.
    plat::headless::SetScreen({1000, 1000, 254, 254, 32});
    Open(100, 100);
    doc.hooks.clear();
  }
  // Queued messages are not part of the fixture and would otherwise reach the next test. This runs
  // before the base destructor, which destroys the frame.
  ~ViewCmdTest() override { plat::ClearMessageQueue(); }

  // SendMessage returns only after the command has been handled, dialogs included, so the result
  // can be checked on the next line.
  void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
  // The enabled and checked state of a command as its update handler tells it.
  std::pair<bool, int> State(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    // The update is routed from the frame, so it reaches the active view the way a menu's or
    // toolbar's would. TRUE disables a command that has no handler, which is how 50008 comes out
    // as disabled below.
    ui.DoUpdate(frame, TRUE);
    return {ui.IsEnabled() != FALSE, ui.Check()};
  }
  // Queues the script and then sends the command that should open the dialog. The script captures
  // locals by reference, which holds because the dialog runs and ends inside Command(). The flag
  // catches a command that opens nothing, where the script's own expectations would silently be
  // skipped.
  void RunDialog(UINT id, const std::function<void(DialogDriver&)>& script, UINT command) {
    bool ran = false;
    plat::headless::ScriptDialog(id, [&](DialogDriver& d) {
      ran = true;
      script(d);
    });
    Command(command);
    EXPECT_TRUE(ran) << "the dialog did not run";
  }
};

TEST_F(ViewCmdTest, MoveCommandsAreEnabledAndCheckedByTheCurrentCamera) {
  struct Case {
    DWORD type;
    UINT command;  // given first
    std::vector<bool> enabled;  // translate, zoom, rotate, orbit, approach, walk, aim
    UINT checked;
  } cases[] = {
      {kOrthoLookAt, ID_TARN_CAM_ORBIT, {true, true, true, true, false, false, false}, ID_TARN_CAM_ORBIT},
      {kOrthoLookAt, ID_TARN_CAM_APPROACH, {true, true, true, true, false, false, false}, ID_TARN_CAM_TRANSLATE},
      {kPerspWalk, ID_TARN_CAM_WALK, {true, true, true, false, true, true, true}, ID_TARN_CAM_WALK},
      {kPerspWalk, ID_TARN_CAM_ORBIT, {true, true, true, false, true, true, true}, ID_TARN_CAM_TRANSLATE},
      {kPerspLookAt, ID_TARN_CAM_APPROACH, {true, true, true, true, true, false, false}, ID_TARN_CAM_APPROACH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << std::dec << c.command);
    view->CameraType(c.type);
    // Starts each case from a known mode. When the camera does not allow the case's command, as
    // with approach on the orthographic camera, translate must still be the checked move
    // afterwards.
    Command(ID_TARN_CAM_TRANSLATE);
    // Made after the translate command, so that it collects only the asserts raised by the command
    // under test.
    plat::AssertCapture asserts;
    Command(c.command);
    EXPECT_TRUE(asserts.Reports().empty()) << "a move the camera does not allow is not tried";
    EXPECT_EQ(view->CameraCurrent()->MoveMode(), c.checked);
    EXPECT_EQ(view->CameraDefault()->MoveMode(), ID_TARN_CAM_TRANSLATE) << "only the current camera";
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(State(kMoves[i]), std::make_pair(bool(c.enabled[static_cast<size_t>(i)]), kMoves[i] == c.checked ? 1 : 0))
          << kMoves[i];
    }
  }
  // The view's other commands are always enabled; 50008 has no handler.
  for (UINT id : {ID_TARN_CAM_RESET, ID_TARN_CAM_DIALOG, ID_TARN_GRID_DIALOG, CTarnView::kCopySpecialCommand,
                  CTarnView::kSaveSpecialCommand}) {
    EXPECT_EQ(State(id), std::make_pair(true, 0)) << id;
  }
  // With no handler to enable it, the command falls back to disabled, unlike the five above.
  EXPECT_EQ(State(50008), std::make_pair(false, 0));
  EXPECT_EQ(State(ID_TARN_CAM_LEFT_MOUSE), std::make_pair(true, 0));
  // Camera on left is a toggle of the view, not one of the camera's moves, so it is checked
  // independently of them.
  Command(ID_TARN_CAM_LEFT_MOUSE);
  EXPECT_EQ(State(ID_TARN_CAM_LEFT_MOUSE), std::make_pair(true, 1));
}

TEST_F(ViewCmdTest, TheCameraToolbarAndTheStatusPanesFollowTheCameraWhenIdle) {
  CToolBar tools;
  CStatusBar status;
  ASSERT_TRUE(tools.Create(frame));
  ASSERT_TRUE(status.Create(frame));
  // The configuration keeps pointers to these two local bars. It belongs to the fixture and
  // outlives them, so both are detached at the end of the test.
  ASSERT_EQ(config.CameraToolBar(&tools), 1);
  // The separator takes pane 0, which puts the projection (7001) at index 1 and the view kind
  // (7002) at index 2.
  const UINT panes[] = {ID_SEPARATOR, 7001, 7002};
  ASSERT_TRUE(status.SetIndicators(panes, 3));
  config.CamTypeStatus(&status, 7001, 7002);

  struct Case {
    DWORD type;
    UINT move;
    const char* projection;
    const char* kind;
  } cases[] = {
      {kOrthoLookAt, ID_TARN_CAM_ZOOM, "Ortho", "LookAt"},
      {kPerspWalk, ID_TARN_CAM_AIM, "Persp", "Walk"},
      {0x00100000, ID_TARN_CAM_TRANSLATE, "Ortho", "Isometric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    view->CameraType(c.type);
    Command(c.move);
    // No message loop runs here, so the idle update is sent by hand. Until it arrives, the panes
    // and buttons need not show the new camera and move.
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_STREQ(status.GetPaneText(1), c.projection);
    EXPECT_STREQ(status.GetPaneText(2), c.kind);
    EXPECT_EQ(status.GetPaneStyle(1) & SBPS_DISABLED, 0u);
    for (int i = 0; i < 7; ++i) {
      const UINT style = tools.GetButtonStyle(i);
      // Comparing every button with the chosen move also proves that the previous case's button
      // was unchecked again.
      EXPECT_EQ((style & TBBS_CHECKED) != 0, tools.GetItemID(i) == c.move) << i;
      // The expected state comes from the camera's own rule, so the toolbar and the camera cannot
      // disagree about which moves are allowed.
      EXPECT_EQ((style & TBBS_DISABLED) != 0, !view->CameraCurrent()->IsEnabled(tools.GetItemID(i))) << i;
    }
  }
  const UINT leftButton = static_cast<UINT>(tools.CommandToIndex(ID_TARN_CAM_LEFT_MOUSE));
  EXPECT_EQ(tools.GetButtonStyle(static_cast<int>(leftButton)) & (TBBS_CHECKED | TBBS_DISABLED), 0u);
  // Must come before `tools` and `status` go out of scope, or the configuration would be left with
  // pointers to destroyed bars.
  config.CameraToolBar(nullptr);
  config.CamTypeStatus(nullptr, -1, -1);
}

TEST_F(ViewCmdTest, ResetReturnsToTheDefaultCamera) {
  // A changed copy is set as the current camera, so the reset has a difference to undo.
  CTarnCamera moved(*view->CameraCurrent());
  moved.Target(CPoint3f(1, 2, 3));
  view->CameraCurrent(&moved, FALSE);
  // Forgets whatever setting the camera reported, leaving only the reset's own pair of hooks to
  // compare.
  doc.hooks.clear();
  Command(ID_TARN_CAM_RESET);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x1}, {"changed", 0x1}}));
  EXPECT_TRUE(*view->CameraCurrent() == *view->CameraDefault());
  EXPECT_TRUE(view->IsCameraModified());
}

TEST_F(ViewCmdTest, TheCameraDialogTakesBackTheChangedCamerasBetweenTheHooks) {
  // With this function in place a width of 5 reads "5.00", which shows that the dialog formats
  // lengths through the document.
  doc.LinearOut(&TwoPlaces);
  struct Case {
    const char* name;
    std::function<void(DialogDriver&)> script;
    // In the table the reason is 0x1 for a change to the current camera, 0x2 for the default one
    // and 0x3 for both in a single pair of hooks. An empty list means that no camera changed,
    // which holds even when OK stores a new save flag.
    std::vector<HookCall> hooks;
    float current;
    float defaultWidth;
    BOOL saveFlag;
  } cases[] = {
      {"current", [](DialogDriver& d) { Enter(d, IDC_TARN_CAM_WIDTH, "2"); d.Ok(); },
       {{"pending", 0x1}, {"changed", 0x1}}, 2.0f, 5.0f, FALSE},
      {"default", [](DialogDriver& d) { Enter(d, IDC_TARN_CAM_DEF_WIDTH, "3"); d.Ok(); },
       {{"pending", 0x2}, {"changed", 0x2}}, 5.0f, 3.0f, FALSE},
      {"both", [](DialogDriver& d) {
         Enter(d, IDC_TARN_CAM_WIDTH, "2");
         Enter(d, IDC_TARN_CAM_DEF_WIDTH, "3");
         d.Ok();
       },
       {{"pending", 0x3}, {"changed", 0x3}}, 2.0f, 3.0f, FALSE},
      {"cancelled", [](DialogDriver& d) { Enter(d, IDC_TARN_CAM_WIDTH, "2"); d.Click(IDC_TARN_CAM_SAVE_AS_DOC); d.Cancel(); },
       {}, 5.0f, 5.0f, FALSE},
      {"only the save flag", [](DialogDriver& d) { d.Click(IDC_TARN_CAM_SAVE_AS_DOC); d.Ok(); }, {}, 5.0f, 5.0f, TRUE},
  };
  // Copied once before the loop, because the pointer from CameraCurrent() leads to the camera that
  // the cases go on to change.
  const CTarnCamera original(*view->CameraCurrent());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TRUE sets the default camera along with the current one. The "cancelled" case depends on it:
    // it expects a default width of 5 right after "both" has left 3.
    view->CameraCurrent(&original, TRUE);
    doc.SaveCurAsOleCam(FALSE);
    doc.hooks.clear();
    RunDialog(IDD_TARN_CAMERA_PROPERTIES, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(IDC_TARN_CAM_WIDTH), "5.00") << "the document's length output";
      c.script(d);
    }, ID_TARN_CAM_DIALOG);
    EXPECT_EQ(doc.hooks, c.hooks);
    EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), c.current);
    EXPECT_FLOAT_EQ(view->CameraDefault()->Width(), c.defaultWidth);
    EXPECT_EQ(doc.SaveCurAsOleCam(), c.saveFlag);
  }
}

TEST_F(ViewCmdTest, TheGridDialogChangesTheViewsGridAndTellsTheDocument) {
  // Reads the first line of the grid's first plane. Each Next call hands out a reference that is
  // released at once, so the pointers used afterwards rely on the grid still holding its plane and
  // line.
  auto spacing = [&] {
    void* pos = nullptr;
    const CTarnGridPlane* plane = view->Grid()->GridPlaneNext(pos);
    plane->TarnRelease();
    void* linePos = nullptr;
    const CTarnGridLine* line = plane->GridLineNext(linePos);
    line->TarnRelease();
    return line->MajorSpacing();
  };
  // The cancelled run comes first and also fixes the starting spacing at 1, so the 2 found after
  // OK can only come from the second run.
  RunDialog(IDD_TARN_GRID, [](DialogDriver& d) {
    Enter(d, IDC_TARN_GRID_SPACING_X, "2");
    d.Cancel();
  }, ID_TARN_GRID_DIALOG);
  EXPECT_TRUE(doc.hooks.empty());
  EXPECT_FLOAT_EQ(spacing(), 1.0f);

  // Validated and marked unmodified beforehand, so that the checks after OK show what the dialog
  // did and not what opening the view left behind.
  view->ValidateRect(nullptr);
  doc.SetModifiedFlag(FALSE);
  RunDialog(IDD_TARN_GRID, [](DialogDriver& d) {
    Enter(d, IDC_TARN_GRID_SPACING_X, "2");
    d.Ok();
  }, ID_TARN_GRID_DIALOG);
  // The grid hook carries no reason; the recorder stores 0 for it.
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"grid", 0}}));
  EXPECT_FLOAT_EQ(spacing(), 2.0f);
  EXPECT_TRUE(view->IsInvalid());
  EXPECT_TRUE(doc.IsModified()) << "the grid became the environment's OLE grid";
}

TEST(CameraMenu, GroupsTheCameraCommandsByKindOfCameraAndTheirPromptsAreStrings) {
  const plat::MenuResource* menu = plat::FindMenu(IDR_TARN_CAMERA_MENU);
  ASSERT_NE(menu, nullptr);
  // The lists are compared in order, so 50012 has to stand exactly where each popup shows it,
  // before 50002.
  const std::vector<UINT> flat = {50000, 50001, 50012, 50002, 50003, 50004};
  const std::vector<UINT> turning = {50000, 50001, 50005, 50012, 50002, 50003, 50004};
  struct Popup {
    const char* text;
    std::vector<UINT> ids;
  } expected[] = {
      {"orthographic", flat},
      {"iso", flat},
      {"orth_gen", {50000, 50001, 50005, 50006, 50012, 50002, 50003, 50004}},
      {"axon", turning},
      {"obl", turning},
      {"cab", turning},
      {"look", {50000, 50001, 50006, 50007, 50012, 50002, 50003, 50004}},
      {"walk", {50000, 50001, 50008, 50009, 50010, 50012, 50002, 50003, 50004}},
      {"misc_trash", {50011, 50013, 50014, 50015, 50016, 50022}},
      {"rend_env", {50017, 50018, 50019, 50020, 50021}},
  };
  // Fatal on purpose: the loop indexes `expected` by the menu's popup number, and a longer menu
  // would read past its end.
  ASSERT_EQ(menu->popupCount, std::size(expected));
  for (std::size_t p = 0; p < menu->popupCount; ++p) {
    const plat::MenuPopupResource& popup = menu->popups[p];
    SCOPED_TRACE(popup.text);
    EXPECT_STREQ(popup.text, expected[p].text);
    std::vector<UINT> ids;
    for (std::size_t i = 0; i < popup.itemCount; ++i) {
      ids.push_back(popup.items[i].id);
      EXPECT_NE(std::string(popup.items[i].text), "");
    }
    EXPECT_EQ(ids, expected[p].ids);
  }
  for (UINT id = 50000; id <= 50012; ++id) {
    if (id == 50011) continue;  // a status pane
    EXPECT_NE(plat::FindString(id), nullptr) << id;
  }
  // By the MFC convention the part before the line break is the status bar prompt and the part
  // after it the tooltip.
  EXPECT_STREQ(plat::FindString(50008), "Set camera to turn camera mode mode\nTurn camera");
  EXPECT_EQ(plat::FindMenu(501), nullptr);
}

}  // namespace
