// The camera through automation: creation by ProgID, its properties by name
// in dispatch order, the rules its setters keep, and the point and vector
// properties.
#include "tarn/camera.h"

#include <gtest/gtest.h>

#include "../common/automation.h"
#include "plat/afx.h"

namespace {

using tarn_test::Dispatch;
using tarn_test::Get;
using tarn_test::GetR4;
using tarn_test::I4;
using tarn_test::Put;
using tarn_test::R4;

// A camera made by its class factory, seen through IDispatch and natively.
struct AutoCamera {
  // A constructor cannot use the fatal ASSERT forms, so a failed creation is recorded and the test
  // body runs on; tests that use the native pointer without checking it rely on creation having
  // worked.
  AutoCamera() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"Tarn.Camera", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TarnCamera);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
              S_OK);
    // Borrowed pointer into the object that d keeps alive: it takes no reference of its own and
    // must not be used after d is released.
    camera = static_cast<CTarnCamera*>(CCmdTarget::FromIDispatch(d));
  }
  ~AutoCamera() {
    if (d) d->Release();
  }
  IDispatch* d = nullptr;
  CTarnCamera* camera = nullptr;
};

TEST(CameraAutomation, PropertiesInDispatchOrder) {
  const wchar_t* const names[] = {L"CamType",  L"PlanAngle",      L"Target",    L"ElevationAngle", L"RollAngle",
                                  L"EyeDistance", L"RotationCenter", L"SkewX",  L"SkewY",          L"Width",
                                  L"ViewVector", L"UpVector",      L"SideVector", L"Aspect",       L"Hither",
                                  L"Yon"};
  // The count is compared with a baseline rather than zero, so locks held from elsewhere do not
  // disturb the test.
  const LONG locksBefore = plat::OleAppLockCount();
  {
    // The inner block makes the fixture's destructor release the camera before the final lock
    // count is read.
    AutoCamera a;
    ASSERT_NE(a.camera, nullptr);
    EXPECT_TRUE(a.camera->IsKindOf(RUNTIME_CLASS(CTarnCamera)));
    EXPECT_EQ(plat::OleAppLockCount(), locksBefore + 1);
    // Dispatch ids start at 1 and follow the position in the array: SkewX at index 7 must have id
    // 8. Reordering the names here or the dispatch map breaks this.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(tarn_test::DispId(a.d, names[i]), i + 1) << i;
    EXPECT_EQ(tarn_test::DispId(a.d, L"planangle"), 2);  // names match without regard to case
  }
  // The last release deletes the camera and drops its lock.
  EXPECT_EQ(plat::OleAppLockCount(), locksBefore);
}

TEST(CameraAutomation, FloatPropertiesGoThroughTheRuleKeepingSetters) {
  // The value written, the value read back after the camera's rules have acted, and the number of
  // assertions raised on the way.
  struct Case {
    const char* what;
    LONG type;
    const wchar_t* name;
    float put;
    float get;
    std::size_t asserts;
  };
  const Case cases[] = {
      {"plan", 0x00010000, L"PlanAngle", 30, 30, 0},
      {"elevation", 0x00010000, L"ElevationAngle", -20, -20, 0},
      {"roll", 0x00010000, L"RollAngle", 15, 15, 0},
      {"plan of a fixed view", 0x00000002, L"PlanAngle", 30, 0, 1},
      {"elevation of a fixed view", 0x00000002, L"ElevationAngle", 30, -90, 1},
      {"roll of an isometric view", 0x00100000, L"RollAngle", 30, 0, 0},
      {"elevation of an axonometric view", static_cast<LONG>(0x80000000), L"ElevationAngle", 30, 90, 0},
      {"eye distance clamped", 0x00010000, L"EyeDistance", 0, 4.05f, 0},
      {"width clamped", 0x00010000, L"Width", 1000, 100, 0},
      {"aspect clamped", 0x00010000, L"Aspect", 0, 0.01f, 1},
      {"hither", 0x00010000, L"Hither", -7, -7, 0},
      {"yon", 0x00010000, L"Yon", 9, 9, 0},
      {"skew x of an oblique view", 0x08000000, L"SkewX", 12, 12, 0},
      {"skew y of an oblique view", 0x08000000, L"SkewY", 13, 13, 0},
      {"skew x outside the oblique views", 0x00010000, L"SkewX", 12, 0, 0},
  };
  for (const Case& k : cases) {
    AutoCamera a;
    // The type goes in first because it decides which rules apply: PlanAngle 30 is kept by type
    // 0x00010000 but reads back 0 under 0x00000002. The capture starts afterwards, so assertions
    // from the type change are not counted.
    EXPECT_EQ(Put(a.d, L"CamType", I4(k.type)), S_OK) << k.what;
    plat::AssertCapture cap;
    // A refused or clamped value still returns S_OK; the rule shows only in the value read back
    // and the assertion count.
    EXPECT_EQ(Put(a.d, k.name, R4(k.put)), S_OK) << k.what;
    EXPECT_NEAR(GetR4(a.d, k.name), k.get, 1e-5f) << k.what;
    EXPECT_EQ(cap.Count(), k.asserts) << k.what;
  }

  AutoCamera a;
  VARIANT type = Get(a.d, L"CamType");
  EXPECT_EQ(type.vt, VT_I4);
  EXPECT_EQ(type.lVal, 0x00010000);
  // Changing the type also moves the angles: elevation reads 90 here without ever being put.
  EXPECT_EQ(Put(a.d, L"CamType", I4(0x00000001)), S_OK);
  EXPECT_EQ(a.camera->CamType(), 0x00000001u);
  EXPECT_EQ(GetR4(a.d, L"ElevationAngle"), 90.0f);
}

