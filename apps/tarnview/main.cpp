// tarnview, the sample viewer: its commands by name.
#include <cstdio>
#include <cstring>

#include "dump.h"
#include "plat/module.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: tarnview dump FILE.t3d\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "tarnview: the libraries could not be started\n");
    return 1;
  }
  int result = 0;
  if (std::strcmp(argv[1], "dump") == 0 && argc == 3) {
    result = tarnview::Dump(argv[2], stdout, stderr);
  } else {
    result = Usage();
  }
  plat::DetachModules();
  return result;
}
