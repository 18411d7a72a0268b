// The recording device's in-process server: the module record with its
// traces, the exported DllGetClassObject and DllCanUnloadNow, the class
// factory, and the device's COM object, which is its own (non-delegating)
// unknown, answers IRenderDevX with the device proper, and may be aggregated
// by an outer object that then controls the device's identity.
#include <new>

#include "plat/com.h"
#include "plat/debug.h"
#include "plat/module.h"
#include "rec_dev.h"

namespace {

// The counts behind DllCanUnloadNow: live objects (devices and class
// factories) and server locks. Single-threaded, like every device.
LONG g_objects = 0;
LONG g_locks = 0;

void ObjectGone() { --g_objects; }

// The COM object of one device.
class CRecordDevObject final : public IUnknown {
 public:
  CRecordDevObject(IUnknown* outer, void (*onDestroy)(), REFCLSID clsid)
      : controlling_(outer ? outer : this), onDestroy_(onDestroy), clsid_(clsid) {
    ++g_objects;
  }
  ~CRecordDevObject() override {
    delete device_;
    onDestroy_();
  }
  CRecordDevObject(const CRecordDevObject&) = delete;
  CRecordDevObject& operator=(const CRecordDevObject&) = delete;

  // Creates the device proper; false when memory runs out.
  bool CreateDevice() {
    device_ = new (std::nothrow) tcf::CRecordDev(controlling_);
    return device_ != nullptr;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == IID_IRenderDevX && device_) {
      *object = static_cast<IRenderDevX*>(device_);
      device_->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count_; }
  ULONG Release() override {
    const ULONG count = --count_;
    if (count == 0) delete this;
    return count;
  }

 private:
  ULONG count_ = 0;
  IUnknown* controlling_;
  void (*onDestroy_)();
  CLSID clsid_;
  tcf::CRecordDev* device_ = nullptr;
};

class CRecordDevFactory final : public IClassFactory {
 public:
  CRecordDevFactory() { ++g_objects; }
  ~CRecordDevFactory() override { --g_objects; }
  CRecordDevFactory(const CRecordDevFactory&) = delete;
  CRecordDevFactory& operator=(const CRecordDevFactory&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++count_; }
  ULONG Release() override {
    const ULONG count = --count_;
    if (count == 0) delete this;
    return count;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer && iid != IID_IUnknown) return E_NOINTERFACE;
    auto* com = new (std::nothrow) CRecordDevObject(outer, ObjectGone, tarn::kRecordingDeviceClass);
    if (!com) return E_OUTOFMEMORY;
    if (!com->CreateDevice()) {
      delete com;
      return E_OUTOFMEMORY;
    }
    const HRESULT hr = com->QueryInterface(iid, object);
    if (hr != S_OK) delete com;
    return hr;
  }
  // Dropping a lock that is not held is a caller error; the count stays at 0.
  HRESULT LockServer(BOOL lock) override {
    ASSERT(lock || g_locks > 0);
    if (lock) {
      ++g_locks;
    } else if (g_locks > 0) {
      --g_locks;
    }
    return S_OK;
  }

 private:
  ULONG count_ = 0;
};

bool AttachRecordDev() {
  TRACE("threndev.dll Initializing!\n");
  return true;
}

void DetachRecordDev() { TRACE("threndev.dll Terminating!\n"); }

}  // namespace

TARN_MODULE(g_recordDevModule, "threndev.dll", AttachRecordDev, DetachRecordDev)

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != tarn::kRecordingDeviceClass) return CLASS_E_CLASSNOTAVAILABLE;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  auto* factory = new (std::nothrow) CRecordDevFactory;
  if (!factory) return E_OUTOFMEMORY;
  return factory->QueryInterface(iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }
