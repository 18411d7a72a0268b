// The recording device's in-process server: its exports, the class factory,
// aggregation under an outer object, and the counts behind DllCanUnloadNow
// that keep the module loaded while a device, a factory or a lock exists.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "../common/recording_device.h"
#include "plat/com.h"
#include "plat/debug.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"

namespace {

// The module's own exports, while the COM loader has it loaded.
class LoadedServer {
 public:
  // RTLD_NOLOAD never brings the module in: the handle is null unless something else has already
  // loaded it. A handle that is returned still counts as a reference, so the module stays mapped
  // as long as this object lives.
  LoadedServer() : handle_(::dlopen(TARN_TCF_RDEV, RTLD_NOW | RTLD_NOLOAD)) {}
  ~LoadedServer() {
    if (handle_) ::dlclose(handle_);
  }
  // A copy would close the same handle twice while only one reference was taken.
  LoadedServer(const LoadedServer&) = delete;
  LoadedServer& operator=(const LoadedServer&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // E_FAIL stands for a missing export; it is neither S_OK nor S_FALSE, so a test expecting either
  // answer fails.
  HRESULT CanUnloadNow() const {
    auto fn = reinterpret_cast<LPFNCANUNLOADNOW>(::dlsym(handle_, "DllCanUnloadNow"));
    return fn ? fn() : E_FAIL;
  }
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const {
    auto fn = reinterpret_cast<LPFNGETCLASSOBJECT>(::dlsym(handle_, "DllGetClassObject"));
    return fn ? fn(clsid, iid, object) : E_FAIL;
  }

 private:
  void* handle_;
};

// The temporary drops its reference before the function returns, so asking does not itself keep
// the module loaded.
bool ModuleLoaded() { return LoadedServer().Loaded(); }

// The caller owns the returned reference. A failure is only recorded by EXPECT_EQ and does not
// stop the test, so callers check the pointer themselves.
IClassFactory* Factory() {
  IClassFactory* factory = nullptr;
  EXPECT_EQ(CoGetClassObject(tarn::kRecordingDeviceClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  return factory;
}

// An outer object that aggregates a device and counts its own references.
class Outer final : public IUnknown {
 public:
  // Only IUnknown is answered with the outer object's own identity; other interfaces come from the
  // inner object, and before there is one the answer is E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    ++queries;
    if (iid == IID_IUnknown) {
      *object = this;
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(iid, object) : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  // Reaching zero deletes nothing, because the test keeps this object on the stack; the initial
  // count of 1 stands for that owner.
  ULONG Release() override { return --count; }
  IUnknown* inner = nullptr;
  ULONG count = 1;
  int queries = 0;
};

class RecordingServer : public ::testing::Test {
 protected:
  tarn_test::RecordingDeviceRegistry registry;
};

TEST_F(RecordingServer, LoadsWhenADeviceIsMadeAndUnloadsWhenNothingHoldsIt) {
  // Clears out a module left idle by an earlier test, so that the load below is really caused by
  // RenderDev.
  CoFreeUnusedLibraries();
  ASSERT_FALSE(ModuleLoaded());
  // Must exist before the device is made, since the initializing message is traced during that
  // call.
  plat::TraceCapture traces;
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  ASSERT_NE(device, nullptr);
  EXPECT_NE(traces.Text().find("threndev.dll Initializing!\n"), std::string::npos);
  {
    // The inner scope matters: this handle would otherwise keep the module mapped and the final
    // ModuleLoaded check would fail.
    LoadedServer server;
    ASSERT_TRUE(server.Loaded());
    EXPECT_EQ(server.CanUnloadNow(), S_FALSE);
    device->Release();
    EXPECT_EQ(server.CanUnloadNow(), S_OK);
  }
  CoFreeUnusedLibraries();
  EXPECT_NE(traces.Text().find("threndev.dll Terminating!\n"), std::string::npos);
  EXPECT_FALSE(ModuleLoaded());
}

TEST_F(RecordingServer, ALockOrAFactoryKeepsTheModule) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  LoadedServer server;
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE);  // the factory itself
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  // The lock is taken before this release, so the module is held without a gap and the next
  // S_FALSE can only come from the lock.
  factory->Release();
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE);  // the lock
  factory = Factory();
  // The lock belongs to the module rather than to one factory pointer, so a factory fetched later
  // can undo it.
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

TEST_F(RecordingServer, GivesItsFactoryForItsOwnClassOnly) {
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);  // loads the module
  ASSERT_NE(device, nullptr);
  LoadedServer server;
  // Starts non-null so that the null check after the refused call shows that the call cleared it.
  void* object = &server;
  EXPECT_EQ(server.GetClassObject(tarn::kOpenGLDeviceClass, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(server.GetClassObject(tarn::kRecordingDeviceClass, IID_IRenderDevX, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(server.GetClassObject(tarn::kRecordingDeviceClass, IID_IUnknown, &object), S_OK);
  static_cast<IUnknown*>(object)->Release();
  device->Release();
  // The device answers IUnknown and IRenderDevX only.
  IClassFactory* factory = Factory();
  IUnknown* unknown = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
  IRenderDevX* face = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_IRenderDevX, reinterpret_cast<void**>(&face)), S_OK);
  IUnknown* back = nullptr;
  ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
  // COM identity: asking for IUnknown through any interface of an object must give the same
  // pointer.
  EXPECT_EQ(back, unknown);
  back->Release();
  face->Release();
  unknown->Release();
  factory->Release();
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

TEST_F(RecordingServer, AnAggregatedDeviceLeavesItsIdentityToTheOuterObject) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  Outer outer;
  void* object = nullptr;
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IRenderDevX, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // An aggregated object can only be created through IUnknown, as the refusal above shows. This
  // pointer is the inner object's own IUnknown, which the outer object uses to reach it and which
  // keeps it alive.
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  factory->Release();
  IRenderDevX* device = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IID_IRenderDevX, reinterpret_cast<void**>(&device)), S_OK);
  EXPECT_EQ(outer.count, 2u);  // the device's reference went to the outer object
  IUnknown* identity = nullptr;
  // The query is passed to the outer object, whose count goes from 2 to 3; the two releases below
  // bring it back to 1.
  ASSERT_EQ(device->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, &outer);
  EXPECT_EQ(device->DeviceKinds(), RDX_KIND_ARCHIVE);
  identity->Release();
  device->Release();
  EXPECT_EQ(outer.count, 1u);
  LoadedServer server;
  // The factory is already released, so the inner object alone holds the module here.
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE);
  outer.inner->Release();  // the inner object goes with its own last reference
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

}  // namespace
