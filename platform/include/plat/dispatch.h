// Automation: IDispatch, the VARIANT subset (empty, VT_I2, VT_I4, VT_R4,
// VT_BOOL, VT_DISPATCH) with its coercions, the DISPPARAMS and EXCEPINFO
// records, the automation error COleDispatchException, and the dispatch maps
// through which a CCmdTarget answers IDispatch.
//
// A dispatch map lists a class's automation members; the dispatch identifier
// of a member is its position, counted from 1 over the maps of the class
// chain with the base class's entries first. Names match without regard to
// case. Entries:
//   DISP_FUNCTION(theClass, "Name", Method, vtResult, vtsParams)
//   DISP_PROPERTY(theClass, "Name", m_member, vtType)
//   DISP_PROPERTY_NOTIFY(theClass, "Name", m_member, AfterSet, vtType)
//   DISP_PROPERTY_EX(theClass, "Name", Get, Set, vtType)
//   DISP_PROPERTY_PARAM(theClass, "Name", Get, Set, vtType, vtsParams)
// The C++ type of each VARTYPE: VT_I2 SHORT, VT_I4 LONG, VT_R4 float,
// VT_BOOL BOOL, VT_DISPATCH LPDISPATCH; VT_EMPTY as a result means none.
// vtsParams is a string of VTS_ codes ("VTS_I4 VTS_R4", or VTS_NONE). A getter
// is `T Get(params...)`, a setter `void Set(params..., T)`; GetNotSupported and
// SetNotSupported stand for a missing direction, which then raises the
// unsupported-property automation error. A dispatch argument is lent for the
// call (the callee adds a reference to keep it); a dispatch result carries
// the reference that the caller receives.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "plat/cstring.h"
#include "plat/except.h"
#include "plat/export.h"
#include "plat/guid.h"
#include "plat/types.h"
#include "plat/unknwn.h"

class CCmdTarget;
class ITypeInfo;

using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using FLOAT = float;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DISPID = LONG;
using MEMBERID = DISPID;
using LCID = DWORD;
using SCODE = LONG;
using BSTR = OLECHAR*;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_DISPATCH = 9,
  VT_BOOL = 11,
};

// The parameter codes of dispatch map entries, concatenated into one string.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
// The automation errors of a property used in a direction it does not have.
constexpr HRESULT CTL_E_SETNOTSUPPORTED = static_cast<HRESULT>(0x800A017Fu);
constexpr HRESULT CTL_E_GETNOTSUPPORTED = static_cast<HRESULT>(0x800A018Au);

extern PLAT_API const IID IID_IDispatch;  // {00020400-0000-0000-C000-000000000046}

class IDispatch;
using LPDISPATCH = IDispatch*;

struct PLAT_API VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;                // VT_I4
    SHORT iVal;               // VT_I2
    FLOAT fltVal;             // VT_R4
    VARIANT_BOOL boolVal;     // VT_BOOL: VARIANT_TRUE or VARIANT_FALSE
    IDispatch* pdispVal;      // VT_DISPATCH: holds one reference (may be null)
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPVARIANTARG = VARIANT*;

// The arguments of a call, in reverse order (the last parameter first); named
// arguments come first, with their identifiers in rgdispidNamedArgs (a
// property put names its value DISPID_PROPERTYPUT).
struct PLAT_API DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// What an automation member that failed with DISP_E_EXCEPTION reports. The
// caller frees the strings with SysFreeString.
struct PLAT_API EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

class PLAT_API IDispatch : public IUnknown {
 public:
  // No type information is offered: the count is 0.
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  // names[0] is a member name, the others its parameters' names; each
  // unknown name gets DISPID_UNKNOWN and the call DISP_E_UNKNOWNNAME. `iid`
  // must be IID_NULL.
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
  // Calls a method or gets or puts a property. `result` (may be null) is
  // initialised by the callee; `argErr` (may be null) receives the index in
  // rgvarg of an argument that could not be converted.
  virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;

