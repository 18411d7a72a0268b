// The COM side of reading object records of classes the library lacks.
#pragma once

#include "plat/guid.h"
#include "plat/object.h"

class CTarnObj;

namespace tarn {

// Asks COM for an object of class `clsid` and returns a clone of its native
// object when that is of `base`; null otherwise, with the COM status in `hr`
// (S_OK when COM gave an object that does not serve).
CTarnObj* CloneFromComClass(const GUID& clsid, const CRuntimeClass* base, HRESULT* hr);

// Reports a COM failure to the user.
void ReportComFailure(HRESULT hr);

}  // namespace tarn
