// CTarnView automation: the property "CurrentCamera" and the method
// "RefreshView", in dispatch order.
#include "tarn/view.h"

#include "plat/except.h"
#include "tarn/tarn_obj.h"

// Gives automation clients the current camera by value: reading returns a copy, and assigning one
// goes through CameraCurrent.
BEGIN_DISPATCH_MAP(CTarnView, CView)
  DISP_PROPERTY_EX(CTarnView, "CurrentCamera", GetCurrentCamera, SetCurrentCamera, VT_DISPATCH)
  DISP_FUNCTION(CTarnView, "RefreshView", AutoRefreshView, VT_EMPTY, VTS_BOOL)
END_DISPATCH_MAP()

LPDISPATCH CTarnView::GetCurrentCamera() {
  auto* copy = plat::Allocate([this] { return new CTarnCamera(cameraCurrent_); });
  // FALSE adds no reference, so the caller receives the copy's first one and ends its life by
  // releasing it.
  return copy->GetIDispatch(FALSE);
}

void CTarnView::SetCurrentCamera(LPDISPATCH camera) {
  if (auto* native = static_cast<CTarnCamera*>(TarnNativeOf(camera, RUNTIME_CLASS(CTarnCamera))))
    CameraCurrent(native, FALSE);
}

void CTarnView::AutoRefreshView(BOOL now) { RefreshView(now); }
