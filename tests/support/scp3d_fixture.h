// A test fixture of the support library: a fresh configuration in place of the
// core library's, the default units restored afterwards, and the headless
// state reset.
#pragma once

#include <gtest/gtest.h>

#include "plat/headless.h"
#include "tarn/config.h"
#include "tarn/scp3d.h"

namespace scp3d_test {

class Scp3dFixture : public ::testing::Test {
 protected:
  Scp3dFixture() : savedConfig_(TarnConfig), savedUnits_(S3dDefaultUnits()) { TarnConfig = &config; }
  ~Scp3dFixture() override {
    S3dDefaultUnits(savedUnits_);
    TarnConfig = savedConfig_;
  }

  const std::vector<plat::headless::MessageBoxRecord>& Boxes() const { return plat::headless::MessageBoxes(); }

  CTarnConfig config;
  plat::headless::Scope headless;

 private:
  CTarnConfig* savedConfig_;
  int savedUnits_;
};

}  // namespace scp3d_test
