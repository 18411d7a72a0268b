// Drawing benchmarks of the OpenGL device on an 800 x 600 bitmap (Mesa's
// llvmpipe through OSMesa): N lit quads with a normal per vertex drawn by the
// device (one Polygon call each, in one update), the same picture replayed
// from its T3D stream, and an update that draws nothing. Each drawing
// benchmark measures, in the same iterations, the same quads drawn with
// plain OpenGL on a context of its own: one glDrawArrays of all of them, one
// glDrawElements of the triangles the device draws, and glBegin /
// glNormal3f / glVertex3f / glEnd per quad; x_drawarrays, x_drawelements and
// x_immediate are the device's time over theirs.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "plat/afx.h"
#include "plat/wgl.h"
#include "tarn/camera.h"
#include "tarn/config.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/t3d_db.h"

#ifndef TARN_BUILD_REGISTRY
#error "the bench target defines TARN_BUILD_REGISTRY as the build tree's registry file"
#endif

namespace {

using tarn_bench::Clock;
using tarn_bench::Seconds;

// The device modules are created from the build tree's registry; set before
// main, so before the first device is asked for.
[[maybe_unused]] const bool kRegistrySet = ::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 1) == 0;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr DWORD kOptions = RDX_OPT_DEPTH | RDX_OPT_SMOOTH | RDX_OPT_LIGHTING;

// ---------------------------------------------------------------------------
// The scene: quads filling the view, each a little tilted, with normals
// leaning four ways; an orthographic camera; one directional light.

struct Scene {
  CTarnCamera camera;
  CTarnMaterial material;
  CTarnLight light;
  CXfm4x4f lightFrame;
  std::vector<CPoint3f> points;   // 4 per quad
  std::vector<CUnitV3f> normals;  // 4 per quad
  std::vector<const CPoint3f*> pointPtrs;
  std::vector<const CUnitV3f*> normalPtrs;
  long quads = 0;
  bool smooth = true;

  explicit Scene(long n, bool smoothShading = true) : quads(n), smooth(smoothShading) {
    camera.Width(10.0f);
    camera.Aspect(static_cast<float>(kHeight) / kWidth);
    camera.Hither(-10.0f);
    camera.Yon(10.0f);
    material.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit |
                       (smooth ? CTarnMaterial::kFacesSmooth : 0));
    const CUnitV3f &s = camera.Side(), &u = camera.Up(), &e = camera.Eye();
    // The light shines along its frame's x axis: down and away from the eye.
    CUnitV3f d(0.4f * s.x - 0.5f * u.x + e.x, 0.4f * s.y - 0.5f * u.y + e.y, 0.4f * s.z - 0.5f * u.z + e.z);
    d.Normalize();
    lightFrame[0] = CPoint4f(-d.x, -d.y, -d.z, 0);
    const long columns = std::max(1L, static_cast<long>(std::ceil(std::sqrt(static_cast<double>(n) * kWidth / kHeight))));
    const long rows = (n + columns - 1) / columns;
    const float cellW = 10.0f / static_cast<float>(columns);
    const float cellH = 7.5f / static_cast<float>(rows);
    const CPoint3f& t = camera.Target();
    auto at = [&](float x, float y, float z) {
      return CPoint3f(t.x + x * s.x + y * u.x - z * e.x, t.y + x * s.y + y * u.y - z * e.y,
                      t.z + x * s.z + y * u.z - z * e.z);
    };
    auto toward = [&](float x, float y) {
      CUnitV3f v(x * s.x + y * u.x - e.x, x * s.y + y * u.y - e.y, x * s.z + y * u.z - e.z);
      v.Normalize();
      return v;
    };
    points.reserve(static_cast<size_t>(4 * n));
    normals.reserve(static_cast<size_t>(4 * n));
    for (long q = 0; q < n; ++q) {
      const float cx = -5.0f + cellW * (static_cast<float>(q % columns) + 0.5f);
      const float cy = -3.75f + cellH * (static_cast<float>(q / columns) + 0.5f);
      const float rx = 0.45f * cellW, ry = 0.45f * cellH, z = 0.1f * std::sin(0.37f * static_cast<float>(q));
      points.push_back(at(cx - rx, cy - ry, z));
      points.push_back(at(cx + rx, cy - ry, z + 0.05f));
      points.push_back(at(cx + rx, cy + ry, z));
      points.push_back(at(cx - rx, cy + ry, z - 0.05f));
      normals.push_back(toward(-0.3f, -0.2f));
      normals.push_back(toward(0.3f, -0.2f));
      normals.push_back(toward(0.3f, 0.3f));
      normals.push_back(toward(-0.2f, 0.3f));
    }
    for (size_t i = 0; i < points.size(); ++i) {
      pointPtrs.push_back(&points[i]);
      normalPtrs.push_back(&normals[i]);
    }
  }

  // One update of the picture on a device that is attached and has its viewport.
  bool Draw(IRenderDevX* device) const {
    DWORD update = 0, draw = 0;
    const CRGBf background(0.1f, 0.1f, 0.15f);
    const CUnitV3f axisMap[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (device->BeginUpdate(&update, 1, 1, 0) != S_OK) return false;
    bool ok = device->Clear(&background) == S_OK && device->Camera(&camera, axisMap) == S_OK &&
              device->BeginDraw(&draw) == S_OK;
    if (ok) {
      device->SetMaterial(&material);
      device->PushXfm();
      device->ConcatXfm(&lightFrame);
      device->AddLight(&light);
      device->PopXfm();
      for (long q = 0; q < quads && ok; ++q)
        ok = device->Polygon(4, &pointPtrs[static_cast<size_t>(4 * q)], nullptr, &normalPtrs[static_cast<size_t>(4 * q)],
                             nullptr) == S_OK;
      ok = device->EndDraw(draw) == S_OK && ok;
    }
    return device->EndUpdate(update) == S_OK && ok;
  }
};

