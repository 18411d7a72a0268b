// The colour value objects of the automation interface and the clamping of
// colour components to 0..1.
#include "tarn/material.h"

IMPLEMENT_DYNCREATE(CTarnRGB, CCmdTarget)
IMPLEMENT_DYNCREATE(CTarnRGBA, CCmdTarget)

float TarnClampUnit(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

CRGBf TarnClampUnit(const CRGBf& c) { return CRGBf(TarnClampUnit(c.r), TarnClampUnit(c.g), TarnClampUnit(c.b)); }

void CTarnRGB::SetRed(float v) { value_.r = TarnClampUnit(v); }
void CTarnRGB::SetGreen(float v) { value_.g = TarnClampUnit(v); }
void CTarnRGB::SetBlue(float v) { value_.b = TarnClampUnit(v); }

void CTarnRGBA::SetRed(float v) { value_.r = TarnClampUnit(v); }
void CTarnRGBA::SetGreen(float v) { value_.g = TarnClampUnit(v); }
void CTarnRGBA::SetBlue(float v) { value_.b = TarnClampUnit(v); }
void CTarnRGBA::SetAlpha(float v) { value_.a = TarnClampUnit(v); }
