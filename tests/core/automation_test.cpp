// The point and vector value objects through automation: creation by ProgID,
// properties by name in dispatch order, the setter rule of object-typed
// properties, and the application lock.
#include <gtest/gtest.h>

#include "../common/automation.h"
#include "plat/afx.h"
#include "tarn/tarn_obj.h"
#include "test_family.h"

namespace {

using tarn_test::GetR4;
using tarn_test::Put;
using tarn_test::R4;

IDispatch* Create(const wchar_t* progId) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
  IDispatch* d = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
  return d;
}

TEST(TarnAutomation, PointAndVectorPropertiesByName) {
  struct Case {
    const wchar_t* progId;
    const CLSID* clsid;
    const wchar_t* names[3];
  };
  const Case cases[] = {{L"Tarn.Point", &CLSID_TarnPoint, {L"x", L"y", L"z"}},
                        {L"Tarn.Vector", &CLSID_TarnVector, {L"i", L"j", L"k"}}};
  const LONG locksBefore = plat::OleAppLockCount();
  for (const Case& c : cases) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(c.progId, &clsid), S_OK);
    EXPECT_EQ(clsid, *c.clsid);
    IDispatch* d = Create(c.progId);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(plat::OleAppLockCount(), locksBefore + 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(tarn_test::DispId(d, c.names[i]), i + 1);  // dispatch ids by position from 1
      EXPECT_EQ(GetR4(d, c.names[i]), 0.0f);             // initially (0, 0, 0)
      EXPECT_EQ(Put(d, c.names[i], R4(1.5f + static_cast<float>(i))), S_OK);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetR4(d, c.names[i]), 1.5f + static_cast<float>(i));
    EXPECT_EQ(d->Release(), 0u);
    EXPECT_EQ(plat::OleAppLockCount(), locksBefore);
  }
}

TEST(TarnAutomation, ValueObjectsCopyInAndOut) {
  const LONG locksBefore = plat::OleAppLockCount();
  LPDISPATCH point = CTarnPoint::NewDispatch(CPoint3f(1, 2, 3));
  LPDISPATCH vector = CTarnVector::NewDispatch(CUnitV3f(4, 5, 6));
  EXPECT_EQ(GetR4(point, L"y"), 2.0f);
  EXPECT_EQ(GetR4(vector, L"k"), 6.0f);

  CPoint3f p(9, 9, 9);
  EXPECT_TRUE(CTarnPoint::FromDispatch(point, p));
  EXPECT_EQ(p, CPoint3f(1, 2, 3));
  // Another class, or none, is ignored and leaves the value as it was.
  CUnitV3f v(7, 7, 7);
  EXPECT_FALSE(CTarnVector::FromDispatch(point, v));
  EXPECT_FALSE(CTarnVector::FromDispatch(nullptr, v));
  EXPECT_EQ(v, CUnitV3f(7, 7, 7));
  EXPECT_TRUE(CTarnVector::FromDispatch(vector, v));
  EXPECT_EQ(v, CUnitV3f(4, 5, 6));

  // The caller holds the only reference; releasing it ends the object and its lock.
  EXPECT_EQ(plat::OleAppLockCount(), locksBefore + 2);
  EXPECT_EQ(point->Release(), 0u);
  EXPECT_EQ(vector->Release(), 0u);
  EXPECT_EQ(plat::OleAppLockCount(), locksBefore);
}

TEST(TarnAutomation, SceneObjectsGiveTheirNativeObjectThroughCom) {
  CTestShape shape;
  INativeObject* native = nullptr;
  ASSERT_EQ(shape.ExternalQueryInterface(&IID_INativeObject, reinterpret_cast<void**>(&native)), S_OK);
  CTarnObj* object = nullptr;
  EXPECT_EQ(native->GetNativeObject(&object), S_OK);
  EXPECT_EQ(object, &shape);
  native->Release();
  EXPECT_EQ(shape.m_dwRef, 1u);
  // A value object is no scene object.
  CTarnPoint point;
  void* p = nullptr;
  EXPECT_EQ(point.ExternalQueryInterface(&IID_INativeObject, &p), E_NOINTERFACE);
}

}  // namespace
