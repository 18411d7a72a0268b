// The light jack's dialogs: a directional light's "Light Direction", a local
// light's "Light Center" and a spot light's "Light Location" (the jack's own
// location dialog).
#include "jack_dlg.h"

#include <cmath>

#include "tarn/light.h"

namespace {

// The rotation whose x row is the direction (x, y, z), of length above 0:
// identity, Rotate(1, elevation), Rotate(2, -azimuth); the translation of
// `previous` is kept.
CXfm4x4f Aimed(const float* d, const CXfm4x4f& previous) {
  const float azimuth = std::atan2(d[1], d[0]);
  const float elevation = std::atan2(d[2], std::sqrt(d[0] * d[0] + d[1] * d[1]));
  CXfm4x4f aimed;
  aimed.Rotate(1, CAngle(CAngle::radians, elevation));
  aimed.Rotate(2, CAngle(CAngle::radians, -azimuth));
  aimed[3] = previous[3];
  return aimed;
}

}  // namespace

int CS3dLgtJack::CanDialogue(CTarnLight const* light) const {
  if (!light) return FALSE;
  const WORD type = light->Type();
  return type == CTarnLight::kDirectional || type == CTarnLight::kLocal || type == CTarnLight::kSpot;
}

CXfm4x4f& CS3dLgtJack::Dialogue(CXfm4x4f const& xfm, CTarnLight const* light, S3dLinearInFn in, S3dLinearOutFn out,
                                S3dLinearKeypadFn keypad) {
  const WORD type = light ? light->Type() : 0;
  if (type == CTarnLight::kSpot) return jack_.Dialogue(xfm, in, out, keypad, 1);
  if (type != CTarnLight::kDirectional && type != CTarnLight::kLocal) return Refuse(xfm);

  // As the jack's dialog: from the given transform, the jack idle.
  CXfm4x4f& current = jack_.current_;
  jack_.start_ = xfm;
  current = xfm;
  jack_.tracking_ = CS3dJack::kIdle;

  CS3dLocationDlg::Values values;
  values.center[0] = current[3].x;
  values.center[1] = current[3].y;
  values.center[2] = current[3].z;
  values.direction[0] = current[0].x;
  values.direction[1] = current[0].y;
  values.direction[2] = current[0].z;
  const bool direction = type == CTarnLight::kDirectional;
  CS3dLocationDlg dialog(direction ? CS3dLocationDlg::Layout::lightDirection : CS3dLocationDlg::Layout::lightCenter,
                         values);
  dialog.LinearHooks(in, out, keypad);
  if (dialog.DoModal() != IDOK || !(dialog.ChangeMask() & CS3dLocationDlg::kChanged)) return current;
  if (direction) {
    current = Aimed(values.direction, current);
  } else {
    current[3].x = values.center[0];
    current[3].y = values.center[1];
    current[3].z = values.center[2];
  }
  return current;
}
