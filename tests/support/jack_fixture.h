// Test helpers of the jacks: a CTarnView of 100 x 100 pixels on a headless
// frame, drawing through a recorder device, with the default camera
// (orthographic, width 5, target at the origin, looking along +y from 10
// away, so a pixel is 0.05 units; the screen's up is the world's -z) and a
// pick aperture of 2 pixels; mice
// prepared by the view at a pixel; and matrices compared element by element.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "../core/call_recorder.h"
#include "plat/afx.h"
#include "scp3d_fixture.h"
#include "tarn/document.h"
#include "tarn/mouse.h"
#include "tarn/rendenv.h"
#include "tarn/scp3d.h"
#include "tarn/view.h"

namespace scp3d_test {

// The class of the recorder devices the fixture's views are given.
extern const GUID kJackRecorderClass;

class JackDoc : public CTarnDoc {
 public:
  JackDoc() { m_bAutoDelete = FALSE; }
};

class JackViewFixture : public Scp3dFixture {
 protected:
  static constexpr int kSize = 100;
  static constexpr float kPixel = 0.05f;  // world units per pixel

  JackViewFixture() {
    // Square pixels, so that the view's aspect is exactly 1.
    plat::headless::SetScreen({1440, 1080, 508, 381, 32});
    config.RenderDevClsid(CTarnConfig::windowDevice, &kJackRecorderClass);
    config.PickAperture(CPoint(2, 2));
  }
  ~JackViewFixture() override {
    if (frame) frame->DestroyWindow();
  }

  void SetUp() override {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTarnView);
    context.m_pCurrentDoc = &doc;
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "jacks", WS_OVERLAPPEDWINDOW, CRect(0, 0, kSize, kSize), nullptr, &context));
    frame->InitialUpdateFrame(&doc, FALSE);
    view = dynamic_cast<CTarnView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ClientSize(), CSize(kSize, kSize));
  }

  // A mouse at pixel (x, y), prepared by the view with its ray and frustum.
  CTarnMouse Mouse(int x, int y) const {
    CTarnMouse mouse{CPoint(x, y)};
    view->PrepareMouse(mouse, CTarnMouse::kRay | CTarnMouse::kFrustum);
    return mouse;
  }
  // The pixel whose ray passes through world (x, ., z): x to the right, z
  // down the screen.
  static CPoint PixelAt(float x, float z) {
    return CPoint(static_cast<int>(std::lround(kSize / 2 + x / kPixel)),
                  static_cast<int>(std::lround(kSize / 2 + z / kPixel)));
  }

  tarn_test::CallRecorder* Device() const {
    IRenderDevX* device = nullptr;
    view->RenderDev(nullptr, &device);
    if (!device) return nullptr;
    device->Release();
    return static_cast<tarn_test::CallRecorder*>(device);
  }

  JackDoc doc;
  CFrameWnd* frame = nullptr;
  CTarnView* view = nullptr;
};

// A transform from its four rows, each (x, y, z); column 3 as the identity's.
inline CXfm4x4f Rows(const CPoint3f& r0, const CPoint3f& r1, const CPoint3f& r2, const CPoint3f& t) {
  CXfm4x4f m;
  m[0] = CPoint4f(r0.x, r0.y, r0.z, 0);
  m[1] = CPoint4f(r1.x, r1.y, r1.z, 0);
  m[2] = CPoint4f(r2.x, r2.y, r2.z, 0);
  m[3] = CPoint4f(t.x, t.y, t.z, 1);
  return m;
}

inline CXfm4x4f Translation(float x, float y, float z) {
  CXfm4x4f m;
  m.Translate(x, y, z);
  return m;
}

inline ::testing::AssertionResult XfmNear(const CXfm4x4f& actual, const CXfm4x4f& expected, float tolerance = 1e-4f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const float a = actual[r][c], e = expected[r][c];
      if (!(std::fabs(a - e) <= tolerance))
        return ::testing::AssertionFailure() << "element [" << r << "][" << c << "] is " << a << ", expected " << e;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace scp3d_test
