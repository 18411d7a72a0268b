// shapes: a small application built against the installed Tarn. It starts
// the libraries, opens its document in a frame window with its view (the
// headless backend gives it an off-screen window, the OpenGL window device
// comes through the installed registry file), paints the view once, reports
// how much of the picture the scene covers and, given a file name, writes
// the picture there as a bitmap file.
//
//   shapes [PICTURE.bmp]
#include <cstdio>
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

// The view's client area as 32-bit rows from the bottom (blue, green, red, 0).
bool ReadPixels(CTarnView& view, std::vector<BYTE>& pixels, BITMAPINFOHEADER& header) {
  header = {};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  pixels.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
  HDC window = GetDC(view.m_hWnd);
  HDC memory = window ? CreateCompatibleDC(window) : nullptr;
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(window, kWidth, kHeight) : nullptr;
  bool read = false;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader = header;
    read = copied && GetDIBits(window, bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS) == kHeight;
    DeleteObject(bitmap);
  }
  if (memory) DeleteDC(memory);
  if (window) ReleaseDC(view.m_hWnd, window);
  return read;
}

// Pixels far from the background colour: what the grid and the shapes cover.
int CoveredPixels(const std::vector<BYTE>& pixels) {
  int covered = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const int b = pixels[i] - 51, g = pixels[i + 1] - 36, r = pixels[i + 2] - 31;
    if (b * b + g * g + r * r > 40 * 40) ++covered;
  }
  return covered;
}

bool WriteBitmapFile(const char* path, const std::vector<BYTE>& pixels, const BITMAPINFOHEADER& header) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const DWORD offset = 14 + sizeof(BITMAPINFOHEADER);
  const DWORD size = offset + static_cast<DWORD>(pixels.size());
  const BYTE file[14] = {'B', 'M', BYTE(size), BYTE(size >> 8), BYTE(size >> 16), BYTE(size >> 24), 0, 0, 0, 0,
                         BYTE(offset), 0, 0, 0};
  bool ok = std::fwrite(file, 1, sizeof file, out) == sizeof file;
  ok = ok && std::fwrite(&header, 1, sizeof header, out) == sizeof header;
  ok = ok && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  return std::fclose(out) == 0 && ok;
}

int Run(const char* picture) {
  ShapesDoc doc(kWidth, kHeight);
  if (!doc.Complete()) {
    std::fprintf(stderr, "shapes: the document could not be built\n");
    return 2;
  }
  doc.m_bAutoDelete = FALSE;  // the document outlives its frame
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(ShapesView);
  context.m_pCurrentDoc = &doc;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  if (!frame->Create(nullptr, "shapes", WS_OVERLAPPEDWINDOW, CRect(0, 0, kWidth, kHeight), nullptr, &context)) {
    std::fprintf(stderr, "shapes: no OpenGL window device could be made (is a registry file installed?)\n");
    return 2;
  }
  frame->InitialUpdateFrame(&doc, FALSE);
  auto* view = dynamic_cast<CTarnView*>(frame->GetActiveView());
  std::vector<BYTE> pixels;
  BITMAPINFOHEADER header;
  bool read = false;
  if (view) {
    view->RefreshView(TRUE);
    read = ReadPixels(*view, pixels, header);
  }
  frame->DestroyWindow();
  if (!read) {
    std::fprintf(stderr, "shapes: the view's picture could not be read\n");
    return 2;
  }
  const int covered = CoveredPixels(pixels);
  std::printf("shapes: %d of %d pixels drawn over the background\n", covered, kWidth * kHeight);
  if (picture && !WriteBitmapFile(picture, pixels, header)) {
    std::fprintf(stderr, "shapes: %s: cannot be written\n", picture);
    return 2;
  }
  // The grid and the shapes cover well over a tenth of the picture.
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
