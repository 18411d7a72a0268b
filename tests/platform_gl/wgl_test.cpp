// The OpenGL binding with real OpenGL: pixel formats of window and memory
// DCs, contexts rendering into a memory DC's bitmap and a window's client
// surface, pixels read back through GDI.
#include "plat/wgl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "plat/headless.h"
#include "plat/wnd.h"

namespace {

// The depths are wishes: the format found may have other ones, which the tests read back with
// DescribePixelFormat.
PIXELFORMATDESCRIPTOR Request(DWORD flags) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = flags;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 32;
  return pfd;
}

// A memory DC with a bitmap of the given size and depth, ready for a context.
class BitmapTarget {
 public:
  BitmapTarget(int w, int h, int bits) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(w, h, 1, static_cast<UINT>(bits), nullptr);
    // The DC's stock bitmap is remembered, because it has to be selected again before the new one
    // can be deleted.
    previous_ = SelectObject(dc_, bitmap_);
  }
  // The order matters: a bitmap still selected into a DC cannot be deleted, so it is taken out
  // first and the DC goes last.
  ~BitmapTarget() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

class WglTest : public ::testing::Test {
 protected:
  plat::headless::Scope headless;
  // Also runs when an ASSERT leaves a test early, so no context stays current for the next test.
  // The headless scope still exists at this point.
  void TearDown() override { wglMakeCurrent(nullptr, nullptr); }
};

TEST_F(WglTest, FormatsFollowWhatTheDcCanTake) {
  const PIXELFORMATDESCRIPTOR single = Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
  const PIXELFORMATDESCRIPTOR doubled = Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    BitmapTarget t(8, 8, bits);
    // A bitmap takes a single-buffered format of its own depth, even when double buffering is asked for.
    for (const auto* request : {&single, &doubled}) {
      const int f = ChoosePixelFormat(t.dc(), request);
      ASSERT_GT(f, 0);
      PIXELFORMATDESCRIPTOR d{};
      ASSERT_GT(DescribePixelFormat(t.dc(), f, sizeof d, &d), 0);
      // The request always asks for 24 colour bits, so the 32 in the second round can only come
      // from the bitmap.
      EXPECT_EQ(d.cColorBits, bits);
      EXPECT_TRUE(d.dwFlags & PFD_DRAW_TO_BITMAP);
      EXPECT_FALSE(d.dwFlags & PFD_DOUBLEBUFFER);
      EXPECT_FALSE(d.dwFlags & PFD_NEED_PALETTE);
      EXPECT_GE(d.cDepthBits, 16);
    }
  }
  // The stock bitmap of a fresh memory DC and the screen DC take none.
  HDC fresh = CreateCompatibleDC(nullptr);
  EXPECT_EQ(ChoosePixelFormat(fresh, &single), 0);
  EXPECT_EQ(wglCreateContext(fresh), nullptr) << "no format set";
  DeleteDC(fresh);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(ChoosePixelFormat(screen, &single), 0);
  ReleaseDC(nullptr, screen);

  // A window prefers the double-buffered format and keeps the first one set.
  CWnd w;
  ASSERT_TRUE(w.Create(nullptr, "gl", 0, CRect(0, 0, 16, 16), nullptr, 0));
  HDC dc = GetDC(w.m_hWnd);
  const int f = ChoosePixelFormat(dc, &doubled);
  PIXELFORMATDESCRIPTOR d{};
  DescribePixelFormat(dc, f, sizeof d, &d);
  EXPECT_TRUE(d.dwFlags & PFD_DOUBLEBUFFER);
  // Choosing a format only finds its number; the DC has none until SetPixelFormat.
  EXPECT_EQ(GetPixelFormat(dc), 0);
  ASSERT_TRUE(SetPixelFormat(dc, f, &doubled));
  const int other = ChoosePixelFormat(dc, &single);
  EXPECT_NE(other, f);
  // A window's format can be set once, and a different one is refused afterwards.
  EXPECT_FALSE(SetPixelFormat(dc, other, &single));
  ReleaseDC(w.m_hWnd, dc);
  // A newly fetched DC already has the format, since it belongs to the window and not to the DC
  // released above.
  HDC again = GetDC(w.m_hWnd);
  EXPECT_EQ(GetPixelFormat(again), f) << "the window keeps its format";
  // With no descriptor to fill, the result is the highest format number; one beyond it gives 0.
  EXPECT_EQ(DescribePixelFormat(again, 1, 0, nullptr), 4);
  EXPECT_EQ(DescribePixelFormat(again, 99, 0, nullptr), 0);
  ReleaseDC(w.m_hWnd, again);
}

