// Mapping modes: window and viewport origins and extents, and the conversion
// between logical and device coordinates.
#include "gdi/gdi_impl.h"

#include <cmath>

#include "plat/metafile.h"

namespace plat {
namespace {

// Converts points between logical and device coordinates and maintains the origins and extents
// that define the conversion. A point is moved by one origin, scaled by the ratio of the extents,
// rounded to nearest, and moved by the other origin; a zero divisor leaves the value unscaled.
// Fixed modes derive their extents from the device's size, while the two scalable modes take them
// from the caller. Setters pass accepted changes to RecordMapping, so that a metafile DC can
// replay them.
LONG Scale(LONG value, LONG numerator, LONG denominator) {
  if (denominator == 0) return value;
  return static_cast<LONG>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Only in these two modes may callers set the extents; elsewhere the extent setters succeed
// without changing anything.
bool IsScalable(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

// The isotropic mode keeps one unit the same size in x and y: the viewport
// extent shrinks on the axis that would stretch more.
void KeepIsotropic(HDC dc) {
  if (dc->mapMode != MM_ISOTROPIC || dc->windowExt.cx == 0 || dc->windowExt.cy == 0) return;
  // A device without a pixel size counts as 1 mm per pixel, which avoids dividing by zero.
  const double mmPerPixelX = dc->widthPixels ? double(dc->widthMillimetres) / dc->widthPixels : 1.0;
  const double mmPerPixelY = dc->heightPixels ? double(dc->heightMillimetres) / dc->heightPixels : 1.0;
  const double sx = std::fabs(double(dc->viewportExt.cx) * mmPerPixelX / dc->windowExt.cx);
  const double sy = std::fabs(double(dc->viewportExt.cy) * mmPerPixelY / dc->windowExt.cy);
  // With 0.25 mm pixels, a 100 x 100 window and a 200 x 100 viewport, sx is 0.5 and sy 0.25 mm per
  // unit, so the viewport width becomes 0.25 * 100 / 0.25 = 100.
  if (sx > sy) {
    const double cx = sy * std::fabs(double(dc->windowExt.cx)) / mmPerPixelX;
    // The sign is kept, so a flipped axis stays flipped.
    dc->viewportExt.cx = static_cast<LONG>(std::lround(dc->viewportExt.cx < 0 ? -cx : cx));
  } else if (sy > sx) {
    const double cy = sx * std::fabs(double(dc->windowExt.cy)) / mmPerPixelY;
    dc->viewportExt.cy = static_cast<LONG>(std::lround(dc->viewportExt.cy < 0 ? -cy : cy));
  }
}

}  // namespace

void ApplyFixedMapping(HDC dc) {
  // Logical units per millimetre of each fixed mode, as a fraction.
  LONG num = 0;
  LONG den = 1;
  switch (dc->mapMode) {
    case MM_TEXT:
      dc->windowExt = {1, 1};
      dc->viewportExt = {1, 1};
      return;
    case MM_LOMETRIC: num = 10; break;
    case MM_HIMETRIC: num = 100; break;
    // A hundredth of an inch: 100 units in 25.4 mm, written as 1000 / 254 to stay in integers.
    case MM_LOENGLISH: num = 1000; den = 254; break;
    case MM_HIENGLISH: num = 10000; den = 254; break;
    case MM_TWIPS: num = 14400; den = 254; break;
    default: return;
  }
  // The window extent is the whole device in logical units: 254 mm gives 2540 units in MM_LOMETRIC
  // and 14400 in MM_TWIPS.
  dc->windowExt = {Scale(dc->widthMillimetres, num, den), Scale(dc->heightMillimetres, num, den)};
  // The negative height makes y grow upwards in the fixed metric and English modes.
  dc->viewportExt = {dc->widthPixels, -dc->heightPixels};
}

// With a window extent of 2540, a viewport extent of 1000 and zero origins, x = 254 lands on pixel
// 100.
POINT ToDevice(HDC dc, POINT p) {
  return {Scale(p.x - dc->windowOrg.x, dc->viewportExt.cx, dc->windowExt.cx) + dc->viewportOrg.x,
          Scale(p.y - dc->windowOrg.y, dc->viewportExt.cy, dc->windowExt.cy) + dc->viewportOrg.y};
}

// Inverts ToDevice only up to rounding; several logical points may share one pixel.
POINT ToLogical(HDC dc, POINT p) {
  return {Scale(p.x - dc->viewportOrg.x, dc->windowExt.cx, dc->viewportExt.cx) + dc->windowOrg.x,
          Scale(p.y - dc->viewportOrg.y, dc->windowExt.cy, dc->viewportExt.cy) + dc->windowOrg.y};
}

}  // namespace plat

using plat::IsLiveDC;

int SetMapMode(HDC dc, int mode) {
  if (!IsLiveDC(dc) || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int previous = dc->mapMode;
  // Stored first, because both ApplyFixedMapping and KeepIsotropic read the mode from the DC.
  dc->mapMode = mode;
  // The scalable modes keep the extents in force; the fixed ones set their own.
  if (!plat::IsScalable(mode)) plat::ApplyFixedMapping(dc);
  plat::KeepIsotropic(dc);
  plat::RecordMapping(dc, EMR_SETMAPMODE, mode, 0);
  return previous;
}

int GetMapMode(HDC dc) { return IsLiveDC(dc) ? dc->mapMode : 0; }

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  if (!IsLiveDC(dc)) return FALSE;
  if (previous) *previous = dc->windowOrg;
  dc->windowOrg = {x, y};
  plat::RecordMapping(dc, EMR_SETWINDOWORGEX, x, y);
  return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  if (!IsLiveDC(dc)) return FALSE;
  if (previous) *previous = dc->viewportOrg;
  dc->viewportOrg = {x, y};
  plat::RecordMapping(dc, EMR_SETVIEWPORTORGEX, x, y);
  return TRUE;
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  if (!IsLiveDC(dc)) return FALSE;
  // Filled in before the checks, so the caller gets the current extent even when the new one is
  // ignored or refused.
  if (previous) *previous = dc->windowExt;
  if (!plat::IsScalable(dc->mapMode)) return TRUE;
  // Extents serve as divisors in both directions, so zero is refused.
  if (x == 0 || y == 0) return FALSE;
  dc->windowExt = {x, y};
  plat::KeepIsotropic(dc);
  plat::RecordMapping(dc, EMR_SETWINDOWEXTEX, x, y);
  return TRUE;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  if (!IsLiveDC(dc)) return FALSE;
  if (previous) *previous = dc->viewportExt;
  if (!plat::IsScalable(dc->mapMode)) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->viewportExt = {x, y};
  // The extent in force may end up smaller than asked: with a 100 x 100 window and square pixels,
  // 300 x 200 becomes 200 x 200.
  plat::KeepIsotropic(dc);
  plat::RecordMapping(dc, EMR_SETVIEWPORTEXTEX, x, y);
  return TRUE;
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) {
  if (!IsLiveDC(dc) || !origin) return FALSE;
  *origin = dc->windowOrg;
  return TRUE;
}

BOOL GetWindowExtEx(HDC dc, SIZE* extent) {
  if (!IsLiveDC(dc) || !extent) return FALSE;
  *extent = dc->windowExt;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  if (!IsLiveDC(dc) || !origin) return FALSE;
  *origin = dc->viewportOrg;
  return TRUE;
}

BOOL GetViewportExtEx(HDC dc, SIZE* extent) {
  if (!IsLiveDC(dc) || !extent) return FALSE;
  *extent = dc->viewportExt;
  return TRUE;
}

BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  // A null array is accepted when there is nothing to convert.
  if (!IsLiveDC(dc) || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = plat::ToDevice(dc, points[i]);
  return TRUE;
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  if (!IsLiveDC(dc) || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = plat::ToLogical(dc, points[i]);
  return TRUE;
}
