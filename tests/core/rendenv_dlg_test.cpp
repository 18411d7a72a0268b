// The render environment's database dialogs through the headless driver: the
// members listed in order with their objects, "&Open..." enabled by a
// selection, the commands' enabled states, a member's dialog that reports a
// change, and the flag that shows no dialog. The commands themselves are in
// rendenv_db_commands_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using plat::headless::DialogDriver;
constexpr int kList = IDC_TARN_DB_LIST;

// A material whose own dialog reports a change (and counts its runs).
class CChangingMaterial : public CTarnMaterial {
 public:
  BOOL Dialogue(DWORD flags) override {
    ++runs;
    lastFlags = flags;
    return TRUE;
  }
  int runs = 0;
  DWORD lastFlags = 0;
};

class DatabaseDialogTest : public tarn_test::ConfigFixture {
 protected:
  DatabaseDialogTest() {
    changing = new CChangingMaterial;
    changing->Name("glossy");
    env.MaterialNew(changing);
  }
  CTarnRenderEnv env;
  CChangingMaterial* changing;
};

TEST_F(DatabaseDialogTest, ListsTheMembersAndOpensTheSelectedOne) {
  bool ran = false;
  plat::headless::ScriptDialog(IDD_TARN_MATERIAL_DB, [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.Title(), "Material Database");
    EXPECT_EQ(d.Text(IDC_TARN_DB_LABEL), "Material:");
    EXPECT_EQ(d.Items(kList),
              (std::vector<std::string>{"axis, world", "gridlines, major", "gridlines, minor", "default", "glossy"}));
    EXPECT_EQ(d.ItemData(kList, 4), reinterpret_cast<DWORD_PTR>(static_cast<CTarnNamedObj*>(changing)));
    EXPECT_EQ(d.CurSel(kList), -1);
    EXPECT_FALSE(d.Enabled(IDC_TARN_DB_OPEN));
    for (int command : {IDC_TARN_DB_NEW, IDC_TARN_DB_COPY, IDC_TARN_DB_DELETE, IDC_TARN_DB_RENAME})
      EXPECT_TRUE(d.Visible(command)) << command;

    d.Choose(kList, "glossy");
    EXPECT_TRUE(d.Enabled(IDC_TARN_DB_OPEN));
    d.Click(IDC_TARN_DB_OPEN);
    EXPECT_EQ(changing->runs, 1);
    d.DoubleClick(kList, 4);
    EXPECT_EQ(changing->runs, 2);
    d.Ok();
  });
  EXPECT_TRUE(env.MaterialDialogue(0x0010));
  EXPECT_TRUE(ran);
  EXPECT_EQ(changing->lastFlags, 0x0010u) << "the list dialog's flags are passed on";
}

TEST_F(DatabaseDialogTest, AChangeIsReportedOnlyWithOk) {
  plat::headless::ScriptDialog(IDD_TARN_MATERIAL_DB, [&](DialogDriver& d) {
    d.Choose(kList, "glossy");
    d.Click(IDC_TARN_DB_OPEN);
    d.Cancel();
  });
  EXPECT_FALSE(env.MaterialDialogue(0));
  EXPECT_EQ(changing->runs, 1);

  // OK without a change: the default material's own dialog changes nothing.
  plat::headless::ScriptDialog(IDD_TARN_MATERIAL_DB, [&](DialogDriver& d) { d.Ok(); });
  EXPECT_FALSE(env.MaterialDialogue(0));

  // Flag 0x0020 shows no dialog at all.
  EXPECT_FALSE(env.MaterialDialogue(0x0020));
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}

TEST_F(DatabaseDialogTest, CommandsFollowTheSelectionAndTheFlags) {
  // What the selected member itself does not allow (the locked "default", a
  // member held elsewhere) stays enabled and is refused with a message.
  const CTarnMaterial* held = env.MaterialGet("glossy");
  struct Case {
    DWORD flags;
    const char* select;  // null: no selection
    bool newOn, copyOn, deleteOn, renameOn;
  };
  const Case cases[] = {
      {0, nullptr, true, false, false, false},
      {0, "glossy", true, true, true, true},
      {0, "default", true, true, true, true},
      {CTarnRenderEnv::kDlgNoNew, "glossy", false, false, true, true},
      {CTarnRenderEnv::kDlgNoDelete, "glossy", true, true, false, true},
      {CTarnRenderEnv::kDlgNoRename, "glossy", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select ? c.select : "none");
    plat::headless::ScriptDialog(IDD_TARN_MATERIAL_DB, [&](DialogDriver& d) {
      if (c.select) d.Choose(kList, c.select);
      EXPECT_EQ(d.Enabled(IDC_TARN_DB_NEW), c.newOn);
      EXPECT_EQ(d.Enabled(IDC_TARN_DB_COPY), c.copyOn);
      EXPECT_EQ(d.Enabled(IDC_TARN_DB_DELETE), c.deleteOn);
      EXPECT_EQ(d.Enabled(IDC_TARN_DB_RENAME), c.renameOn);
      d.Cancel();
    });
    EXPECT_FALSE(env.MaterialDialogue(c.flags));
  }
  held->TarnRelease();
}

TEST_F(DatabaseDialogTest, TheOtherKindsHaveTheirOwnDialogs) {
  env.CameraNew("front")->TarnRelease();
  env.GridNew("floor")->TarnRelease();
  struct Case {
    UINT id;
    const char* title;
    const char* label;
    BOOL (CTarnRenderEnv::*run)(DWORD);
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {IDD_TARN_CAMERA_DB, "Camera Database", "Camera:", &CTarnRenderEnv::CameraDialogue, {"front"}},
      {IDD_TARN_LIGHT_DB, "Light Database", "Light:", &CTarnRenderEnv::LightDialogue, {}},
      {IDD_TARN_GRID_DB, "Grid Database", "Grid:", &CTarnRenderEnv::GridDialogue, {"floor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    plat::headless::ScriptDialog(c.id, [&](DialogDriver& d) {
      EXPECT_EQ(d.Title(), c.title);
      EXPECT_EQ(d.Text(IDC_TARN_DB_LABEL), c.label);
      EXPECT_EQ(d.Items(kList), c.items);
      if (!c.items.empty()) {
        d.Choose(kList, 0);
        d.Click(IDC_TARN_DB_OPEN);  // a camera's or grid's own dialog reports no change
      }
      d.Ok();
    });
    EXPECT_FALSE((env.*c.run)(0));
  }
}

}  // namespace
