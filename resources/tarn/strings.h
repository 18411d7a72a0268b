// The core library's string table, assembled from the parts that its areas
// keep in their own files.
#pragma once

#include <cstddef>

#include "plat/module.h"

namespace tarn_res {

// One area's strings.
struct StringPart {
  const plat::StringResource* strings;
  std::size_t count;
};

// The strings of the camera code: command prompts, projection and view-kind
// names, iso labels.
StringPart CameraStrings();

}  // namespace tarn_res

// The whole string table of the core library (every part), for its module record.
plat::ModuleResources TarnResources();
