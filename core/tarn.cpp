// The core library's module: its attach and detach.
#include "plat/debug.h"
#include "plat/module.h"
#include "scene_families.h"

namespace {

bool AttachTarn() {
  TRACE("TARN.DLL Initializing!\n");
  tarn::RegisterSceneFamilies();
  return true;
}

void DetachTarn() { TRACE("TARN.DLL Terminating!\n"); }

}  // namespace

TARN_MODULE(g_tarnModule, "TARN.DLL", AttachTarn, DetachTarn)
