// The recording device's in-process server: the module record with its
// traces, and the exported DllGetClassObject and DllCanUnloadNow over the
// device server structure that the device modules share.
#include <new>

#include "rec_dev.h"
#include "plat/com.h"
#include "plat/debug.h"
#include "plat/module.h"
#include "tarn/dev_server.h"

namespace {

IRenderDevX* CreateDevice(IUnknown* controlling) { return new (std::nothrow) tcf::CRecordDev(controlling); }
void DestroyDevice(IRenderDevX* device) { delete static_cast<tcf::CRecordDev*>(device); }

tarn::DeviceServer g_server{&tarn::kRecordingDeviceClass, CreateDevice, DestroyDevice};

bool AttachRecordDev() {
  TRACE("threndev.dll Initializing!\n");
  return true;
}

void DetachRecordDev() { TRACE("threndev.dll Terminating!\n"); }

}  // namespace

TARN_MODULE(g_recordDevModule, "threndev.dll", AttachRecordDev, DetachRecordDev)

PLAT_MODULE_ENTRY HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return tarn::DeviceServerGetClassObject(g_server, clsid, iid, object);
}

PLAT_MODULE_ENTRY HRESULT DllCanUnloadNow() { return tarn::DeviceServerCanUnloadNow(g_server); }
