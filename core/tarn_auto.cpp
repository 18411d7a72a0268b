// The point and vector automation value objects.
#include "tarn/tarn_obj.h"

#include "plat/com.h"

// Carries a native point or vector across an automation boundary as an object with three float
// properties. NewDispatch wraps a value in a new object and hands out its dispatch interface.
// FromDispatch goes the other way: TarnNativeOf finds the object behind an interface and checks
// its class, then the value is copied out. Each object locks the application from construction to
// destruction.
IMPLEMENT_DYNCREATE(CTarnPoint, CCmdTarget)
IMPLEMENT_DYNCREATE(CTarnVector, CCmdTarget)

namespace {
// The factory creates through the runtime class, so the class needs its dynamic-creation macro and
// a constructor without arguments.
const COleObjectFactory g_pointFactory(CLSID_TarnPoint, RUNTIME_CLASS(CTarnPoint), FALSE, "Tarn.Point");
const COleObjectFactory g_vectorFactory(CLSID_TarnVector, RUNTIME_CLASS(CTarnVector), FALSE, "Tarn.Vector");

// A new value object as the dispatch interface of its only reference.
template <class Object, class Value>
LPDISPATCH NewValueDispatch(const Value& value) {
  auto* object = plat::Allocate([&] { return new Object(value); });
  // FALSE adds no reference, so the caller takes over the object's first one and has to release
  // it.
  return object->GetIDispatch(FALSE);
}
}  // namespace

// The result is null for a null interface, for one that no native object stands behind, and for an
// object of another class. That check is what makes the static_cast in both FromDispatch methods
// valid.
CCmdTarget* TarnNativeOf(LPDISPATCH dispatch, const CRuntimeClass* cls) {
  CCmdTarget* target = dispatch ? CCmdTarget::FromIDispatch(dispatch) : nullptr;
  return target && target->IsKindOf(cls) ? target : nullptr;
}

// ---------------------------------------------------------------------------
// CTarnPoint

BEGIN_DISPATCH_MAP(CTarnPoint, CCmdTarget)
  DISP_PROPERTY_EX(CTarnPoint, "x", GetX, SetX, VT_R4)
  DISP_PROPERTY_EX(CTarnPoint, "y", GetY, SetY, VT_R4)
  DISP_PROPERTY_EX(CTarnPoint, "z", GetZ, SetZ, VT_R4)
END_DISPATCH_MAP()

CTarnPoint::CTarnPoint() {
  EnableAutomation();
  AfxOleLockApp();
}

CTarnPoint::CTarnPoint(const CPoint3f& value) : CTarnPoint() { value_ = value; }

CTarnPoint::~CTarnPoint() { AfxOleUnlockApp(); }

LPDISPATCH CTarnPoint::NewDispatch(const CPoint3f& value) { return NewValueDispatch<CTarnPoint>(value); }

bool CTarnPoint::FromDispatch(LPDISPATCH dispatch, CPoint3f& value) {
  auto* point = static_cast<CTarnPoint*>(TarnNativeOf(dispatch, RUNTIME_CLASS(CTarnPoint)));
  if (!point) return false;
  // Reached after the class check, so on a false return the caller's value is untouched.
  value = point->value_;
  return true;
}

// ---------------------------------------------------------------------------
// CTarnVector

BEGIN_DISPATCH_MAP(CTarnVector, CCmdTarget)
  DISP_PROPERTY_EX(CTarnVector, "i", GetI, SetI, VT_R4)
  DISP_PROPERTY_EX(CTarnVector, "j", GetJ, SetJ, VT_R4)
  DISP_PROPERTY_EX(CTarnVector, "k", GetK, SetK, VT_R4)
END_DISPATCH_MAP()

CTarnVector::CTarnVector() {
  EnableAutomation();
  AfxOleLockApp();
}

CTarnVector::CTarnVector(const CUnitV3f& value) : CTarnVector() { value_ = value; }

CTarnVector::~CTarnVector() { AfxOleUnlockApp(); }

LPDISPATCH CTarnVector::NewDispatch(const CUnitV3f& value) { return NewValueDispatch<CTarnVector>(value); }

bool CTarnVector::FromDispatch(LPDISPATCH dispatch, CUnitV3f& value) {
  auto* vector = static_cast<CTarnVector*>(TarnNativeOf(dispatch, RUNTIME_CLASS(CTarnVector)));
  if (!vector) return false;
  value = vector->value_;
  return true;
}
