// The in-process server structure of the render device modules.
#include "tarn/dev_server.h"

#include <new>

#include "plat/com.h"
#include "plat/debug.h"
#include "tarn/renddevx.h"

namespace tarn {
namespace {

// The COM object of one device.
class DeviceObject final : public IUnknown {
 public:
  // Without an outer object this object controls the device itself. An outer object is kept
  // without AddRef: it owns this one, so a counted reference back would be a cycle that keeps both
  // alive.
  DeviceObject(DeviceServer& server, IUnknown* outer) : server_(server), controlling_(outer ? outer : this) {
    ++server_.objects;
  }
  // The device goes before the count drops, so DeviceServerCanUnloadNow cannot answer S_OK while
  // the module's destroy function still has to run. device_ is null here when CreateDevice failed.
  ~DeviceObject() override {
    if (device_) server_.destroy(device_);
    --server_.objects;
  }
  DeviceObject(const DeviceObject&) = delete;
  DeviceObject& operator=(const DeviceObject&) = delete;

  // Creates the device proper; false when memory runs out.
  bool CreateDevice() {
    device_ = server_.create(controlling_);
    return device_ != nullptr;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is answered by this object and not passed to controlling_: an outer object needs
    // this pointer to hold and release what it aggregates.
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == IID_IRenderDevX && device_) {
      *object = device_;
      // The reference is taken through the device, so it counts on the controlling unknown, which
      // under aggregation is the outer object and not count_.
      device_->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count_; }
  ULONG Release() override {
    // The count is copied first because no member may be read after delete this.
    const ULONG count = --count_;
    if (count == 0) delete this;
    return count;
  }

 private:
  DeviceServer& server_;
  ULONG count_ = 0;
  IUnknown* controlling_;
  IRenderDevX* device_ = nullptr;
};

class DeviceFactory final : public IClassFactory {
 public:
  explicit DeviceFactory(DeviceServer& server) : server_(server) { ++server_.objects; }
  ~DeviceFactory() override { --server_.objects; }
  DeviceFactory(const DeviceFactory&) = delete;
  DeviceFactory& operator=(const DeviceFactory&) = delete;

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
    // An aggregating caller must ask for IUnknown first. Any other interface would count its
    // references on the outer object, leaving it nothing with which to release this one.
    if (outer && iid != IID_IUnknown) return E_NOINTERFACE;
    auto* com = new (std::nothrow) DeviceObject(server_, outer);
    if (!com) return E_OUTOFMEMORY;
    if (!com->CreateDevice()) {
      delete com;
      return E_OUTOFMEMORY;
    }
    // The new object starts at count 0, so a successful query leaves the caller holding the one
    // reference. A failed query took none, and Release would never run, hence the direct delete.
    const HRESULT hr = com->QueryInterface(iid, object);
    if (hr != S_OK) delete com;
    return hr;
  }
  // Dropping a lock that is not held is a caller error; the count stays at 0.
  HRESULT LockServer(BOOL lock) override {
    ASSERT(lock || server_.locks > 0);
    if (lock) {
      ++server_.locks;
    } else if (server_.locks > 0) {
      --server_.locks;
    }
    return S_OK;
  }

 private:
  DeviceServer& server_;
  ULONG count_ = 0;
};

}  // namespace

HRESULT DeviceServerGetClassObject(DeviceServer& server, REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != *server.clsid) return CLASS_E_CLASSNOTAVAILABLE;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  auto* factory = new (std::nothrow) DeviceFactory(server);
  if (!factory) return E_OUTOFMEMORY;
  // The interface was checked before the allocation, so this query succeeds and takes the
  // factory's first reference; no cleanup path is needed.
  return factory->QueryInterface(iid, object);
}

HRESULT DeviceServerCanUnloadNow(const DeviceServer& server) {
  return server.objects == 0 && server.locks == 0 ? S_OK : S_FALSE;
}

namespace {
DWORD g_nextKeyBase = 0x61D00000;
}  // namespace

DeviceBrackets::DeviceBrackets() {
  // Steps of 2 keep the base even and leave room for the draw key: the first device gets
  // 0x61D00002 and 0x61D00003, the next starts at 0x61D00004.
  g_nextKeyBase += 2;
  // After 0xFFFFFFFE the sum wraps to 0, which is skipped so that no update key is ever 0.
  if (g_nextKeyBase == 0) g_nextKeyBase = 2;
  keyBase_ = g_nextKeyBase;
}

HRESULT DeviceBrackets::NeedUpdateNotDraw() const {
  ASSERT(inUpdate && !inDraw);
  if (!inUpdate) return ITF_E_NOTINUPDATE;
  if (inDraw) return ITF_E_INDRAW;
  return S_OK;
}

HRESULT DeviceBrackets::NeedDraw() const {
  ASSERT(inDraw);
  return inDraw ? S_OK : ITF_E_NOTINDRAW;
}

}  // namespace tarn