 protected:
  ~IDispatch() override;
};

// Strings of automation: counted wide strings, freed with SysFreeString.
PLAT_API BSTR SysAllocString(const OLECHAR* text);
PLAT_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PLAT_API void SysFreeString(BSTR text);
PLAT_API UINT SysStringLen(BSTR text);

PLAT_API void VariantInit(VARIANTARG* v);
// Releases what `v` holds and makes it empty; DISP_E_BADVARTYPE, leaving it
// as it is, for a type outside the subset.
PLAT_API HRESULT VariantClear(VARIANTARG* v);
// Copies `source` into `dest` (cleared first), adding a reference to a
// dispatch value.
PLAT_API HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source);
// Converts `source` to type `vt` into `dest` (which may be `source`). Numbers
// and BOOL convert among each other (true is -1, a number other than 0 is
// true, VT_R4 rounds to nearest, even on ties); VT_EMPTY converts to 0 or
// false. DISP_E_OVERFLOW for a value out of the target's range,
// DISP_E_TYPEMISMATCH for other pairs (a dispatch value only converts to
// itself), DISP_E_BADVARTYPE outside the subset; on failure `dest` is as it
// was. `flags` is unused.
PLAT_API HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE vt);

// The automation error a member raises: it reaches the client as
// DISP_E_EXCEPTION with the code, the status and the description in the
// EXCEPINFO.
class PLAT_API COleDispatchException : public CException {
 public:
  COleDispatchException(const char* description, UINT helpId, WORD code);
  const char* what() const noexcept override { return "automation error"; }
  std::string GetErrorMessage() const override { return m_strDescription.str(); }

  WORD m_wCode;          // an application's own error code, or 0
  SCODE m_scError;       // the status when m_wCode is 0
  CString m_strDescription;
  CString m_strSource;
  CString m_strHelpFile;
  DWORD m_dwHelpContext;
};

[[noreturn]] PLAT_API void AfxThrowOleDispatchException(WORD code, const char* description, UINT helpId = 0);

namespace plat {

// The C++ type that carries each VARTYPE through a dispatch map.
template <VARTYPE vt>
struct DispTypeOf;
template <>
struct DispTypeOf<VT_I2> {
  using type = SHORT;
};
template <>
struct DispTypeOf<VT_I4> {
  using type = LONG;
};
template <>
struct DispTypeOf<VT_R4> {
  using type = float;
};
template <>
struct DispTypeOf<VT_BOOL> {
  using type = BOOL;
};
template <>
struct DispTypeOf<VT_DISPATCH> {
  using type = LPDISPATCH;
};
template <VARTYPE vt>
using DispType = typename DispTypeOf<vt>::type;

// A list of parameter types, made from a VTS_ string at compile time.
template <std::size_t N>
struct DispVts {
  VARTYPE vt[N];
  std::size_t size;
  consteval DispVts(const char (&codes)[N]) : vt{}, size(N - 1) {
    for (std::size_t i = 0; i + 1 < N; ++i) vt[i] = static_cast<VARTYPE>(codes[i]);
  }
  consteval DispVts(const VARTYPE (&codes)[N], std::size_t count) : vt{}, size(count) {
    for (std::size_t i = 0; i < N; ++i) vt[i] = codes[i];
  }
};

// The list with one more type at its end (a put's value after its parameters).
template <std::size_t N>
consteval DispVts<N + 1> DispVtsWith(DispVts<N> params, VARTYPE last) {
  VARTYPE codes[N + 1] = {};
  for (std::size_t i = 0; i < params.size; ++i) codes[i] = params.vt[i];
  codes[params.size] = last;
  return DispVts<N + 1>(codes, params.size + 1);
}

// The arguments of one call, in the order of the member's parameters.
class PLAT_API DispArgs {
 public:
  // `args[i]` is parameter i; `positions[i]` its index in the caller's rgvarg.
  DispArgs(VARIANT* const* args, const UINT* positions, UINT count, UINT* argErr)
      : args_(args), positions_(positions), count_(count), argErr_(argErr) {}
  UINT Count() const { return count_; }
  // Converts parameter i to `vt` into `value`. A dispatch value is lent, not
  // referenced. On failure the caller learns the argument's position.
  HRESULT Convert(UINT i, VARTYPE vt, VARIANT& value) const;

