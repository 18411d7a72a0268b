// CCmdTarget: command routing, the OLE count with OnFinalRelease, aggregation
// through the controlling unknown, and the interface map that answers
// QueryInterface.
#include "plat/cmdtarget.h"

#include "plat/cmdui.h"

#include "plat/debug.h"

// A command target routes commands through its message map and answers COM queries through its
// interface map, both searched from the most derived class towards the root. Counting and querying
// come in two sets: the Internal functions act on this object, while the External ones go to the
// outer unknown when the object is aggregated. The inner unknown uses the Internal set and the
// dispatch part the External one. When the object's own count reaches zero, OnFinalRelease runs,
// which deletes the object unless overridden.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
// The null iid ends the table; GetInterface has no other bound.
const plat::InterfaceMapEntry kNoInterfaces[] = {{nullptr, nullptr}};
const plat::DispEntry kNoDispatchEntries[] = {
    {nullptr, plat::DispKind::method, VT_EMPTY, 0, nullptr, nullptr}};
}  // namespace

const plat::InterfaceMap CCmdTarget::interfaceMap = {nullptr, kNoInterfaces};
const plat::DispatchMap CCmdTarget::dispatchMap = {nullptr, kNoDispatchEntries};

CCmdTarget::CCmdTarget() = default;

// The count and the outer unknown are not copied, since they belong to the holders of the other
// object.
CCmdTarget::CCmdTarget(const CCmdTarget& other) : CObject(other), m_bAutomation(other.m_bAutomation) {}

// Assignment leaves this object's count, outer unknown and automation flag as they are.
CCmdTarget& CCmdTarget::operator=(const CCmdTarget& other) {
  CObject::operator=(other);
  return *this;
}

CCmdTarget::~CCmdTarget() {
  // 1 for an object its owner deletes, 0 for one whose last release deletes it.
  ASSERT(m_dwRef <= 1);
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const plat::MsgMapEntry* entry = plat::FindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id);
  if (!entry) return FALSE;
  // Only asked whether this target handles the command.
  if (handlerInfo) {
    static_cast<AFX_CMDHANDLERINFO*>(handlerInfo)->pTarget = this;
    return TRUE;
  }
  // The handler of an update gets the item (extra) and may pass it on.
  auto* ui = code == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(extra) : nullptr;
  // Cleared before the call so that the handler can set it again; the result is then FALSE and
  // routing goes on to the next target.
  if (ui) ui->m_bContinueRouting = FALSE;
  entry->handler(this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(extra));
  return ui ? !ui->m_bContinueRouting : TRUE;
}

// The map holds just its end marker and has no base, so a search that gets here finds nothing and
// stops.
const plat::MsgMap* CCmdTarget::GetThisMessageMap() {
  static const plat::MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const plat::MsgMap map = {nullptr, &entries[0]};
  return &map;
}

const plat::MsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const plat::InterfaceMap* CCmdTarget::GetInterfaceMap() const { return &interfaceMap; }

const plat::DispatchMap* CCmdTarget::GetDispatchMap() const { return &dispatchMap; }

ULONG CCmdTarget::InternalAddRef() { return ++m_dwRef; }

ULONG CCmdTarget::InternalRelease() {
  ASSERT(m_dwRef != 0);
  // A release at zero returns early, so OnFinalRelease does not run a second time.
  if (m_dwRef == 0) return 0;
  // Kept in a local because m_dwRef may no longer exist after OnFinalRelease.
  const ULONG count = --m_dwRef;
  if (count == 0) OnFinalRelease();  // may delete this object
  return count;
}

// Derived maps come first, so a class can replace a part of its base. The pointer is lent: no
// reference is added here.
LPUNKNOWN CCmdTarget::GetInterface(const IID* iid) {
  if (!iid) return nullptr;
  for (const plat::InterfaceMap* map = GetInterfaceMap(); map; map = map->base)
    for (const plat::InterfaceMapEntry* e = map->entries; e->iid; ++e)
      if (*e->iid == *iid) return e->part(this);
  return nullptr;
}

