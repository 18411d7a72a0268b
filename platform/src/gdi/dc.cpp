// Device contexts: window, screen, memory and printer DCs, their devices'
// capabilities and the objects selected into them.
#include "gdi/gdi_impl.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "plat/backend.h"
#include "plat/debug.h"
#include "plat/wnd.h"
#include "ui/window_impl.h"

namespace plat {
namespace {

// Creates and frees device contexts and tracks the live ones in this set, which IsLiveDC consults
// before a handle is dereferenced. GetDC, CreateCompatibleDC and CreatePrinterDC fill in a new
// HDC__ and pass it to Register; ReleaseDC takes back window and screen DCs, DeleteDC the other
// kinds. Drawing code reaches pixels through DCSurface, which finds the surface behind a window,
// memory or printer DC.
std::unordered_set<HDC>& LiveDCs() {
  static std::unordered_set<HDC> dcs;
  return dcs;
}

HDC Register(HDC dc) {
  // Entered in the set first, so functions that test IsLiveDC accept the DC while its default
  // objects are selected.
  LiveDCs().insert(dc);
  SelectDefaultDrawingObjects(dc);
  return dc;
}

// The screen's measures as a device.
void TakeScreenDevice(HDC dc) {
  const ScreenMeasures screen = GetBackend().Screen();
  dc->widthPixels = screen.widthPixels;
  dc->heightPixels = screen.heightPixels;
  dc->widthMillimetres = screen.widthMillimetres;
  dc->heightMillimetres = screen.heightMillimetres;
  // Any screen depth other than 24 is treated as 32.
  dc->bitsPixel = screen.bitsPerPixel == 24 ? 24 : 32;
  dc->technology = DT_RASDISPLAY;
}

HWND__& Desktop() {
  // Serves as a handle to compare with: GetDC treats its address like a null window and gives a
  // screen DC.
  static HWND__ desktop;
  return desktop;
}

int Resolution(int pixels, int millimetres) {
  if (millimetres <= 0) return 96;
  // Pixels per inch from the physical size: 1920 pixels across 508 mm give 1920 * 25.4 / 508 = 96.
  // An unknown size also counts as 96.
  return static_cast<int>(std::lround(pixels * 25.4 / millimetres));
}

}  // namespace

bool IsLiveDC(HDC dc) { return dc && LiveDCs().count(dc); }

HBITMAP StockBitmap() {
  static HBITMAP__ stock = [] {
    HBITMAP__ b;
    // One pixel of 1 bit, shared by all new memory DCs. The stock flag exempts it from the rule
    // that a bitmap sits in one DC at a time.
    b.surface->Allocate(1, 1, 1);
    b.stock = true;
    return b;
  }();
  return &stock;
}

Surface* DCSurface(HDC dc, bool forRead) {
  if (!IsLiveDC(dc)) return nullptr;
  Surface* s = nullptr;
  if (dc->kind == HDC__::Kind::memory) {
    s = dc->bitmap ? dc->bitmap->surface.get() : nullptr;
  } else if (dc->kind == HDC__::Kind::window) {
    // The window may have been resized since the DC was made.
    if (auto current = WindowSurface(dc->window)) dc->surface = current;
    s = dc->surface.get();
  } else {
    s = dc->surface.get();
  }
  // Flushed on request before the caller gets to the pixels.
  if (s && forRead) s->Flush();
  return s;
}

std::shared_ptr<Surface> SharedDCSurface(HDC dc) {
  // Called for its checks and for the refresh of a window's surface; after it succeeds, the
  // pointers followed below are known to be set.
  if (!DCSurface(dc, false)) return nullptr;
  return dc->kind == HDC__::Kind::memory ? dc->bitmap->surface : dc->surface;
}

int* PixelFormatSlot(HDC dc) {
  if (!IsLiveDC(dc)) return nullptr;
  // A window's format lives in its surface, so DCs sharing that surface share the format; other
  // DCs carry their own.
  if (dc->kind == HDC__::Kind::window) return dc->surface ? &dc->surface->pixelFormat : nullptr;
  return &dc->pixelFormat;
}

HDC CreatePrinterDC(int widthPixels, int heightPixels, int dpi) {
  if (dpi <= 0) return nullptr;
  auto surface = std::make_shared<Surface>();
  // Allocated before the DC is made, so a failure leaves nothing to free.
  if (!surface->Allocate(widthPixels, heightPixels, 24)) return nullptr;
  // All bytes 0xFF make the page white to begin with.
  std::fill(surface->bits.begin(), surface->bits.end(), BYTE{0xFF});
  auto* dc = new HDC__;
  dc->kind = HDC__::Kind::printer;
  dc->surface = std::move(surface);
  dc->widthPixels = widthPixels;
  dc->heightPixels = heightPixels;
  // The size in millimetres lets GetDeviceCaps work the dpi back out: 2550 pixels at 300 dpi are
  // 215.9, stored as 216, and Resolution turns that into 300 again.
  dc->widthMillimetres = static_cast<int>(std::lround(widthPixels * 25.4 / dpi));
  dc->heightMillimetres = static_cast<int>(std::lround(heightPixels * 25.4 / dpi));
  dc->bitsPixel = 24;
  dc->technology = DT_RASPRINTER;
  return Register(dc);
}

}  // namespace plat

using plat::IsLiveDC;

HWND GetDesktopWindow() { return &plat::Desktop(); }

