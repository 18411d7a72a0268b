// Points, vectors, planes and lines: distances, intersections, polygon normals
// and the archive operators of the geometry value types.
#include "tarn/geometry.h"

#include <bit>
#include <cstdint>

#include "plat/archive.h"
#include "plat/debug.h"

// Computes distances, intersections, normals and archive forms for the geometry value types.
// Planes are coefficient sets whose signed distance is the plane equation's value, which is why
// the Normalize methods scale the constant term along with the normal. The 2D line overloads
// convert lines to planes and pass them on, and CPlane3f::Polygon builds on CUnitV3f::Polygon.
// Degenerate input is detected with TarnIsZero or a failed Normalize and reported through the
// return value, so callers must test that before using the result.
static_assert(std::bit_cast<std::uint32_t>(TarnTolerance) == 0x3727C5ACu,
              "the tolerance is the single-precision 1e-5");

namespace tarn_detail {

// An index out of range asserts in debug builds and is clamped otherwise: with count 3, -1 gives 0
// and 5 gives 2.
int ComponentIndex(int index, int count) {
  ASSERT(index >= 0 && index < count);
  if (index < 0) return 0;
  if (index >= count) return count - 1;
  return index;
}

}  // namespace tarn_detail

// ---------------------------------------------------------------------------
// 2D

float CPoint2f::Distance(const CLine2f& line) const {
  return std::fabs(Distance(CPlane2f(line)));
}

// Returns 2 when the line runs against the plane's normal, 3 when it runs along it. For a parallel
// line it returns 1 if the origin is on the positive side and 0 if not, leaving t and this point
// unchanged. Example: origin (0, 5), direction (0, -1) and plane (0, 1, 0) give denom -1, s 5, t
// 5, the point (0, 0) and the result 2.
BYTE CPoint2f::Intersection(const CLine2f& line, const CPlane2f& plane, float& t) {
  const float denom = line.direction.x * plane.a + line.direction.y * plane.b;
  const float s = line.origin.Distance(plane);
  if (TarnIsZero(denom)) return s > 0.0f ? 1 : 0;
  const float param = -(s / denom);
  t = param;
  *this = line.origin + line.direction * param;
  return denom < 0.0f ? 2 : 3;
}

// Eliminates x to find y, then puts y back into one of the equations. For x = 2, held as (1, 0,
// -2), and y = 3, held as (0, 1, -3), det is -1, py is -3 / -1 = 3 and px is 2. Parallel lines
// return 0 and leave the point as it was.
int CPoint2f::Intersection(const CPlane2f& p1, const CPlane2f& p2) {
  const float det = p1.b * p2.a - p2.b * p1.a;
  if (TarnIsZero(det)) return 0;
  const float py = (p1.a * p2.c - p1.c * p2.a) / det;
  // Back-substitute into the line whose x coefficient is larger.
  const float px = std::fabs(p1.a) > std::fabs(p2.a) ? -(p1.b * py + p1.c) / p1.a
                                                     : -(p2.b * py + p2.c) / p2.a;
  x = px;
  y = py;
  return 1;
}

int CPoint2f::Intersection(const CLine2f& l1, const CLine2f& l2) {
  return Intersection(CPlane2f(l1), CPlane2f(l2));
}

int CPlane2f::Normalize() {
  const float length = std::sqrt(a * a + b * b);
  if (TarnIsZero(length)) return 0;
  a /= length;
  b /= length;
  // The constant term is scaled too, so the line stays where it is: (3, 4, 10) becomes (0.6, 0.8,
  // 2).
  c /= length;
  return 1;
}

// ---------------------------------------------------------------------------
// 3D

float CPoint3f::Distance(const CLine3f& line) const {
  // The foot of the perpendicular: this point's signed distance from the plane
  // through the origin normal to the line is the foot's parameter.
  const CPlane3f across(line.direction, line.origin);
  // The signed distance equals the line parameter only while the direction has unit length.
  const float t = Distance(across);
  return Distance(line.origin + line.direction * t);
}

// Same result codes as the 2D version: values below 2 mean parallel, with t and the point not set.
BYTE CPoint3f::Intersection(const CLine3f& line, const CPlane3f& plane, float& t) {
  const float denom =
      line.direction.x * plane.a + line.direction.y * plane.b + line.direction.z * plane.c;
  const float s = line.origin.Distance(plane);
  if (TarnIsZero(denom)) return s > 0.0f ? 1 : 0;
  const float param = -(s / denom);
  t = param;
  *this = line.origin + line.direction * param;
  return denom < 0.0f ? 2 : 3;
}

int CPoint3f::Intersection(const CPlane3f&, const CPlane3f&, const CPlane3f&) { return 0; }

// The difference is stored before it is normalized, so the old value is lost even when the points
// coincide and no direction exists.
int CUnitV3f::UnitDir(const CPoint3f& from, const CPoint3f& to) {
  *this = to - from;
  return Normalize();
}

// Sums a term for each edge, so no single corner decides the normal and collinear neighbours do no
// harm. The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0, 0, 2), twice its area, so
// a counterclockwise outline faces +z. An outline without area returns 0 and leaves this vector
// unchanged.
int CUnitV3f::Polygon(int count, CPoint3f* const* vertices) {
  ASSERT(count >= 3);
  ASSERT(vertices != nullptr);
  if (count < 3 || vertices == nullptr) return 0;
  CUnitV3f sum;
  // Starting from the last vertex makes the closing edge part of the sum.
  const CPoint3f* prev = vertices[count - 1];
  for (int i = 0; i < count; ++i) {
    const CPoint3f* cur = vertices[i];
    sum.x += (prev->y - cur->y) * (prev->z + cur->z);
    sum.y += (prev->z - cur->z) * (prev->x + cur->x);
    sum.z += (prev->x - cur->x) * (prev->y + cur->y);
    prev = cur;
  }
  if (!sum.Normalize()) return 0;
  *this = sum;
  return 1;
}

