// COleObjectFactory: the class factory of an automation class, a static
// object of the library that holds the class. It joins the process's list of
// factories when it is constructed (so CoCreateInstance and CLSIDFromProgID
// find it at once) and leaves it when destroyed, as its library unloads. It
// creates objects with the runtime class's dynamic creation and gives the
// requested interface through the object's QueryInterface.
//
// Also the application lock: while it is above 0 (automation objects hold it
// for their lifetime, LockServer holds it for a client) the application and
// its servers must stay.
#pragma once

#include "plat/cmdtarget.h"
#include "plat/export.h"
#include "plat/guid.h"
#include "plat/object.h"
#include "plat/unknwn.h"

class PLAT_API COleObjectFactory : public CCmdTarget {
  DECLARE_DYNAMIC(COleObjectFactory)
 public:
  // `runtimeClass` must be a dynamically creatable CCmdTarget class.
  // `multipleInstances` asks for one server per object from an out-of-process
  // server; every server here is in-process, so it is kept for the record
  // only. `progId` may be null.
  COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multipleInstances,
                    LPCSTR progId);
  ~COleObjectFactory() override;
  COleObjectFactory(const COleObjectFactory&) = delete;
  COleObjectFactory& operator=(const COleObjectFactory&) = delete;

  REFCLSID GetClassID() const { return m_clsid; }
  LPCSTR GetProgID() const { return m_lpszProgID; }
  BOOL IsMultiInstance() const { return m_bMultiInstance; }
  const CRuntimeClass* GetObjectClass() const { return m_pRuntimeClass; }

  // The factory of `clsid` among the constructed ones (the first made wins),
  // or null.
  static COleObjectFactory* FromClassID(REFCLSID clsid);
  // The factory whose ProgID matches `progId` without regard to ASCII case.
  static COleObjectFactory* FromProgID(LPCSTR progId);
  // Whether a client holds a reference to any factory.
  static BOOL AnyInUse();

  // Creates a new object of the class (dynamic creation); null when that
  // fails. Throws what the constructor throws.
  virtual CCmdTarget* OnCreateObject();

  // A factory is a static object: its last reference is never released.
  void OnFinalRelease() override {}

  BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;
  END_INTERFACE_PART(ClassFactory)

  DECLARE_INTERFACE_MAP()

 private:
  CLSID m_clsid;
  const CRuntimeClass* m_pRuntimeClass;
  BOOL m_bMultiInstance;
  LPCSTR m_lpszProgID;
  COleObjectFactory* m_pNextFactory = nullptr;
};

// The application lock.
PLAT_API void AfxOleLockApp();
// Dropping a lock that is not held is a caller error; the count stays at 0.
PLAT_API void AfxOleUnlockApp();
// TRUE when no lock is held.
PLAT_API BOOL AfxOleCanExitApp();

// What an in-process server built on COleObjectFactory exports: the class
// object from the process's factories, and S_OK for unloading while no
// application lock is held and no client holds a factory.
PLAT_API HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object);
PLAT_API HRESULT AfxDllCanUnloadNow();

namespace plat {
// The number of application locks held.
PLAT_API LONG OleAppLockCount();
}  // namespace plat
