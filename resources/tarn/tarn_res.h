// The resource tables of the core library (string table, dialog templates,
// bitmaps), as its module record carries them.
#pragma once

#include "plat/module.h"

namespace tarn::res {
// The tables; they are constant data, so they can be taken during start-up.
plat::ModuleResources Resources();
}  // namespace tarn::res
