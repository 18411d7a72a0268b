// Materials, lights, grids, specifications and the colour value objects as
// automation objects: creation by ProgID, the native object behind the COM
// pointer, the application lock, and the clamping colour properties.
#include <gtest/gtest.h>

#include "../common/automation.h"
#include "plat/afx.h"
#include "plat/com.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"

namespace {

using tarn_test::GetR4;
using tarn_test::Put;
using tarn_test::R4;

// Each row is followed from ProgID to CLSID to a live object, which is then checked against its
// runtime class. sceneObject picks the expected answer for the native interface: the two colour
// value classes at the end of the table have none.
TEST(SceneAutomation, EveryClassIsCreatedByItsProgId) {
  struct Case {
    const wchar_t* progId;
    const CLSID* clsid;
    const CRuntimeClass* cls;
    bool sceneObject;
  } cases[] = {
      {L"Tarn.Material", &CLSID_TarnMaterial, RUNTIME_CLASS(CTarnMaterial), true},
      {L"Tarn.Light", &CLSID_TarnLight, RUNTIME_CLASS(CTarnLight), true},
      {L"Tarn.Grid", &CLSID_TarnGrid, RUNTIME_CLASS(CTarnGrid), true},
      {L"Tarn.GridPlane", &CLSID_TarnGridPlane, RUNTIME_CLASS(CTarnGridPlane), true},
      {L"Tarn.GridLine", &CLSID_TarnGridLine, RUNTIME_CLASS(CTarnGridLine), true},
      {L"Tarn.SlrConst", &CLSID_TarnScalarConst, RUNTIME_CLASS(CTarnScalarConst), true},
      {L"Tarn.SlrMapped", &CLSID_TarnScalarMapped, RUNTIME_CLASS(CTarnScalarMapped), true},
      {L"Tarn.SlrComposite", &CLSID_TarnScalarComposite, RUNTIME_CLASS(CTarnScalarComposite), true},
      {L"Tarn.ClrConst", &CLSID_TarnColorConst, RUNTIME_CLASS(CTarnColorConst), true},
      {L"Tarn.ClrMapped", &CLSID_TarnColorMapped, RUNTIME_CLASS(CTarnColorMapped), true},
      {L"Tarn.ClrComposite", &CLSID_TarnColorComposite, RUNTIME_CLASS(CTarnColorComposite), true},
      {L"Tarn.RGB", &CLSID_TarnRGB, RUNTIME_CLASS(CTarnRGB), false},
      {L"Tarn.RGBA", &CLSID_TarnRGBA, RUNTIME_CLASS(CTarnRGBA), false},
  };
  // Counts are compared with this starting value, so locks already held elsewhere in the process
  // do not matter.
  const LONG locksBefore = plat::OleAppLockCount();
  for (const Case& c : cases) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(c.progId, &clsid), S_OK);
    EXPECT_EQ(clsid, *c.clsid);
    IDispatch* d = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
              S_OK);
    // FromIDispatch adds no reference, so target is only borrowed and must not be used after d is
    // released.
    CCmdTarget* target = CCmdTarget::FromIDispatch(d);
    ASSERT_NE(target, nullptr);
    // Runtime classes are compared by address, so a derived or base class would fail here where
    // IsKindOf might pass.
    EXPECT_EQ(target->GetRuntimeClass(), c.cls);
    EXPECT_GT(plat::OleAppLockCount(), locksBefore);  // the object and what it owns
    INativeObject* native = nullptr;
    const HRESULT hr = d->QueryInterface(IID_INativeObject, reinterpret_cast<void**>(&native));
    if (c.sceneObject) {
      ASSERT_EQ(hr, S_OK);
      CTarnObj* object = nullptr;
      native->GetNativeObject(&object);
      EXPECT_EQ(object, target);
      EXPECT_EQ(object->Guid(), *c.clsid);  // the class identity of archives
      // This returns the reference taken by QueryInterface; without it the final Release of d
      // could not reach 0.
      native->Release();
    } else {
      EXPECT_EQ(hr, E_NOINTERFACE);
    }
    // The client's release ends the object and its lock.
    EXPECT_EQ(d->Release(), 0u);
    EXPECT_EQ(plat::OleAppLockCount(), locksBefore);
  }
}

TEST(SceneAutomation, ColourPropertiesInDispatchOrderClampWhatIsWritten) {
  IDispatch* rgba = CTarnRGBA::NewDispatch(CRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
  const wchar_t* names[] = {L"red", L"green", L"blue", L"alpha"};
  const float held[] = {0.1f, 0.2f, 0.3f, 0.4f};
  // Dispatch ids start at 1 in the order of names: red at index 0 has id 1, alpha at index 3 has
  // id 4.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tarn_test::DispId(rgba, names[i]), i + 1);
    EXPECT_EQ(GetR4(rgba, names[i]), held[i]);
  }
  // Values outside 0 to 1 go to the nearer bound and the put still succeeds; 1.5 is stored as 1
  // and not refused.
  struct Case {
    float written;
    float stored;
  } cases[] = {{1.5f, 1.0f}, {-0.1f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
  for (const Case& c : cases) {
    for (const wchar_t* name : names) {
      EXPECT_EQ(Put(rgba, name, R4(c.written)), S_OK);
      EXPECT_EQ(GetR4(rgba, name), c.stored);
    }
  }
  // Blue is never written, so its 0.5 must survive the clamped writes to red and green, giving (1,
  // 0, 0.5).
  IDispatch* rgb = CTarnRGB::NewDispatch(CRGBf(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Put(rgb, L"red", R4(1.5f)), S_OK);
  EXPECT_EQ(Put(rgb, L"green", R4(-0.1f)), S_OK);
  CRGBf value;
  EXPECT_TRUE(CTarnRGB::FromDispatch(rgb, value));
  EXPECT_EQ(value, CRGBf(1.0f, 0.0f, 0.5f));
  // An object of the other class is not taken.
  CRGBAf untouched(9, 9, 9, 9);
  // The 9s lie outside the clamped range, so a refused conversion that still wrote its output
  // would show.
  EXPECT_FALSE(CTarnRGBA::FromDispatch(rgb, untouched));
  EXPECT_EQ(untouched, CRGBAf(9, 9, 9, 9));
  EXPECT_FALSE(CTarnRGB::FromDispatch(nullptr, value));
  // A count of 0 also proves that the FromDispatch calls kept no reference to the object.
  EXPECT_EQ(rgb->Release(), 0u);
  EXPECT_EQ(rgba->Release(), 0u);
}

TEST(SceneAutomation, ObjectsMadeInTheProgramHoldTheLockToo) {
  const LONG locksBefore = plat::OleAppLockCount();
  {
    CTarnMaterial material;  // with its seven default specs
    CTarnGrid grid;          // with its three planes and six lines
    // The material adds 8 locks and the grid 10, so the count rises by 18: each owned part takes a
    // lock of its own. A new default part in either class changes these sums.
    EXPECT_EQ(plat::OleAppLockCount(), locksBefore + (1 + 7) + (1 + 3 + 6));
  }
  EXPECT_EQ(plat::OleAppLockCount(), locksBefore);
}

}  // namespace
