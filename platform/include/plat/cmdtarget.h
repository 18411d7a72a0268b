// CCmdTarget: the base of every object that receives commands or is driven
// through automation (windows, documents, scene objects). Besides command
// routing it carries the object's OLE count, its interface map (the COM
// interfaces it answers through embedded interface parts), and, once
// automation is enabled, the IDispatch that drives its dispatch map
// (plat/dispatch.h).
//
// The OLE count starts at 1 and belongs to whoever made the object; when the
// last reference goes, OnFinalRelease runs, which deletes the object. An
// aggregated object (m_pOuterUnknown set by its class factory) passes the
// external count and QueryInterface of its parts on to the controlling
// unknown, and answers its own count through its inner IUnknown.
//
// Message maps. Every command target has one (plat/msgmap.h): OnCmdMsg
// looks a command up in the target's map and calls its handler, so that
// documents, views, frames and the application all take commands.
//
// Interface maps, in a class declaration:
//   BEGIN_INTERFACE_PART(Native, INativeObject)
//     STDMETHOD(GetNativeObject)(CTarnObj** object);
//   END_INTERFACE_PART(Native)
//   DECLARE_INTERFACE_MAP()
// and in its source:
//   BEGIN_INTERFACE_MAP(CTarnObj, CCmdTarget)
//     INTERFACE_PART(CTarnObj, IID_INativeObject, Native)
//   END_INTERFACE_MAP()
//   STDMETHODIMP CTarnObj::XNative::GetNativeObject(CTarnObj** object) {
//     METHOD_PROLOGUE(CTarnObj, Native)
//     *object = pThis; ...
//   }
// A part's QueryInterface, AddRef and Release are provided: they act on the
// object's external count. A part belongs to its object, so a class with
// parts is copied through a copy constructor of its own, which builds its
// parts afresh (the parts refuse to be copied).
#pragma once

#include "plat/dispatch.h"
#include "plat/export.h"
#include "plat/guid.h"
#include "plat/msgmap.h"
#include "plat/object.h"
#include "plat/unknwn.h"

namespace plat {
struct PLAT_API InterfaceMapEntry {
  const IID* iid;  // null ends a map
  IUnknown* (*part)(CCmdTarget* target);
};

struct PLAT_API InterfaceMap {
  const InterfaceMap* base;
  const InterfaceMapEntry* entries;
};
}  // namespace plat

