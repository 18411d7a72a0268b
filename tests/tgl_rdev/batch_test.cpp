// The OpenGL device's two drawing paths, the vertex batch and the
// immediate-mode calls (RDX_OPT_IMMEDIATE), compared pixel for pixel on a
// set of scenes: lit and unlit, smooth and flat, triangles and
// quadrilaterals, outlines and vertices over their faces with and without
// depth buffering, points and polylines, colours per vertex ending early,
// normals left current from an earlier primitive, mixed materials,
// transforms and lights changed mid-batch, a grid, primitives larger than a
// batch, and degenerate ones.
#include <cmath>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "tarn/grid.h"
#include "tarn/light.h"

namespace {

using tgl_test::DeviceRegistry;
using tgl_test::ReadPixels;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr DWORD kAll = RDX_OPT_DEPTH | RDX_OPT_SMOOTH | RDX_OPT_LIGHTING;

// A scene drawn into a bitmap through a device made by the configuration.
class Painter {
 public:
  IRenderDevX* device = nullptr;
  CTarnCamera camera;

  // A point at eye offsets (x, y) from the target, `z` toward the eye.
  CPoint3f At(float x, float y, float z = 0.0f) const {
    const CPoint3f& t = camera.Target();
    const CUnitV3f &s = camera.Side(), &u = camera.Up(), &e = camera.Eye();
    return {t.x + x * s.x + y * u.x - z * e.x, t.y + x * s.y + y * u.y - z * e.y, t.z + x * s.z + y * u.z - z * e.z};
  }
  // A direction at eye offsets, leaning toward the eye.
  CUnitV3f Toward(float x, float y) const {
    const CUnitV3f &s = camera.Side(), &u = camera.Up(), &e = camera.Eye();
    CUnitV3f v(x * s.x + y * u.x - e.x, x * s.y + y * u.y - e.y, x * s.z + y * u.z - e.z);
    v.Normalize();
    return v;
  }

  // A quadrilateral about (cx, cy) of half-size r, tilted in depth, with
  // `colourCount` colours (0: no array) and normals when asked.
  void Quad(float cx, float cy, float r, float z, int colourCount = 0, bool normals = false) const {
    const CPoint3f p[4] = {At(cx - r, cy - r, z), At(cx + r, cy - r, z + 0.3f * r), At(cx + r, cy + r, z),
                           At(cx - r, cy + r, z - 0.3f * r)};
    const CRGBf c[4] = {{1, 0.2f, 0.1f}, {0.1f, 0.9f, 0.3f}, {0.2f, 0.3f, 1}, {0.9f, 0.9f, 0.1f}};
    const CUnitV3f n[4] = {Toward(-0.4f, -0.3f), Toward(0.5f, -0.2f), Toward(0.3f, 0.6f), Toward(-0.2f, 0.4f)};
    const CPoint3f* pts[4] = {&p[0], &p[1], &p[2], &p[3]};
    const CRGBf* cols[4] = {};
    for (int i = 0; i < colourCount && i < 4; ++i) cols[i] = &c[i];
    const CUnitV3f* nrm[4] = {&n[0], &n[1], &n[2], &n[3]};
    EXPECT_EQ(device->Polygon(4, pts, colourCount ? cols : nullptr, normals ? nrm : nullptr, nullptr), S_OK);
  }

