// The resource tables of the support library (string table and dialog
// templates), as its module record carries them.
#pragma once

#include "plat/module.h"

namespace scp3d::res {
// The tables; they are constant data, so they can be taken during start-up.
plat::ModuleResources Resources();
}  // namespace scp3d::res
