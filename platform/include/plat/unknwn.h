// IUnknown and IClassFactory, the two interfaces every COM object and class
// factory answers, with the declaration macros that interface definitions use.
#pragma once

#include "plat/export.h"
#include "plat/guid.h"
#include "plat/types.h"

#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT method
#define STDMETHOD_(type, method) virtual type method
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
#define PURE = 0

extern PLAT_API const IID IID_IUnknown;       // {00000000-0000-0000-C000-000000000046}
extern PLAT_API const IID IID_IClassFactory;  // {00000001-0000-0000-C000-000000000046}

// The base of every interface. Objects are never deleted through an interface:
// the last Release destroys them, so the destructor is protected.
class PLAT_API IUnknown {
 public:
  // Gives the interface `iid` with one reference added, or sets *object to
  // null and returns E_NOINTERFACE.
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  // Both return the new count (for information only).
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
  virtual ~IUnknown();
};

class PLAT_API IClassFactory : public IUnknown {
 public:
  // Creates an object of the factory's class and gives its interface `iid`.
  // With an `outer` object (aggregation) `iid` must be IID_IUnknown, and the
  // result is the new object's own (non-delegating) IUnknown.
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  // Non-zero keeps the server loaded; zero releases such a lock.
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() override;
};

using LPUNKNOWN = IUnknown*;
using LPCLASSFACTORY = IClassFactory*;
