// The main of every test executable: a temporary registry and profile, the
// modules attached, the tests run, the modules detached. A dialog script that
// returns without ending its dialog fails the running test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "plat/headless.h"
#include "plat/module.h"

// Leaks inside Mesa's off-screen OpenGL (buffers it keeps for the life of the
// process) are not ours; the sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("tarn-test-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const std::string registry = (home / "registry").string();
  const std::string profile = (home / "profile.ini").string();
  // Always a registry and a profile of the run's own, whatever the caller's
  // environment names: a test never reads or changes the user's.
  ::setenv("TARN_REGISTRY", registry.c_str(), 1);
  ::setenv("TARN_PROFILE", profile.c_str(), 1);
  ::setenv("TARN_TEST_DIR", home.string().c_str(), 1);
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "module attach failed\n");
    return 1;
  }
  plat::headless::SetScriptFaultHandler([](const std::string& message) { ADD_FAILURE() << message; });
  const int result = RUN_ALL_TESTS();
  plat::DetachModules();
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return result;
}
