// The dialog template of "Dimensioning": four labelled drop-down lists (linear
// units and their decimal places, angle display and its decimal places), OK
// (the default button) and Cancel; and the library's table of dialog
// templates, which also lists the jacks' location dialogs.
#include "tables.h"

#include "plat/uidefs.h"
#include "jack_dlg.h"
#include "tarn/scp3d_resource.h"

namespace scp3d::res {
namespace {

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

constexpr plat::DialogItemTemplate kItems[] = {
    {IDC_S3D_LINEAR_LABEL, "STATIC", "Linear Dimensions:", {7, 9, 70, 10}, kLabel},
    {IDC_S3D_LINEAR_UNITS, "COMBOBOX", "", {80, 7, 140, 100}, kList},
    {IDC_S3D_LINEAR_PLACES_LABEL, "STATIC", "decimal places:", {7, 27, 70, 10}, kLabel},
    {IDC_S3D_LINEAR_PLACES, "COMBOBOX", "", {80, 25, 40, 60}, kList},
    {IDC_S3D_ANGLE_LABEL, "STATIC", "Angular Dimensions:", {7, 51, 70, 10}, kLabel},
    {IDC_S3D_ANGLE_TYPE, "COMBOBOX", "", {80, 49, 140, 60}, kList},
    {IDC_S3D_ANGLE_PLACES_LABEL, "STATIC", "decimal places:", {7, 69, 70, 10}, kLabel},
    {IDC_S3D_ANGLE_PLACES, "COMBOBOX", "", {80, 67, 40, 60}, kList},
    {IDOK, "BUTTON", "OK", {120, 92, 48, 14}, kButton | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {172, 92, 48, 14}, kButton | BS_PUSHBUTTON},
};

}  // namespace

const plat::DialogTemplate kDialogs[] = {
    {IDD_S3D_DIMENSIONING, nullptr, "Dimensioning", {0, 0, 228, 113}, kStyle, kItems, std::size(kItems)},
    kLocationDialog,
    kLightCenterDialog,
    kLightDirectionDialog,
};
const std::size_t kDialogCount = std::size(kDialogs);

}  // namespace scp3d::res
