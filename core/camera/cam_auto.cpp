// The camera's automation properties: the forms of its getters and setters
// that the dispatch map calls.
#include "tarn/camera.h"

namespace {
CAngle Degrees(float value) { return CAngle(CAngle::degrees, value); }
}  // namespace

LONG CTarnCamera::GetCamType() { return static_cast<LONG>(CamType()); }
void CTarnCamera::SetCamType(LONG type) { CamType(static_cast<DWORD>(type)); }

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
