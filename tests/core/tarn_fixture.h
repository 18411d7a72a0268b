// A test fixture of the core library: a fresh configuration in place of the
// library's for the test's lifetime, and the headless state reset.
#pragma once

#include <gtest/gtest.h>

#include "plat/headless.h"
#include "tarn/config.h"

namespace tarn_test {

class ConfigFixture : public ::testing::Test {
 protected:
  ConfigFixture() : saved_(TarnConfig) { TarnConfig = &config; }
  ~ConfigFixture() override { TarnConfig = saved_; }

  const plat::headless::MessageBoxRecord& OnlyBox() const {
    static const plat::headless::MessageBoxRecord none;
    const auto& boxes = plat::headless::MessageBoxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? none : boxes.back();
  }

  CTarnConfig config;
  plat::headless::Scope headless;

 private:
  CTarnConfig* saved_;
};

}  // namespace tarn_test
