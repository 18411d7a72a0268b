// T3D stream benchmarks: polygons recorded through the recording device into
// a file on disk, that file read back with T3dDbRead and resolved, and the
// database played into a device that only counts calls. Writing and reading
// are each measured against the physical limit in the same run: the same
// bytes written or read with plain stdio through a large buffer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "plat/afx.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/t3d_db.h"
#include "t3d_nodes.h"

#ifndef TARN_BUILD_REGISTRY
#error "the bench target defines TARN_BUILD_REGISTRY as the build tree's registry file"
#endif

namespace {

namespace fs = std::filesystem;
using tarn_bench::BenchFile;
using tarn_bench::Clock;
using tarn_bench::OpenStdio;
using tarn_bench::Seconds;
using tarn_bench::SetStreamRates;

// The recording device is created from the module that the build tree's
// registry names; set before main, so before the first device is asked for.
[[maybe_unused]] const bool kRegistrySet = ::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 1) == 0;

// ---------------------------------------------------------------------------
// A device that answers every call with S_OK and counts the calls.

class CountingDevice final : public IRenderDevX {
 public:
  long calls = 0;
  long polygons = 0;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IRenderDevX) {
      *object = static_cast<IRenderDevX*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  WORD DeviceKinds() override { return Count(RDX_KIND_ARCHIVE); }
  DWORD SupportedOptions(DWORD requested) override { return Count(requested); }
  HRESULT Specific(DWORD, void*) override { return Count(S_OK); }
  HRESULT Attach(const RenderDevAttach*) override { return Count(S_OK); }
  BOOL IsReady() override { return Count(TRUE); }
  DWORD Options(DWORD options) override { return Count(options); }
  HRESULT Viewport(const RECT*) override { return Count(S_OK); }
  HRESULT BeginDraw(DWORD* key) override {
    if (key) *key = 1;
    return Count(S_OK);
  }
  HRESULT EndDraw(DWORD) override { return Count(S_OK); }
  HRESULT BeginUpdate(DWORD* key, WORD, WORD, WORD) override {
    if (key) *key = 1;
    return Count(S_OK);
  }
  HRESULT EndUpdate(DWORD) override { return Count(S_OK); }
  HRESULT Clear(const CRGBf*) override { return Count(S_OK); }
  HRESULT Camera(const CTarnCamera*, const CUnitV3f*) override { return Count(S_OK); }
  HRESULT RealizePalette() override { return Count(S_OK); }
  HRESULT BeginGroup(const wchar_t*) override { return Count(S_OK); }
  HRESULT EndGroup(const wchar_t*) override { return Count(S_OK); }
  HRESULT BeginSection(DWORD* key, DWORD, DWORD, DWORD, DWORD) override {
    if (key) *key = 1;
    return Count(S_OK);
  }
  HRESULT EndSection(DWORD) override { return Count(S_OK); }
  HRESULT PushAxes(const CUnitV3f*, WORD) override { return Count(S_OK); }
  HRESULT PushXfm() override { return Count(S_OK); }
  HRESULT PopXfm() override { return Count(S_OK); }
  HRESULT ConcatXfm(const CXfm4x4f*) override { return Count(S_OK); }
  HRESULT SetXfm(const CXfm4x4f*) override { return Count(S_OK); }
  HRESULT PushMaterial(const CTarnMaterial*) override { return Count(S_OK); }
  HRESULT PopMaterial() override { return Count(S_OK); }
  HRESULT SetMaterial(const CTarnMaterial*) override { return Count(S_OK); }
  HRESULT BeginLights() override { return Count(S_OK); }
  HRESULT EndLights() override { return Count(S_OK); }
  HRESULT AddLight(const CTarnLight*) override { return Count(S_OK); }
  HRESULT LightTag(const wchar_t*) override { return Count(S_OK); }
  HRESULT Points(int, const CPoint3f* const*, const CRGBf* const*) override { return Count(S_OK); }
  HRESULT Lines(int, const CLine3f* const*) override { return Count(S_OK); }
  HRESULT Halflines(int, const CLine3f* const*) override { return Count(S_OK); }
  HRESULT Grid(const CTarnGrid*, float, const CTarnMaterial*, const CTarnMaterial*, const CTarnMaterial*) override {
    return Count(S_OK);
  }
  HRESULT Polyline(int, const CPoint3f* const*, const CRGBf* const*) override { return Count(S_OK); }
  HRESULT Polygon(int count, const CPoint3f* const* points, const CRGBf* const*, const CUnitV3f* const*,
                  const CPoint3f* const*) override {
    if (count > 0 && points && points[0]) benchmark::DoNotOptimize(points[0]->x);
    ++polygons;
    return Count(S_OK);
  }
  HRESULT Polygon2(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                   const CPoint3f* const*) override {
    return Count(S_OK);
  }
  HRESULT Mesh(int, int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
               const CPoint3f* const*) override {
    return Count(S_OK);
  }
  HRESULT Reserved(DWORD) override { return Count(E_NOTIMPL); }

 private:
  template <class T>
  T Count(T result) {
    ++calls;
    return result;
  }
};