  // A light shining from the upper left front.
  void Light(WORD type = CTarnLight::kDirectional, const wchar_t* name = L"key") const {
    CTarnLight light;
    light.Name(name);
    light.Type(type);
    const CUnitV3f d = Toward(0.5f, -0.4f);
    CXfm4x4f frame;
    frame[0] = CPoint4f(d.x, d.y, d.z, 0);
    const CPoint3f at = At(-3.0f, 3.0f, 4.0f);
    frame[3] = CPoint4f(at.x, at.y, at.z, 1);
    EXPECT_EQ(device->PushXfm(), S_OK);
    EXPECT_EQ(device->ConcatXfm(&frame), S_OK);
    EXPECT_EQ(device->AddLight(&light), S_OK);
    EXPECT_EQ(device->PopXfm(), S_OK);
  }
};

void Style(CTarnMaterial& m, WORD faceStyle, const CRGBf& face, WORD lineStyle = 0) {
  m.FaceStyle(faceStyle);
  m.FaceColor(face);
  m.LineColor(CRGBf(1, 1, 1));
  m.PointColor(CRGBf(0, 1, 1));
  m.LineStyle(lineStyle);
  m.LineWidth(2.0f);
  m.PointSize(3.0f);
}

constexpr WORD kFill = CTarnMaterial::kFacesFilled;
constexpr WORD kLit = CTarnMaterial::kFacesLit;
constexpr WORD kSmooth = CTarnMaterial::kFacesSmooth;
constexpr WORD kEdges = CTarnMaterial::kFaceEdges;
constexpr WORD kVertices = CTarnMaterial::kFacePoints;

// A field of quads, one Polygon call each.
void QuadField(const Painter& p, int colourCount, bool normals) {
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 7; ++col)
      p.Quad(-4.2f + 1.4f * col, -2.8f + 1.4f * row, 0.62f, 0.1f * (row - col), colourCount, normals);
}

void LitSmooth(const Painter& p) {
  p.Light();
  CTarnMaterial m;
  Style(m, kFill | kLit | kSmooth, CRGBf(1, 0, 0));
  p.device->SetMaterial(&m);
  QuadField(p, 0, true);
}

void LitFlatWithLocalLight(const Painter& p) {
  p.Light(CTarnLight::kLocal, L"bulb");
  CTarnMaterial m;
  Style(m, kFill | kLit, CRGBf(1, 0, 0));
  p.device->SetMaterial(&m);
  QuadField(p, 0, true);
}

// Colours for all four vertices, for the first two (the rest keep the
// second), none (the face colour), smooth and flat in turn.
void UnlitColoursPerVertex(const Painter& p) {
  CTarnMaterial smooth;
  Style(smooth, kFill | kSmooth, CRGBf(0.5f, 0.5f, 0.5f));
  CTarnMaterial flat;
  Style(flat, kFill, CRGBf(0.8f, 0.4f, 0.2f));
  for (int i = 0; i < 12; ++i) {
    if (i % 4 == 0) p.device->SetMaterial(i % 8 ? &flat : &smooth);
    p.Quad(-4.0f + 1.6f * (i % 6), i < 6 ? -1.5f : 1.5f, 0.7f, 0.0f, (i % 3) * 2, false);
  }
}

// Triangles, unlit with a colour per vertex and lit with a normal per
// vertex, smooth and flat in turn.
void Triangles(const Painter& p) {
  p.Light();
  const CRGBf c[3] = {{1, 0.2f, 0.1f}, {0.1f, 0.9f, 0.3f}, {0.2f, 0.3f, 1}};
  const CRGBf* cols[3] = {&c[0], &c[1], &c[2]};
  const WORD styles[4] = {kFill | kSmooth, kFill, kFill | kLit | kSmooth, kFill | kLit};
  for (int i = 0; i < 12; ++i) {
    if (i % 3 == 0) {
      CTarnMaterial m;
      Style(m, styles[i / 3], CRGBf(0.8f, 0.4f, 0.2f));
      p.device->SetMaterial(&m);
    }
    const float x = -4.2f + 0.75f * static_cast<float>(i), y = i % 2 ? 1.2f : -1.2f;
    const CPoint3f v[3] = {p.At(x - 1.1f, y - 1.3f, 0.1f), p.At(x + 1.2f, y - 0.9f, -0.2f), p.At(x, y + 1.4f, 0.3f)};
    const CUnitV3f n[3] = {p.Toward(-0.5f, -0.3f), p.Toward(0.6f, -0.1f), p.Toward(0.1f, 0.7f)};
    const CPoint3f* pts[3] = {&v[0], &v[1], &v[2]};
    const CUnitV3f* nrm[3] = {&n[0], &n[1], &n[2]};
    EXPECT_EQ(p.device->Polygon(3, pts, i < 6 ? cols : nullptr, i < 6 ? nullptr : nrm, nullptr), S_OK);
  }
}