class PLAT_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  // A copy is a new object: OLE count 1, not aggregated, automation enabled as
  // in `other`. Assignment leaves the OLE state of the object alone.
  CCmdTarget(const CCmdTarget& other);
  CCmdTarget& operator=(const CCmdTarget& other);
  // Destroying an object that clients still hold is a caller error.
  ~CCmdTarget() override;

  // Routes a command to this target: the WM_COMMAND entry of its message
  // map (or of its bases' maps) for the id and notification code runs; TRUE
  // when one did. For CN_UPDATE_COMMAND_UI `extra` is the item's CCmdUI
  // (plat/cmdui.h), and a handler that calls its ContinueRouting makes the
  // result FALSE. With `handlerInfo` (an AFX_CMDHANDLERINFO) nothing runs: it
  // only tells whether the target handles the command.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
  virtual const plat::MsgMap* GetMessageMap() const;

  // The object's own count and interfaces.
  ULONG InternalAddRef();
  // At 0 runs OnFinalRelease. Releasing an object whose count is 0 is a
  // caller error and does nothing.
  ULONG InternalRelease();
  // The interface `iid` with a reference: the interface hook, the interface
  // map (this class's entries, then its bases'), IDispatch when automation is
  // enabled, IUnknown (the inner unknown); else E_NOINTERFACE.
  HRESULT InternalQueryInterface(const IID* iid, LPVOID* object);
  // The count and interfaces that clients see: the controlling unknown's when
  // aggregated, else the object's own.
  ULONG ExternalAddRef();
  ULONG ExternalRelease();
  HRESULT ExternalQueryInterface(const IID* iid, LPVOID* object);
  // The outer object when aggregated, else the inner unknown.
  LPUNKNOWN GetControllingUnknown();
  // The interface `iid` of the interface map, without a reference; null when
  // the map lacks it.
  LPUNKNOWN GetInterface(const IID* iid);

  // Runs when the OLE count reaches 0; deletes the object.
  virtual void OnFinalRelease();
  // Called by a class factory after creating the object; FALSE refuses it.
  virtual BOOL OnCreateAggregates();
  // An interface to answer before the interface map is searched, or null.
  virtual LPUNKNOWN GetInterfaceHook(const IID* iid);

  // Automation.
  void EnableAutomation();
  BOOL IsAutomationEnabled() const { return m_bAutomation; }
  // The object's IDispatch (with a reference when `addRef`); null, a caller
  // error, when automation is not enabled.
  LPDISPATCH GetIDispatch(BOOL addRef);
  // The command target behind an IDispatch that GetIDispatch gave; null for a
  // null or foreign one.
  static CCmdTarget* FromIDispatch(LPDISPATCH dispatch);
  // Stand for the missing direction of a property in a dispatch map (they
  // take whatever values the entry passes): they raise the unsupported-
  // property automation error (COleDispatchException with
  // CTL_E_GETNOTSUPPORTED or CTL_E_SETNOTSUPPORTED).
  template <class... Values>
  void GetNotSupported(const Values&...) {
    ThrowGetNotSupported();
  }
  template <class... Values>
  void SetNotSupported(const Values&...) {
    ThrowSetNotSupported();
  }
  [[noreturn]] static void ThrowGetNotSupported();
  [[noreturn]] static void ThrowSetNotSupported();

  virtual const plat::DispatchMap* GetDispatchMap() const;
  virtual const plat::InterfaceMap* GetInterfaceMap() const;

  // The OLE count, and the controlling unknown of an aggregated object.
  ULONG m_dwRef = 1;
  LPUNKNOWN m_pOuterUnknown = nullptr;

 protected:
  // The root of every message map: no entries.
  static const plat::MsgMap* GetThisMessageMap();
  static const plat::DispatchMap dispatchMap;
  static const plat::InterfaceMap interfaceMap;

 private:
  // The object's own IUnknown: its identity and, when aggregated, what the
  // controlling unknown holds.
  class XInnerUnknown final : public IUnknown {
   public:
    explicit XInnerUnknown(CCmdTarget* outer) : m_pOuter(outer) {}
    XInnerUnknown(const XInnerUnknown&) = delete;
    XInnerUnknown& operator=(const XInnerUnknown&) { return *this; }
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    CCmdTarget* m_pOuter;
  };

  class XDispatch final : public IDispatch {
   public:
    explicit XDispatch(CCmdTarget* outer) : m_pOuter(outer) {}
    XDispatch(const XDispatch&) = delete;
    XDispatch& operator=(const XDispatch&) { return *this; }
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;
    CCmdTarget* m_pOuter;
  };

  XInnerUnknown m_xInnerUnknown{this};
  XDispatch m_xDispatch{this};
  BOOL m_bAutomation = FALSE;
};

#define DECLARE_INTERFACE_MAP()                                \
 private:                                                      \
  static const ::plat::InterfaceMapEntry tarn_interfaceEntries[]; \
                                                               \
 protected:                                                    \
  static const ::plat::InterfaceMap interfaceMap;              \
  const ::plat::InterfaceMap* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                                      \
  const ::plat::InterfaceMap* theClass::GetInterfaceMap() const { return &theClass::interfaceMap; } \
  const ::plat::InterfaceMap theClass::interfaceMap = {&theBase::interfaceMap,                      \
                                                       theClass::tarn_interfaceEntries};            \
  const ::plat::InterfaceMapEntry theClass::tarn_interfaceEntries[] = {

#define INTERFACE_PART(theClass, iid, localClass)                                   \
  {&iid, [](CCmdTarget* target) -> IUnknown* {                                      \
     return &static_cast<theClass*>(target)->m_x##localClass;                       \
   }},

#define END_INTERFACE_MAP() \
  { nullptr, nullptr } };

// An embedded interface part X<localClass> implementing `baseClass`, held in
// the member m_x<localClass>.
#define BEGIN_INTERFACE_PART(localClass, baseClass)                                   \
  class X##localClass final : public baseClass {                                      \
   public:                                                                            \
    explicit X##localClass(CCmdTarget* outer) : m_pOuter(outer) {}                    \
    X##localClass(const X##localClass&) = delete;                                     \
    X##localClass& operator=(const X##localClass&) { return *this; }                  \
    HRESULT QueryInterface(REFIID iid, void** object) override {                      \
      return m_pOuter->ExternalQueryInterface(&iid, object);                          \
    }                                                                                 \
    ULONG AddRef() override { return m_pOuter->ExternalAddRef(); }                    \
    ULONG Release() override { return m_pOuter->ExternalRelease(); }                  \
    CCmdTarget* m_pOuter;

#define END_INTERFACE_PART(localClass) \
  }                                    \
  m_x##localClass{this};               \
  friend class X##localClass;

// In a method of an interface part: pThis is the object that holds the part.
#define METHOD_PROLOGUE(theClass, localClass) \
  theClass* pThis = static_cast<theClass*>(m_pOuter); \
  static_cast<void>(pThis);
#define METHOD_PROLOGUE_EX(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)
