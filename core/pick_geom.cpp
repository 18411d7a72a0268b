// The geometry behind the mouse's hit tests.
#include "pick_geom.h"

#include <algorithm>
#include <cmath>

namespace tarn_pick {

namespace {

// Points on a line are handled as a parameter s, which turns the hit tests into work on a range of
// numbers. ClipLine narrows such a range against bounding planes, for instance the six that
// BoxPlanes fills in, and NearestToRay picks the s within a range that comes closest to a second
// line. InsidePolygon works separately, counting edge crossings in a flat projection. No state is
// kept between calls.
double Dot3(double ax, double ay, double az, double bx, double by, double bz) { return ax * bx + ay * by + az * bz; }

}  // namespace

bool ClipLine(const CPlane3f* planes, int count, const CPoint3f& origin, const CUnitV3f& direction, double& low,
              double& high) {
  for (int i = 0; i < count; ++i) {
    const CPlane3f& p = planes[i];
    const double atOrigin = Dot3(p.a, p.b, p.c, origin.x, origin.y, origin.z) + p.d;
    const double rate = Dot3(p.a, p.b, p.c, direction.x, direction.y, direction.z);
    // The line runs parallel to this plane, so either the whole line passes or none of it does.
    if (rate == 0.0) {
      if (atOrigin > 0.0) return false;
      continue;
    }
    // The plane's value along the line is atOrigin + s * rate, zero at this s. A rising value caps
    // the range, a falling one lifts its start: from x = 0 along +x, a box from x = 2 to 5 gives
    // low 2 and high 5.
    const double crossing = -atOrigin / rate;
    if (rate > 0.0) {
      high = std::min(high, crossing);
    } else {
      low = std::max(low, crossing);
    }
    if (low > high) return false;
  }
  return true;
}

void BoxPlanes(const CPoint3f& low, const CPoint3f& high, CPlane3f planes[6]) {
  planes[0] = CPlane3f(-1, 0, 0, low.x);
  planes[1] = CPlane3f(1, 0, 0, -high.x);
  planes[2] = CPlane3f(0, -1, 0, low.y);
  planes[3] = CPlane3f(0, 1, 0, -high.y);
  planes[4] = CPlane3f(0, 0, -1, low.z);
  planes[5] = CPlane3f(0, 0, 1, -high.z);
}

double NearestToRay(const CPoint3f& origin, const CUnitV3f& direction, double low, double high,
                    const CPoint3f& rayOrigin, const CUnitV3f& rayDir) {
  const double ux = direction.x, uy = direction.y, uz = direction.z;
  const double rx = rayDir.x, ry = rayDir.y, rz = rayDir.z;
  const double wx = double(origin.x) - rayOrigin.x, wy = double(origin.y) - rayOrigin.y,
               wz = double(origin.z) - rayOrigin.z;
  const double uu = Dot3(ux, uy, uz, ux, uy, uz);
  if (uu == 0.0) return std::clamp(0.0, low, high);
  const double ur = Dot3(ux, uy, uz, rx, ry, rz);
  const double rr = Dot3(rx, ry, rz, rx, ry, rz);
  const double uw = Dot3(ux, uy, uz, wx, wy, wz);
  const double rw = Dot3(rx, ry, rz, wx, wy, wz);
  const double denominator = uu * rr - ur * ur;
  // Parallel within the float data's precision: every point is as near, the
  // one nearest the ray's origin along the ray is taken.
  if (denominator <= 1e-12 * uu * rr) return ur < 0.0 ? high : low;
  const double s = (ur * rw - rr * uw) / denominator;
  // The squared distance is convex in s, so clamping the unbounded minimum still gives the nearest
  // point in the range.
  return std::clamp(s, low, high);
}

bool InsidePolygon(const CPoint3f& point, int count, const CPoint3f* const* vertices, const CUnitV3f& normal) {
  const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
  if (ax == 0.0f && ay == 0.0f && az == 0.0f) return false;
  // The two coordinates kept by the projection.
  int u = 0, v = 1;
  // Dropping the largest component keeps the projected outline from collapsing into a line.
  if (ax >= ay && ax >= az) {
    u = 1;
    v = 2;
  } else if (ay >= az) {
    u = 0;
    v = 2;
  }
  const double px = point[u], py = point[v];
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const double xi = (*vertices[i])[u], yi = (*vertices[i])[v];
    const double xj = (*vertices[j])[u], yj = (*vertices[j])[v];
    // Counting a vertex level with the point as below it makes an outline that passes through that
    // height cross once, and skips horizontal edges, so yi - yj is not zero in the division.
    if ((yi > py) != (yj > py)) {
      const double crossX = xj + (py - yj) * (xi - xj) / (yi - yj);
      if (px < crossX) inside = !inside;
    }
  }
  return inside;
}

}  // namespace tarn_pick
