// A test application on the OpenGL window device: a document whose OnDraw
// draws a green square, in a view on a headless frame; the picture shows the
// environment's background, the view's grid with its red axes and grey
// lines, and the document's square; printing draws the same scene without
// the grid into a printer page.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "plat/afx.h"
#include "tarn/document.h"
#include "tarn/rendenv.h"
#include "tarn/view.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// The square's centre and half-size in eye offsets, as fractions of the
// camera's width: right of and above the target, clear of the axes.
constexpr float kSquareX = 0.25f;
constexpr float kSquareY = 0.15f;
constexpr float kSquareHalf = 0.08f;

class SquareDoc : public CTarnDoc {
 public:
  SquareDoc() {
    m_bAutoDelete = FALSE;
    RE()->Background(CRGBf(0.2f, 0.4f, 0.6f), FALSE, nullptr);
    green.FaceStyle(CTarnMaterial::kFacesFilled);
    green.FaceColor(CRGBf(0, 1, 0));
  }
  void OnDraw(IRenderDevX* device, CTarnView* view) const override {
    const CTarnCamera& camera = *view->CameraCurrent();
    const float w = camera.Width();
    auto at = [&](float ex, float ey) {
      const CPoint3f& t = camera.Target();
      const CUnitV3f& s = camera.Side();
      const CUnitV3f& u = camera.Up();
      return CPoint3f(t.x + w * (ex * s.x + ey * u.x), t.y + w * (ex * s.y + ey * u.y), t.z + w * (ex * s.z + ey * u.z));
    };
    const CPoint3f p[4] = {at(kSquareX - kSquareHalf, kSquareY - kSquareHalf), at(kSquareX + kSquareHalf, kSquareY - kSquareHalf),
                           at(kSquareX + kSquareHalf, kSquareY + kSquareHalf), at(kSquareX - kSquareHalf, kSquareY + kSquareHalf)};
    const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
    device->PushMaterial(&green);
    device->Polygon(4, points, nullptr, nullptr, nullptr);
    device->PopMaterial();
  }
  CTarnMaterial green;
};

struct ColourCounts {
  int background = 0;
  int green = 0;
  int red = 0;
  int grey = 0;
};

bool Near(int a, int b) { return a >= b - 3 && a <= b + 3; }

ColourCounts Count(HDC dc, int w, int h) {
  ColourCounts counts;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      if (Near(r, 51) && Near(g, 102) && Near(b, 153)) ++counts.background;
      if (r < 10 && g > 245 && b < 10) ++counts.green;
      if (r > 200 && g < 60 && b < 60) ++counts.red;
      if (r == g && g == b && r >= 100 && r <= 220) ++counts.grey;
    }
  }
  return counts;
}

class ViewPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTarnView);
    context.m_pCurrentDoc = &doc;
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "picture", WS_OVERLAPPEDWINDOW, CRect(0, 0, kWidth, kHeight), nullptr, &context));
    frame->InitialUpdateFrame(&doc, FALSE);
    view = dynamic_cast<CTarnView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
  }

  tgl_test::DeviceRegistry registry;
  plat::headless::Scope headless;
  SquareDoc doc;
  CFrameWnd* frame = nullptr;
  CTarnView* view = nullptr;
};

TEST_F(ViewPicture, TheViewDrawsTheBackgroundTheGridWithItsAxesAndTheDocumentsGeometry) {
  view->RefreshView(TRUE);
  CClientDC dc(view);
  const ColourCounts counts = Count(dc.m_hDC, kWidth, kHeight);
  EXPECT_GT(counts.background, kWidth * kHeight / 3);
  EXPECT_GT(counts.red, 3) << "the axes";
  EXPECT_GT(counts.grey, 20) << "the grid lines";
  const COLORREF corner = dc.GetPixel(0, 0);
  EXPECT_TRUE(Near(GetRValue(corner), 51) || GetRValue(corner) == GetGValue(corner)) << std::hex << corner;
  // The square's centre: right of and above the window's centre.
  const int x = static_cast<int>((0.5f + kSquareX) * kWidth);
  const int y = static_cast<int>((0.5f - kSquareY * kWidth / kHeight) * kHeight);
  EXPECT_EQ(dc.GetPixel(x, y), RGB(0, 255, 0)) << x << "," << y;
  EXPECT_GT(counts.green, 30);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

TEST_F(ViewPicture, PrintingDrawsTheSceneWithoutTheGridIntoThePage) {
  CDC printer;
  ASSERT_TRUE(printer.Attach(plat::CreatePrinterDC(200, 150, 100)));
  CPrintInfo info;
  view->OnPrint(&printer, &info);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  const ColourCounts counts = Count(printer.m_hDC, kWidth, kHeight);
  EXPECT_GT(counts.green, 30) << "the document's square";
  EXPECT_EQ(counts.red, 0) << "no axes in a printout";
  EXPECT_GT(counts.background, kWidth * kHeight / 2);
}

}  // namespace
