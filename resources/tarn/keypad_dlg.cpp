// The dialog templates of the three keypads: "Data Keypad" for floats (with a
// decimal point) and integers, "Angle Keypad" with the point and the radian,
// degree, minute and second marks. Each has the prompt line above the edit
// field, the digits, "clear", "<-", "+/-", "Reset", "Default", "Help",
// "Enter" (the default button) and "Cancel".
#include "tables.h"

#include "plat/uidefs.h"
#include "light_dlg.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

// Assembles three keypad templates from shared pieces, so that a key common to them has the same
// id, place and size in each. Two macros hold the runs of digit and editing keys, and single
// constants hold the prompt, the field and the bottom row. The dialog table then pairs each item
// array with its id and title and adds the light dialog from its header.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The default width of 18 fits digit columns 20 units apart, and the height of 14 fits rows 16
// apart, which leaves a gap of 2 both ways.
constexpr plat::DialogItemTemplate Key(UINT id, const char* text, int x, int y, int cx = 18) {
  return {id, "BUTTON", text, {x, y, cx, 14}, kButton};
}

constexpr plat::DialogItemTemplate kPrompt = {IDC_TARN_KEYPAD_PROMPT, "STATIC", "", {5, 5, 110, 10}, WS_CHILD | WS_VISIBLE | SS_LEFT};
constexpr plat::DialogItemTemplate kEdit = {IDC_TARN_KEYPAD_EDIT, "EDIT", "", {5, 17, 110, 12},
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL};
// As IDOK and the default button, it also answers the Enter key; kCancel's IDCANCEL is likewise
// what Windows sends for Esc.
constexpr plat::DialogItemTemplate kEnter = {IDOK, "BUTTON", "Enter", {5, 100, 35, 14},
                                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON};
constexpr plat::DialogItemTemplate kCancel = Key(IDCANCEL, "Cancel", 45, 100, 35);
constexpr plat::DialogItemTemplate kHelp = Key(IDHELP, "Help", 85, 100, 30);

// A digit's id is IDC_TARN_KEYPAD_0 plus its value, so ten consecutive ids must stay reserved.
// These are macros because an array cannot be spliced into another array's initialiser; they end
// without a comma, which the place of use supplies.
#define TARN_KEYPAD_DIGITS                                                                    \
  Key(IDC_TARN_KEYPAD_0 + 7, "7", 5, 34), Key(IDC_TARN_KEYPAD_0 + 8, "8", 25, 34),             \
      Key(IDC_TARN_KEYPAD_0 + 9, "9", 45, 34), Key(IDC_TARN_KEYPAD_0 + 4, "4", 5, 50),         \
      Key(IDC_TARN_KEYPAD_0 + 5, "5", 25, 50), Key(IDC_TARN_KEYPAD_0 + 6, "6", 45, 50),        \
      Key(IDC_TARN_KEYPAD_0 + 1, "1", 5, 66), Key(IDC_TARN_KEYPAD_0 + 2, "2", 25, 66),         \
      Key(IDC_TARN_KEYPAD_0 + 3, "3", 45, 66), Key(IDC_TARN_KEYPAD_0, "0", 5, 82)
#define TARN_KEYPAD_EDITING                                                                   \
  Key(IDC_TARN_KEYPAD_SIGN, "+/-", 45, 82), Key(IDC_TARN_KEYPAD_CLEAR, "clear", 70, 34, 45),   \
      Key(IDC_TARN_KEYPAD_BACKSPACE, "<-", 70, 50, 45), Key(IDC_TARN_KEYPAD_RESET, "Reset", 70, 66, 45), \
      Key(IDC_TARN_KEYPAD_DEFAULT, "Default", 70, 82, 45)

// The point sits between the two runs so that Tab goes from "0" to "." to "+/-", as the keys lie
// on the bottom row.
constexpr plat::DialogItemTemplate kFloatItems[] = {
    kPrompt, kEdit, TARN_KEYPAD_DIGITS, Key(IDC_TARN_KEYPAD_POINT, ".", 25, 82), TARN_KEYPAD_EDITING,
    kEnter,  kCancel, kHelp};

// Without the point, the place at (25, 82) stays empty and the other keys keep their positions.
constexpr plat::DialogItemTemplate kIntItems[] = {kPrompt, kEdit, TARN_KEYPAD_DIGITS, TARN_KEYPAD_EDITING,
                                                  kEnter,  kCancel, kHelp};

// The four unit keys form an extra column from 120 to 160, which is why this dialog is 165 wide
// and the others 120. The minute and second keys share one row, 120 to 138 and 142 to 160.
constexpr plat::DialogItemTemplate kAngleItems[] = {kPrompt,
                                                    kEdit,
                                                    TARN_KEYPAD_DIGITS,
                                                    Key(IDC_TARN_KEYPAD_POINT, ".", 25, 82),
                                                    TARN_KEYPAD_EDITING,
                                                    Key(IDC_TARN_KEYPAD_RADIAN, "radian", 120, 34, 40),
                                                    Key(IDC_TARN_KEYPAD_DEGREE, "degree", 120, 50, 40),
                                                    Key(IDC_TARN_KEYPAD_MINUTE, "'", 120, 66),
                                                    Key(IDC_TARN_KEYPAD_SECOND, "\"", 142, 66),
                                                    kEnter,
                                                    kCancel,
                                                    kHelp};

#undef TARN_KEYPAD_DIGITS
#undef TARN_KEYPAD_EDITING

}  // namespace

// Every dialog template of the library: the keypads', then those of the files
// named beside them.
const plat::DialogTemplate kDialogs[] = {
    {IDD_TARN_FLOAT_KEYPAD, nullptr, "Data Keypad", {0, 0, 120, 120}, kStyle, kFloatItems, std::size(kFloatItems)},
    {IDD_TARN_INT_KEYPAD, nullptr, "Data Keypad", {0, 0, 120, 120}, kStyle, kIntItems, std::size(kIntItems)},
    {IDD_TARN_ANGLE_KEYPAD, nullptr, "Angle Keypad", {0, 0, 165, 120}, kStyle, kAngleItems, std::size(kAngleItems)},
    kLightPropertiesDialog,
};
// Taken from the array, so a template added to the table is counted without further change.
const std::size_t kDialogCount = std::size(kDialogs);

}  // namespace tarn::res
