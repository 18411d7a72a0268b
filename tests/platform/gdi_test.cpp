// GDI: memory DCs and bitmaps, device-independent bits, block transfers with
// mapping modes, window and printer surfaces, palettes.
#include "plat/gdi.h"

#include <gtest/gtest.h>

#include <vector>

#include "plat/headless.h"
#include "plat/wnd.h"

namespace {

// Draws through device context handles and reads the result back as pixels, DIB bytes or device
// capabilities. The fixture holds a headless scope, built before each test body and destroyed
// after it. Most drawing tests go through MemoryBitmap, which pairs a memory DC with a bitmap, and
// ReadBits24 turns such a bitmap into padded rows that can be compared byte by byte. Printer and
// window tests use their own DCs, and release or delete them by the rule for that kind. A bitmap
// has to be deselected before it can be deleted, so teardown order matters throughout.
class GdiTest : public ::testing::Test {
 protected:
  plat::headless::Scope headless;
};

// A memory DC holding a new bitmap of the given depth; deselects and frees at the end.
struct MemoryBitmap {
  MemoryBitmap(int w, int h, int bits) {
    dc = CreateCompatibleDC(nullptr);
    // No initial bits are passed, yet the tests below expect pixels they have not set to read as
    // black.
    bitmap = CreateBitmap(w, h, 1, static_cast<UINT>(bits), nullptr);
    // The bitmap that was selected before is kept, because the destructor needs it to free this
    // one.
    previous = SelectObject(dc, bitmap);
  }
  ~MemoryBitmap() {
    // The old bitmap goes back first: DeleteObject refuses a bitmap that is still selected into a
    // DC.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
};

// The bitmap's pixels as 24-bit rows bottom-up.
std::vector<BYTE> ReadBits24(HDC dc, HBITMAP bitmap, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  // Rows are rounded up to whole 32-bit words. For w = 3, 72 bits plus 31 is 103, which gives 3
  // words or 12 bytes; for w = 5, 151 gives 4 words or 16 bytes.
  const int stride = (w * 24 + 31) / 32 * 4;
  // The 0xAB fill shows up any byte that GetDIBits leaves unwritten, padding included.
  std::vector<BYTE> bits(static_cast<size_t>(stride * h), 0xAB);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS), h);
  return bits;
}

TEST_F(GdiTest, MemoryDcStartsWithTheStockBitmapAndSelectsOneAtATime) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  BITMAP bm{};
  HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
  ASSERT_EQ(GetObject(stock, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // A bitmap compatible with the fresh memory DC is monochrome; with the screen it has the screen's depth.
  HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 3, 2);
  ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmWidthBytes, 12);

  // SelectObject returns what it replaces, so getting the stock bitmap back proves that creating
  // the other bitmaps selected nothing.
  EXPECT_EQ(SelectObject(dc, colour), stock);
  HDC other = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(other, colour), nullptr) << "a bitmap is in one DC at a time";
  EXPECT_FALSE(DeleteObject(colour)) << "still selected";
  // Selecting the stock bitmap frees the colour one from the DC, so the same DeleteObject call
  // that failed above now succeeds, once.
  EXPECT_EQ(SelectObject(dc, stock), colour);
  EXPECT_TRUE(DeleteObject(colour));
  EXPECT_FALSE(DeleteObject(colour));
  EXPECT_FALSE(DeleteObject(stock));
  EXPECT_TRUE(DeleteObject(mono));
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteDC(dc));
  // The refused deletion must leave the DC valid, since the ReleaseDC below still has to succeed.
  EXPECT_FALSE(DeleteDC(screen)) << "a window or screen DC is released, not deleted";
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
}

TEST_F(GdiTest, DibitsAreBottomUpPaddedRowsAndTheHeaderIsFilledOnRequest) {
  for (int depth : {24, 32}) {
    SCOPED_TRACE(depth);
    MemoryBitmap m(3, 2, depth);
    SetPixel(m.dc, 0, 0, RGB(10, 20, 30));  // top left
    SetPixel(m.dc, 2, 1, RGB(40, 50, 60));  // bottom right
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(10, 20, 30));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a bit count of zero the call copies no pixels and describes the bitmap in
    // the header instead.
    ASSERT_TRUE(GetDIBits(m.dc, m.bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS));
    EXPECT_EQ(info.bmiHeader.biWidth, 3);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, depth);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);  // 3 pixels padded to 12 bytes at either depth

    // Reading at 24 bits makes one expected result serve both depths. The bottom right pixel
    // starts at byte 2 * 3 = 6 and is stored blue, green, red: 60, 50, 40.
    const std::vector<BYTE> bits = ReadBits24(m.dc, m.bitmap, 3, 2);
    // Row 0 of the file is the bottom row: 9 bytes of pixels and 3 of padding.
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0, 0, 60, 50, 40, 0, 0, 0,
                                        30, 20, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bits, expected);
  }
}

