// The database dialogs' commands through the headless driver: New, Copy,
// Delete and Rename working on the environment's collections, their
// refusals as message boxes that name the member, the name dialog that keeps
// a refused name open, and Open running the member's own properties dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../common/dialog_script.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using plat::headless::DialogDriver;
// The material, camera, light and grid dialogs are all driven through these same control
// identifiers.
constexpr int kList = IDC_TARN_DB_LIST;
constexpr int kNameEdit = IDC_TARN_DB_NAME_EDIT;

// The materials a new environment already has, in list order. Members added later follow them, so
// the fixture's \"glossy\" has index 4 and the next new material index 5.
const std::vector<std::string> kDefaults = {"axis, world", "gridlines, major", "gridlines, minor", "default"};

// Takes `names` by value, so the shared default list is not changed by the insertion.
std::vector<std::string> With(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

// A test queues scripts for dialogs and then runs the database dialog, which plays them while it
// is open. A script for a nested dialog must be queued before the click that opens it.
class DatabaseCommandTest : public tarn_test::ConfigFixture {
 protected:
  // MaterialNew hands back a reference. Releasing it leaves the collection as the only holder;
  // otherwise \"glossy\" would count as in use and could not be deleted.
  DatabaseCommandTest() { env.MaterialNew("glossy")->TarnRelease(); }

  // Runs the material database with `script`; the dialog's result.
  BOOL RunMaterials(const std::function<void(DialogDriver&)>& script, DWORD flags = 0) {
    plat::headless::ScriptDialog(IDD_TARN_MATERIAL_DB, script);
    const BOOL result = env.MaterialDialogue(flags);
    // A script left in the queue means that an expected dialog never opened, and it could
    // otherwise be played by a later one.
    EXPECT_EQ(plat::headless::PendingDialogScripts(), 0) << "a dialog did not run";
    return result;
  }

  // The next name dialog: what it shows is kept in `shown`; `typed` (null:
  // the proposed name stays) is entered and confirmed with OK, or the dialog
  // is cancelled when `typed` is "\x1b".
  struct Shown {
    std::string title, prompt, name;
  };
  // The script keeps both pointers and runs later, so the text and `shown` must live until the
  // dialog has closed.
  static void AnswerName(const char* typed, Shown* shown = nullptr) {
    plat::headless::ScriptDialog(IDD_TARN_DB_NAME, [typed, shown](DialogDriver& d) {
      if (shown) *shown = {d.Title().str(), d.Text(IDC_TARN_DB_NAME_PROMPT).str(), d.Text(kNameEdit).str()};
      EXPECT_EQ(d.FocusId(), kNameEdit);
      if (typed && std::string(typed) == "\x1b") {
        d.Cancel();
        return;
      }
      if (typed) {
        // Selecting from 0 to -1 covers the whole text, so typing replaces the proposed name
        // instead of adding to it.
        d.Select(kNameEdit, 0, -1);
        d.Type(typed);
      }
      d.Ok();
    });
  }

  // The next name dialog refuses `typed` (a name in use): OK keeps it open,
  // and it is then cancelled.
  static void AnswerRefusedName(const char* typed) {
    // Cancel is needed because the refused OK leaves the dialog open. The script does not check
    // the refusal itself; its callers do so through the message texts and the list.
    plat::headless::ScriptDialog(IDD_TARN_DB_NAME, [typed](DialogDriver& d) {
      d.Select(kNameEdit, 0, -1);
      d.Type(typed);
      d.Ok();
      d.Cancel();
    });
  }

  CTarnRenderEnv env;
};

// The first dialog accepts the proposed name and the second replaces it. Both new members go to
// the end of the list, and the first is seen to be selected, with Open enabled.
TEST_F(DatabaseCommandTest, NewProposesAFreeNameAndSelectsTheNewMember) {
  Shown shown;
  const BOOL result = RunMaterials([&](DialogDriver& d) {
    AnswerName(nullptr, &shown);
    d.Click(IDC_TARN_DB_NEW);
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"glossy", "material 0"}));
    EXPECT_EQ(d.CurSel(kList), 5);
    EXPECT_TRUE(d.Enabled(IDC_TARN_DB_OPEN));
    AnswerName("matte");
    d.Click(IDC_TARN_DB_NEW);
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"glossy", "material 0", "matte"}));
    d.Ok();
  });
  EXPECT_TRUE(result) << "a new member is a change";
  EXPECT_EQ(shown.title, "New material");
  EXPECT_EQ(shown.prompt, "Name of the new material:");
  EXPECT_EQ(shown.name, "material 0");
  const CTarnMaterial* matte = env.MaterialGet("matte");
  ASSERT_NE(matte, nullptr);
  EXPECT_EQ(matte->TarnRefCt(), 2) << "the collection's reference and ours; the dialog keeps none";
  matte->TarnRelease();
  EXPECT_TRUE(tarn_test::MessageTexts().empty());
}