int CPlane3f::Normalize() {
  const float length = std::sqrt(a * a + b * b + c * c);
  if (TarnIsZero(length)) return 0;
  a /= length;
  b /= length;
  c /= length;
  d /= length;
  return 1;
}

int CPlane3f::Polygon(int count, CPoint3f* const* vertices) {
  CUnitV3f normal;
  if (!normal.Polygon(count, vertices)) return 0;
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    const CPoint3f& v = *vertices[i];
    sum += normal.x * v.x + normal.y * v.y + normal.z * v.z;
  }
  a = normal.x;
  b = normal.y;
  c = normal.z;
  // Averaging over the vertices puts the plane through their centroid even if they are not quite
  // coplanar. A unit square at z = 2 has normal (0, 0, 1) and sum 8, so d is -2.
  d = -sum / static_cast<float>(count);
  return 1;
}

int CLine3f::Intersection(const CPlane3f& p1, const CPlane3f& p2) {
  CUnitV3f dir = Cross(CUnitV3f(p1.a, p1.b, p1.c), CUnitV3f(p2.a, p2.b, p2.c));
  // Parallel planes have a zero cross product; the line is left unchanged.
  if (!dir.Normalize()) return 0;

  // The dominant axis of the direction; ties go to the later axis.
  const float ax = std::fabs(dir.x);
  const float ay = std::fabs(dir.y);
  const float az = std::fabs(dir.z);
  int k;
  if (ax > ay && ax > az)
    k = 0;
  else if (ax <= ay && az < ay)
    k = 1;
  else
    k = 2;
  const int i = k == 0 ? 1 : 0;
  const int j = k == 2 ? 1 : 2;

  // The point of the line where axis k is 0: solve both plane equations in
  // axes i and j. The denominator is the k component of the unnormalized
  // direction, the largest one, so it is not zero.
  CPoint3f org;
  org[k] = 0.0f;
  // Eliminates axis i from both equations. For x = 2 and y = 3 the direction is (0, 0, 1), so k =
  // 2, i = 0, j = 1; org[1] is -3 / -1 = 3 and the next step gives org[0] = 2.
  org[j] = (p1[i] * p2.d - p2[i] * p1.d) / (p2[i] * p1[j] - p1[i] * p2[j]);
  // Dividing by the larger coefficient avoids a zero divisor and loses less precision.
  const CPlane3f& p = std::fabs(p1[i]) > std::fabs(p2[i]) ? p1 : p2;
  org[i] = -(p[j] * org[j] + p.d) / p[i];

  origin = org;
  direction = dir;
  return 1;
}

// ---------------------------------------------------------------------------
// Archive operators. Reads go through a local copy so that a read that throws
// part-way leaves the value as it was.

CArchive& operator<<(CArchive& ar, const CPoint2f& v) { return ar << v.x << v.y; }
CArchive& operator<<(CArchive& ar, const CUnitV2f& v) { return ar << v.x << v.y; }
CArchive& operator<<(CArchive& ar, const CPlane2f& v) { return ar << v.a << v.b << v.c; }
CArchive& operator<<(CArchive& ar, const CLine2f& v) { return ar << v.origin << v.direction; }
CArchive& operator<<(CArchive& ar, const CPoint3f& v) { return ar << v.x << v.y << v.z; }
CArchive& operator<<(CArchive& ar, const CUnitV3f& v) { return ar << v.x << v.y << v.z; }
// The order of the coefficients is the stored format and has to match the reading operator.
CArchive& operator<<(CArchive& ar, const CPlane3f& v) { return ar << v.a << v.b << v.c << v.d; }
CArchive& operator<<(CArchive& ar, const CLine3f& v) { return ar << v.origin << v.direction; }
CArchive& operator<<(CArchive& ar, const CPoint4f& v) { return ar << v.x << v.y << v.z << v.w; }
CArchive& operator<<(CArchive& ar, const CRGBf& v) { return ar << v.r << v.g << v.b; }

CArchive& operator>>(CArchive& ar, CPoint2f& v) {
  CPoint2f in;
  ar >> in.x >> in.y;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CUnitV2f& v) {
  CUnitV2f in;
  ar >> in.x >> in.y;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CPlane2f& v) {
  CPlane2f in;
  ar >> in.a >> in.b >> in.c;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CLine2f& v) {
  CLine2f in;
  ar >> in.origin >> in.direction;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CPoint3f& v) {
  CPoint3f in;
  ar >> in.x >> in.y >> in.z;
  v = in;
  return ar;
}

// The components are taken as read, without normalizing, so unit length depends on what was
// written.
CArchive& operator>>(CArchive& ar, CUnitV3f& v) {
  CUnitV3f in;
  ar >> in.x >> in.y >> in.z;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CPlane3f& v) {
  CPlane3f in;
  ar >> in.a >> in.b >> in.c >> in.d;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CLine3f& v) {
  CLine3f in;
  ar >> in.origin >> in.direction;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CPoint4f& v) {
  CPoint4f in;
  ar >> in.x >> in.y >> in.z >> in.w;
  v = in;
  return ar;
}

CArchive& operator>>(CArchive& ar, CRGBf& v) {
  CRGBf in;
  ar >> in.r >> in.g >> in.b;
  v = in;
  return ar;
}
