// Block transfers between DCs (BitBlt, StretchBlt) and single pixels.
#include "gdi/gdi_impl.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Copies (or fills) the device rectangle d0..d1 of `dest` from the device
// rectangle s0..s1 of `src`, nearest pixel; opposite extents mirror.
void Transfer(plat::Surface& dest, POINT d0, POINT d1, const plat::Surface* src, POINT s0, POINT s1,
              DWORD rop) {
  const LONG dw = d1.x - d0.x;
  const LONG dh = d1.y - d0.y;
  if (dw == 0 || dh == 0) return;
  const int xFrom = std::max(0, static_cast<int>(std::min(d0.x, d1.x)));
  const int xTo = std::min(dest.width, static_cast<int>(std::max(d0.x, d1.x)));
  const int yFrom = std::max(0, static_cast<int>(std::min(d0.y, d1.y)));
  const int yTo = std::min(dest.height, static_cast<int>(std::max(d0.y, d1.y)));
  for (int y = yFrom; y < yTo; ++y) {
    const double v = (y + 0.5 - d0.y) / dh;
    for (int x = xFrom; x < xTo; ++x) {
      if (rop == BLACKNESS) {
        dest.SetPixel(x, y, RGB(0, 0, 0));
        continue;
      }
      if (rop == WHITENESS) {
        dest.SetPixel(x, y, RGB(255, 255, 255));
        continue;
      }
      const double u = (x + 0.5 - d0.x) / dw;
      const int sx = static_cast<int>(std::floor(s0.x + u * (s1.x - s0.x)));
      const int sy = static_cast<int>(std::floor(s0.y + v * (s1.y - s0.y)));
      if (src->Contains(sx, sy)) dest.SetPixel(x, y, src->Pixel(sx, sy));
    }
  }
}

}  // namespace

