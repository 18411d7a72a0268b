// The OpenGL device's in-process server: the configuration creates it for the
// window, device-context and bitmap kinds; its exports refuse other classes
// and keep the module while a device lives.
#include <dlfcn.h>

#include "gl_fixture.h"
#include "plat/com.h"

namespace {

using tgl_test::DeviceRegistry;

// One DeviceKinds mask is expected whichever kind is asked for, so the kind passed to RenderDev
// does not narrow what the device reports.
TEST(GLServer, TheConfigurationMakesItForThreeKinds) {
  DeviceRegistry registry;
  for (int kind : {CTarnConfig::windowDevice, CTarnConfig::dcDevice, CTarnConfig::bitmapDevice}) {
    SCOPED_TRACE(kind);
    IRenderDevX* device = TarnConfig->RenderDev(kind, 0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->DeviceKinds(), RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(device->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // QueryInterface handed out a reference of its own; it is given back here, before the one from
    // RenderDev.
    unknown->Release();
    device->Release();
  }
}

TEST(GLServer, ExportsRefuseOtherClassesAndCountLiveDevices) {
  DeviceRegistry registry;
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0);
  ASSERT_NE(device, nullptr);
  // RTLD_NOLOAD finds the module only if it is already loaded, so a handle proves that creating
  // the device loaded it. The handle also keeps the module's code mapped, so canUnloadNow can
  // still be called after the device is released, until dlclose.
  void* module = ::dlopen(TARN_TGL_RDEV, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr) << "loaded by the COM loader";
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(::dlsym(module, "DllGetClassObject"));
  auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(::dlsym(module, "DllCanUnloadNow"));
  ASSERT_TRUE(getClassObject && canUnloadNow);
  void* factory = nullptr;
  EXPECT_EQ(getClassObject(tarn::kRecordingDeviceClass, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "a device lives";
  device->Release();
  EXPECT_EQ(canUnloadNow(), S_OK);
  ::dlclose(module);
}

}  // namespace
