// Angle and number texts: the writers in every display type, their rings of
// buffers and the largest values, the readers with their messages, and the
// dialog exchanges.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/texts.h"
#include "tarn_fixture.h"

namespace {

using plat::headless::DialogDriver;

// Checks the angle and number texts mostly with tables of cases, first written, then read, then
// carried through a dialog field. The fixture makes its own configuration the current TarnConfig,
// so a change to `config` sets the display type and decimal places that the writers and readers
// use. Message boxes are recorded instead of shown, and a test must reset that record before it
// counts the next case's messages. The exchange tests open a small dialog from the resources
// registered here and drive it with a script, so both directions of an exchange run as they would
// for a user.
enum : UINT { IDD_EXCHANGE = 9101, IDC_VALUE = 1301 };

// OK is the default button, which is why a newline typed into the field accepts the dialog. Cancel
// lets a script leave after a refused text.
const plat::DialogItemTemplate kExchangeItems[] = {
    {IDC_VALUE, "EDIT", "", {5, 5, 80, 12}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {IDOK, "BUTTON", "OK", {5, 20, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {50, 20, 40, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_EXCHANGE, nullptr, "Exchange", {0, 0, 100, 40}, DS_MODALFRAME, kExchangeItems, std::size(kExchangeItems)},
};
const plat::ModuleResources kResources = {nullptr, 0, kDialogs, std::size(kDialogs), nullptr, 0};
// Registers the resources under a module of the test's own, so that CDialog can find the template
// by IDD_EXCHANGE.
TARN_MODULE(g_textsTestModule, "TEXTS_TEST", nullptr, nullptr, kResources, true)

// A one-field dialog whose exchange the test supplies.
class CExchangeDlg : public CDialog {
 public:
  // The exchange is kept for the dialog's lifetime. The tests' lambdas refer to their local
  // variables, which outlive the modal run.
  explicit CExchangeDlg(std::function<void(CDataExchange*)> exchange)
      : CDialog(IDD_EXCHANGE), exchange_(std::move(exchange)) {}

 protected:
  // Called once to fill the field when the dialog opens and again for each OK, when it reads the
  // field; the direction is in `dx`.
  void DoDataExchange(CDataExchange* dx) override { exchange_(dx); }

 private:
  std::function<void(CDataExchange*)> exchange_;
};

// Adds nothing to the fixture but a suite name of its own.
class TextsTest : public tarn_test::ConfigFixture {};

TEST_F(TextsTest, AngleWriterInEveryDisplayType) {
  struct Case {
    short type;       // 0: the configured type
    short configured;
    // Decimal places for degrees and radians. Type 3 ignores them: 10.5 with 9 places is still
    // 10°30'0".
    WORD places;
    float degrees;
    const char* text;
  };
  // Type 1 writes radians, 2 degrees, and 3 degrees, minutes and seconds. A type given in the call
  // wins over the configured one. In type 3 the seconds are whole: 0.999 degrees are 59.94
  // minutes, and 0.94 minutes are 56.4 seconds, written as 56.
  const Case cases[] = {
      {0, 2, 2, 12.5f, "12.50°"},          {-1, 2, 3, 45.0f, "45.000°"},     {2, 1, 0, 45.0f, "45°"},
      {1, 2, 3, 180.0f, "3.142"},          {0, 1, 2, -90.0f, "-1.57"},       {3, 2, 2, 0.999f, "0°59'56\""},
      {0, 3, 2, -0.5f, "0°30'0\""},        {3, 2, 9, 10.5f, "10°30'0\""},    {3, 2, 2, -10.5f, "-10°30'0\""},
      {3, 2, 2, 370.25f, "370°15'0\""},    {2, 2, 2, -10.0f, "-10.00°"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    config.AngleType(c.configured);
    config.AnglePlaces(c.places);
    // The first constructor argument is the unit of the value, here 2 for degrees, and is
    // independent of the type used for writing.
    EXPECT_STREQ(CAngle(2, c.degrees).Format(c.type), c.text);
  }
  config.AngleType(3);
  // The conversion operator takes no type, so it follows the configured one.
  EXPECT_STREQ(static_cast<char*>(CAngle(2, 10.5f)), "10°30'0\"");
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

TEST_F(TextsTest, UnknownDisplayTypeShowsTheInternalErrorAndWritesDegrees) {
  // The fallback to degrees still uses the configured places, 2 in a fresh configuration.
  EXPECT_STREQ(CAngle(2, 12.5f).Format(7), "12.50°");
  const auto& box = OnlyBox();
  EXPECT_EQ(box.text, "INTERNAL ERROR: conversion to an unknown output type was requested by <CAngle::Format>");
  EXPECT_EQ(box.caption, "Dimension Conversion Info");
  EXPECT_EQ(box.Icon(), MB_ICONINFORMATION);

  // A type restored from the profile is not checked: the conversion names its caller.
  plat::headless::Reset();
  // The profile gets a file of its own, so the restored values come from this test alone.
  tarn_test::TempPath profile("texts-profile.ini");
  CWinApp app("Texts Test");
  app.SetProfilePath(profile.c_str());
  app.WriteProfileInt("TarnConfig", "angleType", 7);
  // Restore takes the 7 as it stands. The operator below then falls back to degrees just as Format
  // did, but puts its own name into the message.
  config.Restore();
  EXPECT_STREQ(static_cast<char*>(CAngle(2, 1.0f)), "1.00°");
  EXPECT_EQ(OnlyBox().text, "INTERNAL ERROR: conversion to an unknown output type was requested by <CAngle::operator char*>");
}

TEST_F(TextsTest, WritersReuseSixBuffersInTurn) {
  const char* angles[7];
  const char* numbers[7];
  // The two writers are called alternately to show that each has its own ring. With one shared
  // ring of six, angles[3] would get the buffer of angles[0], which the pairwise check below rules
  // out.
  for (int i = 0; i < 7; ++i) {
    angles[i] = CAngle(2, static_cast<float>(i)).Format(2);
    numbers[i] = FloatOut(static_cast<float>(i));
  }
  // Compares addresses, not texts. After the seventh call angles[0] reads "6.00°", so a caller may
  // hold at most six texts of one writer at a time.
  EXPECT_EQ(angles[0], angles[6]) << "the seventh text reuses the first buffer";
  EXPECT_EQ(numbers[0], numbers[6]);
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) {
      EXPECT_NE(angles[i], angles[j]);
      EXPECT_NE(numbers[i], numbers[j]);
    }
  // The sixth text is still intact after the seventh call; only the oldest buffer was overwritten.
  EXPECT_STREQ(angles[5], "5.00°");
  EXPECT_STREQ(angles[6], "6.00°");
  EXPECT_STREQ(numbers[5], "5.000");
}

TEST_F(TextsTest, LargestValuesFitTheBuffers) {
  // Nine is the greatest number of places written, so these cases give the longest texts. -FLT_MAX
  // has a sign, 39 digits, a point and 9 decimals, 50 characters, and the degree sign adds two
  // bytes in UTF-8. A buffer needs 53 bytes with the terminator.
  config.AnglePlaces(9);
  config.FloatPlaces(9);
  EXPECT_STREQ(FloatOut(1e30f), "1000000015047466219876688855040.000000000");
  EXPECT_STREQ(CAngle(2, 1e30f).Format(2), "1000000015047466219876688855040.000000000°");
  EXPECT_STREQ(FloatOut(-FLT_MAX), "-340282346638528859811704183484516925440.000000000");
  EXPECT_STREQ(CAngle(2, -FLT_MAX).Format(2), "-340282346638528859811704183484516925440.000000000°");
  EXPECT_STREQ(CAngle(2, -FLT_MAX).Format(3), "-340282346638528859811704183484516925440°0'0\"");
  // In radians the value is divided by about 57.3, so this text has 37 digits before the point and
  // is shorter than the one in degrees.
  EXPECT_STREQ(CAngle(2, FLT_MAX).Format(1), "5939047158327462667039053224987328512.000000000");

  // Places restored beyond the setters' range are written as 9.
  tarn_test::TempPath profile("texts-places.ini");
  CWinApp app("Texts Test");
  app.SetProfilePath(profile.c_str());
  // Without the limit at writing time, 50 places would make the text of 1e30 82 characters long,
  // beyond the longest one above.
  app.WriteProfileInt("TarnConfig", "floatPlaces", 50);
  app.WriteProfileInt("TarnConfig", "anglePlaces", 65535);
  config.Restore();
  EXPECT_STREQ(FloatOut(1e30f), "1000000015047466219876688855040.000000000");
  EXPECT_STREQ(CAngle(2, 0.5f).Format(2), "0.500000000°");
}

TEST_F(TextsTest, AngleReader) {
  struct Case {
    // The configured type, which gives the unit of a number without a mark: "1" is 57.29578
    // degrees under type 1, while "1°" is 1 degree under the same type.
    short type;
    const char* text;
    bool ok;
    float degrees;
  };
  // The sign covers all parts: -10°30'15" is -(10 + 30/60 + 15/3600) = -10.504167, and -0°30'
  // stays negative although its degrees are zero. Parts may be missing, and the last mark may be
  // left out, as in 10deg30. A refused text still gives the value read so far, as 45 for "45x".
  // The last row's number fits a float as radians but overflows when multiplied by 57.3 to give
  // degrees.
  const Case cases[] = {
      {2, "30", true, 30.0f},
      {2, "  12", true, 12.0f},
      {2, "0.5r", true, 28.6479f},
      {2, "2rad", true, 114.59156f},
      {2, "1Ra", true, 57.29578f},
      {2, "10°30'", true, 10.5f},
      {2, "10d30'", true, 10.5f},
      {2, "10deg30", true, 10.5f},
      {2, "-10°30'15\"", true, -10.504167f},
      {2, "-0°30'", true, -0.5f},
      {2, "30'", true, 0.5f},
      {2, "30'36\"", true, 0.51f},
      {2, "36\"", true, 0.01f},
      {2, "-.5", true, -0.5f},
      {1, "1", true, 57.29578f},
      {1, "1°", true, 1.0f},
      {3, "", true, 0.0f},
      {2, "45x", false, 45.0f},
      {2, "10°30.5'", false, 10.508333f},
      {2, "+5", false, 5.0f},
      {2, "1e2", false, 100.0f},
      {2, "10° 30'", false, 10.5f},
      {2, "abc", false, 0.0f},
      // Non-finite readings are refused and become 0, whatever the mark.
      {2, "nan", false, 0.0f},
      {2, "-inf°", false, 0.0f},
      {2, "1e40", false, 0.0f},
      {2, "1000000000000000000000000000000000000000", false, 0.0f},
      {1, "100000000000000000000000000000000000000", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    config.AngleType(c.type);
    // Starts at 99, which no case expects, so an assignment that left the old value would be
    // noticed.
    CAngle angle(2, 99.0f);
    angle = c.text;
    // The tolerance allows for the float conversions between radians and degrees.
    EXPECT_NEAR(angle.Get(2), c.degrees, 1e-4f);
    float degrees = 0;
    EXPECT_EQ(tarn::ReadAngle(c.text, &degrees, "test"), c.ok);
    // The text was read twice, by the assignment and by ReadAngle, and each refused reading shows
    // one message.
    EXPECT_EQ(plat::headless::MessageBoxes().size(), c.ok ? 0u : 2u);
  }
}

TEST_F(TextsTest, ReadingErrorsShowTheTextAndWhatWasRead) {
  CWinApp app("Texts Test");
  CWnd main;
  // A real window is needed here because the message's owner is compared with its handle.
  ASSERT_TRUE(main.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  app.m_pMainWnd = &main;

  CAngle angle;
  angle = "45x";
  // A reference into the recorded messages, so its checks come before the next Reset.
  const auto& box = OnlyBox();
  EXPECT_EQ(box.text, "Possible conversion error converting <45x> to <45.00°>");
  EXPECT_EQ(box.caption, "Dimension Conversion Info");
  EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(box.owner, main.m_hWnd) << "over the main window";

  plat::headless::Reset();
  float value = 7;
  // The return value 0 reports the bad text, yet `value` still gets the 1.5 that was read. The
  // writer passed as the third argument formats that number for the message.
  EXPECT_EQ(FloatIn(value, "1.5.2", FloatOut), 0);
  EXPECT_FLOAT_EQ(value, 1.5f);
  EXPECT_EQ(OnlyBox().text, "Possible conversion error converting <1.5.2> to <1.500>");
  // `main` is destroyed before `app`, so the application must let go of the pointer first.
  app.m_pMainWnd = nullptr;
}

TEST_F(TextsTest, FloatReader) {
  struct Case {
    const char* text;
    int ok;
    float value;
  };
  // Leading spaces, a minus and a point at either end are accepted, and an empty text is 0. A
  // plus, an exponent, a trailing space or a second point is refused even though a number could be
  // read, and that number is still stored.
  const Case cases[] = {
      {"1.5", 1, 1.5f},
      {"  -3", 1, -3.0f},
      {"-.25", 1, -0.25f},
      {"", 1, 0.0f},
      {"1.", 1, 1.0f},
      {"1.5.2", 0, 1.5f},
      {"abc", 0, 0.0f},
      {"1e5", 0, 1e5f},
      {"+2", 0, 2.0f},
      {"2 ", 0, 2.0f},
      // Non-finite readings are refused and become 0.
      {"nan", 0, 0.0f},
      {"-inf", 0, 0.0f},
      {"1e40", 0, 0.0f},
      {"1000000000000000000000000000000000000000", 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    // Every case must overwrite the 99, the refused ones too.
    float value = 99;
    EXPECT_EQ(FloatIn(value, c.text, FloatOut), c.ok);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(plat::headless::MessageBoxes().size(), c.ok ? 0u : 1u);
  }
  config.FloatPlaces(1);
  // 2.25 is exact in binary, so it is a true tie and goes to the even digit, 2.2. -0.06 is no tie
  // and rounds to -0.1.
  EXPECT_STREQ(FloatOut(2.25f), "2.2");
  EXPECT_STREQ(FloatOut(-0.06f), "-0.1");
}

// Runs the exchange dialog: `script` drives it; returns DoModal's result.
int RunExchange(std::function<void(CDataExchange*)> exchange, std::function<void(DialogDriver&)> script) {
  CExchangeDlg dlg(std::move(exchange));
  // The script must be in place before DoModal, which does not return until the dialog has ended.
  plat::headless::ScriptDialog(IDD_EXCHANGE, std::move(script));
  return static_cast<int>(dlg.DoModal());
}

TEST_F(TextsTest, FloatExchangeThroughReaderAndWriter) {
  float value = 2.5f;
  // The reader and writer are passed in, so the field's format and the error message both come
  // from FloatIn and FloatOut.
  auto exchange = [&](CDataExchange* dx) { DDX_Float(dx, IDC_VALUE, value, FloatIn, FloatOut); };
  EXPECT_EQ(RunExchange(exchange,
                        [&](DialogDriver& d) {
                          // The opening exchange has already run when the script starts, so the
                          // field shows the initial 2.5.
                          EXPECT_EQ(d.Text(IDC_VALUE), "2.500");
                          d.Type("1.5.2");
                          d.Ok();
                          EXPECT_FALSE(d.Ended()) << "a bad text keeps the dialog open";
                          EXPECT_EQ(d.FocusId(), IDC_VALUE);
                          EXPECT_EQ(d.Text(IDC_VALUE), "1.500") << "the field shows what was read";
                          EXPECT_EQ(OnlyBox().text, "Possible conversion error converting <1.5.2> to <1.500>");
                          // The newline presses the default button, so no Ok call follows.
                          d.Type("-4\n");
                          EXPECT_TRUE(d.Ended());
                          // An accepted text is also written back in the writer's format.
                          EXPECT_EQ(d.Text(IDC_VALUE), "-4.000");
                        }),
            IDOK);
  EXPECT_FLOAT_EQ(value, -4.0f);
}

TEST_F(TextsTest, ThreeDecimalExchange) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;  // the field afterwards
  };
  // Unlike FloatIn, this exchange allows spaces on both sides. It leaves a refused text in the
  // field as it was typed, where DDX_Float replaces it with what was read. Accepted values are
  // shown rounded to three places, 1.23456 as 1.235.
  const Case cases[] = {
      {" 0.5 ", true, "0.500"},
      {"-2", true, "-2.000"},
      {".25", true, "0.250"},
      {"1.23456", true, "1.235"},
      {"abc", false, "abc"},
      {"1e2", false, "1e2"},
      {"-", false, "-"},
      {"1.2.3", false, "1.2.3"},
      {"1000000000000000000000000000000000000000", false, "1000000000000000000000000000000000000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    float value = 0.75f;
    RunExchange([&](CDataExchange* dx) { DDX_Float3(dx, IDC_VALUE, value); },
                [&](DialogDriver& d) {
                  EXPECT_EQ(d.Text(IDC_VALUE), "0.750");
                  d.Type(c.text);
                  d.Ok();
                  EXPECT_EQ(d.Ended(), c.ok);
                  EXPECT_EQ(d.Text(IDC_VALUE), c.shown);
                  EXPECT_TRUE(plat::headless::MessageBoxes().empty()) << "refused without a message";
                  // A refused text leaves the dialog open, and without this DoModal would not
                  // return. For accepted texts the dialog has ended already.
                  d.Cancel();
                });
  }
}

TEST_F(TextsTest, AngleExchanges) {
  CAngle angle(2, 30.0f);
  // CAngle::DDX fails the exchange on a bad text.
  EXPECT_EQ(RunExchange([&](CDataExchange* dx) { angle.DDX(dx, IDC_VALUE); },
                        [&](DialogDriver& d) {
                          EXPECT_EQ(d.Text(IDC_VALUE), "30.00°");
                          d.Type("12x");
                          d.Ok();
                          EXPECT_FALSE(d.Ended());
                          // The field is rewritten with the 12 that could be read, so a second OK
                          // would accept it.
                          EXPECT_EQ(d.Text(IDC_VALUE), "12.00°");
                          EXPECT_EQ(OnlyBox().text, "Possible conversion error converting <12x> to <12.00°>");
                          d.Type("10d30'\n");
                          EXPECT_TRUE(d.Ended());
                          // The field follows the configured display type, not the form typed:
                          // 10d30' comes back as decimal degrees.
                          EXPECT_EQ(d.Text(IDC_VALUE), "10.50°");
                        }),
            IDOK);
  EXPECT_FLOAT_EQ(angle.Get(2), 10.5f);

  // DDX_Text shows the message but never fails the exchange.
  plat::headless::Reset();
  // The angle still holds 10.5 from the first dialog, so the field opens with 10°30'0" in the new
  // type.
  config.AngleType(3);
  EXPECT_EQ(RunExchange([&](CDataExchange* dx) { DDX_Text(dx, IDC_VALUE, angle); },
                        [&](DialogDriver& d) {
                          EXPECT_EQ(d.Text(IDC_VALUE), "10°30'0\"");
                          d.Type("20x");
                          d.Ok();
                          EXPECT_TRUE(d.Ended());
                        }),
            IDOK);
  // The readable part of "20x" is stored even though the text was reported.
  EXPECT_FLOAT_EQ(angle.Get(2), 20.0f);
  EXPECT_EQ(OnlyBox().text, "Possible conversion error converting <20x> to <20°0'0\">");
}

}  // namespace
