// Automation calls by name, for tests: values of the VARIANT subset, property
// get and put, and any call laid out in DISPPARAMS as a client lays it out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/dispatch.h"

namespace tarn_test {

// Values of the VARIANT subset. A dispatch value is lent: it takes no
// reference.
inline VARIANT Empty() {
  VARIANT v;
  VariantInit(&v);
  return v;
}
inline VARIANT I2(SHORT x) {
  VARIANT v = Empty();
  v.vt = VT_I2;
  v.iVal = x;
  return v;
}
inline VARIANT I4(LONG x) {
  VARIANT v = Empty();
  v.vt = VT_I4;
  v.lVal = x;
  return v;
}
inline VARIANT R4(float x) {
  VARIANT v = Empty();
  v.vt = VT_R4;
  v.fltVal = x;
  return v;
}
inline VARIANT Bool(bool x) {
  VARIANT v = Empty();
  v.vt = VT_BOOL;
  v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
inline VARIANT Dispatch(IDispatch* d) {
  VARIANT v = Empty();
  v.vt = VT_DISPATCH;
  v.pdispVal = d;
  return v;
}

inline DISPID DispId(IDispatch* d, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << "no member named " << name;
  return id;
}

// What one call through Invoke gave: its status, its result, its exception
// and the position of a refused argument (999: left untouched).
struct CallResult {
  CallResult() = default;
  CallResult(const CallResult&) = delete;
  CallResult& operator=(const CallResult&) = delete;
  ~CallResult() {
    VariantClear(&value);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  HRESULT hr = E_FAIL;
  VARIANT value = Empty();
  EXCEPINFO info{};
  UINT argErr = 999;
};

// Calls member `name` with `flags` and `args` in parameter order (a put's
// value last), laid out in DISPPARAMS as a client does: the arguments in
// reverse, a put's value named DISPID_PROPERTYPUT.
inline void Call(IDispatch* d, const wchar_t* name, WORD flags, std::vector<VARIANT> args, CallResult& out) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID putId = DISPID_PROPERTYPUT;
  const bool put = flags & DISPATCH_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  out.hr = d->Invoke(DispId(d, name), IID_NULL, 0, flags, &params, &out.value, &out.info, &out.argErr);
}

// Gets a property; the result's dispatch value, if any, belongs to the caller.
inline VARIANT Get(IDispatch* d, const wchar_t* name, HRESULT* hr = nullptr) {
  VARIANT result = Empty();
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  const HRESULT status = d->Invoke(DispId(d, name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  if (hr) *hr = status;
  else EXPECT_EQ(status, S_OK) << "get " << name;
  return result;
}

inline HRESULT Put(IDispatch* d, const wchar_t* name, VARIANT value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return d->Invoke(DispId(d, name), IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

inline float GetR4(IDispatch* d, const wchar_t* name) {
  VARIANT v = Get(d, name);
  EXPECT_EQ(v.vt, VT_R4) << name;
  return v.fltVal;
}

}  // namespace tarn_test
