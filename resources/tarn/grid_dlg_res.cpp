// Resources of the "Orthographic Grid" dialog: its template (the two display
// check boxes, the table of plane options with a column per plane, the major
// spacing and minor increments along x, y and z, the angle stops and the two
// sensitivities, each field with its keypad button), its refusals and its
// keypad prompts.
#include "tables.h"

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

// Builds the grid dialog's template from a few coordinate tables and three small constexpr
// helpers, so that a column or row is moved by changing one number. The helpers turn an id and a
// grid position into a finished item, the item array lists them in order, and the dialog entry at
// the end points at that array. Everything is laid out in dialog units inside a box of 248 by 220.
// resources.cpp joins the dialog and its strings with those of the other files.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Carries no WS_TABSTOP, so the labels built on it are passed over by the Tab key; the styles for
// controls that take input add it themselves.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kCentred = kChild | SS_CENTER;
// BS_AUTOCHECKBOX lets Windows flip the mark on a click, so the dialog only has to set and read
// the state.
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Owner-drawn: Windows does not paint the face or the caption, the parent window does.
constexpr DWORD kFace = kChild | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;

// The option table: a column per plane, a row per option.
constexpr int kPlaneX[3] = {100, 130, 160};
// The rows are 12 units apart for boxes 10 high. The last one ends at 104, just above the X, Y, Z
// headings at 110.
constexpr int kOptionY[5] = {46, 58, 70, 82, 94};

// Places the box of one table cell. The shift of 2 centres a box 10 wide under a heading 14 wide:
// plane 1 and option 3 give x = 130 + 2 = 132 and y = 82. The id is not checked against the cell,
// so the two must be kept in step by hand, but an index outside the tables stops the build because
// kItems is constexpr.
constexpr plat::DialogItemTemplate Option(UINT id, int plane, int option) {
  return {id, "BUTTON", "", {kPlaneX[plane] + 2, kOptionY[option], 10, 10}, kCheck};
}

// The spacing and increment columns X, Y, Z.
constexpr int kAxisX[3] = {60, 120, 180};
// A field, a gap of 2 and a keypad button of 12 take 54 of the 60 units between columns, so a
// width above 46 would push the button into the next field.
constexpr int kFieldWidth = 40;

constexpr plat::DialogItemTemplate Field(UINT id, int x, int y) {
  return {id, "EDIT", "", {x, y, kFieldWidth, 12}, kEdit};
}
// Takes the x of the field it belongs to, not its own, and adds the field's width and the gap:
// beside the Y field at 120 the button lands at 162.
constexpr plat::DialogItemTemplate Keypad(UINT id, int x, int y) {
  return {id, "BUTTON", "KEYPAD", {x + kFieldWidth + 2, y, 12, 12}, kFace};
}

// Top edges of the field rows. The labels are placed relative to these, so a row moves as a whole;
// the last field ends at 212 of the 220 units.
constexpr int kSpacingY = 122;
constexpr int kIncsY = 146;
constexpr int kStopsY = 168;
constexpr int kSensY = 184;
constexpr int kLockY = 200;
constexpr int kSingleX = 100;

