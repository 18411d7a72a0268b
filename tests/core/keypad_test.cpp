// The keypads driven through the headless dialog driver: opening state,
// buttons, checking of typed text with its beep, reset and default, Enter
// with validation and its messages, and the three kinds' rules.
#include <gtest/gtest.h>

#include <string>

#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/keypad.h"
#include "tarn/resource.h"
#include "tarn/texts.h"
#include "tarn_fixture.h"

namespace {

using plat::headless::DialogDriver;

constexpr int kEdit = IDC_TARN_KEYPAD_EDIT;
// Relies on the ten digit buttons having consecutive ids: Digit(7) is IDC_TARN_KEYPAD_0 + 7. A gap
// in the resource ids would make the tests press the wrong button.
constexpr int Digit(int d) { return static_cast<int>(IDC_TARN_KEYPAD_0) + d; }

class KeypadTest : public tarn_test::ConfigFixture {
 protected:
  // Counts the beeps recorded since the last plat::headless::Reset. The count is a running total
  // within a test, so later checks expect 1, then 2, and a loop over cases has to reset before
  // each one.
  std::size_t Beeps() const { return plat::headless::Beeps().size(); }
};

TEST_F(KeypadTest, FloatKeypadStartsWithTheResetValueSelected) {
  float value = 0;
  float reset = 2.5f;
  // The script is only registered here and runs later, inside TarnKeypad. If the dialog never
  // opened, none of the checks in the lambda would execute, so this flag is tested after the call.
  bool ran = false;
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.Title(), "Data Keypad");
    EXPECT_EQ(d.Text(kEdit), "2.500");
    EXPECT_EQ(d.FocusId(), kEdit);
    // "2.500" has five characters, so 0 to 5 is the whole text and the first typed key replaces
    // it.
    EXPECT_EQ(d.Selection(kEdit), (std::pair<int, int>{0, 5}));
    EXPECT_TRUE(d.Enabled(IDC_TARN_KEYPAD_RESET));
    EXPECT_FALSE(d.Enabled(IDC_TARN_KEYPAD_DEFAULT));
    EXPECT_FALSE(d.Enabled(IDC_TARN_KEYPAD_POINT)) << "the text holds a point";
    EXPECT_TRUE(d.IsDefault(IDOK));

    // The selected "2.500" goes away even though the letter itself is cut, so the field ends up
    // empty. With the old point gone, the point button becomes available again.
    d.Type("a");  // replaces the selection and is refused
    EXPECT_EQ(d.Text(kEdit), "");
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(plat::headless::Beeps()[0], MB_OK) << "the default system sound";
    EXPECT_TRUE(d.Enabled(IDC_TARN_KEYPAD_POINT));
    // The count of 1 still comes from the refused letter; a leading minus and a digit add no beep.
    d.Type("-3");
    EXPECT_EQ(Beeps(), 1u);
    d.Enter();
    EXPECT_TRUE(d.Ended());
  });
  // The reset value is given and the default value is null, which is why the Reset button is
  // enabled above and the Default button is not.
  EXPECT_EQ(TarnKeypad(&value, "Width:", &reset, nullptr, nullptr), IDOK);
  EXPECT_TRUE(ran);
  EXPECT_FLOAT_EQ(value, -3.0f);
}

TEST_F(KeypadTest, IntegerKeypadWithoutValuesOpensEmpty) {
  // A value other than zero shows the difference between a variable that was left alone and one
  // that was cleared.
  int value = 41;
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kEdit), "");
    EXPECT_EQ(d.Text(IDC_TARN_KEYPAD_PROMPT), "");
    EXPECT_FALSE(d.Enabled(IDC_TARN_KEYPAD_RESET));
    EXPECT_FALSE(d.Enabled(IDC_TARN_KEYPAD_DEFAULT));
    EXPECT_FALSE(d.Exists(IDC_TARN_KEYPAD_POINT));
    // Click reports false for a disabled button, so the press has no effect on the dialog.
    EXPECT_FALSE(d.Click(IDC_TARN_KEYPAD_RESET));
    // There is a valid reading in the field when Cancel comes, so the unchanged 41 below shows
    // that Cancel discards it instead of storing it.
    d.Type("7");
    d.Cancel();
  });
  EXPECT_EQ(TarnKeypad(&value, nullptr, nullptr, nullptr, nullptr), IDCANCEL);
  EXPECT_EQ(value, 41) << "Cancel writes nothing";
}

