// Pens, brushes and the figures drawn with them: the stock objects, the binary
// raster operations, lines from the current position and rectangles.
#include "gdi/gdi_impl.h"

#include <algorithm>
#include <cstdlib>

namespace plat {
namespace {

// Keeps the stock pens and brushes and draws lines and rectangles pixel by pixel into a DC's
// surface. LineTo and Rectangle fetch the surface, map logical points to device pixels and pass
// them to DrawLine, Fill and Frame, which reach the pixels through Plot. Plot clips and mixes the
// colour with what is there according to the DC's raster operation, so the figures take care to
// visit a pixel only once. Pens and brushes count the DCs holding them, and DeleteObject relies on
// that count.
struct StockObjects {
  HBRUSH__ brushes[6];  // WHITE_BRUSH .. NULL_BRUSH
  HPEN__ pens[3];       // WHITE_PEN .. NULL_PEN
};

// Built on first use and then shared; handles are the addresses of its members, so callers must
// hold it by reference and never copy it.
StockObjects& Stock() {
  static StockObjects stock = [] {
    StockObjects s;
    const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                               RGB(0, 0, 0)};
    for (int i = 0; i < 6; ++i) {
      s.brushes[i].stock = true;
      s.brushes[i].null = i == NULL_BRUSH;
      s.brushes[i].colour = i < 5 ? greys[i] : 0;
    }
    const COLORREF pens[3] = {RGB(255, 255, 255), RGB(0, 0, 0), 0};
    for (int i = 0; i < 3; ++i) {
      s.pens[i].stock = true;
      s.pens[i].null = i == 2;
      s.pens[i].colour = pens[i];
    }
    return s;
  }();
  return stock;
}

// The sixteen operations are truth tables over (pen bit, pixel bit): bit
// (2 p + d) of `mode - 1` is the result.
BYTE Combine(int mode, BYTE pen, BYTE pixel) {
  // R2_COPYPEN is 13, so the table is 12 (binary 1100) and the result is the pen; R2_XORPEN is 7,
  // table 6, and keeps the bits that differ.
  const unsigned table = static_cast<unsigned>(mode - 1);
  unsigned result = 0;
  if (table & 0x1) result |= ~pen & ~pixel;
  if (table & 0x2) result |= ~pen & pixel;
  if (table & 0x4) result |= pen & ~pixel;
  if (table & 0x8) result |= pen & pixel;
  return static_cast<BYTE>(result);
}

COLORREF Combine(int mode, COLORREF pen, COLORREF pixel) {
  return RGB(Combine(mode, GetRValue(pen), GetRValue(pixel)), Combine(mode, GetGValue(pen), GetGValue(pixel)),
             Combine(mode, GetBValue(pen), GetBValue(pixel)));
}

void Plot(Surface& surface, int x, int y, int mode, COLORREF colour) {
  // Clipping happens here, so callers may pass coordinates outside the surface.
  if (!surface.Contains(x, y)) return;
  surface.SetPixel(x, y, Combine(mode, colour, surface.Pixel(x, y)));
}

// The pixels of a line from a to b, b excluded, each once.
void DrawLine(Surface& surface, POINT a, POINT b, int mode, COLORREF colour) {
  // Bresenham's method with dy held negative: from (0,0) to (3,1) the error starts at 3 - 1 = 2
  // and the pixels are (0,0), (1,0) and (2,1). Equal end points draw nothing.
  const long dx = std::labs(static_cast<long>(b.x) - a.x);
  const long dy = -std::labs(static_cast<long>(b.y) - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  long error = dx + dy;
  int x = a.x;
  int y = a.y;
  while (x != b.x || y != b.y) {
    Plot(surface, x, y, mode, colour);
    // Taken once for both tests, because the first step already changes the error.
    const long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Fill(Surface& surface, int left, int top, int right, int bottom, int mode, COLORREF colour) {
  // Both edges are included; clamping skips what lies outside the surface, and a right or bottom
  // below its opposite edge fills nothing.
  for (int y = std::max(top, 0); y <= std::min(bottom, surface.height - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, surface.width - 1); ++x) Plot(surface, x, y, mode, colour);
}

// The border of the pixels [left, right] x [top, bottom], each pixel once.
void Frame(Surface& surface, int left, int top, int right, int bottom, int mode, COLORREF colour) {
  for (int x = left; x <= right; ++x) Plot(surface, x, top, mode, colour);
  // A frame one row high has a single edge; drawing it again would undo an XOR operation.
  if (bottom > top)
    for (int x = left; x <= right; ++x) Plot(surface, x, bottom, mode, colour);
  for (int y = top + 1; y < bottom; ++y) {
    Plot(surface, left, y, mode, colour);
    if (right > left) Plot(surface, right, y, mode, colour);
  }
}

}  // namespace

void SelectDefaultDrawingObjects(HDC dc) {
  dc->pen = &Stock().pens[BLACK_PEN - WHITE_PEN];
  dc->brush = &Stock().brushes[WHITE_BRUSH];
  // Only adds to the counts and releases nothing, so a DC that already holds objects must go
  // through ReleaseDrawingObjects first.
  ++dc->pen->selections;
  ++dc->brush->selections;
}

void ReleaseDrawingObjects(HDC dc) {
  if (dc->pen) --dc->pen->selections;
  if (dc->brush) --dc->brush->selections;
  // Cleared so that a second release cannot lower the counts again.
  dc->pen = nullptr;
  dc->brush = nullptr;
}

// The stock objects are known to SelectObject like the registered ones.
bool StockDrawingKind(HGDIOBJ object, GdiKind* kind) {
  StockObjects& s = Stock();
  for (auto& brush : s.brushes)
    if (object == &brush) {
      *kind = GdiKind::brush;
      return true;
    }
  for (auto& pen : s.pens)
    if (object == &pen) {
      *kind = GdiKind::pen;
      return true;
    }
  return false;
}

}  // namespace plat

using plat::IsLiveDC;

HPEN CreatePen(int style, int width, COLORREF colour) {
  // Dashed styles and wider pens are refused; widths 0 and 1 both give the one-pixel line that
  // DrawLine draws.
  if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 1) return nullptr;
  return plat::NewPen(style == PS_NULL, colour);
}

HBRUSH CreateSolidBrush(COLORREF colour) { return plat::NewBrush(false, colour); }

HGDIOBJ GetStockObject(int index) {
  plat::StockObjects& s = plat::Stock();
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return &s.brushes[index];
  if (index >= WHITE_PEN && index <= NULL_PEN) return &s.pens[index - WHITE_PEN];
  return nullptr;
}

int SetROP2(HDC dc, int mode) {
  // Zero can signal failure because valid modes start at R2_BLACK, which is 1; the range also
  // keeps Combine's table within four bits.
  if (!IsLiveDC(dc) || mode < R2_BLACK || mode > R2_WHITE) return 0;
  const int previous = dc->rop2;
  dc->rop2 = mode;
  return previous;
}

int GetROP2(HDC dc) { return IsLiveDC(dc) ? dc->rop2 : 0; }

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  if (!IsLiveDC(dc)) return FALSE;
  if (previous) *previous = dc->position;
  // Kept in logical units, so a mapping change before the next LineTo moves the starting point
  // too.
  dc->position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  // Asked for reading, since Plot combines with existing pixels and needs pending rendering
  // flushed.
  plat::Surface* surface = plat::DCSurface(dc, true);
  if (!surface) return FALSE;
  const POINT from = plat::ToDevice(dc, dc->position);
  const POINT to = plat::ToDevice(dc, {x, y});
  // The position advances even when a null pen draws nothing.
  dc->position = {x, y};
  if (dc->pen && !dc->pen->null) plat::DrawLine(*surface, from, to, dc->rop2, dc->pen->colour);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  plat::Surface* surface = plat::DCSurface(dc, true);
  if (!surface) return FALSE;
  const POINT a = plat::ToDevice(dc, {left, top});
  const POINT b = plat::ToDevice(dc, {right, bottom});
  const int x0 = std::min(a.x, b.x);
  // The right and bottom edges are excluded: 2 to 5 covers columns 2, 3 and 4. Sorting comes after
  // mapping because a mapping may flip an axis.
  const int x1 = std::max(a.x, b.x) - 1;
  const int y0 = std::min(a.y, b.y);
  const int y1 = std::max(a.y, b.y) - 1;
  if (x1 < x0 || y1 < y0) return TRUE;
  const bool outline = dc->pen && !dc->pen->null;
  if (dc->brush && !dc->brush->null) {
    if (outline) {
      // Stays inside the border, so that no pixel is combined with both brush and pen.
      plat::Fill(*surface, x0 + 1, y0 + 1, x1 - 1, y1 - 1, dc->rop2, dc->brush->colour);
    } else {
      plat::Fill(*surface, x0, y0, x1, y1, dc->rop2, dc->brush->colour);
    }
  }
  if (outline) plat::Frame(*surface, x0, y0, x1, y1, dc->rop2, dc->pen->colour);
  return TRUE;
}
