// The support library's module: its resources, and its attach and detach.
#include "plat/debug.h"
#include "plat/module.h"
#include "scp3d_res.h"
#include "tarn/scp3d.h"

namespace {

bool AttachScp3d() {
  TRACE("SCP3DLIB.DLL Initializing!\n");
  S3dDefaultUnits(s3dMeters);
  return true;
}

void DetachScp3d() { TRACE("SCP3DLIB.DLL Terminating!\n"); }

}  // namespace

TARN_MODULE(g_scp3dModule, "SCP3DLIB.DLL", AttachScp3d, DetachScp3d, scp3d::res::Resources())
