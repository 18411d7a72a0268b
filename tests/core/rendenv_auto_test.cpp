// The render environment through automation, by name: the properties in
// dispatch order, object-typed getters that hand out fresh copies, setters
// that take only objects of their class, and the unsupported directions.
#include <gtest/gtest.h>

#include "../common/automation.h"
#include "plat/afx.h"
#include "tarn/rendenv.h"
#include "tarn_fixture.h"

namespace {

using tarn_test::Get;
using tarn_test::I2;
using tarn_test::I4;
using tarn_test::Put;

// A dispatch argument lent for a call.
VARIANT Lent(IDispatch* d) { return tarn_test::Dispatch(d); }

// The tests act through the dispatch `d` and check the result directly on `env`, or the other way
// round. GetIDispatch(FALSE) adds no reference, so no test releases `d`. `env` has to be declared
// before `d`, since members are built in that order and `d` is taken from it.
class RenderEnvAutomationTest : public tarn_test::ConfigFixture {
 protected:
  RenderEnvAutomationTest() : d(env.GetIDispatch(FALSE)) {}
  CTarnRenderEnv env;
  IDispatch* d;
};

TEST_F(RenderEnvAutomationTest, CreatedByProgIdWithThePropertiesInDispatchOrder) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Tarn.RenderEnv", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TarnRenderEnv);
  IDispatch* created = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&created)),
            S_OK);
  const wchar_t* names[] = {L"OleSizeX",    L"OleSizeY",  L"OleCamera",   L"Background", L"DataSpace",
                            L"RendererType", L"AxisMapLook", L"AxisMapUp", L"AxisMapSide", L"AxisMap"};
  // Dispatch identifiers count from 1, so the position in the list is part of the interface:
  // moving a property breaks clients that have stored the number.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tarn_test::DispId(created, names[i]), i + 1);
  VARIANT type = Get(created, L"RendererType");
  EXPECT_EQ(type.vt, VT_I2);
  EXPECT_EQ(type.iVal, 257) << "0x00010101 truncated to 16 bits";
  // A count of zero shows that the lookups and the property read left no reference behind.
  EXPECT_EQ(created->Release(), 0u);
}

TEST_F(RenderEnvAutomationTest, BackgroundGivesAFreshCopyEachTime) {
  VARIANT first = Get(d, L"Background");
  VARIANT second = Get(d, L"Background");
  ASSERT_EQ(first.vt, VT_DISPATCH);
  ASSERT_NE(first.pdispVal, second.pdispVal);
  EXPECT_EQ(Put(first.pdispVal, L"red", tarn_test::R4(0.25f)), S_OK);
  // Red was changed only in the first copy, so the second copy and the environment must still have
  // 1.
  EXPECT_FLOAT_EQ(tarn_test::GetR4(second.pdispVal, L"red"), 1.0f);
  EXPECT_EQ(*env.Background(), CRGBf(1, 1, 1));

  // Put back, it sets the background; a vector is ignored.
  EXPECT_EQ(Put(d, L"Background", Lent(first.pdispVal)), S_OK);
  EXPECT_EQ(*env.Background(), CRGBf(0.25f, 1, 1));
  LPDISPATCH vector = CTarnVector::NewDispatch(CUnitV3f(0, 0, 0));
  // The put reports success although nothing is set, so only the unchanged color shows that the
  // vector was turned away.
  EXPECT_EQ(Put(d, L"Background", Lent(vector)), S_OK);
  EXPECT_EQ(*env.Background(), CRGBf(0.25f, 1, 1));
  vector->Release();
  first.pdispVal->Release();
  second.pdispVal->Release();
}

TEST_F(RenderEnvAutomationTest, SizesDataSpaceAndRendererType) {
  EXPECT_EQ(Put(d, L"OleSizeX", I4(5000)), S_OK);
  // Setting one dimension leaves the other alone; 10160 is the height the environment started
  // with.
  EXPECT_EQ(*env.OleSize(), CSize(5000, 10160));
  EXPECT_EQ(Put(d, L"OleSizeY", I4(2500)), S_OK);
  EXPECT_EQ(Get(d, L"OleSizeY").lVal, 2500);
  {
    plat::AssertCapture cap;
    // A zero size gives the caller no error; the 5000 set before simply stays.
    EXPECT_EQ(Put(d, L"OleSizeX", I4(0)), S_OK) << "refused quietly";
    EXPECT_EQ(env.OleSize()->cx, 5000);
  }
  EXPECT_EQ(Put(d, L"DataSpace", tarn_test::R4(7.5f)), S_OK);
  EXPECT_FLOAT_EQ(env.DataSpace(), 7.5f);
  // The property is 16 bits wide and the setting 32. A negative value fills the upper half with
  // ones, while 0x0101 leaves it zero, so bit 0x10000 cannot be set alone this way.
  EXPECT_EQ(Put(d, L"RendererType", I2(-1)), S_OK);
  EXPECT_EQ(env.RendererType(), 0xFFFFFFFFu) << "sign-extended";
  EXPECT_EQ(Put(d, L"RendererType", I2(0x0101)), S_OK);
  EXPECT_EQ(env.RendererType(), 0x0101u);
}

