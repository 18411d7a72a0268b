// Pixel formats: the list every DC offers, which of them a DC can take, the
// choice of the best one for a request, and the format set on a DC.
#include "plat/wgl.h"

#include <array>
#include <cstdlib>

#include "gdi/gdi_impl.h"
#include "gl/gl_impl.h"

namespace plat::gl {
namespace {

// The shifts put blue in the lowest byte, then green, then red, the order in which Surface stores
// its pixels. Only the 32-bit formats report alpha.
PIXELFORMATDESCRIPTOR Format(DWORD flags, BYTE colourBits) {
  PIXELFORMATDESCRIPTOR d{};
  d.nSize = sizeof d;
  d.nVersion = 1;
  d.dwFlags = flags | PFD_GENERIC_FORMAT;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = colourBits;
  d.cRedBits = 8;
  d.cRedShift = 16;
  d.cGreenBits = 8;
  d.cGreenShift = 8;
  d.cBlueBits = 8;
  d.cBlueShift = 0;
  d.cAlphaBits = colourBits == 32 ? 8 : 0;
  d.cAlphaShift = colourBits == 32 ? 24 : 0;
  d.cDepthBits = 24;
  d.cStencilBits = 8;
  d.iLayerType = PFD_MAIN_PLANE;
  return d;
}

constexpr DWORD kWindowDouble = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
constexpr DWORD kSingle = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI;

// A format's number is its place here plus one, and that number is what SetPixelFormat stores, so
// reordering the list changes what callers' numbers mean. The array is static, so the pointers
// Descriptor returns stay good.
const std::array<PIXELFORMATDESCRIPTOR, 4>& Formats() {
  static const std::array<PIXELFORMATDESCRIPTOR, 4> formats{
      Format(kWindowDouble, 24), Format(kSingle, 24), Format(kSingle, 32), Format(kWindowDouble, 32)};
  return formats;
}

}  // namespace

const PIXELFORMATDESCRIPTOR* Descriptor(int format) {
  if (format < 1 || format > static_cast<int>(Formats().size())) return nullptr;
  return &Formats()[static_cast<size_t>(format - 1)];
}

// All four formats can draw to a window, but other DCs need an exact depth: a 24-bit bitmap takes
// only format 2, a 32-bit one only format 3.
bool CanTake(HDC dc, int format) {
  const PIXELFORMATDESCRIPTOR* d = Descriptor(format);
  const Surface* surface = DCSurface(dc, false);
  if (!d || !surface || surface->bitsPixel == 1) return false;
  if (dc->kind == HDC__::Kind::window) return (d->dwFlags & PFD_DRAW_TO_WINDOW) != 0;
  return (d->dwFlags & PFD_DRAW_TO_BITMAP) && d->cColorBits == surface->bitsPixel;
}

}  // namespace plat::gl

using plat::gl::CanTake;
using plat::gl::Descriptor;
using plat::gl::Formats;

// Returns 0 when the DC can take none of the formats or the request is not RGBA.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  if (!plat::IsLiveDC(dc) || !request || request->iPixelType != PFD_TYPE_RGBA) return 0;
  // Required: OpenGL support when asked for. Preferred, in order: the
  // buffering asked for, the colour bits nearest, the depth bits nearest.
  int best = 0;
  long bestScore = 0;
  for (int f = 1; f <= static_cast<int>(Formats().size()); ++f) {
    const PIXELFORMATDESCRIPTOR& d = *Descriptor(f);
    if (!CanTake(dc, f)) continue;
    if ((request->dwFlags & PFD_SUPPORT_OPENGL) && !(d.dwFlags & PFD_SUPPORT_OPENGL)) continue;
    const bool bufferingMatches = (request->dwFlags & PFD_DOUBLEBUFFER) == (d.dwFlags & PFD_DOUBLEBUFFER);
    // The weights keep the preferences apart: bit counts are bytes, so depth differs by at most
    // 231, below one colour bit's 1000, and colour by at most 231000, below the buffering penalty.
    // Asking a window for double buffering, 32 colour and 16 depth bits scores format 1 at 8008,
    // format 3 at 1000008 and format 4 at 8, so 4 wins.
    const long score = (bufferingMatches ? 0 : 1000000) + 1000L * std::abs(d.cColorBits - request->cColorBits) +
                       std::abs(d.cDepthBits - request->cDepthBits);
    // Only a strictly lower score replaces the best, so a tie goes to the lower number: 28 colour
    // bits lie equally far from 24 and 32.
    if (best == 0 || score < bestScore) {
      best = f;
      bestScore = score;
    }
  }
  return best;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* /*request*/) {
  int* slot = plat::PixelFormatSlot(dc);
  if (!slot || !CanTake(dc, format)) return FALSE;
  // A window's format is fixed by the first successful call; later calls succeed only when they
  // name the same one. Other DCs may change theirs.
  if (dc->kind == HDC__::Kind::window && *slot != 0) return *slot == format;
  *slot = format;
  return TRUE;
}

int GetPixelFormat(HDC dc) {
  const int* slot = plat::PixelFormatSlot(dc);
  return slot ? *slot : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
  if (!plat::IsLiveDC(dc)) return 0;
  const PIXELFORMATDESCRIPTOR* d = Descriptor(format);
  if (!d) return 0;
  // The count of formats is returned even when nothing is copied, so a null descriptor serves to
  // ask for it. A size too small leaves the descriptor untouched.
  if (descriptor && size >= sizeof(PIXELFORMATDESCRIPTOR)) *descriptor = *d;
  return static_cast<int>(Formats().size());
}
