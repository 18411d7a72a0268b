// shapes: a small application built against the installed Tarn. It starts
// the libraries, draws one frame of its document through the OpenGL device
// (found through the installed registry file) into a bitmap, reports how
// much of the picture the shapes cover, and, given a file name, writes the
// picture there as a bitmap file.
//
//   shapes [PICTURE.bmp]
#include <cstdio>
#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/module.h"
#include "shapes_doc.h"
#include "shapes_view.h"

// Leaks inside Mesa's off-screen OpenGL (buffers it keeps for the life of the
// process) are not ours; a sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The picture's pixels as 32-bit rows from the bottom (blue, green, red, 0).
bool ReadPixels(HBITMAP bitmap, std::vector<BYTE>& pixels, BITMAPINFO& info) {
  info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  pixels.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return rows == kHeight;
}

// Pixels far from the background colour: what the grid and shapes cover.
int CoveredPixels(const std::vector<BYTE>& pixels) {
  int covered = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const int b = pixels[i] - 51, g = pixels[i + 1] - 36, r = pixels[i + 2] - 31;
    if (b * b + g * g + r * r > 40 * 40) ++covered;
  }
  return covered;
}

bool WriteBitmapFile(const char* path, const std::vector<BYTE>& pixels, const BITMAPINFO& info) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const DWORD header = 14 + sizeof(BITMAPINFOHEADER);
  const DWORD size = header + static_cast<DWORD>(pixels.size());
  const BYTE file[14] = {'B', 'M', BYTE(size), BYTE(size >> 8), BYTE(size >> 16), BYTE(size >> 24), 0, 0, 0, 0,
                         BYTE(header), 0, 0, 0};
  bool ok = std::fwrite(file, 1, sizeof file, out) == sizeof file;
  ok = ok && std::fwrite(&info.bmiHeader, 1, sizeof(BITMAPINFOHEADER), out) == sizeof(BITMAPINFOHEADER);
  ok = ok && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  return std::fclose(out) == 0 && ok;
}

int Run(const char* picture) {
  ShapesDoc doc;
  if (!doc.Complete()) {
    std::fprintf(stderr, "shapes: the document could not be built\n");
    return 2;
  }
  ShapesView view(doc, kWidth, kHeight);
  std::string problem;
  HBITMAP bitmap = view.DrawPicture(problem);
  if (!bitmap) {
    std::fprintf(stderr, "shapes: %s\n", problem.c_str());
    return 2;
  }
  std::vector<BYTE> pixels;
  BITMAPINFO info;
  const bool read = ReadPixels(bitmap, pixels, info);
  DeleteObject(bitmap);
  if (!read) {
    std::fprintf(stderr, "shapes: the picture's pixels could not be read\n");
    return 2;
  }
  const int covered = CoveredPixels(pixels);
  std::printf("shapes: %d of %d pixels drawn over the background\n", covered, kWidth * kHeight);
  if (picture && !WriteBitmapFile(picture, pixels, info)) {
    std::fprintf(stderr, "shapes: %s: cannot be written\n", picture);
    return 2;
  }
  // The shapes and the grid cover well over a tenth of the picture.
  return covered > kWidth * kHeight / 10 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: shapes [PICTURE.bmp]\n");
    return 1;
  }
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "shapes: the libraries could not be started\n");
    return 2;
  }
  const int result = Run(argc == 2 ? argv[1] : nullptr);
  plat::DetachModules();
  return result;
}
