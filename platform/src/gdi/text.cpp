// Text measures of device contexts, in the platform's fixed-pitch system font.
#include "plat/gdi.h"

#include "gdi_impl.h"

namespace {
// UTF-8 characters in the first `count` bytes: every byte that does not
// continue a sequence starts a character.
LONG CharacterCount(LPCSTR text, int count) {
  LONG characters = 0;
  for (int i = 0; i < count; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  }
  return characters;
}
}  // namespace

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
  if (!size || !plat::IsLiveDC(dc) || count < 0 || (count > 0 && !text)) return FALSE;
  size->cx = CharacterCount(text, count) * kSystemFontWidth;
  size->cy = kSystemFontHeight;
  return TRUE;
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
  SIZE size{0, 0};
  if (!GetTextExtentPoint32(m_hAttribDC, text, count, &size)) return CSize(0, 0);
  return CSize(size);
}
