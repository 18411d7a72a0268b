// GDI drawing: pens, brushes and stock objects with their selection and
// deletion rules, the sixteen raster operations, lines and rectangles in
// device pixels and through a mapping, and the rubber band that a second
// NOTXORPEN draw erases on a window's surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/wnd.h"

namespace {

// Tests drawing by reading pixels back. Canvas pairs a memory DC with its own bitmap and turns the
// pixels into rows of characters, so expected figures can be written as small pictures; the window
// test takes colour snapshots instead. Some tests call the GDI functions directly, others go
// through CDC, CPen and CBrush on the same handles. Throughout, a pen, brush or bitmap has to be
// selected out of its DC before it can be deleted, so the old object is kept and put back.
class GdiDrawTest : public ::testing::Test {
 protected:
  plat::headless::Scope headless;
};

// A memory DC over a new 32-bit bitmap, filled with one colour.
struct Canvas {
  Canvas(int w, int h, COLORREF fill = RGB(0, 0, 0)) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    previous = SelectObject(dc, bitmap);
    // No initial bits were given to CreateBitmap, so each pixel is set before a test relies on it.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(dc, x, y, fill);
  }
  ~Canvas() {
    // The bitmap must leave the DC before it is deleted, and the DC goes last.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // One character a pixel: '.' for `background`, '#' for `ink`, '?' else.
  std::vector<std::string> Rows(COLORREF background, COLORREF ink) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) {
        // GetPixel takes logical coordinates, so the DC's mapping must be back at its default
        // before the rows are read.
        const COLORREF c = GetPixel(dc, x, y);
        row += c == background ? '.' : c == ink ? '#' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
  int width;
  int height;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
};

TEST_F(GdiDrawTest, PensAndBrushesAreSelectedCountedAndDeletedOnlyWhenFree) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);

  // Only solid and null pens one pixel wide are made.
  struct PenCase {
    int style;
    int width;
    bool made;
  } pens[] = {{PS_SOLID, 0, true}, {PS_SOLID, 1, true}, {PS_NULL, 1, true},
              {PS_SOLID, 2, false}, {PS_DASH, 1, false}, {PS_SOLID, -1, false}, {9, 1, false}};
  // Width 0 also yields a pen, GDI's way of asking for one pixel; width 2, a negative width, a
  // dashed style and an unknown style are refused with null.
  for (const PenCase& c : pens) {
    HPEN pen = CreatePen(c.style, c.width, RGB(1, 2, 3));
    EXPECT_EQ(pen != nullptr, c.made) << c.style << " " << c.width;
    if (pen) {
      EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
      EXPECT_TRUE(DeleteObject(pen));
    }
  }

  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_EQ(GetObjectType(blue), OBJ_BRUSH);
  // SelectObject returns the object it replaces, which shows that the defaults were still
  // selected.
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, blue), GetStockObject(WHITE_BRUSH));
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, red), GetStockObject(BLACK_PEN)) << "a pen may be in several DCs";
  EXPECT_FALSE(DeleteObject(red)) << "selected";
  EXPECT_FALSE(DeleteObject(blue)) << "selected";
  // Takes red out of this DC but not out of the other, so red stays undeletable while blue,
  // selected nowhere else, becomes free.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), red);
  EXPECT_EQ(SelectObject(dc, GetStockObject(HOLLOW_BRUSH)), blue);
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_FALSE(DeleteObject(red)) << "still in the other DC";
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(red)) << "a DC that goes lets go of its pen";
  // Stock objects belong to the system, and DeleteObject refuses them even when they are not
  // selected.
  for (int stock : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN}) EXPECT_FALSE(DeleteObject(GetStockObject(stock)));
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);

  // A refused raster operation leaves the one in force.
  EXPECT_EQ(SetROP2(dc, R2_NOTXORPEN), R2_COPYPEN);
  // The modes run from 1 to 16, so 0 and 17 lie just outside, and a result of 0 cannot be mistaken
  // for a previous mode.
  EXPECT_EQ(SetROP2(dc, 0), 0);
  EXPECT_EQ(SetROP2(dc, 17), 0);
  EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(SetROP2(dc, R2_COPYPEN), 0) << "a deleted DC";
  HDC screen = GetDC(nullptr);
  EXPECT_FALSE(Rectangle(screen, 0, 0, 2, 2)) << "the screen DC has no pixels";
  EXPECT_FALSE(LineTo(screen, 2, 2));
  ReleaseDC(nullptr, screen);
}

