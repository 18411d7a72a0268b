// The "Update Rate Targets" dialog driven through the headless driver: the
// field rules with their messages, taking fields over on leaving them and on
// OK, the keypads, and what the configuration receives.
#include <gtest/gtest.h>

#include <string>

#include "../common/dialog_script.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/config.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using plat::headless::DialogDriver;
constexpr int kMin = IDC_TARN_UPDATE_MIN;
constexpr int kMax = IDC_TARN_UPDATE_MAX;

class UpdateDialogTest : public tarn_test::ConfigFixture {
 protected:
  // Reads the configuration itself and not the dialog's fields, so it says something only once
  // UpdateDialogue() has returned.
  void ExpectTargets(WORD minimum, WORD maximum) const {
    EXPECT_EQ(config.UpdateTarget().minimum, minimum);
    EXPECT_EQ(config.UpdateTarget().maximum, maximum);
  }
};

TEST_F(UpdateDialogTest, OpensOnTheTargetsWithTheFieldsSelectedOnFocus) {
  // The script is only queued here. It runs when UpdateDialogue() below opens the dialog with this
  // id, so it has to be registered first.
  plat::headless::ScriptDialog(IDD_TARN_UPDATE_RATE, [](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Update Rate Targets");
    EXPECT_EQ(d.Text(kMin), "5");
    EXPECT_EQ(d.Text(kMax), "15");
    EXPECT_EQ(d.FocusId(), kMin);
    // The range {0, 1} covers the whole of "5" and {0, 2} the whole of "15", which is why text
    // typed after a focus change replaces the old number.
    EXPECT_EQ(d.Selection(kMin), (std::pair<int, int>{0, 1}));
    d.Focus(kMax);
    EXPECT_EQ(d.Selection(kMax), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(d.BitmapName(IDC_TARN_UPDATE_MIN_KEYPAD), "KEYPADU");
    EXPECT_EQ(d.BitmapName(IDC_TARN_UPDATE_MAX_KEYPAD), "KEYPADU");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(config.UpdateDialogue(), 0) << "nothing was changed";
  ExpectTargets(5, 15);
  // A dialog that never opened would leave the script waiting and its expectations unchecked; a
  // count of zero shows that it ran.
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}

TEST_F(UpdateDialogTest, RefusedValuesKeepTheirFieldAndTheDialogOpen) {
  struct Case {
    int field;
    const char* text;
    const char* message;
  };
  // Each text breaks one rule against the starting pair 5 and 15: 8 doubled is 16, above 15, and 9
  // is below 5 doubled, which is 10. The messages are compared letter for letter, so their
  // spelling must match the dialog's strings exactly.
  const Case cases[] = {
      {kMin, "0", "The minimum target is 1 fps."},
      {kMin, "8", "The minium target fps cannot exceed half the maximum target fps"},
      {kMax, "9", "The Maximum target fps cannot be less than twice the minimum target fps."},
      {kMax, "31", "The maximum target is 30 fps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case counts message boxes from zero, one after Tab and two after OK, so those of the
    // case before must be gone.
    plat::headless::Reset();
    plat::headless::ScriptDialog(IDD_TARN_UPDATE_RATE, [&](DialogDriver& d) {
      d.Focus(c.field);
      d.Type(c.text);
      d.Tab();
      EXPECT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(plat::headless::MessageBoxes()[0].Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_EQ(d.FocusId(), c.field);
      EXPECT_EQ(d.Text(c.field), c.text);
      // OK takes the field over again: refused once more, the click is lost.
      d.Ok();
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(tarn_test::MessageTexts().size(), 2u);
      // The field still holds the refused text, so OK cannot close the dialog; the script has to
      // leave through Escape or the modal call would not end.
      d.Escape();
    });
    EXPECT_EQ(config.UpdateDialogue(), 0);
    ExpectTargets(5, 15);
  }
}

TEST_F(UpdateDialogTest, EachRuleComparesWithTheOtherFieldsAcceptedValue) {
  plat::headless::ScriptDialog(IDD_TARN_UPDATE_RATE, [&](DialogDriver& d) {
    d.Focus(kMin);
    d.Type("10");
    d.Focus(kMax);  // 10 is more than half of 15
    EXPECT_EQ(tarn_test::MessageTexts().size(), 1u);
    EXPECT_EQ(d.FocusId(), kMin);
    // The refusal put the focus back on the minimum, so this replaces the 10 there. 7 doubled is
    // 14, within 15, and is accepted; the 20 that follows is then measured against 7, not against
    // the opening 5.
    d.Type("7");
    d.Focus(kMax);
    d.Type("20");
    d.Focus(kMin);
    EXPECT_EQ(tarn_test::MessageTexts().size(), 1u) << "7 and 20 are accepted";
    d.Type("10");
    d.Enter();  // OK, the default button, reads the typed minimum: half of 20
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(config.UpdateDialogue(), 1);
  ExpectTargets(10, 20);
}

TEST_F(UpdateDialogTest, CancelKeepsTheTargets) {
  plat::headless::ScriptDialog(IDD_TARN_UPDATE_RATE, [&](DialogDriver& d) {
    d.Focus(kMax);
    d.Type("30");
    // 30 is the highest maximum allowed, so leaving the field accepts it without a message. Cancel
    // must still drop a value that was already accepted.
    d.Tab();
    d.Cancel();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(config.UpdateDialogue(), 0);
  ExpectTargets(5, 15);
  EXPECT_TRUE(tarn_test::MessageTexts().empty());
}

TEST_F(UpdateDialogTest, CancelClosesOverARefusedField) {
  plat::headless::ScriptDialog(IDD_TARN_UPDATE_RATE, [&](DialogDriver& d) {
    d.Focus(kMax);
    d.Type("31");
    d.Tab();
    EXPECT_EQ(tarn_test::MessageTexts().size(), 1u);
    d.Cancel();
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(d.Result(), IDCANCEL);
  });
  EXPECT_EQ(config.UpdateDialogue(), 0);
  ExpectTargets(5, 15);
  EXPECT_EQ(tarn_test::MessageTexts().size(), 1u) << "Cancel reads nothing";
}

TEST_F(UpdateDialogTest, KeypadValuesFollowTheSameRules) {
  std::string prompt, start;
  // Two scripts are queued for the same keypad dialog and are used in order: the first click on
  // the keypad button gets 31, the second gets 25.
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [&](DialogDriver& k) {
    prompt = k.Text(IDC_TARN_KEYPAD_PROMPT);
    start = k.Text(IDC_TARN_KEYPAD_EDIT);
    k.Type("31");
    k.Enter();
  });
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [&](DialogDriver& k) {
    k.Type("25");
    k.Enter();
  });
  plat::headless::ScriptDialog(IDD_TARN_UPDATE_RATE, [&](DialogDriver& d) {
    d.Click(IDC_TARN_UPDATE_MAX_KEYPAD);
    EXPECT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{"The maximum target is 30 fps"});
    // A refused keypad value never reaches the field, unlike a refused typed one, which stays
    // there to be corrected.
    EXPECT_EQ(d.Text(kMax), "15");
    EXPECT_EQ(d.FocusId(), kMax);
    d.Click(IDC_TARN_UPDATE_MAX_KEYPAD);
    EXPECT_EQ(tarn_test::MessageTexts().size(), 1u);
    EXPECT_EQ(d.Text(kMax), "25");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(config.UpdateDialogue(), 1);
  EXPECT_EQ(prompt, "Maximum target fps:");
  EXPECT_EQ(start, "15");
  ExpectTargets(5, 25);
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}

}  // namespace
