// COleObjectFactory: objects made through CoCreateInstance in every served
// context, a refused interface that leaves nothing behind, the factory's
// place in the process's list, ProgIDs from factories and the registry, and
// the application lock falling back to zero.
#include <gtest/gtest.h>

#include "com_support.h"
#include "plat/afx.h"

namespace {

using tarn_test::ScopedRegistry;

// Drives one factory, registered for the whole run, through the COM entry points and checks what
// each call leaves behind. CTestPoint raises the alive count and the application lock in its
// constructor and lowers both in its destructor, so a leaked object shows in either number. The
// tests share these process-wide counts and expect both to be back at 0 between tests.
// CLSID_Unknown has no factory except inside the one block that constructs its own.
const CLSID CLSID_TestPoint = {0xF00D0001, 0x1234, 0x4321, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
const CLSID CLSID_Unknown = {0xF00D0002, 0x1234, 0x4321, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

// An automation object as the scene classes make them: automation enabled,
// the application locked for its lifetime.
class CTestPoint : public CCmdTarget {
  DECLARE_DYNCREATE(CTestPoint)
 public:
  CTestPoint() {
    // Without this the object offers no IDispatch, which the creation test asks for and converts
    // back with FromIDispatch.
    EnableAutomation();
    // Paired with the unlock in the destructor, so each live object accounts for exactly one
    // application lock.
    AfxOleLockApp();
    ++alive;
  }
  ~CTestPoint() override {
    AfxOleUnlockApp();
    --alive;
  }
  float x = 0.0f;
  static inline int alive = 0;

 protected:
  DECLARE_DISPATCH_MAP()
};

IMPLEMENT_DYNCREATE(CTestPoint, CCmdTarget)

BEGIN_DISPATCH_MAP(CTestPoint, CCmdTarget)
  DISP_PROPERTY(CTestPoint, "x", x, VT_R4)
END_DISPATCH_MAP()

COleObjectFactory g_pointFactory(CLSID_TestPoint, RUNTIME_CLASS(CTestPoint), FALSE, "Tarn.TestPoint");

TEST(OleObjectFactory, CreatesObjectsOwnedByTheClientInEveryServedContext) {
  // A lock left over from an earlier test would shift the counts of 1 and 0 expected below, so the
  // test stops here.
  ASSERT_EQ(plat::OleAppLockCount(), 0);
  const DWORD contexts[] = {CLSCTX_INPROC_SERVER, CLSCTX_LOCAL_SERVER, CLSCTX_INPROC_HANDLER, CLSCTX_ALL};
  for (DWORD context : contexts) {
    SCOPED_TRACE(context);
    void* p = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestPoint, nullptr, context, IID_IDispatch, &p), S_OK);
    auto* dispatch = static_cast<IDispatch*>(p);
    // FromIDispatch adds no reference, so the count of 1 checked next belongs to the client's
    // interface pointer alone.
    auto* point = static_cast<CTestPoint*>(CCmdTarget::FromIDispatch(dispatch));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->m_dwRef, 1u);
    EXPECT_EQ(plat::OleAppLockCount(), 1);
    EXPECT_FALSE(AfxOleCanExitApp());
    // The last release destroys the object. Both dispatch and point dangle from here on, so the
    // checks below read only static and process-wide state.
    EXPECT_EQ(dispatch->Release(), 0u);
    EXPECT_EQ(CTestPoint::alive, 0);
    EXPECT_EQ(plat::OleAppLockCount(), 0);
    EXPECT_TRUE(AfxOleCanExitApp());
  }
}