TEST_F(KeypadTest, ButtonsTypeIntoTheEditAndMakeEnterTheDefault) {
  float value = 0;
  float reset = 12.0f;
  float fallback = 0.25f;
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_KEYPAD_PROMPT), "Set the width to:");
    d.Click(Digit(7));  // replaces the selected reset text
    EXPECT_EQ(d.Text(kEdit), "7");
    EXPECT_EQ(d.FocusId(), kEdit) << "a digit button gives the focus back to the edit field";
    d.Click(IDC_TARN_KEYPAD_POINT);
    d.Click(Digit(5));
    EXPECT_EQ(d.Text(kEdit), "7.5");
    EXPECT_FALSE(d.Enabled(IDC_TARN_KEYPAD_POINT));
    d.Click(IDC_TARN_KEYPAD_BACKSPACE);
    d.Click(IDC_TARN_KEYPAD_BACKSPACE);
    EXPECT_EQ(d.Text(kEdit), "7");
    EXPECT_TRUE(d.Enabled(IDC_TARN_KEYPAD_POINT));
    // The sign button toggles: "7" becomes "-7", and a second press gives "7" again. The caret is
    // put behind the last character, position 2 in "-7", so the next digit is appended.
    d.Click(IDC_TARN_KEYPAD_SIGN);
    EXPECT_EQ(d.Text(kEdit), "-7");
    EXPECT_EQ(d.Selection(kEdit), (std::pair<int, int>{2, 2})) << "caret at the end";
    EXPECT_EQ(d.FocusId(), kEdit) << "typing goes on in the edit field, not on the button";
    d.Click(IDC_TARN_KEYPAD_SIGN);
    EXPECT_EQ(d.Text(kEdit), "7");
    EXPECT_TRUE(d.IsDefault(IDOK));
    EXPECT_EQ(Beeps(), 0u) << "button input is not checked";

    // Values are shown with three decimals, so 0.25 becomes "0.250" with five characters and 12
    // becomes "12.000" with six. Both buttons select the whole text, ready to be replaced by
    // typing.
    d.Click(IDC_TARN_KEYPAD_DEFAULT);
    EXPECT_EQ(d.Text(kEdit), "0.250");
    EXPECT_EQ(d.FocusId(), kEdit);
    EXPECT_EQ(d.Selection(kEdit), (std::pair<int, int>{0, 5}));
    d.Click(IDC_TARN_KEYPAD_RESET);
    EXPECT_EQ(d.Text(kEdit), "12.000");
    EXPECT_EQ(d.Selection(kEdit), (std::pair<int, int>{0, 6}));
    d.Click(IDC_TARN_KEYPAD_CLEAR);
    EXPECT_EQ(d.Text(kEdit), "");
    EXPECT_EQ(d.FocusId(), kEdit);
    d.Type("x");  // a button left no mark behind: typed text is checked again
    EXPECT_EQ(Beeps(), 1u);
    // Pressing Backspace here causes no change of text. If button input were exempted from
    // checking by a mark that only a text change clears, that mark would survive this press and
    // let the "y" through. The second beep shows that it does not.
    d.Click(IDC_TARN_KEYPAD_BACKSPACE);  // changes nothing in an empty field
    d.Type("y");
    EXPECT_EQ(Beeps(), 2u);
    // The "x" and "y" were both cut, so "9" stands alone in the field and is what OK reads.
    d.Type("9");
    d.Click(IDOK);
  });
  EXPECT_EQ(TarnKeypad(&value, "Set the width to:", &reset, &fallback, nullptr), IDOK);
  EXPECT_FLOAT_EQ(value, 9.0f);
}

