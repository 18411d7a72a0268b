// Benchmarks of the model interchange: the import of the largest model of
// Debian's assimp-testmodels against Assimp's own ReadFile of the same file
// plus the recording of its picture, with the memory it holds against the
// model's in-memory size; and the export of a picture of 10^6 polygons.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "plat/afx.h"
#include "tarn/config.h"
#include "tarn/interchange.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/t3d_db.h"

#ifndef TARN_BUILD_REGISTRY
#error "the bench target defines TARN_BUILD_REGISTRY as the build tree's registry file"
#endif

namespace {

using tarn_bench::BenchFile;

[[maybe_unused]] const bool kRegistrySet = ::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 1) == 0;

// The largest model of the package that has faces (4 MB of IFC).
const char* const kLargestModel = "/usr/share/assimp/models/IFC/AC14-FZK-Haus.ifc";

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Records the picture that `draw` makes through the recording device into a
// new file at `path`.
template <class Draw>
bool RecordTo(const std::string& path, CTarnRenderEnv& env, Draw draw) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  if (!device) return false;
  RenderDevAttach d;
  d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV;
  d.kind = RDX_KIND_ARCHIVE;
  d.archive = &ar;
  d.env = &env;
  bool ok = device->Attach(&d) == S_OK;
  const RECT r{0, 0, 640, 480};
  ok = ok && device->Viewport(&r) == S_OK;
  if (ok) draw(device);
  device->Release();
  ar.Close();
  file.Close();
  return ok;
}

bool HaveModel(benchmark::State& state) {
  if (std::filesystem::exists(kLargestModel)) return true;
  state.SkipWithError("assimp-testmodels is not installed");
  return false;
}

// Assimp's own reading of the file, with no post-processing (as the import).
void BM_AssimpReadFile(benchmark::State& state) {
  if (!HaveModel(state)) return;
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(kLargestModel, 0);
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(BM_AssimpReadFile)->Unit(benchmark::kMillisecond);

// The recording of the model's picture alone (the model read once before).
void BM_RecordModelPicture(benchmark::State& state) {
  if (!HaveModel(state)) return;
  CTarnRenderEnv env;
  CTarnModel model;
  std::string problem;
  if (!model.Read(kLargestModel, problem)) return state.SkipWithError(problem.c_str());
  model.Install(env);
  CTarnCamera camera;
  model.FrameCamera(camera, 0.75f);
  const std::string path = BenchFile("record.t3d");
  for (auto _ : state) {
    RecordTo(path, env, [&](IRenderDevX* d) { model.DrawPicture(d, camera, env); });
  }
  state.counters["polygons"] = static_cast<double>(model.Counts().polygons);
}
BENCHMARK(BM_RecordModelPicture)->Unit(benchmark::kMillisecond);

// The whole import as tarnview import makes it: read, install, frame,
// record. Its time against BM_AssimpReadFile + BM_RecordModelPicture is the
// import's overhead. The counters give the heap the model holds once read
// and installed against the model's own in-memory size as Assimp counts it.
void BM_ImportLargestModel(benchmark::State& state) {
  if (!HaveModel(state)) return;
  const std::string path = BenchFile("import.t3d");
  double held = 0, modelBytes = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    CTarnRenderEnv env;
    CTarnModel model;
    std::string problem;
    if (!model.Read(kLargestModel, problem)) return state.SkipWithError(problem.c_str());
    model.Install(env);
    held = static_cast<double>(HeapInUse() - before);
    CTarnCamera camera;
    model.FrameCamera(camera, 0.75f);
    RecordTo(path, env, [&](IRenderDevX* d) { model.DrawPicture(d, camera, env); });
  }
  {
    Assimp::Importer importer;
    importer.ReadFile(kLargestModel, 0);
    aiMemoryInfo info;
    importer.GetMemoryRequirements(info);
    modelBytes = info.total;
  }
  state.counters["model_bytes"] = modelBytes;
  state.counters["held_bytes"] = held;
  state.counters["x_model"] = modelBytes > 0 ? held / modelBytes : 0;
}
BENCHMARK(BM_ImportLargestModel)->Unit(benchmark::kMillisecond);

// A picture of 10^6 triangles (a 500 x 1000 grid of squares, each two
// triangles with normals), recorded once and read into the T3D database.
class MillionPolygons {
 public:
  MillionPolygons() {
    const std::string path = BenchFile("million.t3d");
    RecordTo(path, env_, [](IRenderDevX* d) {
      DWORD update = 0, draw = 0;
      if (d->BeginUpdate(&update, 1, 1, 0) != S_OK || d->BeginDraw(&draw) != S_OK) return;
      CPoint3f p[3];
      const CPoint3f* points[3] = {&p[0], &p[1], &p[2]};
      CUnitV3f n[3];
      const CUnitV3f* normals[3] = {&n[0], &n[1], &n[2]};
      for (int row = 0; row < 500; ++row) {
        for (int col = 0; col < 1000; ++col) {
          const float x = static_cast<float>(col) * 0.01f, y = static_cast<float>(row) * 0.01f;
          auto z = [](float u, float v) { return 0.1f * std::sin(u * 7.0f) * std::cos(v * 5.0f); };
          for (int half = 0; half < 2; ++half) {
            p[0] = CPoint3f(x, y, z(x, y));
            p[1] = half ? CPoint3f(x + 0.01f, y + 0.01f, z(x + 0.01f, y + 0.01f)) : CPoint3f(x + 0.01f, y, z(x + 0.01f, y));
            p[2] = half ? CPoint3f(x, y + 0.01f, z(x, y + 0.01f)) : CPoint3f(x + 0.01f, y + 0.01f, z(x + 0.01f, y + 0.01f));
            for (CUnitV3f& v : n) v = CUnitV3f(0, 0, 1);
            d->Polygon(3, points, nullptr, normals, nullptr);
          }
        }
      }
      d->EndDraw(draw);
      d->EndUpdate(update);
    });
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    db_ = T3dDbRead(ar);
  }
  ~MillionPolygons() { T3dDbDelete(db_); }
  MillionPolygons(const MillionPolygons&) = delete;
  MillionPolygons& operator=(const MillionPolygons&) = delete;
  void* Db() const { return db_; }

 private:
  CTarnRenderEnv env_;
  void* db_ = nullptr;
};

void BM_ExportMillionPolygons(benchmark::State& state, const char* name) {
  static MillionPolygons picture;
  const std::string path = BenchFile(name);
  TarnExportCounts counts;
  for (auto _ : state) {
    std::string problem;
    if (!TarnModelExport(picture.Db(), path, problem, &counts)) return state.SkipWithError(problem.c_str());
  }
  state.counters["faces"] = static_cast<double>(counts.faces);
  state.counters["vertices"] = static_cast<double>(counts.vertices);
  std::error_code ignored;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, ignored));
}
BENCHMARK_CAPTURE(BM_ExportMillionPolygons, glb, "million.glb")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ExportMillionPolygons, stl, "million.stl")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ExportMillionPolygons, ply, "million.ply")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