TEST(OleObjectFactory, RefusalsLeaveNothingBehind) {
  // Each row departs from a working request in one argument: interface, context or class. In the
  // first row the class and context are good, so an object built before the refusal must be
  // destroyed again.
  const struct {
    const char* what;
    const CLSID* clsid;
    DWORD context;
    const IID* iid;
    HRESULT hr;
  } cases[] = {
      {"an interface the object lacks", &CLSID_TestPoint, CLSCTX_INPROC_SERVER, &IID_IClassFactory, E_NOINTERFACE},
      {"only remote servers", &CLSID_TestPoint, CLSCTX_REMOTE_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"no context", &CLSID_TestPoint, 0, &IID_IUnknown, E_INVALIDARG},
      {"a class nobody knows", &CLSID_Unknown, CLSCTX_INPROC_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A non-null marker, never dereferenced: p can only compare equal to null below if the refused
    // call cleared it.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, c.context, *c.iid, &p), c.hr);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(CTestPoint::alive, 0);
    EXPECT_EQ(plat::OleAppLockCount(), 0);
    // The factory rests at 1 with no client, so a higher count would be a reference the refused
    // call took and kept.
    EXPECT_EQ(g_pointFactory.m_dwRef, 1u);
  }
  EXPECT_EQ(CoCreateInstance(CLSID_TestPoint, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
}

TEST(OleObjectFactory, ServerLocksHoldTheApplication) {
  void* p = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestPoint, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &p), S_OK);
  auto* factory = static_cast<IClassFactory*>(p);
  EXPECT_EQ(g_pointFactory.m_dwRef, 2u);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);  // a client holds a factory
  // The lock belongs to the application and not to this pointer, so it outlasts the release on the
  // next line.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(plat::OleAppLockCount(), 1);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
  // The released pointer must not be used again, so the factory is fetched anew. Unlocking through
  // this second pointer undoes the lock taken through the first.
  ASSERT_EQ(AfxDllGetClassObject(CLSID_TestPoint, IID_IClassFactory, &p), S_OK);
  factory = static_cast<IClassFactory*>(p);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(plat::OleAppLockCount(), 0);
  // S_OK needs both conditions at once: no client holding a factory and an application lock count
  // of 0.
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);
  EXPECT_EQ(AfxDllGetClassObject(CLSID_Unknown, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(p, nullptr);

  // Unlocking what is not locked is a caller error; the count stays at 0.
  plat::AssertCapture cap;
  AfxOleUnlockApp();
  EXPECT_EQ(plat::OleAppLockCount(), 0);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "applock");
}

TEST(OleObjectFactory, AFactoryServesWhileItExists) {
  {
    // The factory is found from its constructor until its destructor, so the end of the inner
    // block takes it out of both lookups checked afterwards.
    COleObjectFactory factory(CLSID_Unknown, RUNTIME_CLASS(CTestPoint), TRUE, "Tarn.Scoped");
    EXPECT_EQ(COleObjectFactory::FromClassID(CLSID_Unknown), &factory);
    EXPECT_TRUE(factory.IsMultiInstance());
    void* p = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), S_OK);
    static_cast<IUnknown*>(p)->Release();
  }
  EXPECT_EQ(COleObjectFactory::FromClassID(CLSID_Unknown), nullptr);
  EXPECT_EQ(COleObjectFactory::FromProgID("Tarn.Scoped"), nullptr);
  void* p = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CTestPoint::alive, 0);
}

TEST(OleObjectFactory, ProgIdsFromFactoriesThenTheRegistry) {
  // The Tarn.Broken value lacks the braces around its CLSID, so the key is found but its value is
  // refused.
  const ScopedRegistry registry(
      "Tarn.Camera\\CLSID = {F4EA5FC0-9FA0-11CE-AAAA-0000C0DD3475}\n"
      "Tarn.TestPoint\\CLSID = {00000000-0000-0000-0000-000000000009}\n"  // the factory comes first
      "Tarn.Broken\\CLSID = F4EA5FC0-9FA0-11CE-AAAA-0000C0DD3475\n"
      "Tarn.Nested\\Deeper\\CLSID = {F4EA5FC0-9FA0-11CE-AAAA-0000C0DD3475}\n");
  const CLSID kCamera = {0xF4EA5FC0, 0x9FA0, 0x11CE, {0xAA, 0xAA, 0x00, 0x00, 0xC0, 0xDD, 0x34, 0x75}};
  // Differs from each CLSID used here and from the all-zero one, so a failed lookup that writes or
  // clears the output is caught.
  const CLSID sentinel = {9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};
  const struct {
    const wchar_t* progId;
    HRESULT hr;
    const CLSID* clsid;
  } cases[] = {
      {L"Tarn.TestPoint", NOERROR, &CLSID_TestPoint},
      {L"tarn.testpoint", NOERROR, &CLSID_TestPoint},
      {L"Tarn.Camera", NOERROR, &kCamera},
      {L"TARN.CAMERA", NOERROR, &kCamera},
      {L"Tarn.Broken", CO_E_CLASSSTRING, &sentinel},
      {L"Tarn.Nested\\Deeper", CO_E_CLASSSTRING, &sentinel},  // not one key name
      {L"Tarn.Missing", CO_E_CLASSSTRING, &sentinel},
      {L"", CO_E_CLASSSTRING, &sentinel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToUtf8(c.progId));
    CLSID clsid = sentinel;
    EXPECT_EQ(CLSIDFromProgID(c.progId, &clsid), c.hr);
    EXPECT_EQ(clsid, *c.clsid);
  }
}

}  // namespace
