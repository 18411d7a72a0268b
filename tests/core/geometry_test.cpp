// Geometry value types: the tolerance and its strict bounds, normalization,
// distances, line-plane and plane-plane intersections, polygon normals,
// component access, and the archive layout of every type.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <vector>

#include "plat/afx.h"
#include "tarn/geometry.h"

// Readable failure messages for the types compared below.
static void PrintTo(const CPoint2f& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
// GoogleTest finds PrintTo through the argument's type, so these overloads stand outside the
// unnamed namespace, beside the global geometry types. The brackets tell the kinds apart: round
// for points, angled for vectors, square for planes.
static void PrintTo(const CUnitV2f& v, std::ostream* os) {
  *os << "<" << v.x << ", " << v.y << ">";
}
static void PrintTo(const CPlane2f& p, std::ostream* os) {
  *os << "[" << p.a << ", " << p.b << ", " << p.c << "]";
}
static void PrintTo(const CPoint3f& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
static void PrintTo(const CUnitV3f& v, std::ostream* os) {
  *os << "<" << v.x << ", " << v.y << ", " << v.z << ">";
}
static void PrintTo(const CPlane3f& p, std::ostream* os) {
  *os << "[" << p.a << ", " << p.b << ", " << p.c << ", " << p.d << "]";
}
// Calls the point and vector overloads, so it has to come after both of them.
static void PrintTo(const CLine3f& l, std::ostream* os) {
  PrintTo(l.origin, os);
  *os << " + t";
  PrintTo(l.direction, os);
}
static void PrintTo(const CPoint4f& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << ")";
}
static void PrintTo(const CRGBf& c, std::ostream* os) {
  *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Taking the neighbouring float rather than a smaller round number puts the tests right at the
// edge, where < and <= differ.
const float kBelowTol = std::nextafter(1e-5f, 0.0f);  // the largest float under 1e-5

// Compares by representation where == is too weak: it separates 0 from -0 and can match a NaN with
// itself.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// The little-endian bytes of a sequence of floats.
std::vector<BYTE> FloatBytes(std::initializer_list<float> values) {
  std::vector<BYTE> out;
  for (float f : values) {
    const std::uint32_t u = Bits(f);
    // Shifting out the low byte first gives the same byte order on any host, which copying the
    // float's memory would not.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(u >> (8 * i)));
  }
  return out;
}

// Returns what an archive writes for one value. The bytes are copied out because the memory file
// ends with this function.
template <class T>
std::vector<BYTE> Store(const T& value) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar << value;
  // Closing flushes the archive's buffer; before that the file may not yet hold the bytes.
  ar.Close();
  return std::vector<BYTE>(file.Data(), file.Data() + file.GetLength());
}

// Reads `value` from `bytes` with a loading archive.
template <class T>
void LoadInto(const std::vector<BYTE>& bytes, T& value) {
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Writing left the position at the end, where a load would find nothing to read.
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  ar >> value;
}

// Suits input that is known to be complete. Tests of a failed load use LoadInto, since its
// reference lets them inspect the target after the exception.
template <class T>
T Load(const std::vector<BYTE>& bytes) {
  T value;
  LoadInto(bytes, value);
  return value;
}

// The default tolerance suits coordinates of about 1; callers with larger or less exact results
// pass their own.
void ExpectPoint(const CPoint3f& p, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// ---------------------------------------------------------------------------

TEST(GeometryTolerance, IsSinglePrecisionOneE5WithStrictBounds) {
  // Fixes the exact float, since the edge cases in this file depend on its last bit.
  EXPECT_EQ(Bits(TarnTolerance), 0x3727C5ACu);
  // Zero means strictly between -1e-5 and 1e-5, so the tolerance itself is not zero. A NaN is not
  // zero either, because a comparison with it is false.
  const struct {
    float q;
    bool zero;
  } cases[] = {
      {0.0f, true},     {-0.0f, true},       {0.5e-5f, true}, {kBelowTol, true}, {-kBelowTol, true},
      {1e-5f, false},   {-1e-5f, false},     {1.0f, false},   {kNaN, false},
      {std::numeric_limits<float>::infinity(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(TarnIsZero(c.q), c.zero) << c.q;
}

TEST(GeometryDefaults, EveryTypeStartsAtItsDocumentedValue) {
  EXPECT_EQ(CPoint2f(), CPoint2f(0, 0));
  EXPECT_EQ(CUnitV2f(), CUnitV2f(0, 0));
  EXPECT_EQ(CPlane2f(), CPlane2f(1, 0, 0));
  // The two line types differ: a default 2D line has no direction, while a default 3D line runs
  // along x.
  EXPECT_EQ(CLine2f(), CLine2f(CPoint2f(0, 0), CUnitV2f(0, 0)));
  EXPECT_EQ(CPoint3f(), CPoint3f(0, 0, 0));
  EXPECT_EQ(CUnitV3f(), CUnitV3f(0, 0, 0));
  EXPECT_EQ(CPlane3f(), CPlane3f(1, 0, 0, 0));
  EXPECT_EQ(CLine3f(), CLine3f(CPoint3f(0, 0, 0), CUnitV3f(1, 0, 0)));
  EXPECT_EQ(CPoint4f(), CPoint4f(0, 0, 0, 0));
  EXPECT_EQ(CRGBf(), CRGBf(0, 0, 0));
}

TEST(GeometryVector, NormalizeRefusesLengthsThatCountAsZero) {
  // The length decides, not the single components. (3, 0, -4) has length 5 and becomes (0.6, 0,
  // -0.8), while a length just under 1e-5 returns 0.
  const struct {
    CUnitV3f in;
    int result;
    CUnitV3f out;
  } cases[] = {
      {{0, 0, 0}, 0, {0, 0, 0}},
      {{0.5e-5f, 0, 0}, 0, {0.5e-5f, 0, 0}},
      {{0, kBelowTol, 0}, 0, {0, kBelowTol, 0}},
      {{0, 0, 1e-5f}, 1, {0, 0, 1}},  // exactly the tolerance: not zero
      {{0, -1e-5f, 0}, 1, {0, -1, 0}},
      {{3, 0, -4}, 1, {0.6f, 0, -0.8f}},
      {{0, 0, 250}, 1, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    CUnitV3f v = c.in;
    EXPECT_EQ(v.Normalize(), c.result) << c.in.x << " " << c.in.y << " " << c.in.z;
    EXPECT_NEAR(v.x, c.out.x, 1e-7f);
    EXPECT_NEAR(v.y, c.out.y, 1e-7f);
    EXPECT_NEAR(v.z, c.out.z, 1e-7f);
    if (c.result == 0) {
      // The near comparisons above would let a tiny change pass; a refused vector has to keep its
      // exact value.
      EXPECT_EQ(v, c.in);
    }
  }

  // The 2D vector follows the same rule.
  CUnitV2f small(0.5e-5f, 0);
  EXPECT_EQ(small.Normalize(), 0);
  EXPECT_EQ(small, CUnitV2f(0.5e-5f, 0));
  CUnitV2f edge(0, 1e-5f);
  EXPECT_EQ(edge.Normalize(), 1);
  EXPECT_FLOAT_EQ(edge.y, 1.0f);
  CUnitV2f v(-6, 8);
  EXPECT_FLOAT_EQ(v.Length(), 10.0f);
  EXPECT_EQ(v.Normalize(), 1);
  EXPECT_FLOAT_EQ(v.x, -0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(GeometryVector, UnitDirSetsTheDifferenceThenNormalizes) {
  CUnitV3f v(7, 7, 7);
  EXPECT_EQ(v.UnitDir(CPoint3f(1, 2, 3), CPoint3f(1, 2, 3)), 0);
  // Here a result of 0 does not mean the target was left alone: the difference, here zero, has
  // already replaced (7, 7, 7).
  EXPECT_EQ(v, CUnitV3f(0, 0, 0));

  // The direction runs from the first point to the second: (0, -3, 4) has length 5, which gives
  // (0, -0.6, 0.8).
  EXPECT_EQ(v.UnitDir(CPoint3f(1, 1, 1), CPoint3f(1, -2, 5)), 1);
  EXPECT_FLOAT_EQ(v.x, 0.0f);
  EXPECT_FLOAT_EQ(v.y, -0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(GeometryVector, ArithmeticDotAndCross) {
  const CUnitV3f a(1, 2, 3);
  const CUnitV3f b(4, 5, 6);
  EXPECT_FLOAT_EQ(Dot(a, b), 32.0f);
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. Swapping the operands flips
  // every sign, so the argument order matters to callers.
  EXPECT_EQ(Cross(a, b), CUnitV3f(-3, 6, -3));
  EXPECT_EQ(Cross(b, a), CUnitV3f(3, -6, 3));
  // The three axis products fix a right-handed system: x cross y is z, and so on around.
  EXPECT_EQ(Cross(CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0)), CUnitV3f(0, 0, 1));
  EXPECT_EQ(Cross(CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)), CUnitV3f(1, 0, 0));
  EXPECT_EQ(Cross(CUnitV3f(0, 0, 1), CUnitV3f(1, 0, 0)), CUnitV3f(0, 1, 0));
  EXPECT_FLOAT_EQ(Dot(CUnitV2f(1, 2), CUnitV2f(-3, 4)), 5.0f);

  EXPECT_EQ(a * 2.0f, CUnitV3f(2, 4, 6));
  EXPECT_EQ(2.0f * a, CUnitV3f(2, 4, 6));
  CUnitV3f c = b;
  c /= 2.0f;
  EXPECT_EQ(c, CUnitV3f(2, 2.5f, 3));
  EXPECT_EQ(a + b, CUnitV3f(5, 7, 9));
  EXPECT_EQ(b - a, CUnitV3f(3, 3, 3));
  EXPECT_EQ(-a, CUnitV3f(-1, -2, -3));
  EXPECT_FLOAT_EQ(CUnitV3f(2, 3, 6).Length(), 7.0f);

  EXPECT_EQ(CUnitV2f(1, 2) * 3.0f, CUnitV2f(3, 6));
  CUnitV2f d(3, 6);
  d /= 3.0f;
  EXPECT_EQ(d, CUnitV2f(1, 2));
}

TEST(GeometryPoint, ArithmeticAndExactInequality) {
  CPoint3f p(1, 2, 3);
  const CUnitV3f v(0.5f, -1, 2);
  // The values are all exact in binary, so these results can be compared without a tolerance.
  EXPECT_EQ(p + v, CPoint3f(1.5f, 1, 5));
  EXPECT_EQ(p - v, CPoint3f(0.5f, 3, 1));
  // The address check shows that += returns the point itself and not a copy.
  EXPECT_EQ(&(p += v), &p);
  EXPECT_EQ(p, CPoint3f(1.5f, 1, 5));
  p -= v;
  EXPECT_EQ(p, CPoint3f(1, 2, 3));
  // The difference of two points is a vector, and it is not normalized despite the type's name.
  EXPECT_EQ(CPoint3f(4, 4, 4) - CPoint3f(1, 2, 3), CUnitV3f(3, 2, 1));

  // Any differing component, however small the difference, makes them unequal.
  const float up = std::nextafter(3.0f, 4.0f);
  EXPECT_FALSE(p != CPoint3f(1, 2, 3));
  // Comparison has no tolerance, unlike TarnIsZero; one step in the last bit is enough.
  EXPECT_TRUE(p != CPoint3f(1, 2, up));
  EXPECT_TRUE(p != CPoint3f(std::nextafter(1.0f, 0.0f), 2, 3));
  EXPECT_TRUE(CPoint2f(1, 2) != CPoint2f(1, std::nextafter(2.0f, 3.0f)));

  CPoint2f q(1, 1);
  q += CUnitV2f(2, 3);
  EXPECT_EQ(q, CPoint2f(3, 4));
  EXPECT_EQ(q - CUnitV2f(3, 4), CPoint2f(0, 0));
  EXPECT_EQ(q + CUnitV2f(-3, -4), CPoint2f(0, 0));
  EXPECT_EQ(q - CPoint2f(1, 1), CUnitV2f(2, 3));
}

TEST(GeometryPoint, Distances) {
  EXPECT_FLOAT_EQ(CPoint3f(0, 0, 0).Distance(CPoint3f(0, 3, 4)), 5.0f);
  EXPECT_FLOAT_EQ(CPoint2f(1, 1).Distance(CPoint2f(4, 5)), 5.0f);

  // To a plane: signed, and not divided by the normal's length.
  const CPlane3f z1(0, 0, 2, -2);  // z = 1, normal of length 2
  // 2*3 - 2 = 4, while the true distance from z = 3 to z = 1 is 2. Normalize the plane first when
  // a real length is needed.
  EXPECT_FLOAT_EQ(CPoint3f(5, 5, 3).Distance(z1), 4.0f);
  EXPECT_FLOAT_EQ(CPoint3f(5, 5, -1).Distance(z1), -4.0f);
  EXPECT_FLOAT_EQ(CPoint2f(3, 9).Distance(CPlane2f(2, 0, -2)), 4.0f);

  // To a line: perpendicular, never negative, wherever the origin sits.
  const struct {
    CPoint3f p;
    CLine3f line;
    float dist;
  } lines[] = {
      {{0, 3, 4}, {{0, 0, 0}, {1, 0, 0}}, 5},
      {{0, 3, 4}, {{7, 0, 0}, {-1, 0, 0}}, 5},
      {{0, -3, -4}, {{-2, 0, 0}, {1, 0, 0}}, 5},
      {{1, 1, 9}, {{1, 1, 0}, {0, 0, 1}}, 0},
      {{1, 0, 0}, {{0, 0, 0}, {0.6f, 0.8f, 0}}, 0.8f},
  };
  for (const auto& c : lines) EXPECT_NEAR(c.p.Distance(c.line), c.dist, 1e-5f);

  // 2D: the absolute value of the distance to the line's plane.
  const CLine2f xAxis(CPoint2f(5, 0), CUnitV2f(1, 0));
  EXPECT_FLOAT_EQ(CPoint2f(2, -3).Distance(xAxis), 3.0f);
  EXPECT_FLOAT_EQ(CPoint2f(2, 3).Distance(xAxis), 3.0f);
}

TEST(GeometryPlane, ConstructorsFromNormalPointAndLine) {
  EXPECT_EQ(CPlane3f(CUnitV3f(0, 0, 1), CPoint3f(5, 5, 2)), CPlane3f(0, 0, 1, -2));
  const CPlane3f p(CUnitV3f(1, 2, 2), CPoint3f(1, 1, 1));
  // The last component is minus the dot product of normal and point, -(1 + 2 + 2) = -5, which puts
  // the given point on the plane. The normal is stored unnormalized.
  EXPECT_EQ(p, CPlane3f(1, 2, 2, -5));
  EXPECT_FLOAT_EQ(CPoint3f(1, 1, 1).Distance(p), 0.0f);

  // The 2D plane of a line: normal a quarter turn clockwise from the
  // direction, so the right-hand side is positive.
  const CPlane2f east(CLine2f(CPoint2f(0, 1), CUnitV2f(1, 0)));
  // A direction (x, y) gives the normal (y, -x), so (1, 0) becomes (0, -1). The constant 1 then
  // makes the distance 0 at the line's point (0, 1).
  EXPECT_EQ(east, CPlane2f(0, -1, 1));
  EXPECT_GT(CPoint2f(3, 0).Distance(east), 0.0f);  // right of an eastward line
  EXPECT_LT(CPoint2f(3, 2).Distance(east), 0.0f);
  const CPlane2f north(CLine2f(CPoint2f(2, 0), CUnitV2f(0, 1)));
  EXPECT_EQ(north, CPlane2f(1, 0, -2));
  EXPECT_FLOAT_EQ(CPoint2f(5, 7).Distance(north), 3.0f);  // right of a northward line
}

TEST(GeometryPlane, NormalizeNegateAndProject) {
  CPlane3f p(0, 0, 2, 4);
  EXPECT_EQ(p.Normalize(), 1);
  // The offset is divided by the normal's length along with the normal, or the plane would move.
  EXPECT_EQ(p, CPlane3f(0, 0, 1, 2));
  CPlane3f degenerate(0, kBelowTol, 0, 5);
  EXPECT_EQ(degenerate.Normalize(), 0);
  // Only the normal's length counts, so the offset 5 does not save this plane, and a refused plane
  // keeps all its components.
  EXPECT_EQ(degenerate, CPlane3f(0, kBelowTol, 0, 5));

  CPlane2f q(3, 4, 10);
  EXPECT_EQ(q.Normalize(), 1);
  EXPECT_FLOAT_EQ(q.a, 0.6f);
  EXPECT_FLOAT_EQ(q.b, 0.8f);
  EXPECT_FLOAT_EQ(q.c, 2.0f);
  CPlane2f flat(0, 0, 1);
  EXPECT_EQ(flat.Normalize(), 0);
  EXPECT_EQ(flat, CPlane2f(0, 0, 1));

  // Negating all four components keeps the same points on the plane but swaps its positive and
  // negative sides.
  EXPECT_EQ(-CPlane3f(1, -2, 3, -4), CPlane3f(-1, 2, -3, 4));

  CPoint3f pt(1, 2, 3);
  pt.Project(CPlane3f(0, 0, 1, -1));
  EXPECT_EQ(pt, CPoint3f(1, 2, 1));
  CPoint3f slanted(2, 0, 0);
  CPlane3f diagonal(1, 1, 0, 0);
  // The normal is made a unit first. The point then lies 1.414 from the plane, and stepping back
  // that far along (0.707, 0.707, 0) removes (1, 1, 0), leaving (1, -1, 0).
  ASSERT_EQ(diagonal.Normalize(), 1);
  slanted.Project(diagonal);
  ExpectPoint(slanted, 1, -1, 0);
  CPoint2f pt2(3, 4);
  pt2.Project(CPlane2f(1, 0, -1));
  EXPECT_EQ(pt2, CPoint2f(1, 4));
}

TEST(GeometryIntersection, LineWithPlaneCodes) {
  const CPlane3f z0(0, 0, 1, 0);
  // For the slanted row, the height 3 shrinks by 0.8 per unit of t, so t = 3 / 0.8 = 3.75 and x =
  // 0.6 * 3.75 = 2.25. The two rows with the plane z = 2 differ only in the normal's sign: point
  // and t stay the same, but the code changes from 3 to 2.
  const struct {
    CLine3f line;
    CPlane3f plane;
    int code;
    float t;  // expected t for codes 2 and 3
    CPoint3f at;
  } cases[] = {
      // Parallel: on the plane, on the negative side, on the positive side.
      {{{0, 0, 0}, {1, 0, 0}}, z0, 0, 0, {}},
      {{{0, 0, -2}, {0, 1, 0}}, z0, 0, 0, {}},
      {{{0, 0, 2}, {1, 0, 0}}, z0, 1, 0, {}},
      // A direction whose normal component is under the tolerance is parallel.
      {{{0, 0, 1}, {1, 0, 0.5e-5f}}, z0, 1, 0, {}},
      // Crossing against and along the normal.
      {{{0, 0, 5}, {0, 0, -1}}, z0, 2, 5, {0, 0, 0}},
      {{{0, 0, -5}, {0, 0, 1}}, z0, 3, 5, {0, 0, 0}},
      {{{1, 2, 0}, {0, 0, 1}}, {0, 0, 1, -2}, 3, 2, {1, 2, 2}},
      {{{1, 2, 0}, {0, 0, 1}}, {0, 0, -1, 2}, 2, 2, {1, 2, 2}},
      {{{0, 0, 3}, {0.6f, 0, -0.8f}}, z0, 2, 3.75f, {2.25f, 0, 0}},
      // Behind the origin: t is negative.
      {{{0, 0, 4}, {0, 0, 1}}, z0, 3, -4, {0, 0, 0}},
      // Exactly the tolerance counts as crossing.
      {{{0, 0, -1}, {1, 0, 1e-5f}}, z0, 3, 1e5f, {1e5f, 0, 0}},
  };
  for (const auto& c : cases) {
    // Values that no row produces, so the parallel cases can show that neither the point nor t was
    // written.
    CPoint3f p(9, 9, 9);
    float t = 42.0f;
    EXPECT_EQ(p.Intersection(c.line, c.plane, t), c.code);
    if (c.code >= 2) {
      // The tolerance grows with t, because the last row reaches 1e5, where neighbouring floats
      // are far more than 1e-6 apart.
      EXPECT_NEAR(t, c.t, std::fabs(c.t) * 1e-6f);
      ExpectPoint(p, c.at.x, c.at.y, c.at.z, 1e-5f + std::fabs(c.at.x) * 1e-6f);
    } else {
      EXPECT_EQ(t, 42.0f);
      EXPECT_EQ(p, CPoint3f(9, 9, 9));
    }
  }
}

TEST(GeometryIntersection, LineWithPlane2D) {
  const CPlane2f y0(0, 1, 0);
  // The codes mean the same as in 3D. In the last row the height 4 falls by 0.8 per unit, so t = 5
  // and x = 0.6 * 5 = 3.
  const struct {
    CLine2f line;
    int code;
    float t;
    CPoint2f at;
  } cases[] = {
      {{{0, 0}, {1, 0}}, 0, 0, {}},
      {{{0, -1}, {1, 0}}, 0, 0, {}},
      {{{0, 1}, {-1, 0}}, 1, 0, {}},
      {{{0, 5}, {0, -1}}, 2, 5, {0, 0}},
      {{{3, -5}, {0, 1}}, 3, 5, {3, 0}},
      {{{0, 4}, {0.6f, -0.8f}}, 2, 5, {3, 0}},
  };
  for (const auto& c : cases) {
    CPoint2f p(9, 9);
    float t = 42.0f;
    EXPECT_EQ(p.Intersection(c.line, y0, t), c.code);
    if (c.code >= 2) {
      EXPECT_FLOAT_EQ(t, c.t);
      EXPECT_NEAR(p.x, c.at.x, 1e-6f);
      EXPECT_NEAR(p.y, c.at.y, 1e-6f);
    } else {
      EXPECT_EQ(t, 42.0f);
      EXPECT_EQ(p, CPoint2f(9, 9));
    }
  }
}

TEST(GeometryIntersection, ThreePlanesAreNeverSolved) {
  CPoint3f p(1, 2, 3);
  // The coordinate planes meet in the origin, yet the call returns 0 and leaves the point alone. A
  // caller has to treat 0 as no answer, not as proof that the planes miss each other.
  EXPECT_EQ(p.Intersection(CPlane3f(1, 0, 0, 0), CPlane3f(0, 1, 0, 0), CPlane3f(0, 0, 1, 0)), 0);
  EXPECT_EQ(p, CPoint3f(1, 2, 3));
}

TEST(GeometryIntersection, TwoLinesIn2D) {
  // Each plane is a line a*x + b*y + c = 0. Once y is known, x comes from one of the two
  // equations, and that one needs an a that is not 0. The rows therefore put the larger a in
  // either place and set each a to 0 in turn.
  const struct {
    CPlane2f p1, p2;
    CPoint2f at;
  } cases[] = {
      {{1, 1, -2}, {1, -1, 0}, {1, 1}},
      {{2, 1, -3}, {1, -1, 0}, {1, 1}},    // |a1| > |a2|: back-substitute into p1
      {{0, 1, -3}, {1, 0, -2}, {2, 3}},    // a1 = 0: into p2
      {{1, 0, -2}, {0, 1, -3}, {2, 3}},    // a2 = 0: into p1
      {{-4, 2, 0}, {1, 1, -3}, {1, 2}},
  };
  for (const auto& c : cases) {
    CPoint2f p(9, 9);
    EXPECT_EQ(p.Intersection(c.p1, c.p2), 1);
    EXPECT_NEAR(p.x, c.at.x, 1e-6f);
    EXPECT_NEAR(p.y, c.at.y, 1e-6f);
  }

  CPoint2f p(9, 9);
  // The determinant is 1*2 - 1*2 = 0, so the lines never cross, although their constants differ.
  EXPECT_EQ(p.Intersection(CPlane2f(1, 1, -2), CPlane2f(2, 2, 5)), 0);
  // A determinant under the tolerance counts as parallel.
  EXPECT_EQ(p.Intersection(CPlane2f(1, 0, 0), CPlane2f(1, 0.5e-5f, 1)), 0);
  EXPECT_EQ(p, CPoint2f(9, 9));

  // Parametric lines go through their plane forms.
  const float h = std::sqrt(0.5f);
  // The first line is y = x and the second x + y = 2, so they meet at (1, 1). The factor h makes
  // both directions unit vectors.
  EXPECT_EQ(p.Intersection(CLine2f(CPoint2f(0, 0), CUnitV2f(h, h)),
                           CLine2f(CPoint2f(2, 0), CUnitV2f(-h, h))),
            1);
  EXPECT_NEAR(p.x, 1.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
  CPoint2f q(9, 9);
  // Opposite directions are parallel too; the sign of the direction must not matter.
  EXPECT_EQ(q.Intersection(CLine2f(CPoint2f(0, 0), CUnitV2f(1, 0)),
                           CLine2f(CPoint2f(0, 1), CUnitV2f(-1, 0))),
            0);
  EXPECT_EQ(q, CPoint2f(9, 9));
}

TEST(GeometryIntersection, TwoPlanesMeetInALine) {
  CLine3f line;
  EXPECT_EQ(line.Intersection(CPlane3f(1, 0, 0, 0), CPlane3f(0, 1, 0, 0)), 1);
  ExpectPoint(line.origin, 0, 0, 0);
  EXPECT_EQ(line.direction, CUnitV3f(0, 0, 1));

  // The origin lies where the dominant axis of the direction is 0; ties go to
  // the later axis.
  const struct {
    // For the normals (0, 0, 1) and (1, -1, 0) the cross product is (1, 1, 0), a tie between x and
    // y. The later axis wins, so y = 0, and the planes then give z = 2 and x = 1.
    CPlane3f p1, p2;
    CPoint3f origin;
  } cases[] = {
      {{0, 1, 0, -2}, {0, 0, 1, -3}, {0, 2, 3}},    // along x
      {{0, 0, 1, -3}, {1, 0, 0, -2}, {2, 0, 3}},    // along y
      {{1, 0, 0, -4}, {0, 1, 0, 5}, {4, -5, 0}},    // along z
      {{0, 0, 1, -2}, {1, -1, 0, -1}, {1, 0, 2}},   // |x| = |y|: y
      {{1, 0, 0, -3}, {0, 1, -1, -2}, {3, 2, 0}},   // |y| = |z|: z
      {{0, 1, 0, -4}, {1, 0, -1, -1}, {1, 4, 0}},   // |x| = |z|: z
      {{1, 1, 1, -3}, {1, -1, 1, -1}, {2, 1, 0}},   // direction (2, 0, -2): |x| = |z|, z
      {{0.2f, 1, 0.1f, -1}, {0.1f, 0.3f, -1, 2}, {}},  // mostly along x
      {{1, 0.1f, 0.3f, -7}, {-0.2f, 1, 0.1f, 1}, {}},  // mostly along z
  };
  for (const auto& c : cases) {
    CLine3f l;
    ASSERT_EQ(l.Intersection(c.p1, c.p2), 1);
    EXPECT_NEAR(l.direction.Length(), 1.0f, 1e-6f);
    const CUnitV3f n1(c.p1.a, c.p1.b, c.p1.c);
    const CUnitV3f n2(c.p2.a, c.p2.b, c.p2.c);
    const CUnitV3f cross = Cross(n1, n2);
    // The dot product of a unit vector with the cross product equals its full length only when
    // both point the same way, so a reversed direction fails here.
    EXPECT_NEAR(Dot(l.direction, cross), cross.Length(), 1e-5f);  // n1 x n2, same sense
    EXPECT_NEAR(l.origin.Distance(c.p1), 0.0f, 1e-5f);
    EXPECT_NEAR(l.origin.Distance(c.p2), 0.0f, 1e-5f);
    int k = 0;
    // The >= moves k on to the later axis when two are equal, the same tie rule that the table
    // expects.
    for (int axis = 1; axis < 3; ++axis)
      if (std::fabs(l.direction[axis]) >= std::fabs(l.direction[k])) k = axis;
    EXPECT_EQ(l.origin[k], 0.0f) << "dominant axis " << k;
    // A row with an empty origin gives no expected point. It still has to pass the checks above,
    // which tie the origin to both planes and to the zero axis.
    if (c.origin != CPoint3f()) ExpectPoint(l.origin, c.origin.x, c.origin.y, c.origin.z, 1e-5f);
  }
}

TEST(GeometryIntersection, ParallelPlanesLeaveTheLineAlone) {
  const CLine3f before(CPoint3f(1, 2, 3), CUnitV3f(0, 1, 0));
  // The rows cover normals that are scaled, reversed and almost equal. In the last one the cross
  // product is (0, 0, 0.5e-5), short enough to count as zero.
  const struct {
    CPlane3f p1, p2;
  } cases[] = {
      {{0, 0, 1, 0}, {0, 0, 2, -1}},
      {{1, 2, 3, 0}, {-1, -2, -3, 4}},
      {{1, 0, 0, 0}, {1, 0.5e-5f, 0, 1}},  // normals' cross product under the tolerance
  };
  for (const auto& c : cases) {
    CLine3f line = before;
    EXPECT_EQ(line.Intersection(c.p1, c.p2), 0);
    EXPECT_EQ(line, before);
  }
}

TEST(GeometryPolygon, NewellNormalAndPlane) {
  CPoint3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  // Polygons are passed as arrays of pointers to their vertices, so the reversed order reuses the
  // same three points.
  CPoint3f* ccw[] = {&a, &b, &c};
  CPoint3f* cw[] = {&c, &b, &a};
  CUnitV3f n;
  // Vertices in counterclockwise order, seen from the tip of the normal, give a positive normal;
  // the reverse order flips it.
  EXPECT_EQ(n.Polygon(3, ccw), 1);
  EXPECT_EQ(n, CUnitV3f(0, 0, 1));
  EXPECT_EQ(n.Polygon(3, cw), 1);
  EXPECT_EQ(n, CUnitV3f(0, 0, -1));

  CPlane3f plane;
  EXPECT_EQ(plane.Polygon(3, ccw), 1);
  EXPECT_EQ(plane, CPlane3f(0, 0, 1, 0));

  // A square away from the origin, seen from +x: the plane passes through the
  // mean of the vertices.
  CPoint3f s0(2, 0, 0), s1(2, 1, 0), s2(2, 1, 1), s3(2, 0, 1);
  CPoint3f* square[] = {&s0, &s1, &s2, &s3};
  EXPECT_EQ(plane.Polygon(4, square), 1);
  // The normal is (1, 0, 0) and the mean vertex has x = 2, so the offset is -2.
  EXPECT_EQ(plane, CPlane3f(1, 0, 0, -2));

  // A skewed quadrilateral: the plane holds every vertex.
  CPoint3f q0(0, 0, 1), q1(4, 0, 3), q2(4, 2, 4), q3(0, 2, 2);
  CPoint3f* quad[] = {&q0, &q1, &q2, &q3};
  EXPECT_EQ(plane.Polygon(4, quad), 1);
  // The four points all satisfy z = 1 + x/2 + y/2, so a single plane can pass through them.
  for (const CPoint3f* q : quad) EXPECT_NEAR(q->Distance(plane), 0.0f, 1e-5f);
  EXPECT_NEAR(CUnitV3f(plane.a, plane.b, plane.c).Length(), 1.0f, 1e-6f);
  EXPECT_GT(plane.c, 0.0f);
}

TEST(GeometryPolygon, DegenerateAndTooSmallPolygonsChangeNothing) {
  CPoint3f a(0, 0, 0), b(1, 1, 1), c(2, 2, 2);
  CPoint3f* collinear[] = {&a, &b, &c};
  CPoint3f* coincident[] = {&b, &b, &b, &b};
  // Neither start value is a default or a likely result, so any write by a refused call shows up.
  const CUnitV3f before(0.25f, 0.5f, 1);
  const CPlane3f planeBefore(0, 1, 0, -3);

  CUnitV3f n = before;
  CPlane3f plane = planeBefore;
  {
    plat::AssertCapture cap;
    EXPECT_EQ(n.Polygon(3, collinear), 0);
    EXPECT_EQ(n.Polygon(4, coincident), 0);
    EXPECT_EQ(plane.Polygon(3, collinear), 0);
    // Points on one line are bad data, not a misuse of the call: the result is 0 and nothing is
    // reported.
    EXPECT_EQ(cap.Count(), 0u);
  }
  EXPECT_EQ(n, before);
  EXPECT_EQ(plane, planeBefore);

  // Fewer than three vertices is a caller error: reported, and no vertex is
  // read (an empty count must not reach for the "last" vertex).
  const struct {
    // A null array is an error even with a valid count, and a negative count must not pass as a
    // large unsigned one.
    int count;
    CPoint3f* const* vertices;
  } errors[] = {{2, collinear}, {0, collinear}, {-1, collinear}, {3, nullptr}};
  for (const auto& e : errors) {
    plat::AssertCapture cap;
    EXPECT_EQ(n.Polygon(e.count, e.vertices), 0);
    EXPECT_EQ(plane.Polygon(e.count, e.vertices), 0);
    // One report from the vector's call and one from the plane's; the capture is new for each row,
    // so the counts do not add up.
    ASSERT_EQ(cap.Count(), 2u) << e.count;
    EXPECT_EQ(cap.Reports()[0].file, "geometry");
    EXPECT_EQ(n, before);
    EXPECT_EQ(plane, planeBefore);
  }
}

TEST(GeometryComponents, IndexReachesEachComponentInOrder) {
  CPoint3f p(1, 2, 3);
  CPlane3f pl(1, 2, 3, 4);
  CPoint4f p4(1, 2, 3, 4);
  CRGBf rgb(1, 2, 3);
  CUnitV3f v(1, 2, 3);
  CPlane2f pl2(1, 2, 3);
  CPoint2f p2(1, 2);
  CUnitV2f v2(1, 2);
  // One loop serves the types with two, three and four components; the guards keep the index
  // within each type's range.
  for (int i = 0; i < 4; ++i) {
    const float want = static_cast<float>(i + 1);
    if (i < 2) {
      EXPECT_EQ(p2[i], want);
      EXPECT_EQ(v2[i], want);
      // Multiplying through the index checks the writable form. The comparisons after the loop
      // then show that each index reached the member of the same position.
      p2[i] *= 10;
      v2[i] *= 10;
    }
    if (i < 3) {
      EXPECT_EQ(p[i], want);
      EXPECT_EQ(v[i], want);
      EXPECT_EQ(rgb[i], want);
      EXPECT_EQ(pl2[i], want);
      p[i] *= 10;
      v[i] *= 10;
      rgb[i] *= 10;
      pl2[i] *= 10;
    }
    EXPECT_EQ(pl[i], want);
    EXPECT_EQ(p4[i], want);
    pl[i] *= 10;
    p4[i] *= 10;
  }
  EXPECT_EQ(p2, CPoint2f(10, 20));
  EXPECT_EQ(v2, CUnitV2f(10, 20));
  EXPECT_EQ(p, CPoint3f(10, 20, 30));
  EXPECT_EQ(v, CUnitV3f(10, 20, 30));
  EXPECT_EQ(rgb, CRGBf(10, 20, 30));
  EXPECT_EQ(pl2, CPlane2f(10, 20, 30));
  EXPECT_EQ(pl, CPlane3f(10, 20, 30, 40));
  EXPECT_EQ(p4, CPoint4f(10, 20, 30, 40));
}

TEST(GeometryComponents, IndexOutOfRangeIsReportedAndClamped) {
  plat::AssertCapture cap;
  CPoint3f p(1, 2, 3);
  // The const reference selects the read-only operator, so both forms are tested.
  const CPoint3f& cp = p;
  EXPECT_EQ(cp[3], 3.0f);
  EXPECT_EQ(cp[-1], 1.0f);
  p[7] = 9;   // writes the last component, nothing beyond it
  p[-5] = 8;  // and the first
  // An index too high lands on the last component and one too low on the first, so z is 9, x is 8
  // and y is untouched.
  EXPECT_EQ(p, CPoint3f(8, 2, 9));

  CPlane3f pl;
  pl[4] = 5;
  // The default plane (1, 0, 0, 0) with only its last component overwritten.
  EXPECT_EQ(pl, CPlane3f(1, 0, 0, 5));
  CPoint2f p2(1, 2);
  EXPECT_EQ(p2[2], 2.0f);
  CRGBf rgb(0.1f, 0.2f, 0.3f);
  EXPECT_EQ(rgb[3], 0.3f);

  // Seven accesses above were out of range: two reads through cp, two writes to p, and one access
  // each to the plane, the 2D point and the colour.
  ASSERT_EQ(cap.Count(), 7u);
  for (const auto& r : cap.Reports()) EXPECT_EQ(r.file, "geometry");

  // Cleared so that the last valid indices, 2 and 3, can be shown to raise no report.
  cap.Clear();
  EXPECT_EQ(p[2], 9.0f);
  EXPECT_EQ(pl[3], 5.0f);
  EXPECT_EQ(cap.Count(), 0u);
}

// ---------------------------------------------------------------------------
// Archives

template <class T>
void ExpectLayout(const T& value, std::initializer_list<float> components) {
  // Checks both directions: the stored bytes against the listed components, then a load of the
  // same bytes against the original. The final check uses ==, so the values must not include a
  // NaN.
  const std::vector<BYTE> bytes = Store(value);
  EXPECT_EQ(bytes.size(), 4 * components.size());
  EXPECT_EQ(bytes, FloatBytes(components));
  EXPECT_EQ(Load<T>(bytes), value);
}

TEST(GeometryArchive, EachTypeIsItsComponentsAsFloatsInOrder) {
  ExpectLayout(CPoint2f(1.5f, -2), {1.5f, -2});
  ExpectLayout(CUnitV2f(0.25f, 3), {0.25f, 3});
  ExpectLayout(CPlane2f(1, 2, 3), {1, 2, 3});
  // A line has no layout of its own: the origin's components come first, then the direction's.
  ExpectLayout(CLine2f(CPoint2f(1, 2), CUnitV2f(3, 4)), {1, 2, 3, 4});
  ExpectLayout(CPoint3f(1, 2, 3), {1, 2, 3});
  ExpectLayout(CUnitV3f(-1, -2, -3), {-1, -2, -3});
  ExpectLayout(CPlane3f(1, 2, 3, 4), {1, 2, 3, 4});
  ExpectLayout(CLine3f(CPoint3f(1, 2, 3), CUnitV3f(4, 5, 6)), {1, 2, 3, 4, 5, 6});
  ExpectLayout(CPoint4f(1, 2, 3, 4), {1, 2, 3, 4});
  ExpectLayout(CRGBf(0.5f, 0.25f, 1), {0.5f, 0.25f, 1});

  // One known byte pattern: 1.0f is 00 00 80 3F.
  EXPECT_EQ(Store(CPoint2f(1, 0)), (std::vector<BYTE>{0, 0, 0x80, 0x3F, 0, 0, 0, 0}));
}

TEST(GeometryArchive, LineRoundTripsBitForBit) {
  // Values that a conversion or arithmetic step on the way could alter: the sign of zero, the
  // smallest denormal, a NaN's payload and the extremes of the range.
  const float values[6] = {-0.0f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           std::bit_cast<float>(0x7FC12345u),  // a NaN with a payload
                           std::nextafter(1.0f, 2.0f),
                           -std::numeric_limits<float>::max()};
  const CLine3f line(CPoint3f(values[0], values[1], values[2]),
                     CUnitV3f(values[3], values[4], values[5]));
  const std::vector<BYTE> bytes = Store(line);
  ASSERT_EQ(bytes.size(), 24u);
  // Compared as memory because a NaN is never equal to itself and -0 equals 0. Using the host's
  // floats directly relies on a little-endian host, and the check on the loaded line relies on its
  // six floats lying side by side.
  EXPECT_EQ(std::memcmp(bytes.data(), values, 24), 0);

  const CLine3f back = Load<CLine3f>(bytes);
  EXPECT_EQ(std::memcmp(&back, values, 24), 0);
}

TEST(GeometryArchive, ValuesFollowEachOtherWithoutTagsOrPadding) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << CPoint3f(1, 2, 3) << CPlane3f(4, 5, 6, 7) << CRGBf(8, 9, 10);
    ar.Close();
  }
  // 3 + 4 + 3 floats of four bytes each make 40, which leaves no room for a tag or padding.
  EXPECT_EQ(file.GetLength(), 40u);
  EXPECT_EQ(std::vector<BYTE>(file.Data(), file.Data() + 40),
            FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  CPoint3f p;
  CPlane3f pl;
  CRGBf c;
  // Nothing in the data marks where a value starts, so the reads must use the same types in the
  // same order as the writes.
  ar >> p >> pl >> c;
  EXPECT_EQ(p, CPoint3f(1, 2, 3));
  EXPECT_EQ(pl, CPlane3f(4, 5, 6, 7));
  EXPECT_EQ(c, CRGBf(8, 9, 10));
}

TEST(GeometryArchive, ShortInputThrowsAndLeavesTheValueAlone) {
  std::vector<BYTE> bytes = Store(CLine3f(CPoint3f(1, 2, 3), CUnitV3f(4, 5, 6)));
  // Leaves five of the six floats, so the failure comes only after most of the line could be read.
  bytes.resize(20);
  const CLine3f before(CPoint3f(-1, -1, -1), CUnitV3f(0, 0, 1));
  CLine3f line = before;
  // Written out instead of EXPECT_THROW, because the exception's cause is checked as well.
  try {
    LoadInto(bytes, line);
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
  // The target may only be assigned once all components are in; otherwise it would now hold a mix
  // of old and new values.
  EXPECT_EQ(line, before);

  // Six bytes end in the middle of the second float, so a component cut in half has to fail like a
  // missing one.
  bytes.resize(6);
  CPlane2f plane(7, 8, 9);
  EXPECT_THROW(LoadInto(bytes, plane), CArchiveException);
  EXPECT_EQ(plane, CPlane2f(7, 8, 9));
}

}  // namespace
