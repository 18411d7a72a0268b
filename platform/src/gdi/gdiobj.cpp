// GDI objects: the registry of live bitmaps, palettes, pens and brushes, their
// deletion and their descriptions.
#include "gdi/gdi_impl.h"

#include <cstring>
#include <unordered_map>

namespace plat {
namespace {

// Tracks live bitmaps, palettes, pens and brushes in one map from handle to kind. The New
// functions allocate an object and register it, and DeleteObject removes and frees it unless a DC
// still holds it. Queries look the address up before casting, so an unknown pointer is not
// dereferenced. Stock pens and brushes are not in the map: GdiObjectKind and GetObjectType ask for
// them separately, and DeleteObject answers FALSE.
std::unordered_map<HGDIOBJ, GdiKind>& LiveObjects() {
  static std::unordered_map<HGDIOBJ, GdiKind> objects;
  return objects;
}

}  // namespace

bool GdiObjectKind(HGDIOBJ object, GdiKind* kind) {
  auto it = LiveObjects().find(object);
  if (it == LiveObjects().end()) {
    // The stock bitmap of memory DCs is not registered but may be selected back.
    if (object && object == StockBitmap()) {
      *kind = GdiKind::bitmap;
      return true;
    }
    // The last resort; when this fails too, the caller's kind is left unwritten.
    return StockDrawingKind(object, kind);
  }
  *kind = it->second;
  return true;
}

HBITMAP NewBitmap(int width, int height, int bitsPixel) {
  auto* bitmap = new HBITMAP__;
  // Allocation comes before registration, so a refused size leaves no trace in the registry.
  if (!bitmap->surface->Allocate(width, height, bitsPixel)) {
    delete bitmap;
    return nullptr;
  }
  LiveObjects().emplace(bitmap, GdiKind::bitmap);
  return bitmap;
}

HPALETTE NewPalette(std::vector<PALETTEENTRY> entries) {
  auto* palette = new HPALETTE__;
  palette->entries = std::move(entries);
  LiveObjects().emplace(palette, GdiKind::palette);
  return palette;
}

HPEN NewPen(bool null, COLORREF colour) {
  auto* pen = new HPEN__;
  pen->null = null;
  // The top byte is cleared, leaving plain red, green and blue: 0x02112233 is stored as
  // 0x00112233.
  pen->colour = colour & 0x00FFFFFF;
  LiveObjects().emplace(pen, GdiKind::pen);
  return pen;
}

HBRUSH NewBrush(bool null, COLORREF colour) {
  auto* brush = new HBRUSH__;
  brush->null = null;
  brush->colour = colour & 0x00FFFFFF;
  LiveObjects().emplace(brush, GdiKind::brush);
  return brush;
}


}  // namespace plat

UINT GetObjectType(HGDIOBJ object) {
  auto it = plat::LiveObjects().find(object);
  if (it != plat::LiveObjects().end()) {
    switch (it->second) {
      case plat::GdiKind::bitmap: return OBJ_BITMAP;
      case plat::GdiKind::palette: return OBJ_PAL;
      case plat::GdiKind::pen: return OBJ_PEN;
      case plat::GdiKind::brush: return OBJ_BRUSH;
    }
  }
  // The kind is read only after the DC is known to be live. Every DC other than a memory DC
  // reports OBJ_DC.
  if (plat::IsLiveDC(static_cast<HDC>(object))) {
    return static_cast<HDC>(object)->kind == HDC__::Kind::memory ? OBJ_MEMDC : OBJ_DC;
  }
  if (object && object == plat::StockBitmap()) return OBJ_BITMAP;
  plat::GdiKind kind;
  // StockDrawingKind yields only pen or brush, so the two-way choice is complete.
  if (plat::StockDrawingKind(object, &kind)) return kind == plat::GdiKind::pen ? OBJ_PEN : OBJ_BRUSH;
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto it = plat::LiveObjects().find(object);
  if (it == plat::LiveObjects().end()) return FALSE;
  switch (it->second) {
    case plat::GdiKind::bitmap: {
      auto* bitmap = static_cast<HBITMAP>(object);
      // A DC still points at the bitmap, so it must be selected out first.
      if (bitmap->selectedInto) return FALSE;
      plat::LiveObjects().erase(it);
      delete bitmap;
      return TRUE;
    }
    case plat::GdiKind::palette:
      plat::LiveObjects().erase(it);
      delete static_cast<HPALETTE>(object);
      return TRUE;
    case plat::GdiKind::pen: {
      auto* pen = static_cast<HPEN>(object);
      // The count is raised while DCs hold the pen; freeing it then would leave them a dangling
      // pointer.
      if (pen->stock || pen->selections > 0) return FALSE;
      plat::LiveObjects().erase(it);
      delete pen;
      return TRUE;
    }
    case plat::GdiKind::brush: {
      auto* brush = static_cast<HBRUSH>(object);
      if (brush->stock || brush->selections > 0) return FALSE;
      plat::LiveObjects().erase(it);
      delete brush;
      return TRUE;
    }
  }
  return FALSE;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  if (GetObjectType(object) == OBJ_BITMAP) {
    // A null buffer asks for the size needed; a buffer that is too small gets 0 and is not
    // written.
    if (!buffer) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    const plat::Surface& s = *static_cast<HBITMAP>(object)->surface;
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = s.width;
    bm.bmHeight = s.height;
    // Rows are reported padded to 16 bits, not with the surface's own stride: 3 pixels of 24 bits
    // are 72 bits, giving 10 bytes.
    bm.bmWidthBytes = (s.width * s.bitsPixel + 15) / 16 * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(s.bitsPixel);
    bm.bmBits = nullptr;
    std::memcpy(buffer, &bm, sizeof bm);
    return static_cast<int>(sizeof bm);
  }
  // For a palette the answer is just its number of entries; pens and brushes fall through to 0.
  if (GetObjectType(object) == OBJ_PAL) {
    if (!buffer) return static_cast<int>(sizeof(WORD));
    if (size < static_cast<int>(sizeof(WORD))) return 0;
    const WORD count = static_cast<WORD>(static_cast<HPALETTE>(object)->entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return static_cast<int>(sizeof count);
  }
  return 0;
}
