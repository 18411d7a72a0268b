// The tables of the core library's resources, one per kind and area, defined
// in the files of this folder; resources.cpp joins each kind's parts into the
// one table that the module record carries.
#pragma once

#include <cstddef>
#include <iterator>

#include "plat/module.h"

namespace tarn::res {
// Texts, keypads and their button faces.
extern const plat::StringResource kStrings[];
extern const std::size_t kStringCount;
extern const plat::DialogTemplate kDialogs[];
extern const std::size_t kDialogCount;
extern const plat::BitmapResource kBitmaps[];
extern const std::size_t kBitmapCount;

// Frame support: the device factory's message, the update-rate dialog with
// its messages, the camera toolbar bitmap.
extern const plat::StringResource kFrameStrings[];
extern const std::size_t kFrameStringCount;
extern const plat::DialogTemplate kFrameDialogs[];
extern const std::size_t kFrameDialogCount;
extern const plat::BitmapResource kFrameBitmaps[];
extern const std::size_t kFrameBitmapCount;
}  // namespace tarn::res