// One script makes all three attempts because a refusal keeps the same dialog open; only the last
// name ends it.
TEST_F(DatabaseCommandTest, ANameThatIsTakenOrEmptyIsRefusedAndCanBeMended) {
  const BOOL result = RunMaterials([&](DialogDriver& d) {
    plat::headless::ScriptDialog(IDD_TARN_DB_NAME, [](DialogDriver& n) {
      for (const char* refused : {"default", ""}) {
        n.Select(kNameEdit, 0, -1);
        n.Type(refused);
        // Typing an empty string does not remove the selected text, so Backspace has to clear the
        // field.
        if (!*refused) n.Backspace();
        n.Ok();
        EXPECT_FALSE(n.Ended()) << refused;
        EXPECT_EQ(n.FocusId(), kNameEdit);
      }
      n.Select(kNameEdit, 0, -1);
      n.Type("Default");  // names are compared exactly
      n.Ok();
      EXPECT_TRUE(n.Ended());
    });
    d.Click(IDC_TARN_DB_NEW);
    d.Ok();
  });
  EXPECT_TRUE(result);
  // Two messages in the order of the attempts; the accepted \"Default\" adds none.
  EXPECT_EQ(tarn_test::MessageTexts(), (std::vector<std::string>{"A material named \"default\" already exists.",
                                               "Enter a name for the material."}));
  EXPECT_EQ(plat::headless::MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
  const CTarnMaterial* made = env.MaterialGet("Default");
  ASSERT_NE(made, nullptr);
  made->TarnRelease();

  // Cancelling the name dialog makes nothing.
  EXPECT_FALSE(RunMaterials([&](DialogDriver& d) {
    AnswerName("\x1b");
    d.Click(IDC_TARN_DB_NEW);
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"glossy", "Default"}));
    d.Ok();
  }));
}

TEST_F(DatabaseCommandTest, CopyMakesAnUnlockedCopyWithEverything) {
  // The lookup returns the collection's own object as const. Casting that away lets the test
  // change the very member that the dialog will copy.
  CTarnMaterial* glossy = const_cast<CTarnMaterial*>(env.MaterialGet("glossy"));
  glossy->FaceColor(CRGBf(0.1f, 0.2f, 0.3f));
  glossy->Emission(CRGBf(0.4f, 0.5f, 0.6f));
  // This overload sets a factor, not a color. The copy must carry both, which shows as 0.4 * 0.5 =
  // 0.2, 0.5 * 0.5 = 0.25 and 0.6 * 0.5 = 0.3 in the evaluated emission below.
  glossy->Emission(0.5f);
  glossy->TarnRelease();
  Shown shown;
  const BOOL result = RunMaterials([&](DialogDriver& d) {
    d.Choose(kList, "glossy");
    AnswerName("glossy copy", &shown);
    d.Click(IDC_TARN_DB_COPY);
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"glossy", "glossy copy"}));
    EXPECT_EQ(d.CurSel(kList), 5);
    // A copy of a locked default material is not locked.
    d.Choose(kList, "default");
    // The proposal comes from the kind and a free number, not from the copied member's name, so
    // this copy becomes \"material 0\". That number is still free because the first copy was given
    // a name of its own.
    AnswerName(nullptr);
    d.Click(IDC_TARN_DB_COPY);
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(shown.title, "Copy material");
  EXPECT_EQ(shown.prompt, "Name of the copy of \"glossy\":");
  EXPECT_EQ(shown.name, "material 0");

  const CTarnMaterial* copy = env.MaterialGet("glossy copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FaceColor(), CRGBf(0.1f, 0.2f, 0.3f));
  ASSERT_NE(copy->EmissionClr(), nullptr);
  EXPECT_EQ(copy->EmissionEval(nullptr), CRGBf(0.2f, 0.25f, 0.3f));
  copy->TarnRelease();
  const CTarnMaterial* defaultCopy = env.MaterialGet("material 0");
  ASSERT_NE(defaultCopy, nullptr);
  EXPECT_EQ(defaultCopy->EditFlags(), 0);
  EXPECT_EQ(defaultCopy->FaceColor(), CRGBf(0.5f, 0.5f, 0.5f)) << "the values of \"default\"";
  defaultCopy->TarnRelease();
  // Succeeds only because the copy is unlocked and the test has just released its reference.
  EXPECT_TRUE(env.MaterialDelete("material 0"));
}