// Faces, outlines and vertices, overlapping at different depths.
void OutlinesAndVertices(const Painter& p) {
  p.Light();
  CTarnMaterial lit;
  Style(lit, kFill | kEdges | kVertices | kLit | kSmooth, CRGBf(0.2f, 0.6f, 1));
  CTarnMaterial unlit;
  Style(unlit, kFill | kEdges | kVertices, CRGBf(1, 0.5f, 0));
  CTarnMaterial edgesOnly;
  Style(edgesOnly, kEdges | kVertices, CRGBf(1, 1, 0));
  const CTarnMaterial* materials[3] = {&lit, &unlit, &edgesOnly};
  for (int i = 0; i < 9; ++i) {
    if (i % 3 == 0) p.device->SetMaterial(materials[i / 3]);
    p.Quad(-3.0f + 0.9f * i, 0.4f * (i % 3) - 0.4f, 1.2f, 0.2f * (i % 4), i % 3 == 1 ? 4 : 0, true);
  }
}

void PointsAndPolylines(const Painter& p) {
  CTarnMaterial lines;
  Style(lines, kFill, CRGBf(1, 1, 1), CTarnMaterial::kLinesSmooth);
  p.device->SetMaterial(&lines);
  std::vector<CPoint3f> pts;
  std::vector<CRGBf> cols;
  for (int i = 0; i < 40; ++i) {
    pts.push_back(p.At(-4.5f + 0.23f * i, 2.5f * std::sin(0.4f * i), 0.05f * i));
    cols.emplace_back(0.025f * i, 1.0f - 0.025f * i, 0.5f);
  }
  std::vector<const CPoint3f*> pp;
  std::vector<const CRGBf*> cp;
  for (size_t i = 0; i < pts.size(); ++i) {
    pp.push_back(&pts[i]);
    cp.push_back(&cols[i]);
  }
  p.device->Polyline(20, pp.data(), cp.data());
  cp[10] = nullptr;  // the colours end at the eleventh point
  p.device->Polyline(20, pp.data() + 20, cp.data() + 20);
  p.device->Polyline(40, pp.data(), cp.data());
  p.device->Points(40, pp.data(), nullptr);
  p.device->Points(40, pp.data(), cp.data());
}

// Lit polylines and polygons without normals take the normal the last
// normal-bearing primitive left current.
void NormalsLeftCurrent(const Painter& p) {
  p.Light();
  CTarnMaterial lit;
  Style(lit, kFill | kLit | kSmooth, CRGBf(1, 1, 1), CTarnMaterial::kLinesLit);
  p.device->SetMaterial(&lit);
  p.Quad(-3.0f, 1.5f, 0.8f, 0.0f, 0, true);
  p.Quad(-1.0f, 1.5f, 0.8f, 0.0f, 0, false);
  const CPoint3f a = p.At(-4, -1), b = p.At(4, -1.5f), c = p.At(4, -2.5f);
  const CPoint3f* line[3] = {&a, &b, &c};
  p.device->Polyline(3, line, nullptr);
  p.Quad(1.0f, 1.5f, 0.8f, 0.0f, 0, true);
  p.device->Polyline(3, line, nullptr);
  p.Quad(3.0f, 1.5f, 0.8f, 0.0f, 0, false);
}

