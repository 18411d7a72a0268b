// The layout of a device-independent bitmap file (.bmp): the 14-byte file
// header, the 40-byte info header, the colour table and the rows bottom-up,
// each padded to 32 bits. Private to the library; LayoutBitmapFile is
// exported for its tests.
#pragma once

#include <vector>

#include "plat/gdi.h"
#include "tarn/export.h"

namespace tarn {

struct BitmapFileLayout {
  WORD bitCount = 0;       // 1, 4, 8, 16, 24 or 32
  DWORD colours = 0;       // entries of the colour table
  DWORD stride = 0;        // bytes per row
  DWORD pixelBytes = 0;    // stride x height
  DWORD pixelOffset = 0;   // 14 + 40 + 4 x colours
  DWORD fileSize = 0;
};

// The layout for a bitmap of `width` x `height` with `bitsPerPixel` (planes
// times bits per pixel): the file's bit count is the next of 1, 4, 8, 16, 24
// and 32; a colour table of 2^bits entries only below 16 bits (a 16-bit or
// deeper file has none). False when the sizes are not positive or the file
// would not fit the format's 32-bit sizes.
TARN_API bool LayoutBitmapFile(LONG width, LONG height, int bitsPerPixel, BitmapFileLayout* layout);

// The two headers of the file, filled from the layout (resolutions 0).
BITMAPFILEHEADER BitmapFileHeader(const BitmapFileLayout& layout);
BITMAPINFOHEADER BitmapInfoHeader(LONG width, LONG height, const BitmapFileLayout& layout);

}  // namespace tarn
