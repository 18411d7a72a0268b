// The core library's module: its attach and detach, and its resources.
#include "camera/cam_module.h"
#include "plat/debug.h"
#include "plat/module.h"
#include "resources/tarn/strings.h"

namespace {

bool AttachTarn() {
  TRACE("TARN.DLL Initializing!\n");
  RegisterCameraFamily();
  return true;
}

void DetachTarn() { TRACE("TARN.DLL Terminating!\n"); }

}  // namespace

TARN_MODULE(g_tarnModule, "TARN.DLL", AttachTarn, DetachTarn, TarnResources())