// Materials set, pushed and popped, a transform changed, axes pushed with
// the other orientation, and a light added, all between primitives.
void MixedMaterialsAndTransforms(const Painter& p) {
  p.Light();
  CTarnMaterial red;
  Style(red, kFill | kLit | kSmooth, CRGBf(1, 0, 0));
  CTarnMaterial green;
  Style(green, kFill | kEdges, CRGBf(0, 1, 0));
  CTarnMaterial blue;
  Style(blue, kFill | kLit, CRGBf(0, 0, 1));
  blue.Diffuse(CRGBf(0.1f, 0.2f, 0.9f));
  p.device->SetMaterial(&red);
  p.Quad(-4, 2, 0.6f, 0, 0, true);
  p.Quad(-2.6f, 2, 0.6f, 0, 0, true);
  p.device->SetMaterial(&green);
  p.Quad(-1.2f, 2, 0.6f, 0, 3, false);
  p.device->PushMaterial(nullptr);
  p.Quad(0.2f, 2, 0.6f, 0, 0, false);
  p.device->PushMaterial(&blue);
  p.Quad(1.6f, 2, 0.6f, 0, 0, true);
  p.device->PopMaterial();
  p.Quad(3.0f, 2, 0.6f, 0, 0, false);
  p.device->PopMaterial();
  CXfm4x4f turn;
  turn.Rotate(2, CAngle(2, 17.0f));
  p.device->PushXfm();
  p.device->ConcatXfm(&turn);
  p.Quad(-3, -1, 0.7f, 0, 0, true);
  p.Quad(-1.5f, -1, 0.7f, 0, 2, true);
  CXfm4x4f shift;
  shift.Translate(0.3f, -0.2f, 0.1f);
  p.device->ConcatXfm(&shift);
  p.Quad(0, -1, 0.7f, 0, 0, true);
  p.device->PopXfm();
  const CUnitV3f axes[3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  p.device->PushAxes(axes, 1);
  p.Quad(1.5f, -1, 0.7f, 0, 0, true);
  p.device->PopXfm();
  p.Light(CTarnLight::kSpot, L"spot");
  p.Quad(3, -1, 0.7f, 0, 0, true);
  p.device->SetMaterial(&red);
  p.Quad(3, -2.5f, 0.7f, 0, 0, true);
}

void Grid(const Painter& p) {
  CTarnGrid grid;
  grid.Attr(CTarnGrid::kShowAxis | CTarnGrid::kShowPlanes);
  CTarnMaterial axis;
  Style(axis, kFill, CRGBf(1, 0, 0));
  CTarnMaterial major;
  Style(major, kFill, CRGBf(0.6f, 0.6f, 0.6f));
  CTarnMaterial minor;
  Style(minor, kFill, CRGBf(0.3f, 0.3f, 0.3f));
  p.device->Grid(&grid, 1.5f, &axis, &major, &minor);
  p.Quad(0, 0, 1.0f, 0.5f, 4, false);
}

// A filled polygon, a polyline and points of more vertices than one batch
// holds, between ordinary primitives. (The outline of such a polygon is
// another matter: below.)
void LargerThanABatch(const Painter& p) {
  CTarnMaterial m;
  Style(m, kFill | kSmooth, CRGBf(0.3f, 0.3f, 0.9f));
  CTarnMaterial edges;
  Style(edges, kFill | kEdges | kSmooth, CRGBf(0.3f, 0.3f, 0.9f));
  p.device->SetMaterial(&edges);
  p.Quad(-3, 2, 0.8f, 0, 4, false);
  p.device->SetMaterial(&m);
  constexpr int kCount = 70000;
  std::vector<CPoint3f> pts(kCount);
  std::vector<CRGBf> cols(kCount);
  std::vector<const CPoint3f*> pp(kCount);
  std::vector<const CRGBf*> cp(kCount);
  for (int i = 0; i < kCount; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kCount;
    pts[i] = p.At(2.0f * std::cos(a), 2.0f * std::sin(a) - 0.5f, 0.0f);
    cols[i] = CRGBf(0.5f + 0.5f * std::cos(a), 0.5f, 0.5f + 0.5f * std::sin(a));
    pp[i] = &pts[i];
    cp[i] = &cols[i];
  }
  p.device->Polygon(kCount, pp.data(), cp.data(), nullptr, nullptr);
  for (int i = 0; i < kCount; ++i) pts[i] = p.At(2.3f * std::cos(0.01f * i), 0.0002f * i - 7.0f, 0.5f);
  p.device->Polyline(kCount, pp.data(), nullptr);
  p.device->Points(kCount, pp.data(), cp.data());
  p.device->SetMaterial(&edges);
  p.Quad(3, 2, 0.8f, 0, 2, false);
}

// Polygons of one and two vertices, null points inside the arrays, empty calls.
void Degenerate(const Painter& p) {
  CTarnMaterial m;
  Style(m, kFill | kEdges | kVertices, CRGBf(0.9f, 0.2f, 0.6f));
  p.device->SetMaterial(&m);
  const CPoint3f a = p.At(-2, -2), b = p.At(2, -2), c = p.At(2, 2), d = p.At(-2, 2);
  const CRGBf red(1, 0, 0), blue(0, 0, 1);
  const CPoint3f* withHole[5] = {&a, nullptr, &b, &c, &d};
  const CRGBf* colours[5] = {&red, &blue, &red, &blue, &red};
  const CPoint3f* two[2] = {&a, &c};
  p.device->Polygon(1, two, nullptr, nullptr, nullptr);
  p.device->Polygon(2, two, colours, nullptr, nullptr);
  p.device->Polygon(0, two, nullptr, nullptr, nullptr);
  p.device->Polyline(1, two, nullptr);
  p.device->Polygon(5, withHole, colours, nullptr, nullptr);
  p.device->Polyline(5, withHole, colours);
  p.device->Points(5, withHole, colours);
}

// More outlined faces than OpenGL's immediate-mode buffer holds at once.
void ManyOutlined(const Painter& p) {
  CTarnMaterial m;
  Style(m, kFill | kEdges, CRGBf(0.3f, 0.3f, 0.9f));
  p.device->SetMaterial(&m);
  for (int row = 0; row < 30; ++row)
    for (int col = 0; col < 40; ++col) p.Quad(-4.8f + 0.25f * col, -3.6f + 0.25f * row, 0.12f, 0.0f, 4, true);
}

struct Scene {
  const char* name;
  DWORD options;
  void (*draw)(const Painter&);
};

const Scene kScenes[] = {
    {"lit smooth, normals per vertex", kAll, LitSmooth},
    {"lit flat, a local light", kAll, LitFlatWithLocalLight},
    {"lit materials with lighting off", RDX_OPT_DEPTH | RDX_OPT_SMOOTH, LitSmooth},
    {"unlit colours per vertex, smooth and flat", kAll, UnlitColoursPerVertex},
    {"triangles, smooth and flat", kAll, Triangles},
    {"outlines and vertices over faces", kAll, OutlinesAndVertices},
    {"outlines and vertices without depth buffering", RDX_OPT_SMOOTH | RDX_OPT_LIGHTING, OutlinesAndVertices},
    {"points and polylines with colours", kAll, PointsAndPolylines},
    {"normals left current", kAll, NormalsLeftCurrent},
    {"mixed materials, transforms and lights", kAll, MixedMaterialsAndTransforms},
    {"a grid", kAll, Grid},
    {"larger than a batch", kAll, LargerThanABatch},
    {"degenerate primitives", kAll, Degenerate},
    {"a field of outlined faces", kAll, ManyOutlined},
};

class DrawingPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    painter.device = TarnConfig->RenderDev(3, 0);
    ASSERT_NE(painter.device, nullptr);
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    RenderDevAttach a;
    a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
    a.kind = RDX_KIND_BITMAP;
    a.bitmap = bitmap;
    ASSERT_EQ(painter.device->Attach(&a), S_OK);
    const RECT viewport{0, 0, kWidth, kHeight};
    ASSERT_EQ(painter.device->Viewport(&viewport), S_OK);
    CTarnCamera& camera = painter.camera;
    camera.Width(10.0f);
    camera.Aspect(static_cast<float>(kHeight) / kWidth);
    camera.Hither(-10.0f);
    camera.Yon(10.0f);
  }
  void TearDown() override {
    if (painter.device) painter.device->Release();
    DeleteObject(bitmap);
  }

  std::vector<COLORREF> Draw(const Scene& scene, DWORD options) {
    IRenderDevX* device = painter.device;
    EXPECT_EQ(device->Options(options), options);
    DWORD update = 0, draw = 0;
    const CRGBf background(0.1f, 0.1f, 0.15f);
    EXPECT_EQ(device->BeginUpdate(&update, 1, 1, 0), S_OK);
    EXPECT_EQ(device->Clear(&background), S_OK);
    EXPECT_EQ(device->Camera(&painter.camera, axisMap), S_OK);
    EXPECT_EQ(device->BeginDraw(&draw), S_OK);
    scene.draw(painter);
    EXPECT_EQ(device->EndDraw(draw), S_OK);
    EXPECT_EQ(device->EndUpdate(update), S_OK);
    return ReadPixels(bitmap, kWidth, kHeight);
  }

  COLORREF Background() {
    static const COLORREF background = Draw(Scene{"nothing", kAll, [](const Painter&) {}}, kAll).front();
    return background;
  }

  plat::headless::Scope headless;
  DeviceRegistry registry;
  Painter painter;
  HBITMAP bitmap = nullptr;
  const CUnitV3f axisMap[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

TEST_F(DrawingPaths, BatchAndImmediateCallsDrawTheSamePixels) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    const std::vector<COLORREF> immediate = Draw(scene, scene.options | RDX_OPT_IMMEDIATE);
    const std::vector<COLORREF> batched = Draw(scene, scene.options);
    size_t drawn = 0, differing = 0;
    for (size_t i = 0; i < batched.size(); ++i) {
      drawn += immediate[i] != Background();
      differing += batched[i] != immediate[i];
    }
    EXPECT_GT(drawn, static_cast<size_t>(kWidth * kHeight / 50)) << "the scene draws something";
    EXPECT_EQ(differing, 0u);
  }
}

