// The core library's start-up with a temporary registry and screen: the
// device classes read from the registry, the screen measures and the pick
// aperture; and the device factory, with a class that COM cannot create and
// with one that a test factory serves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "call_recorder.h"
#include "cursors.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/resource.h"

namespace {

// Each test puts its own text in the registry file or its own measures on the headless screen,
// then calls Restart, which runs the TARN.DLL module's detach and attach so that start-up reads
// them. The results are read through the global TarnConfig, which is replaced by a restart and is
// null after a refused one. The factory tests do not restart: they point one device kind at a
// class id and ask RenderDev for a device. All of this state belongs to the process, so the
// fixture destructors put it back for the next test.
const GUID kOtherClass = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// Neither a factory here nor a registry text names this class, so creating it fails with
// REGDB_E_CLASSNOTREG.
const GUID kUnregisteredClass = {0x0BADC1A5, 0x0001, 0x0002, {0, 1, 2, 3, 4, 5, 6, 7}};
const GUID kRecorderClass = {0x7EC0DE55, 0x0001, 0x0002, {0, 1, 2, 3, 4, 5, 6, 8}};
using tarn_test::RecorderObject;
// The factory is a namespace-scope object, so it exists before the first test runs. It has no
// ProgID and is found by its class id alone.
COleObjectFactory g_recorderFactory(kRecorderClass, RUNTIME_CLASS(RecorderObject), FALSE, nullptr);

// Finds the record by the text of its name and returns it by reference, because Restart writes the
// attached flag back into it.
plat::ModuleRecord& CoreModule() {
  plat::ModuleRecord* core = nullptr;
  plat::ForEachModule([&](plat::ModuleRecord& m) {
    if (std::string(m.name) == "TARN.DLL") core = &m;
  });
  EXPECT_NE(core, nullptr);
  return *core;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a
// following Restart reads it. Truncation makes each call replace the former registry, and an empty
// text leaves an empty file.
void WriteRegistry(const std::string& text) { std::ofstream(plat::RegistryPath(), std::ios::trunc) << text; }

// Each test restarts the library on its own registry and screen; afterwards
// it starts again on an empty registry and the default screen.
class StartupTest : public ::testing::Test {
 protected:
  // The registry and screen are reset before Restart because start-up reads both. This also brings
  // the library back after a test whose attach was refused, so the next test finds a TarnConfig.
  ~StartupTest() override {
    WriteRegistry("");
    plat::headless::Reset();
    Restart();
  }
  // Detaches first, even if the last attach failed, and records the new result in the module
  // record. False means that the library refused to load; TarnConfig must not be used then.
  static bool Restart() {
    plat::ModuleRecord& core = CoreModule();
    core.detach();
    core.attached = core.attach();
    return core.attached;
  }
  plat::headless::Scope headless;
};

TEST_F(StartupTest, RegistryKeysReplaceTheBuiltInClassesOfTheirKindOnly) {
  const CString other = plat::GuidToString(kOtherClass);
  struct Case {
    std::string registry;
    // Indexed by device kind. The rows below tie CWnd to kind 0, CDC to 1, CArchive to 2 and
    // Bitmap to 3.
    GUID expected[4];
  };
  const GUID gl = tarn::kOpenGLDeviceClass, rec = tarn::kRecordingDeviceClass;
  // The root key's name may be present or left out. A value counts only if it is a whole class id
  // in the form GuidToString writes: the same digits without braces, trailing text, an empty value
  // and an overlong one leave the built-in class. In the last row the bad CWnd value does not keep
  // the Bitmap value from being used.
  const Case cases[] = {
      {std::string(), {gl, gl, rec, gl}},
      {"Tarn\\IRenderDev\\CDC = " + std::string(other) + "\n", {gl, kOtherClass, rec, gl}},
      {"HKEY_CLASSES_ROOT\\Tarn\\IRenderDev\\CArchive = " + std::string(other) + "\n", {gl, gl, kOtherClass, gl}},
      {"Tarn\\IRenderDev\\CWnd = not a class\n"
       "Tarn\\IRenderDev\\CDC = 11111111-2222-3333-4444-555555555555\n"
       "Tarn\\IRenderDev\\CArchive = " + std::string(other) + " trailing\n"
       "Tarn\\IRenderDev\\Bitmap =\n",
       {gl, gl, rec, gl}},
      {"Tarn\\IRenderDev\\Bitmap = " + std::string(other) + "\n"
       "Tarn\\IRenderDev\\CWnd = {" + std::string(256, 'x') + "}\n",
       {gl, gl, rec, kOtherClass}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry);
    WriteRegistry(c.registry);
    // An assertion that ends the test, since the loop below goes through TarnConfig, which is null
    // after a refused start.
    ASSERT_TRUE(Restart());
    for (int kind = 0; kind < 4; ++kind) {
      EXPECT_EQ(TarnConfig->RenderDevClsid(kind), c.expected[kind]) << "kind " << kind;
      // The list of default classes has to agree with the configuration built from it.
      EXPECT_EQ(tarn::DefaultDeviceClasses()[kind], c.expected[kind]);
    }
  }
}

TEST_F(StartupTest, RestoringAKindGivesItsStartUpClass) {
  WriteRegistry("Tarn\\IRenderDev\\CDC = " + std::string(plat::GuidToString(kOtherClass)) + "\n");
  ASSERT_TRUE(Restart());
  // The built-in, registry and explicitly set classes are three different ids, so the value read
  // back shows which source it came from.
  TarnConfig->RenderDevClsid(1, &kUnregisteredClass);
  EXPECT_EQ(TarnConfig->RenderDevClsid(1), kUnregisteredClass);
  TarnConfig->RenderDevClsid(1, nullptr);
  EXPECT_EQ(TarnConfig->RenderDevClsid(1), kOtherClass) << "the registry's class, not the built-in one";

  // The registry is read at start-up only.
  WriteRegistry("");
  // There is no Restart after the registry was emptied, so null must bring back the class
  // remembered from start-up.
  TarnConfig->RenderDevClsid(1, nullptr);
  EXPECT_EQ(TarnConfig->RenderDevClsid(1), kOtherClass);
}

TEST_F(StartupTest, ScreenMeasuresGivePixelsPerPointAndThePickAperture) {
  // 254 mm are 10 inches, so both axes together give 2000 pixels over 20 * 72 = 1440 points, about
  // 1.389 pixels per point. The measures must be set before Restart.
  plat::headless::SetScreen({1000, 1000, 254, 254});  // 20 inches of axes, 1440 points
  plat::headless::SetSystemMetric(SM_CXSIZEFRAME, 7);
  plat::headless::SetSystemMetric(SM_CYSIZEFRAME, 9);
  plat::TraceCapture trace;
  ASSERT_TRUE(Restart());
  EXPECT_FLOAT_EQ(ScreenPixelsPerPoint, 2000.0f / 1440.0f);
  // Half of each frame width in whole pixels: 7 gives 3 and 9 gives 4.
  EXPECT_EQ(TarnConfig->PickAperture(), CPoint(3, 4));
  EXPECT_EQ(trace.Text(), "TARN.DLL Terminating!\nTARN.DLL Initializing!\n");

  // A screen without a size in millimetres gets the plain scale.
  plat::headless::SetScreen({1000, 1000, 0, 0});
  // With zero millimetres there is no length to divide by, so the scale falls back to 1.
  ASSERT_TRUE(Restart());
  EXPECT_FLOAT_EQ(ScreenPixelsPerPoint, 1.0f);
}

TEST_F(StartupTest, TheCursorsAreLoadedFromAttachToDetach) {
  ASSERT_TRUE(Restart());
  // The ids are not a plain run: 520 is left out, so index 12 is 519 and index 13 is 521. An index
  // therefore cannot be turned into an id by adding 507.
  const UINT ids[] = {507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 519, 521};
  for (int i = 0; i < tarn::kMoveCursorCount; ++i) {
    ASSERT_NE(tarn::MoveCursor(i), nullptr) << i;
    EXPECT_EQ(tarn::MoveCursor(i)->id, ids[i]);
  }
  ASSERT_NE(tarn::SharedCursor(), nullptr);
  EXPECT_EQ(tarn::SharedCursor()->id, 536u);
  // One past the last entry of the list gives null.
  EXPECT_EQ(tarn::MoveCursor(14), nullptr);
}

TEST_F(StartupTest, ACursorThatCannotBeLoadedRefusesTheLoadAndCleansUp) {
  // Only 515, index 8 of the move cursors, fails. The others could be loaded, so the null checks
  // below show that a partial load is undone.
  const tarn::CursorLookup previous = tarn::SetCursorLookup([](UINT id) -> tarn::Cursor {
    return id == 515 ? nullptr : tarn::res::FindCursorImage(id);
  });
  plat::TraceCapture trace;
  EXPECT_FALSE(Restart());
  // The lookup is put back before the checks, and the fixture's destructor needs it to start the
  // library again. The check above does not end the test on failure, so this line is still
  // reached.
  tarn::SetCursorLookup(previous);
  EXPECT_EQ(trace.Text(),
            "TARN.DLL Terminating!\n"
            "TARN.DLL Initializing!\n"
            "TARN.DLL cannot initialize TARN camera cursors!\n"
            "TARN.DLL cannot initialize TARN!\n");
  EXPECT_EQ(TarnConfig, nullptr);
  for (int i = 0; i < tarn::kMoveCursorCount; ++i) EXPECT_EQ(tarn::MoveCursor(i), nullptr) << i;
  EXPECT_EQ(tarn::SharedCursor(), nullptr);
}

class RenderDevTest : public StartupTest {
 protected:
  // Runs before the base destructor restarts the library, while TarnConfig is still the
  // configuration that the test changed.
  ~RenderDevTest() override {
    for (int kind = 0; kind < 4; ++kind) TarnConfig->RenderDevClsid(kind, nullptr);
  }
};

TEST_F(RenderDevTest, AClassCOMCannotCreateIsReportedAndGivesNull) {
  TarnConfig->RenderDevClsid(CTarnConfig::archiveDevice, &kUnregisteredClass);
  // With 0 as the second argument the OLE error is the only message; the next test passes 1 and
  // gets a second one.
  EXPECT_EQ(TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0), nullptr);
  const auto& boxes = plat::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "OLE error REGDB_E_CLASSNOTREG");
  EXPECT_EQ(boxes[0].Buttons(), static_cast<UINT>(MB_OK));
}