// ---------------------------------------------------------------------------
// The stream on disk

// Records one picture of n polygons of 4 points with normals through the
// recording device into a new file; returns the file's size, 0 on failure.
ULONGLONG RecordPolygons(const std::string& path, long n) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  if (!device) return 0;
  RenderDevAttach d;
  d.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE;
  d.kind = RDX_KIND_ARCHIVE;
  d.archive = &ar;
  bool ok = device->Attach(&d) == S_OK;
  const RECT r{0, 0, 640, 480};
  ok = ok && device->Viewport(&r) == S_OK;
  DWORD update = 0, draw = 0;
  ok = ok && device->BeginUpdate(&update, 1, 1, 0) == S_OK && device->BeginDraw(&draw) == S_OK;
  CPoint3f p[4] = {CPoint3f(0, 0, 0), CPoint3f(1, 0, 0), CPoint3f(1, 1, 0), CPoint3f(0, 1, 0)};
  const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
  const CUnitV3f up(0, 0, 1);
  const CUnitV3f* normals[4] = {&up, &up, &up, &up};
  for (long i = 0; i < n && ok; ++i) {
    p[0].x = static_cast<float>(i);
    ok = device->Polygon(4, points, nullptr, normals, nullptr) == S_OK;
  }
  ok = ok && device->EndDraw(draw) == S_OK && device->EndUpdate(update) == S_OK;
  device->Release();
  ar.Close();
  const ULONGLONG bytes = file.GetLength();
  file.Close();
  return ok ? bytes : 0;
}

// Reads the stream of the file and resolves it against `env`; the caller
// deletes the database.
void* ReadStream(const std::string& path, CTarnRenderEnv* env) {
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  void* db = T3dDbRead(ar);
  if (db) T3dDbResolve(db, env);
  ar.Close();
  file.Close();
  return db;
}

// The physical limit of writing: `bytes` written as n pieces of one record's
// size (the rest in one more), one fwrite each, through a 1 MiB stdio buffer.
bool PlainWrite(const std::string& path, long n, ULONGLONG bytes) {
  std::vector<char> buffer;
  FILE* f = OpenStdio(path, "wb", buffer);
  if (!f) return false;
  const std::size_t piece = static_cast<std::size_t>(bytes / static_cast<ULONGLONG>(n));
  std::vector<char> record(piece + static_cast<std::size_t>(bytes % static_cast<ULONGLONG>(n)), 'x');
  bool ok = true;
  for (long i = 0; i < n && ok; ++i) ok = std::fwrite(record.data(), piece, 1, f) == 1;
  const std::size_t rest = static_cast<std::size_t>(bytes - piece * static_cast<ULONGLONG>(n));
  if (ok && rest) ok = std::fwrite(record.data(), rest, 1, f) == 1;
  return std::fclose(f) == 0 && ok;
}

// The physical limit of reading: the file's bytes in pieces of one record's
// size, one fread each, through a 1 MiB stdio buffer; returns the bytes read.
ULONGLONG PlainRead(const std::string& path, long n, ULONGLONG bytes) {
  std::vector<char> buffer;
  FILE* f = OpenStdio(path, "rb", buffer);
  if (!f) return 0;
  const std::size_t piece = static_cast<std::size_t>(bytes / static_cast<ULONGLONG>(n));
  std::vector<char> record(piece);
  ULONGLONG total = 0;
  std::size_t got = 0;
  while ((got = std::fread(record.data(), 1, piece, f)) > 0) {
    benchmark::DoNotOptimize(record.data());
    total += got;
  }
  std::fclose(f);
  return total;
}

// The counters shared by the benchmarks: the ratio to the physical limit
// measured in the same iterations, that limit's own rate, the record size.
void ReportLimit(benchmark::State& state, const char* name, double seconds, double limitSeconds, ULONGLONG bytes,
                 long n) {
  tarn_bench::ReportLimit(state, name, seconds, limitSeconds, bytes);
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / static_cast<double>(n);
}

