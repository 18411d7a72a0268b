// The render environment's automation properties, in dispatch order.
#include "tarn/rendenv.h"

#include "plat/except.h"

// Lets automation clients read and change the settings of CTarnRenderEnv through named properties.
// Getters read the stored fields, and the object-valued ones wrap the value in an object for the
// client. Setters convert their argument and then call the environment's own setting method with
// modify TRUE and no OLE item, so the same checks and notifications run as for native callers. The
// axis map is written as a whole but read one axis at a time.
BEGIN_DISPATCH_MAP(CTarnRenderEnv, CCmdTarget)
  DISP_PROPERTY_EX(CTarnRenderEnv, "OleSizeX", GetOleSizeX, SetOleSizeX, VT_I4)
  DISP_PROPERTY_EX(CTarnRenderEnv, "OleSizeY", GetOleSizeY, SetOleSizeY, VT_I4)
  DISP_PROPERTY_EX(CTarnRenderEnv, "OleCamera", GetOleCamera, SetOleCamera, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnRenderEnv, "Background", GetBackground, SetBackground, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnRenderEnv, "DataSpace", GetDataSpace, SetDataSpace, VT_R4)
  DISP_PROPERTY_EX(CTarnRenderEnv, "RendererType", GetRendererType, SetRendererType, VT_I2)
  DISP_PROPERTY_EX(CTarnRenderEnv, "AxisMapLook", GetAxisMapLook, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnRenderEnv, "AxisMapUp", GetAxisMapUp, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnRenderEnv, "AxisMapSide", GetAxisMapSide, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_PARAM(CTarnRenderEnv, "AxisMap", GetNotSupported, SetAxisMap, VT_DISPATCH,
                      VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH)
END_DISPATCH_MAP()

LONG CTarnRenderEnv::GetOleSizeX() { return oleSize_.cx; }
// The other extent comes from oleSize_, so a width of 200 on a 100 by 50 size asks for 200 by 50.
// OleSize keeps the old size if either extent is not positive.
void CTarnRenderEnv::SetOleSizeX(LONG width) { OleSize(CSize(width, oleSize_.cy), TRUE, nullptr); }
LONG CTarnRenderEnv::GetOleSizeY() { return oleSize_.cy; }
void CTarnRenderEnv::SetOleSizeY(LONG height) { OleSize(CSize(oleSize_.cx, height), TRUE, nullptr); }

LPDISPATCH CTarnRenderEnv::GetOleCamera() {
  auto* copy = plat::Allocate([this] { return new CTarnCamera(oleCamera_); });
  // FALSE adds no reference, so the one the new copy starts with passes to the client, whose edits
  // reach the environment only when the camera is assigned back.
  return copy->GetIDispatch(FALSE);
}

void CTarnRenderEnv::SetOleCamera(LPDISPATCH camera) {
  if (auto* native = static_cast<CTarnCamera*>(TarnNativeOf(camera, RUNTIME_CLASS(CTarnCamera))))
    OleCamera(*native, TRUE, nullptr);
}

LPDISPATCH CTarnRenderEnv::GetBackground() { return CTarnRGB::NewDispatch(background_); }

void CTarnRenderEnv::SetBackground(LPDISPATCH color) {
  CRGBf value;
  if (CTarnRGB::FromDispatch(color, value)) Background(value, TRUE, nullptr);
}

float CTarnRenderEnv::GetDataSpace() { return dataSpace_; }
void CTarnRenderEnv::SetDataSpace(float size) { DataSpace(size, FALSE, FALSE, TRUE, nullptr); }

SHORT CTarnRenderEnv::GetRendererType() { return static_cast<SHORT>(rendererType_ & 0xFFFF); }

void CTarnRenderEnv::SetRendererType(SHORT type) {
  // Going through LONG extends the sign: -1 is stored as 0xFFFFFFFF, and GetRendererType turns its
  // low 16 bits back into -1.
  RendererType(static_cast<DWORD>(static_cast<LONG>(type)), TRUE, nullptr);
}

LPDISPATCH CTarnRenderEnv::GetAxisMapLook() { return CTarnVector::NewDispatch(axisMap_[2]); }
LPDISPATCH CTarnRenderEnv::GetAxisMapUp() { return CTarnVector::NewDispatch(axisMap_[1]); }
LPDISPATCH CTarnRenderEnv::GetAxisMapSide() { return CTarnVector::NewDispatch(axisMap_[0]); }

void CTarnRenderEnv::SetAxisMap(LPDISPATCH look, LPDISPATCH up, LPDISPATCH side, LPDISPATCH /*value*/) {
  // The array runs side, up, look, the index order the three getters use. All three must convert
  // before AxisMap is called, so one bad vector leaves the old map whole.
  CUnitV3f axes[3];
  if (!CTarnVector::FromDispatch(side, axes[0]) || !CTarnVector::FromDispatch(up, axes[1]) ||
      !CTarnVector::FromDispatch(look, axes[2]))
    return;
  AxisMap(axes, TRUE, nullptr);
}
