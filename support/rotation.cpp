// The decomposition of a rotation matrix into three angles about x, y and z.
#include "tarn/scp3d.h"

#include <cmath>

namespace {
constexpr double kGimbalTolerance = 1e-5;
}  // namespace

// With M = Rx * Ry * Rz for row vectors, row 0 is (cy cz, -cy sz, sy), and
// column 2 holds (sy, -sx cy, cx cy).
void S3dDecomposeRotation(CXfm4x4f const& m, float& x, float& y, float& z) {
  const double s = m[0][2];
  const double c = (s > -1 && s < 1) ? std::cos(std::asin(s)) : 0.0;
  double rx = 0;
  double rz = 0;
  if (std::fabs(c) >= kGimbalTolerance) {
    rx = std::atan2(-m[1][2], m[2][2]);
    rz = std::atan2(-m[0][1], m[0][0]);
  } else {
    // Gimbal lock: y is a quarter turn and only x + z (y = 90°) or x - z
    // (y = -90°) is determined; row 1 is then (sin, cos) of that angle, its
    // sine negated for -90°. z = 0 and x takes it all.
    rx = std::atan2(s < 0 ? -m[1][0] : m[1][0], m[1][1]);
  }
  const double sz = std::sin(rz);
  const double cz = std::cos(rz);
  const double ry = std::fabs(sz) <= std::fabs(cz) ? std::atan2(m[0][2], m[0][0] / cz)
                                                   : std::atan2(m[0][2], m[0][1] / -sz);
  x = static_cast<float>(rx * kDegreesPerRadian);
  y = static_cast<float>(ry * kDegreesPerRadian);
  z = static_cast<float>(rz * kDegreesPerRadian);
}
