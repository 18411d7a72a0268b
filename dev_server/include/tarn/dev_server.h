// The in-process server structure that the render device modules share: the
// class factory, the device's COM object (its own non-delegating unknown,
// answering IRenderDevX with the device proper, aggregatable by an outer
// object that then controls the device's identity), and the counts of live
// objects and server locks behind DllCanUnloadNow.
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

}  // namespace tarn
