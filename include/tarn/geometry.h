// Geometry of the core library: the single-precision value types that every
// other part of Tarn passes around (2D and 3D points, vectors, planes and lines,
// a four-component point, an RGB colour), the 4x4 transform CXfm4x4f with the
// transform stack CXfmStack4x4f that render devices keep while drawing, and
// the angle type CAngle. Each type has archive operators that write its
// components as 4-byte IEEE floats.
//
// Conventions shared by the whole header:
// - The value types are plain data: public components, member-wise copies, no
//   virtual functions and no heap storage. Default values are given per type.
// - One tolerance, TarnTolerance (1e-5), governs every degenerate-case test:
//   a quantity counts as zero when it lies strictly between -1e-5 and 1e-5.
//   Degenerate input is reported by a result of 0 and leaves the object as it
//   was, unless a function says otherwise.
// - CUnitV2f and CUnitV3f hold any vector; they become unit length only
//   through Normalize (or an operation documented to call it). A line's
//   direction must be of unit length wherever a distance or a parameter is
//   computed from it, and a plane's distances are true distances only when its
//   normal is of unit length; nothing here normalizes them on the quiet.
// - operator[] reaches the components in the order they are declared. An index
//   outside the range is a caller error: it is reported through ASSERT and the
//   nearest valid index is used instead (negative indices reach the first
//   component, indices past the end the last one), so nothing is ever read or
//   written out of bounds.
// - Transforms act on row vectors: p' = p * M, with the translation in row 3.
#pragma once

#include <cmath>

#include "plat/types.h"
#include "tarn/export.h"

class CArchive;
class CDataExchange;

// The tolerance of every degenerate-case test (single precision 0x3727C5AC).
inline constexpr float TarnTolerance = 1e-5f;

// True when q counts as zero: -TarnTolerance < q < TarnTolerance, both bounds
// strict, so +-1e-5 itself is not zero. NaN is not zero either.
constexpr bool TarnIsZero(float q) { return -TarnTolerance < q && q < TarnTolerance; }

namespace tarn_detail {
// Report an index outside 0..count-1 and return the nearest valid index.
TARN_API int ComponentIndex(int index, int count);
// The same for a row of a CXfm4x4f (0..3).
TARN_API int RowIndex(int index);
constexpr bool InRange(int index, int count) {
  return static_cast<unsigned>(index) < static_cast<unsigned>(count);
}
}  // namespace tarn_detail

class CPoint2f;
class CUnitV2f;
class CPlane2f;
class CLine2f;
class CPoint3f;
class CUnitV3f;
class CPlane3f;
class CLine3f;

// ---------------------------------------------------------------------------
// Angles

// The factors between degrees and radians, as the system rounds them
// (single-precision code takes them as floats).
inline constexpr double kRadiansPerDegree = 0.017453292;
inline constexpr double kDegreesPerRadian = 57.29578;

// An angle, held as one float in degrees. No range is enforced and nothing
// wraps: 360 stays 360 and -10 stays -10. Sums and differences are those of the
// stored degrees.
class TARN_API CAngle {
 public:
  // Units of the constructor and of Get. dms is the degrees-minutes-seconds
  // display type; as a unit it is plain degrees.
  enum Unit { radians = 1, degrees = 2, dms = 3 };

  // 0 degrees.
  constexpr CAngle() = default;
  // value in `unit`; an unknown unit gives 0 degrees.
  CAngle(int unit, float value);

  // The angle in `unit`; an unknown unit gives 0.
  float Get(int unit) const;

  CAngle& operator+=(const CAngle& other) {
    degrees_ += other.degrees_;
    return *this;
  }
  CAngle& operator-=(const CAngle& other) {
    degrees_ -= other.degrees_;
    return *this;
  }
  CAngle operator+(const CAngle& other) const { return CAngle(*this) += other; }
  CAngle operator-(const CAngle& other) const { return CAngle(*this) -= other; }
  CAngle operator-() const {
    CAngle result;
    result.degrees_ = -degrees_;
    return result;
  }
  // Exact comparison of the stored degrees.
  bool operator==(const CAngle&) const = default;

