// Pictures drawn by the OpenGL device into a bitmap, checked pixel by pixel:
// background, faces lit and unlit, outlines, point and line sizes, the three
// projections, clipped lines, grids and depth buffering.
#include <GL/gl.h>

#include <cmath>

#include "gl_fixture.h"
#include "tarn/grid.h"
#include "tarn/light.h"

namespace {

using tgl_test::BitmapScene;
using tgl_test::FlatFaces;

// Sums the three channels, so the result runs from 0 for black to 765 for white.
int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// GoogleTest builds a new fixture for each test, so a test may change the camera, the options or
// the device without affecting the next one.
class Picture : public BitmapScene {};

TEST_F(Picture, BackgroundAndAnUnlitFaceInItsColour) {
  // An ASSERT inside Begin() returns from Begin() alone; this wrapper is what stops the test when
  // a step in there fails.
  ASSERT_NO_FATAL_FAILURE(Begin(CRGBf(0.0f, 0.0f, 1.0f)));
  CTarnMaterial m;
  FlatFaces(m, CRGBf(1.0f, 0.0f, 0.0f));
  ASSERT_EQ(device->SetMaterial(&m), S_OK);
  Square(0, 0, 1.0f);
  ASSERT_NO_FATAL_FAILURE(End());
  const POINT centre = PixelOf(OnPlane(0, 0));
  EXPECT_EQ(At(centre.x, centre.y), RGB(255, 0, 0));
  // At 6.4 pixels per unit the square reaches about 6 pixels from the centre (32, 24), so both
  // points near the corners show only background.
  EXPECT_EQ(At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(At(kWidth - 2, kHeight - 2), RGB(0, 0, 255));
}

TEST_F(Picture, LitShadingFollowsTheLightsDirection) {
  device->Options(RDX_OPT_DEPTH | RDX_OPT_LIGHTING);
  // A light shines along its frame's +x axis: turn x onto the viewing
  // direction (head-on) or onto the side vector (grazing).
  const CUnitV3f& s = camera.Side();
  const CUnitV3f& u = camera.Up();
  const CUnitV3f& e = camera.Eye();
  const CXfm4x4f headOn = HeadOnFrame();
  CXfm4x4f grazing;
  // The light's +x axis falls on the side vector, at right angles to the face's normal, so its
  // direct part adds nothing and the ambient part is left.
  grazing[0] = CPoint4f(s.x, s.y, s.z, 0);
  grazing[1] = CPoint4f(u.x, u.y, u.z, 0);
  grazing[2] = CPoint4f(-e.x, -e.y, -e.z, 0);
  const CUnitV3f towardEye(-e.x, -e.y, -e.z);
  int brightness[2] = {0, 0};
  const CXfm4x4f* frames[2] = {&headOn, &grazing};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    CTarnMaterial m;
    m.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit);
    m.FaceColor(CRGBf(1, 0, 0));  // not used when lit
    ASSERT_EQ(device->SetMaterial(&m), S_OK);
    CTarnLight light;
    // The frame applies only while the light is added. It is popped before Square(), whose points
    // are already in world coordinates and would otherwise be turned as well.
    ASSERT_EQ(device->PushXfm(), S_OK);
    ASSERT_EQ(device->ConcatXfm(frames[i]), S_OK);
    ASSERT_EQ(device->AddLight(&light), S_OK);
    ASSERT_EQ(device->PopXfm(), S_OK);
    Square(0, 0, 2.0f, 0.0f, &towardEye);
    ASSERT_NO_FATAL_FAILURE(End());
    // The pixels may be looked up only after End(), which fills the vector At() reads.
    const POINT centre = PixelOf(OnPlane(0, 0));
    const COLORREF c = At(centre.x, centre.y);
    EXPECT_EQ(GetRValue(c), GetGValue(c)) << "grey material, white light: not the face colour";
    brightness[i] = Brightness(c);
  }
  EXPECT_GT(brightness[0], brightness[1] + 100);
  EXPECT_GT(brightness[1], 0) << "the ambient part remains";
}

TEST_F(Picture, FaceStyleFillsAndThenOutlines) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnMaterial m;
  m.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFaceEdges);
  m.FaceColor(CRGBf(0, 1, 0));
  m.LineColor(CRGBf(1, 1, 1));
  ASSERT_EQ(device->SetMaterial(&m), S_OK);
  Square(0, 0, 2.0f);
  ASSERT_NO_FATAL_FAILURE(End());
  const POINT centre = PixelOf(OnPlane(0, 0));
  const POINT edge = PixelOf(OnPlane(-2.0f, 0));
  EXPECT_EQ(At(centre.x, centre.y), RGB(0, 255, 0));
  bool outlined = false;
  // The left edge falls at (-2 / 10 + 0.5) * 64 = 19.2, so columns 18 to 20 are searched and the
  // line may be rasterized one pixel to either side.
  for (int dx = -1; dx <= 1; ++dx) outlined = outlined || At(edge.x + dx, edge.y) == RGB(255, 255, 255);
  EXPECT_TRUE(outlined) << "the outline is drawn over the fill at the left edge";
}