// A scene starts from whatever the previous one left current in OpenGL, in
// either path, and switching paths inside a scene keeps the pixels.
TEST_F(DrawingPaths, PathsSwitchedInsideAScene) {
  const Scene reference{"normals left current", kAll, NormalsLeftCurrent};
  const Scene switching{"switching", kAll, [](const Painter& p) {
                          p.device->Options(kAll | RDX_OPT_IMMEDIATE);
                          NormalsLeftCurrent(p);
                          p.device->Options(kAll);
                          p.Quad(2, -2, 0.8f, 0, 0, false);
                          p.device->Options(kAll | RDX_OPT_IMMEDIATE);
                          p.Quad(-2, -2, 0.8f, 0, 0, false);
                        }};
  const Scene plain{"plain", kAll, [](const Painter& p) {
                      NormalsLeftCurrent(p);
                      p.Quad(2, -2, 0.8f, 0, 0, false);
                      p.Quad(-2, -2, 0.8f, 0, 0, false);
                    }};
  Draw(reference, kAll);
  const std::vector<COLORREF> switched = Draw(switching, kAll);
  Draw(reference, kAll);
  const std::vector<COLORREF> batched = Draw(plain, kAll);
  Draw(reference, kAll);
  const std::vector<COLORREF> immediate = Draw(plain, kAll | RDX_OPT_IMMEDIATE);
  EXPECT_EQ(switched, immediate);
  EXPECT_EQ(batched, immediate);
}

