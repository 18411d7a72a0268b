// Test helpers for the OpenGL device: a registry of the test's own that names
// the device module the build made (TARN_TGL_RDEV), a device made by the
// configuration for a kind, and a bitmap picture with its pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/camera.h"
#include "tarn/config.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"

#ifndef TARN_TGL_RDEV
#error "the test target defines TARN_TGL_RDEV as the path of the OpenGL device module"
#endif

namespace tgl_test {

class DeviceRegistry {
 public:
  DeviceRegistry() : file_("opengl-device-registry") {
    if (const char* old = std::getenv("TARN_REGISTRY")) old_ = old;
    std::ofstream out(file_.path());
    out << "CLSID\\{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32 = " << TARN_TGL_RDEV << "\n";
    ::setenv("TARN_REGISTRY", file_.c_str(), 1);
  }
  ~DeviceRegistry() {
    if (old_) {
      ::setenv("TARN_REGISTRY", old_->c_str(), 1);
    } else {
      ::unsetenv("TARN_REGISTRY");
    }
  }
  DeviceRegistry(const DeviceRegistry&) = delete;
  DeviceRegistry& operator=(const DeviceRegistry&) = delete;

 private:
  tarn_test::TempPath file_;
  std::optional<std::string> old_;
};

// A 32-bit bitmap's pixels, top-down, as COLORREF values.
inline std::vector<COLORREF> ReadPixels(HBITMAP bitmap, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<BYTE> bits(static_cast<size_t>(w * h * 4));
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS), h);
  ReleaseDC(nullptr, screen);
  std::vector<COLORREF> pixels(static_cast<size_t>(w * h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = RGB(bits[i * 4 + 2], bits[i * 4 + 1], bits[i * 4]);
  return pixels;
}

// The device attached to a bitmap of w x h, with a camera looking at the
// origin; Begin() starts a picture and a scene, End() finishes them and reads
// the pixels.
class BitmapScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    device = TarnConfig->RenderDev(3, 0);
    ASSERT_NE(device, nullptr);
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    RenderDevAttach a;
    a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
    a.kind = RDX_KIND_BITMAP;
    a.bitmap = bitmap;
    ASSERT_EQ(device->Attach(&a), S_OK);
    const RECT viewport{0, 0, kWidth, kHeight};
    ASSERT_EQ(device->Viewport(&viewport), S_OK);
    device->Options(RDX_OPT_DEPTH);
    camera.Width(10.0f);
    camera.Aspect(static_cast<float>(kHeight) / kWidth);
    camera.Hither(-10.0f);
    camera.Yon(10.0f);
  }
  void TearDown() override {
    if (device) device->Release();
    DeleteObject(bitmap);
  }

  void Begin(const CRGBf& background = CRGBf(0, 0, 0)) {
    ASSERT_EQ(device->BeginUpdate(&updateKey, 1, 1, 0), S_OK);
    ASSERT_EQ(device->Clear(&background), S_OK);
    ASSERT_EQ(device->Camera(&camera, axisMap), S_OK);
    ASSERT_EQ(device->BeginDraw(&drawKey), S_OK);
  }
  void End() {
    ASSERT_EQ(device->EndDraw(drawKey), S_OK);
    ASSERT_EQ(device->EndUpdate(updateKey), S_OK);
    pixels = ReadPixels(bitmap, kWidth, kHeight);
  }
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * kWidth + x)]; }

  // Where a world point on the target's plane lands, by the camera's own vectors.
  POINT PixelOf(const CPoint3f& p) const {
    const CPoint3f& t = camera.Target();
    const CUnitV3f& s = camera.Side();
    const CUnitV3f& u = camera.Up();
    const float dx = p.x - t.x, dy = p.y - t.y, dz = p.z - t.z;
    const float ex = dx * s.x + dy * s.y + dz * s.z;
    const float ey = dx * u.x + dy * u.y + dz * u.z;
    const float w = camera.Width();
    const float h = w * camera.Aspect();
    return {static_cast<LONG>((ex / w + 0.5f) * kWidth), static_cast<LONG>((0.5f - ey / h) * kHeight)};
  }

  // A point on the target's plane at eye offsets (ex, ey).
  CPoint3f OnPlane(float ex, float ey, float alongView = 0.0f) const {
    const CPoint3f& t = camera.Target();
    const CUnitV3f& s = camera.Side();
    const CUnitV3f& u = camera.Up();
    const CUnitV3f& e = camera.Eye();
    return {t.x + ex * s.x + ey * u.x + alongView * e.x, t.y + ex * s.y + ey * u.y + alongView * e.y,
            t.z + ex * s.z + ey * u.z + alongView * e.z};
  }

  // The frame of a light shining head-on: a light shines along its frame's
  // +x axis, which this frame turns onto the viewing direction.
  CXfm4x4f HeadOnFrame() const {
    const CUnitV3f& s = camera.Side();
    const CUnitV3f& u = camera.Up();
    const CUnitV3f& e = camera.Eye();
    CXfm4x4f frame;
    frame[0] = CPoint4f(e.x, e.y, e.z, 0);
    frame[1] = CPoint4f(u.x, u.y, u.z, 0);
    frame[2] = CPoint4f(s.x, s.y, s.z, 0);
    return frame;
  }

  // A square of half-size r about eye offsets (cx, cy), `alongView` beyond the target.
  void Square(float cx, float cy, float r, float alongView = 0.0f, const CUnitV3f* normal = nullptr) {
    const CPoint3f p[4] = {OnPlane(cx - r, cy - r, alongView), OnPlane(cx + r, cy - r, alongView),
                           OnPlane(cx + r, cy + r, alongView), OnPlane(cx - r, cy + r, alongView)};
    const CPoint3f* pts[4] = {&p[0], &p[1], &p[2], &p[3]};
    const CUnitV3f* normals[4] = {normal, normal, normal, normal};
    EXPECT_EQ(device->Polygon(4, pts, nullptr, normal ? normals : nullptr, nullptr), S_OK);
  }

  plat::headless::Scope headless;
  DeviceRegistry registry;
  IRenderDevX* device = nullptr;
  HBITMAP bitmap = nullptr;
  CTarnCamera camera;
  CUnitV3f axisMap[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // given to Camera by Begin
  DWORD updateKey = 0;
  DWORD drawKey = 0;
  std::vector<COLORREF> pixels;
};

// A material drawn only as faces of one colour, unlit.
inline void FlatFaces(CTarnMaterial& m, const CRGBf& colour) {
  m.FaceStyle(CTarnMaterial::kFacesFilled);
  m.FaceColor(colour);
}

}  // namespace tgl_test