HRESULT CCmdTarget::InternalQueryInterface(const IID* iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!iid) return E_INVALIDARG;
  // The hook is asked first, so an override can replace any interface, even IUnknown; the built-in
  // dispatch and inner unknown answer only when hook and map do not.
  LPUNKNOWN found = GetInterfaceHook(iid);
  if (!found) found = GetInterface(iid);
  if (!found && m_bAutomation && *iid == IID_IDispatch) found = &m_xDispatch;
  if (!found && *iid == IID_IUnknown) found = &m_xInnerUnknown;
  if (!found) return E_NOINTERFACE;
  // The reference goes through the interface given: a part of an aggregated
  // object counts on the controlling unknown, the inner unknown on the object.
  found->AddRef();
  *object = found;
  return S_OK;
}

ULONG CCmdTarget::ExternalAddRef() {
  return m_pOuterUnknown ? m_pOuterUnknown->AddRef() : InternalAddRef();
}

ULONG CCmdTarget::ExternalRelease() {
  return m_pOuterUnknown ? m_pOuterUnknown->Release() : InternalRelease();
}

HRESULT CCmdTarget::ExternalQueryInterface(const IID* iid, LPVOID* object) {
  if (m_pOuterUnknown) {
    // These tests come first because iid is dereferenced for the outer object's call.
    if (!object) return E_POINTER;
    if (!iid) return E_INVALIDARG;
    return m_pOuterUnknown->QueryInterface(*iid, object);
  }
  return InternalQueryInterface(iid, object);
}

// The pointer is lent, without a reference.
LPUNKNOWN CCmdTarget::GetControllingUnknown() {
  return m_pOuterUnknown ? m_pOuterUnknown : &m_xInnerUnknown;
}

void CCmdTarget::OnFinalRelease() { delete this; }

BOOL CCmdTarget::OnCreateAggregates() { return TRUE; }

LPUNKNOWN CCmdTarget::GetInterfaceHook(const IID*) { return nullptr; }

void CCmdTarget::EnableAutomation() { m_bAutomation = TRUE; }

LPDISPATCH CCmdTarget::GetIDispatch(BOOL addRef) {
  ASSERT(m_bAutomation);
  if (!m_bAutomation) return nullptr;
  // The reference is added through the External set, so in an aggregate it holds the whole object.
  // Without addRef the caller gets a lent pointer.
  if (addRef) ExternalAddRef();
  return &m_xDispatch;
}

CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH dispatch) {
  // The cast gives null for a null pointer and for a dispatch interface implemented by some other
  // class.
  auto* own = dynamic_cast<XDispatch*>(dispatch);
  return own ? own->m_pOuter : nullptr;
}

void CCmdTarget::ThrowGetNotSupported() {
  // The numeric arguments stay 0 because FillExcepInfo passes m_scError on only when m_wCode is 0.
  COleDispatchException e("The property is write-only: it cannot be read.", 0, 0);
  e.m_scError = CTL_E_GETNOTSUPPORTED;
  throw e;
}

void CCmdTarget::ThrowSetNotSupported() {
  COleDispatchException e("The property is read-only: it cannot be set.", 0, 0);
  e.m_scError = CTL_E_SETNOTSUPPORTED;
  throw e;
}

// The outer object reaches this one through the inner unknown; calling the External set here would
// send the query back to the outer object without end.
HRESULT CCmdTarget::XInnerUnknown::QueryInterface(REFIID iid, void** object) {
  return m_pOuter->InternalQueryInterface(&iid, object);
}

ULONG CCmdTarget::XInnerUnknown::AddRef() { return m_pOuter->InternalAddRef(); }

ULONG CCmdTarget::XInnerUnknown::Release() { return m_pOuter->InternalRelease(); }
