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
// The sanitizer runtime's tracking of dynamic thread-local storage misreads
// glibc's (its leak check then crashes in its own tracer once Mesa's threads
// and the loaded libraries have come and gone); leaks are still looked for.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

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