// A bitmap of the picture's size with the OpenGL device attached to it.
class BitmapDevice {
 public:
  explicit BitmapDevice(DWORD options) {
    bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    device_ = TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0);
    if (!device_ || !bitmap_) return;
    RenderDevAttach a;
    a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
    a.kind = RDX_KIND_BITMAP;
    a.bitmap = bitmap_;
    const RECT viewport{0, 0, kWidth, kHeight};
    ready_ = device_->Attach(&a) == S_OK && device_->Viewport(&viewport) == S_OK;
    device_->Options(options);
  }
  ~BitmapDevice() {
    if (device_) device_->Release();
    if (bitmap_) DeleteObject(bitmap_);
  }
  BitmapDevice(const BitmapDevice&) = delete;
  BitmapDevice& operator=(const BitmapDevice&) = delete;
  IRenderDevX* get() const { return ready_ ? device_ : nullptr; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HBITMAP bitmap_ = nullptr;
  IRenderDevX* device_ = nullptr;
  bool ready_ = false;
};

// ---------------------------------------------------------------------------
// Plain OpenGL on a bitmap and a context of its own, set up as the device
// sets itself up for the scene (viewport, orthographic projection, view
// matrix, depth test, one directional light, the material).

class PlainGL {
 public:
  explicit PlainGL(const Scene& scene) : scene_(scene) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    if (SetPixelFormat(dc_, ChoosePixelFormat(dc_, &pfd), &pfd)) context_ = wglCreateContext(dc_);
    // Each quad as (v1, v2, v3, v0): flat shaded, OpenGL cuts that quad
    // into the triangles it makes of the polygon (v0, v1, v2, v3), (v1, v2,
    // v0) and (v2, v3, v0); smooth shaded, into (v1, v2, v3) and (v1, v3,
    // v0), which in this scene round to the same pixels (differing_drawarrays
    // says whether they do).
    positions_.reserve(scene.points.size() * 3);
    normals_.reserve(scene.normals.size() * 3);
    for (size_t q = 0; q < scene.points.size(); q += 4) {
      for (size_t k = 1; k <= 4; ++k) {
        const CPoint3f& p = scene.points[q + k % 4];
        const CUnitV3f& n = scene.normals[q + k % 4];
        positions_.insert(positions_.end(), {p.x, p.y, p.z});
        normals_.insert(normals_.end(), {n.x, n.y, n.z});
      }
      // The polygon's triangles (v1, v2, v0) and (v2, v3, v0), as indices.
      const auto v = static_cast<GLuint>(q);
      triangles_.insert(triangles_.end(), {v, v + 1, v + 3, v + 1, v + 2, v + 3});
    }
  }
  ~PlainGL() {
    if (context_) wglDeleteContext(context_);
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  PlainGL(const PlainGL&) = delete;
  PlainGL& operator=(const PlainGL&) = delete;
  bool Ready() const { return context_ != nullptr; }
  HBITMAP bitmap() const { return bitmap_; }

  // One picture with glDrawArrays of all quads.
  void DrawArrays() {
    Begin();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(scene_.quads * 4));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    End();
  }

  // One picture with glDrawElements of the triangles the device draws.
  void DrawElements() {
    Begin();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles_.size()), GL_UNSIGNED_INT, triangles_.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    End();
  }

  // The picture cleared and nothing drawn.
  void DrawNothing() {
    Begin();
    End();
  }

  // One picture with glBegin / glEnd per quad.
  void DrawImmediate() {
    Begin();
    // The corners in the polygon's own order, v0 (the fourth of the
    // arrays' quad) first.
    for (long q = 0; q < scene_.quads; ++q) {
      glBegin(GL_POLYGON);
      for (int k = 3; k < 7; ++k) {
        const float* p = &positions_[static_cast<size_t>(3 * (4 * q + k % 4))];
        const float* n = &normals_[static_cast<size_t>(3 * (4 * q + k % 4))];
        glNormal3f(n[0], n[1], n[2]);
        glVertex3f(p[0], p[1], p[2]);
      }
      glEnd();
    }
    End();
  }

 private:
  void Begin() {
    wglMakeCurrent(dc_, context_);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const CTarnCamera& c = scene_.camera;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float w = c.Width(), a = c.Aspect();
    glOrtho(-w / 2, w / 2, -w * a / 2, w * a / 2, c.Hither(), c.Yon());
    glMatrixMode(GL_MODELVIEW);
    // World to eye, rows of a row-vector matrix as OpenGL's columns.
    const CUnitV3f &s = c.Side(), &u = c.Up(), &e = c.Eye();
    const CPoint3f& t = c.Target();
    const GLfloat view[16] = {s.x, u.x, -e.x, 0, s.y, u.y, -e.y, 0, s.z, u.z, -e.z, 0,
                              -(t.x * s.x + t.y * s.y + t.z * s.z), -(t.x * u.x + t.y * u.y + t.z * u.z),
                              t.x * e.x + t.y * e.y + t.z * e.z, 1};
    glLoadMatrixf(view);
    const CPoint4f& d = scene_.lightFrame[0];
    const GLfloat direction[4] = {-d.x, -d.y, -d.z, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    // The light and the material as the device gives them to OpenGL.
    const CRGBf raw = scene_.light.IntensityEval(nullptr);
    const float dim = scene_.light.Dimmer();
    const GLfloat black[4] = {0, 0, 0, 1};
    const GLfloat intensity[4] = {raw.r * dim, raw.g * dim, raw.b * dim, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, intensity);
    glLightfv(GL_LIGHT0, GL_SPECULAR, intensity);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glShadeModel(scene_.smooth ? GL_SMOOTH : GL_FLAT);
    const CTarnMaterial& m = scene_.material;
    const struct {
      GLenum which;
      CRGBf colour;
    } materialColours[] = {{GL_AMBIENT, m.AmbientEval(nullptr)},
                           {GL_DIFFUSE, m.DiffuseEval(nullptr)},
                           {GL_SPECULAR, m.SpecularEval(nullptr)},
                           {GL_EMISSION, m.EmissionEval(nullptr)}};
    for (const auto& mc : materialColours) {
      const GLfloat v[4] = {mc.colour.r, mc.colour.g, mc.colour.b, 1};
      glMaterialfv(GL_FRONT_AND_BACK, mc.which, v);
    }
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.SpecularBetaEval(nullptr), 0.0f, 128.0f));
  }
  void End() {
    glFinish();
    wglMakeCurrent(nullptr, nullptr);
  }

  const Scene& scene_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HGLRC context_ = nullptr;
  std::vector<float> positions_;
  std::vector<float> normals_;
  std::vector<GLuint> triangles_;
};