TEST_F(KeypadTest, TypedCharactersThatCannotBelongAreCutWithABeep) {
  // `typed` is entered into an empty field, `text` is what must remain, and `beeps` is the number
  // of refused characters. A refusal removes just the offending character and typing goes on: in
  // "1e5" the e is cut with one beep and the 5 still lands, giving "15".
  struct Case {
    UINT dialog;
    const char* typed;
    const char* text;
    std::size_t beeps;
  };
  // The angle rows pin down the order of marks. A letter unit ends the number, so "10.5d3" loses
  // its 3, while the degree sign may be followed by more digits, so "10.5°3" stays whole. After
  // minutes no degree mark is taken, after seconds no digit, and a fraction in the minutes also
  // ends the text, as in "1.5'2".
  const Case cases[] = {
      {IDD_TARN_FLOAT_KEYPAD, "-1.5", "-1.5", 0},     {IDD_TARN_FLOAT_KEYPAD, "1.5.", "1.5", 1},
      {IDD_TARN_FLOAT_KEYPAD, "1-", "1", 1},          {IDD_TARN_FLOAT_KEYPAD, "1e5", "15", 1},
      {IDD_TARN_INT_KEYPAD, "-12", "-12", 0},         {IDD_TARN_INT_KEYPAD, "1.", "1", 1},
      {IDD_TARN_INT_KEYPAD, "--", "-", 1},            {IDD_TARN_ANGLE_KEYPAD, "30°15'20\"", "30°15'20\"", 0},
      {IDD_TARN_ANGLE_KEYPAD, "30r5", "30r", 1},      {IDD_TARN_ANGLE_KEYPAD, "30rad", "30rad", 0},
      {IDD_TARN_ANGLE_KEYPAD, "5deg", "5deg", 0},     {IDD_TARN_ANGLE_KEYPAD, "1.5.", "1.5", 1},
      {IDD_TARN_ANGLE_KEYPAD, "10'°", "10'", 1},      {IDD_TARN_ANGLE_KEYPAD, "10'd", "10'", 1},
      {IDD_TARN_ANGLE_KEYPAD, "10°d", "10°", 1},      {IDD_TARN_ANGLE_KEYPAD, "10''", "10'", 1},
      {IDD_TARN_ANGLE_KEYPAD, "10.5d3", "10.5d", 1},  {IDD_TARN_ANGLE_KEYPAD, "10.5°3", "10.5°3", 0},
      {IDD_TARN_ANGLE_KEYPAD, "1.5'2", "1.5'", 1},    {IDD_TARN_ANGLE_KEYPAD, "30\"1", "30\"", 1},
      {IDD_TARN_ANGLE_KEYPAD, "10°r", "10°", 1},      {IDD_TARN_ANGLE_KEYPAD, "12x", "12", 1},
      {IDD_TARN_ANGLE_KEYPAD, "1-", "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Clears the beeps of the previous row; without it the exact count expected for this row would
    // include them.
    plat::headless::Reset();
    plat::headless::ScriptDialog(c.dialog, [&](DialogDriver& d) {
      d.Type(c.typed);
      EXPECT_EQ(d.Text(kEdit), c.text);
      EXPECT_EQ(Beeps(), c.beeps);
      // strlen counts bytes, so the caret position is compared in bytes too. A degree sign encoded
      // as two bytes in UTF-8 moves the expected end by two.
      EXPECT_EQ(d.Selection(kEdit).second, static_cast<int>(std::strlen(c.text))) << "caret at the end";
      d.Cancel();
    });
    float f = 0;
    int i = 0;
    CAngle a;
    // The type of the value pointer selects the keypad, so each dialog id needs the call with the
    // matching variable. The result is ignored because each script cancels.
    if (c.dialog == IDD_TARN_FLOAT_KEYPAD) TarnKeypad(&f, nullptr, nullptr, nullptr, nullptr);
    if (c.dialog == IDD_TARN_INT_KEYPAD) TarnKeypad(&i, nullptr, nullptr, nullptr, nullptr);
    if (c.dialog == IDD_TARN_ANGLE_KEYPAD) TarnKeypad(&a, nullptr, nullptr, nullptr, nullptr);
    // A script left pending would mean that the expected dialog never opened and the checks of
    // this row never ran.
    EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
  }
}

TEST_F(KeypadTest, AngleKeypadButtonsFollowTheText) {
  CAngle value;
  plat::headless::ScriptDialog(IDD_TARN_ANGLE_KEYPAD, [&](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Angle Keypad");
    // Packs the states of several buttons into one string, one character per id in the order
    // given, so a failure shows the whole pattern at once.
    auto enabled = [&](std::initializer_list<int> ids) {
      std::string states;
      for (int id : ids) states += d.Enabled(id) ? '1' : '0';
      return states;
    };
    // Fixes the reading order of the patterns below: degree, minute, second, radian, point.
    // "01101" therefore means that minute, second and point are enabled.
    const std::initializer_list<int> marks = {IDC_TARN_KEYPAD_DEGREE, IDC_TARN_KEYPAD_MINUTE, IDC_TARN_KEYPAD_SECOND,
                                              IDC_TARN_KEYPAD_RADIAN, IDC_TARN_KEYPAD_POINT};
    EXPECT_EQ(enabled(marks), "11111");
    d.Type("30");
    d.Click(IDC_TARN_KEYPAD_DEGREE);
    EXPECT_EQ(d.Text(kEdit), "30°");
    EXPECT_EQ(enabled(marks), "01101") << "no second degree mark, no radians after degrees";
    EXPECT_TRUE(d.Enabled(Digit(1)));
    d.Click(Digit(1));
    d.Click(Digit(5));
    d.Click(IDC_TARN_KEYPAD_MINUTE);
    EXPECT_EQ(d.Text(kEdit), "30°15'");
    EXPECT_EQ(enabled(marks), "00101");
    d.Click(IDC_TARN_KEYPAD_POINT);
    EXPECT_EQ(enabled(marks), "00000") << "a point with a degree mark: no second point or seconds";

    d.Click(IDC_TARN_KEYPAD_CLEAR);
    d.Type("2");
    d.Click(IDC_TARN_KEYPAD_MINUTE);
    EXPECT_EQ(enabled(marks), "00101") << "minutes: no degree, radian or second minute mark";
    d.Click(IDC_TARN_KEYPAD_CLEAR);
    d.Type("2");
    // The radian button inserts three letters at once, so the caret lands at 4 behind "2rad".
    d.Click(IDC_TARN_KEYPAD_RADIAN);
    EXPECT_EQ(d.Text(kEdit), "2rad");
    EXPECT_EQ(d.Selection(kEdit), (std::pair<int, int>{4, 4}));
    EXPECT_EQ(enabled(marks), "00000");
    for (int digit = 0; digit <= 9; ++digit) EXPECT_FALSE(d.Enabled(Digit(digit)));
    EXPECT_FALSE(d.Click(Digit(3))) << "a complete text takes no more digits";
    d.Enter();
  });
  EXPECT_EQ(TarnKeypad(&value, "Plan:", nullptr, nullptr, nullptr), IDOK);
  // 2 rad times 180/pi is 114.59156 degrees, so the unit in the text was applied and the bare 2
  // was not taken as degrees.
  EXPECT_NEAR(value.Get(2), 114.59156f, 1e-3f);
}

TEST_F(KeypadTest, AngleKeypadShowsAndReadsConfiguredTexts) {
  // Has to be set before the keypad opens. With this type 10.5 degrees is shown as degrees,
  // minutes and seconds, 10°30'0".
  config.AngleType(3);
  CAngle value;
  CAngle reset(2, 10.5f);
  CAngle fallback(2, -0.25f);
  plat::headless::ScriptDialog(IDD_TARN_ANGLE_KEYPAD, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kEdit), "10°30'0\"");
    EXPECT_EQ(Beeps(), 0u);
    d.Click(IDC_TARN_KEYPAD_DEFAULT);
    EXPECT_EQ(d.Text(kEdit), "0°15'0\"");
    d.Type("10°30.5'");  // passes the typing rule, but the reader leaves text over
    d.Enter();
    EXPECT_TRUE(d.Ended()) << "the reading's own message is shown; the result is not checked";
  });
  EXPECT_EQ(TarnKeypad(&value, nullptr, &reset, &fallback, nullptr), IDOK);
  // The minutes keep their fraction: 10 + 30.5/60 is 10.508333. The value is stored and the keypad
  // closes with IDOK in spite of the message.
  EXPECT_NEAR(value.Get(2), 10.508333f, 1e-4f);
  EXPECT_EQ(OnlyBox().text, "Possible conversion error converting <10°30.5'> to <10°30'29\">");
}

