// Resources of the frame support: the message of the device factory, the
// "Update Rate Targets" dialog (a "min:" and a "max:" field, each with its
// keypad button) with its messages and keypad prompts.
#include "tables.h"

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

// Constant tables that describe one small dialog and the texts that go with it. The dialog entry
// points at the item array and carries its length, the counts are taken from the arrays
// themselves, and resources.cpp appends the strings and dialogs to the library's joined tables.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_RIGHT;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// BS_OWNERDRAW makes Windows leave the painting to the parent, so the dialog has to draw this
// button itself.
constexpr DWORD kKeypadButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The two rows share one layout, 18 units apart: the label ends at 5 + 20 = 25, the field runs
// from 28 to 68 and the keypad button starts at 70.
constexpr plat::DialogItemTemplate kUpdateRateItems[] = {
    {0, "STATIC", "min:", {5, 8, 20, 10}, kLabel},
    {IDC_TARN_UPDATE_MIN, "EDIT", "", {28, 6, 40, 12}, kEdit},
    {IDC_TARN_UPDATE_MIN_KEYPAD, "BUTTON", "KEYPAD", {70, 6, 12, 12}, kKeypadButton},
    {0, "STATIC", "max:", {5, 26, 20, 10}, kLabel},
    {IDC_TARN_UPDATE_MAX, "EDIT", "", {28, 24, 40, 12}, kEdit},
    {IDC_TARN_UPDATE_MAX_KEYPAD, "BUTTON", "KEYPAD", {70, 24, 12, 12}, kKeypadButton},
    {IDOK, "BUTTON", "OK", {95, 6, 45, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {95, 24, 45, 14}, kButton},
};

}  // namespace

// The refusals spell out their limits, so they must change together with the checks. With the
// maximum at 30 fps, the minimum can be at most 15.
const plat::StringResource kFrameStrings[] = {
    {IDS_TARN_NO_WINDOW_DEVICE,
     "Unable to create a window rendering device.  Check the system registry to make sure the window rendering "
     "device is registered."},
    {IDS_TARN_DEVICE_SETUP, "Error in render device setup."},
    {IDS_TARN_NO_DC_DEVICE,
     "Unable to create a DC rendering device.  Check the system registry to make sure a DC rendering device is "
     "registered."},
    {IDS_TARN_UPDATE_MIN_LOW, "The minimum target is 1 fps."},
    {IDS_TARN_UPDATE_MIN_HIGH, "The minium target fps cannot exceed half the maximum target fps"},
    {IDS_TARN_UPDATE_MAX_LOW, "The Maximum target fps cannot be less than twice the minimum target fps."},
    {IDS_TARN_UPDATE_MAX_HIGH, "The maximum target is 30 fps"},
    {IDS_TARN_UPDATE_MIN_PROMPT, "Minimum target fps:"},
    {IDS_TARN_UPDATE_MAX_PROMPT, "Maximum target fps:"},
};
const std::size_t kFrameStringCount = std::size(kFrameStrings);

const plat::DialogTemplate kFrameDialogs[] = {
    {IDD_TARN_UPDATE_RATE, nullptr, "Update Rate Targets", {0, 0, 150, 45}, kStyle, kUpdateRateItems,
     std::size(kUpdateRateItems)},
};
const std::size_t kFrameDialogCount = std::size(kFrameDialogs);

}  // namespace tarn::res
