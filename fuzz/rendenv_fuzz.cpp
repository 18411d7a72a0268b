// Fuzz target of loading a render environment: the input is loaded with
// Serialize on a loading archive into a new environment, then loaded again
// into the same one from the start (the members of the first load are there
// to be merged into). A refused load leaves the settings and the collections
// as they were; the environment is then walked and deleted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "plat/afx.h"
#include "plat/debug.h"
#include "plat/headless.h"
#include "plat/module.h"
#include "tarn/rendenv.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "rendenv_fuzz: %s\n", what);
  std::abort();
}

void FatalAssert(const char* file, int line, const char* expression) {
  std::fprintf(stderr, "rendenv_fuzz: caller error reported at %s(%d): %s\n", file, line, expression);
  std::abort();
}

void QuietTrace(const char*) {}

volatile std::size_t g_sink = 0;

// Counts the members that a Next operation walks, dropping the reference each
// one comes with.
template <class T, class Next>
int Count(Next next) {
  int n = 0;
  void* pos = nullptr;
  do {
    const T* member = next(pos);
    if (!member) break;
    if (member->Name()) g_sink = g_sink + std::wcslen(member->Name());
    member->TarnRelease();
    ++n;
  } while (pos && n < 1 << 20);
  return n;
}

// What a refused load must leave as it was.
struct State {
  int materials, cameras, lights, grids;
  CRGBf background;
  float dataSpace;
  CSize oleSize;
  DWORD rendererType;

  explicit State(const CTarnRenderEnv& env)
      : materials(Count<CTarnMaterial>([&](void*& p) { return env.MaterialNext(p); })),
        cameras(Count<CTarnCamera>([&](void*& p) { return env.CameraNext(p); })),
        lights(Count<CTarnLight>([&](void*& p) { return env.LightNext(p); })),
        grids(Count<CTarnGrid>([&](void*& p) { return env.GridNext(p); })),
        background(*env.Background()),
        dataSpace(env.DataSpace()),
        oleSize(*env.OleSize()),
        rendererType(env.RendererType()) {}

  bool operator==(const State& o) const {
    return materials == o.materials && cameras == o.cameras && lights == o.lights && grids == o.grids &&
           std::memcmp(&background, &o.background, sizeof background) == 0 &&
           std::memcmp(&dataSpace, &o.dataSpace, sizeof dataSpace) == 0 && oleSize.cx == o.oleSize.cx &&
           oleSize.cy == o.oleSize.cy && rendererType == o.rendererType;
  }
};

// Loads the file from its start into `env`; false when the load was refused.
bool Load(CTarnRenderEnv& env, CMemFile& file) {
  file.SeekToBegin();
  const State before(env);
  CArchive ar(&file, CArchive::load);
  bool loaded = true;
  try {
    env.Serialize(ar);
  } catch (const CArchiveException&) {
    loaded = false;
  } catch (const CFileException&) {
    loaded = false;
  }
  ar.Abort();
  if (!loaded && !(State(env) == before)) Fail("a refused load changed the environment");
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TARN_REGISTRY", "/nonexistent/tarn-fuzz-registry", 1);
  plat::SetAssertHandler(FatalAssert);
  plat::SetTraceSink(QuietTrace);
  if (!plat::AttachModules()) Fail("module attach failed");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMemFile file;
  if (size) file.Write(data, static_cast<UINT>(size));
  {
    auto env = std::make_unique<CTarnRenderEnv>();
    if (Load(*env, file)) {
      const State once(*env);
      Load(*env, file);
      // Every member of the first load has a member of its name now.
      const State twice(*env);
      if (twice.materials != once.materials || twice.cameras != once.cameras || twice.lights != once.lights ||
          twice.grids != once.grids)
        Fail("loading the same environment again changed the number of members");
    }
  }
  plat::headless::Reset();
  return 0;
}
