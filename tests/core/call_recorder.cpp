// The COM object that serves the recorder device in tests.
#include "call_recorder.h"

namespace tarn_test {

IMPLEMENT_DYNCREATE(RecorderObject, CCmdTarget)

BEGIN_INTERFACE_MAP(RecorderObject, CCmdTarget)
  {&IID_IRenderDevX, [](CCmdTarget* target) -> IUnknown* { return &static_cast<RecorderObject*>(target)->recorder; }},
END_INTERFACE_MAP()

}  // namespace tarn_test
