// IDispatch of a command target: dispatch identifiers by position over the
// dispatch maps of the class chain, names without regard to case, and Invoke
// for methods and property gets and puts, with the automation errors of
// members reported through EXCEPINFO.
#include "plat/dispatch.h"

#include <cwctype>
#include <new>
#include <vector>

#include "plat/cmdtarget.h"
#include "plat/com.h"
#include "plat/text.h"

// IDispatch calls on a command target are answered from the dispatch maps of its class chain.
// GetIDsOfNames turns a name into a position and Invoke turns that position back into an entry, so
// IdOf and EntryOf must count alike: root class first, from 1. Adding an entry to a base class
// therefore renumbers those of derived classes. Invoke checks the shape of the call, puts the
// arguments in parameter order and runs the entry's thunk; the exceptions it catches become an
// HRESULT, with details in EXCEPINFO where the caller gave one.
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

IDispatch::~IDispatch() = default;

namespace {

using plat::DispatchMap;
using plat::DispEntry;

std::size_t EntryCount(const DispatchMap* map) {
  // An entry with a null name ends the table, so a real entry must have one.
  std::size_t n = 0;
  while (map->entries[n].name) ++n;
  return n;
}

// The maps of the class chain, the root class's first.
std::vector<const DispatchMap*> Chain(const DispatchMap* map) {
  std::vector<const DispatchMap*> chain;
  // The links lead from derived to base; inserting at the front turns that order round.
  for (; map; map = map->base) chain.insert(chain.begin(), map);
  return chain;
}

// The entry with dispatch identifier `id`: positions from 1, base entries first.
const DispEntry* EntryOf(const DispatchMap* map, DISPID id) {
  // Tested while the value is still signed: DISPID_UNKNOWN is -1 and would turn into a huge index.
  if (id < 1) return nullptr;
  auto index = static_cast<std::size_t>(id - 1);
  for (const DispatchMap* m : Chain(map)) {
    const std::size_t n = EntryCount(m);
    if (index < n) return &m->entries[index];
    // With 3 base entries and 2 derived ones, id 4 is index 3, passes the base map and becomes
    // index 0 of the derived map.
    index -= n;
  }
  return nullptr;
}

bool SameNameNoCase(const char* entryName, const OLECHAR* name) {
  const std::wstring wide = plat::Utf8ToWide(entryName);
  std::size_t i = 0;
  for (; i < wide.size() && name[i]; ++i)
    if (std::towlower(static_cast<wint_t>(wide[i])) != std::towlower(static_cast<wint_t>(name[i]))) return false;
  // Both must end together, so "Count" does not match "Counts".
  return i == wide.size() && name[i] == 0;
}

// The identifier of `name`; a derived class's entry hides a base entry of the
// same name.
DISPID IdOf(const DispatchMap* map, const OLECHAR* name) {
  const std::vector<const DispatchMap*> chain = Chain(map);
  // The identifier of each map's first entry: maps of 3 and 2 entries start at 1 and 4, the same
  // numbering EntryOf undoes.
  std::vector<std::size_t> firstId(chain.size());
  std::size_t next = 1;
  for (std::size_t m = 0; m < chain.size(); ++m) {
    firstId[m] = next;
    next += EntryCount(chain[m]);
  }
  // Searching from the most derived map gives the hiding; a hidden base entry can still be called
  // by its identifier.
  for (std::size_t m = chain.size(); m-- > 0;)
    for (std::size_t i = 0; chain[m]->entries[i].name; ++i)
      if (SameNameNoCase(chain[m]->entries[i].name, name)) return static_cast<DISPID>(firstId[m] + i);
  return DISPID_UNKNOWN;
}

// A null BSTR counts as an empty string, so nothing is allocated for an empty text.
BSTR AllocText(const CString& text) {
  return text.IsEmpty() ? nullptr : SysAllocString(plat::Utf8ToWide(text.str()).c_str());
}

void FillExcepInfo(EXCEPINFO* info, const COleDispatchException& e) {
  // A caller may pass no EXCEPINFO; it then learns only DISP_E_EXCEPTION.
  if (!info) return;
  *info = EXCEPINFO{};
  info->wCode = e.m_wCode;
  // Only one of the two codes may be set, and m_wCode takes precedence.
  info->scode = e.m_wCode ? 0 : e.m_scError;
  info->bstrSource = AllocText(e.m_strSource);
  info->bstrDescription = AllocText(e.m_strDescription);
  info->bstrHelpFile = AllocText(e.m_strHelpFile);
  info->dwHelpContext = e.m_dwHelpContext;
}

// Wraps the status in a dispatch exception so that both overloads fill the fields by the same
// rules.
void FillExcepInfo(EXCEPINFO* info, SCODE sc, const std::string& description) {
  COleDispatchException e(description.c_str(), 0, 0);
  e.m_scError = sc;
  FillExcepInfo(info, e);
}

// Checks the call's shape against the entry and picks the direction.
HRESULT ChooseCall(const DispEntry& entry, WORD flags, const DISPPARAMS& params, plat::DispThunk& thunk,
                   UINT& expected) {
  // Puts are tested first, so a call that also carries the get or method flag is treated as a put.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (entry.kind != plat::DispKind::property || !entry.put) return DISP_E_MEMBERNOTFOUND;
    // The new value must be the one named argument. The count is tested first, so the array is
    // read only when it has an element.
    if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_PARAMNOTFOUND;
    thunk = entry.put;
    // The value counts as an argument too: a property with 1 parameter expects 2 on a put.
    expected = entry.paramCount + 1;
  } else if (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) {
    if (params.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    // Methods and property reads share this thunk, and the entry's kind is not compared with the
    // flag.
    thunk = entry.get;
    expected = entry.paramCount;
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }
  // A property that cannot be read has no get thunk and ends here.
  if (!thunk) return DISP_E_MEMBERNOTFOUND;
  return params.cArgs == expected ? S_OK : DISP_E_BADPARAMCOUNT;
}

HRESULT CallEntry(CCmdTarget* target, plat::DispThunk thunk, const DISPPARAMS& params, VARIANT* result,
                  UINT* argErr) {
  // The member's parameters in their order: rgvarg holds the positional
  // arguments last first, after the one named value of a put.
  const UINT count = params.cArgs;
  const UINT named = params.cNamedArgs;
  std::vector<VARIANT*> args(count);
  std::vector<UINT> positions(count);
  // For a put with parameters a and b, rgvarg holds value, b, a: count is 3 and named 1, so the
  // positions become 2, 1 and then 0 for the value.
  for (UINT i = 0; i < count - named; ++i) positions[i] = count - 1 - i;
  if (named) positions[count - 1] = 0;
  for (UINT i = 0; i < count; ++i) args[i] = &params.rgvarg[positions[i]];
  // The positions go along so that a failed conversion can name the argument by its place in the
  // caller's rgvarg.
  const plat::DispArgs callArgs(args.data(), positions.data(), count, argErr);
  return thunk(target, callArgs, result);
}

}  // namespace