TEST_F(GdiTest, DibitsRefuseBadRequests) {
  MemoryBitmap m(4, 4, 24);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biPlanes = 1;
  // 64 bytes hold four rows of four pixels at 32 bits, the largest format requested here.
  std::vector<BYTE> bits(64);
  // The cases differ from a valid request in one respect each: an 8-bit format, a height of 5 for
  // a bitmap of 4 rows, and a start row just past the last one.
  struct Case {
    WORD bitCount;
    LONG height;
    UINT start;
  } cases[] = {{8, 4, 0}, {24, 5, 0}, {24, 4, 4}};
  for (const Case& c : cases) {
    info.bmiHeader.biBitCount = c.bitCount;
    info.bmiHeader.biHeight = c.height;
    EXPECT_EQ(GetDIBits(m.dc, m.bitmap, c.start, 4, bits.data(), &info, DIB_RGB_COLORS), 0) << c.bitCount;
  }
  // Top-down rows, and a partial read counted from the top.
  SetPixel(m.dc, 1, 0, RGB(1, 2, 3));
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = -4;
  EXPECT_EQ(GetDIBits(m.dc, m.bitmap, 0, 1, bits.data(), &info, DIB_RGB_COLORS), 1);
  // At 4 bytes a pixel, x = 1 begins at byte 4 with blue; red follows two bytes later.
  EXPECT_EQ(bits[4], 3);
  EXPECT_EQ(bits[6], 1);
  EXPECT_EQ(GetDIBits(m.dc, nullptr, 0, 1, bits.data(), &info, DIB_RGB_COLORS), 0);
}

TEST_F(GdiTest, MappingModesTurnLogicalIntoDevicePoints) {
  HDC dc = plat::CreatePrinterDC(850, 1100, 100);  // 8.5 x 11 inches
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 100);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 850);
  // 850 dots at 100 dpi are 8.5 inches or 215.9 mm, rounded to 216.
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 216);
  struct Case {
    int mode;
    POINT logical;
    POINT device;
  } cases[] = {
      {MM_TEXT, {10, 20}, {10, 20}},
      {MM_LOENGLISH, {100, -200}, {100, 200}},   // 0.01 inch, y up
      {MM_HIENGLISH, {1000, -2000}, {100, 200}},  // 0.001 inch
      {MM_LOMETRIC, {254, -254}, {100, 100}},     // 0.1 mm
      {MM_HIMETRIC, {2540, -5080}, {100, 200}},   // 0.01 mm
      {MM_TWIPS, {1440, -1440}, {100, 100}},      // 1/1440 inch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetMapMode(dc, c.mode);
    EXPECT_EQ(GetMapMode(dc), c.mode);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_NEAR(p.x, c.device.x, 1);
    EXPECT_NEAR(p.y, c.device.y, 1);
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    // The way back is looser because one dot covers many fine units: at 100 dpi it is 14.4 twips
    // wide.
    EXPECT_NEAR(p.x, c.logical.x, 15);
    EXPECT_NEAR(p.y, c.logical.y, 15);
  }
  // Anisotropic: the extents and origins given.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 100, -50, nullptr);
  SetViewportOrgEx(dc, 5, 500, nullptr);
  SetWindowOrgEx(dc, 1, 1, nullptr);
  POINT p{3, 3};
  // x is (3 - 1) * 100 / 10 + 5 = 25, and y is (3 - 1) * -50 / 10 + 500 = 490.
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 25);
  EXPECT_EQ(p.y, 490);
  // Isotropic keeps units square: the larger scale is cut down.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  // The window extent is set first, because the viewport is fitted against it. The scales would be
  // 4 across and 2 down, so the width is cut from 400 to 200.
  SetViewportExtEx(dc, 400, 200, nullptr);
  SIZE ext{};
  GetViewportExtEx(dc, &ext);
  EXPECT_EQ(ext.cx, 200);
  EXPECT_EQ(ext.cy, 200);
  EXPECT_EQ(SetMapMode(dc, 99), 0);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiTest, BitBltCopiesAndStretchBltScalesAndMirrors) {
  MemoryBitmap src(2, 2, 32);
  SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(src.dc, 1, 0, RGB(0, 255, 0));
  SetPixel(src.dc, 0, 1, RGB(0, 0, 255));
  SetPixel(src.dc, 1, 1, RGB(255, 255, 255));
  // The destination has another depth than the source, so these transfers also convert the pixel
  // format.
  MemoryBitmap dst(4, 4, 24);

  ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));

  // Each source pixel fills a 2 x 2 block, so (1, 1) still comes from the red pixel at (0, 0).
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst.dc, 0, 3), RGB(0, 0, 255));

  // A negative destination height mirrors top and bottom.
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 4, 4, -4, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 3), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 255));

  // WHITENESS reads no source, which is why a null source DC is accepted.
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, nullptr, 0, 0, WHITENESS));
  EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(255, 255, 255));
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086 /* SRCPAINT */));
  EXPECT_EQ(GetPixel(dst.dc, 9, 9), CLR_INVALID);
}

