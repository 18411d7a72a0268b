// CAngle: angles held in degrees, with conversion to and from radians.
#include "tarn/geometry.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

CAngle::CAngle(int unit, float value) {
  switch (unit) {
    case radians:
      degrees_ = value * kDegreesPerRadian;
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
      return degrees_ * kRadiansPerDegree;
    case degrees:
    case dms:
      return degrees_;
    default:
      return 0.0f;
  }
}
