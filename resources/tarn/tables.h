// The tables of the core library's resources, one per kind, defined in the
// files of this folder.
#pragma once

#include <cstddef>
#include <iterator>

#include "plat/module.h"

namespace tarn::res {
extern const plat::StringResource kStrings[];
extern const std::size_t kStringCount;
// The camera code's strings (command prompts, projection and view-kind names,
// iso labels), kept in their own file; the module's table joins them.
extern const plat::StringResource kCameraStrings[];
extern const std::size_t kCameraStringCount;
extern const plat::DialogTemplate kDialogs[];
extern const std::size_t kDialogCount;
extern const plat::BitmapResource kBitmaps[];
extern const std::size_t kBitmapCount;

// A cursor image: kCursorSize rows of kCursorSize characters, '#' black, 'o'
// white, '.' transparent, and the hot spot (column, row).
inline constexpr int kCursorSize = 32;
struct CursorImage {
  UINT id;
  int hotX;
  int hotY;
  const char* rows[kCursorSize];
};
extern const CursorImage kCursors[];
extern const std::size_t kCursorCount;
// The cursor image with this resource id, or nullptr.
const CursorImage* FindCursorImage(UINT id);
}  // namespace tarn::res
