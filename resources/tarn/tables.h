// The tables of the core library's resources, one per kind and area, defined
// in the files of this folder; resources.cpp joins each kind's parts into the
// one table that the module record carries. Private to the library; what its
// tests look at is exported.
#pragma once

#include <cstddef>
#include <iterator>

#include "plat/module.h"
#include "tarn/export.h"

namespace tarn::res {
// Texts, keypads and their button faces.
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

// Frame support: the device factory's message, the update-rate dialog with
// its messages, the camera toolbar bitmap.
extern const plat::StringResource kFrameStrings[];
extern const std::size_t kFrameStringCount;
extern const plat::DialogTemplate kFrameDialogs[];
extern const std::size_t kFrameDialogCount;
extern const plat::BitmapResource kFrameBitmaps[];
extern const std::size_t kFrameBitmapCount;

// The material properties dialog.
extern const plat::DialogTemplate kMaterialDialogs[];
extern const std::size_t kMaterialDialogCount;

// The render environment: the names of its default materials and its four
// database dialogs.
extern const plat::StringResource kRenderEnvStrings[];
extern const std::size_t kRenderEnvStringCount;
extern const plat::DialogTemplate kRenderEnvDialogs[];
extern const std::size_t kRenderEnvDialogCount;

// The camera properties dialog: its strings, template and copy-button faces.
extern const plat::StringResource kCameraDialogStrings[];
extern const std::size_t kCameraDialogStringCount;
extern const plat::DialogTemplate kCameraDialogs[];
extern const std::size_t kCameraDialogCount;
extern const plat::BitmapResource kCameraDialogBitmaps[];
extern const std::size_t kCameraDialogBitmapCount;

// The grid dialog: its strings and template.
extern const plat::StringResource kGridDialogStrings[];
extern const std::size_t kGridDialogStringCount;
extern const plat::DialogTemplate kGridDialogs[];
extern const std::size_t kGridDialogCount;

// The camera menu (500).
extern const plat::MenuResource kMenus[];
extern const std::size_t kMenuCount;

// The view's Copy Special and Save Special dialogs and the export messages.
extern const plat::StringResource kSpecialStrings[];
extern const std::size_t kSpecialStringCount;
extern const plat::DialogTemplate kSpecialDialogs[];
extern const std::size_t kSpecialDialogCount;

// A cursor image: kCursorSize rows of kCursorSize characters, '#' black, 'o'
// white, '.' transparent, and the hot spot (column, row).
inline constexpr int kCursorSize = 32;
struct CursorImage {
  UINT id;
  int hotX;
  int hotY;
  const char* rows[kCursorSize];
};
extern TARN_API const CursorImage kCursors[];
extern TARN_API const std::size_t kCursorCount;
// The cursor image with this resource id, or nullptr.
TARN_API const CursorImage* FindCursorImage(UINT id);
}  // namespace tarn::res
