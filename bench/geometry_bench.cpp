// Geometry benchmarks: transforms of point and vector arrays, inversion, and
// the transform stack's inverse after a change of its top frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "tarn/geometry.h"

namespace {

// A rigid motion with a scale: rotations about two axes, a scale, a translation.
CXfm4x4f Placement(float step) {
  CXfm4x4f m;
  m.Rotate(0, CAngle(CAngle::degrees, 30.0f + step)).Rotate(2, CAngle(CAngle::degrees, 45.0f));
  m.Scale(2.0f, 3.0f, 0.5f).Translate(1.0f, -2.0f, 3.0f + step);
  return m;
}

std::vector<CPoint3f> Points(int count) {
  std::vector<CPoint3f> points(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) points[static_cast<std::size_t>(i)] = CPoint3f(float(i), float(i % 7), -float(i % 13));
  return points;
}

void BM_TransformPoints(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CXfm4x4f m = Placement(0);
  const std::vector<CPoint3f> in = Points(count);
  std::vector<CPoint3f> out(in.size());
  for (auto _ : state) {
    m.Transform(out.data(), in.data(), count);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformPoints)->Arg(4)->Arg(64)->Arg(4096);

void BM_TransformVectors(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CXfm4x4f m = Placement(0);
  std::vector<CUnitV3f> in(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) in[static_cast<std::size_t>(i)] = CUnitV3f(float(i % 3), 1.0f, float(i % 5));
  std::vector<CUnitV3f> out(in.size());
  for (auto _ : state) {
    m.Transform(out.data(), in.data(), count);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformVectors)->Arg(4)->Arg(64)->Arg(4096);

// In place, as drawing code maps a polygon's vertices.
void BM_TransformPointsInPlace(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CXfm4x4f m = Placement(0);
  std::vector<CPoint3f> points = Points(count);
  for (auto _ : state) {
    m.Transform(points.data(), points.data(), count);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformPointsInPlace)->Arg(4)->Arg(4096);

void BM_Invert(benchmark::State& state) {
  const CXfm4x4f m = Placement(0);
  for (auto _ : state) {
    CXfm4x4f copy = m;
    benchmark::DoNotOptimize(copy.Invert());
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Invert);

// A singular matrix stops at its first small pivot.
void BM_InvertSingular(benchmark::State& state) {
  CXfm4x4f m = Placement(0);
  m.Scale(1.0f, 0.0f, 1.0f);
  for (auto _ : state) {
    CXfm4x4f copy = m;
    benchmark::DoNotOptimize(copy.Invert());
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvertSingular);

// A change of the top frame, then the first request for its inverse (the
// cache is refilled) and a second one (served from the cache).
void BM_StackBackXfmAfterChange(benchmark::State& state) {
  CXfmStack4x4f stack;
  const CXfm4x4f a = Placement(0);
  const CXfm4x4f b = Placement(1);
  bool flip = false;
  for (auto _ : state) {
    stack = flip ? a : b;
    flip = !flip;
    benchmark::DoNotOptimize(stack.BackXfm());
    benchmark::DoNotOptimize(stack.BackXfm());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StackBackXfmAfterChange);

void BM_StackNormalXfmAfterChange(benchmark::State& state) {
  CXfmStack4x4f stack;
  const CXfm4x4f a = Placement(0);
  const CXfm4x4f b = Placement(1);
  bool flip = false;
  for (auto _ : state) {
    stack = flip ? a : b;
    flip = !flip;
    benchmark::DoNotOptimize(stack.NormalXfm());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StackNormalXfmAfterChange);

// What drawing code does around each object: push, place, map the vertices
// and normals of a polygon, pop.
void BM_StackPushPlacePop(benchmark::State& state) {
  CXfmStack4x4f stack;
  const CXfm4x4f local = Placement(0);
  std::vector<CPoint3f> points = Points(4);
  std::vector<CUnitV3f> normals(4, CUnitV3f(0, 0, 1));
  std::vector<CPoint3f> outPoints(4);
  std::vector<CUnitV3f> outNormals(4);
  for (auto _ : state) {
    stack.Push();
    stack.Concatenate(local);
    stack.PointXfm(outPoints.data(), points.data(), 4);
    benchmark::DoNotOptimize(stack.NormalXfm(outNormals.data(), normals.data(), 4));
    stack.Pop();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StackPushPlacePop);

}  // namespace