TEST_F(Picture, PointSizeAndLineWidthAreScaledByTheAttachScale) {
  // SetUp attached its device without a scale, so a second one is attached to the same bitmap. The
  // member must hold the new pointer, since TearDown releases whatever it finds there.
  device->Release();
  device = TarnConfig->RenderDev(3, 0);
  RenderDevAttach a;
  a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP | RDX_ATTACH_SCALE;
  a.kind = RDX_KIND_BITMAP;
  a.bitmap = bitmap;
  a.scale = 3.0f;
  ASSERT_EQ(device->Attach(&a), S_OK);
  const RECT viewport{0, 0, kWidth, kHeight};
  device->Viewport(&viewport);
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnMaterial m;
  m.PointSize(2.0f);
  m.LineWidth(2.0f);
  m.PointColor(CRGBf(1, 1, 0));
  m.LineColor(CRGBf(0, 1, 1));
  ASSERT_EQ(device->SetMaterial(&m), S_OK);
  // The point lands at column 16 and the line at column 38. Both cross row 24, but 6 pixels wide
  // they stay apart, and their colours tell them apart in the count.
  const CPoint3f point = OnPlane(-2.5f, 0);
  const CPoint3f* points[1] = {&point};
  ASSERT_EQ(device->Points(1, points, nullptr), S_OK);
  const CPoint3f ends[2] = {OnPlane(1.0f, -1.5f), OnPlane(1.0f, 1.5f)};  // a vertical line
  const CPoint3f* line[2] = {&ends[0], &ends[1]};
  ASSERT_EQ(device->Polyline(2, line, nullptr), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  // Counts the pixels of exactly this colour in the whole row of `at`, whether or not they touch;
  // a blended pixel would not count.
  auto runLength = [&](POINT at, COLORREF c) {
    int n = 0;
    for (int x = 0; x < kWidth; ++x) n += At(x, at.y) == c;
    return n;
  };
  EXPECT_EQ(runLength(PixelOf(point), RGB(255, 255, 0)), 6) << "point size 2 x 3";
  EXPECT_EQ(runLength(PixelOf(OnPlane(1.0f, 0)), RGB(0, 255, 255)), 6) << "line width 2 x 3";
}

// The three projections put a point of the target's plane at the same pixel;
// off that plane perspective magnifies and oblique shears.
TEST_F(Picture, ProjectionsPlaceAKnownPoint) {
  // The first three markers lie in the target's plane; the last two lie 2 units nearer than the
  // target, still inside the hither and yon limits of -4 and 4.
  struct Case {
    DWORD type;
    float alongView;  // distance of the marker beyond the target
  } cases[] = {{0x00010000, 0.0f}, {0x00000040, 0.0f}, {0x04000000, 0.0f},
               {0x00000040, -2.0f}, {0x04000000, -2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    camera.CamType(c.type);
    camera.Width(10.0f);
    camera.Aspect(static_cast<float>(kHeight) / kWidth);
    camera.Hither(-4.0f);
    camera.Yon(4.0f);
    camera.EyeDistance(10.0f);
    camera.SkewX(CAngle(2, 0.0f));
    camera.SkewY(CAngle(2, 30.0f));
    // Stops here if the camera did not take the type, as the expected place below is worked out
    // from c.type.
    ASSERT_NE(camera.Projection() & c.type, 0u);
    ASSERT_NO_FATAL_FAILURE(Begin());
    CTarnMaterial m;
    FlatFaces(m, CRGBf(1, 1, 1));
    device->SetMaterial(&m);
    const float ex = 2.0f, ey = 1.0f, r = 0.3f;
    Square(ex, ey, r, c.alongView);
    ASSERT_NO_FATAL_FAILURE(End());
    // Expected eye offsets of the marker's centre.
    float x = ex, y = ey;
    if (c.alongView != 0.0f && (c.type & CTarnCamera::kPerspective)) {
      const float d = camera.EyeDistance();
      // With d = 10 and alongView = -2, x becomes 2 * 10 / 8 = 2.5, which moves the marker from
      // column 44 to column 48.
      x = ex * d / (d + c.alongView);
      y = ey * d / (d + c.alongView);
    } else if (c.alongView != 0.0f && (c.type & CTarnCamera::kOblique)) {
      // Eye z is minus the distance along the view; x takes -tan(skew y) of it.
      x = ex - std::tan(camera.SkewY().Get(1)) * -c.alongView;
      y = ey - std::tan(camera.SkewX().Get(1)) * -c.alongView;
    }
    const POINT p = PixelOf(OnPlane(x, y));
    // The marker reaches only about 2 pixels from its centre, so a larger error in the expected
    // place finds background.
    EXPECT_EQ(At(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
    if (c.alongView != 0.0f) {
      const POINT flat = PixelOf(OnPlane(ex, ey));
      EXPECT_GE(std::abs(flat.x - p.x), 2) << "moved off the unprojected place";
    }
  }
}

TEST_F(Picture, LinesAreClippedToTheViewVolume) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnMaterial m;
  m.LineColor(CRGBf(1, 0, 1));
  device->SetMaterial(&m);
  // A whole line through the volume along the side vector, and a half-line
  // starting outside (beyond the far plane) running parallel to it.
  const CLine3f across(OnPlane(0, 0), camera.Side());
  // The start is 50 beyond the target while the far plane is at 10, and the direction keeps that
  // depth, so no part of the half-line enters the volume.
  const CLine3f outside(OnPlane(0, 1.0f, 50.0f), camera.Side());
  const CLine3f* lines[1] = {&across};
  const CLine3f* half[1] = {&outside};
  ASSERT_EQ(device->Lines(1, lines), S_OK);
  ASSERT_EQ(device->Halflines(1, half), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  const POINT row = PixelOf(OnPlane(0, 0));
  EXPECT_EQ(At(0, row.y), RGB(255, 0, 255));
  EXPECT_EQ(At(kWidth - 1, row.y), RGB(255, 0, 255));
  const POINT other = PixelOf(OnPlane(0, 1.0f));
  // This row is 17 and the whole line lies in row 24, so a coloured pixel here could come only
  // from the half-line.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, other.y), RGB(0, 0, 0)) << x;
}

TEST_F(Picture, GridDrawsItsAxesInTheAxisMaterialAndItsPlaneLines) {
  camera.CamType(0x00010000);
  camera.Elevation(CAngle(2, 90.0f));  // looking down onto the xy plane
  camera.Width(4.0f);
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnGrid grid;
  void* pos = nullptr;
  CTarnGridPlane* xy = grid.GridPlaneNext(pos);  // the active plane
  // Adds the minor lines to the attributes already set; the cast is needed because the OR yields
  // an int.
  xy->Attr(static_cast<WORD>(xy->Attr() | CTarnGridPlane::kMinorLines));
  xy->TarnRelease();
  CTarnMaterial axis, major, minor;
  axis.LineColor(CRGBf(1, 0, 0));
  major.LineColor(CRGBf(0, 1, 0));
  minor.LineColor(CRGBf(0, 0, 1));
  ASSERT_EQ(device->Grid(&grid, 1.0f, &axis, &major, &minor), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  int red = 0, green = 0, blue = 0;
  // Only exact colours are counted, so the background and any blended pixel fall in none of the
  // three sums.
  for (COLORREF c : pixels) {
    red += c == RGB(255, 0, 0);
    green += c == RGB(0, 255, 0);
    blue += c == RGB(0, 0, 255);
  }
  EXPECT_GT(red, 20) << "axes and octahedron";
  EXPECT_GT(green, 20) << "major lines";
  EXPECT_GT(blue, 20) << "minor lines";
  // The axes drawing leaves the material as it was.
  EXPECT_GT(green + blue, red);
}

TEST_F(Picture, DepthBufferingHidesTheFartherPolygon) {
  // The drawing order is the same in both passes: with depth buffering the nearer red square
  // survives, without it the green one drawn last covers it.
  for (bool depth : {true, false}) {
    SCOPED_TRACE(depth);
    device->Options(depth ? RDX_OPT_DEPTH : 0);
    ASSERT_NO_FATAL_FAILURE(Begin());
    CTarnMaterial nearer, farther;
    FlatFaces(nearer, CRGBf(1, 0, 0));
    FlatFaces(farther, CRGBf(0, 1, 0));
    device->SetMaterial(&nearer);
    // A negative alongView lies on the viewer's side of the target, so this square is 2 units in
    // front of the other.
    Square(0, 0, 1.0f, -1.0f);
    device->SetMaterial(&farther);
    Square(0, 0, 1.0f, 1.0f);  // drawn last, behind
    ASSERT_NO_FATAL_FAILURE(End());
    const POINT centre = PixelOf(OnPlane(0, 0));
    EXPECT_EQ(At(centre.x, centre.y), depth ? RGB(255, 0, 0) : RGB(0, 255, 0));
  }
}

}  // namespace