// The pixels of a picture, 32 bits each.
std::vector<BYTE> Pixels(HBITMAP bitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<BYTE> bits(static_cast<size_t>(kWidth * kHeight * 4));
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bits;
}

// The share of the pixels whose colours differ.
double DifferingShare(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  size_t differing = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return static_cast<double>(differing) / (static_cast<double>(a.size()) / 4);
}

// Runs `frame` (the measured path, drawing into `picture`) and the three
// plain pictures each iteration; the time is the frame's alone. The share of
// the pixels where the last frame's picture differs from each plain one is
// reported too (differing_immediate, differing_drawarrays,
// differing_drawelements), as the check that all of them drew the same
// picture.
template <class Frame>
void MeasureAgainstPlainGL(benchmark::State& state, const Scene& scene, HBITMAP picture, Frame frame) {
  PlainGL plain(scene);
  if (!plain.Ready()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  double measured = 0, arrays = 0, elements = 0, immediate = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    if (!frame()) {
      state.SkipWithError("the picture was not drawn");
      return;
    }
    const Clock::time_point t1 = Clock::now();
    plain.DrawArrays();
    const Clock::time_point t2 = Clock::now();
    plain.DrawElements();
    const Clock::time_point t3 = Clock::now();
    plain.DrawImmediate();
    const Clock::time_point t4 = Clock::now();
    measured += Seconds(t0, t1);
    arrays += Seconds(t1, t2);
    elements += Seconds(t2, t3);
    immediate += Seconds(t3, t4);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const std::vector<BYTE> drawn = Pixels(picture);
  state.counters["differing_immediate"] = DifferingShare(drawn, Pixels(plain.bitmap()));
  plain.DrawArrays();
  state.counters["differing_drawarrays"] = DifferingShare(drawn, Pixels(plain.bitmap()));
  plain.DrawElements();
  state.counters["differing_drawelements"] = DifferingShare(drawn, Pixels(plain.bitmap()));
  const double iterations = static_cast<double>(state.iterations());
  state.counters["x_drawarrays"] = arrays > 0 ? measured / arrays : 0;
  state.counters["x_drawelements"] = elements > 0 ? measured / elements : 0;
  state.counters["x_immediate"] = immediate > 0 ? measured / immediate : 0;
  state.counters["drawarrays_ms"] = 1e3 * arrays / iterations;
  state.counters["drawelements_ms"] = 1e3 * elements / iterations;
  state.counters["immediate_ms"] = 1e3 * immediate / iterations;
  state.SetItemsProcessed(state.iterations() * scene.quads);
}

// BM_DeviceFrame/N: the device draws the N quads in one update.
void DeviceFrame(benchmark::State& state, DWORD options, bool smooth = true) {
  const Scene scene(static_cast<long>(state.range(0)), smooth);
  BitmapDevice device(options);
  if (!device.get()) {
    state.SkipWithError("no OpenGL device (is the build's registry there?)");
    return;
  }
  MeasureAgainstPlainGL(state, scene, device.bitmap(), [&] { return scene.Draw(device.get()); });
}

void BM_DeviceFrame(benchmark::State& state) { DeviceFrame(state, kOptions); }
// The same with the device's reference path, immediate-mode calls.
void BM_DeviceFrameImmediate(benchmark::State& state) { DeviceFrame(state, kOptions | RDX_OPT_IMMEDIATE); }
// The same quads flat shaded.
void BM_DeviceFrameFlat(benchmark::State& state) { DeviceFrame(state, kOptions, false); }

// The recorded picture: the scene drawn through the recording device into a
// memory file, read back into a database.
void* RecordedScene(const Scene& scene) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    IRenderDevX* recorder = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
    if (!recorder) return nullptr;
    RenderDevAttach a;
    a.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE;
    a.kind = RDX_KIND_ARCHIVE;
    a.archive = &ar;
    const RECT viewport{0, 0, kWidth, kHeight};
    const bool ok = recorder->Attach(&a) == S_OK && recorder->Options(kOptions) == kOptions &&
                    recorder->Viewport(&viewport) == S_OK && scene.Draw(recorder);
    recorder->Release();
    ar.Close();
    if (!ok) return nullptr;
  }
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  void* db = T3dDbRead(in);
  if (db) T3dDbResolve(db, nullptr);
  return db;
}