TEST_F(GdiDrawTest, RasterOperationsCombineThePenWithEachPixel) {
  // Pen bits 1100 over pixel bits 1010 in every channel's low nibble.
  const BYTE pen = 0x0C;
  // Together the low nibbles hold the four possible bit pairs: 1 with 1, 1 with 0, 0 with 1, 0
  // with 0. The low nibble of a result is thus the operation's whole truth table, and the high
  // nibble, where both inputs are 0, repeats the last pair's answer. For XOR, 0x0C and 0x0A give
  // 0x06; its inverse gives 0xF9.
  const BYTE pixel = 0x0A;
  struct Case {
    int mode;
    BYTE result;
  } cases[] = {{R2_BLACK, 0x00},       {R2_NOTMERGEPEN, 0xF1}, {R2_MASKNOTPEN, 0x02}, {R2_NOTCOPYPEN, 0xF3},
               {R2_MASKPENNOT, 0x04},  {R2_NOT, 0xF5},         {R2_XORPEN, 0x06},     {R2_NOTMASKPEN, 0xF7},
               {R2_MASKPEN, 0x08},     {R2_NOTXORPEN, 0xF9},   {R2_NOP, 0x0A},        {R2_MERGENOTPEN, 0xFB},
               {R2_COPYPEN, 0x0C},     {R2_MERGEPENNOT, 0xFD}, {R2_MERGEPEN, 0x0E},   {R2_WHITE, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Canvas canvas(1, 1, RGB(pixel, pixel, pixel));
    CDC dc;
    // Borrows the canvas's handle for both the output and the attribute side of the wrapper.
    dc.m_hDC = dc.m_hAttribDC = canvas.dc;
    CPen p;
    ASSERT_TRUE(p.CreatePen(PS_SOLID, 1, RGB(pen, pen, pen)));
    const HGDIOBJ old = dc.SelectObject(&p);
    dc.SetROP2(c.mode);
    // A rectangle of one pixel is all border, so just the pen reaches it and the selected brush
    // does not matter.
    EXPECT_TRUE(dc.Rectangle(0, 0, 1, 1));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(c.result, c.result, c.result));
    // The pen has to be out of the DC before p is destroyed and deletes it.
    dc.SelectObject(old);
    // The canvas deletes the DC itself, so the wrapper must let go of the handle before its
    // destructor runs.
    dc.m_hDC = dc.m_hAttribDC = nullptr;
  }
}

