// Drawing paths of the OpenGL device checked in the picture or in the
// OpenGL state they leave: an axis map other than the identity, colours and
// normals per vertex, the ambient, local and spot lights, and the limits of a
// grid plane.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gl_fixture.h"
#include "tarn/grid.h"
#include "tarn/light.h"

namespace {

using tgl_test::BitmapScene;
using tgl_test::FlatFaces;

class DrawingPath : public BitmapScene {};

// The axis map turns the data before the camera sees it: a square drawn at
// a data point shows where the mapped point would show without a map.
TEST_F(DrawingPath, AnAxisMapTurnsTheDataIntoTheWorld) {
  const CUnitV3f s = camera.Side(), u = camera.Up(), e = camera.Eye();
  // Side and up exchanged, eye kept: a map that is its own inverse.
  CXfm4x4f swap;
  swap[0] = CPoint4f(0, 0, 0, 0);
  swap[1] = CPoint4f(0, 0, 0, 0);
  swap[2] = CPoint4f(0, 0, 0, 0);
  const CUnitV3f basis[3] = {s, u, e};
  const CUnitV3f image[3] = {u, s, e};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float v = basis[0][i] * image[0][j] + basis[1][i] * image[1][j] + basis[2][i] * image[2][j];
      swap[i][j] = v;
    }
  for (int i = 0; i < 3; ++i) axisMap[i] = CUnitV3f(swap[i][0], swap[i][1], swap[i][2]);
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnMaterial m;
  FlatFaces(m, CRGBf(1, 1, 0));
  ASSERT_EQ(device->SetMaterial(&m), S_OK);
  Square(2.0f, 0.0f, 0.5f);  // along the side vector in the data
  ASSERT_NO_FATAL_FAILURE(End());
  const POINT mapped = PixelOf(OnPlane(0.0f, 2.0f));  // along the up vector in the world
  const POINT unmapped = PixelOf(OnPlane(2.0f, 0.0f));
  EXPECT_EQ(At(mapped.x, mapped.y), RGB(255, 255, 0));
  EXPECT_EQ(At(unmapped.x, unmapped.y), RGB(0, 0, 0));
}

// Colours given per vertex are the colours at the vertices, blended between.
TEST_F(DrawingPath, ColoursPerVertexAreBlendedAcrossTheFace) {
  device->Options(RDX_OPT_DEPTH | RDX_OPT_SMOOTH);
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnMaterial m;
  FlatFaces(m, CRGBf(1, 1, 1));
  m.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesSmooth);
  ASSERT_EQ(device->SetMaterial(&m), S_OK);
  const float r = 3.0f;
  const CPoint3f p[4] = {OnPlane(-r, -r), OnPlane(r, -r), OnPlane(r, r), OnPlane(-r, r)};
  const CRGBf c[4] = {CRGBf(1, 0, 0), CRGBf(0, 1, 0), CRGBf(0, 0, 1), CRGBf(1, 1, 0)};
  const CPoint3f* pts[4] = {&p[0], &p[1], &p[2], &p[3]};
  const CRGBf* cols[4] = {&c[0], &c[1], &c[2], &c[3]};
  ASSERT_EQ(device->Polygon(4, pts, cols, nullptr, nullptr), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  const float in = r * 0.9f;
  const struct {
    float x, y;
    int channel;  // 0 red, 1 green, 2 blue: the strongest one near the corner
  } corners[] = {{-in, -in, 0}, {in, -in, 1}, {in, in, 2}};
  for (const auto& k : corners) {
    const POINT px = PixelOf(OnPlane(k.x, k.y));
    const COLORREF got = At(px.x, px.y);
    const int v[3] = {GetRValue(got), GetGValue(got), GetBValue(got)};
    SCOPED_TRACE(k.channel);
    for (int ch = 0; ch < 3; ++ch) {
      if (ch != k.channel) {
        EXPECT_GT(v[k.channel], v[ch] + 100);
      }
    }
  }
  const POINT centre = PixelOf(OnPlane(0, 0));
  const COLORREF mid = At(centre.x, centre.y);
  // Between the corners the colours mix (how depends on how the face is cut
  // into triangles).
  const int mixed = (GetRValue(mid) > 60) + (GetGValue(mid) > 60) + (GetBValue(mid) > 60);
  EXPECT_GE(mixed, 2);
}

