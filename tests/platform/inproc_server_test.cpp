// In-process servers: the fixture modules opened through the registry,
// attached as modules, asked through DllGetClassObject, kept while their
// objects or locks live and freed when DllCanUnloadNow agrees; broken ones
// refused cleanly; aggregation by a controlling unknown; and an automation
// server found by its ProgID and driven through IDispatch.
#include <gtest/gtest.h>

#include <string>

#include "../common/automation.h"
#include "com_support.h"
#include "fixture_ids.h"
#include "plat/afx.h"

namespace {

using tarn_test::HasModule;
using tarn_test::IsLoaded;
using tarn_test::ScopedRegistry;

// Each test writes registry lines built here, of the form CLSID\{...}\InprocServer32 = path, and
// holds them in a ScopedRegistry while COM looks the class up. Objects are then created through
// the COM calls, and IsLoaded, HasModule and the captured trace show what the loader did.
// References and locks must be given back before CoFreeUnusedLibraries, which is the step that
// unloads a server. The tests end with their library unloaded, so that a later one can start from
// a clean loader.
std::string ServerLine(REFCLSID clsid, const std::string& path) {
  return "CLSID\\" + plat::GuidToString(clsid).str() + "\\InprocServer32 = " + path + "\n";
}

// Returns the new widget with one reference that the caller must release, or null when creation
// fails. GoogleTest's fatal assertions need a void function, so the result code is only expected
// here and callers check the pointer themselves.
IFixtureWidget* NewWidget(HRESULT expected = S_OK, DWORD context = CLSCTX_INPROC_SERVER) {
  // A non-null start value shows that a failed CoCreateInstance clears the output pointer.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(fixture::kClsidWidget, nullptr, context, fixture::kIidWidget, &p), expected);
  return static_cast<IFixtureWidget*>(p);
}

TEST(InprocServer, CreatedThroughTheRegistryAndFreedWhenUnused) {
  const ScopedRegistry registry(ServerLine(fixture::kClsidWidget, TARN_FIXTURE_WIDGETS));
  ASSERT_FALSE(IsLoaded(TARN_FIXTURE_WIDGETS));
  // Capture starts before the first load, so that the attach message is in the text.
  plat::TraceCapture trace;

  IFixtureWidget* first = NewWidget();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_WIDGETS));
  EXPECT_TRUE(HasModule("WIDGETS.SO"));
  // The local-server context is served by the same in-process server.
  IFixtureWidget* second = NewWidget(S_OK, CLSCTX_LOCAL_SERVER);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(trace.Text(), "widget server attached\n");  // one load, one attach
  first->SetValue(11);
  // Different values prove that the two calls made separate objects within the one loaded server.
  second->SetValue(22);
  EXPECT_EQ(first->Value(), 11);
  EXPECT_EQ(second->Value(), 22);

  // Objects alive: the server stays.
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_WIDGETS));
  // One of two objects is gone; the server has to stay for the other.
  first->Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_WIDGETS));
  EXPECT_EQ(second->Value(), 22);
  second->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_WIDGETS));
  EXPECT_FALSE(HasModule("WIDGETS.SO"));
  EXPECT_EQ(trace.Text(), "widget server attached\nwidget server detached\n");

  // It loads again when asked again.
  IFixtureWidget* again = NewWidget();
  ASSERT_NE(again, nullptr);
  // Zero shows a fresh object, with nothing left over from the 11 and 22 set earlier.
  EXPECT_EQ(again->Value(), 0);
  again->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_WIDGETS));
}

TEST(InprocServer, AServerLockKeepsItLoaded) {
  const ScopedRegistry registry(ServerLine(fixture::kClsidWidget, TARN_FIXTURE_WIDGETS));
  void* p = nullptr;
  ASSERT_EQ(CoGetClassObject(fixture::kClsidWidget, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &p), S_OK);
  auto* factory = static_cast<IClassFactory*>(p);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  // With the factory released and no widget created, the lock alone keeps the library loaded.
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_WIDGETS));

  // The earlier factory pointer was released, so a new one is needed to undo the lock.
  ASSERT_EQ(CoGetClassObject(fixture::kClsidWidget, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &p), S_OK);
  factory = static_cast<IClassFactory*>(p);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_WIDGETS));  // the factory itself is held
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_WIDGETS));
}

