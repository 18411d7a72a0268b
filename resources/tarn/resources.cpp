// The core library's resource tables gathered for its module record.
#include "resources/tarn/tarn_res.h"

#include <vector>

#include "resources/tarn/tables.h"

namespace tarn::res {

namespace {

// The string tables of the folder's files as one table.
const std::vector<plat::StringResource>& AllStrings() {
  static const std::vector<plat::StringResource> all = [] {
    std::vector<plat::StringResource> joined(kStrings, kStrings + kStringCount);
    joined.insert(joined.end(), kCameraStrings, kCameraStrings + kCameraStringCount);
    return joined;
  }();
  return all;
}

}  // namespace

plat::ModuleResources Resources() {
  plat::ModuleResources r;
  r.strings = AllStrings().data();
  r.stringCount = AllStrings().size();
  r.dialogs = kDialogs;
  r.dialogCount = kDialogCount;
  r.bitmaps = kBitmaps;
  r.bitmapCount = kBitmapCount;
  return r;
}

}  // namespace tarn::res