namespace plat {

// After success the caller owns a converted value and must clear it, except for VT_DISPATCH, where
// no reference was added and clearing would release the caller's own.
HRESULT DispArgs::Convert(UINT i, VARTYPE vt, VARIANT& value) const {
  const VARIANT& arg = *args_[i];
  HRESULT hr = DISP_E_TYPEMISMATCH;
  // Objects are passed on as they are or refused; no conversion to VT_DISPATCH is tried, not even
  // from an empty variant.
  if (vt == VT_DISPATCH) {
    if (arg.vt == VT_DISPATCH) {
      value = arg;  // lent for the call
      return S_OK;
    }
  } else {
    // VariantChangeType clears its destination first, so value must hold a valid variant before
    // the call.
    VariantInit(&value);
    hr = VariantChangeType(&value, &arg, 0, vt);
    if (SUCCEEDED(hr)) return hr;
  }
  if (argErr_) *argErr_ = positions_[i];
  return hr;
}

}  // namespace plat

// The External set is used so that a query on the dispatch part of an aggregate reaches the outer
// object.
HRESULT CCmdTarget::XDispatch::QueryInterface(REFIID iid, void** object) {
  return m_pOuter->ExternalQueryInterface(&iid, object);
}

ULONG CCmdTarget::XDispatch::AddRef() { return m_pOuter->ExternalAddRef(); }

ULONG CCmdTarget::XDispatch::Release() { return m_pOuter->ExternalRelease(); }

HRESULT CCmdTarget::XDispatch::GetTypeInfoCount(UINT* count) {
  // Zero tells clients that there is no type information, in line with E_NOTIMPL from GetTypeInfo.
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT CCmdTarget::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT CCmdTarget::XDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  try {
    ids[0] = names[0] ? IdOf(m_pOuter->GetDispatchMap(), names[0]) : DISPID_UNKNOWN;
  } catch (const std::bad_alloc&) {
    // IdOf allocates while it builds the chain, and an exception must not leave a COM method.
    return E_OUTOFMEMORY;
  }
  if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  // Parameters are not known by name.
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT CCmdTarget::XDispatch::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  // Stands in for null params, which then means a call without arguments.
  DISPPARAMS none{};
  if (!params) params = &none;
  // Having no more named arguments than arguments keeps count - named in CallEntry from wrapping
  // below zero.
  if ((params->cArgs && !params->rgvarg) || params->cNamedArgs > params->cArgs ||
      (params->cNamedArgs && !params->rgdispidNamedArgs))
    return E_INVALIDARG;
  try {
    const plat::DispEntry* entry = EntryOf(m_pOuter->GetDispatchMap(), id);
    if (!entry) return DISP_E_MEMBERNOTFOUND;
    plat::DispThunk thunk = nullptr;
    UINT expected = 0;
    const HRESULT shape = ChooseCall(*entry, flags, *params, thunk, expected);
    if (FAILED(shape)) return shape;
    // Reached only once the call's shape is accepted; the earlier failures leave the caller's
    // result untouched.
    if (result) VariantInit(result);
    // The thunk's own HRESULT goes back unchanged, so a failure it returns does not fill
    // EXCEPINFO.
    return CallEntry(m_pOuter, thunk, *params, result, argErr);
  } catch (const COleDispatchException& e) {
    // This handler must stay ahead of the one for CException, a base class that would catch the
    // exception first and lose its source and help fields.
    FillExcepInfo(excepInfo, e);
  } catch (const CException& e) {
    FillExcepInfo(excepInfo, COleException::Process(e), e.GetErrorMessage());
  } catch (const std::bad_alloc&) {
    FillExcepInfo(excepInfo, E_OUTOFMEMORY, CMemoryException().GetErrorMessage());
  }
  // Only the handlers above lead here; each normal path has already returned.
  return DISP_E_EXCEPTION;
}