// Normals given per vertex shade each vertex by its own normal: the half
// whose normals face the light is the bright one.
TEST_F(DrawingPath, NormalsPerVertexShadeEachVertex) {
  device->Options(RDX_OPT_DEPTH | RDX_OPT_LIGHTING | RDX_OPT_SMOOTH);
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnMaterial m;
  m.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit | CTarnMaterial::kFacesSmooth);
  ASSERT_EQ(device->SetMaterial(&m), S_OK);
  const CUnitV3f& s = camera.Side();
  const CUnitV3f& e = camera.Eye();
  const CXfm4x4f headOn = HeadOnFrame();
  CTarnLight light;
  ASSERT_EQ(device->PushXfm(), S_OK);
  ASSERT_EQ(device->ConcatXfm(&headOn), S_OK);
  ASSERT_EQ(device->AddLight(&light), S_OK);
  ASSERT_EQ(device->PopXfm(), S_OK);
  const float r = 3.0f;
  const CPoint3f p[4] = {OnPlane(-r, -r), OnPlane(r, -r), OnPlane(r, r), OnPlane(-r, r)};
  const CUnitV3f facing(-e.x, -e.y, -e.z), grazing(s.x, s.y, s.z);
  // The left vertices face the light, the right ones take it edge-on.
  const CUnitV3f* normals[4] = {&facing, &grazing, &grazing, &facing};
  const CPoint3f* pts[4] = {&p[0], &p[1], &p[2], &p[3]};
  ASSERT_EQ(device->Polygon(4, pts, nullptr, normals, nullptr), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  const POINT left = PixelOf(OnPlane(-r * 0.9f, 0)), right = PixelOf(OnPlane(r * 0.9f, 0));
  const COLORREF l = At(left.x, left.y), rgt = At(right.x, right.y);
  EXPECT_GT(GetRValue(l), GetRValue(rgt) + 80) << "the vertices' own normals shade them";
}

// Ambient, local and spot lights set their OpenGL light as their type asks.
TEST_F(DrawingPath, AmbientLocalAndSpotLightsSetTheirOpenGLLight) {
  struct Case {
    WORD type;
    GLfloat cutoff;
    GLfloat diffuseRed;  // the intensity 0.5 scaled by the dimmer 0.5
    GLfloat ambientRed;
  };
  const Case cases[] = {
      {CTarnLight::kAmbient, 180.0f, 0.0f, 0.25f},
      {CTarnLight::kLocal, 180.0f, 0.25f, 0.0f},
      {CTarnLight::kSpot, 30.0f + 10.0f / 2, 0.25f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_NO_FATAL_FAILURE(Begin());
    CTarnLight light;
    light.Type(c.type);
    light.Intensity(CRGBf(0.5f, 0.5f, 0.5f));
    light.Dimmer(0.5f);
    light.SpotCutoff(CAngle(CAngle::degrees, 30.0f));
    light.SpotFade(CAngle(CAngle::degrees, 10.0f));
    light.SpotExp(2.0f);
    light.LinearAtten(0.125f);
    light.QuadraticAtten(0.0625f);
    ASSERT_EQ(device->AddLight(&light), S_OK);
    GLfloat diffuse[4], ambient[4], cutoff = 0, linear = 0, quadratic = 0, exponent = 0, direction[3] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
    glGetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, &quadratic);
    glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, &exponent);
    glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FLOAT_EQ(diffuse[0], c.diffuseRed);
    EXPECT_FLOAT_EQ(ambient[0], c.ambientRed);
    EXPECT_FLOAT_EQ(cutoff, c.cutoff);
    if (c.type != CTarnLight::kAmbient) {
      EXPECT_FLOAT_EQ(linear, 0.125f);
      EXPECT_FLOAT_EQ(quadratic, 0.0625f);
    }
    if (c.type == CTarnLight::kSpot) {
      EXPECT_FLOAT_EQ(exponent, 2.0f);
    }
    ASSERT_NO_FATAL_FAILURE(End());
  }
}

// A grid plane's limits narrow its lines to the rectangle they bound.
TEST_F(DrawingPath, GridPlaneLimitsNarrowItsLines) {
  camera.CamType(0x00010000);
  camera.Elevation(CAngle(2, 90.0f));  // looking down onto the xy plane
  camera.Width(4.0f);
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnGrid grid;
  void* pos = nullptr;
  CTarnGridPlane* xy = grid.GridPlaneNext(pos);  // the active plane
  xy->Attr(static_cast<WORD>(xy->Attr() | CTarnGridPlane::kMinorLines));
  xy->MinX(-0.5f);
  xy->MaxX(0.75f);
  xy->MinY(-0.25f);
  xy->MaxY(0.5f);
  xy->TarnRelease();
  CTarnMaterial axis, major, minor;
  axis.LineColor(CRGBf(1, 0, 0));
  major.LineColor(CRGBf(0, 1, 0));
  minor.LineColor(CRGBf(0, 0, 1));
  ASSERT_EQ(device->Grid(&grid, 1.0f, &axis, &major, &minor), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  const POINT a = PixelOf(CPoint3f(-0.5f, -0.25f, 0)), b = PixelOf(CPoint3f(0.75f, 0.5f, 0));
  const LONG left = std::min(a.x, b.x) - 1, right = std::max(a.x, b.x) + 1;
  const LONG top = std::min(a.y, b.y) - 1, bottom = std::max(a.y, b.y) + 1;
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = At(x, y);
      if (c != RGB(0, 255, 0) && c != RGB(0, 0, 255)) continue;
      const bool in = x >= left && x <= right && y >= top && y <= bottom;
      (in ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0) << "grid lines beyond the plane's limits";
}

}  // namespace