  // Texts, in the display settings of TarnConfig (defined with the angle and
  // number texts, tarn/texts.h). The writers return a text from a ring of six
  // static buffers: it stays valid until six more angle texts are written.
  // The text in display type `type`: 1 radians, 2 degrees, 3 degrees-minutes-
  // seconds; 0 or -1 the configured type.
  char* Format(short type) const;
  // The text in the configured type.
  operator char*() const;
  // Reads a text into this angle and returns a copy; a text that cannot be
  // read shows a message box and leaves the angle at what was read.
  CAngle operator=(const char* text);
  // Exchange with an edit field; a text that cannot be read fails the
  // exchange, keeping the dialog open on the field.
  void DDX(CDataExchange* dx, UINT id);

 private:
  float degrees_ = 0.0f;
};

// ---------------------------------------------------------------------------
// 2D types

// A 2D vector (direction or displacement). Default (0, 0).
class TARN_API CUnitV2f {
 public:
  float x = 0.0f;
  float y = 0.0f;

  constexpr CUnitV2f() = default;
  constexpr CUnitV2f(float vx, float vy) : x(vx), y(vy) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  // sqrt(v . v).
  float Length() const { return std::sqrt(x * x + y * y); }
  // Divides by the length and returns 1; returns 0 and leaves the vector as it
  // is when the length counts as zero.
  int Normalize();

