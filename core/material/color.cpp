// The colour value objects of the automation interface and the clamping of
// colour components to 0..1.
#include "plat/com.h"
#include "tarn/material.h"

// Wraps RGB and RGBA colours as automation objects and supplies the clamp that keeps colour
// components within 0..1. NewDispatch puts a value into a new object and returns its dispatch
// interface, and FromDispatch copies the value out of such an object again. Components set through
// the automation properties are clamped one by one, while a value given to a constructor is stored
// as it comes. Each object holds a lock on the application from its construction to its
// destruction.
IMPLEMENT_DYNCREATE(CTarnRGB, CCmdTarget)
IMPLEMENT_DYNCREATE(CTarnRGBA, CCmdTarget)

namespace {

const COleObjectFactory g_rgbFactory(CLSID_TarnRGB, RUNTIME_CLASS(CTarnRGB), FALSE, CTarnRGB::kProgId);
const COleObjectFactory g_rgbaFactory(CLSID_TarnRGBA, RUNTIME_CLASS(CTarnRGBA), FALSE, CTarnRGBA::kProgId);

// A new value object as the dispatch interface of its only reference.
template <class Object, class Value>
LPDISPATCH NewValueDispatch(const Value& value) {
  auto* object = plat::Allocate([&] { return new Object(value); });
  // FALSE adds no reference: the count of one that a new object starts with passes to the caller,
  // whose Release then destroys it. With TRUE the count would be two and that Release would not be
  // enough.
  return object->GetIDispatch(FALSE);
}

}  // namespace

float TarnClampUnit(float v) {
  // For example -0.2 gives 0 and 1.7 gives 1, while 0 and 1 themselves pass unchanged.
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

CRGBf TarnClampUnit(const CRGBf& c) { return CRGBf(TarnClampUnit(c.r), TarnClampUnit(c.g), TarnClampUnit(c.b)); }

// ---------------------------------------------------------------------------
// CTarnRGB

BEGIN_DISPATCH_MAP(CTarnRGB, CCmdTarget)
DISP_PROPERTY_EX(CTarnRGB, "red", GetRed, SetRed, VT_R4)
DISP_PROPERTY_EX(CTarnRGB, "green", GetGreen, SetGreen, VT_R4)
DISP_PROPERTY_EX(CTarnRGB, "blue", GetBlue, SetBlue, VT_R4)
END_DISPATCH_MAP()

CTarnRGB::CTarnRGB() {
  // Must come before GetIDispatch is used on the object, as NewValueDispatch does right after
  // construction.
  EnableAutomation();
  // Keeps the server from ending while a client still holds the object; the destructor gives the
  // lock back.
  AfxOleLockApp();
}

// Delegates to the default constructor, so that automation is enabled and the lock taken exactly
// once on either way in.
CTarnRGB::CTarnRGB(const CRGBf& value) : CTarnRGB() { value_ = value; }

CTarnRGB::~CTarnRGB() { AfxOleUnlockApp(); }

LPDISPATCH CTarnRGB::NewDispatch(const CRGBf& value) { return NewValueDispatch<CTarnRGB>(value); }

bool CTarnRGB::FromDispatch(LPDISPATCH dispatch, CRGBf& value) {
  auto* rgb = static_cast<CTarnRGB*>(TarnNativeOf(dispatch, RUNTIME_CLASS(CTarnRGB)));
  // On false `value` is left untouched, so the caller must test the result before using it.
  if (!rgb) return false;
  value = rgb->value_;
  return true;
}

void CTarnRGB::SetRed(float v) { value_.r = TarnClampUnit(v); }
void CTarnRGB::SetGreen(float v) { value_.g = TarnClampUnit(v); }
void CTarnRGB::SetBlue(float v) { value_.b = TarnClampUnit(v); }

// ---------------------------------------------------------------------------
// CTarnRGBA

BEGIN_DISPATCH_MAP(CTarnRGBA, CCmdTarget)
DISP_PROPERTY_EX(CTarnRGBA, "red", GetRed, SetRed, VT_R4)
DISP_PROPERTY_EX(CTarnRGBA, "green", GetGreen, SetGreen, VT_R4)
DISP_PROPERTY_EX(CTarnRGBA, "blue", GetBlue, SetBlue, VT_R4)
DISP_PROPERTY_EX(CTarnRGBA, "alpha", GetAlpha, SetAlpha, VT_R4)
END_DISPATCH_MAP()

CTarnRGBA::CTarnRGBA() {
  EnableAutomation();
  AfxOleLockApp();
}

CTarnRGBA::CTarnRGBA(const CRGBAf& value) : CTarnRGBA() { value_ = value; }

CTarnRGBA::~CTarnRGBA() { AfxOleUnlockApp(); }

LPDISPATCH CTarnRGBA::NewDispatch(const CRGBAf& value) { return NewValueDispatch<CTarnRGBA>(value); }

bool CTarnRGBA::FromDispatch(LPDISPATCH dispatch, CRGBAf& value) {
  auto* rgba = static_cast<CTarnRGBA*>(TarnNativeOf(dispatch, RUNTIME_CLASS(CTarnRGBA)));
  if (!rgba) return false;
  // The colour is copied out, so it stays valid after the object is released.
  value = rgba->value_;
  return true;
}

void CTarnRGBA::SetRed(float v) { value_.r = TarnClampUnit(v); }
void CTarnRGBA::SetGreen(float v) { value_.g = TarnClampUnit(v); }
void CTarnRGBA::SetBlue(float v) { value_.b = TarnClampUnit(v); }
// Alpha has the same 0..1 range as the colour components.
void CTarnRGBA::SetAlpha(float v) { value_.a = TarnClampUnit(v); }
