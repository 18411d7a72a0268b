// COM instance creation: CoCreateInstance and CoGetClassObject serve a class
// first from the class factories that linked libraries construct
// (COleObjectFactory), then from the in-process server that the registry names
// under CLSID\{...}\InprocServer32: a shared library that the loader opens,
// attaches as a module and asks through its exported DllGetClassObject.
// CoFreeUnusedLibraries closes the loaded servers whose DllCanUnloadNow agrees.
// Also the standard status codes of COM with their standard values, and
// COleException.
#pragma once

#include "plat/except.h"
#include "plat/export.h"
#include "plat/guid.h"
#include "plat/types.h"
#include "plat/unknwn.h"

using SCODE = LONG;

constexpr HRESULT NOERROR = 0;
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);

// Class contexts. Every server on this platform is an in-process one: a
// request for a local (out-of-process) server, or for an in-process handler,
// is served by the in-process server of the class. A request that names only
// remote servers finds no class.
enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
};
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                             CLSCTX_REMOTE_SERVER;

// Gives the class factory (or another interface `iid` of it) of class `clsid`.
// `serverInfo` must be null. Errors: E_POINTER for a null `object`,
// E_INVALIDARG for an empty context, REGDB_E_CLASSNOTREG when neither a
// factory nor the registry knows the class (or the context names only remote
// servers), CO_E_DLLNOTFOUND when the registered library is not an absolute
// path or cannot be opened, CO_E_ERRORINDLL when it lacks DllGetClassObject or
// its attach fails (the library is unloaded again), and whatever the server's
// DllGetClassObject returns.
PLAT_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID iid, LPVOID* object);
// Creates one object of class `clsid` through its class factory, optionally
// aggregated by `outer` (then `iid` must be IID_IUnknown), and gives its
// interface `iid`. *object is null on any failure.
PLAT_API HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);
// Asks every loaded in-process server's DllCanUnloadNow and closes those that
// answer S_OK; their module records detach as the library goes. A server
// without DllCanUnloadNow stays loaded.
PLAT_API void CoFreeUnusedLibraries();

// The class of a ProgID such as L"Tarn.Point": first the class factories of
// the process, then the registry's <ProgID>\CLSID key. CO_E_CLASSSTRING,
// leaving *clsid untouched, when neither knows it.
PLAT_API HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);

// The entry points an in-process server exports (extern "C").
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID clsid, REFIID iid, LPVOID* object);
using LPFNCANUNLOADNOW = HRESULT (*)();

// A COM failure with its status code.
class PLAT_API COleException : public CException {
 public:
  explicit COleException(SCODE sc) : m_sc(sc) {}
  const char* what() const noexcept override { return "OLE error"; }
  std::string GetErrorMessage() const override;
  // The status code that an exception stands for: a COleException's own,
  // E_OUTOFMEMORY for a memory exception, E_UNEXPECTED otherwise.
  static SCODE Process(const CException& e);

  SCODE m_sc;
};

[[noreturn]] PLAT_API void AfxThrowOleException(SCODE sc);
