// The records behind GDI handles (device contexts, bitmaps, palettes) and the
// pixel surface they draw into. Private to the platform; the OpenGL binding
// (platform/src/gl) and the GUI backend (platform/backends/qt), libraries of
// their own, use these surfaces too, so what they call here is exported
// (PLAT_API) though never installed.
#pragma once

#include <memory>
#include <vector>

#include "plat/export.h"
#include "plat/gdi.h"
#include "plat/rect.h"

namespace plat {

struct EmfRecording;

// A block of pixels: rows top-down, 4-byte aligned; 24 bits (blue, green,
// red) or 32 bits (blue, green, red, unused) per pixel; 1 bit only for the
// one-pixel stock bitmap of memory DCs.
struct PLAT_API Surface {
  int width = 0;
  int height = 0;
  int bitsPixel = 32;
  int stride = 0;
  std::vector<BYTE> bits;
  // The pixel format set on a window's surface (a window keeps it for life).
  int pixelFormat = 0;
  // Set while a rendering context draws into the surface without writing
  // through: called before the surface's pixels are read so that they are
  // current. `flushData` is the renderer's own.
  void (*flush)(Surface* surface, void* data) = nullptr;
  void* flushData = nullptr;

  // Allocates width x height pixels, black; false for sizes out of range.
  bool Allocate(int w, int h, int bits);
  BYTE* Row(int y) { return bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride); }
  const BYTE* Row(int y) const { return bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride); }
  int BytesPerPixel() const { return bitsPixel / 8; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  COLORREF Pixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF colour);
  // Makes pending rendering visible in `bits`.
  void Flush() {
    if (flush) flush(this, flushData);
  }
};

// The largest side of a surface in pixels.
constexpr int kMaxSurfaceSide = 16384;

// The client surface of a live window, sized to its client area (reallocated,
// black, when the size changed); nullptr for a window that is not live.
PLAT_API std::shared_ptr<Surface> WindowSurface(HWND window);

enum class GdiKind { bitmap, palette, pen, brush };

// The kind of a live GDI object (the stock bitmap included), or false for
// anything else.
PLAT_API bool GdiObjectKind(HGDIOBJ object, GdiKind* kind);
// New registered objects; nullptr when the bitmap's size is out of range.
PLAT_API HBITMAP NewBitmap(int width, int height, int bitsPixel);
PLAT_API HPALETTE NewPalette(std::vector<PALETTEENTRY> entries);
PLAT_API HPEN NewPen(bool null, COLORREF colour);
PLAT_API HBRUSH NewBrush(bool null, COLORREF colour);
// Gives a new DC the stock pen and brush; lets a DC that goes drop its
// selections.
PLAT_API void SelectDefaultDrawingObjects(HDC dc);
PLAT_API void ReleaseDrawingObjects(HDC dc);
// Whether `object` is one of the stock pens and brushes, and which kind.
PLAT_API bool StockDrawingKind(HGDIOBJ object, GdiKind* kind);

}  // namespace plat

struct PLAT_API HBITMAP__ {
  std::shared_ptr<plat::Surface> surface = std::make_shared<plat::Surface>();
  HDC selectedInto = nullptr;
  bool stock = false;
};

struct PLAT_API HPALETTE__ {
  std::vector<PALETTEENTRY> entries;
};

// A pen or a brush: a colour, or nothing at all (the null pen, the hollow
// brush). Counted while selected into DCs, so that it is not deleted under them.
struct PLAT_API HPEN__ {
  bool null = false;
  COLORREF colour = 0;
  bool stock = false;
  int selections = 0;
};

struct PLAT_API HBRUSH__ {
  bool null = false;
  COLORREF colour = 0;
  bool stock = false;
  int selections = 0;
};

// What a DC draws into and how it maps coordinates.
struct PLAT_API HDC__ {
  enum class Kind { screen, window, memory, printer, metafile };
  Kind kind = Kind::screen;
  HWND window = nullptr;                    // window DCs
  std::shared_ptr<plat::Surface> surface;   // window and printer DCs: their own surface
  HBITMAP bitmap = nullptr;                 // memory DCs: the selected bitmap
  HPALETTE palette = nullptr;
  std::shared_ptr<plat::EmfRecording> metafile;  // metafile DCs: what was recorded
  int pixelFormat = 0;                      // memory and printer DCs (windows keep theirs on the surface)
  // The device: size in pixels and millimetres, resolution, technology, colour depth.
  int widthPixels = 0;
  int heightPixels = 0;
  int widthMillimetres = 0;
  int heightMillimetres = 0;
  int bitsPixel = 32;
  int technology = DT_RASDISPLAY;
  // Mapping.
  int mapMode = MM_TEXT;
  CPoint windowOrg;
  CSize windowExt{1, 1};
  CPoint viewportOrg;
  CSize viewportExt{1, 1};
  // Drawing: the selected pen and brush, the raster operation, the current
  // position (logical).
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  int rop2 = R2_COPYPEN;
  POINT position{0, 0};
};

namespace plat {

// True while the DC exists.
PLAT_API bool IsLiveDC(HDC dc);
// The surface a DC draws into now (nullptr for the screen DC); flushed of
// pending rendering when `forRead`.
PLAT_API Surface* DCSurface(HDC dc, bool forRead);
// The same surface, shared (kept alive by the holder).
PLAT_API std::shared_ptr<Surface> SharedDCSurface(HDC dc);
// The one-pixel monochrome bitmap that a new memory DC holds.
PLAT_API HBITMAP StockBitmap();
// The pixel format slot of a DC: its window's for a window DC, its own otherwise.
PLAT_API int* PixelFormatSlot(HDC dc);
// Logical to device and back for one point.
PLAT_API POINT ToDevice(HDC dc, POINT logical);
PLAT_API POINT ToLogical(HDC dc, POINT device);
// Recomputes the extents of a fixed mapping mode from the device's size.
PLAT_API void ApplyFixedMapping(HDC dc);

// Metafile DCs (metafile.cpp): the records of mapping changes and of raster
// images put into the DC. The device rectangle is where the image lands on
// the reference device; the pixels are 24-bit bottom-up rows.
PLAT_API void RecordMapping(HDC dc, DWORD type, LONG x, LONG y);
PLAT_API void RecordImage(HDC dc, const RECT& logical, const RECT& device, int width, int height,
                 const std::vector<BYTE>& bottomUpRows);

}  // namespace plat
