// The support library's module: attached by the test main with its traces and
// resources; every attach starts the default units at metres.
#include <gtest/gtest.h>

#include <string>

#include "plat/afx.h"
#include "tarn/scp3d.h"
#include "tarn/scp3d_resource.h"

namespace {

// Looks the module up by its registered name and returns null if none matches. The walk does not
// stop at a match, so the last one would win.
plat::ModuleRecord* Scp3dModule() {
  plat::ModuleRecord* found = nullptr;
  plat::ForEachModule([&](plat::ModuleRecord& m) {
    if (std::string(m.name) == "SCP3DLIB.DLL") found = &m;
  });
  return found;
}

TEST(Scp3dModule, AttachedByTheMainWithItsTracesAndTheUnitsAtMetres) {
  plat::ModuleRecord* module = Scp3dModule();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->attached);
  EXPECT_EQ(S3dDefaultUnits(), s3dMeters);

  // Moves the units away from metres first. Otherwise the last check would pass even if attaching
  // did not reset them.
  S3dDefaultUnits(s3dMiles);
  plat::TraceCapture cap;
  // Detaching comes first, and the capture is already running, so both traces appear in this
  // order. The module ends attached, as later tests need it.
  module->detach();
  module->attach();
  EXPECT_EQ(cap.Text(), "SCP3DLIB.DLL Terminating!\nSCP3DLIB.DLL Initializing!\n");
  EXPECT_EQ(S3dDefaultUnits(), s3dMeters);
}

TEST(Scp3dModule, CarriesTheUnitSuffixesAndTheDialog) {
  // The ids are written as numbers, so renumbering the string resources makes this test fail.
  const struct {
    UINT id;
    const char* text;
  } suffixes[] = {{17, "\""}, {18, "'"}, {19, "mi"}, {20, "mm"}, {21, "m"}, {22, "km"}};
  for (const auto& s : suffixes) {
    CString text;
    EXPECT_TRUE(text.LoadString(s.id)) << s.id;
    EXPECT_EQ(text, s.text) << s.id;
  }
  const plat::DialogTemplate* dialog = plat::FindDialogTemplate(IDD_S3D_DIMENSIONING);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->title, "Dimensioning");
}

}  // namespace