// The order of the items is the order in which Tab visits them: along each option row from xy to
// yz, then each field followed by its own keypad button. The labels share IDC_TARN_STATIC, so a
// lookup by that id cannot tell them apart; a label whose text must change at run time needs an id
// of its own.
constexpr plat::DialogItemTemplate kItems[] = {
    {IDC_TARN_GRID_AXIS, "BUTTON", "display axis", {5, 5, 100, 10}, kCheck},
    {IDC_TARN_GRID_PLANES, "BUTTON", "display gridplanes", {5, 18, 100, 10}, kCheck},

    {IDC_TARN_STATIC, "STATIC", "xy", {kPlaneX[0], 34, 14, 10}, kCentred},
    {IDC_TARN_STATIC, "STATIC", "xz", {kPlaneX[1], 34, 14, 10}, kCentred},
    {IDC_TARN_STATIC, "STATIC", "yz", {kPlaneX[2], 34, 14, 10}, kCentred},
    {IDC_TARN_STATIC, "STATIC", "major gridlines", {5, kOptionY[0], 90, 10}, kLabel},
    Option(IDC_TARN_GRID_XY_MAJOR, 0, 0),
    Option(IDC_TARN_GRID_XZ_MAJOR, 1, 0),
    Option(IDC_TARN_GRID_YZ_MAJOR, 2, 0),
    {IDC_TARN_STATIC, "STATIC", "minor gridlines", {5, kOptionY[1], 90, 10}, kLabel},
    Option(IDC_TARN_GRID_XY_MINOR, 0, 1),
    Option(IDC_TARN_GRID_XZ_MINOR, 1, 1),
    Option(IDC_TARN_GRID_YZ_MINOR, 2, 1),
    {IDC_TARN_STATIC, "STATIC", "grid plane lock", {5, kOptionY[2], 90, 10}, kLabel},
    Option(IDC_TARN_GRID_XY_PLANE_LOCK, 0, 2),
    Option(IDC_TARN_GRID_XZ_PLANE_LOCK, 1, 2),
    Option(IDC_TARN_GRID_YZ_PLANE_LOCK, 2, 2),
    {IDC_TARN_STATIC, "STATIC", "grid line lock", {5, kOptionY[3], 90, 10}, kLabel},
    Option(IDC_TARN_GRID_XY_LINE_LOCK, 0, 3),
    Option(IDC_TARN_GRID_XZ_LINE_LOCK, 1, 3),
    Option(IDC_TARN_GRID_YZ_LINE_LOCK, 2, 3),
    {IDC_TARN_STATIC, "STATIC", "angle lock", {5, kOptionY[4], 90, 10}, kLabel},
    Option(IDC_TARN_GRID_XY_ANGLE_LOCK, 0, 4),
    Option(IDC_TARN_GRID_XZ_ANGLE_LOCK, 1, 4),
    Option(IDC_TARN_GRID_YZ_ANGLE_LOCK, 2, 4),

    {IDC_TARN_STATIC, "STATIC", "X", {kAxisX[0], 110, kFieldWidth, 10}, kCentred},
    {IDC_TARN_STATIC, "STATIC", "Y", {kAxisX[1], 110, kFieldWidth, 10}, kCentred},
    {IDC_TARN_STATIC, "STATIC", "Z", {kAxisX[2], 110, kFieldWidth, 10}, kCentred},
    {IDC_TARN_STATIC, "STATIC", "major", {5, kSpacingY - 4, 50, 9}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "spacing:", {5, kSpacingY + 4, 50, 9}, kLabel},
    Field(IDC_TARN_GRID_SPACING_X, kAxisX[0], kSpacingY),
    Keypad(IDC_TARN_GRID_SPACING_X_KEYPAD, kAxisX[0], kSpacingY),
    Field(IDC_TARN_GRID_SPACING_Y, kAxisX[1], kSpacingY),
    Keypad(IDC_TARN_GRID_SPACING_Y_KEYPAD, kAxisX[1], kSpacingY),
    Field(IDC_TARN_GRID_SPACING_Z, kAxisX[2], kSpacingY),
    Keypad(IDC_TARN_GRID_SPACING_Z_KEYPAD, kAxisX[2], kSpacingY),
    {IDC_TARN_STATIC, "STATIC", "minor", {5, kIncsY - 4, 50, 9}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "increments:", {5, kIncsY + 4, 50, 9}, kLabel},
    Field(IDC_TARN_GRID_INCS_X, kAxisX[0], kIncsY),
    Keypad(IDC_TARN_GRID_INCS_X_KEYPAD, kAxisX[0], kIncsY),
    Field(IDC_TARN_GRID_INCS_Y, kAxisX[1], kIncsY),
    Keypad(IDC_TARN_GRID_INCS_Y_KEYPAD, kAxisX[1], kIncsY),
    Field(IDC_TARN_GRID_INCS_Z, kAxisX[2], kIncsY),
    Keypad(IDC_TARN_GRID_INCS_Z_KEYPAD, kAxisX[2], kIncsY),

    {IDC_TARN_STATIC, "STATIC", "angle stops:", {5, kStopsY + 2, 90, 10}, kLabel},
    Field(IDC_TARN_GRID_ANGLE_STOPS, kSingleX, kStopsY),
    Keypad(IDC_TARN_GRID_ANGLE_STOPS_KEYPAD, kSingleX, kStopsY),
    {IDC_TARN_STATIC, "STATIC", "angle sens:", {5, kSensY + 2, 90, 10}, kLabel},
    Field(IDC_TARN_GRID_ANGLE_SENS, kSingleX, kSensY),
    Keypad(IDC_TARN_GRID_ANGLE_SENS_KEYPAD, kSingleX, kSensY),
    {IDC_TARN_STATIC, "STATIC", "gridlock sensitivity:", {5, kLockY + 2, 90, 10}, kLabel},
    Field(IDC_TARN_GRID_LOCK_SENS, kSingleX, kLockY),
    Keypad(IDC_TARN_GRID_LOCK_SENS_KEYPAD, kSingleX, kLockY),

    {IDOK, "BUTTON", "OK", {190, 5, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {190, 22, 50, 14}, kButton},
    {IDHELP, "BUTTON", "Help", {190, 39, 50, 14}, kButton},
};

}  // namespace

// Most bounds are filled in at %1, but the increments' limits, 0 and 65535, are written into the
// text and must be edited here if the check changes. There is one spacing prompt and one
// increments prompt for three fields each, with %1 left for the part that differs.
const plat::StringResource kGridDialogStrings[] = {
    {IDS_TARN_GRID_SPACING_RANGE, "The major gridline spacing must be greater than %1 "},
    {IDS_TARN_GRID_INCS_RANGE, "The minor gridline increments must be greater than 0"},
    {IDS_TARN_GRID_INCS_TOO_MANY, "The minor gridline increments must be at most 65535"},
    {IDS_TARN_GRID_ANGLE_STOPS_RANGE, "The angle stops must be greater than %1"},
    {IDS_TARN_GRID_ANGLE_SENS_RANGE, "The angle lock sensitivity must be greater than %1"},
    {IDS_TARN_GRID_LOCK_SENS_RANGE, "The gridlock sensitivity must be greater than %1"},
    {IDS_TARN_GRID_PROMPT_SPACING, "Major spacing in %1:"},
    {IDS_TARN_GRID_PROMPT_INCS, "Minor increments in %1:"},
    {IDS_TARN_GRID_PROMPT_LOCK_SENS, "Grid lock sensitivity:"},
    {IDS_TARN_GRID_PROMPT_ANGLE_STOPS, "Angle stops at:"},
    {IDS_TARN_GRID_PROMPT_ANGLE_SENS, "Angle lock sensitivity:"},
};
const std::size_t kGridDialogStringCount = std::size(kGridDialogStrings);

const plat::DialogTemplate kGridDialogs[] = {
    {IDD_TARN_GRID, nullptr, "Orthographic Grid", {0, 0, 248, 220}, kStyle, kItems, std::size(kItems)},
};
const std::size_t kGridDialogCount = std::size(kGridDialogs);

}  // namespace tarn::res