TEST(InprocServer, BrokenServersAreRefusedCleanly) {
  // The trace field is text that must occur somewhere in the captured output; an empty one asks
  // for no particular message.
  const struct {
    const char* what;
    std::string registry;
    HRESULT hr;
    const char* path;  // the library that must not stay loaded, or null
    const char* trace;
  } cases[] = {
      {"no registry entry", "", REGDB_E_CLASSNOTREG, nullptr, ""},
      {"an empty entry", ServerLine(fixture::kClsidWidget, ""), REGDB_E_CLASSNOTREG, nullptr, ""},
      {"a relative path", ServerLine(fixture::kClsidWidget, "libtarn_fixture_widgets.so"), CO_E_DLLNOTFOUND,
       TARN_FIXTURE_WIDGETS, "in-process server \"libtarn_fixture_widgets.so\" is not an absolute path\n"},
      {"a missing file", ServerLine(fixture::kClsidWidget, "/nonexistent/widgets.so"), CO_E_DLLNOTFOUND, nullptr,
       "cannot open in-process server /nonexistent/widgets.so"},
      {"not a library", ServerLine(fixture::kClsidWidget, plat::RegistryPath()), CO_E_DLLNOTFOUND, nullptr,
       "cannot open in-process server"},
      {"no DllGetClassObject", ServerLine(fixture::kClsidWidget, TARN_FIXTURE_NOEXPORT), CO_E_ERRORINDLL,
       TARN_FIXTURE_NOEXPORT, "does not export DllGetClassObject\n"},
      {"an attach that fails", ServerLine(fixture::kClsidWidget, TARN_FIXTURE_ATTACHFAIL), CO_E_ERRORINDLL,
       TARN_FIXTURE_ATTACHFAIL,
       "attach-fail module: first attached\nattach-fail module: second refused\nATTACHFAIL2.SO: attach refused\n"
       "in-process server " TARN_FIXTURE_ATTACHFAIL " failed to attach\nattach-fail module: first detached\n"},
      {"a server of another class", ServerLine(fixture::kClsidWidget, TARN_FIXTURE_AUTOMATION),
       CLASS_E_CLASSNOTAVAILABLE, TARN_FIXTURE_AUTOMATION, "automation server attached\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The registry and the trace are local to the loop body, so each case starts with its own.
    const ScopedRegistry registry(c.registry);
    plat::TraceCapture trace;
    IFixtureWidget* widget = NewWidget(c.hr);
    EXPECT_EQ(widget, nullptr);
    EXPECT_NE(trace.Text().find(c.trace), std::string::npos) << trace.Text();
    // A library without DllGetClassObject must be turned down before its module is attached.
    EXPECT_EQ(trace.Text().find("no-export module attached"), std::string::npos);
    // The automation server attaches before it rejects the class, so it needs this call to be
    // unloaded before the check below.
    CoFreeUnusedLibraries();
    if (c.path) {
      EXPECT_FALSE(IsLoaded(c.path));
    }
    // Looking for all the module names also catches a half-done attach: the attach-fail library
    // holds two modules, and the first must be detached when the second refuses.
    for (const char* module : {"WIDGETS.SO", "NOEXPORT.SO", "ATTACHFAIL1.SO", "ATTACHFAIL2.SO", "COUNTER.SO"}) {
      EXPECT_FALSE(HasModule(module)) << module;
    }
  }

  // The refusals leave the loader able to load a sound server.
  const ScopedRegistry registry(ServerLine(fixture::kClsidWidget, TARN_FIXTURE_WIDGETS));
  IFixtureWidget* widget = NewWidget();
  ASSERT_NE(widget, nullptr);
  widget->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_WIDGETS));
}