TEST_F(RenderDevTest, AReportedFailureAlsoTellsTheUserAndClosesTheMainWindow) {
  CWinApp app("RenderDevTest");
  CWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0));
  app.m_pMainWnd = &frame;
  // Drops what creating the window may have queued, so that a WM_CLOSE found later comes from the
  // failed RenderDev.
  plat::ClearMessageQueue();

  TarnConfig->RenderDevClsid(CTarnConfig::bitmapDevice, &kUnregisteredClass);
  EXPECT_EQ(TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 1), nullptr);
  const auto& boxes = plat::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "OLE error REGDB_E_CLASSNOTREG");
  EXPECT_EQ(boxes[1].text,
            "Unable to create a window rendering device.  Check the system registry to make sure the window "
            "rendering device is registered.");
  EXPECT_EQ(boxes[1].helpId, IDS_TARN_NO_WINDOW_DEVICE);
  MSG msg;
  // The close request is posted, not sent: the window still exists and the message waits in its
  // queue.
  EXPECT_TRUE(PeekMessage(&msg, frame.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  // The frame is destroyed before the application object, which was declared first and would
  // otherwise keep a pointer to a dead window.
  app.m_pMainWnd = nullptr;
}

TEST_F(RenderDevTest, TheConfiguredClassIsCreatedAndOwnedByTheCaller) {
  TarnConfig->RenderDevClsid(CTarnConfig::windowDevice, &kRecorderClass);
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::windowDevice, 1);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  EXPECT_EQ(tarn_test::RecorderObject::living, 1);
  EXPECT_EQ(device->DeviceKinds(), RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP);
  // One Release takes the count of living objects from 1 to 0, so RenderDev hands over exactly one
  // reference and keeps none.
  device->Release();
  EXPECT_EQ(tarn_test::RecorderObject::living, 0);
}

TEST_F(RenderDevTest, AKindOutOfRangeIsACallerError) {
  plat::AssertCapture cap;
  // 4 and -1 lie just outside the valid kinds 0 to 3. Each call raises one assertion and shows the
  // user nothing.
  EXPECT_EQ(TarnConfig->RenderDev(4, 0), nullptr);
  EXPECT_EQ(TarnConfig->RenderDev(-1, 0), nullptr);
  EXPECT_EQ(cap.Count(), 2);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

}  // namespace
