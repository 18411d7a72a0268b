// COleObjectFactory: the process's list of class factories, their
// IClassFactory (creation through dynamic creation, aggregation, server
// locks), and the exports of a server built on them.
#include "plat/olefactory.h"

#include <strings.h>

#include "plat/com.h"
#include "plat/debug.h"
#include "plat/except.h"

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
  INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

namespace {
COleObjectFactory* g_firstFactory = nullptr;
}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass,
                                     BOOL multipleInstances, LPCSTR progId)
    : m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_bMultiInstance(multipleInstances), m_lpszProgID(progId) {
  ASSERT(runtimeClass != nullptr);
  if (FromClassID(clsid)) TRACE("a second class factory for %s is ignored\n", plat::GuidToString(clsid).c_str());
  COleObjectFactory** last = &g_firstFactory;
  while (*last) last = &(*last)->m_pNextFactory;
  *last = this;
}

COleObjectFactory::~COleObjectFactory() {
  for (COleObjectFactory** p = &g_firstFactory; *p; p = &(*p)->m_pNextFactory) {
    if (*p == this) {
      *p = m_pNextFactory;
      break;
    }
  }
  // A client still holding the factory is a caller error that the command
  // target's destructor reports.
}

COleObjectFactory* COleObjectFactory::FromClassID(REFCLSID clsid) {
  for (COleObjectFactory* f = g_firstFactory; f; f = f->m_pNextFactory)
    if (f->m_clsid == clsid) return f;
  return nullptr;
}

COleObjectFactory* COleObjectFactory::FromProgID(LPCSTR progId) {
  if (!progId) return nullptr;
  for (COleObjectFactory* f = g_firstFactory; f; f = f->m_pNextFactory)
    if (f->m_lpszProgID && strcasecmp(f->m_lpszProgID, progId) == 0) return f;
  return nullptr;
}

BOOL COleObjectFactory::AnyInUse() {
  for (COleObjectFactory* f = g_firstFactory; f; f = f->m_pNextFactory)
    if (f->m_dwRef > 1) return TRUE;
  return FALSE;
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
  if (!m_pRuntimeClass || !m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget))) {
    ASSERT(m_pRuntimeClass && m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
    return nullptr;
  }
  return static_cast<CCmdTarget*>(m_pRuntimeClass->CreateObject());
}

HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  CCmdTarget* created = nullptr;
  try {
    created = pThis->OnCreateObject();
  } catch (const CException& e) {
    return COleException::Process(e);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!created) return E_OUTOFMEMORY;
  // The new object holds its first reference; asking for the interface adds
  // the client's, and dropping the first leaves the client's alone (or
  // destroys the object when the interface is refused).
  created->m_pOuterUnknown = outer;
  HRESULT hr = E_OUTOFMEMORY;
  if (created->OnCreateAggregates()) hr = created->InternalQueryInterface(&iid, object);
  created->InternalRelease();
  return hr;
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL lock) {
  if (lock) {
    AfxOleLockApp();
  } else {
    AfxOleUnlockApp();
  }
  return S_OK;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  COleObjectFactory* factory = COleObjectFactory::FromClassID(clsid);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->ExternalQueryInterface(&iid, object);
}

HRESULT AfxDllCanUnloadNow() {
  return AfxOleCanExitApp() && !COleObjectFactory::AnyInUse() ? S_OK : S_FALSE;
}
