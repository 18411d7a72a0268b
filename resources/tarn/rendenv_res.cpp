// Resources of the render environment: the names of its default materials
// and the four database dialogs (materials, lights, cameras, grids), each a
// labelled list box with "&Open...", the hidden "&New...", "&Copy...",
// "&Delete..." and "&Rename...", and "O&K", "Cance&l" and "&Help".
#include "resources/tarn/tables.h"

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kHiddenButton = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;

#define TARN_DATABASE_ITEMS(label)                                                                     \
  {IDC_TARN_DB_LABEL, "STATIC", label, {7, 7, 120, 10}, WS_CHILD | WS_VISIBLE | SS_LEFT},             \
      {IDC_TARN_DB_LIST, "LISTBOX", "", {7, 19, 120, 100}, kList},                                     \
      {IDC_TARN_DB_OPEN, "BUTTON", "&Open...", {135, 19, 50, 14}, kButton},                            \
      {IDC_TARN_DB_NEW, "BUTTON", "&New...", {135, 37, 50, 14}, kHiddenButton},                        \
      {IDC_TARN_DB_COPY, "BUTTON", "&Copy...", {135, 55, 50, 14}, kHiddenButton},                      \
      {IDC_TARN_DB_DELETE, "BUTTON", "&Delete...", {135, 73, 50, 14}, kHiddenButton},                  \
      {IDC_TARN_DB_RENAME, "BUTTON", "&Rename...", {135, 91, 50, 14}, kHiddenButton},                  \
      {IDOK, "BUTTON", "O&K", {7, 125, 50, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}, \
      {IDCANCEL, "BUTTON", "Cance&l", {67, 125, 50, 14}, kButton},                                     \
      {IDHELP, "BUTTON", "&Help", {135, 125, 50, 14}, kButton}

constexpr plat::DialogItemTemplate kMaterialItems[] = {TARN_DATABASE_ITEMS("Material:")};
constexpr plat::DialogItemTemplate kLightItems[] = {TARN_DATABASE_ITEMS("Light:")};
constexpr plat::DialogItemTemplate kCameraItems[] = {TARN_DATABASE_ITEMS("Camera:")};
constexpr plat::DialogItemTemplate kGridItems[] = {TARN_DATABASE_ITEMS("Grid:")};

#undef TARN_DATABASE_ITEMS

constexpr plat::DialogRect kRect = {0, 0, 192, 146};

}  // namespace

const plat::StringResource kRenderEnvStrings[] = {
    {IDS_TARN_MTL_AXIS, "axis, world"},
    {IDS_TARN_MTL_GRID_MAJOR, "gridlines, major"},
    {IDS_TARN_MTL_GRID_MINOR, "gridlines, minor"},
    {IDS_TARN_MTL_DEFAULT, "default"},
};
const std::size_t kRenderEnvStringCount = std::size(kRenderEnvStrings);

const plat::DialogTemplate kRenderEnvDialogs[] = {
    {IDD_TARN_MATERIAL_DB, nullptr, "Material Database", kRect, kStyle, kMaterialItems, std::size(kMaterialItems)},
    {IDD_TARN_LIGHT_DB, nullptr, "Light Database", kRect, kStyle, kLightItems, std::size(kLightItems)},
    {IDD_TARN_CAMERA_DB, nullptr, "Camera Database", kRect, kStyle, kCameraItems, std::size(kCameraItems)},
    {IDD_TARN_GRID_DB, nullptr, "Grid Database", kRect, kStyle, kGridItems, std::size(kGridItems)},
};
const std::size_t kRenderEnvDialogCount = std::size(kRenderEnvDialogs);

}  // namespace tarn::res