// BM_ReplayFrame/N: T3dDbDraw of the recorded picture into the device (the
// stream sets the options and viewport and makes the whole update).
void BM_ReplayFrame(benchmark::State& state) {
  const Scene scene(static_cast<long>(state.range(0)));
  BitmapDevice device(kOptions);
  void* db = device.get() ? RecordedScene(scene) : nullptr;
  if (!db) {
    state.SkipWithError("no OpenGL or recording device, or the stream was not read");
    return;
  }
  MeasureAgainstPlainGL(state, scene, device.bitmap(), [&] {
    T3dDbDraw(db, device.get(), 0);
    return true;
  });
  T3dDbDelete(db);
}

// BM_EmptyUpdate/k: the fixed cost of an update of the 800 x 600 picture:
// k = 0 BeginUpdate and EndUpdate alone; k = 1 with Clear, Camera and an
// empty scene (BeginDraw, EndDraw), as every picture has them. k = 1 also
// measures, in the same iterations, the same picture with plain OpenGL on a
// context of its own (made current, set up, cleared, finished and released:
// plain_us) and reports x_plain, the device's time over that.
void BM_EmptyUpdate(benchmark::State& state) {
  const Scene scene(0);
  BitmapDevice bitmap(kOptions);
  IRenderDevX* device = bitmap.get();
  if (!device) {
    state.SkipWithError("no OpenGL device (is the build's registry there?)");
    return;
  }
  if (state.range(0) == 0) {
    for (auto _ : state) {
      DWORD update = 0;
      device->BeginUpdate(&update, 1, 1, 0);
      device->EndUpdate(update);
    }
    return;
  }
  PlainGL plain(scene);
  if (!plain.Ready()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  double measured = 0, cleared = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    scene.Draw(device);
    const Clock::time_point t1 = Clock::now();
    plain.DrawNothing();
    const Clock::time_point t2 = Clock::now();
    measured += Seconds(t0, t1);
    cleared += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["plain_us"] = 1e6 * cleared / static_cast<double>(state.iterations());
  state.counters["x_plain"] = cleared > 0 ? measured / cleared : 0;
}

BENCHMARK(BM_DeviceFrame)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceFrameFlat)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceFrameImmediate)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayFrame)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyUpdate)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyUpdate)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
