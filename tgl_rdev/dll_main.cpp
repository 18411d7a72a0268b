// The OpenGL device's in-process server: the module record with its
// traces, and the exported DllGetClassObject and DllCanUnloadNow over the
// device server structure that the device modules share.
#include <new>

#include "gl_dev.h"
#include "tgl_res.h"
#include "plat/com.h"
#include "plat/debug.h"
#include "plat/module.h"
#include "tarn/dev_server.h"

namespace {

IRenderDevX* CreateDevice(IUnknown* controlling) { return new (std::nothrow) tgl::CGLDev(controlling); }
void DestroyDevice(IRenderDevX* device) { delete static_cast<tgl::CGLDev*>(device); }

tarn::DeviceServer g_server{&tarn::kOpenGLDeviceClass, CreateDevice, DestroyDevice};

bool AttachGLDev() {
  TRACE("tgl_rdev.dll Initializing!\n");
  return true;
}

void DetachGLDev() { TRACE("tgl_rdev.dll Terminating!\n"); }

}  // namespace

TARN_MODULE(g_glDevModule, "tgl_rdev.dll", AttachGLDev, DetachGLDev, tgl::res::Resources())

PLAT_MODULE_ENTRY HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return tarn::DeviceServerGetClassObject(g_server, clsid, iid, object);
}

PLAT_MODULE_ENTRY HRESULT DllCanUnloadNow() { return tarn::DeviceServerCanUnloadNow(g_server); }
