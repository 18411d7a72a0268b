// Bitmaps: creation, and reading their pixels as device-independent bits.
#include "gdi/gdi_impl.h"

#include <cstring>

namespace {

// Bytes per row of device-independent bits: padded to 32 bits.
DWORD DibStride(LONG width, int bitCount) {
  // Rounds the bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes. The product is taken in long long so that a large width does not overflow
  // it.
  return static_cast<DWORD>((static_cast<long long>(width) * bitCount + 31) / 32 * 4);
}

// Completes a header from the bitmap (with its own bit count when the header has none).
void DescribeBits(const plat::Surface& s, BITMAPINFOHEADER* h) {
  // A bit count of 0 asks for a full description. Otherwise the caller's format stays and only the
  // image size is worked out for it.
  if (h->biBitCount == 0) {
    h->biWidth = s.width;
    h->biHeight = s.height;
    h->biBitCount = static_cast<WORD>(s.bitsPixel);
    h->biPlanes = 1;
    h->biCompression = BI_RGB;
  }
  h->biSizeImage = DibStride(s.width, h->biBitCount) * static_cast<DWORD>(s.height);
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!plat::IsLiveDC(dc)) return nullptr;
  int bits = dc->bitsPixel;
  // A memory DC passes on the depth of its selected bitmap, not of its device. A new one still
  // holds the 1-bit stock bitmap, so a bitmap made from it is monochrome too.
  if (dc->kind == HDC__::Kind::memory && dc->bitmap) bits = dc->bitmap->surface->bitsPixel;
  return plat::NewBitmap(width, height, bits);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1) return nullptr;
  HBITMAP bitmap = plat::NewBitmap(width, height, static_cast<int>(bitsPerPixel));
  if (!bitmap || !bits) return bitmap;
  plat::Surface& s = *bitmap->surface;
  // Source rows are padded to 16 bits, unlike the 32 bits of DibStride: 3 pixels of 24 bits take
  // 10 bytes here, not 12. The surface has its own stride, so rows are copied one by one, limited
  // to the shorter length.
  const size_t rowBytes = static_cast<size_t>((width * static_cast<int>(bitsPerPixel) + 15) / 16 * 2);
  const auto* source = static_cast<const BYTE*>(bits);
  for (int y = 0; y < height; ++y) {
    std::memcpy(s.Row(y), source + rowBytes * static_cast<size_t>(y),
                std::min(rowBytes, static_cast<size_t>(s.stride)));
  }
  return bitmap;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  plat::GdiKind kind;
  if (!plat::IsLiveDC(dc) || !plat::GdiObjectKind(bitmap, &kind) || kind != plat::GdiKind::bitmap ||
      !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
    return 0;
  }
  BITMAPINFOHEADER& h = info->bmiHeader;
  const plat::Surface& s = *bitmap->surface;
  // Null bits make this a query: the header is filled in and no pixels are read.
  if (!bits) {
    DescribeBits(s, &h);
    return TRUE;
  }
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || s.bitsPixel == 1) return 0;
  bitmap->surface->Flush();
  const bool bottomUp = h.biHeight > 0;
  // A negative height asks for top-down rows; its size must still match the bitmap, as no scaling
  // is done.
  const LONG rows = bottomUp ? h.biHeight : -h.biHeight;
  if (h.biWidth != s.width || rows != s.height || start >= static_cast<UINT>(rows)) return 0;
  const UINT count = std::min<UINT>(lines, static_cast<UINT>(rows) - start);
  const DWORD stride = DibStride(h.biWidth, h.biBitCount);
  const int outBytes = h.biBitCount / 8;
  auto* out = static_cast<BYTE*>(bits);
  for (UINT i = 0; i < count; ++i) {
    // Row i of the output holds scan line start + i, counted from the bottom or the top.
    const UINT line = start + i;
    const int y = bottomUp ? static_cast<int>(rows - 1 - line) : static_cast<int>(line);
    const BYTE* src = s.Row(y);
    BYTE* dst = out + static_cast<size_t>(stride) * i;
    // Clears the row padding and, in 32-bit output, the fourth byte, which the loop does not
    // write.
    std::memset(dst, 0, stride);
    for (int x = 0; x < s.width; ++x) {
      const BYTE* p = src + static_cast<size_t>(x) * static_cast<size_t>(s.BytesPerPixel());
      BYTE* q = dst + static_cast<size_t>(x) * static_cast<size_t>(outBytes);
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
    }
  }
  // The size of the whole picture, even when fewer lines were copied.
  h.biSizeImage = stride * static_cast<DWORD>(rows);
  return static_cast<int>(count);
}
