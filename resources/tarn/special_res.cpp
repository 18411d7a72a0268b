// Resources of the view's Copy Special and Save Special dialogs (one layout:
// the format list, the size group with its inch fields and keypads, the
// resolution group) and the messages of the exports and the clipboard.
#include "tables.h"

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

// Constant tables describe two dialogs and their texts, and code elsewhere reaches them through
// the extern declarations in tables.h as an array plus a count. The style constants feed one
// shared item list, and both dialog templates point at that list, so they differ only in resource
// id and caption. Everything is static constant data, so the pointers between the tables stay
// valid for the whole run.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Owner-drawn buttons don't paint their own text; the dialog has to draw the face.
constexpr DWORD kFace = kChild | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Without CBS_SORT the formats stay in the order they are added, and the user can only pick one,
// not type.
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// The order here is also the tab order. The combo box's height of 80 covers its dropped list, not
// just the closed field, so reducing it shortens the list.
constexpr plat::DialogItemTemplate kItems[] = {
    {IDC_TARN_SPECIAL_FORMAT_LABEL, "STATIC", "Format:", {5, 7, 40, 9}, kLabel},
    {IDC_TARN_SPECIAL_FORMAT, "COMBOBOX", "", {48, 5, 130, 80}, kList},
    {IDC_TARN_SPECIAL_SIZE_LABEL, "STATIC", "Size", {5, 26, 40, 9}, kLabel},
    {IDC_TARN_SPECIAL_WIDTH_LABEL, "STATIC", "width:", {12, 40, 34, 9}, kLabel},
    {IDC_TARN_SPECIAL_WIDTH, "EDIT", "", {48, 38, 50, 12}, kEdit},
    {IDC_TARN_SPECIAL_WIDTH_KEYPAD, "BUTTON", "KEYPAD", {100, 38, 12, 12}, kFace},
    {IDC_TARN_SPECIAL_HEIGHT_LABEL, "STATIC", "height:", {12, 56, 34, 9}, kLabel},
    {IDC_TARN_SPECIAL_HEIGHT, "EDIT", "", {48, 54, 50, 12}, kEdit},
    {IDC_TARN_SPECIAL_HEIGHT_KEYPAD, "BUTTON", "KEYPAD", {100, 54, 12, 12}, kFace},
    {IDC_TARN_SPECIAL_DPI_LABEL, "STATIC", "Resolution, DPI:", {5, 76, 60, 9}, kLabel},
    {IDC_TARN_SPECIAL_DPI, "EDIT", "", {68, 74, 30, 12}, kEdit},
    {IDC_TARN_SPECIAL_DPI_KEYPAD, "BUTTON", "KEYPAD", {100, 74, 12, 12}, kFace},
    {IDOK, "BUTTON", "OK", {190, 5, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {190, 22, 50, 14}, kButton},
    {IDHELP, "BUTTON", "Help", {190, 39, 50, 14}, kButton},
};

}  // namespace

// Inserts are numbered, so code that fills a text must pass its values in that order: dpi, pixels,
// then the limit for the pixel message. The lower dpi limit of 10 is spelled out in its text and
// must be edited along with any change to that limit.
const plat::StringResource kSpecialStrings[] = {
    {IDS_TARN_SPECIAL_SIZE_LOW, "The document width and height must be greater than %1"},
    {IDS_TARN_SPECIAL_WIDTH_PROMPT, "Set document width to:"},
    {IDS_TARN_SPECIAL_HEIGHT_PROMPT, "Set document height to:"},
    {IDS_TARN_SPECIAL_DPI_LOW, "The document resolution must be greater than 10 dpi"},
    {IDS_TARN_SPECIAL_DPI_PROMPT, "Set resolution (DPI) to:"},
    {IDS_TARN_SPECIAL_BMP, "device independent bitmap (.bmp)"},
    {IDS_TARN_SPECIAL_EMF, "enhanced metafile (.emf)"},
    {IDS_TARN_SPECIAL_T3D, "TARN 3d viewer (.t3d)"},
    {IDS_TARN_SPECIAL_SAVE_TITLE, "Save Special Format to:"},
    {IDS_TARN_CLIPBOARD_OPEN, "The clipboard could not be opened.  The copy was not completed."},
    {IDS_TARN_CLIPBOARD_COPY, "There was an error copying to the clipboard. The copy was not completed."},
    {IDS_TARN_DRAW_BITMAP, "An error occurred drawing the bitmap."},
    {IDS_TARN_WRITE_METAFILE, "An error occurred writing the metafile."},
    {IDS_TARN_SPECIAL_SIZE_HIGH, "The document width and height must be at most %1"},
    {IDS_TARN_SPECIAL_DPI_HIGH, "The document resolution must be at most %1 dpi"},
    {IDS_TARN_SPECIAL_PIXELS_HIGH,
     "At %1 dpi the picture would be %2 pixels; a side of at most %3 pixels can be made. Lower the size or the "
     "resolution."},
    {IDS_TARN_COPY_SPECIAL_PROMPT, "Copy special formats to the clipboard\nCopy Special..."},
    {IDS_TARN_SAVE_SPECIAL_PROMPT, "Save special formats to files\nSaveSpecial..."},
};
// Counted here because the header declares the array without a bound, so std::size works only
// beside the definition.
const std::size_t kSpecialStringCount = std::size(kSpecialStrings);

// The 248 by 96 area must enclose the shared items: the buttons end at 190 + 50 = 240 across, the
// resolution row at 74 + 12 = 86 down.
const plat::DialogTemplate kSpecialDialogs[] = {
    {IDD_TARN_COPY_SPECIAL, nullptr, "Copy Special", {0, 0, 248, 96}, kStyle, kItems, std::size(kItems)},
    {IDD_TARN_SAVE_SPECIAL, nullptr, "Save Special", {0, 0, 248, 96}, kStyle, kItems, std::size(kItems)},
};
const std::size_t kSpecialDialogCount = std::size(kSpecialDialogs);

}  // namespace tarn::res
