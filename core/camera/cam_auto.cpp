// The camera's automation: its class factory ("Tarn.Camera") and its
// properties in dispatch order.
#include "tarn/camera.h"

#include "plat/olefactory.h"

namespace {

// The factory creates a camera through its runtime class when a client asks for this class ID or
// for "Tarn.Camera". FALSE lets one running server instance create several objects. It has to be a
// global: its constructor puts it on the module's list of factories, which registration walks
// later.
const COleObjectFactory g_cameraFactory(CLSID_TarnCamera, RUNTIME_CLASS(CTarnCamera), FALSE, "Tarn.Camera");

CAngle Degrees(float value) { return CAngle(CAngle::degrees, value); }

}  // namespace

// DISP_PROPERTY_EX gives each entry its dispatch ID by position, counted from 1: CamType is 1,
// PlanAngle 2, Yon 16. Moving or inserting an entry renumbers those after it and breaks clients
// that have stored the IDs, so a new property belongs at the end. SetNotSupported makes the three
// vectors read-only: a put raises an automation error. The VT codes must match the accessors'
// types, because the call is made through them.
BEGIN_DISPATCH_MAP(CTarnCamera, CTarnNamedObj)
  DISP_PROPERTY_EX(CTarnCamera, "CamType", GetCamType, SetCamType, VT_I4)
  DISP_PROPERTY_EX(CTarnCamera, "PlanAngle", GetPlanAngle, SetPlanAngle, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "Target", GetTarget, SetTarget, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnCamera, "ElevationAngle", GetElevationAngle, SetElevationAngle, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "RollAngle", GetRollAngle, SetRollAngle, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "EyeDistance", GetEyeDistance, SetEyeDistance, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "RotationCenter", GetRotationCenter, SetRotationCenter, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnCamera, "SkewX", GetSkewX, SetSkewX, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "SkewY", GetSkewY, SetSkewY, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "Width", GetWidth, SetWidth, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "ViewVector", GetViewVector, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnCamera, "UpVector", GetUpVector, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnCamera, "SideVector", GetSideVector, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnCamera, "Aspect", GetAspect, SetAspect, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "Hither", GetHither, SetHither, VT_R4)
  DISP_PROPERTY_EX(CTarnCamera, "Yon", GetYon, SetYon, VT_R4)
END_DISPATCH_MAP()

LONG CTarnCamera::GetCamType() { return static_cast<LONG>(CamType()); }
// The cast keeps the bit pattern, so a type with its top bit set reaches the client as a negative
// LONG and comes back unchanged.
void CTarnCamera::SetCamType(LONG type) { CamType(static_cast<DWORD>(type)); }

// Angles cross the automation boundary as degrees in both directions, whatever unit the angle
// class is asked for elsewhere; the dialog, for example, works on the skews in radians.
float CTarnCamera::GetPlanAngle() { return Plan().Get(CAngle::degrees); }
void CTarnCamera::SetPlanAngle(float degrees) { Plan(Degrees(degrees)); }
float CTarnCamera::GetElevationAngle() { return Elevation().Get(CAngle::degrees); }
void CTarnCamera::SetElevationAngle(float degrees) { Elevation(Degrees(degrees)); }
float CTarnCamera::GetRollAngle() { return Roll().Get(CAngle::degrees); }
void CTarnCamera::SetRollAngle(float degrees) { Roll(Degrees(degrees)); }
float CTarnCamera::GetSkewX() { return SkewX().Get(CAngle::degrees); }
void CTarnCamera::SetSkewX(float degrees) { SkewX(Degrees(degrees)); }
float CTarnCamera::GetSkewY() { return SkewY().Get(CAngle::degrees); }
void CTarnCamera::SetSkewY(float degrees) { SkewY(Degrees(degrees)); }

float CTarnCamera::GetEyeDistance() { return EyeDistance(); }
void CTarnCamera::SetEyeDistance(float distance) { EyeDistance(distance); }
float CTarnCamera::GetWidth() { return Width(); }
void CTarnCamera::SetWidth(float width) { Width(width); }
float CTarnCamera::GetAspect() { return Aspect(); }
void CTarnCamera::SetAspect(float aspect) { Aspect(aspect); }
float CTarnCamera::GetHither() { return Hither(); }
void CTarnCamera::SetHither(float hither) { Hither(hither); }
float CTarnCamera::GetYon() { return Yon(); }
void CTarnCamera::SetYon(float yon) { Yon(yon); }

LPDISPATCH CTarnCamera::GetTarget() { return CTarnPoint::NewDispatch(Target()); }

void CTarnCamera::SetTarget(LPDISPATCH point) {
  CPoint3f value;
  // A dispatch pointer that yields no point leaves the target as it was, and the client gets no
  // error.
  if (CTarnPoint::FromDispatch(point, value)) Target(value);
}

LPDISPATCH CTarnCamera::GetRotationCenter() { return CTarnPoint::NewDispatch(RotationCenter()); }

void CTarnCamera::SetRotationCenter(LPDISPATCH point) {
  CPoint3f value;
  if (CTarnPoint::FromDispatch(point, value)) RotationCenter(value);
}

LPDISPATCH CTarnCamera::GetViewVector() { return CTarnVector::NewDispatch(Eye()); }
LPDISPATCH CTarnCamera::GetUpVector() { return CTarnVector::NewDispatch(Up()); }
LPDISPATCH CTarnCamera::GetSideVector() { return CTarnVector::NewDispatch(Side()); }
