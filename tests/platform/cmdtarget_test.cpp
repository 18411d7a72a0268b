// CCmdTarget: the OLE count and OnFinalRelease, the interface map searched
// along the class chain, the identity of the inner unknown, copies that get
// their own parts, and aggregation through a controlling unknown.
#include <gtest/gtest.h>

#include "com_support.h"
#include "plat/afx.h"

namespace {

// An interface of the tests: one value.
class ITestValue : public IUnknown {
 public:
  virtual LONG Get() = 0;

 protected:
  ~ITestValue() override = default;
};

class ITestName : public IUnknown {
 public:
  virtual const char* Name() = 0;

 protected:
  ~ITestName() override = default;
};

const IID IID_ITestValue = {0x7E570001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
const IID IID_ITestName = {0x7E570002, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
const CLSID CLSID_TestTarget = {0x7E570003, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};

class CTestTarget : public CCmdTarget {
  DECLARE_DYNCREATE(CTestTarget)
 public:
  CTestTarget() { ++alive; }
  CTestTarget(const CTestTarget& other) : CCmdTarget(other), value(other.value) { ++alive; }
  CTestTarget& operator=(const CTestTarget&) = default;
  ~CTestTarget() override { --alive; }

  LONG value = 7;
  static inline int alive = 0;

  BEGIN_INTERFACE_PART(Value, ITestValue)
    LONG Get() override;
  END_INTERFACE_PART(Value)
  DECLARE_INTERFACE_MAP()
};

IMPLEMENT_DYNCREATE(CTestTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(CTestTarget, CCmdTarget)
  INTERFACE_PART(CTestTarget, IID_ITestValue, Value)
END_INTERFACE_MAP()

LONG CTestTarget::XValue::Get() {
  METHOD_PROLOGUE(CTestTarget, Value)
  return pThis->value;
}

// A derived class adds an interface of its own to the map chain.
class CNamedTarget : public CTestTarget {
 public:
  BEGIN_INTERFACE_PART(Name, ITestName)
    const char* Name() override { return "named"; }
  END_INTERFACE_PART(Name)
  DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(CNamedTarget, CTestTarget)
  INTERFACE_PART(CNamedTarget, IID_ITestName, Name)
END_INTERFACE_MAP()

// Keeps itself when its count reaches 0, to show the caller errors.
class CKeptTarget : public CCmdTarget {
 public:
  void OnFinalRelease() override { ++finalReleases; }
  int finalReleases = 0;
};

template <class I>
I* Query(IUnknown* from, REFIID iid, HRESULT* hr = nullptr) {
  void* p = reinterpret_cast<void*>(1);
  const HRESULT result = from->QueryInterface(iid, &p);
  if (hr) *hr = result;
  return static_cast<I*>(p);
}

TEST(CmdTarget, TheLastReleaseRunsOnFinalReleaseWhichDeletes) {
  const int before = CTestTarget::alive;
  auto* target = new CTestTarget;
  EXPECT_EQ(target->m_dwRef, 1u);
  EXPECT_EQ(target->ExternalAddRef(), 2u);
  EXPECT_EQ(target->ExternalRelease(), 1u);
  EXPECT_EQ(CTestTarget::alive, before + 1);
  // The creator's reference is the last one.
  EXPECT_EQ(target->ExternalRelease(), 0u);
  EXPECT_EQ(CTestTarget::alive, before);
}

TEST(CmdTarget, OverReleaseAndDeletingAHeldObjectAreCallerErrors) {
  plat::AssertCapture cap;
  CKeptTarget kept;
  EXPECT_EQ(kept.InternalRelease(), 0u);
  EXPECT_EQ(kept.finalReleases, 1);
  EXPECT_EQ(cap.Count(), 0u);
  EXPECT_EQ(kept.InternalRelease(), 0u);  // nothing left to release
  EXPECT_EQ(kept.finalReleases, 1);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "cmdtarget");

  cap.Clear();
  {
    CKeptTarget held;
    held.ExternalAddRef();  // a client's reference that is never released
  }
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "cmdtarget");
}

TEST(CmdTarget, QueryInterfaceFollowsTheMapChainThenDispatchThenUnknown) {
  CNamedTarget target;
  IUnknown* identity = target.GetControllingUnknown();
  const struct {
    const IID* iid;
    HRESULT hr;
  } before[] = {
      {&IID_ITestValue, S_OK},      // the base class's map
      {&IID_ITestName, S_OK},       // the class's own map
      {&IID_IUnknown, S_OK},
      {&IID_IDispatch, E_NOINTERFACE},  // automation is not enabled yet
      {&IID_IClassFactory, E_NOINTERFACE},
  };
  for (const auto& c : before) {
    SCOPED_TRACE(plat::GuidToString(*c.iid).c_str());
    const ULONG count = target.m_dwRef;
    HRESULT hr = E_FAIL;
    IUnknown* found = Query<IUnknown>(identity, *c.iid, &hr);
    EXPECT_EQ(hr, c.hr);
    if (FAILED(c.hr)) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(target.m_dwRef, count);
      continue;
    }
    EXPECT_EQ(target.m_dwRef, count + 1);
    // Every interface leads back to the same identity.
    IUnknown* back = Query<IUnknown>(found, IID_IUnknown);
    EXPECT_EQ(back, identity);
    back->Release();
    found->Release();
    EXPECT_EQ(target.m_dwRef, count);
  }

  ITestValue* value = Query<ITestValue>(identity, IID_ITestValue);
  EXPECT_EQ(value->Get(), 7);
  ITestName* name = Query<ITestName>(value, IID_ITestName);
  EXPECT_STREQ(name->Name(), "named");
  name->Release();
  value->Release();

  target.EnableAutomation();
  IDispatch* dispatch = Query<IDispatch>(identity, IID_IDispatch);
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(dispatch, target.GetIDispatch(FALSE));
  EXPECT_EQ(CCmdTarget::FromIDispatch(dispatch), &target);
  dispatch->Release();
  EXPECT_EQ(target.m_dwRef, 1u);
}

TEST(CmdTarget, ACopyHasItsOwnPartsAndCount) {
  CTestTarget original;
  original.ExternalAddRef();
  original.EnableAutomation();
  CTestTarget copy(original);
  copy.value = 99;
  EXPECT_EQ(copy.m_dwRef, 1u);
  EXPECT_TRUE(copy.IsAutomationEnabled());

  ITestValue* part = Query<ITestValue>(copy.GetControllingUnknown(), IID_ITestValue);
  EXPECT_EQ(part->Get(), 99);
  EXPECT_EQ(copy.m_dwRef, 2u);
  EXPECT_EQ(original.m_dwRef, 2u);
  IUnknown* identity = Query<IUnknown>(part, IID_IUnknown);
  EXPECT_EQ(identity, copy.GetControllingUnknown());
  EXPECT_NE(identity, original.GetControllingUnknown());
  identity->Release();
  part->Release();
  EXPECT_EQ(CCmdTarget::FromIDispatch(copy.GetIDispatch(FALSE)), &copy);

  // Assignment copies values and keeps each object's own OLE state.
  copy = original;
  EXPECT_EQ(copy.m_dwRef, 1u);
  EXPECT_EQ(original.m_dwRef, 2u);
  original.ExternalRelease();
}

TEST(CmdTarget, AggregatedByAControllingUnknown) {
  COleObjectFactory factory(CLSID_TestTarget, RUNTIME_CLASS(CTestTarget), FALSE, nullptr);
  const int before = CTestTarget::alive;
  tarn_test::ControllingUnknown outer;

  // Aggregation gives only the inner unknown.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_TestTarget, &outer, CLSCTX_INPROC_SERVER, IID_ITestValue, &p),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(CTestTarget::alive, before);

  ASSERT_EQ(CoCreateInstance(CLSID_TestTarget, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), S_OK);
  outer.inner = static_cast<IUnknown*>(p);
  EXPECT_EQ(CTestTarget::alive, before + 1);
  EXPECT_EQ(outer.count, 1u);

  // The part counts on the outer object and names it as its identity.
  ITestValue* value = Query<ITestValue>(&outer, IID_ITestValue);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Get(), 7);
  EXPECT_EQ(outer.count, 2u);
  IUnknown* identity = Query<IUnknown>(value, IID_IUnknown);
  EXPECT_EQ(identity, &outer);
  EXPECT_EQ(outer.count, 3u);
  identity->Release();
  value->Release();
  EXPECT_EQ(outer.count, 1u);

  // The outer object's release of the inner unknown ends the inner object.
  outer.inner->Release();
  EXPECT_EQ(CTestTarget::alive, before);
}

}  // namespace
