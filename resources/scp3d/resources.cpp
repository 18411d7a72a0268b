// The support library's resource tables gathered for its module record.
#include "scp3d_res.h"

#include "tables.h"

namespace scp3d::res {

plat::ModuleResources Resources() {
  plat::ModuleResources r;
  r.strings = kStrings;
  r.stringCount = kStringCount;
  r.dialogs = kDialogs;
  r.dialogCount = kDialogCount;
  return r;
}

}  // namespace scp3d::res
