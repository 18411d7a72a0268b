// The OpenGL device module's resources: its string table, gathered for the
// module record.
#pragma once

#include "plat/module.h"

namespace tgl::res {

// "Cannot initialize the window for OpenGL renndering!!"
constexpr UINT IDS_TGL_NO_CONTEXT = 1;

plat::ModuleResources Resources();
// The text of one of the module's own strings ("" when it has none of that id).
const char* String(UINT id);

}  // namespace tgl::res