TEST_F(RenderEnvAutomationTest, OleCameraComesOutAsACopyAndGoesInFitted) {
  VARIANT got = Get(d, L"OleCamera");
  ASSERT_EQ(got.vt, VT_DISPATCH);
  // The native object belongs to the dispatch and gets no release of its own, so `copy` may be
  // used only until got.pdispVal is released at the end.
  auto* copy = static_cast<CTarnCamera*>(TarnNativeOf(got.pdispVal, RUNTIME_CLASS(CTarnCamera)));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, env.OleCamera());
  EXPECT_TRUE(*copy == *env.OleCamera());

  env.OleSize(CSize(10000, 5000), FALSE, nullptr);
  copy->Width(2.0f);
  copy->Aspect(1.0f);
  EXPECT_EQ(Put(d, L"OleCamera", Lent(got.pdispVal)), S_OK);
  EXPECT_FLOAT_EQ(env.OleCamera()->Aspect(), 0.5f);
  // The fit keeps the height and changes the width: 2 * 1 = 2 high, and 2 / 0.5 = 4 wide.
  EXPECT_FLOAT_EQ(env.OleCamera()->Width(), 4.0f);
  EXPECT_EQ(got.pdispVal->Release(), 0u);
}

// Automation names the vectors look, up, side, while AxisMap() keeps them as side, up, look. Look
// therefore ends up at index 2 and side at index 0.
TEST_F(RenderEnvAutomationTest, AxisMapReadsPerVectorAndWritesAllThree) {
  VARIANT look = Get(d, L"AxisMapLook");
  CUnitV3f v;
  ASSERT_TRUE(CTarnVector::FromDispatch(look.pdispVal, v));
  EXPECT_EQ(v, CUnitV3f(0, 0, 1));
  look.pdispVal->Release();

  LPDISPATCH l = CTarnVector::NewDispatch(CUnitV3f(1, 0, 0));
  LPDISPATCH u = CTarnVector::NewDispatch(CUnitV3f(0, 0, 1));
  LPDISPATCH s = CTarnVector::NewDispatch(CUnitV3f(0, 1, 0));
  // A point is an object of the wrong class and is passed below in place of the side vector.
  LPDISPATCH p = CTarnPoint::NewDispatch(CPoint3f(0, 0, 0));
  auto putAxisMap = [&](IDispatch* look3, IDispatch* up3, IDispatch* side3) {
    // Parameters look, up, side, then the value.
    tarn_test::CallResult put;
    tarn_test::Call(d, L"AxisMap", DISPATCH_PROPERTYPUT, {Lent(look3), Lent(up3), Lent(side3), Lent(nullptr)}, put);
    return put.hr;
  };
  // One unsuitable argument must leave the whole map as it was, not just its own vector. The call
  // still returns S_OK, so the map itself is checked.
  EXPECT_EQ(putAxisMap(l, u, p), S_OK);
  EXPECT_EQ(env.AxisMap()[0], CUnitV3f(1, 0, 0)) << "a point among them: ignored";
  EXPECT_EQ(putAxisMap(l, u, s), S_OK);
  EXPECT_EQ(env.AxisMap()[0], CUnitV3f(0, 1, 0));
  EXPECT_EQ(env.AxisMap()[1], CUnitV3f(0, 0, 1));
  EXPECT_EQ(env.AxisMap()[2], CUnitV3f(1, 0, 0));
  // The read-only and write-only directions.
  tarn_test::CallResult get;
  tarn_test::Call(d, L"AxisMap", DISPATCH_PROPERTYGET, {Lent(l), Lent(l), Lent(l)}, get);
  // The whole map can only be written and a single vector only read; the opposite direction raises
  // an exception, unlike the quiet refusals above.
  EXPECT_EQ(get.hr, DISP_E_EXCEPTION);
  LPDISPATCH vector = CTarnVector::NewDispatch(CUnitV3f(0, 0, 0));
  EXPECT_EQ(Put(d, L"AxisMapUp", Lent(vector)), DISP_E_EXCEPTION);
  vector->Release();
  for (LPDISPATCH x : {l, u, s, p}) x->Release();
}

}  // namespace
