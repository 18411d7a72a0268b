// CAngle: angles held in degrees, with conversion to and from radians.
#include "tarn/geometry.h"

// Single-precision code takes the factors as the floats nearest them.
static_assert(static_cast<float>(kRadiansPerDegree) == 0.017453292f);
static_assert(static_cast<float>(kDegreesPerRadian) == 57.29578f);

CAngle::CAngle(int unit, float value) {
  switch (unit) {
    case radians:
      degrees_ = value * static_cast<float>(kDegreesPerRadian);
      break;
    case degrees:
    case dms:
      degrees_ = value;
      break;
    default:
      degrees_ = 0.0f;
      break;
  }
}

float CAngle::Get(int unit) const {
  switch (unit) {
    case radians:
      return degrees_ * static_cast<float>(kRadiansPerDegree);
    case degrees:
    case dms:
      return degrees_;
    default:
      return 0.0f;
  }
}
