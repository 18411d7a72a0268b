// The layout and headers of device-independent bitmap files.
#include "bmp_file.h"

#include <limits>

namespace tarn {

// Works out the sizes of an uncompressed bitmap file and fills its two headers from them.
// LayoutBitmapFile has to succeed first, because the header functions copy its numbers unchecked;
// on false the caller's layout is untouched.
bool LayoutBitmapFile(LONG width, LONG height, int bitsPerPixel, BitmapFileLayout* layout) {
  if (!layout || width <= 0 || height <= 0 || bitsPerPixel <= 0) return false;
  BitmapFileLayout l;
  l.bitCount = bitsPerPixel == 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : bitsPerPixel <= 16 ? 16
             : bitsPerPixel <= 24                                                   ? 24
                                                                                    : 32;
  l.colours = l.bitCount < 16 ? (1u << l.bitCount) : 0;
  // Rounds a row up to whole 32-bit units: 10 pixels at 24 bits are 240 bits, and 271 / 32 * 4
  // gives 32 bytes, two of them padding.
  const unsigned long long stride = (static_cast<unsigned long long>(width) * l.bitCount + 31) / 32 * 4;
  const unsigned long long pixels = stride * static_cast<unsigned long long>(height);
  // At 8 bits the pixels start at 54 + 4 * 256 = 1078.
  const unsigned long long offset = 14 + 40 + 4ull * l.colours;
  // Checked in 64 bits, before the casts below could cut a size short.
  if (pixels + offset > std::numeric_limits<DWORD>::max()) return false;
  l.stride = static_cast<DWORD>(stride);
  l.pixelBytes = static_cast<DWORD>(pixels);
  l.pixelOffset = static_cast<DWORD>(offset);
  l.fileSize = static_cast<DWORD>(offset + pixels);
  *layout = l;
  return true;
}

BITMAPFILEHEADER BitmapFileHeader(const BitmapFileLayout& layout) {
  BITMAPFILEHEADER h{};
  h.bfType = 0x4D42;  // "BM"
  h.bfSize = layout.fileSize;
  h.bfOffBits = layout.pixelOffset;
  return h;
}

BITMAPINFOHEADER BitmapInfoHeader(LONG width, LONG height, const BitmapFileLayout& layout) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;  // positive: rows bottom-up
  h.biPlanes = 1;
  h.biBitCount = layout.bitCount;
  h.biCompression = BI_RGB;
  h.biSizeImage = layout.pixelBytes;
  h.biClrUsed = layout.colours;
  return h;
}

}  // namespace tarn
