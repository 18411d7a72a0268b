// The length writer: every unit form with several float places, the sign
// rules, sixteenths reduced, no carry of 12 inches into the feet, the ring of
// buffers and the largest lengths, and units outside the range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "scp3d_fixture.h"

namespace {

class LinearOutTest : public scp3d_test::Scp3dFixture {};

TEST_F(LinearOutTest, EveryUnitForm) {
  struct Case {
    int units;
    WORD places;
    float metres;
    const char* text;
  };
  const Case cases[] = {
      // Decimal inches.
      {1, 3, 0.0254001f, "1.000\""},
      {1, 2, -0.127f, "-5.00\""},
      {1, 0, 0.3048f, "12\""},
      // Fractional inches: sixteenths rounded (halves up) and reduced.
      {2, 3, 0.0381f, "1·1/2\""},
      {2, 3, 0.0127f, "1/2\""},
      {2, 3, 0.3048f, "12\""},
      {2, 3, -0.0381f, "-1·1/2\""},
      {2, 3, 0.0047625f, "3/16\""},
      {2, 3, 0.0190501f, "3/4\""},
      {2, 3, -0.00635f, "-1/4\""},
      {2, 3, 0.0508f + 0.0015875f, "2·1/16\""},
      {2, 3, 0.0f, "0\""},
      {2, 3, -0.0001f, "0\""},  // rounds to zero: no sign
      {2, 9, 0.0381f, "1·1/2\""},  // the places do not matter
      // Decimal feet-inches; below a foot as decimal inches.
      {3, 3, 1.6764f, "5'6.000\""},
      {3, 2, -0.4572f, "-1'6.00\""},
      {3, 4, 0.304801f, "1'0.0000\""},
      {3, 3, 0.1524f, "6.000\""},
      {3, 1, -0.0254001f, "-1.0\""},
      // Fractional feet-inches; below a foot as fractional inches; 12 inches
      // are not carried into the feet.
      {4, 3, 0.2f, "7·7/8\""},
      {4, 3, 0.3048f, "12\""},
      {4, 3, 1.8288f, "5'12\""},
      {4, 3, 1.9812f, "6'6\""},
      {4, 3, -1.9812f, "-6'6\""},
      {4, 3, 1.543055f, "5'3/4\""},
      {4, 3, 1.581155f, "5'2·1/4\""},
      {4, 3, -0.0127f, "-1/2\""},
      {4, 3, -0.0001f, "0\""},
      // Decimal feet, miles, millimetres, metres, kilometres.
      {5, 3, 0.304801f, "1.000'"},
      {5, 4, 0.4572f, "1.5000'"},
      {6, 3, 1609.35f, "1.000mi"},
      {6, 2, -804.675f, "-0.50mi"},
      {7, 3, 0.0125f, "12.500mm"},
      {7, 0, 0.012f, "12mm"},
      {8, 3, 1.6f, "1.600m"},
      {8, 9, 1.5f, "1.500000000m"},
      {8, 2, -2.3456f, "-2.35m"},
      {9, 3, 1500.0f, "1.500km"},
      {9, 1, -250.0f, "-0.2km"},
  };
  for (const Case& c : cases) {
    S3dDefaultUnits(c.units);
    config.FloatPlaces(c.places);
    EXPECT_STREQ(S3dLinearOut(c.metres), c.text) << "units " << c.units << ", places " << c.places << ", "
                                                 << c.metres << " m";
  }
}

TEST_F(LinearOutTest, SixBuffersUsedInTurn) {
  S3dDefaultUnits(s3dMeters);
  const char* texts[7];
  for (int i = 0; i < 7; ++i) texts[i] = S3dLinearOut(static_cast<float>(i));
  for (int i = 1; i < 6; ++i) EXPECT_NE(texts[i], texts[0]);
  EXPECT_EQ(texts[6], texts[0]) << "the seventh text reuses the first buffer";
  EXPECT_STREQ(texts[1], "1.000m");
  EXPECT_STREQ(texts[5], "5.000m");
  EXPECT_STREQ(texts[6], "6.000m");
}

TEST_F(LinearOutTest, LargestLengthsFitTheBuffers) {
  struct Case {
    int units;
    float metres;
    const char* text;
  };
  const Case cases[] = {
      {8, -FLT_MAX, "-340282346638528859811704183484516925440.000000000m"},
      {6, FLT_MAX, "211440871763405579331808759354753024.000000000mi"},
      {7, FLT_MAX, "inf" "mm"},
      {3, -1e38f, "-328082923474943660388449238675506593792'0.000000000\""},
      {4, -1e38f, "-328082923474943660388449238675506593792'0\""},
      // Beyond the float range in inches: written as decimal inches.
      {2, -1e38f, "-inf\""},
      {4, FLT_MAX, "inf\""},
      {2, NAN, "nan\""},
  };
  config.FloatPlaces(9);
  for (const Case& c : cases) {
    S3dDefaultUnits(c.units);
    EXPECT_STREQ(S3dLinearOut(c.metres), c.text) << "units " << c.units;
  }

  // Places restored beyond the setters' range are written as 9.
  tarn_test::TempPath profile("linear-places.ini");
  CWinApp app("Linear Test");
  app.SetProfilePath(profile.c_str());
  app.WriteProfileInt("TarnConfig", "floatPlaces", 65535);
  config.Restore();
  EXPECT_EQ(config.FloatPlaces(), 65535);
  S3dDefaultUnits(s3dMeters);
  EXPECT_STREQ(S3dLinearOut(-FLT_MAX), "-340282346638528859811704183484516925440.000000000m");
  S3dDefaultUnits(s3dDecimalFeetInches);
  EXPECT_STREQ(S3dLinearOut(-1e38f), "-328082923474943660388449238675506593792'0.000000000\"");
}

TEST_F(LinearOutTest, UnitsOutsideTheRangeAreReportedAndWriteEmptyTexts) {
  for (int units : {0, 10, -3}) {
    plat::AssertCapture cap;
    S3dDefaultUnits(units);
    ASSERT_EQ(cap.Count(), 1u);
    EXPECT_EQ(cap.Reports()[0].file, "dim");
    EXPECT_EQ(S3dDefaultUnits(), units) << "still stored";
    EXPECT_STREQ(S3dLinearOut(1.5f), "");
  }
}

}  // namespace
