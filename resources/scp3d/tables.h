// The tables of the support library's resources, one per kind, defined in the
// files of this folder.
#pragma once

#include <cstddef>
#include <iterator>

#include "plat/module.h"

namespace scp3d::res {
extern const plat::StringResource kStrings[];
extern const std::size_t kStringCount;
extern const plat::DialogTemplate kDialogs[];
extern const std::size_t kDialogCount;
}  // namespace scp3d::res