namespace {

// One transfer in device coordinates, with the surfaces made current first.
BOOL BlitDevice(HDC dest, POINT d0, POINT d1, HDC src, POINT s0, POINT s1, DWORD rop) {
  plat::Surface* target = plat::DCSurface(dest, true);
  if (rop != SRCCOPY) {
    if (target) Transfer(*target, d0, d1, nullptr, {}, {}, rop);
    return TRUE;
  }
  if (!plat::IsLiveDC(src)) return FALSE;
  const plat::Surface* source = plat::DCSurface(src, true);
  if (!source) return FALSE;
  if (!target || source->bitsPixel == 1) return TRUE;  // the screen DC shows nothing
  if (source == target) {
    const plat::Surface copy = *source;
    Transfer(*target, d0, d1, &copy, s0, s1, rop);
  } else {
    Transfer(*target, d0, d1, source, s0, s1, rop);
  }
  return TRUE;
}

// A transfer into a metafile DC: the source's device rectangle s0..s1 is
// captured as a raster image placed at the logical rectangle given.
BOOL RecordIntoMetafile(HDC dest, int x, int y, int width, int height, HDC src, POINT s0, POINT s1, DWORD rop) {
  if (rop != SRCCOPY) return TRUE;  // fills are not recorded
  if (!plat::IsLiveDC(src)) return FALSE;
  const plat::Surface* source = plat::DCSurface(src, true);
  if (!source) return FALSE;
  const int w = static_cast<int>(s1.x - s0.x);
  const int h = static_cast<int>(s1.y - s0.y);
  if (w <= 0 || h <= 0 || source->bitsPixel == 1) return TRUE;
  const std::size_t stride = (static_cast<std::size_t>(w) * 24 + 31) / 32 * 4;
  std::vector<BYTE> rows(stride * static_cast<std::size_t>(h), 0);
  for (int row = 0; row < h; ++row) {
    BYTE* out = rows.data() + stride * static_cast<std::size_t>(h - 1 - row);  // bottom-up
    for (int col = 0; col < w; ++col) {
      const COLORREF c = source->Contains(s0.x + col, s0.y + row) ? source->Pixel(s0.x + col, s0.y + row) : 0;
      out[3 * col] = GetBValue(c);
      out[3 * col + 1] = GetGValue(c);
      out[3 * col + 2] = GetRValue(c);
    }
  }
  const POINT a = plat::ToDevice(dest, {x, y});
  const POINT b = plat::ToDevice(dest, {x + width, y + height});
  plat::RecordImage(dest, RECT{x, y, x + width, y + height}, RECT{a.x, a.y, b.x, b.y}, w, h, rows);
  return TRUE;
}

bool IsMetafile(HDC dc) { return dc->kind == HDC__::Kind::metafile; }

bool KnownRop(DWORD rop) { return rop == SRCCOPY || rop == BLACKNESS || rop == WHITENESS; }

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop) {
  if (!KnownRop(rop) || !plat::IsLiveDC(dest)) return FALSE;
  // Both rectangles are taken upright in device pixels; the picture is
  // mirrored only where the logical extents given differ in sign, whatever
  // way the mapping modes turn the axes.
  const POINT a = plat::ToDevice(dest, {x, y});
  const POINT b = plat::ToDevice(dest, {x + width, y + height});
  POINT d0{std::min(a.x, b.x), std::min(a.y, b.y)};
  POINT d1{std::max(a.x, b.x), std::max(a.y, b.y)};
  POINT s0{};
  POINT s1{};
  if (rop == SRCCOPY) {
    if (!plat::IsLiveDC(src)) return FALSE;
    const POINT sa = plat::ToDevice(src, {xSrc, ySrc});
    const POINT sb = plat::ToDevice(src, {xSrc + widthSrc, ySrc + heightSrc});
    s0 = {std::min(sa.x, sb.x), std::min(sa.y, sb.y)};
    s1 = {std::max(sa.x, sb.x), std::max(sa.y, sb.y)};
    if ((width < 0) != (widthSrc < 0)) std::swap(d0.x, d1.x);
    if ((height < 0) != (heightSrc < 0)) std::swap(d0.y, d1.y);
  }
  if (IsMetafile(dest)) return RecordIntoMetafile(dest, x, y, width, height, src, s0, s1, rop);
  return BlitDevice(dest, d0, d1, src, s0, s1, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  if (!KnownRop(rop) || !plat::IsLiveDC(dest)) return FALSE;
  // No stretching and no mirroring: the device rectangle's top left corner
  // takes the source's point, and the source keeps its size.
  const POINT a = plat::ToDevice(dest, {x, y});
  const POINT b = plat::ToDevice(dest, {x + width, y + height});
  const POINT d0{std::min(a.x, b.x), std::min(a.y, b.y)};
  const POINT d1{std::max(a.x, b.x), std::max(a.y, b.y)};
  POINT s0{};
  if (rop == SRCCOPY) {
    if (!plat::IsLiveDC(src)) return FALSE;
    s0 = plat::ToDevice(src, {xSrc, ySrc});
  }
  if (IsMetafile(dest)) {
    if (rop != SRCCOPY) return TRUE;
    const POINT sb = plat::ToDevice(src, {xSrc + width, ySrc + height});
    const POINT sa{std::min(s0.x, sb.x), std::min(s0.y, sb.y)};
    const POINT sz{std::max(s0.x, sb.x), std::max(s0.y, sb.y)};
    return RecordIntoMetafile(dest, x, y, width, height, src, sa, sz, rop);
  }
  const POINT s1{s0.x + (d1.x - d0.x), s0.y + (d1.y - d0.y)};
  return BlitDevice(dest, d0, d1, src, s0, s1, rop);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  const plat::Surface* s = plat::DCSurface(dc, true);
  if (!s) return CLR_INVALID;
  const POINT p = plat::ToDevice(dc, {x, y});
  return s->Pixel(p.x, p.y);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  plat::Surface* s = plat::DCSurface(dc, true);
  if (!s) return CLR_INVALID;
  const POINT p = plat::ToDevice(dc, {x, y});
  if (!s->Contains(p.x, p.y)) return CLR_INVALID;
  s->SetPixel(p.x, p.y, colour);
  return s->Pixel(p.x, p.y);
}
