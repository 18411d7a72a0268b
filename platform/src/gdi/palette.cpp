// Logical palettes: creation, selection into a DC, realization, entries.
#include "gdi/gdi_impl.h"

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
  // The entries follow the header as one block; reach them through a pointer.
  const PALETTEENTRY* first = &palette->palPalEntry[0];
  std::vector<PALETTEENTRY> entries(first, first + palette->palNumEntries);
  return plat::NewPalette(std::move(entries));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
  plat::GdiKind kind;
  if (!plat::IsLiveDC(dc) || !plat::GdiObjectKind(palette, &kind) || kind != plat::GdiKind::palette) {
    return nullptr;
  }
  HPALETTE previous = dc->palette;
  dc->palette = palette;
  // A DC starts with the default palette, which is not an object of its own:
  // the first selection gives nullptr back.
  return previous;
}

UINT RealizePalette(HDC dc) {
  if (!plat::IsLiveDC(dc) || !dc->palette) return 0;
  plat::GdiKind kind;
  if (!plat::GdiObjectKind(dc->palette, &kind)) return 0;
  return static_cast<UINT>(dc->palette->entries.size());
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  plat::GdiKind kind;
  if (!plat::GdiObjectKind(palette, &kind) || kind != plat::GdiKind::palette) return 0;
  const auto& all = palette->entries;
  if (!entries) return static_cast<UINT>(all.size());
  if (start >= all.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(all.size()) - start);
  for (UINT i = 0; i < n; ++i) entries[i] = all[start + i];
  return n;
}
