// The core library's module: its resources, and its attach and detach. The
// attach creates the configuration, registers the object families, resolves
// the class of each kind of render device, loads the cursors and measures the
// screen; a failure refuses the load after the detach's clean-up.
#include "camera/cam_module.h"
#include "cursors.h"
#include "plat/debug.h"
#include "plat/except.h"
#include "plat/module.h"
#include "tarn_res.h"
#include "scene_families.h"
#include "startup.h"
#include "tarn/config.h"

namespace {

// What the detach undoes, also after a failed start.
void CleanUpTarn() {
  tarn::ReleaseCameraCursors();
  tarn::ReleaseSharedCursor();
  delete TarnConfig;
  TarnConfig = nullptr;
}

void DetachTarn() {
  CleanUpTarn();
  TRACE("TARN.DLL Terminating!\n");
}

bool StartTarn() {
  try {
    TarnConfig = plat::Allocate([] { return new CTarnConfig; });
  } catch (const CMemoryException&) {
    return false;
  }
  RegisterCameraFamily();
  tarn::RegisterSceneFamilies();
  tarn::ResolveDeviceClasses(*TarnConfig);
  if (!tarn::LoadCameraCursors()) return false;
  tarn::LoadSharedCursor();
  tarn::MeasureScreen(*TarnConfig);
  return true;
}

bool AttachTarn() {
  TRACE("TARN.DLL Initializing!\n");
  if (StartTarn()) return true;
  TRACE("TARN.DLL cannot initialize TARN!\n");
  CleanUpTarn();
  return false;
}

}  // namespace

TARN_MODULE(g_tarnModule, "TARN.DLL", AttachTarn, DetachTarn, tarn::res::Resources())