void BM_T3dRecord(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.t3d");
  const std::string plain = BenchFile("polygons.plain");
  double seconds = 0, limit = 0;
  ULONGLONG bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    bytes = RecordPolygons(path, n);
    const auto t1 = Clock::now();
    if (bytes == 0) {
      state.SkipWithError("the recording device is missing or refused a call");
      break;
    }
    if (!PlainWrite(plain, n, bytes)) {
      state.SkipWithError("fwrite failed");
      break;
    }
    const auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    seconds += Seconds(t0, t1);
    limit += Seconds(t1, t2);
  }
  fs::remove(path);
  fs::remove(plain);
  SetStreamRates(state, n, bytes);
  ReportLimit(state, "fwrite", seconds, limit, bytes, n);
}
BENCHMARK(BM_T3dRecord)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// T3dDbRead and T3dDbResolve against an empty environment; the database is
// deleted outside the measured time.
void BM_T3dReadResolve(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.t3d");
  const ULONGLONG bytes = RecordPolygons(path, n);
  if (bytes == 0) {
    state.SkipWithError("the recording device is missing or refused a call");
    return;
  }
  CTarnRenderEnv env;
  CountingDevice counter;
  double seconds = 0, limit = 0;
  std::size_t dbBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    void* db = ReadStream(path, &env);
    const auto t1 = Clock::now();
    const ULONGLONG plainBytes = PlainRead(path, n, bytes);
    const auto t2 = Clock::now();
    if (const t3d::CT3dDb* read = t3d::CT3dDb::FromHandle(db))
      dbBytes = sizeof(t3d::CT3dDb) + const_cast<t3d::CT3dDb*>(read)->Arena().Bytes();
    counter.polygons = 0;
    if (db) T3dDbDraw(db, &counter, 0);
    T3dDbDelete(db);
    if (!db || counter.polygons != n || plainBytes != bytes) {
      state.SkipWithError("the stream did not read back whole");
      break;
    }
    state.SetIterationTime(Seconds(t0, t1));
    seconds += Seconds(t0, t1);
    limit += Seconds(t1, t2);
  }
  fs::remove(path);
  SetStreamRates(state, n, bytes);
  ReportLimit(state, "fread", seconds, limit, bytes, n);
  // The database's memory (its object, its nodes and their arrays, all in
  // its arena) over the file's bytes.
  state.counters["db_bytes_per_file_byte"] = static_cast<double>(dbBytes) / static_cast<double>(bytes);
}
BENCHMARK(BM_T3dReadResolve)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// T3dDbDelete of a database that was read and resolved: the part of a
// reader's cost that comes after the picture was drawn.
void BM_T3dDelete(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.t3d");
  const ULONGLONG bytes = RecordPolygons(path, n);
  if (bytes == 0) {
    state.SkipWithError("the recording device is missing or refused a call");
    return;
  }
  CTarnRenderEnv env;
  for (auto _ : state) {
    void* db = ReadStream(path, &env);
    const auto t0 = Clock::now();
    T3dDbDelete(db);
    const auto t1 = Clock::now();
    if (!db) {
      state.SkipWithError("the stream did not read back");
      break;
    }
    state.SetIterationTime(Seconds(t0, t1));
  }
  fs::remove(path);
  SetStreamRates(state, n, bytes);
}
BENCHMARK(BM_T3dDelete)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// T3dDbDraw of the database into the counting device: the cost of playing
// the stream alone, with the bytes of the stream it came from.
void BM_T3dDraw(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  const std::string path = BenchFile("polygons.t3d");
  const ULONGLONG bytes = RecordPolygons(path, n);
  CTarnRenderEnv env;
  void* db = bytes ? ReadStream(path, &env) : nullptr;
  fs::remove(path);
  if (!db) {
    state.SkipWithError("the stream was not recorded or not read");
    return;
  }
  CountingDevice counter;
  for (auto _ : state) {
    counter.polygons = 0;
    T3dDbDraw(db, &counter, 0);
    if (counter.polygons != n) {
      state.SkipWithError("not every polygon was played");
      break;
    }
  }
  T3dDbDelete(db);
  SetStreamRates(state, n, bytes);
  state.counters["calls_per_draw"] =
      static_cast<double>(counter.calls) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_T3dDraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
