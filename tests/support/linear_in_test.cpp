// The length reader: every input form it accepts in the default units and
// with suffixes, the texts it refuses with their message, and the lengths in
// dialogs: the field exchange and the keypad.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plat/afx.h"
#include "plat/headless.h"
#include "scp3d_fixture.h"
#include "tarn/resource.h"

namespace {

using plat::headless::DialogDriver;

// Expected values are built from these factors, and the float comparison allows only a few units
// in the last place. An inch of 0.0254 would already fail it. The foot is a factor of its own:
// twelve kInch make 0.3048012, not 0.304801, so feet-and-inches cases must add the two parts
// separately.
constexpr float kInch = 0.0254001f;
constexpr float kFoot = 0.304801f;
constexpr float kMile = 1609.35f;

class LinearInTest : public scp3d_test::Scp3dFixture {};

TEST_F(LinearInTest, AcceptedTexts) {
  struct Case {
    int units;
    const char* text;
    float metres;
  };
  // A suffix overrides the default units, so suffixed rows use units whose plain reading would
  // give another result: "12mm" under inches must still be 0.012. A leading sign covers the whole
  // length, so "-5'6\"" negates the feet and the inches together.
  const Case cases[] = {
      // Empty texts, in any units.
      {8, "", 0.0f},
      {2, "", 0.0f},
      {4, "   ", 0.0f},
      // Without a suffix: the default units.
      {8, "1.6", 1.6f},
      {8, "  -2.5", -2.5f},
      {1, "2", 2 * kInch},
      {2, "3/8", 0.375f * kInch},
      {3, "2", 2 * kFoot},
      {4, "1.5", 1.5f * kFoot},
      {5, "3/8", 0.375f * kFoot},
      {6, "1", kMile},
      {7, "5", 0.005f},
      {9, "2", 2000.0f},
      // Whole and fraction, with the middle dot or '-'; a plain fraction.
      {8, "5-3/8", 5.375f},
      {2, "5·3/8", 5.375f * kInch},
      {8, "-1·1/2\"", -1.5f * kInch},
      {8, "-5-3/8", -5.375f},
      {8, "1.5/2", 0.75f},
      // Suffixes.
      {1, "12mm", 0.012f},
      {1, "3cm", 0.03f},
      {1, "1.6m", 1.6f},
      {1, "2km", 2000.0f},
      {1, "1mi", kMile},
      {1, "1mil", kMile},
      {1, "1mile", kMile},
      {8, "1\"", kInch},
      {8, "1.5'", 0.4572015f},
      // Feet and inches.
      {8, "5'6", 5 * kFoot + 6 * kInch},
      {8, "5'6\"", 5 * kFoot + 6 * kInch},
      {8, "5'6.25", 5 * kFoot + 6.25f * kInch},
      {8, "5'6.25\"", 5 * kFoot + 6.25f * kInch},
      {8, "5'6·1/2\"", 5 * kFoot + 6.5f * kInch},
      {8, "5'6-1/2", 5 * kFoot + 6.5f * kInch},
      {8, "1·1/2'6\"", 1.5f * kFoot + 6 * kInch},
      {8, "5'3/4\"", 5 * kFoot + 0.75f * kInch},  // as the writer shows less than an inch
      {8, "5'3/4", 5 * kFoot + 0.75f * kInch},
      {8, "-5'6\"", -(5 * kFoot + 6 * kInch)},
      // The sign of a negative zero is kept for the parts after it.
      {8, "-0'6\"", -6 * kInch},
      {8, "-0·1/2\"", -0.5f * kInch},
  };
  for (const Case& c : cases) {
    S3dDefaultUnits(c.units);
    // The start value of 99 is no expected result, so a call that returns 1 without writing the
    // length fails, even for the empty texts that expect 0.
    float metres = 99.0f;
    EXPECT_EQ(S3dLinearIn(metres, c.text, nullptr), 1) << "units " << c.units << ", \"" << c.text << "\"";
    EXPECT_FLOAT_EQ(metres, c.metres) << "units " << c.units << ", \"" << c.text << "\"";
  }
  // The boxes are not reset inside the loop, so this one check covers all cases.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinearInTest, WrittenLengthsReadBack) {
  // The precision of each form: sixteenths of an inch, or a millionth of the
  // unit with six places.
  const float precision[10] = {0, 1e-6f * kInch, kInch / 32, 1e-6f * kInch, kInch / 32, 1e-6f * kFoot,
                               1e-6f * kMile, 1e-9f, 1e-6f, 1e-3f};
  // The decimal entries of the table above assume six places. Changing this number means changing
  // those entries too.
  config.FloatPlaces(6);
  for (int units = 1; units <= 9; ++units) {
    S3dDefaultUnits(units);
    // Some of these lengths take the writer's special paths: in fractional feet-inches -0.0001 is
    // written as 0", 0.3048 as 12" and 1.543055 as 5'3/4". The reader must take each of them back.
    for (float metres : {0.0f, -0.0001f, 0.0127f, 0.3048f, 1.543055f, -1.9812f, 3218.7f, -1.0e6f}) {
      // The writer returns a pointer into a small ring of reused buffers, so the text is copied
      // before anything else can overwrite it.
      const std::string shown = S3dLinearOut(metres);
      float back = 99.0f;
      EXPECT_EQ(S3dLinearIn(back, shown.c_str(), nullptr), 1) << "units " << units << ": " << shown;
      // Rounding to the nearest sixteenth is off by at most half of one, hence kInch / 32 in the
      // table. The relative part covers float arithmetic on large values: at -1.0e6 m it allows
      // one metre.
      EXPECT_NEAR(back, metres, precision[units] + 1e-6f * std::fabs(metres)) << "units " << units << ": " << shown;
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinearInTest, UnitsOutsideTheRangeReadUnsuffixedTextsAsMetres) {
  // Setting units outside 1 to 9 is reported as an assertion, yet the value is stored. The capture
  // collects that report so that the test can go on to the reader.
  plat::AssertCapture cap;
  S3dDefaultUnits(12);
  float metres = 0;
  EXPECT_EQ(S3dLinearIn(metres, "2.5", nullptr), 1);
  EXPECT_FLOAT_EQ(metres, 2.5f);
  // A suffix does not depend on the default units, so inches still read correctly here.
  EXPECT_EQ(S3dLinearIn(metres, "2\"", nullptr), 1);
  EXPECT_FLOAT_EQ(metres, 2 * kInch);
}

TEST_F(LinearInTest, RefusedTextsShowTheMessageAndKeepWhatWasRead) {
  struct Case {
    int units;
    const char* text;
    float metres;       // what the reader computed
    const char* shown;  // that length as the message shows it
  };
  // The length keeps what was read before the fault. "3mie" has already matched "mi" and gives 3
  // miles, while "5'6·1/0" loses its whole inch part and gives just 5 feet. The message shows the
  // length in the default units: 1 m is 39.37 inches, and 0.37 of an inch rounds to 6/16, so the
  // text is 39·3/8".
  const Case cases[] = {
      {8, "1/0", 1.0f, "1.000m"},
      {8, "1·1/0\"", 1.0f, "1.000m"},
      {8, "1·1\"", 1.0f, "1.000m"},  // no '/'
      {8, "1-", 1.0f, "1.000m"},
      {2, "1/0", 1.0f, "39·3/8\""},  // shown in the default units
      {8, "2 ft", 2.0f, "2.000m"},   // a blank after the number
      {8, "1e3", 1000.0f, "1000.000m"},
      {8, "+5", 5.0f, "5.000m"},
      {8, "1.5.2", 1.5f, "1.500m"},
      {8, "1.5'6\"", 0.4572015f, "0.457m"},  // decimal feet with inches
      {8, "5'6x", 5 * kFoot + 6 * kInch, "1.676m"},
      {8, "5'6\"x", 5 * kFoot + 6 * kInch, "1.676m"},
      {8, "5'6·1\"", 5 * kFoot, "1.524m"},
      {8, "5'6·1/0", 5 * kFoot, "1.524m"},
      {8, "5'3/0\"", 5 * kFoot, "1.524m"},
      {8, "5'3/4/2", 5 * kFoot + 0.75f * kInch, "1.543m"},
      {8, "3c", 3.0f, "3.000m"},
      {8, "3k", 3.0f, "3.000m"},
      {8, "3mx", 3.0f, "3.000m"},
      {8, "3mie", 3 * kMile, "4828.050m"},
      {8, "3x", 3.0f, "3.000m"},
      {8, "abc", 0.0f, "0.000m"},
      {4, "\n5", 0.0f, "0\""},
      {8, "-1.5cmm", -0.015f, "-0.015m"},
  };
  for (const Case& c : cases) {
    // Drops the box of the previous case, so that the count of one and the index 0 below refer to
    // this case.
    plat::headless::Reset();
    S3dDefaultUnits(c.units);
    float metres = 99.0f;
    // Refusal means a return of 0, not an untouched argument: the caller's value is overwritten,
    // as the next check shows. Callers that want to keep their old value must read into a
    // temporary.
    EXPECT_EQ(S3dLinearIn(metres, c.text, nullptr), 0) << "units " << c.units << ", \"" << c.text << "\"";
    EXPECT_FLOAT_EQ(metres, c.metres) << "\"" << c.text << "\"";
    ASSERT_EQ(Boxes().size(), 1u) << "\"" << c.text << "\"";
    const auto& box = Boxes()[0];
    // The refused text is echoed unchanged between the brackets, including a line break as in
    // "\n5".
    EXPECT_EQ(box.text, std::string("Possible error converting <") + c.text + "> to <" + c.shown + ">");
    EXPECT_EQ(box.caption, "Dimensioned String Info");
    EXPECT_EQ(box.Icon(), MB_ICONINFORMATION);
    EXPECT_EQ(box.Buttons(), MB_OK);
  }
}

TEST_F(LinearInTest, NumbersBeyondTheFloatRangeAreRefused) {
  // Refused, and never left in the caller's value.
  float metres = 5;
  EXPECT_EQ(S3dLinearIn(metres, "999999999999999999999999999999999999999999", nullptr), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  // A number too large for a float leaves exactly 0, not the caller's 5 and not infinity.
  EXPECT_EQ(metres, 0.0f);
  plat::headless::Reset();
  S3dDefaultUnits(s3dMiles);
  metres = 5;
  EXPECT_EQ(S3dLinearIn(metres, "1/0.00000000000000000000000000000000001", nullptr), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  // For a quotient only a finite result is required. The exact value left behind is not part of
  // what this test fixes.
  EXPECT_TRUE(std::isfinite(metres));
  // C number conversion accepts these as not-a-number, infinity and an exponent form. The exponent
  // is taken in before the refusal, as "1e3" gave 1000 above, so 1e40 would overflow a float if it
  // were passed on.
  for (const char* text : {"nan", "inf", "1e40"}) {
    SCOPED_TRACE(text);
    plat::headless::Reset();
    metres = 5;
    EXPECT_EQ(S3dLinearIn(metres, text, nullptr), 0);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(std::isfinite(metres));
  }
}

TEST_F(LinearInTest, TheMessageShowsTheLengthWithTheLengthWriter) {
  S3dDefaultUnits(s3dDecimalFeet);
  config.FloatPlaces(2);
  float metres = 0;
  // A writer passed in has no influence on the message. The text comes from the default units and
  // the two places set above, which turn the 2 feet read before the "x" into 2.00'.
  EXPECT_EQ(S3dLinearIn(metres, "2'x", [](float) -> const char* { return "not used"; }), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Possible error converting <2'x> to <2.00'>");
}

TEST_F(LinearInTest, ANullTextIsACallerErrorReadAsEmpty) {
  plat::AssertCapture cap;
  float metres = 5;
  // The null text returns 1 like an empty one, so only the assertion report tells the two apart.
  EXPECT_EQ(S3dLinearIn(metres, nullptr, nullptr), 1);
  EXPECT_EQ(metres, 0.0f);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "dim_in");
}

// ---------------------------------------------------------------------------
// Lengths in dialogs

enum : UINT { IDD_LENGTH = 9301, IDC_LENGTH = 1401, IDC_OTHER = 1402 };

// The second edit field exists so that a test can move the focus away from the length before
// pressing OK.
const plat::DialogItemTemplate kLengthItems[] = {
    {IDC_LENGTH, "EDIT", "", {5, 5, 80, 12}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {IDC_OTHER, "EDIT", "", {5, 20, 80, 12}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {IDOK, "BUTTON", "OK", {5, 35, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {50, 35, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_LENGTH, nullptr, "Length", {0, 0, 100, 55}, DS_MODALFRAME, kLengthItems, std::size(kLengthItems)},
};
// The tables are linked by pointer, so they stay at namespace scope and live as long as the module
// that carries them.
const plat::ModuleResources kResources = {nullptr, 0, kDialogs, std::size(kDialogs)};
TARN_MODULE(g_linearTestModule, "LINEAR_TEST", nullptr, nullptr, kResources, true)

class CLengthDlg : public CDialog {
 public:
  CLengthDlg() : CDialog(IDD_LENGTH) {}
  float length = 1.5f;
  // The tests replace these two hooks before DoModal. The exchange takes them anew on every call,
  // so one dialog class serves the default and the special conversions.
  S3dLinearInFn in = S3dLinearIn;
  S3dLinearOutFn out = S3dLinearOut;
  int changes = 0;

 protected:
  // MFC calls this once to fill the field when the dialog opens and again to read it back on OK.
  // The direction is carried in dx.
  void DoDataExchange(CDataExchange* dx) override { S3dLinearDDX(dx, IDC_LENGTH, length, in, out); }
  // Counts change notices from the field, which is how a test can tell whether the exchange
  // rewrote its text.
  afx_msg void OnLengthChange() { ++changes; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLengthDlg, CDialog)
  ON_EN_CHANGE(IDC_LENGTH, OnLengthChange)
END_MESSAGE_MAP()

TEST_F(LinearInTest, ExchangeShowsReadsAndNormalisesTheField) {
  S3dDefaultUnits(s3dFractionalFeetInches);
  CLengthDlg dlg;
  // The script must be queued before DoModal, which blocks until the dialog ends. The checks
  // inside run while it is open.
  plat::headless::ScriptDialog(IDD_LENGTH, [&](DialogDriver& d) {
    // 1.5 m is 4 whole feet with 0.2808 m left, or 11.055 inches. The 0.055 rounds to one
    // sixteenth.
    EXPECT_EQ(d.Text(IDC_LENGTH), "4'11·1/16\"");
    d.Focus(IDC_LENGTH);
    // Selects the whole text, so that typing replaces it instead of adding to it.
    d.Select(IDC_LENGTH, 0, -1);
    d.Type("5'6-1/2");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(dlg.length, 5 * kFoot + 6.5f * kInch);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinearInTest, ExchangeOfARefusedTextKeepsTheDialogOpenOnTheField) {
  S3dDefaultUnits(s3dMeters);
  CLengthDlg dlg;
  plat::headless::ScriptDialog(IDD_LENGTH, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_LENGTH), "1.500m");
    d.Focus(IDC_LENGTH);
    d.Select(IDC_LENGTH, 0, -1);
    d.Type("12mmx");
    // The focus leaves the length field first, so finding it back there after OK proves that the
    // refusal moved it.
    d.Focus(IDC_OTHER);
    d.Ok();
    EXPECT_FALSE(d.Ended());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Possible error converting <12mmx> to <0.012m>");
    EXPECT_EQ(d.FocusId(), IDC_LENGTH);
    EXPECT_EQ(d.Text(IDC_LENGTH), "0.012m") << "the field shows the value read";
    // There is no Select before this typing. The 1200 read at the end shows that the refusal left
    // the old text selected, ready to be replaced.
    d.Type("1.2km");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(dlg.length, 1200.0f);
}

TEST_F(LinearInTest, ExchangeThroughOtherHooksAndNoNoticeForAnUnchangedText) {
  CLengthDlg dlg;
  // Reads the length of the text; writes "abc" for 1.5 and 3.
  dlg.in = [](float& v, const char* text, const char* (*)(float)) -> int {
    v = static_cast<float>(std::string(text).size());
    return 1;
  };
  // Both values give the same text on purpose. The field starts as "abc" for 1.5, OK reads its
  // size as 3, and 3 is written as "abc" again, so the value changes while the text does not.
  dlg.out = [](float v) -> const char* { return v == 1.5f || v == 3.0f ? "abc" : "other"; };
  plat::headless::ScriptDialog(IDD_LENGTH, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_LENGTH), "abc");
    // The count is taken after the dialog was filled, as that first filling may send notices of
    // its own.
    const int changes = dlg.changes;
    d.Ok();
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(dlg.changes, changes) << "the field was not rewritten with its own text";
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(dlg.length, 3.0f);
}

TEST_F(LinearInTest, KeypadShowsAndReadsPlainMetres) {
  // The default units are inches, so the "2.500" shown below proves that without hooks the keypad
  // works in plain metres.
  S3dDefaultUnits(s3dFractionalInches);
  float value = 0;
  // The keypad opens with this value and not with the 0 in value, which receives the result.
  float reset = 2.5f;
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_KEYPAD_PROMPT), "Length:");
    EXPECT_EQ(d.Text(IDC_TARN_KEYPAD_EDIT), "2.500");
    d.Type("-3");
    d.Enter();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(S3dLinearKeypad(&value, "Length:", &reset, nullptr, nullptr), IDOK);
  EXPECT_FLOAT_EQ(value, -3.0f);
}

TEST_F(LinearInTest, KeypadWithoutAValueIsACallerError) {
  plat::AssertCapture cap;
  // Without a place for the result the call reports and returns IDCANCEL, so callers that test for
  // IDOK need no extra error path.
  EXPECT_EQ(S3dLinearKeypad(nullptr, "Length:", nullptr, nullptr, nullptr), IDCANCEL);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "dim_ddx");
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}

}  // namespace
