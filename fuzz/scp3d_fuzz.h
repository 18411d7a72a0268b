// What the support library's fuzz targets share: the modules attached once,
// and a reported caller error made fatal (the targets call the library only
// as its contract allows, so a report is a fault).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "plat/debug.h"
#include "plat/module.h"

namespace scp3d_fuzz {

inline bool Initialize() {
  static const bool attached = [] {
    plat::SetAssertHandler([](const char* file, int line, const char* expression) {
      std::fprintf(stderr, "caller error reported: %s(%d): %s\n", file, line, expression);
      std::abort();
    });
    return plat::AttachModules();
  }();
  return attached;
}

}  // namespace scp3d_fuzz
