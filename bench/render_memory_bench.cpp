// Peak memory of `tarnview render` over hostile T3D files: a run of the
// program per file, its peak resident size taken from the kernel (wait4),
// against the bound the README states:
//
//   peak <= peak of a file holding one such call + kBytesPerFileByte x file size
//
// (the one call's own cost is bounded by the largest call a file can hold,
// 65535 vertices). The files are about 14 MB each and well formed, so that
// render plays them whole: a million pushes of the current material, forty
// thousand pushes of a material given in full, a million transform pushes and
// pops (the smallest records there are), and polygons of 65535 points.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "plat/afx.h"
#include "tarn/material.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

#ifndef TARNVIEW
#error "the bench target defines TARNVIEW as the path of the tarnview program"
#endif

namespace {

using namespace t3d;
using tarn_bench::BenchFile;

// What render may take per byte of its file beyond the smallest picture.
constexpr double kBytesPerFileByte = 8.0;

void Put(CArchive& ar, DWORD id) { ar << CSaveTable(id, 0, nullptr); }

// A whole picture with `content` inside its scene.
void WritePicture(const std::string& path, const std::function<void(CArchive&)>& content) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  Put(ar, kAttach);
  Put(ar, kBeginUpdate);
  Put(ar, kBeginDraw);
  content(ar);
  Put(ar, kEndDraw);
  Put(ar, kEndUpdate);
  Put(ar, kDetach);
  ar.Close();
  file.Close();
}

// The content of each hostile file: `n` of its calls.
using Content = void (*)(CArchive& ar, int n);

void PushesOfTheCurrentMaterial(CArchive& ar, int n) {
  for (int i = 0; i < n; ++i) Put(ar, kPushMaterial);
}

void PushesOfAFullMaterial(CArchive& ar, int n) {
  CTarnMaterial material;
  material.Name(L"pushed in full");
  CTarnObj* object = &material;
  CSaveTable::Entry entries[] = {{SaveCode(kKindMaterial, 1), &object}};
  for (int i = 0; i < n; ++i) ar << CSaveTable(kPushMaterial, 1, entries);
}

void TransformPushesAndPops(CArchive& ar, int n) {
  for (int i = 0; i < n; ++i) Put(ar, i % 2 ? kPopXfm : kPushXfm);
}

void HugePolygons(CArchive& ar, int n) {
  std::vector<CPoint3f> points(65535);
  for (std::size_t i = 0; i < points.size(); ++i)
    points[i] = CPoint3f(static_cast<float>(i % 7), static_cast<float>(i % 5), 0.0f);
  CSaveArray desc{static_cast<WORD>(points.size()), points.data()};
  CSaveTable::Entry entries[] = {{SaveCode(kKindPoints, 1), &desc}};
  for (int i = 0; i < n; ++i) ar << CSaveTable(kPolygon, 1, entries);
}

// The peak resident bytes of one `tarnview render FILE`; 0 when it failed.
long long PeakOfRender(const std::string& file) {
  const std::string picture = file + ".bmp";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
    ::execl(TARNVIEW, "tarnview", "render", file.c_str(), "-o", picture.c_str(), "--size", "64x64",
            static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  std::filesystem::remove(picture);
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The peak of rendering a file of `n` calls, and its size.
long long PeakOf(Content content, int n, const std::string& path, double& fileBytes) {
  WritePicture(path, [&](CArchive& ar) { content(ar, n); });
  fileBytes = static_cast<double>(std::filesystem::file_size(path));
  const long long peak = PeakOfRender(path);
  std::filesystem::remove(path);
  return peak;
}

void RenderPeakMemory(benchmark::State& state, Content content, int n, const char* name) {
  ::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 1);
  const std::string path = BenchFile(name);
  double fileBytes = 0, oneCallBytes = 0;
  long long peak = 0;
  for (auto _ : state) peak = PeakOf(content, n, path, fileBytes);
  const long long baseline = PeakOf(content, 1, path, oneCallBytes);
  if (peak == 0 || baseline == 0) {
    state.SkipWithError("tarnview render failed");
    return;
  }
  const double ratio = static_cast<double>(peak - baseline) / fileBytes;
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["one_call_MB"] = static_cast<double>(baseline) / 1e6;
  state.counters["bytes_per_file_byte"] = ratio;
  if (ratio > kBytesPerFileByte) {
    std::fprintf(stderr, "%s: %.1f bytes per byte of the file (peak %.1f MB, file %.1f MB)\n", name, ratio,
                 static_cast<double>(peak) / 1e6, fileBytes / 1e6);
    state.SkipWithError("peak memory beyond the stated bound");
  }
}

BENCHMARK_CAPTURE(RenderPeakMemory, pushes_of_the_current_material, &PushesOfTheCurrentMaterial, 1000000,
                  "pushes.t3d")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderPeakMemory, pushes_of_a_full_material, &PushesOfAFullMaterial, 22000, "full_pushes.t3d")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderPeakMemory, transform_pushes_and_pops, &TransformPushesAndPops, 1000000, "tiny.t3d")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderPeakMemory, polygons_of_65535_points, &HugePolygons, 18, "polygons.t3d")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