// The outline of a polygon larger than OpenGL's immediate-mode buffer: the
// immediate-mode calls have it cut into pieces whose inner edges show as
// lines; from the batch's arrays it is one polygon, outlined at its border
// only.
TEST_F(DrawingPaths, TheOutlineOfALargePolygonIsItsBorderOnly) {
  const Scene outline{"outline", kAll, [](const Painter& p) {
                        CTarnMaterial m;
                        Style(m, kEdges, CRGBf(1, 1, 1));
                        p.device->SetMaterial(&m);
                        constexpr int kCount = 70000;
                        std::vector<CPoint3f> pts(kCount);
                        std::vector<const CPoint3f*> pp(kCount);
                        for (int i = 0; i < kCount; ++i) {
                          const float a = 6.2831853f * static_cast<float>(i) / kCount;
                          pts[i] = p.At(3.0f * std::cos(a), 3.0f * std::sin(a));
                          pp[i] = &pts[i];
                        }
                        p.device->Polygon(kCount, pp.data(), nullptr, nullptr, nullptr);
                      }};
  const std::vector<COLORREF> batched = Draw(outline, kAll);
  size_t border = 0, inside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (batched[static_cast<size_t>(y * kWidth + x)] == Background()) continue;
      // Pixels of the circle's radius of 3 (48 pixels) from the centre.
      const float r = std::hypot(x + 0.5f - kWidth / 2.0f, y + 0.5f - kHeight / 2.0f);
      (r > 44.0f ? border : inside) += 1;
    }
  }
  EXPECT_GT(border, 250u);
  EXPECT_EQ(inside, 0u);
}

TEST_F(DrawingPaths, TheImmediateOptionIsTheTopByte) {
  IRenderDevX* device = painter.device;
  EXPECT_EQ(device->SupportedOptions(0), kAll) << "batching by default";
  EXPECT_EQ(device->SupportedOptions(0xFF000000), RDX_OPT_IMMEDIATE);
  EXPECT_EQ(device->Options(0x7F000001), RDX_OPT_IMMEDIATE | RDX_OPT_DEPTH);
}

}  // namespace