TEST(CameraAutomation, PointPropertiesCopyInAndOut) {
  struct Case {
    const wchar_t* name;
    // The const signature picks the reading overload, since Target is also the name of the setter.
    const CPoint3f& (CTarnCamera::*read)() const;
  };
  const Case cases[] = {{L"Target", &CTarnCamera::Target}, {L"RotationCenter", &CTarnCamera::RotationCenter}};
  for (const Case& k : cases) {
    AutoCamera a;
    // The getter hands out a new point holding a copy.
    VARIANT got = Get(a.d, k.name);
    ASSERT_EQ(got.vt, VT_DISPATCH);
    EXPECT_EQ(Put(got.pdispVal, L"x", R4(5)), S_OK);
    // The native read shows that x = 5 went into the handed-out point alone and the camera still
    // has its default.
    EXPECT_EQ((a.camera->*k.read)(), CPoint3f());
    VARIANT again = Get(a.d, k.name);
    // The first point is still referenced here, so its address cannot be reused and the comparison
    // proves a second object.
    EXPECT_NE(again.pdispVal, got.pdispVal);
    again.pdispVal->Release();

    // The setter copies out of a point.
    EXPECT_EQ(Put(got.pdispVal, L"z", R4(-2)), S_OK);
    // The point carries x = 5 from the earlier put and z = -2 from the last one, hence (5, 0, -2)
    // below.
    EXPECT_EQ(Put(a.d, k.name, Dispatch(got.pdispVal)), S_OK);
    EXPECT_EQ((a.camera->*k.read)(), CPoint3f(5, 0, -2));
    got.pdispVal->Release();

    // A vector, another automation object or none is ignored without error.
    LPDISPATCH vector = CTarnVector::NewDispatch(CUnitV3f(1, 1, 1));
    EXPECT_EQ(Put(a.d, k.name, Dispatch(vector)), S_OK);
    vector->Release();
    CTarnCamera other;
    // This camera lives on the stack and FALSE asks for no added reference, so there is nothing to
    // release.
    EXPECT_EQ(Put(a.d, k.name, Dispatch(other.GetIDispatch(FALSE))), S_OK);
    EXPECT_EQ(Put(a.d, k.name, Dispatch(nullptr)), S_OK);
    EXPECT_EQ((a.camera->*k.read)(), CPoint3f(5, 0, -2));
  }
}

TEST(CameraAutomation, VectorsAreReadOnly) {
  struct Case {
    const wchar_t* name;
    CUnitV3f expected;  // of a new camera
  };
  const Case cases[] = {{L"ViewVector", {0, 1, 0}}, {L"UpVector", {0, 0, -1}}, {L"SideVector", {1, 0, 0}}};
  for (const Case& k : cases) {
    AutoCamera a;
    VARIANT got = Get(a.d, k.name);
    ASSERT_EQ(got.vt, VT_DISPATCH);
    CUnitV3f v;
    ASSERT_TRUE(CTarnVector::FromDispatch(got.pdispVal, v));
    EXPECT_NEAR(v.x, k.expected.x, 1e-6f);
    EXPECT_NEAR(v.y, k.expected.y, 1e-6f);
    EXPECT_NEAR(v.z, k.expected.z, 1e-6f);

    tarn_test::CallResult put;
    // The argument is a valid vector obtained from the same property, so the failure comes from
    // the property being read-only and not from a type mismatch. The specific code arrives in the
    // exception info, behind the general DISP_E_EXCEPTION.
    tarn_test::Call(a.d, k.name, DISPATCH_PROPERTYPUT, {Dispatch(got.pdispVal)}, put);
    EXPECT_EQ(put.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(put.info.scode, CTL_E_SETNOTSUPPORTED);
    got.pdispVal->Release();
  }
  // The vectors follow the camera.
  AutoCamera a;
  // A new camera looks along (0, 1, 0); a plan angle of 90 degrees turns that to (1, 0, 0), so
  // component i becomes 1.
  EXPECT_EQ(Put(a.d, L"PlanAngle", R4(90)), S_OK);
  VARIANT eye = Get(a.d, L"ViewVector");
  EXPECT_NEAR(tarn_test::GetR4(eye.pdispVal, L"i"), 1.0f, 1e-6f);
  eye.pdispVal->Release();
}

}  // namespace
