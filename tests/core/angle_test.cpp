// CAngle: unit conversions with their single-precision constants, unknown
// units, and sums and differences that never wrap.
#include <gtest/gtest.h>

#include "tarn/geometry.h"

namespace {

TEST(Angle, ConstructsFromEachUnit) {
  const struct {
    int unit;
    float value;
    float degrees;
  } cases[] = {
      {CAngle::radians, 3.14159265f, 180.0f},
      {CAngle::radians, -1.5707963f, -90.0f},
      {CAngle::degrees, 370.0f, 370.0f},  // nothing wraps
      {CAngle::degrees, -10.0f, -10.0f},
      {CAngle::dms, 45.5f, 45.5f},        // as a unit, plain degrees
      {0, 10.0f, 0.0f},                   // unknown units give 0
      {4, 10.0f, 0.0f},
      {5, 10.0f, 0.0f},
      {-1, 10.0f, 0.0f},
  };
  for (const auto& c : cases) {
    const CAngle a(c.unit, c.value);
    EXPECT_FLOAT_EQ(a.Get(CAngle::degrees), c.degrees) << c.unit << " " << c.value;
    EXPECT_EQ(a.Get(CAngle::dms), a.Get(CAngle::degrees));
  }
}

TEST(Angle, GetConvertsWithTheSinglePrecisionConstants) {
  // One unit in, the constant out, bit for bit.
  EXPECT_EQ(CAngle(CAngle::radians, 1.0f).Get(CAngle::degrees), 57.29578f);
  EXPECT_EQ(CAngle(CAngle::degrees, 1.0f).Get(CAngle::radians), 0.017453292f);
  EXPECT_EQ(CAngle(CAngle::degrees, 90.0f).Get(CAngle::radians), 90.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(CAngle(CAngle::degrees, 180.0f).Get(CAngle::radians), 3.14159265f);

  const CAngle a(CAngle::degrees, 33.0f);
  for (int unit : {0, 4, 7, -2}) EXPECT_EQ(a.Get(unit), 0.0f) << unit;
}

TEST(Angle, DefaultSumsAndDifferences) {
  EXPECT_EQ(CAngle().Get(CAngle::degrees), 0.0f);
  const CAngle a(CAngle::degrees, 350.0f);
  const CAngle b(CAngle::degrees, 20.0f);
  EXPECT_EQ((a + b).Get(CAngle::degrees), 370.0f);
  EXPECT_EQ((b - a).Get(CAngle::degrees), -330.0f);
  EXPECT_EQ((-b).Get(CAngle::degrees), -20.0f);
  CAngle c = a;
  c += b;
  c += b;
  EXPECT_EQ(c.Get(CAngle::degrees), 390.0f);
  c -= a;
  EXPECT_EQ(c, CAngle(CAngle::degrees, 40.0f));
  CAngle d;
  d = b;
  EXPECT_EQ(d, b);
  EXPECT_FALSE(d == a);
}

}  // namespace
