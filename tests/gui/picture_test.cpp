// Pictures on screen: a window's client surface drawn through GDI shows on the
// screen, and a window's OpenGL context draws through the display's OpenGL
// (or, when asked, OSMesa) into a picture that the screen shows; screenshots
// are checked pixel by pixel.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdlib>
#include <vector>

#include "gui/gui_fixture.h"
#include "plat/gdi.h"
#include "plat/wgl.h"

namespace {

using gui_test::RecordingWnd;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

std::uint32_t At(const std::vector<std::uint32_t>& pixels, int width, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

// Quadrants red, green, blue and white, blitted from a bitmap.
void PaintQuadrants(HWND window, int width, int height) {
  std::vector<BYTE> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kWhite);
      BYTE* p = &bits[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      p[0] = static_cast<BYTE>(c);
      p[1] = static_cast<BYTE>(c >> 8);
      p[2] = static_cast<BYTE>(c >> 16);
    }
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, bits.data());
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(window, dc);
}

TEST(GuiPicture, ClientSurfaceShowsOnScreen) {
  TARN_REQUIRE_GUI();
  RecordingWnd wnd;
  wnd.paint = [](HWND window) { PaintQuadrants(window, 160, 120); };
  ASSERT_TRUE(wnd.CreateShown("Surface", 160, 120));
  const CRect screen = plat::gui::ScreenRect(wnd.m_hWnd);
  const std::vector<std::uint32_t> shot =
      gui_test::ScreenshotWhen(screen, [](const std::vector<std::uint32_t>& s) { return s.size() == 160u * 120u && At(s, 160, 150, 110) == kWhite; });
  ASSERT_EQ(shot.size(), 160u * 120u);
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  for (const Probe& p : {Probe{10, 10, kRed}, Probe{150, 10, kGreen}, Probe{10, 110, kBlue}, Probe{150, 110, kWhite},
                         Probe{79, 59, kRed}, Probe{80, 60, kWhite}}) {
    EXPECT_EQ(At(shot, 160, p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // An invalidated window is painted again.
  const int before = wnd.paints;
  wnd.Invalidate();
  ASSERT_TRUE(gui_test::WaitFor([&] { return wnd.paints > before; }, 5));
}

// A window that draws with OpenGL on WM_PAINT: a red background and a green
// triangle over the lower left half, then a swap.
struct GlWindow : RecordingWnd {
  HGLRC context = nullptr;
  bool displayContext = false;

  void Draw(HWND window) {
    HDC dc = GetDC(window);
    if (!context) {
      PIXELFORMATDESCRIPTOR request{};
      request.nSize = sizeof request;
      request.nVersion = 1;
      request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
      request.iPixelType = PFD_TYPE_RGBA;
      request.cColorBits = 24;
      request.cDepthBits = 16;
      const int format = ChoosePixelFormat(dc, &request);
      if (GetPixelFormat(dc) == 0) SetPixelFormat(dc, format, &request);
      context = wglCreateContext(dc);
    }
    if (context && wglMakeCurrent(dc, context)) {
      displayContext = glXGetCurrentContext() != nullptr;
      CRect client;
      GetClientRect(&client);
      glViewport(0, 0, static_cast<GLsizei>(client.Width()), static_cast<GLsizei>(client.Height()));
      glClearColor(1, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glBegin(GL_TRIANGLES);
      glColor3f(0, 1, 0);
      glVertex2f(-1, -1);
      glVertex2f(1, -1);
      glVertex2f(-1, 1);
      glEnd();
      SwapBuffers(dc);
      wglMakeCurrent(nullptr, nullptr);
    }
    ReleaseDC(window, dc);
  }
  ~GlWindow() override {
    if (context) wglDeleteContext(context);
  }
};

TEST(GuiPicture, OpenGLWindowDrawsThroughTheDisplayOrOffScreen) {
  TARN_REQUIRE_GUI();
  struct Case {
    const char* gl;  // TARN_GL
    bool display;    // drawn with the display's OpenGL
  };
  for (const Case& c : {Case{"", true}, Case{"osmesa", false}}) {
    SCOPED_TRACE(c.gl);
    ::setenv("TARN_GL", c.gl, 1);
    GlWindow wnd;
    wnd.paint = [&wnd](HWND window) { wnd.Draw(window); };
    ASSERT_TRUE(wnd.CreateShown("OpenGL", 128, 96));
    ASSERT_NE(wnd.context, nullptr);
    EXPECT_EQ(wnd.displayContext, c.display);
    const std::vector<std::uint32_t> shot = gui_test::ScreenshotWhen(
        plat::gui::ScreenRect(wnd.m_hWnd),
        [](const std::vector<std::uint32_t>& s) { return s.size() == 128u * 96u && At(s, 128, 124, 4) == kRed; });
    ASSERT_EQ(shot.size(), 128u * 96u);
    EXPECT_EQ(At(shot, 128, 4, 90), kGreen);   // lower left: the triangle
    EXPECT_EQ(At(shot, 128, 124, 4), kRed);    // upper right: the background
    EXPECT_EQ(At(shot, 128, 124, 90), kRed);
    // The window's surface holds the same picture (what GetPixel reads).
    HDC dc = GetDC(wnd.m_hWnd);
    EXPECT_EQ(GetPixel(dc, 4, 90), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 124, 4), RGB(255, 0, 0));
    ReleaseDC(wnd.m_hWnd, dc);
    wnd.DestroyWindow();
  }
  ::unsetenv("TARN_GL");
}

}  // namespace
