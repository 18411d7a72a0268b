// The core library's string table: the union of the parts of its areas.
#include "strings.h"

#include <initializer_list>
#include <vector>

plat::ModuleResources TarnResources() {
  static const std::vector<plat::StringResource> table = [] {
    std::vector<plat::StringResource> all;
    for (const tarn_res::StringPart& part : {tarn_res::CameraStrings()}) {
      all.insert(all.end(), part.strings, part.strings + part.count);
    }
    return all;
  }();
  plat::ModuleResources resources;
  resources.strings = table.data();
  resources.stringCount = table.size();
  return resources;
}
