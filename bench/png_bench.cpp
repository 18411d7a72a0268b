// PNG output of an 800 x 600 picture: tarnview's demo picture (drawn by the
// tarnview program of the build tree) encoded at zlib levels and row filters
// side by side, and the whole write of a picture file as `tarnview render`
// makes it (the bitmap's pixels read, turned into rows, encoded, written).
#include <benchmark/benchmark.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "picture.h"
#include "plat/afx.h"
#include "png_image.h"

#ifndef TARNVIEW
#error "the bench target defines TARNVIEW as the path of the tarnview program"
#endif

namespace {

using tarn_bench::BenchFile;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The demo picture as 32-bit rows, top-down (blue, green, red, unused); empty
// when tarnview could not draw it.
const std::vector<BYTE>& DemoPicture() {
  static const std::vector<BYTE> picture = [] {
    std::vector<BYTE> rows;
    ::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 1);
    const std::string path = BenchFile("demo.bmp");
    const std::string command = std::string("'") + TARNVIEW + "' demo -o '" + path + "' --t3d '" + path +
                                ".t3d' --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    if (std::system(command.c_str()) != 0) return rows;
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr size_t kHeader = 54;  // file and info headers; a 32-bit picture, bottom-up
    const size_t stride = static_cast<size_t>(kWidth) * 4;
    if (file.size() != kHeader + stride * kHeight) return rows;
    rows.resize(stride * kHeight);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(file.begin() + static_cast<long>(kHeader + stride * static_cast<size_t>(kHeight - 1 - y)), stride,
                  rows.begin() + static_cast<long>(stride * static_cast<size_t>(y)));
    return rows;
  }();
  return picture;
}

std::vector<BYTE> RgbRows(const std::vector<BYTE>& bgrx) {
  std::vector<BYTE> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  for (size_t i = 0, j = 0; i < bgrx.size(); i += 4, j += 3) {
    rgb[j] = bgrx[i + 2];
    rgb[j + 1] = bgrx[i + 1];
    rgb[j + 2] = bgrx[i];
  }
  return rgb;
}

// BM_PngEncode/level/filters: the encoding alone. filters: the PNG_FILTER_
// bits (8 none, 16 sub, 32 up, 128 Paeth, 248 all, libpng's default).
void BM_PngEncode(benchmark::State& state) {
  if (DemoPicture().empty()) {
    state.SkipWithError("tarnview demo failed");
    return;
  }
  const std::vector<BYTE> rgb = RgbRows(DemoPicture());
  const int level = static_cast<int>(state.range(0));
  const int filters = static_cast<int>(state.range(1));
  std::vector<BYTE> png;
  std::string problem;
  for (auto _ : state) {
    if (!tarnview::EncodePng(rgb.data(), kWidth, kHeight, png, problem, level, filters)) {
      state.SkipWithError(problem.c_str());
      return;
    }
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_PngEncode)
    ->ArgsProduct({{1, 3, 4, 6, 9}, {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_PAETH, PNG_ALL_FILTERS}})
    ->Unit(benchmark::kMillisecond);

// The whole write of an 800 x 600 PNG file as tarnview makes it, at the
// level and filters it uses, into a memory file.
void BM_PngPictureWrite(benchmark::State& state) {
  if (DemoPicture().empty()) {
    state.SkipWithError("tarnview demo failed");
    return;
  }
  HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, DemoPicture().data());
  std::string problem;
  ULONGLONG bytes = 0;
  for (auto _ : state) {
    CMemFile file;
    if (!tarnview::WritePicture(bitmap, tarnview::PictureKind::png, file, problem)) {
      state.SkipWithError(problem.c_str());
      break;
    }
    bytes = file.GetLength();
  }
  DeleteObject(bitmap);
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngPictureWrite)->Unit(benchmark::kMillisecond);

}  // namespace
