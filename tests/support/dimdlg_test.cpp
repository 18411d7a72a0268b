// The "Dimensioning" dialog driven through the headless dialog driver: its
// lists in order with the current settings selected, OK applying the four
// chosen settings, and Cancel changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/headless.h"
#include "scp3d_fixture.h"
#include "tarn/scp3d_resource.h"

namespace {

using plat::headless::DialogDriver;

// The tests below count on the settings a fresh fixture starts with: metres, 3 linear places,
// angle type 2 (degrees) and 2 angle places. A change to those starting values breaks the
// expectations here, not the dialog.
class DimensioningTest : public scp3d_test::Scp3dFixture {};

TEST_F(DimensioningTest, ListsInOrderWithTheCurrentSettingsSelected) {
  // Units, linear places and angle type are moved off the starting values, so a dialog that showed
  // its own defaults instead of the current settings would fail.
  S3dDefaultUnits(s3dDecimalFeetInches);
  config.FloatPlaces(4);
  config.AngleType(3);
  config.AnglePlaces(2);
  bool ran = false;
  // The script is registered first and runs inside S3dLinearDialogue() below. Its expectations
  // would be skipped silently if the dialog did not open, which is why `ran` is checked at the
  // end.
  plat::headless::ScriptDialog(IDD_S3D_DIMENSIONING, [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.Title(), "Dimensioning");
    EXPECT_EQ(d.Text(IDC_S3D_LINEAR_LABEL), "Linear Dimensions:");
    EXPECT_EQ(d.Text(IDC_S3D_LINEAR_PLACES_LABEL), "decimal places:");
    EXPECT_EQ(d.Text(IDC_S3D_ANGLE_LABEL), "Angular Dimensions:");
    EXPECT_EQ(d.Text(IDC_S3D_ANGLE_PLACES_LABEL), "decimal places:");
    EXPECT_EQ(d.Items(IDC_S3D_LINEAR_UNITS),
              (std::vector<std::string>{"fractional inches (xx-x/16\")", "fractional feet-inches (x'x-x/16\")",
                                        "decimal inches (xx.xx\")", "decimal feet-inches (x'xx.xx\")",
                                        "decimal feet (x.xx')", "miles (mi)", "millimeters (mm)", "meters (m)",
                                        "killometers (km)"}));
    // The list order is not the order of the unit values: the second row carries 4 and the third
    // carries 1. Code that took the row index for the unit would pick the wrong one.
    const DWORD_PTR unitValues[] = {2, 4, 1, 3, 5, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.ItemData(IDC_S3D_LINEAR_UNITS, i), unitValues[i]) << i;
    EXPECT_EQ(d.Items(IDC_S3D_LINEAR_PLACES), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(d.Items(IDC_S3D_ANGLE_TYPE), (std::vector<std::string>{"radians", "degrees", "degree,minute,second"}));
    EXPECT_EQ(d.Items(IDC_S3D_ANGLE_PLACES), (std::vector<std::string>{"2", "3", "4"}));

    EXPECT_EQ(d.Text(IDC_S3D_LINEAR_UNITS), "decimal feet-inches (x'xx.xx\")");
    EXPECT_EQ(d.Text(IDC_S3D_LINEAR_PLACES), "4");
    EXPECT_EQ(d.Text(IDC_S3D_ANGLE_TYPE), "degree,minute,second");
    EXPECT_EQ(d.Text(IDC_S3D_ANGLE_PLACES), "2");
    d.Cancel();
  });
  S3dLinearDialogue();
  EXPECT_TRUE(ran);
}

TEST_F(DimensioningTest, SettingsWithoutAnEntrySelectNone) {
  // The lists offer 2, 3 and 4, so neither 0 nor 7 has a row to select.
  config.FloatPlaces(0);
  config.AnglePlaces(7);
  plat::headless::ScriptDialog(IDD_S3D_DIMENSIONING, [&](DialogDriver& d) {
    EXPECT_EQ(d.CurSel(IDC_S3D_LINEAR_PLACES), CB_ERR);
    EXPECT_EQ(d.CurSel(IDC_S3D_ANGLE_PLACES), CB_ERR);
    EXPECT_EQ(d.Text(IDC_S3D_LINEAR_UNITS), "meters (m)");
    EXPECT_EQ(d.Text(IDC_S3D_ANGLE_TYPE), "degrees");
    // One list is changed and the two empty ones are left alone, so OK has to apply a choice and
    // skip a missing selection in the same pass.
    d.Choose(IDC_S3D_ANGLE_TYPE, "radians");
    d.Ok();
  });
  S3dLinearDialogue();
  // What was not chosen stays as it was.
  EXPECT_EQ(S3dDefaultUnits(), s3dMeters);
  // CB_ERR must not reach the settings: 0 and 7 survive, while "radians" is stored as angle type
  // 1.
  EXPECT_EQ(config.FloatPlaces(), 0);
  EXPECT_EQ(config.AngleType(), 1);
  EXPECT_EQ(config.AnglePlaces(), 7);
}

TEST_F(DimensioningTest, OkAppliesTheFourChosenSettings) {
  plat::headless::ScriptDialog(IDD_S3D_DIMENSIONING, [&](DialogDriver& d) {
    EXPECT_TRUE(d.Choose(IDC_S3D_LINEAR_UNITS, "fractional feet-inches (x'x-x/16\")"));
    EXPECT_TRUE(d.Choose(IDC_S3D_LINEAR_PLACES, "2"));
    EXPECT_TRUE(d.Choose(IDC_S3D_ANGLE_TYPE, "degree,minute,second"));
    EXPECT_TRUE(d.Choose(IDC_S3D_ANGLE_PLACES, "4"));
    // Nothing changes before OK.
    EXPECT_EQ(S3dDefaultUnits(), s3dMeters);
    // The dialog is still open here, so the choices so far live in its lists alone.
    EXPECT_EQ(config.FloatPlaces(), 3);
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  S3dLinearDialogue();
  EXPECT_EQ(S3dDefaultUnits(), s3dFractionalFeetInches);
  EXPECT_EQ(config.FloatPlaces(), 2);
  EXPECT_EQ(config.AngleType(), 3);
  EXPECT_EQ(config.AnglePlaces(), 4);
  // 1.9812 m is 78 inches, that is 6 feet 6 inches. The sixteenths come to zero and the text
  // leaves them out.
  EXPECT_STREQ(S3dLinearOut(1.9812f), "6'6\"");
}

TEST_F(DimensioningTest, CancelChangesNothing) {
  // The four choices differ from the starting values, so a setting written before or despite
  // Cancel would show.
  plat::headless::ScriptDialog(IDD_S3D_DIMENSIONING, [&](DialogDriver& d) {
    d.Choose(IDC_S3D_LINEAR_UNITS, "miles (mi)");
    d.Choose(IDC_S3D_LINEAR_PLACES, "4");
    d.Choose(IDC_S3D_ANGLE_TYPE, "radians");
    d.Choose(IDC_S3D_ANGLE_PLACES, "3");
    d.Cancel();
  });
  S3dLinearDialogue();
  EXPECT_EQ(S3dDefaultUnits(), s3dMeters);
  EXPECT_EQ(config.FloatPlaces(), 3);
  EXPECT_EQ(config.AngleType(), 2);
  EXPECT_EQ(config.AnglePlaces(), 2);
}

}  // namespace
