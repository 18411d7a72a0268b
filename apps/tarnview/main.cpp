// tarnview, the sample viewer: the libraries started, the command line run
// (command_line.h), the libraries stopped.
#include <cstdio>

#include "command_line.h"
#include "picture.h"
#include "plat/module.h"

// Leaks inside Mesa's off-screen OpenGL (buffers it keeps for the life of the
// process) are not ours; the sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  tarnview::UsePictureScreen();
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "tarnview: the libraries could not be started\n");
    return tarnview::kExitFailed;
  }
  const int result = tarnview::RunCommandLine(argc, argv, {stdout, stderr});
  plat::DetachModules();
  std::fflush(stdout);
  return result;
}
