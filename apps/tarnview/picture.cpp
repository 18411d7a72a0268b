// tarnview's pictures: the bitmap device's drawing into a screen-compatible
// bitmap, and the bitmap and PNG file writers.
#include "picture.h"

#include <png.h>

#include <strings.h>
#include <vector>

#include "plat/afx.h"
#include "tarn/config.h"

namespace tarnview {

namespace {

// The bitmap's pixels read as device-independent bits of `bitCount`, bottom-up.
bool ReadBits(HBITMAP bitmap, const BITMAP& bm, WORD bitCount, std::vector<BYTE>& bits, BITMAPINFOHEADER& header) {
  header = BITMAPINFOHEADER{};
  header.biSize = sizeof header;
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  const DWORD stride = static_cast<DWORD>((bm.bmWidth * bitCount + 31) / 32 * 4);
  header.biSizeImage = stride * static_cast<DWORD>(bm.bmHeight);
  bits.assign(header.biSizeImage, 0);
  BITMAPINFO info{};
  info.bmiHeader = header;
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return rows == bm.bmHeight;
}

// The bit count of a bitmap file for a bitmap of n bits per pixel.
WORD FileBitCount(int n) {
  if (n <= 1) return 1;
  if (n <= 4) return 4;
  if (n <= 8) return 8;
  if (n <= 16) return 16;
  if (n <= 24) return 24;
  return 32;
}

bool WriteBmp(CFile& out, HBITMAP bitmap, const BITMAP& bm, std::string& problem) {
  const WORD bitCount = FileBitCount(bm.bmPlanes * bm.bmBitsPixel);
  if (bitCount < 24) {
    problem = "a bitmap of fewer than 24 bits per pixel is not written";
    return false;
  }
  std::vector<BYTE> bits;
  BITMAPINFOHEADER info;
  if (!ReadBits(bitmap, bm, bitCount, bits, info)) {
    problem = "the bitmap's pixels could not be read";
    return false;
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  // Little-endian on this platform, as the format wants.
  out.Write(&file, sizeof file);
  out.Write(&info, sizeof info);
  out.Write(bits.data(), static_cast<UINT>(bits.size()));
  return true;
}

bool WritePng(CFile& out, HBITMAP bitmap, const BITMAP& bm, std::string& problem) {
  std::vector<BYTE> bits;
  BITMAPINFOHEADER info;
  if (!ReadBits(bitmap, bm, 24, bits, info)) {
    problem = "the bitmap's pixels could not be read";
    return false;
  }
  // Bottom-up blue-green-red rows to top-down red-green-blue.
  const size_t stride = static_cast<size_t>((bm.bmWidth * 24 + 31) / 32 * 4);
  std::vector<BYTE> rgb(static_cast<size_t>(bm.bmWidth) * 3 * static_cast<size_t>(bm.bmHeight));
  for (int y = 0; y < bm.bmHeight; ++y) {
    const BYTE* src = bits.data() + stride * static_cast<size_t>(bm.bmHeight - 1 - y);
    BYTE* dst = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) * 3;
    for (int x = 0; x < bm.bmWidth; ++x, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bm.bmWidth);
  image.height = static_cast<png_uint_32>(bm.bmHeight);
  image.format = PNG_FORMAT_RGB;
  // The encoder writes into memory (asked first for the size it needs), the
  // file gets the image in one write.
  png_alloc_size_t length = 0;
  std::vector<BYTE> encoded;
  if (png_image_write_to_memory(&image, nullptr, &length, 0, rgb.data(), 0, nullptr)) {
    encoded.resize(length);
    if (!png_image_write_to_memory(&image, encoded.data(), &length, 0, rgb.data(), 0, nullptr)) length = 0;
  }
  if (length == 0) {
    problem = image.message[0] ? image.message : "the PNG image could not be encoded";
    png_image_free(&image);
    return false;
  }
  out.Write(encoded.data(), static_cast<UINT>(length));
  return true;
}

}  // namespace

bool IsPngName(const std::string& path) {
  return path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
}

HBITMAP DrawToBitmap(const PictureSize& size, const std::function<void(IRenderDevX*)>& draw, std::string& problem) {
  IRenderDevX* device = TarnConfig ? TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0) : nullptr;
  if (!device) {
    problem = "no OpenGL bitmap device could be created (is the registry file of the build in TARN_REGISTRY?)";
    return nullptr;
  }
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.width, size.height);
  ReleaseDC(nullptr, screen);
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
  attach.kind = RDX_KIND_BITMAP;
  attach.bitmap = bitmap;
  if (!bitmap || device->Attach(&attach) != S_OK) {
    problem = bitmap ? "the OpenGL device could not be attached to the bitmap" : "the bitmap could not be made";
    device->Release();
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  const RECT viewport{0, 0, size.width, size.height};
  device->Viewport(&viewport);
  draw(device);
  device->Release();  // detaches: the bitmap is free again
  return bitmap;
}

bool WritePicture(HBITMAP bitmap, bool png, CFile& out, std::string& problem) {
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) {
    problem = "the bitmap could not be described";
    return false;
  }
  return png ? WritePng(out, bitmap, bm, problem) : WriteBmp(out, bitmap, bm, problem);
}

}  // namespace tarnview
