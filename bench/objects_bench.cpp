// Object benchmarks: the object records of a material and a camera written
// with TWriteObj and read back with TReadObj, the camera's view volume
// recomputed after a change, and pick rays hit-tested against a grid.
#include <benchmark/benchmark.h>

#include "plat/afx.h"
#include "tarn/camera.h"
#include "tarn/geometry.h"
#include "tarn/grid.h"
#include "tarn/material.h"

namespace {

// ---------------------------------------------------------------------------
// Object records

struct Material {
  using Object = CTarnMaterial;
  static void Make(CTarnMaterial& m) {
    m.Name(L"steel");
    m.FaceColor(CRGBf(0.6f, 0.6f, 0.7f));
  }
};

struct Camera {
  using Object = CTarnCamera;
  static void Make(CTarnCamera& c) {
    c.Name(L"view");
    c.EyeDistance(12.0f);
  }
};

constexpr int kBatch = 100;

// Writes a batch of object records from the start of the file; returns the bytes.
template <class Kind>
ULONGLONG WriteObjects(CArchive& ar, CFile& file, const typename Kind::Object& object) {
  ar.Flush();
  file.SeekToBegin();
  for (int i = 0; i < kBatch; ++i) object.TWriteObj(ar);
  ar.Flush();
  return ar.Tell();
}

// Reads a batch of object records from the start and deletes each object;
// FALSE when one was not created.
template <class Kind>
bool ReadObjects(CArchive& ar) {
  ar.SeekTo(0);
  for (int i = 0; i < kBatch; ++i) {
    typename Kind::Object* read = Kind::Object::TReadObj(ar);
    if (!read) return false;
    benchmark::DoNotOptimize(read);
    delete read;
  }
  return true;
}

void SetObjectRates(benchmark::State& state, ULONGLONG bytes) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / kBatch;
}

template <class Kind>
void BM_ObjectWrite(benchmark::State& state) {
  typename Kind::Object object;
  Kind::Make(object);
  CMemFile file;
  ULONGLONG bytes = 0;
  {
    CArchive ar(&file, CArchive::store);
    for (auto _ : state) bytes = WriteObjects<Kind>(ar, file, object);
    ar.Close();
  }
  SetObjectRates(state, bytes);
}

template <class Kind>
void BM_ObjectRead(benchmark::State& state) {
  typename Kind::Object object;
  Kind::Make(object);
  CMemFile file;
  ULONGLONG bytes = 0;
  {
    CArchive ar(&file, CArchive::store);
    bytes = WriteObjects<Kind>(ar, file, object);
    ar.Close();
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    for (auto _ : state) {
      if (!ReadObjects<Kind>(ar)) {
        state.SkipWithError("an object was not read");
        break;
      }
    }
  }
  SetObjectRates(state, bytes);
}

// A write and a read of the same batch: the bytes once each way.
template <class Kind>
void BM_ObjectRound(benchmark::State& state) {
  typename Kind::Object object;
  Kind::Make(object);
  CMemFile file;
  ULONGLONG bytes = 0;
  for (auto _ : state) {
    {
      CArchive ar(&file, CArchive::store);
      bytes = WriteObjects<Kind>(ar, file, object);
      ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    if (!ReadObjects<Kind>(ar)) {
      state.SkipWithError("an object was not read");
      break;
    }
  }
  SetObjectRates(state, bytes);
}

BENCHMARK_TEMPLATE(BM_ObjectWrite, Material);
BENCHMARK_TEMPLATE(BM_ObjectRead, Material);
BENCHMARK_TEMPLATE(BM_ObjectRound, Material);
BENCHMARK_TEMPLATE(BM_ObjectWrite, Camera);
BENCHMARK_TEMPLATE(BM_ObjectRead, Camera);
BENCHMARK_TEMPLATE(BM_ObjectRound, Camera);

// ---------------------------------------------------------------------------
// The camera's view volume

const CUnitV3f kAxisMap[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};

// A value changes, then the planes and the corners are recomputed, as a view
// does after every move of its camera.
void BM_FrustumAfterChange(benchmark::State& state) {
  CTarnCamera camera;
  float distance = 10.0f;
  for (auto _ : state) {
    distance = distance == 10.0f ? 11.0f : 10.0f;
    camera.EyeDistance(distance);
    benchmark::DoNotOptimize(camera.FrustumPlanes(kAxisMap, TRUE));
    benchmark::DoNotOptimize(camera.FrustumVerts(kAxisMap, TRUE));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrustumAfterChange);

// The same requests with nothing changed: the caches answer.
void BM_FrustumCached(benchmark::State& state) {
  CTarnCamera camera;
  camera.FrustumPlanes(kAxisMap, TRUE);
  camera.FrustumVerts(kAxisMap, TRUE);
  for (auto _ : state) {
    benchmark::DoNotOptimize(camera.FrustumPlanes(kAxisMap));
    benchmark::DoNotOptimize(camera.FrustumVerts(kAxisMap));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrustumCached);

// ---------------------------------------------------------------------------
// Grid hit tests

// A pick ray straight down through (x, y) from above the xy plane.
CLine3f DownThrough(float x, float y) { return CLine3f(CPoint3f(x, y, 10.0f), CUnitV3f(0, 0, -1)); }

// Sets the lock mode of the grid's first plane (its active xy plane); 0
// leaves the default grid as it is.
void FirstPlaneAttr(CTarnGrid& grid, WORD attr) {
  if (attr == 0) return;
  void* pos = nullptr;
  CTarnGridPlane* plane = grid.GridPlaneNext(pos);
  plane->Attr(attr);
  plane->TarnRelease();
}

// One Hit per iteration with rays spread over a few cells of the plane.
// Arg: the first plane's attributes; 0 the default grid (no lock mode: no
// hit), 0x11 lock-plane, 0x21 lock-lines (snapping to lines and crossings).
void BM_GridHit(benchmark::State& state) {
  CTarnGrid grid;
  FirstPlaneAttr(grid, static_cast<WORD>(state.range(0)));
  CLine3f rays[64];
  for (int i = 0; i < 64; ++i) rays[i] = DownThrough(0.37f * float(i % 8) - 1.3f, 0.23f * float(i / 8) - 0.9f);
  long hits = 0;
  int next = 0;
  for (auto _ : state) {
    CTarnGridLock lock;
    hits += grid.Hit(lock, rays[next], nullptr, nullptr) ? 1 : 0;
    benchmark::DoNotOptimize(lock);
    next = (next + 1) & 63;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_fraction"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_GridHit)->Arg(0)->Arg(0x11)->Arg(0x21);

}  // namespace
