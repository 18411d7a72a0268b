// The COM side of reading object records of classes the library lacks.
#include "com_clone.h"

#include "plat/com.h"
#include "plat/debug.h"
#include "tarn/config.h"
#include "tarn/tarn_obj.h"

namespace tarn {

// Copies the native object while the COM object is still held and releases that afterwards, so the
// caller gets a clone of its own. ReportComFailure hands a failed status to TarnConfig and does
// nothing while there is none.
CTarnObj* CloneFromComClass(const GUID& clsid, const CRuntimeClass* base, HRESULT* hr) {
  INativeObject* native = nullptr;
  *hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_INativeObject, reinterpret_cast<void**>(&native));
  if (FAILED(*hr) || !native) return nullptr;
  CTarnObj* object = nullptr;
  CTarnObj* clone = nullptr;
  if (SUCCEEDED(native->GetNativeObject(&object)) && object && object->IsKindOf(base)) clone = object->Clone();
  native->Release();
  return clone;
}

void ReportComFailure(HRESULT hr) {
  if (TarnConfig) TarnConfig->ReportOleError(hr);
}

}  // namespace tarn
