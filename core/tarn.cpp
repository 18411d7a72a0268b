// The core library's module: its resources, and its attach and detach, which
// create and delete the configuration and register the object families.
#include "camera/cam_module.h"
#include "plat/debug.h"
#include "plat/except.h"
#include "plat/module.h"
#include "resources/tarn/tarn_res.h"
#include "scene_families.h"
#include "tarn/config.h"

namespace {

bool AttachTarn() {
  TRACE("TARN.DLL Initializing!\n");
  try {
    TarnConfig = plat::Allocate([] { return new CTarnConfig; });
  } catch (const CMemoryException&) {
    TRACE("TARN.DLL cannot initialize TARN!\n");
    return false;
  }
  RegisterCameraFamily();
  tarn::RegisterSceneFamilies();
  return true;
}

void DetachTarn() {
  delete TarnConfig;
  TarnConfig = nullptr;
  TRACE("TARN.DLL Terminating!\n");
}

}  // namespace

TARN_MODULE(g_tarnModule, "TARN.DLL", AttachTarn, DetachTarn, tarn::res::Resources())
