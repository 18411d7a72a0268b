// Resources of the render environment: the names of its default materials;
// the four database dialogs (materials, lights, cameras, grids), each a
// labelled list box with "&Open...", "&New...", "&Copy...", "&Delete..." and
// "&Rename...", and "O&K", "Cance&l" and "&Help"; the name dialog and the
// texts of their commands.
#include "tables.h"

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

// Describes four list dialogs that differ only in their label, title and dialog id, and one dialog
// that asks for a name. A macro writes the common controls, so the same control ids occur in all
// four and code written for one of them fits the others. The strings are patterns with inserts,
// which lets one set of texts serve each kind of object. resources.cpp joins both tables with the
// rest of the library's.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// LBS_NOTIFY is needed for the parent to hear of selection changes and double clicks. Without
// LBS_SORT, added strings keep the order in which they were added.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;

// The access keys must differ within a dialog: Open and Copy already use O and C, so OK takes K
// and Cancel takes L. A new button needs a letter other than O, N, C, D, R, K, L and H.
#define TARN_DATABASE_ITEMS(label)                                                                     \
  {IDC_TARN_DB_LABEL, "STATIC", label, {7, 7, 120, 10}, WS_CHILD | WS_VISIBLE | SS_LEFT},              \
      {IDC_TARN_DB_LIST, "LISTBOX", "", {7, 19, 120, 100}, kList},                                     \
      {IDC_TARN_DB_OPEN, "BUTTON", "&Open...", {135, 19, 50, 14}, kButton},                            \
      {IDC_TARN_DB_NEW, "BUTTON", "&New...", {135, 37, 50, 14}, kButton},                              \
      {IDC_TARN_DB_COPY, "BUTTON", "&Copy...", {135, 55, 50, 14}, kButton},                            \
      {IDC_TARN_DB_DELETE, "BUTTON", "&Delete...", {135, 73, 50, 14}, kButton},                        \
      {IDC_TARN_DB_RENAME, "BUTTON", "&Rename...", {135, 91, 50, 14}, kButton},                        \
      {IDOK, "BUTTON", "O&K", {7, 125, 50, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}, \
      {IDCANCEL, "BUTTON", "Cance&l", {67, 125, 50, 14}, kButton},                                     \
      {IDHELP, "BUTTON", "&Help", {135, 125, 50, 14}, kButton}

// Each use expands to a full array of ten items, so the four dialogs share no storage, only their
// layout.
constexpr plat::DialogItemTemplate kMaterialItems[] = {TARN_DATABASE_ITEMS("Material:")};
constexpr plat::DialogItemTemplate kLightItems[] = {TARN_DATABASE_ITEMS("Light:")};
constexpr plat::DialogItemTemplate kCameraItems[] = {TARN_DATABASE_ITEMS("Camera:")};
constexpr plat::DialogItemTemplate kGridItems[] = {TARN_DATABASE_ITEMS("Grid:")};

#undef TARN_DATABASE_ITEMS

// Leaves a margin of 7 at the right and bottom: the right-hand buttons end at 135 + 50 = 185 of
// 192, the lower ones at 125 + 14 = 139 of 146.
constexpr plat::DialogRect kRect = {0, 0, 192, 146};

// The name dialog: its title and prompt are set by the command that runs it.
constexpr plat::DialogItemTemplate kNameItems[] = {
    {IDC_TARN_DB_NAME_PROMPT, "STATIC", "", {7, 7, 180, 10}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {IDC_TARN_DB_NAME_EDIT, "EDIT", "", {7, 19, 180, 12},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {IDOK, "BUTTON", "OK", {82, 38, 50, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {137, 38, 50, 14}, kButton},
};

}  // namespace

// In these patterns %1 stands where a kind word fits and %2 where an object's name does:
// "material" and "default" turn the held text into: The material "default" is in use and cannot be
// deleted. Some prompts use %2 without %1, so the name must stay the second insert even there. The
// wording "A %1" suits the four kinds listed, but would read wrongly for one that starts with a
// vowel.
const plat::StringResource kRenderEnvStrings[] = {
    {IDS_TARN_MTL_AXIS, "axis, world"},
    {IDS_TARN_MTL_GRID_MAJOR, "gridlines, major"},
    {IDS_TARN_MTL_GRID_MINOR, "gridlines, minor"},
    {IDS_TARN_MTL_DEFAULT, "default"},
    {IDS_TARN_DB_NEW_TITLE, "New %1"},
    {IDS_TARN_DB_COPY_TITLE, "Copy %1"},
    {IDS_TARN_DB_RENAME_TITLE, "Rename %1"},
    {IDS_TARN_DB_NEW_PROMPT, "Name of the new %1:"},
    {IDS_TARN_DB_COPY_PROMPT, "Name of the copy of \"%2\":"},
    {IDS_TARN_DB_RENAME_PROMPT, "New name of \"%2\":"},
    {IDS_TARN_DB_NAME_EMPTY, "Enter a name for the %1."},
    {IDS_TARN_DB_NAME_TAKEN, "A %1 named \"%2\" already exists."},
    {IDS_TARN_DB_DELETE_ASK, "Delete the %1 \"%2\"?"},
    {IDS_TARN_DB_DELETE_LOCKED, "The %1 \"%2\" cannot be deleted."},
    {IDS_TARN_DB_DELETE_HELD, "The %1 \"%2\" is in use and cannot be deleted."},
    {IDS_TARN_DB_RENAME_LOCKED, "The %1 \"%2\" cannot be renamed."},
    {IDS_TARN_DB_KIND_MATERIAL, "material"},
    {IDS_TARN_DB_KIND_CAMERA, "camera"},
    {IDS_TARN_DB_KIND_LIGHT, "light"},
    {IDS_TARN_DB_KIND_GRID, "grid"},
};
const std::size_t kRenderEnvStringCount = std::size(kRenderEnvStrings);

// The four list dialogs share kRect because their items lie at the same places; the name dialog
// has its own size.
const plat::DialogTemplate kRenderEnvDialogs[] = {
    {IDD_TARN_MATERIAL_DB, nullptr, "Material Database", kRect, kStyle, kMaterialItems, std::size(kMaterialItems)},
    {IDD_TARN_LIGHT_DB, nullptr, "Light Database", kRect, kStyle, kLightItems, std::size(kLightItems)},
    {IDD_TARN_CAMERA_DB, nullptr, "Camera Database", kRect, kStyle, kCameraItems, std::size(kCameraItems)},
    {IDD_TARN_GRID_DB, nullptr, "Grid Database", kRect, kStyle, kGridItems, std::size(kGridItems)},
    {IDD_TARN_DB_NAME, nullptr, "Name", {0, 0, 194, 59}, kStyle, kNameItems, std::size(kNameItems)},
};
const std::size_t kRenderEnvDialogCount = std::size(kRenderEnvDialogs);

}  // namespace tarn::res
