// The core library's resource tables gathered for its module record.
#include "resources/tarn/tarn_res.h"

#include "resources/tarn/tables.h"

namespace tarn::res {

plat::ModuleResources Resources() {
  plat::ModuleResources r;
  r.strings = kStrings;
  r.stringCount = kStringCount;
  r.dialogs = kDialogs;
  r.dialogCount = kDialogCount;
  r.bitmaps = kBitmaps;
  r.bitmapCount = kBitmapCount;
  return r;
}

}  // namespace tarn::res
