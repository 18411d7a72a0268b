// Automation calls by name, for tests: property get and put through IDispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plat/dispatch.h"

namespace tarn_test {

inline DISPID DispId(IDispatch* d, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << "no member named " << name;
  return id;
}

// Gets a property; the result's dispatch value, if any, belongs to the caller.
inline VARIANT Get(IDispatch* d, const wchar_t* name, HRESULT* hr = nullptr) {
  VARIANT result;
  VariantInit(&result);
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

inline VARIANT R4(float f) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R4;
  v.fltVal = f;
  return v;
}

inline float GetR4(IDispatch* d, const wchar_t* name) {
  VARIANT v = Get(d, name);
  EXPECT_EQ(v.vt, VT_R4) << name;
  return v.fltVal;
}

}  // namespace tarn_test