TEST_F(DatabaseCommandTest, DeleteAsksAndRefusesWhatCannotGo) {
  // This reference is kept until the end of the test on purpose: it is what makes \"held\" count
  // as in use.
  const CTarnMaterial* held = env.MaterialNew("held");
  const BOOL result = RunMaterials([&](DialogDriver& d) {
    // Both are refused with a plain message and no question, one for its lock and the other for
    // the outstanding reference.
    for (const char* name : {"default", "held"}) {
      d.Choose(kList, name);
      d.Click(IDC_TARN_DB_DELETE);
    }
    d.Choose(kList, "glossy");
    // The answer serves one message box only, so the second Delete below gets the default button.
    plat::headless::AnswerMessageBox(IDNO);
    d.Click(IDC_TARN_DB_DELETE);
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"glossy", "held"}));
    d.Click(IDC_TARN_DB_DELETE);  // the box's own default: Yes
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"held"}));
    // Deleting the selected member leaves no selection, and without one Delete is disabled.
    EXPECT_EQ(d.CurSel(kList), -1);
    EXPECT_FALSE(d.Enabled(IDC_TARN_DB_DELETE));
    d.Ok();
  });
  EXPECT_TRUE(result);
  // The question appears twice, once for No and once for Yes. The two refusals come first, so
  // index 2 below is the first question.
  EXPECT_EQ(tarn_test::MessageTexts(), (std::vector<std::string>{"The material \"default\" cannot be deleted.",
                                               "The material \"held\" is in use and cannot be deleted.",
                                               "Delete the material \"glossy\"?", "Delete the material \"glossy\"?"}));
  EXPECT_EQ(plat::headless::MessageBoxes()[2].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  const CTarnMaterial* gone = env.MaterialGet("glossy");
  EXPECT_EQ(gone, nullptr);
  const CTarnMaterial* kept = env.MaterialGet("default");
  EXPECT_NE(kept, nullptr);
  kept->TarnRelease();
  held->TarnRelease();
}