TEST_F(GdiTest, BlitIntoAPrinterPageInLoEnglish) {
  MemoryBitmap src(10, 10, 24);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) SetPixel(src.dc, x, y, y < 5 ? RGB(200, 0, 0) : RGB(0, 0, 200));
  HDC page = plat::CreatePrinterDC(200, 200, 100);
  SetMapMode(page, MM_LOENGLISH);  // one logical unit is one printer dot at 100 dpi
  // Both transfers here cover device rows 0 to 9. The sign of the logical height decides whether
  // the picture is mirrored, not the direction in which device y runs.
  ASSERT_TRUE(StretchBlt(page, 0, -10, 10, 10, src.dc, 0, 0, 10, 10, SRCCOPY));
  // Back to MM_TEXT so that GetPixel takes plain device coordinates.
  SetMapMode(page, MM_TEXT);
  // Logical y from -10 up to 0 is the page's top 10 rows; the picture stands upright there.
  EXPECT_EQ(GetPixel(page, 5, 2), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(page, 5, 7), RGB(0, 0, 200));
  // Untouched paper is white, whereas a new memory bitmap reads as black.
  EXPECT_EQ(GetPixel(page, 5, 12), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(page, 15, 5), RGB(255, 255, 255));
  // A negative height mirrors it.
  SetMapMode(page, MM_LOENGLISH);
  ASSERT_TRUE(StretchBlt(page, 0, 0, 10, -10, src.dc, 0, 0, 10, 10, SRCCOPY));
  SetMapMode(page, MM_TEXT);
  EXPECT_EQ(GetPixel(page, 5, 2), RGB(0, 0, 200));
  DeleteDC(page);
}

TEST_F(GdiTest, WindowDcDrawsIntoTheClientSurfaceOfItsSize) {
  CWnd w;
  ASSERT_TRUE(w.Create(nullptr, "view", 0, CRect(0, 0, 64, 48), nullptr, 0));
  {
    CClientDC dc(&w);
    ASSERT_NE(dc.m_hDC, nullptr);
    EXPECT_EQ(WindowFromDC(dc.m_hDC), w.m_hWnd);
    EXPECT_EQ(GetDeviceCaps(dc.m_hDC, TECHNOLOGY), DT_RASDISPLAY);
    // (63, 47) is the last pixel of a 64 x 48 client area; x = 64 is the first one outside.
    EXPECT_EQ(dc.SetPixel(63, 47, RGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(dc.GetPixel(64, 0), CLR_INVALID);
  }
  {
    CClientDC again(&w);
    EXPECT_EQ(again.GetPixel(63, 47), RGB(9, 8, 7)) << "the surface outlives its DCs";
  }
  w.MoveWindow(0, 0, 100, 10);
  {
    CClientDC resized(&w);
    // After the resize (99, 9) is the last valid pixel, and row 47 no longer exists.
    EXPECT_EQ(resized.GetPixel(99, 9), RGB(0, 0, 0));
    EXPECT_EQ(resized.GetPixel(63, 47), CLR_INVALID);
  }
  // The handle value is kept so that it can be tried after the window is destroyed.
  const HWND gone = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(GetDC(gone), nullptr);
}

TEST_F(GdiTest, ScreenDepthDecidesCompatibleBitmaps) {
  plat::ScreenMeasures screen = plat::GetBackend().Screen();
  screen.bitsPerPixel = 24;
  // The depth is changed before the DC is obtained, and the other screen measures stay as they
  // were.
  plat::headless::SetScreen(screen);
  HDC dc = GetDC(GetDesktopWindow());
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);  // 1280 pixels on 338 mm
  CBitmap bitmap;
  CDC ref;
  ref.Attach(dc);
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&ref, 5, 5));
  BITMAP bm{};
  ASSERT_TRUE(bitmap.GetBitmap(&bm));
  EXPECT_EQ(bm.bmBitsPixel, 24);
  // Detach first, or the CDC destructor would delete a DC that has to be released.
  ref.Detach();
  ReleaseDC(nullptr, dc);
}

TEST_F(GdiTest, PalettesKeepTheirEntries) {
  // LOGPALETTE declares one entry and the rest follow it in memory, so the block is sized for
  // three. The vector zeroes it, leaving the first two entries black.
  std::vector<BYTE> block(offsetof(LOGPALETTE, palPalEntry) + 3 * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 3;
  PALETTEENTRY* entries = &logical->palPalEntry[0];
  entries[2] = {1, 2, 3, 0};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(logical));
  EXPECT_EQ(palette.GetEntryCount(), 3);
  PALETTEENTRY e{};
  // Five entries are requested from index 2 of 3, so one is copied and a single PALETTEENTRY is
  // room enough.
  EXPECT_EQ(palette.GetPaletteEntries(2, 5, &e), 1u);
  EXPECT_EQ(e.peBlue, 3);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  EXPECT_EQ(dc.SelectPalette(&palette, FALSE), nullptr);
  EXPECT_EQ(dc.RealizePalette(), 3u);
  logical->palVersion = 0x200;
  // The same block is refused once its version is not 0x300.
  EXPECT_EQ(CreatePalette(logical), nullptr);
}

}  // namespace