TEST(InprocServer, AggregatedByAControllingUnknown) {
  const ScopedRegistry registry(ServerLine(fixture::kClsidWidget, TARN_FIXTURE_WIDGETS));
  tarn_test::ControllingUnknown outer;
  void* p = reinterpret_cast<void*>(1);
  // An aggregated object may be created only by asking for IUnknown, since the outer object needs
  // the inner one's own unknown. Asking for the widget interface is refused and clears p.
  EXPECT_EQ(CoCreateInstance(fixture::kClsidWidget, &outer, CLSCTX_INPROC_SERVER, fixture::kIidWidget, &p),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(p, nullptr);

  ASSERT_EQ(CoCreateInstance(fixture::kClsidWidget, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), S_OK);
  // The outer object keeps the inner unknown and reaches the widget's interface through it.
  outer.inner = static_cast<IUnknown*>(p);
  // The inner object takes no reference on the outer one; that would be a cycle keeping both
  // alive.
  EXPECT_EQ(outer.count, 1u);

  // Through the outer object: the widget's interface, counted on the outer
  // object, which is also the widget's identity.
  ASSERT_EQ(outer.QueryInterface(fixture::kIidWidget, &p), S_OK);
  auto* widget = static_cast<IFixtureWidget*>(p);
  EXPECT_EQ(outer.count, 2u);
  widget->SetValue(5);
  EXPECT_EQ(widget->Value(), 5);
  void* identity = nullptr;
  // Asking the widget for IUnknown must lead to the outer object, as COM requires one identity for
  // the whole aggregate.
  ASSERT_EQ(widget->QueryInterface(IID_IUnknown, &identity), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  EXPECT_EQ(outer.count, 3u);
  // Both references were counted on the outer object, so these two releases take it from 3 back to
  // 1.
  static_cast<IUnknown*>(identity)->Release();
  widget->Release();
  EXPECT_EQ(outer.count, 1u);

  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_WIDGETS));  // the inner object lives
  // The inner unknown has its own count, so this release ends the widget and lets the server go.
  // The pointer is cleared because it no longer refers to a live object.
  outer.inner->Release();
  outer.inner = nullptr;
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_WIDGETS));
}

TEST(InprocServer, AutomationServerFoundByItsProgId) {
  // Two registry entries are chained: the ProgID leads to the CLSID, and the CLSID to the library
  // path.
  const std::string progIdLine =
      std::string(fixture::kCounterProgId) + "\\CLSID = " + plat::GuidToString(fixture::kClsidCounter).str() + "\n";
  const ScopedRegistry registry(progIdLine + ServerLine(fixture::kClsidCounter, TARN_FIXTURE_AUTOMATION));
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(plat::Utf8ToWide(fixture::kCounterProgId).c_str(), &clsid), NOERROR);
  EXPECT_EQ(clsid, fixture::kClsidCounter);
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_AUTOMATION));  // the registry answered

  void* p = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &p), S_OK);
  auto* counter = static_cast<IDispatch*>(p);
  // Loading the server registered its object factory, which can now be found by ProgID in this
  // process.
  EXPECT_NE(COleObjectFactory::FromProgID(fixture::kCounterProgId), nullptr);
  // The live counter object accounts for the one application lock, which returns to zero on its
  // release.
  EXPECT_EQ(plat::OleAppLockCount(), 1);

  // Member names are matched without regard to case: "count" and "ADD" reach Count and Add.
  EXPECT_EQ(tarn_test::Put(counter, L"count", tarn_test::I2(5)), S_OK);
  {
    // The inner block destroys the call result before the server is released and unloaded.
    tarn_test::CallResult added;
    tarn_test::Call(counter, L"ADD", DISPATCH_METHOD, {tarn_test::I4(3)}, added);
    EXPECT_EQ(added.hr, S_OK);
    EXPECT_EQ(added.value.vt, VT_I4);
    // The 16-bit 5 stored above plus the 32-bit 3 gives 8, returned as a 32-bit value.
    EXPECT_EQ(added.value.lVal, 8);
  }
  EXPECT_EQ(tarn_test::DispId(counter, L"Count"), 1);
  EXPECT_EQ(tarn_test::DispId(counter, L"Add"), 2);

  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TARN_FIXTURE_AUTOMATION));
  counter->Release();
  EXPECT_EQ(plat::OleAppLockCount(), 0);
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TARN_FIXTURE_AUTOMATION));
  // Unloading must also withdraw the factory, which would otherwise be found although its library
  // is gone.
  EXPECT_EQ(COleObjectFactory::FromClassID(fixture::kClsidCounter), nullptr);
  EXPECT_FALSE(HasModule("COUNTER.SO"));
}

}  // namespace
