// CoGetClassObject, CoCreateInstance and CoFreeUnusedLibraries: the class
// factories of the process first, then the in-process servers of the
// registry; and CLSIDFromProgID.
#include "plat/com.h"

#include "loader.h"
#include "plat/olefactory.h"
#include "plat/registry.h"
#include "plat/text.h"

namespace {
// Every context that an in-process server serves here.
constexpr DWORD kServedContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (serverInfo || context == 0) return E_INVALIDARG;
  if (!(context & kServedContexts)) return REGDB_E_CLASSNOTREG;
  if (COleObjectFactory* factory = COleObjectFactory::FromClassID(clsid))
    return factory->ExternalQueryInterface(&iid, object);
  return plat::detail::GetServerClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  void* classObject = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, &classObject);
  if (FAILED(hr)) return hr;
  auto* factory = static_cast<IClassFactory*>(classObject);
  hr = factory->CreateInstance(outer, iid, object);
  factory->Release();
  if (FAILED(hr)) *object = nullptr;
  return hr;
}

void CoFreeUnusedLibraries() { plat::detail::FreeUnusedServers(); }

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  const std::string name = plat::WideToUtf8(progId);
  // A ProgID is one key name: no path of keys.
  if (name.empty() || name.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
  if (const COleObjectFactory* factory = COleObjectFactory::FromProgID(name.c_str())) {
    *clsid = factory->GetClassID();
    return NOERROR;
  }
  CString text;
  GUID found;
  if (!plat::RegQueryValue((name + "\\CLSID").c_str(), text) || !plat::GuidFromString(text, found))
    return CO_E_CLASSSTRING;
  *clsid = found;
  return NOERROR;
}
