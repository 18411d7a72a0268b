// The core library's module: attached by the test main, with its traces.
#include <gtest/gtest.h>

#include "plat/afx.h"

namespace {

TEST(TarnModule, AttachedByTheMainWithItsTraces) {
  plat::ModuleRecord* core = nullptr;
  plat::ForEachModule([&](plat::ModuleRecord& m) {
    if (std::string(m.name) == "TARN.DLL") core = &m;
  });
  ASSERT_NE(core, nullptr);
  EXPECT_TRUE(core->attached);

  plat::TraceCapture cap;
  core->detach();
  core->attach();
  EXPECT_EQ(cap.Text(), "TARN.DLL Terminating!\nTARN.DLL Initializing!\n");
}

}  // namespace
