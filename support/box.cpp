// The corner and face tables of an axis-aligned box.
#include "tarn/scp3d.h"

namespace {

// Which corners take x, y and z from the maximum.
constexpr bool kMaxX[8] = {false, true, false, true, false, true, false, true};
constexpr bool kMaxY[8] = {false, false, false, false, true, true, true, true};
constexpr bool kMaxZ[8] = {false, false, true, true, true, true, false, false};

// Four faces whose corners, drawn as open polylines, cover the twelve edges.
constexpr int kFaces[4][4] = {{4, 2, 3, 5}, {2, 0, 1, 3}, {0, 6, 7, 1}, {6, 4, 5, 7}};

}  // namespace

void S3dBuildMinMax(CPoint3f corners[8], CPoint3f* faces[4][4], CPoint3f const minmax[2]) {
  const CPoint3f& lo = minmax[0];
  const CPoint3f& hi = minmax[1];
  for (int k = 0; k < 8; ++k)
    corners[k] = CPoint3f(kMaxX[k] ? hi.x : lo.x, kMaxY[k] ? hi.y : lo.y, kMaxZ[k] ? hi.z : lo.z);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) faces[i][j] = &corners[kFaces[i][j]];
}