TEST_F(WglTest, ClearAndTriangleReachTheBitmap) {
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    const int w = 40;
    const int h = 30;
    BitmapTarget t(w, h, bits);
    const PIXELFORMATDESCRIPTOR request = Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
    // The format has to be set before the context is created, as the context is made for it.
    ASSERT_TRUE(SetPixelFormat(t.dc(), ChoosePixelFormat(t.dc(), &request), &request));
    HGLRC rc = wglCreateContext(t.dc());
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(t.dc(), rc));
    EXPECT_EQ(wglGetCurrentContext(), rc);
    EXPECT_EQ(wglGetCurrentDC(), t.dc());

    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A red triangle over the lower left quarter (OpenGL's y grows upwards).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit equals one pixel, so the vertices below can be read as pixel positions.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(20, 0);
    glVertex2f(0, 15);
    glEnd();

    // Read while the context is still current: GDI sees the finished picture.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A positive height asks for rows from the bottom up, which matches OpenGL's y.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    // Read as 32 bits whatever the bitmap's depth, so a row is exactly w * 4 bytes without
    // padding.
    info.bmiHeader.biBitCount = 32;
    std::vector<BYTE> bits32(static_cast<size_t>(w * h * 4));
    ASSERT_EQ(GetDIBits(t.dc(), t.bitmap(), 0, h, bits32.data(), &info, DIB_RGB_COLORS), h);
    auto pixel = [&](int x, int yFromBottom) {
      const BYTE* p = &bits32[static_cast<size_t>((yFromBottom * w + x) * 4)];
      // DIB pixels are stored blue, green, red, so the order is turned round for RGB.
      return RGB(p[2], p[1], p[0]);
    };
    // The hypotenuse is x/20 + y/15 = 1. Here the sum is about 0.23, inside; for (15, 10) below it
    // is about 1.42, outside.
    EXPECT_EQ(pixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(pixel(30, 25), RGB(0, 0, 255));
    EXPECT_EQ(pixel(15, 10), RGB(0, 0, 255)) << "beyond the hypotenuse";
    // In GDI's top-down coordinates the triangle is at the bottom.
    EXPECT_EQ(GetPixel(t.dc(), 2, h - 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(t.dc(), 2, 2), RGB(0, 0, 255));

    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(rc));
    // The first call used up the handle, so deleting it again fails.
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_EQ(GetPixel(t.dc(), 2, h - 3), RGB(255, 0, 0)) << "the picture stays in the bitmap";
  }
}

TEST_F(WglTest, ContextStartsFromTheBitmapAndRefusesAnotherFormat) {
  BitmapTarget t(8, 8, 24);
  // Set before any context exists, to show that making one current does not clear the bitmap.
  SetPixel(t.dc(), 1, 1, RGB(0, 255, 0));
  const PIXELFORMATDESCRIPTOR request = Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
  ASSERT_TRUE(SetPixelFormat(t.dc(), ChoosePixelFormat(t.dc(), &request), &request));
  HGLRC rc = wglCreateContext(t.dc());
  ASSERT_TRUE(wglMakeCurrent(t.dc(), rc));
  // Nothing was drawn, so finishing must bring back the picture unchanged.
  glFinish();
  EXPECT_EQ(GetPixel(t.dc(), 1, 1), RGB(0, 255, 0)) << "drawing starts on the bitmap's pixels";
  wglMakeCurrent(nullptr, nullptr);

  BitmapTarget deep(8, 8, 32);
  // The same request yields a 32-bit format here, because the format follows the bitmap; rc was
  // made for 24 bits.
  ASSERT_TRUE(SetPixelFormat(deep.dc(), ChoosePixelFormat(deep.dc(), &request), &request));
  EXPECT_FALSE(wglMakeCurrent(deep.dc(), rc)) << "the formats differ";
  // The refused call leaves no context current.
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  wglDeleteContext(rc);
}

TEST_F(WglTest, WindowPictureAppearsAtSwapBuffers) {
  CWnd w;
  ASSERT_TRUE(w.Create(nullptr, "gl", 0, CRect(0, 0, 20, 10), nullptr, 0));
  HDC dc = GetDC(w.m_hWnd);
  const PIXELFORMATDESCRIPTOR request = Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
  HGLRC rc = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear went to the back buffer, so the client surface still shows its initial black.
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0)) << "still in the back buffer";
  ASSERT_TRUE(SwapBuffers(dc));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 0));
  // The context is let go before it is deleted, and the DC it drew on is released last.
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
  ReleaseDC(w.m_hWnd, dc);
}

}  // namespace