HDC GetDC(HWND window) {
  auto* dc = new HDC__;
  plat::TakeScreenDevice(dc);
  if (window && window != &plat::Desktop()) {
    auto surface = plat::WindowSurface(window);
    if (!surface) {
      // The DC is not registered yet, so a plain delete is enough.
      delete dc;
      return nullptr;
    }
    dc->kind = HDC__::Kind::window;
    dc->window = window;
    dc->surface = std::move(surface);
  }
  return plat::Register(dc);
}

int ReleaseDC(HWND window, HDC dc) {
  if (!IsLiveDC(dc) || (dc->kind != HDC__::Kind::window && dc->kind != HDC__::Kind::screen)) return 0;
  ASSERT(dc->kind != HDC__::Kind::window || dc->window == window);
  // Saved because the DC is gone by the time the window is used below.
  const HWND owner = dc->window;
  plat::ReleaseDrawingObjects(dc);
  plat::LiveDCs().erase(dc);
  delete dc;
  // Presents what was drawn, provided the window has not been destroyed while the DC was held.
  if (owner && plat::IsLive(owner)) plat::GetBackend().SurfacePresented(owner);
  return 1;
}

HWND WindowFromDC(HDC dc) { return IsLiveDC(dc) ? dc->window : nullptr; }

HDC CreateCompatibleDC(HDC reference) {
  if (reference && !IsLiveDC(reference)) return nullptr;
  auto* dc = new HDC__;
  if (reference) {
    dc->widthPixels = reference->widthPixels;
    dc->heightPixels = reference->heightPixels;
    dc->widthMillimetres = reference->widthMillimetres;
    dc->heightMillimetres = reference->heightMillimetres;
    dc->bitsPixel = reference->bitsPixel;
    // A memory DC is a raster device: printers stay printers, and any other technology becomes a
    // display.
    dc->technology = reference->technology == DT_RASPRINTER ? DT_RASPRINTER : DT_RASDISPLAY;
  } else {
    plat::TakeScreenDevice(dc);
  }
  dc->kind = HDC__::Kind::memory;
  // A memory DC starts with a bitmap, so a first SelectObject has one to return and the caller can
  // put it back.
  dc->bitmap = plat::StockBitmap();
  return plat::Register(dc);
}

BOOL DeleteDC(HDC dc) {
  // Window and screen DCs are refused; they go back through ReleaseDC.
  if (!IsLiveDC(dc) || dc->kind == HDC__::Kind::window || dc->kind == HDC__::Kind::screen) return FALSE;
  if (dc->bitmap) {
    // The bitmap outlives the DC, so it is flushed and its selectedInto cleared; otherwise it
    // would point at a deleted DC and no other DC could select it.
    dc->bitmap->surface->Flush();
    if (!dc->bitmap->stock) dc->bitmap->selectedInto = nullptr;
  }
  plat::ReleaseDrawingObjects(dc);
  plat::LiveDCs().erase(dc);
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  plat::GdiKind kind;
  if (!IsLiveDC(dc) || !plat::GdiObjectKind(object, &kind)) return nullptr;
  if (kind == plat::GdiKind::palette) return SelectPalette(dc, static_cast<HPALETTE>(object), FALSE);
  if (kind == plat::GdiKind::pen) {
    auto* pen = static_cast<HPEN>(object);
    HPEN previous = dc->pen;
    // Counted up before the old pen is counted down, so selecting the same pen again never passes
    // through a lower count.
    ++pen->selections;
    if (previous) --previous->selections;
    dc->pen = pen;
    return previous;
  }
  if (kind == plat::GdiKind::brush) {
    auto* brush = static_cast<HBRUSH>(object);
    HBRUSH previous = dc->brush;
    ++brush->selections;
    if (previous) --previous->selections;
    dc->brush = brush;
    return previous;
  }
  auto* bitmap = static_cast<HBITMAP>(object);
  if (dc->kind != HDC__::Kind::memory) return nullptr;
  // Selecting the current bitmap again changes nothing and returns it as the previous one.
  if (bitmap == dc->bitmap) return bitmap;
  if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;  // one DC at a time
  HBITMAP previous = dc->bitmap;
  if (previous) {
    previous->surface->Flush();
    if (!previous->stock) previous->selectedInto = nullptr;
  }
  dc->bitmap = bitmap;
  if (!bitmap->stock) bitmap->selectedInto = dc;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (!IsLiveDC(dc)) return nullptr;
  if (type == OBJ_BITMAP) return dc->bitmap;
  if (type == OBJ_PAL) return dc->palette;
  if (type == OBJ_PEN) return dc->pen;
  if (type == OBJ_BRUSH) return dc->brush;
  return nullptr;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!IsLiveDC(dc)) return 0;
  switch (index) {
    case TECHNOLOGY: return dc->technology;
    case HORZSIZE: return dc->widthMillimetres;
    case VERTSIZE: return dc->heightMillimetres;
    case HORZRES: return dc->widthPixels;
    case VERTRES: return dc->heightPixels;
    case BITSPIXEL: return dc->bitsPixel;
    case PLANES: return 1;
    // -1 stands for more colours than a table of 8 bits can index; a depth of 8 gives 1 << 8 =
    // 256.
    case NUMCOLORS: return dc->bitsPixel > 8 ? -1 : (1 << dc->bitsPixel);
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    case LOGPIXELSX: return plat::Resolution(dc->widthPixels, dc->widthMillimetres);
    case LOGPIXELSY: return plat::Resolution(dc->heightPixels, dc->heightMillimetres);
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}
