// Pixel surfaces: allocation, single pixels, and the client surfaces of windows.
#include "gdi/gdi_impl.h"

#include <new>

#include "plat/backend.h"
#include "plat/wnd.h"
#include "ui/window_impl.h"

namespace plat {

// The members change only once the new memory exists, so a refused size or depth, or a failed
// allocation, leaves the old picture usable. New pixels start at zero.
bool Surface::Allocate(int w, int h, int bitCount) {
  if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return false;
  if (bitCount != 1 && bitCount != 24 && bitCount != 32) return false;
  // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so (120 + 31) / 32 *
  // 4 gives 16 bytes for 15 bytes of pixels.
  const int rowBytes = (w * bitCount + 31) / 32 * 4;
  std::vector<BYTE> fresh;
  try {
    fresh.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(h), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = w;
  height = h;
  bitsPixel = bitCount;
  stride = rowBytes;
  bits.swap(fresh);
  return true;
}

COLORREF Surface::Pixel(int x, int y) const {
  if (!Contains(x, y)) return CLR_INVALID;
  // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20.
  if (bitsPixel == 1) return (Row(y)[x / 8] & (0x80 >> (x % 8))) ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const BYTE* p = Row(y) + static_cast<size_t>(x) * static_cast<size_t>(BytesPerPixel());
  return RGB(p[2], p[1], p[0]);
}

void Surface::SetPixel(int x, int y, COLORREF colour) {
  if (!Contains(x, y)) return;
  if (bitsPixel == 1) {
    // The threshold is half brightness over the three channels: grey 128 sums to 384 and turns
    // white, grey 127 sums to 381 and turns black.
    const bool white = (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) >= 384;
    BYTE& b = Row(y)[x / 8];
    b = static_cast<BYTE>(white ? (b | (0x80 >> (x % 8))) : (b & ~(0x80 >> (x % 8))));
    return;
  }
  BYTE* p = Row(y) + static_cast<size_t>(x) * static_cast<size_t>(BytesPerPixel());
  p[0] = GetBValue(colour);
  p[1] = GetGValue(colour);
  p[2] = GetRValue(colour);
  if (bitsPixel == 32) p[3] = 0;
}

std::shared_ptr<Surface> WindowSurface(HWND window) {
  if (!IsLive(window)) return nullptr;
  // An empty window still gets one pixel each way, because Allocate refuses zero sizes.
  const int w = window->rect.Width() > 0 ? window->rect.Width() : 1;
  const int h = window->rect.Height() > 0 ? window->rect.Height() : 1;
  const int bitCount = GetBackend().Screen().bitsPerPixel == 24 ? 24 : 32;
  if (!window->surface) window->surface = std::make_shared<Surface>();
  Surface& s = *window->surface;
  if (s.width != w || s.height != h || s.bitsPixel != bitCount) {
    s.Flush();
    // The old picture is not carried over; after a change of size or depth the caller sees zeroed
    // pixels.
    if (!s.Allocate(w, h, bitCount)) return nullptr;
  }
  return window->surface;
}

}  // namespace plat
