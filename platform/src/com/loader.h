// The loader of in-process servers: opens the shared library that the
// registry names for a class, attaches its modules, and keeps it until
// CoFreeUnusedLibraries finds it unused.
#pragma once

#include "plat/guid.h"
#include "plat/types.h"

namespace plat::detail {
// Asks the in-process server registered for `clsid` for its class object,
// loading the server first if need be.
HRESULT GetServerClassObject(REFCLSID clsid, REFIID iid, LPVOID* object);
// Closes the loaded servers whose DllCanUnloadNow answers S_OK.
void FreeUnusedServers();
}  // namespace plat::detail
