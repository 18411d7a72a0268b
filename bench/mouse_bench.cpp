// Mouse benchmarks: one step of a camera drag as a view runs it (the camera's
// interactive move, the mouse prepared for the window and the camera, and a
// hit of the grid), and the hit tests of the mouse on their own.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/mouse.h"

namespace {

const CUnitV3f kAxisMap[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};
const CSize kClient(800, 600);

// Mouse positions spread over the client area, visited in turn.
CPoint DragPoint(int step) {
  return CPoint(100 + (step * 37) % 600, 80 + (step * 53) % 440);
}

struct Move {
  const char* name;
  DWORD type;
  UINT mode;
  BOOL relative;
};

const Move kMoves[] = {
    {"translate", 0x00000040, CTarnCamera::kTranslate, FALSE},
    {"orbit", 0x00000040, CTarnCamera::kOrbit, FALSE},
    {"orbit_relative", 0x00000040, CTarnCamera::kOrbit, TRUE},
    {"walk", 0x00000100, CTarnCamera::kWalk, FALSE},
    {"aim", 0x00000100, CTarnCamera::kAim, FALSE},
};

// One drag step: InteractiveMove with a mouse made from the point, then the
// view's preparation of a new mouse (the window part and the camera's
// PrepareMouse with the ray and the frustum) and HitGrid on the default grid.
// One step of a drag as the view runs it: the move, then a mouse prepared
// for the window and the camera and the grid's hit; true on a hit.
bool DragStep(CTarnCamera& camera, const CTarnMoveView& view, const CTarnGrid& grid, const CPoint& point) {
  CTarnMouse moving(point);
  camera.InteractiveMove(view, moving);
  CTarnMouse mouse(point);
  mouse.PrepareWindow(kClient);
  camera.PrepareMouse(mouse, kAxisMap, CTarnMouse::kRay | CTarnMouse::kFrustum);
  CTarnGridLock lock;
  const bool hit = mouse.HitGrid(lock, grid, nullptr);
  benchmark::DoNotOptimize(lock);
  return hit;
}

void BM_CameraDragStep(benchmark::State& state) {
  const Move& move = kMoves[state.range(0)];
  state.SetLabel(move.name);
  CTarnCamera camera;
  camera.CamType(move.type);
  camera.SetMoveMode(move.mode);
  const CTarnCamera reference(camera);
  const CTarnMoveView view{kClient, CPoint(400, 300), &reference, move.relative, 5.0f};
  const CTarnGrid grid;
  int step = 0;
  int hits = 0;
  for (auto _ : state) {
    hits += DragStep(camera, view, grid, DragPoint(step++));
    // Walking and the relative moves drift: start again now and then.
    if (step % 256 == 0) camera = reference;
  }
  state.counters["hit_fraction"] = benchmark::Counter(double(hits) / double(step ? step : 1));
}
BENCHMARK(BM_CameraDragStep)->DenseRange(0, 4);

// The same step with the xy plane of the grid snapping to lines and
// crossings, seen from above.
void BM_CameraDragStepSnapping(benchmark::State& state) {
  CTarnCamera camera;
  camera.CamType(0x00000001);  // perspective plan
  const CTarnCamera reference(camera);
  const CTarnMoveView view{kClient, CPoint(400, 300), &reference, FALSE, 5.0f};
  CTarnGrid grid;
  void* pos = nullptr;
  CTarnGridPlane* xy = grid.GridPlaneNext(pos);
  xy->Attr(0x0021);
  xy->TarnRelease();
  int step = 0;
  int hits = 0;
  for (auto _ : state) {
    hits += DragStep(camera, view, grid, DragPoint(step++));
  }
  state.counters["hit_fraction"] = benchmark::Counter(double(hits) / double(step ? step : 1));
}
BENCHMARK(BM_CameraDragStepSnapping);

// The hit tests of a prepared mouse: a polygon of `range` vertices around the
// ray, a box beside it, a segment across it.
void BM_MouseHits(benchmark::State& state) {
  const CTarnCamera camera;
  CTarnMouse mouse(CPoint(400, 300));
  mouse.PrepareWindow(kClient);
  camera.PrepareMouse(mouse, kAxisMap, CTarnMouse::kRay | CTarnMouse::kFrustum);
  const int count = static_cast<int>(state.range(0));
  CPoint3f corners[64];
  const CPoint3f* vertices[64];
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * float(i) / float(count);
    corners[i] = CPoint3f(std::cos(a), 1.0f, std::sin(a));
    vertices[i] = &corners[i];
  }
  const CPlane3f plane(0, 1, 0, -1);
  int hits = 0;
  for (auto _ : state) {
    float d = 0;
    CPoint3f p;
    hits += mouse.HitPolygon(count, vertices, plane, d, p);
    hits += mouse.HitMinMax(CPoint3f(0.01f, -1, -1), CPoint3f(1, 1, 1), d);
    hits += mouse.HitLineSeg(CPoint3f(-1, 2, 0.01f), CPoint3f(1, 2, 0.01f), d, p);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_MouseHits)->Arg(4)->Arg(64);

}  // namespace