TEST_F(GdiDrawTest, RectanglesDrawTheirBorderWithThePenAndTheInsideWithTheBrush) {
  const COLORREF ink = RGB(255, 0, 0);
  struct Case {
    const char* name;
    int pen;    // -1: a red pen; else a stock pen
    int brush;  // -1: a red brush; else a stock brush
    int rop;
    // Right and bottom are exclusive: {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3.
    RECT rect;
    // Six columns by five rows. White appears as '?', being neither the black background nor the
    // red ink, which separates the white border from the red inside in the filled case.
    std::vector<std::string> rows;
  } cases[] = {
      {"outline", -1, HOLLOW_BRUSH, R2_COPYPEN, {1, 1, 5, 4}, {"......", ".####.", ".#..#.", ".####.", "......"}},
      {"corners given backwards", -1, HOLLOW_BRUSH, R2_COPYPEN, {5, 4, 1, 1},
       {"......", ".####.", ".#..#.", ".####.", "......"}},
      {"filled", WHITE_PEN, -1, R2_COPYPEN, {0, 0, 4, 4}, {"????..", "?##?..", "?##?..", "????..", "......"}},
      {"null pen", NULL_PEN, -1, R2_COPYPEN, {1, 1, 4, 3}, {"......", ".###..", ".###..", "......", "......"}},
      {"one pixel wide", -1, HOLLOW_BRUSH, R2_COPYPEN, {2, 0, 3, 5}, {"..#...", "..#...", "..#...", "..#...", "..#..."}},
      {"empty", -1, -1, R2_COPYPEN, {2, 2, 2, 4}, {"......", "......", "......", "......", "......"}},
      // Each border pixel is combined once: the corners are not turned back.
      {"xor", -1, HOLLOW_BRUSH, R2_XORPEN, {0, 0, 3, 3}, {"###...", "#.#...", "###...", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(6, 5);
    CPen red;
    CBrush fill;
    ASSERT_TRUE(red.CreatePen(PS_SOLID, 1, ink));
    ASSERT_TRUE(fill.CreateSolidBrush(ink));
    const HGDIOBJ oldPen = SelectObject(canvas.dc, c.pen < 0 ? static_cast<HGDIOBJ>(red.m_hObject) : GetStockObject(c.pen));
    const HGDIOBJ oldBrush =
        SelectObject(canvas.dc, c.brush < 0 ? static_cast<HGDIOBJ>(fill.m_hObject) : GetStockObject(c.brush));
    // With XOR, red over black gives red, and a second red over it would give black again, so a
    // corner drawn twice would show as '.'.
    SetROP2(canvas.dc, c.rop);
    EXPECT_TRUE(Rectangle(canvas.dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
    EXPECT_EQ(canvas.Rows(RGB(0, 0, 0), ink), c.rows);
    // Both originals go back before fill and red are destroyed, which happens while the canvas's
    // DC still exists.
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
  }
}

TEST_F(GdiDrawTest, LinesRunFromTheCurrentPositionAndLeaveOutTheirEnd) {
  const COLORREF ink = RGB(0, 255, 0);
  struct Case {
    POINT from;
    POINT to;
    // In the case from (4, 0) to (0, 2), y changes by half a pixel per column and the halves go
    // forward: (4, 0), (3, 1), (2, 1), (1, 2), with the end (0, 2) left out. A line that ends
    // where it starts therefore draws nothing.
    std::vector<std::string> rows;
  } cases[] = {
      {{0, 1}, {4, 1}, {".....", "####.", ".....", "....."}},
      {{3, 3}, {3, 0}, {".....", "...#.", "...#.", "...#."}},
      {{0, 0}, {3, 3}, {"#....", ".#...", "..#..", "....."}},
      {{4, 0}, {0, 2}, {"....#", "..##.", ".#...", "....."}},
      {{2, 2}, {2, 2}, {".....", ".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    Canvas canvas(5, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    const HGDIOBJ old = SelectObject(canvas.dc, pen);
    // Starts at a value that no call returns here, so a 0 proves that MoveToEx wrote the position
    // of a fresh DC.
    POINT previous{-1, -1};
    EXPECT_TRUE(MoveToEx(canvas.dc, c.from.x, c.from.y, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
    EXPECT_EQ(canvas.Rows(RGB(0, 0, 0), ink), c.rows);
    // Moving away is how the test learns where LineTo left the current position.
    MoveToEx(canvas.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, c.to.x) << "the end is the new current position";
    EXPECT_EQ(previous.y, c.to.y);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }

  // Logical coordinates go through the mapping: a viewport origin moves the figure.
  Canvas canvas(5, 4);
  CDC dc;
  dc.m_hDC = dc.m_hAttribDC = canvas.dc;
  // Shifts figures by (2, 1): the line from (0, 0) to (2, 0) covers pixels (2, 1) and (3, 1), and
  // the rectangle below covers columns 0 and 1 of rows 2 and 3.
  dc.SetViewportOrg(2, 1);
  CPen pen;
  ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, ink));
  const HGDIOBJ old = dc.SelectObject(&pen);
  dc.MoveTo(0, 0);
  dc.LineTo(2, 0);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(-2, 1, 0, 3);
  dc.SetViewportOrg(0, 0);  // the pixels are read back in device coordinates
  EXPECT_EQ(canvas.Rows(RGB(0, 0, 0), ink), (std::vector<std::string>{".....", "..##.", "##...", "##..."}));
  dc.SelectObject(old);
  dc.m_hDC = dc.m_hAttribDC = nullptr;
}

TEST_F(GdiDrawTest, ARubberBandOnAWindowIsErasedByDrawingItAgain) {
  CWnd window;
  ASSERT_TRUE(window.Create(nullptr, "band", WS_OVERLAPPEDWINDOW, CRect(0, 0, 8, 6), nullptr, 0));
  {
    // The DC is released at the end of the block, and later blocks open their own, so the pixels
    // must be kept by the window and not by the DC.
    CClientDC dc(&window);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) dc.SetPixel(x, y, RGB(10 * x, 20 * y, 200));
  }
  // Copies the window row by row, so pixel (x, y) is found at index y * 8 + x.
  auto snapshot = [&] {
    CClientDC dc(&window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) pixels.push_back(dc.GetPixel(x, y));
    return pixels;
  };
  const std::vector<COLORREF> before = snapshot();
  // Draws the same outline on each call and restores what it selected. Inverted XOR undoes itself:
  // combining the pen a second time brings the earlier pixel back, so no copy of the background is
  // needed.
  auto band = [&] {
    CClientDC dc(&window);
    CPen red;
    ASSERT_TRUE(red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    const HGDIOBJ oldPen = dc.SelectObject(&red);
    const HGDIOBJ oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    dc.Rectangle(1, 1, 7, 5);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  };
  band();
  const std::vector<COLORREF> drawn = snapshot();
  // A border pixel (10, 20, 200) becomes ~(pen ^ pixel); the inside is kept.
  EXPECT_EQ(drawn[1 * 8 + 1], RGB(static_cast<BYTE>(~(255 ^ 10)), static_cast<BYTE>(~20), static_cast<BYTE>(~200)));
  EXPECT_EQ(drawn[2 * 8 + 3], before[2 * 8 + 3]);
  // Pixel (7, 5) lies on the exclusive right and bottom edges, so it is outside the band.
  EXPECT_EQ(drawn[5 * 8 + 7], before[5 * 8 + 7]);
  band();
  EXPECT_EQ(snapshot(), before);
  window.DestroyWindow();
}

}  // namespace