// A validation function returns nonzero to accept and 0 to refuse, and the text it puts in
// `message` is shown in the box. `format` renders the number the way the keypad does, so 12
// appears as "12.000". The limit of 10 itself is accepted.
int RefuseAboveTen(float const* value, CString& message, char const* (*format)(float)) {
  if (*value <= 10.0f) return 1;
  message.FormatMessage("%1 is more than 10", format(*value));
  return 0;
}

// Refuses without filling the message, which makes the keypad fall back to its own standard text.
// The remainder is compared with 0, not with 1, because -3 % 2 is -1 in C++.
int RefuseOdd(int const* value, CString&) { return *value % 2 == 0; }

int RefuseNegative(CAngle const* value, CString& message) {
  if (value->Get(2) >= 0) return 1;
  message = "No negative angles";
  return 0;
}

TEST_F(KeypadTest, ValidationRefusalKeepsTheKeypadOpenWithItsMessage) {
  float value = 0;
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& d) {
    d.Type("12");
    d.Enter();
    EXPECT_FALSE(d.Ended());
    EXPECT_FLOAT_EQ(value, 12.0f) << "the reading is written even when it is refused";
    EXPECT_EQ(OnlyBox().text, "12.000 is more than 10");
    EXPECT_EQ(OnlyBox().Icon(), MB_ICONEXCLAMATION);
    // The range 0 to -1 covers the whole text, so the "8" replaces the refused "12" instead of
    // being added to it.
    d.Select(kEdit, 0, -1);
    d.Type("8\n");
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(TarnKeypad(&value, nullptr, nullptr, nullptr, RefuseAboveTen), IDOK);
  EXPECT_FLOAT_EQ(value, 8.0f);

  // Removes the message box of the first part, so that the box examined next belongs to the
  // integer keypad.
  plat::headless::Reset();
  int count = 0;
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [&](DialogDriver& d) {
    d.Type("3\n");
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(OnlyBox().text, "That entry is invalid, please re-enter.");
    // Takes away the refused "3", so the long number is read by itself.
    d.Backspace();
    d.Type("99999999999\n");  // too large for an int: nothing is stored
    EXPECT_EQ(count, 3);
    d.Cancel();
  });
  EXPECT_EQ(TarnKeypad(&count, nullptr, nullptr, nullptr, RefuseOdd), IDCANCEL);
  // The 3 was stored when validation refused it, and neither the overflowing text nor Cancel
  // changed it. A caller must therefore look at IDCANCEL and not at the variable, which may hold a
  // refused reading.
  EXPECT_EQ(count, 3);

  plat::headless::Reset();
  CAngle angle;
  plat::headless::ScriptDialog(IDD_TARN_ANGLE_KEYPAD, [&](DialogDriver& d) {
    d.Type("-5\n");
    EXPECT_EQ(OnlyBox().text, "No negative angles");
    d.Cancel();
  });
  EXPECT_EQ(TarnKeypad(&angle, nullptr, nullptr, nullptr, RefuseNegative), IDCANCEL);
  EXPECT_FLOAT_EQ(angle.Get(2), -5.0f);
}