 private:
  VARIANT* const* args_;
  const UINT* positions_;
  UINT count_;
  UINT* argErr_;
};

template <VARTYPE vt>
DispType<vt> DispValue(const VARIANT& v) {
  if constexpr (vt == VT_I2) {
    return v.iVal;
  } else if constexpr (vt == VT_I4) {
    return v.lVal;
  } else if constexpr (vt == VT_R4) {
    return v.fltVal;
  } else if constexpr (vt == VT_BOOL) {
    return v.boolVal != VARIANT_FALSE ? TRUE : FALSE;
  } else {
    return v.pdispVal;
  }
}

// Stores a member's result as a VARIANT of type `vt`; a dispatch result
// passes its reference on (and drops it when the caller wants no result).
template <VARTYPE vt, class T>
void DispStore(VARIANT* result, T&& value) {
  if constexpr (vt == VT_DISPATCH) {
    LPDISPATCH dispatch = value;
    if (!result) {
      if (dispatch) dispatch->Release();
      return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = dispatch;
  } else {
    static_assert(std::is_arithmetic_v<std::remove_cvref_t<T>>, "the result must be a number or BOOL");
    if (!result) return;
    result->vt = vt;
    if constexpr (vt == VT_I2) {
      result->iVal = static_cast<SHORT>(value);
    } else if constexpr (vt == VT_I4) {
      result->lVal = static_cast<LONG>(value);
    } else if constexpr (vt == VT_R4) {
      result->fltVal = static_cast<float>(value);
    } else {
      static_assert(vt == VT_BOOL, "a type outside the VARIANT subset");
      result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
  }
}

// Converts the arguments to `params`, then calls `call` with them and stores
// its result as `vtResult`. Nothing is called when an argument is refused.
template <VARTYPE vtResult, DispVts params, class F>
HRESULT DispCall(const DispArgs& args, VARIANT* result, F&& call) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> HRESULT {
    VARIANT values[sizeof...(I) + 1] = {};
    HRESULT hr = S_OK;
    ((hr = SUCCEEDED(hr) ? args.Convert(I, params.vt[I], values[I]) : hr), ...);
    if (FAILED(hr)) return hr;
    using R = decltype(call(DispValue<params.vt[I]>(values[I])...));
    if constexpr (std::is_void_v<R> || vtResult == VT_EMPTY) {
      call(DispValue<params.vt[I]>(values[I])...);
    } else {
      DispStore<vtResult>(result, call(DispValue<params.vt[I]>(values[I])...));
    }
    return S_OK;
  }(std::make_index_sequence<params.size>{});
}

using DispThunk = HRESULT (*)(CCmdTarget* target, const DispArgs& args, VARIANT* result);

enum class DispKind : BYTE { method, property };

struct PLAT_API DispEntry {
  const char* name;  // null ends a map
  DispKind kind;
  VARTYPE vt;        // the property's type, or the method's result (VT_EMPTY: none)
  UINT paramCount;   // parameters, besides the value of a put
  DispThunk get;     // calls the method, or gets the property
  DispThunk put;     // puts the property (its value the last argument); null for a method
};

struct PLAT_API DispatchMap {
  const DispatchMap* base;
  const DispEntry* entries;
};

}  // namespace plat

#define DECLARE_DISPATCH_MAP()                                   \
 private:                                                        \
  static const ::plat::DispEntry tarn_dispatchEntries[];         \
                                                                 \
 protected:                                                      \
  static const ::plat::DispatchMap dispatchMap;                  \
  const ::plat::DispatchMap* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                                     \
  const ::plat::DispatchMap* theClass::GetDispatchMap() const { return &theClass::dispatchMap; }   \
  const ::plat::DispatchMap theClass::dispatchMap = {&baseClass::dispatchMap,                      \
                                                     theClass::tarn_dispatchEntries};              \
  const ::plat::DispEntry theClass::tarn_dispatchEntries[] = {

#define END_DISPATCH_MAP() \
  { nullptr, ::plat::DispKind::method, VT_EMPTY, 0, nullptr, nullptr } };

// The call a dispatch entry makes, with the entry's values.
#define TARN_DISP_CALL(fn) \
  [self](auto... values) -> decltype(auto) { return self->fn(values...); }

#define TARN_DISP_THUNK(theClass, vtResult, params, callable)                                    \
  [](CCmdTarget* target, const ::plat::DispArgs& args, VARIANT* result) -> HRESULT {            \
    [[maybe_unused]] auto* self = static_cast<theClass*>(target);                                \
    return ::plat::DispCall<vtResult, params>(args, result, callable);                           \
  }

#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams)                       \
  {szExternalName, ::plat::DispKind::method, vtRetVal, sizeof(vtsParams) - 1,                        \
   TARN_DISP_THUNK(theClass, vtRetVal, ::plat::DispVts(vtsParams), TARN_DISP_CALL(pfnMember)),       \
   nullptr},

#define DISP_PROPERTY_PARAM(theClass, szExternalName, pfnGet, pfnSet, vtPropType, vtsParams)       \
  {szExternalName, ::plat::DispKind::property, vtPropType, sizeof(vtsParams) - 1,                 \
   TARN_DISP_THUNK(theClass, vtPropType, ::plat::DispVts(vtsParams), TARN_DISP_CALL(pfnGet)), \
   TARN_DISP_THUNK(theClass, VT_EMPTY, ::plat::DispVtsWith(::plat::DispVts(vtsParams), vtPropType), \
                   TARN_DISP_CALL(pfnSet))},

#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType) \
  DISP_PROPERTY_PARAM(theClass, szExternalName, pfnGet, pfnSet, vtPropType, VTS_NONE)

#define DISP_PROPERTY_NOTIFY(theClass, szExternalName, memberName, pfnAfterSet, vtPropType)          \
  {szExternalName, ::plat::DispKind::property, vtPropType, 0,                                        \
   TARN_DISP_THUNK(theClass, vtPropType, ::plat::DispVts(VTS_NONE),                                  \
                   [self]() { return self->memberName; }),                                            \
   TARN_DISP_THUNK(theClass, VT_EMPTY, ::plat::DispVtsWith(::plat::DispVts(VTS_NONE), vtPropType),   \
                   [self](::plat::DispType<vtPropType> value) {                                       \
                     static_assert(vtPropType != VT_DISPATCH, "a member holds no dispatch reference"); \
                     self->memberName = static_cast<std::remove_cvref_t<decltype(self->memberName)>>(value); \
                     self->pfnAfterSet();                                                             \
                   })},

#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType)                               \
  {szExternalName, ::plat::DispKind::property, vtPropType, 0,                                        \
   TARN_DISP_THUNK(theClass, vtPropType, ::plat::DispVts(VTS_NONE),                                  \
                   [self]() { return self->memberName; }),                                            \
   TARN_DISP_THUNK(theClass, VT_EMPTY, ::plat::DispVtsWith(::plat::DispVts(VTS_NONE), vtPropType),   \
                   [self](::plat::DispType<vtPropType> value) {                                       \
                     static_assert(vtPropType != VT_DISPATCH, "a member holds no dispatch reference"); \
                     self->memberName = static_cast<std::remove_cvref_t<decltype(self->memberName)>>(value); \
                   })},
