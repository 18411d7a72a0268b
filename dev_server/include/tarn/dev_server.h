// The in-process server structure that the render device modules share: the
// class factory, the device's COM object (its own non-delegating unknown,
// answering IRenderDevX with the device proper, aggregatable by an outer
// object that then controls the device's identity), and the counts of live
// objects and server locks behind DllCanUnloadNow; and the update and draw
// brackets of IRenderDevX that every device keeps alike.
//
// A device module defines one DeviceServer with its class and how to make and
// destroy its device, and exports
//   extern "C" HRESULT DllGetClassObject(REFCLSID c, REFIID i, LPVOID* o) {
//     return tarn::DeviceServerGetClassObject(g_server, c, i, o);
//   }
//   extern "C" HRESULT DllCanUnloadNow() { return tarn::DeviceServerCanUnloadNow(g_server); }
#pragma once

#include "plat/guid.h"
#include "plat/types.h"
#include "plat/unknwn.h"

class IRenderDevX;

namespace tarn {

struct DeviceServer {
  // The device class the module serves.
  const CLSID* clsid;
  // A new device whose IUnknown calls go to `controlling`, or null when
  // memory runs out.
  IRenderDevX* (*create)(IUnknown* controlling);
  // Destroys a device that `create` made.
  void (*destroy)(IRenderDevX* device);
  // Live objects (devices and class factories) and server locks.
  LONG objects = 0;
  LONG locks = 0;
};

// A class factory of the module's device class (E_POINTER, E_OUTOFMEMORY,
// CLASS_E_CLASSNOTAVAILABLE for another class, E_NOINTERFACE for an
// interface other than IUnknown and IClassFactory).
HRESULT DeviceServerGetClassObject(DeviceServer& server, REFCLSID clsid, REFIID iid, LPVOID* object);
// S_OK while no object lives and no lock is held, S_FALSE otherwise.
HRESULT DeviceServerCanUnloadNow(const DeviceServer& server);

// Where a device's IUnknown calls go: its controlling unknown (the device's
// COM object, or the outer object that aggregates it), which answers for
// the device's identity and counts its references.
class DeviceIdentity {
 public:
  explicit DeviceIdentity(IUnknown* controlling) : controlling_(controlling) {}
  HRESULT QueryInterface(REFIID iid, void** object) const { return controlling_->QueryInterface(iid, object); }
  ULONG AddRef() const { return controlling_->AddRef(); }
  // The last release destroys the device: nothing of it is touched after.
  ULONG Release() const { return controlling_->Release(); }

 private:
  IUnknown* controlling_;
};

// The update and draw flags of a device with the keys it hands out for them
// (opaque 32-bit values, a pair of its own per device: the update key and
// the draw key next to it) and the interface's checks of them. A refused
// check is a caller error: it is reported, and the code is returned.
class DeviceBrackets {
 public:
  DeviceBrackets();

  DWORD UpdateKey() const { return keyBase_; }
  DWORD DrawKey() const { return keyBase_ + 1; }
  // ITF_E_NOTINUPDATE outside an update, ITF_E_INDRAW in a scene, else S_OK.
  HRESULT NeedUpdateNotDraw() const;
  // ITF_E_NOTINDRAW outside a scene, else S_OK.
  HRESULT NeedDraw() const;

  int inUpdate = 0;
  int inDraw = 0;

 private:
  DWORD keyBase_;
};

}  // namespace tarn
