// The configuration: defaults, the setters' limits, update targets and cycle
// timing with a set clock, device classes, the COM error report and the
// round trip through the profile.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/config.h"

namespace {

// Checks the configuration both through the shared TarnConfig pointer and through local
// CTarnConfig objects. Local objects carry the setting changes, so one test's values do not reach
// the next; the OLE error test and the attach test work on the shared object instead. Getter and
// setter share a name: a call with a value stores it and reports a result, a call without one
// reads. The library's attach creates the shared object and its detach deletes it, so a pointer to
// it must not be kept across that last test.
TEST(TarnConfig, CreatedByTheLibraryAttachWithItsDefaults) {
  ASSERT_NE(TarnConfig, nullptr);
  const CTarnConfig c;
  EXPECT_EQ(c.UpdateTarget().minimum, 5);
  EXPECT_EQ(c.UpdateTarget().maximum, 15);
  EXPECT_EQ(c.AngleType(), 2);
  EXPECT_EQ(c.AnglePlaces(), 2);
  EXPECT_EQ(c.FloatPlaces(), 3);
  EXPECT_EQ(c.CamHoldConstant(), 1);
  EXPECT_EQ(c.Dpi(), 200);
  EXPECT_EQ(c.RenderDevClsid(0), tarn::kOpenGLDeviceClass);
  EXPECT_EQ(c.RenderDevClsid(1), tarn::kOpenGLDeviceClass);
  EXPECT_EQ(c.RenderDevClsid(2), tarn::kRecordingDeviceClass);
  EXPECT_EQ(c.RenderDevClsid(3), tarn::kOpenGLDeviceClass);
  EXPECT_EQ(tarn::kOpenGLDeviceClass.Data1, 0xFA5AA9A4u);
  EXPECT_EQ(tarn::kRecordingDeviceClass.Data1, 0xFA5AA9A5u);
}

TEST(TarnConfig, SettersKeepTheirLimits) {
  CTarnConfig c;
  struct Case {
    const char* what;
    int (*set)(CTarnConfig&, int);
    int (*get)(const CTarnConfig&);
    int value;
    int result;
    int stored;  // what the getter shows afterwards (from the defaults)
  };
  // The lambdas capture nothing, so they convert to the plain function pointers in Case. The casts
  // bridge the int columns to the narrower parameters: -1 still arrives as a negative short, and
  // 65535 still fits a WORD.
  auto angleType = [](CTarnConfig& k, int v) { return k.AngleType(static_cast<short>(v)); };
  auto getAngleType = [](const CTarnConfig& k) { return static_cast<int>(k.AngleType()); };
  auto anglePlaces = [](CTarnConfig& k, int v) { return k.AnglePlaces(static_cast<WORD>(v)); };
  auto getAnglePlaces = [](const CTarnConfig& k) { return static_cast<int>(k.AnglePlaces()); };
  auto floatPlaces = [](CTarnConfig& k, int v) { return k.FloatPlaces(static_cast<WORD>(v)); };
  auto getFloatPlaces = [](const CTarnConfig& k) { return static_cast<int>(k.FloatPlaces()); };
  auto dpi = [](CTarnConfig& k, int v) { return k.Dpi(v); };
  auto getDpi = [](const CTarnConfig& k) { return k.Dpi(); };
  auto hold = [](CTarnConfig& k, int v) { return k.CamHoldConstant(v); };
  auto getHold = [](const CTarnConfig& k) { return k.CamHoldConstant(); };
  // Refusal has two forms. An angle type, dpi or hold outside its range leaves the old value, so
  // angle type 4 still reads the default 2. Too many places also returns 0 but stores the limit:
  // 12 reads back as 9, not as the default 2.
  const Case cases[] = {
      {"angle type 1", angleType, getAngleType, 1, 1, 1},      {"angle type 3", angleType, getAngleType, 3, 1, 3},
      {"angle type 0", angleType, getAngleType, 0, 0, 2},      {"angle type 4", angleType, getAngleType, 4, 0, 2},
      {"angle type -1", angleType, getAngleType, -1, 0, 2},    {"angle places 0", anglePlaces, getAnglePlaces, 0, 1, 0},
      {"angle places 9", anglePlaces, getAnglePlaces, 9, 1, 9}, {"angle places 10", anglePlaces, getAnglePlaces, 10, 0, 9},
      {"angle places 12", anglePlaces, getAnglePlaces, 12, 0, 9}, {"float places 9", floatPlaces, getFloatPlaces, 9, 1, 9},
      {"float places 65535", floatPlaces, getFloatPlaces, 65535, 0, 9}, {"dpi 10", dpi, getDpi, 10, 1, 10},
      {"dpi 9", dpi, getDpi, 9, 0, 200},                       {"dpi -5", dpi, getDpi, -5, 0, 200},
      {"hold 0", hold, getHold, 0, 1, 0},                      {"hold 1", hold, getHold, 1, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new object for each row makes the stored column depend on the defaults alone, not on the
    // rows before it.
    CTarnConfig fresh;
    EXPECT_EQ(k.set(fresh, k.value), k.result);
    EXPECT_EQ(k.get(fresh), k.stored);
  }

  // Created after the table has run, so the count below covers only the refused hold value.
  plat::AssertCapture asserts;
  EXPECT_EQ(c.CamHoldConstant(2), 0);
  EXPECT_EQ(c.CamHoldConstant(), 1);
  ASSERT_EQ(asserts.Count(), 1u);
  EXPECT_EQ(asserts.Reports()[0].file, "config");
}

TEST(TarnConfig, UpdateTargetRaisesTheMaximumToTwiceTheMinimum) {
  CTarnConfig c;
  // Twice 10 is 20, which is above the given 15, so the maximum becomes 20 and the result 0 tells
  // the caller it was changed. A maximum of exactly twice the minimum, as in 5 and 10 or 0 and 0,
  // is taken as it is with result 1.
  EXPECT_EQ(c.UpdateTarget(UpdateRate{10, 15}), 0);
  EXPECT_EQ(c.UpdateTarget().minimum, 10);
  EXPECT_EQ(c.UpdateTarget().maximum, 20);
  EXPECT_EQ(c.UpdateTarget(UpdateRate{5, 10}), 1);
  EXPECT_EQ(c.UpdateTarget().maximum, 10);
  EXPECT_EQ(c.UpdateTarget(UpdateRate{0, 0}), 1);
}

TEST(TarnConfig, TimeUpdateCycleAgainstTheTargets) {
  plat::TestClock clock(0xFFFFFF00u);  // the cycles below cross the wrap of the tick count
  CTarnConfig c;
  struct Case {
    DWORD elapsed;
    int expected;
  };
  // With the default targets of 5 and 15 updates a second, the rows agree with a whole-number rate
  // of 1000 / elapsed. 201 ms gives 4, too slow, so -1; 200 gives 5 and 66 gives 15, both within
  // the targets; 62 gives 16, too fast, so 1. No elapsed time gives 0 and must not divide by zero.
  const Case cases[] = {{0, 0}, {250, -1}, {201, -1}, {200, 0}, {100, 0}, {67, 0}, {66, 0}, {62, 1}, {50, 1}, {1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.elapsed);
    // A first argument of 1 starts a cycle and 0 ends it. The third row starts 250 ticks after the
    // clock's start and ends at 451, past the wrap at 256, so the difference has to be taken in
    // unsigned arithmetic.
    EXPECT_EQ(c.TimeUpdateCycle(1, nullptr), 0);
    clock.Advance(k.elapsed);
    EXPECT_EQ(c.TimeUpdateCycle(0, nullptr), k.expected);
  }

  // The caller's own slot is used and updated; the configuration's is untouched.
  DWORD slot = 0;
  EXPECT_EQ(c.TimeUpdateCycle(1, &slot), 0);
  EXPECT_EQ(slot, GetTickCount());
  clock.Advance(100);
  EXPECT_EQ(c.TimeUpdateCycle(1, nullptr), 0);
  clock.Advance(250);
  EXPECT_EQ(c.TimeUpdateCycle(0, &slot), -1) << "350 ms since the caller's start";
  EXPECT_EQ(c.TimeUpdateCycle(0, nullptr), -1) << "250 ms since the configuration's start";
  // Ending a cycle also stores the current tick in the slot. Without that, this call would measure
  // 350 ms again and return -1.
  EXPECT_EQ(c.TimeUpdateCycle(0, &slot), 0) << "within the same millisecond";
}

TEST(TarnConfig, DeviceClassesRestoreTheResolvedDefault) {
  const GUID other = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  const GUID resolved = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {9, 9, 9, 9, 9, 9, 9, 9}};
  GUID* defaults = tarn::DefaultDeviceClasses();
  // The table of defaults is shared by the whole process. The entry is put back below, or later
  // tests that expect the OpenGL class would meet the changed one.
  const GUID saved = defaults[1];
  defaults[1] = resolved;  // as start-up does from the registry
  CTarnConfig c;
  EXPECT_EQ(c.RenderDevClsid(1), resolved);
  c.RenderDevClsid(1, &other);
  EXPECT_EQ(c.RenderDevClsid(1), other);
  // Null selects the entry of the defaults table, here the resolved class, and not the built-in
  // constant.
  c.RenderDevClsid(1, nullptr);
  EXPECT_EQ(c.RenderDevClsid(1), resolved);
  defaults[1] = saved;

  plat::AssertCapture asserts;
  // Valid kinds are 0 to 3. An index on either side is reported once and stores nothing, which the
  // loop confirms for each kind.
  c.RenderDevClsid(4, &other);
  c.RenderDevClsid(-1, &other);
  EXPECT_EQ(asserts.Count(), 2u);
  for (int kind = 0; kind < 4; ++kind) EXPECT_FALSE(c.RenderDevClsid(kind) == other);
}

TEST(TarnConfig, ReportOleErrorNamesTheCodeFirstMatchWinning) {
  struct Case {
    DWORD code;
    const char* text;
  };
  // Some codes have two names in the Windows headers: 0x80040000 is also OLE_E_OLEVERB and
  // 0x800401F0 also CO_E_NOTINITIALIZED, so the lookup order decides the text. Unknown codes print
  // as hex padded with spaces to eight places, hence the gap before ABC.
  const Case cases[] = {
      {0x00000000, "OLE error S_OK"},
      {0x00000001, "OLE error S_FALSE"},
      {0x80004002, "OLE error E_NOINTERFACE"},
      {0x80070057, "OLE error E_INVALIDARG"},
      {0x80040000, "OLE error OLE_E_FIRST"},
      {0x800400FF, "OLE error OLE_E_LAST"},
      {0x80040012, "OLE error OLE_E_NOSTORAGE"},
      {0x800401F0, "OLE error CO_E_FIRST"},
      {0x800401FF, "OLE error CO_E_LAST"},
      {0x800401F3, "OLE error CO_E_CLASSSTRING"},
      {0x80040154, "OLE error REGDB_E_CLASSNOTREG"},
      {0x80040150, "OLE error REGDB_E_READREGDB"},
      {0x80040209, "ITF_E_NOTINUPDATE: operation is illegal except during update"},
      {0x80040210, "ITF_E_NOTINDRAW: operation is illegal except during draw"},
      {0x00040212, "ITF_S_ISLOCKED: operation is current blocked due to lock"},
      {0x80040213, "ITF_E_INVALIDSPEC: requested specific is not supported"},
      {0x8004020A, "OLE scode 8004020A"},
      {0x00000ABC, "OLE scode      ABC"},
      {0x80040214, "OLE scode 80040214"},
  };
  plat::headless::Scope headless;
  for (const Case& k : cases) TarnConfig->ReportOleError(static_cast<HRESULT>(k.code));
  const auto& boxes = plat::headless::MessageBoxes();
  // Fatal on a mismatch, because the loop below uses the box index to reach into cases.
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(boxes[i].text, cases[i].text);
    EXPECT_EQ(boxes[i].type, MB_OK) << "only an OK button";
  }
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TarnConfig, SaveAndRestoreThroughTheProfile) {
  tarn_test::TempPath profile("config-profile.ini");
  CWinApp app("Config Test");
  app.SetProfilePath(profile.c_str());

  CTarnConfig saved;
  saved.UpdateTarget(UpdateRate{8, 24});
  saved.AnglePlaces(4);
  saved.AngleType(3);
  saved.FloatPlaces(6);
  saved.CamHoldConstant(0);
  saved.Dpi(600);
  saved.Save();
  // Comparing the whole file fixes the section name, the key names and their order.
  EXPECT_EQ(ReadAll(profile.path()),
            "[TarnConfig]\nupdateMin=8\nupdateMax=24\nanglePlaces=4\nangleType=3\nfloatPlaces=6\n"
            "holdConstant=0\ndpi=600\n");

  CTarnConfig restored;
  restored.Restore();
  EXPECT_EQ(restored.UpdateTarget().minimum, 8);
  EXPECT_EQ(restored.UpdateTarget().maximum, 24);
  EXPECT_EQ(restored.AnglePlaces(), 4);
  EXPECT_EQ(restored.AngleType(), 3);
  EXPECT_EQ(restored.FloatPlaces(), 6);
  EXPECT_EQ(restored.CamHoldConstant(), 0);
  EXPECT_EQ(restored.Dpi(), 600);

  // Restore takes what the profile holds without a range check, and keeps the
  // current value of a missing entry.
  app.WriteProfileInt("TarnConfig", "anglePlaces", 50);
  app.WriteProfileInt("TarnConfig", "dpi", 3);
  // WriteProfileInt can only write numbers, so the malformed entry is written directly.
  plat::WriteIniValue(profile.c_str(), "TarnConfig", "angleType", "not a number");
  CTarnConfig raw;
  // 1 differs from both the default 2 and the 3 saved earlier, so reading 1 afterwards proves the
  // current value was kept.
  raw.AngleType(1);
  raw.Restore();
  EXPECT_EQ(raw.AnglePlaces(), 50);
  EXPECT_EQ(raw.Dpi(), 3);
  EXPECT_EQ(raw.AngleType(), 1);
}

TEST(TarnConfig, RestoreWithoutAnApplicationIsACallerError) {
  // Holds only while no CWinApp is alive; the one in the test above is a local for this reason.
  ASSERT_EQ(AfxGetApp(), nullptr);
  plat::AssertCapture asserts;
  CTarnConfig c;
  c.Restore();
  c.Save();
  EXPECT_EQ(asserts.Count(), 2u);
  EXPECT_EQ(c.Dpi(), 200);
}

TEST(TarnConfig, DetachDeletesAndAttachCreatesTheConfiguration) {
  plat::ModuleRecord* core = nullptr;
  plat::ForEachModule([&](plat::ModuleRecord& m) {
    if (std::string(m.name) == "TARN.DLL") core = &m;
  });
  ASSERT_NE(core, nullptr);
  core->detach();
  EXPECT_EQ(TarnConfig, nullptr);
  // Attach has to follow detach here, since other tests use TarnConfig without creating it.
  ASSERT_TRUE(core->attach());
  ASSERT_NE(TarnConfig, nullptr);
  EXPECT_EQ(TarnConfig->AngleType(), 2);
}

}  // namespace
