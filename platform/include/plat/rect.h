// CPoint, CSize and CRect: the platform's integer point, size and rectangle.
#pragma once

#include "plat/export.h"
#include "plat/types.h"

// Value classes over the plain SIZE, POINT and RECT records. They add constructors and arithmetic
// but no fields, so each converts implicitly to and from its record. The binary operators + and -
// return new values, while the compound operators and the Offset, Set, Inflate and Deflate calls
// change the object in place. A point moved by a size is a point; the difference of two points is
// the size between them. A rectangle keeps its four edges, and width, height and centre are worked
// out from them on each call.
class PLAT_API CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(LONG x, LONG y) : SIZE{x, y} {}
  CSize(SIZE s) : SIZE(s) {}  // NOLINT
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  // Two of a kind compare exactly, so the reversed form is no rival.
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  CSize operator+(SIZE o) const { return {cx + o.cx, cy + o.cy}; }
  CSize operator-(SIZE o) const { return {cx - o.cx, cy - o.cy}; }
  CSize operator-() const { return {-cx, -cy}; }
};

class PLAT_API CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(LONG x0, LONG y0) : POINT{x0, y0} {}
  CPoint(POINT p) : POINT(p) {}  // NOLINT
  void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  CPoint& operator+=(SIZE s) { x += s.cx; y += s.cy; return *this; }
  CPoint& operator-=(SIZE s) { x -= s.cx; y -= s.cy; return *this; }
  CPoint operator+(SIZE s) const { return {x + s.cx, y + s.cy}; }
  CPoint operator-(SIZE s) const { return {x - s.cx, y - s.cy}; }
  CSize operator-(POINT p) const { return {x - p.x, y - p.y}; }
  CPoint operator-() const { return {-x, -y}; }
};

// The constructors store the edges as given, without ordering them, so Width and Height are
// negative when right is less than left or bottom is less than top.
class PLAT_API CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}  // NOLINT
  // Point (10, 20) with size (30, 40) gives the edges 10, 20, 40, 60.
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Reversed edges count as empty too, not just zero width or height.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // Narrower than empty: (5, 5, 5, 5) is empty but not null.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Half-open: the right and bottom edges are outside.
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
  // Moves both opposite edges, so the width changes by twice dx: 10..20 inflated by 3 is 7..23,
  // width 16.
  void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
  void NormalizeRect();
  BOOL IntersectRect(const RECT& a, const RECT& b);
  BOOL UnionRect(const RECT& a, const RECT& b);
  bool operator==(const RECT& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  // The cast picks the RECT overload; without it this operator would call itself without end.
  bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
};