TEST_F(DatabaseCommandTest, RenameRefusesLockedMembersAndNamesInUse) {
  CTarnMaterial* fixedName = const_cast<CTarnMaterial*>(env.MaterialNew("fixed"));
  // The flag alone blocks renaming, in the same way as for the default materials. \"fixed\" also
  // serves below as a name already in use.
  fixedName->EditFlags(CTarnNamedObj::kNameReadOnly);
  fixedName->TarnRelease();
  Shown shown;
  const BOOL result = RunMaterials([&](DialogDriver& d) {
    for (const char* name : {"default", "fixed"}) {
      d.Choose(kList, name);
      d.Click(IDC_TARN_DB_RENAME);
    }
    d.Choose(kList, "glossy");
    plat::headless::ScriptDialog(IDD_TARN_DB_NAME, [&](DialogDriver& n) {
      shown = {n.Title().str(), n.Text(IDC_TARN_DB_NAME_PROMPT).str(), n.Text(kNameEdit).str()};
      // The member's own name must not count as taken, so OK closes the dialog without a message.
      n.Ok();  // its own name: no change
    });
    d.Click(IDC_TARN_DB_RENAME);
    AnswerRefusedName("fixed");
    d.Click(IDC_TARN_DB_RENAME);
    AnswerName("matte");
    d.Click(IDC_TARN_DB_RENAME);
    // The renamed member keeps its place at index 4 and stays selected; it does not move behind
    // \"fixed\".
    EXPECT_EQ(d.Items(kList), With(kDefaults, {"matte", "fixed"}));
    EXPECT_EQ(d.CurSel(kList), 4);
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(shown.title, "Rename material");
  EXPECT_EQ(shown.prompt, "New name of \"glossy\":");
  EXPECT_EQ(shown.name, "glossy");
  EXPECT_EQ(tarn_test::MessageTexts(), (std::vector<std::string>{"The material \"default\" cannot be renamed.",
                                               "The material \"fixed\" cannot be renamed.",
                                               "A material named \"fixed\" already exists."}));
  const CTarnMaterial* matte = env.MaterialGet("matte");
  ASSERT_NE(matte, nullptr);
  matte->TarnRelease();

  // Keeping the name is no change.
  EXPECT_FALSE(RunMaterials([&](DialogDriver& d) {
    d.Choose(kList, "matte");
    AnswerName(nullptr);
    d.Click(IDC_TARN_DB_RENAME);
    d.Ok();
  }));
}

// The result and the collection are separate matters: the dialog returns FALSE after Cancel
// although the new member exists, so a caller cannot take FALSE to mean an untouched environment.
TEST_F(DatabaseCommandTest, ChangesAreReportedOnlyWithOk) {
  EXPECT_FALSE(RunMaterials([&](DialogDriver& d) {
    AnswerName("kept");
    d.Click(IDC_TARN_DB_NEW);
    d.Cancel();
  }));
  // The command was carried out: Cancel closes the list, it does not undo.
  const CTarnMaterial* kept = env.MaterialGet("kept");
  EXPECT_NE(kept, nullptr);
  if (kept) kept->TarnRelease();

  // Flags that take a command away leave its button unusable.
  EXPECT_FALSE(RunMaterials(
      [&](DialogDriver& d) {
        d.Choose(kList, "glossy");
        // Click returns false for a button that cannot be used. Three flags disable four buttons,
        // since kDlgNoNew covers Copy as well as New.
        EXPECT_FALSE(d.Click(IDC_TARN_DB_NEW));
        EXPECT_FALSE(d.Click(IDC_TARN_DB_COPY));
        EXPECT_FALSE(d.Click(IDC_TARN_DB_DELETE));
        EXPECT_FALSE(d.Click(IDC_TARN_DB_RENAME));
        d.Ok();
      },
      CTarnRenderEnv::kDlgNoNew | CTarnRenderEnv::kDlgNoDelete | CTarnRenderEnv::kDlgNoRename));
}

// Runs one sequence for three kinds. The member pointer picks the dialog, and the small functions
// bring the differently typed lookups to their common base class.
TEST_F(DatabaseCommandTest, TheOtherKindsWorkThroughTheirOwnCollections) {
  using Get = std::function<const CTarnNamedObj*(CTarnRenderEnv&, const char*)>;
  struct Case {
    std::string kind;
    UINT dialog;
    BOOL (CTarnRenderEnv::*run)(DWORD);
    Get get;
  };
  const Case cases[] = {
      {"camera", IDD_TARN_CAMERA_DB, &CTarnRenderEnv::CameraDialogue,
       [](CTarnRenderEnv& e, const char* n) -> const CTarnNamedObj* { return e.CameraGet(n); }},
      {"light", IDD_TARN_LIGHT_DB, &CTarnRenderEnv::LightDialogue,
       [](CTarnRenderEnv& e, const char* n) -> const CTarnNamedObj* { return e.LightGet(n); }},
      {"grid", IDD_TARN_GRID_DB, &CTarnRenderEnv::GridDialogue,
       [](CTarnRenderEnv& e, const char* n) -> const CTarnNamedObj* { return e.GridGet(n); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Clears the messages of the previous kind, so that the comparison below sees only this one's.
    plat::headless::Reset();
    const std::string first = c.kind + " 0", second = c.kind + " 1";
    plat::headless::ScriptDialog(c.dialog, [&](DialogDriver& d) {
      AnswerName(nullptr);
      d.Click(IDC_TARN_DB_NEW);
      AnswerName(nullptr);
      d.Click(IDC_TARN_DB_COPY);
      // These collections start empty, unlike the materials, so the list holds just the new member
      // and its copy, for example \"camera 0\" and \"camera 1\".
      EXPECT_EQ(d.Items(kList), (std::vector<std::string>{first, second}));
      AnswerRefusedName(first.c_str());
      // Works on the copy, which is still selected. After the refusal it becomes \"spare\", and
      // the original is then chosen and deleted.
      d.Click(IDC_TARN_DB_RENAME);  // refused: the name is taken
      AnswerName("spare");
      d.Click(IDC_TARN_DB_RENAME);
      d.Choose(kList, first);
      d.Click(IDC_TARN_DB_DELETE);
      EXPECT_EQ(d.Items(kList), (std::vector<std::string>{"spare"}));
      d.Ok();
    });
    EXPECT_TRUE((env.*c.run)(0));
    EXPECT_EQ(tarn_test::MessageTexts(), (std::vector<std::string>{"A " + c.kind + " named \"" + first + "\" already exists.",
                                                 "Delete the " + c.kind + " \"" + first + "\"?"}));
    // A null result needs no release, and the lookup takes no reference that would have to be
    // returned.
    EXPECT_EQ(c.get(env, first.c_str()), nullptr);
    const CTarnNamedObj* spare = c.get(env, "spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->TarnRefCt(), 2);
    spare->TarnRelease();
  }
}

// Three levels are involved: the list dialog's script queues one for the member's dialog and then
// opens it. A change made there must count as a change of the list dialog too.
TEST_F(DatabaseCommandTest, OpenRunsTheMembersOwnPropertiesDialog) {
  env.LightNew("key")->TarnRelease();
  plat::headless::ScriptDialog(IDD_TARN_LIGHT_DB, [](DialogDriver& d) {
    plat::headless::ScriptDialog(IDD_TARN_LIGHT_PROPERTIES, [](DialogDriver& p) {
      EXPECT_EQ(p.Text(IDC_TARN_LIGHT_NAME), "key");
      p.Slide(IDC_TARN_LIGHT_RED_SLIDER, 100);
      p.Ok();
    });
    // A double click on the first entry opens it without the Open button; the second half of the
    // test uses the button.
    d.DoubleClick(kList, 0);
    d.Ok();
  });
  EXPECT_TRUE(env.LightDialogue(0));
  const CTarnLight* key = env.LightGet("key");
  ASSERT_NE(key, nullptr);
  // Slider position 100 gives red 0.5, while green and blue keep the 1 of a new light.
  EXPECT_EQ(key->IntensityEval(nullptr), CRGBf(0.5f, 1, 1));
  key->TarnRelease();

  // The list dialog's flags reach the member's dialog: 0x0001 takes renaming
  // away and shows the material's name read-only.
  EXPECT_TRUE(RunMaterials(
      [](DialogDriver& d) {
        d.Choose(kList, "glossy");
        plat::headless::ScriptDialog(IDD_TARN_MATERIAL_PROPERTIES, [](DialogDriver& p) {
          EXPECT_FALSE(p.Visible(IDC_TARN_MTL_NAME));
          EXPECT_EQ(p.Text(IDC_TARN_MTL_NAME_TEXT), "glossy");
          p.Slide(IDC_TARN_MTL_FACE_RED_SLIDER, 0);
          p.Ok();
        });
        d.Click(IDC_TARN_DB_OPEN);
        d.Ok();
      },
      CTarnRenderEnv::kDlgNoRename));
  const CTarnMaterial* glossy = env.MaterialGet("glossy");
  ASSERT_NE(glossy, nullptr);
  // Only red was moved to 0; the 0.75 in green and blue is the face color a new material starts
  // with.
  EXPECT_EQ(glossy->FaceColor(), CRGBf(0, 0.75f, 0.75f));
  glossy->TarnRelease();
}

}  // namespace
