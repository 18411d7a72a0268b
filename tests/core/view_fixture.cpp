// The COM object of the view tests' devices.
#include "view_fixture.h"

namespace tarn_test {

const GUID kKeptRecorderClass = {0x7EC0DE55, 0x0009, 0x0002, {0, 1, 2, 3, 4, 5, 6, 9}};

IMPLEMENT_DYNCREATE(KeptRecorderObject, CCmdTarget)

BEGIN_INTERFACE_MAP(KeptRecorderObject, CCmdTarget)
  {&IID_IRenderDevX, [](CCmdTarget* target) -> IUnknown* { return &static_cast<KeptRecorderObject*>(target)->recorder; }},
END_INTERFACE_MAP()

namespace {
const COleObjectFactory g_keptRecorderFactory(kKeptRecorderClass, RUNTIME_CLASS(KeptRecorderObject), FALSE, nullptr);
}  // namespace

}  // namespace tarn_test
