// The COM side of reading object records of classes the library lacks.
#include "com_clone.h"

#include "plat/debug.h"

namespace tarn {

CTarnObj* CloneFromComClass(const GUID&, const CRuntimeClass*, HRESULT* hr) {
  *hr = static_cast<HRESULT>(0x80040154u);  // class not registered
  return nullptr;
}

void ReportComFailure(HRESULT hr) { TRACE("COM failure 0x%08X\n", static_cast<unsigned>(hr)); }

}  // namespace tarn
