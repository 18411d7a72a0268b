// tarnview, the sample viewer: its commands by name.
//
//   tarnview demo [-o PICTURE] [--t3d FILE] [--size WxH]
//   tarnview render FILE.t3d -o PICTURE [--size WxH]
//   tarnview dump FILE.t3d
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"
#include "picture.h"
#include "dump.h"
#include "plat/module.h"

// Leaks inside Mesa's off-screen OpenGL (buffers it keeps for the life of the
// process) are not ours; the sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: tarnview demo [-o PICTURE] [--t3d FILE] [--size WxH]\n"
               "       tarnview render FILE.t3d -o PICTURE [--size WxH]\n"
               "       tarnview dump FILE.t3d\n"
               "PICTURE is a bitmap file (.bmp) or, when its name ends in .png, a PNG image\n");
  return 1;
}

// The options after the command: -o, --t3d and --size, each with its value;
// other arguments are positional. False on a malformed option.
struct Arguments {
  std::string picture;
  std::string t3d;
  tarnview::PictureSize size;
  std::vector<const char*> positional;
};

bool Parse(int argc, char** argv, Arguments& args) {
  for (int i = 2; i < argc; ++i) {
    const char* a = argv[i];
    const bool takesValue = std::strcmp(a, "-o") == 0 || std::strcmp(a, "--t3d") == 0 || std::strcmp(a, "--size") == 0;
    if (!takesValue) {
      if (a[0] == '-' && a[1] != '\0') {
        std::fprintf(stderr, "tarnview: unknown option %s\n", a);
        return false;
      }
      args.positional.push_back(a);
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tarnview: %s needs a value\n", a);
      return false;
    }
    const char* value = argv[++i];
    if (std::strcmp(a, "-o") == 0) {
      args.picture = value;
    } else if (std::strcmp(a, "--t3d") == 0) {
      args.t3d = value;
    } else if (!tarnview::ParseSize(value, args.size)) {
      std::fprintf(stderr, "tarnview: --size %s: expected WIDTHxHEIGHT, each 1 to 8192\n", value);
      return false;
    }
  }
  return true;
}

int Run(int argc, char** argv) {
  const char* command = argv[1];
  if (std::strcmp(command, "dump") == 0) {
    if (argc != 3) return Usage();
    return tarnview::Dump(argv[2], stdout, stderr);
  }
  Arguments args;
  if (!Parse(argc, argv, args)) return 1;
  if (std::strcmp(command, "demo") == 0) {
    if (!args.positional.empty()) return Usage();
    tarnview::DemoOptions options;
    if (!args.picture.empty()) options.picture = args.picture;
    options.t3d = args.t3d;
    options.size = args.size;
    return tarnview::Demo(options, stderr);
  }
  if (std::strcmp(command, "render") == 0) {
    if (args.positional.size() != 1 || args.picture.empty() || !args.t3d.empty()) return Usage();
    return tarnview::Render(args.positional[0], args.picture, args.size, stderr);
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  tarnview::UsePictureScreen();
  if (!plat::AttachModules()) {
    std::fprintf(stderr, "tarnview: the libraries could not be started\n");
    return 1;
  }
  const int result = Run(argc, argv);
  plat::DetachModules();
  return result;
}
