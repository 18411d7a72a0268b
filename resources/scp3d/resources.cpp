// The support library's resource tables gathered for its module record.
#include "resources/scp3d/scp3d_res.h"

#include "resources/scp3d/tables.h"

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
