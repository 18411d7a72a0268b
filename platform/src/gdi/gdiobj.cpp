// GDI objects: the registry of live bitmaps and palettes, their deletion and
// their descriptions.
#include "gdi/gdi_impl.h"

#include <cstring>
#include <unordered_map>

namespace plat {
namespace {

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
    return false;
  }
  *kind = it->second;
  return true;
}

HBITMAP NewBitmap(int width, int height, int bitsPixel) {
  auto* bitmap = new HBITMAP__;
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


}  // namespace plat

UINT GetObjectType(HGDIOBJ object) {
  auto it = plat::LiveObjects().find(object);
  if (it != plat::LiveObjects().end()) return it->second == plat::GdiKind::bitmap ? OBJ_BITMAP : OBJ_PAL;
  if (plat::IsLiveDC(static_cast<HDC>(object))) {
    return static_cast<HDC>(object)->kind == HDC__::Kind::memory ? OBJ_MEMDC : OBJ_DC;
  }
  return object && object == plat::StockBitmap() ? OBJ_BITMAP : 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto it = plat::LiveObjects().find(object);
  if (it == plat::LiveObjects().end()) return FALSE;
  if (it->second == plat::GdiKind::bitmap) {
    auto* bitmap = static_cast<HBITMAP>(object);
    if (bitmap->selectedInto) return FALSE;
    plat::LiveObjects().erase(it);
    delete bitmap;
  } else {
    plat::LiveObjects().erase(it);
    delete static_cast<HPALETTE>(object);
  }
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  if (GetObjectType(object) == OBJ_BITMAP) {
    if (!buffer) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    const plat::Surface& s = *static_cast<HBITMAP>(object)->surface;
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = s.width;
    bm.bmHeight = s.height;
    bm.bmWidthBytes = (s.width * s.bitsPixel + 15) / 16 * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(s.bitsPixel);
    bm.bmBits = nullptr;
    std::memcpy(buffer, &bm, sizeof bm);
    return static_cast<int>(sizeof bm);
  }
  if (GetObjectType(object) == OBJ_PAL) {
    if (!buffer) return static_cast<int>(sizeof(WORD));
    if (size < static_cast<int>(sizeof(WORD))) return 0;
    const WORD count = static_cast<WORD>(static_cast<HPALETTE>(object)->entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return static_cast<int>(sizeof count);
  }
  return 0;
}