TEST_F(KeypadTest, HelpAndCallerErrors) {
  int value = 0;
  int reset = 4;
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kEdit), "4");
    d.Click(IDHELP);
    EXPECT_FALSE(d.Ended());
    d.Escape();
  });
  EXPECT_EQ(TarnKeypad(&value, nullptr, &reset, nullptr, nullptr), IDCANCEL);
  // The start value overwrites the 0 as soon as the keypad opens, so the variable holds 4 even
  // though the dialog was cancelled.
  EXPECT_EQ(value, 4) << "the reset value is copied at the start";
  ASSERT_EQ(plat::headless::HelpRequests().size(), 1u);
  // The help context is the dialog's resource id added to a common base, so each keypad kind asks
  // for its own topic.
  EXPECT_EQ(plat::headless::HelpRequests()[0].data, HID_BASE_RESOURCE + IDD_TARN_INT_KEYPAD);

  plat::AssertCapture asserts;
  // The cast is needed to choose the float keypad, since a bare nullptr would fit each of the
  // value types. A null value pointer gives one assertion report and IDCANCEL, and no dialog
  // script is set up for it.
  EXPECT_EQ(TarnKeypad(static_cast<float*>(nullptr), nullptr, nullptr, nullptr, nullptr), IDCANCEL);
  ASSERT_EQ(asserts.Count(), 1u);
  EXPECT_EQ(asserts.Reports()[0].file, "keypad");
}

TEST_F(KeypadTest, KeypadWithoutAScriptIsCancelled) {
  plat::TraceCapture trace;
  float value = 1.0f;
  // Nothing is scripted, so the headless driver cancels the dialog itself and names it in the
  // trace. The expected text contains the numeric id 538 and has to follow if the resource id
  // changes.
  EXPECT_EQ(TarnKeypad(&value, nullptr, nullptr, nullptr, nullptr), IDCANCEL);
  EXPECT_NE(trace.Text().find("no script for dialog 538"), std::string::npos);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

}  // namespace

namespace {

TEST(TarnResources, KeypadButtonFacesAreFoundByName) {
  // One name is upper case and the other lower case: the lookup must find bitmaps whatever the
  // case, as the second lookup of "KEYPADD" below confirms.
  for (const char* name : {"KEYPADU", "keypadd"}) {
    SCOPED_TRACE(name);
    const plat::BitmapResource* face = plat::FindBitmap(name);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->width, 12);
    EXPECT_EQ(face->height, 12);
    ASSERT_NE(face->pixels, nullptr);
  }
  // Only the first pixel is compared, which is enough to show that the two names do not lead to
  // the same picture.
  EXPECT_NE(plat::FindBitmap("KEYPADU")->pixels[0], plat::FindBitmap("KEYPADD")->pixels[0]) << "raised and sunken";
  EXPECT_STREQ(plat::FindDialogTemplate(IDD_TARN_ANGLE_KEYPAD)->title, "Angle Keypad");
}

}  // namespace
