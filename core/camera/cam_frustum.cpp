// The camera's view volume: its eight corners, six bounding planes and box,
// placed in the world by the axis map.
#include "tarn/camera.h"

#include <algorithm>
#include <cmath>

#include "plat/debug.h"

namespace {

const CUnitV3f kIdentityMap[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};

// A point of the canonical frame placed in the world: x, y and z go along the
// three vectors of the axis map.
CPoint3f MapPoint(const CPoint3f& c, const CUnitV3f* axisMap) {
  const CUnitV3f v = c.x * axisMap[0] + c.y * axisMap[1] + c.z * axisMap[2];
  return CPoint3f(v.x, v.y, v.z);
}

// A missing axis map is a caller error; the identity serves.
const CUnitV3f* AxisMapOrIdentity(const CUnitV3f* axisMap) {
  ASSERT(axisMap != nullptr);
  return axisMap ? axisMap : kIdentityMap;
}

// The corners of each plane, as seen from outside the volume.
constexpr int kPlaneCorners[6][4] = {
    {0, 1, 2, 3},  // near
    {0, 4, 5, 1},  // top
    {1, 5, 6, 2},  // right
    {2, 6, 7, 3},  // bottom
    {3, 7, 4, 0},  // left
    {5, 4, 7, 6},  // far
};

// (side, up) signs of the corners of a face: (-,+), (+,+), (+,-), (-,-).
constexpr float kCornerSide[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kCornerUp[4] = {1.0f, 1.0f, -1.0f, -1.0f};

}  // namespace

CUnitV3f CTarnCamera::DepthDirection() const {
  const CUnitV3f* v = Vectors();
  if (!(type_ & kOblique)) return v[2];
  const float tanY = std::tan(SkewY().Get(CAngle::degrees) * static_cast<float>(kRadiansPerDegree));
  const float tanX = std::tan(SkewX().Get(CAngle::degrees) * static_cast<float>(kRadiansPerDegree));
  return v[2] - tanY * v[0] - tanX * v[1];
}

const CPoint3f* CTarnCamera::FrustumVerts(const CUnitV3f* axisMap, BOOL force) const {
  if ((caches_.valid & kVertsValid) && !force) return caches_.verts;
  axisMap = AxisMapOrIdentity(axisMap);
  const CUnitV3f* v = Vectors();
  const CUnitV3f side = v[0], up = v[1];

  const float w = width_ / 2.0f;
  const float h = w * aspect_;
  const float d = eyeDistance_;
  float nearW = w, nearH = h, farW = w, farH = h;
  if (type_ & kPerspective) {
    nearW = w * (d + hither_) / d;
    nearH = h * (d + hither_) / d;
    farW = w * (d + yon_) / d;
    farH = h * (d + yon_) / d;
  }

  const CUnitV3f depthDir = DepthDirection();

  for (int k = 0; k < 4; ++k) {
    const CPoint3f nearCorner =
        target_ + kCornerSide[k] * nearW * side + kCornerUp[k] * nearH * up + hither_ * depthDir;
    const CPoint3f farCorner = target_ + kCornerSide[k] * farW * side + kCornerUp[k] * farH * up + yon_ * depthDir;
    caches_.verts[k] = MapPoint(nearCorner, axisMap);
    caches_.verts[4 + k] = MapPoint(farCorner, axisMap);
  }
  caches_.valid &= ~(kPlanesValid | kBoxValid);
  caches_.valid |= kVertsValid;
  return caches_.verts;
}

const CPlane3f* CTarnCamera::FrustumPlanes(const CUnitV3f* axisMap, BOOL force) const {
  if ((caches_.valid & kPlanesValid) && !force) return caches_.planes;
  axisMap = AxisMapOrIdentity(axisMap);
  CPoint3f* verts = const_cast<CPoint3f*>(FrustumVerts(axisMap, force));
  // A point inside the volume: the mean of its corners. For the perspective
  // and orthographic types it is target + eye (hither + yon) / 2; for the
  // oblique ones it lies on the skewed depth direction, so it stays inside
  // however unequal the clipping distances are.
  CUnitV3f sum;
  for (int k = 0; k < 8; ++k) sum += CUnitV3f(verts[k].x, verts[k].y, verts[k].z);
  const CPoint3f centre(sum.x / 8.0f, sum.y / 8.0f, sum.z / 8.0f);
  for (int i = 0; i < 6; ++i) {
    CPoint3f* corners[4];
    for (int j = 0; j < 4; ++j) corners[j] = &verts[kPlaneCorners[i][j]];
    CPlane3f plane;
    plane.Polygon(4, corners);
    if (centre.Distance(plane) > 0.0f) plane = -plane;
    caches_.planes[i] = plane;
  }
  caches_.valid |= kPlanesValid;
  return caches_.planes;
}

const CPoint3f* CTarnCamera::FrustumBox(const CUnitV3f* axisMap, BOOL force) const {
  if ((caches_.valid & kBoxValid) && !force) return caches_.box;
  const CPoint3f* verts = FrustumVerts(AxisMapOrIdentity(axisMap), force);
  CPoint3f low = verts[0], high = verts[0];
  for (int k = 1; k < 8; ++k) {
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], verts[k][i]);
      high[i] = std::max(high[i], verts[k][i]);
    }
  }
  caches_.box[0] = low;
  caches_.box[1] = high;
  caches_.valid |= kBoxValid;
  return caches_.box;
}