  // Each component multiplied, or divided (in place; a zero divisor is not
  // checked).
  CUnitV2f operator*(float s) const { return CUnitV2f(x * s, y * s); }
  CUnitV2f& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Componentwise sums and differences of vectors, and the reverse vector.
  CUnitV2f& operator+=(const CUnitV2f& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  CUnitV2f& operator-=(const CUnitV2f& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  CUnitV2f operator+(const CUnitV2f& v) const { return CUnitV2f(x + v.x, y + v.y); }
  CUnitV2f operator-(const CUnitV2f& v) const { return CUnitV2f(x - v.x, y - v.y); }
  CUnitV2f operator-() const { return CUnitV2f(-x, -y); }

  bool operator==(const CUnitV2f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& v, int i) -> decltype((v.x)) {
    if (!tarn_detail::InRange(i, 2)) i = tarn_detail::ComponentIndex(i, 2);
    return i == 0 ? v.x : v.y;
  }
};

// A point in a plane. Default (0, 0).
class TARN_API CPoint2f {
 public:
  float x = 0.0f;
  float y = 0.0f;

  constexpr CPoint2f() = default;
  constexpr CPoint2f(float px, float py) : x(px), y(py) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  // Euclidean distance.
  float Distance(const CPoint2f& p) const;
  // Signed value a*x + b*y + c: positive on the side the normal points to; a
  // true distance only for a normalized plane.
  float Distance(const CPlane2f& plane) const;
  // Perpendicular distance to the line (|distance to CPlane2f(line)|), >= 0.
  float Distance(const CLine2f& line) const;

  // Intersection of a line with a 2D plane; the codes are those of
  // CPoint3f::Intersection(line, plane, t).
  BYTE Intersection(const CLine2f& line, const CPlane2f& plane, float& t);
  // Makes this the crossing point of two 2D lines and returns 1; returns 0 and
  // leaves the point as it is when they are parallel.
  int Intersection(const CPlane2f& p1, const CPlane2f& p2);
  // The same for two parametric lines (through their CPlane2f forms).
  int Intersection(const CLine2f& l1, const CLine2f& l2);

  // Moves the point along the normal onto the plane (exact for a normalized
  // plane).
  void Project(const CPlane2f& plane);

  CPoint2f& operator+=(const CUnitV2f& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  CPoint2f& operator-=(const CUnitV2f& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  CPoint2f operator+(const CUnitV2f& v) const { return CPoint2f(x + v.x, y + v.y); }
  CPoint2f operator-(const CUnitV2f& v) const { return CPoint2f(x - v.x, y - v.y); }
  // The vector this - p.
  CUnitV2f operator-(const CPoint2f& p) const { return CUnitV2f(x - p.x, y - p.y); }

  // Exact componentwise comparison.
  bool operator==(const CPoint2f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& p, int i) -> decltype((p.x)) {
    if (!tarn_detail::InRange(i, 2)) i = tarn_detail::ComponentIndex(i, 2);
    return i == 0 ? p.x : p.y;
  }
};

// A parametric 2D line origin + t * direction. Default origin (0, 0),
// direction (0, 0).
class TARN_API CLine2f {
 public:
  CPoint2f origin;
  CUnitV2f direction;

  constexpr CLine2f() = default;
  constexpr CLine2f(const CPoint2f& o, const CUnitV2f& d) : origin(o), direction(d) {}

  bool operator==(const CLine2f&) const = default;
};

// The 2D line a*x + b*y + c = 0; (a, b) is its normal. Default (1, 0, 0).
class TARN_API CPlane2f {
 public:
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;

  constexpr CPlane2f() = default;
  constexpr CPlane2f(float pa, float pb, float pc) : a(pa), b(pb), c(pc) {}
  // The plane of a parametric line: the normal is the direction turned a
  // quarter turn clockwise, so points to the right of the direction have a
  // positive distance.
  constexpr explicit CPlane2f(const CLine2f& line)
      : a(line.direction.y),
        b(-line.direction.x),
        c(-(line.origin.x * line.direction.y + line.origin.y * -line.direction.x)) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  // Divides a, b and c by the length of (a, b) and returns 1; returns 0 and
  // leaves the plane as it is when that length counts as zero.
  int Normalize();

  bool operator==(const CPlane2f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& p, int i) -> decltype((p.a)) {
    if (!tarn_detail::InRange(i, 3)) i = tarn_detail::ComponentIndex(i, 3);
    return i == 0 ? p.a : i == 1 ? p.b : p.c;
  }
};

// ---------------------------------------------------------------------------
// 3D types

// A 3D vector (direction or displacement). Default (0, 0, 0).
class TARN_API CUnitV3f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr CUnitV3f() = default;
  constexpr CUnitV3f(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  // sqrt(v . v).
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Divides by the length and returns 1; returns 0 and leaves the vector as it
  // is when the length counts as zero.
  int Normalize();
  // Sets the vector to to - from and returns the result of Normalize (so the
  // vector holds the unnormalized difference when that fails).
  int UnitDir(const CPoint3f& from, const CPoint3f& to);
  // Copies the plane's (a, b, c), without normalizing.
  void Normal(const CPlane3f& plane);
  // The normal of the polygon whose vertices are *vertices[0..count-1]
  // (Newell's method), normalized; returns the result of Normalize. Vertices
  // counter-clockwise as seen from a point give a normal pointing towards it;
  // collinear or coincident vertices give 0. Fewer than 3 vertices (or no
  // array) is a caller error: reported, 0, the vector unchanged.
  int Polygon(int count, CPoint3f* const* vertices);

  // Each component multiplied, or divided (in place; a zero divisor is not
  // checked).
  CUnitV3f operator*(float s) const { return CUnitV3f(x * s, y * s, z * s); }
  CUnitV3f& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Componentwise sums and differences of vectors, and the reverse vector.
  CUnitV3f& operator+=(const CUnitV3f& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  CUnitV3f& operator-=(const CUnitV3f& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  CUnitV3f operator+(const CUnitV3f& v) const { return CUnitV3f(x + v.x, y + v.y, z + v.z); }
  CUnitV3f operator-(const CUnitV3f& v) const { return CUnitV3f(x - v.x, y - v.y, z - v.z); }
  CUnitV3f operator-() const { return CUnitV3f(-x, -y, -z); }

  bool operator==(const CUnitV3f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& v, int i) -> decltype((v.x)) {
    if (!tarn_detail::InRange(i, 3)) i = tarn_detail::ComponentIndex(i, 3);
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
  }
};

// A point in space. Default (0, 0, 0).
class TARN_API CPoint3f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr CPoint3f() = default;
  constexpr CPoint3f(float px, float py, float pz) : x(px), y(py), z(pz) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  // Euclidean distance.
  float Distance(const CPoint3f& p) const;
  // Signed value a*x + b*y + c*z + d: positive on the side the normal points
  // to; a true distance only for a normalized plane.
  float Distance(const CPlane3f& plane) const;
  // Perpendicular distance to the line (unit direction expected), >= 0.
  float Distance(const CLine3f& line) const;

  // Intersection of a line with a plane. The result code:
  //   0  parallel, the line's origin on the plane or on its negative side
  //   1  parallel, the origin on the positive side
  //   2  crossing, the direction against the normal
  //   3  crossing, the direction along the normal
  // For 2 and 3 the point becomes origin + direction * t and t is written;
  // for 0 and 1 neither is touched. "Parallel" means that direction . normal
  // counts as zero.
  BYTE Intersection(const CLine3f& line, const CPlane3f& plane, float& t);
  // The crossing point of three planes is not computed: always 0, the point
  // unchanged.
  int Intersection(const CPlane3f& p1, const CPlane3f& p2, const CPlane3f& p3);

  // Moves the point along the normal onto the plane (exact for a normalized
  // plane).
  void Project(const CPlane3f& plane);

  CPoint3f& operator+=(const CUnitV3f& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  CPoint3f& operator-=(const CUnitV3f& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  CPoint3f operator+(const CUnitV3f& v) const { return CPoint3f(x + v.x, y + v.y, z + v.z); }
  CPoint3f operator-(const CUnitV3f& v) const { return CPoint3f(x - v.x, y - v.y, z - v.z); }
  // The vector this - p.
  CUnitV3f operator-(const CPoint3f& p) const { return CUnitV3f(x - p.x, y - p.y, z - p.z); }

  // Exact componentwise comparison (!= is true when any component differs).
  bool operator==(const CPoint3f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& p, int i) -> decltype((p.x)) {
    if (!tarn_detail::InRange(i, 3)) i = tarn_detail::ComponentIndex(i, 3);
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
  }
};

// The plane a*x + b*y + c*z + d = 0; (a, b, c) is its normal. Default
// (1, 0, 0, 0).
class TARN_API CPlane3f {
 public:
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;

  constexpr CPlane3f() = default;
  constexpr CPlane3f(float pa, float pb, float pc, float pd) : a(pa), b(pb), c(pc), d(pd) {}
  // The plane through `point` with `normal` as (a, b, c): d = -(normal . point).
  constexpr CPlane3f(const CUnitV3f& normal, const CPoint3f& point)
      : a(normal.x),
        b(normal.y),
        c(normal.z),
        d(-(normal.x * point.x + normal.y * point.y + normal.z * point.z)) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  // Divides all four coefficients by the length of (a, b, c) and returns 1;
  // returns 0 and leaves the plane as it is when that length counts as zero.
  int Normalize();
  // The plane of a polygon: the normal from CUnitV3f::Polygon, through the
  // mean of the vertices. Returns 0 and leaves the plane as it is when the
  // normal cannot be formed.
  int Polygon(int count, CPoint3f* const* vertices);

  // The same plane facing the other way (all four coefficients negated).
  CPlane3f operator-() const { return CPlane3f(-a, -b, -c, -d); }

  bool operator==(const CPlane3f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& p, int i) -> decltype((p.a)) {
    if (!tarn_detail::InRange(i, 4)) i = tarn_detail::ComponentIndex(i, 4);
    return i == 0 ? p.a : i == 1 ? p.b : i == 2 ? p.c : p.d;
  }
};

// A parametric line origin + t * direction. Default origin (0, 0, 0),
// direction (1, 0, 0).
class TARN_API CLine3f {
 public:
  CPoint3f origin;
  CUnitV3f direction{1.0f, 0.0f, 0.0f};

  constexpr CLine3f() = default;
  constexpr CLine3f(const CPoint3f& o, const CUnitV3f& dir) : origin(o), direction(dir) {}

  // Makes this the line where two planes meet (direction = normal1 x normal2,
  // normalized) and returns 1. Returns 0 and leaves the line as it is when
  // the planes are parallel.
  int Intersection(const CPlane3f& p1, const CPlane3f& p2);

  bool operator==(const CLine3f&) const = default;
};

// A homogeneous point; also one row of a CXfm4x4f. Default (0, 0, 0, 0).
class TARN_API CPoint4f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr CPoint4f() = default;
  constexpr CPoint4f(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  bool operator==(const CPoint4f&) const = default;

 private:
  template <class Self>
  static auto Component(Self& p, int i) -> decltype((p.x)) {
    if (!tarn_detail::InRange(i, 4)) i = tarn_detail::ComponentIndex(i, 4);
    return i == 0 ? p.x : i == 1 ? p.y : i == 2 ? p.z : p.w;
  }
};

// A colour, each channel nominally 0..1 (not clamped). Default (0, 0, 0).
class TARN_API CRGBf {
 public:
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;

  constexpr CRGBf() = default;
  constexpr CRGBf(float red, float green, float blue) : r(red), g(green), b(blue) {}

  float operator[](int i) const { return Component(*this, i); }
  float& operator[](int i) { return Component(*this, i); }

  bool operator==(const CRGBf&) const = default;

 private:
  template <class Self>
  static auto Component(Self& c, int i) -> decltype((c.r)) {
    if (!tarn_detail::InRange(i, 3)) i = tarn_detail::ComponentIndex(i, 3);
    return i == 0 ? c.r : i == 1 ? c.g : c.b;
  }
};

static_assert(sizeof(CPoint2f) == 8 && sizeof(CUnitV2f) == 8 && sizeof(CPlane2f) == 12 &&
              sizeof(CLine2f) == 16 && sizeof(CPoint3f) == 12 && sizeof(CUnitV3f) == 12 &&
              sizeof(CPlane3f) == 16 && sizeof(CLine3f) == 24 && sizeof(CPoint4f) == 16 &&
              sizeof(CRGBf) == 12);

// Dot products (x1*x2 + y1*y2 [+ z1*z2]) and the cross product a x b.
inline float Dot(const CUnitV2f& u, const CUnitV2f& v) { return u.x * v.x + u.y * v.y; }
inline float Dot(const CUnitV3f& u, const CUnitV3f& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
inline CUnitV3f Cross(const CUnitV3f& u, const CUnitV3f& v) {
  return CUnitV3f(u.y * v.z - v.y * u.z, u.z * v.x - v.z * u.x, u.x * v.y - u.y * v.x);
}
// Scaling with the factor first.
inline CUnitV2f operator*(float s, const CUnitV2f& v) { return v * s; }
inline CUnitV3f operator*(float s, const CUnitV3f& v) { return v * s; }

inline int CUnitV2f::Normalize() {
  const float length = Length();
  if (TarnIsZero(length)) return 0;
  x /= length;
  y /= length;
  return 1;
}

inline int CUnitV3f::Normalize() {
  const float length = Length();
  if (TarnIsZero(length)) return 0;
  x /= length;
  y /= length;
  z /= length;
  return 1;
}

inline void CUnitV3f::Normal(const CPlane3f& plane) {
  x = plane.a;
  y = plane.b;
  z = plane.c;
}

inline float CPoint2f::Distance(const CPoint2f& p) const {
  const float dx = x - p.x;
  const float dy = y - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

inline float CPoint2f::Distance(const CPlane2f& plane) const {
  return plane.a * x + plane.b * y + plane.c;
}

inline void CPoint2f::Project(const CPlane2f& plane) {
  const float dist = Distance(plane);
  x -= plane.a * dist;
  y -= plane.b * dist;
}

inline float CPoint3f::Distance(const CPoint3f& p) const {
  const float dx = x - p.x;
  const float dy = y - p.y;
  const float dz = z - p.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline float CPoint3f::Distance(const CPlane3f& plane) const {
  return plane.a * x + plane.b * y + plane.c * z + plane.d;
}

inline void CPoint3f::Project(const CPlane3f& plane) {
  const float dist = Distance(plane);
  x -= plane.a * dist;
  y -= plane.b * dist;
  z -= plane.c * dist;
}

// Archive operators: every component as a 4-byte little-endian IEEE float, in
// declaration order, with nothing else (CLine2f: origin then direction, 16
// bytes; CLine3f: 24 bytes). A failed read throws what the archive throws and
// leaves the value as it was.
TARN_API CArchive& operator<<(CArchive& ar, const CPoint2f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CUnitV2f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CPlane2f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CLine2f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CPoint3f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CUnitV3f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CPlane3f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CLine3f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CPoint4f& v);
TARN_API CArchive& operator<<(CArchive& ar, const CRGBf& v);
TARN_API CArchive& operator>>(CArchive& ar, CPoint2f& v);
TARN_API CArchive& operator>>(CArchive& ar, CUnitV2f& v);
TARN_API CArchive& operator>>(CArchive& ar, CPlane2f& v);
TARN_API CArchive& operator>>(CArchive& ar, CLine2f& v);
TARN_API CArchive& operator>>(CArchive& ar, CPoint3f& v);
TARN_API CArchive& operator>>(CArchive& ar, CUnitV3f& v);
TARN_API CArchive& operator>>(CArchive& ar, CPlane3f& v);
TARN_API CArchive& operator>>(CArchive& ar, CLine3f& v);
TARN_API CArchive& operator>>(CArchive& ar, CPoint4f& v);
TARN_API CArchive& operator>>(CArchive& ar, CRGBf& v);

// ---------------------------------------------------------------------------
// Transforms

// A 4x4 transform for row vectors: (x, y, z) maps to
// p'j = x*m[0][j] + y*m[1][j] + z*m[2][j] + m[3][j], so the translation sits in
// row 3. Column 3 is carried along but never divided by. A new matrix is the
// identity. Operations that return CXfm4x4f& return this matrix.
class TARN_API CXfm4x4f {
 public:
  constexpr CXfm4x4f()
      : m_{CPoint4f(1, 0, 0, 0), CPoint4f(0, 1, 0, 0), CPoint4f(0, 0, 1, 0),
           CPoint4f(0, 0, 0, 1)} {}

  // Row 0..3 (an index outside that range is reported and clamped).
  const CPoint4f& operator[](int row) const { return m_[Row(row)]; }
  CPoint4f& operator[](int row) { return m_[Row(row)]; }

  CXfm4x4f& Identity();
  // this = this * T: the translation (or scale, or rotation) is applied after
  // what the matrix already does.
  CXfm4x4f& Translate(float tx, float ty, float tz);
  CXfm4x4f& Scale(float sx, float sy, float sz);
  // Rotation about axis 0 (x), 1 (y) or 2 (z); a positive angle about z maps
  // (1, 0, 0) to (cos, -sin, 0). Another axis is a caller error: reported, the
  // matrix unchanged.
  CXfm4x4f& Rotate(int axis, const CAngle& angle);
  // this = b * this: b is applied first, in the matrix's local frame.
  CXfm4x4f& Concatenate(const CXfm4x4f& b);
  // this = this * b: b is applied last.
  CXfm4x4f& operator*=(const CXfm4x4f& b);
  CXfm4x4f& Transpose();
  // Replaces the matrix by its inverse (Gauss-Jordan elimination with partial
  // pivoting) and returns 1; returns 0 and leaves the matrix as it is when a
  // pivot's magnitude is below `tolerance`.
  int Invert(float tolerance = TarnTolerance);

  // Maps `count` points (translation included) or vectors (upper-left 3x3
  // only). `out` may be `in`; other overlaps are not allowed.
  void Transform(CPoint3f* out, const CPoint3f* in, int count) const;
  void Transform(CUnitV3f* out, const CUnitV3f* in, int count) const;

  // Writes or reads the 16 floats row by row (64 bytes, no header), as the
  // archive is storing or loading. A failed read leaves the matrix as it was.
  void Serialize(CArchive& ar);

  bool operator==(const CXfm4x4f&) const = default;

 private:
  static int Row(int row) {
    return tarn_detail::InRange(row, 4) ? row : tarn_detail::RowIndex(row);
  }

  CPoint4f m_[4];
};

// The product a * b (a applied first, then b).
TARN_API CXfm4x4f operator*(const CXfm4x4f& a, const CXfm4x4f& b);

// The stack of transforms that a render device keeps while a scene is drawn.
// It always holds at least one frame, the bottom frame. Each frame has its
// forward transform, caches of the inverse ("back") and normal matrices that
// are computed on first request after a change, a lock, and one pointer of the
// caller's (user data). Frames live on the heap: Push allocates one, Pop frees
// it. The pointers returned by Xfm, BackXfm, NormalXfm and NormalBackXfm stay
// valid until the next change of the top frame, Push, Pop or ClearToLock.
//
// Caller errors (popping the bottom or a locked frame, locking twice, an
// unknown key, destroying frames whose user data is still set) are reported
// through ASSERT; the operation then does what its comment says.
class TARN_API CXfmStack4x4f {
 public:
  // Called on a frame's user data when the frame is removed; returns the new
  // value of the cell, which is expected to be null.
  using Release = void* (*)(void*);

  // One bottom frame: identity, unlocked, no user data. Throws
  // CMemoryException when the frame cannot be allocated.
  CXfmStack4x4f();
  // Frees every frame without calling any release function; each frame's user
  // data should be null by then (reported otherwise).
  ~CXfmStack4x4f();
  CXfmStack4x4f(const CXfmStack4x4f&) = delete;
  CXfmStack4x4f& operator=(const CXfmStack4x4f&) = delete;

  // A new top frame with a copy of the current forward transform, no user
  // data, unlocked. Throws CMemoryException and leaves the stack as it was
  // when the frame cannot be allocated.
  void Push();
  // Removes the top frame, first setting its user data to release(userData)
  // when both are non-null. Refused (reported, stack unchanged) for the bottom
  // frame and for a locked frame.
  void Pop(Release release = nullptr);

  // top = m * top (m applied first).
  CXfmStack4x4f& Concatenate(const CXfm4x4f& m);
  // top = top * m (m applied last).
  CXfmStack4x4f& operator*=(const CXfm4x4f& m);
  // top = m.
  CXfmStack4x4f& operator=(const CXfm4x4f& m);

  // The top frame's forward transform.
  const CXfm4x4f* Xfm() const { return &top_->forward; }
  operator const CXfm4x4f&() const { return top_->forward; }
  // The inverse of the forward transform, or null when it is singular (a
  // pivot below TarnTolerance).
  const CXfm4x4f* BackXfm() const;
  // The transpose of the inverse (for normals), or null when singular.
  const CXfm4x4f* NormalXfm() const;
  // The transpose of the forward transform; never null.
  const CXfm4x4f* NormalBackXfm() const;

  // Points and vectors through the forward transform.
  void PointXfm(CPoint3f* out, const CPoint3f* in, int count) const {
    top_->forward.Transform(out, in, count);
  }
  void VectorXfm(CUnitV3f* out, const CUnitV3f* in, int count) const {
    top_->forward.Transform(out, in, count);
  }
  // Normals through the normal matrix (not re-normalized), and points and
  // vectors through the inverse: 1, or 0 with nothing written when the forward
  // transform is singular.
  int NormalXfm(CUnitV3f* out, const CUnitV3f* in, int count) const;
  int PointBackXfm(CPoint3f* out, const CPoint3f* in, int count) const;
  int VectorBackXfm(CUnitV3f* out, const CUnitV3f* in, int count) const;
  // Vectors through the transpose of the forward transform; always 1.
  int NormalBackXfm(CUnitV3f* out, const CUnitV3f* in, int count) const;

  // The caller's pointer of the top frame (getter, and setter; initially null).
  void* UserData() const { return top_->userData; }
  void UserData(void* data) const { top_->userData = data; }

  // Locks the top frame and returns its key: opaque, non-zero and unique among
  // the stack's living frames. Locking a locked frame is reported and returns
  // the key it already has.
  DWORD Lock();
  // key 0: removes unlocked frames from the top (through `release`) and resets
  // the bottom frame to the identity, returning 1; stops at a locked frame and
  // returns 0 (reported). key != 0: removes the frames above the frame locked
  // with `key` (locked ones included), unlocks it when `unlock` is non-zero and
  // returns 1; an unknown key is reported and returns 0 with nothing changed.
  int ClearToLock(DWORD key, int unlock, Release release);

  // Whether the top frame is locked.
  BOOL IsLocked() const { return top_->lock != 0; }
  // The number of frames, 1 for a new stack.
  int Depth() const;

 private:
  // Cache flag bits.
  enum : WORD {
    kBackValid = 0x1,        // back holds the inverse (or forward is singular)
    kNormalBackValid = 0x2,  // normalBack holds the transpose of forward
    kNormalValid = 0x4,      // normal holds the transpose of the inverse
    kSingular = 0x8,         // the forward transform has no inverse
  };
  struct Frame {
    int lock = 0;
    Frame* next = nullptr;
    WORD flags = 0;
    CXfm4x4f forward;
    CXfm4x4f normal;
    CXfm4x4f back;
    CXfm4x4f normalBack;
    void* userData = nullptr;
    DWORD key = 0;  // non-zero only while locked
  };

  void Changed() { top_->flags = 0; }
  void RemoveTop(Release release);

  Frame* top_;
  int depth_ = 1;  // frames in the stack
  DWORD lastKey_ = 0;
};
