// Resources of the "Camera Properties" dialog: its template (a current and a
// default column of fields, the projection and view-kind lists, the copy
// buttons, "Reset Default" and the check box that saves the current camera
// as the document's), its labels, keypad prompts and refusals, and the faces
// of the two copy buttons ("DEFCURU"/"DEFCURD", "CURDEFU"/"CURDEFD").
#include "tables.h"

#include <array>
#include <cstdint>

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

// Constant tables describe one dialog completely: constexpr helpers place the controls on a grid
// of rows and columns, and CopyFace paints the pixels of the copy buttons at compile time. The
// results end up in three tables, for strings, dialogs and bitmaps, each followed by its element
// count. The tables depend on each other through text: a bitmap is named after a button's caption,
// and some strings repeat the labels of the template, so such texts have to be changed together.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kFace = kChild | WS_TABSTOP | BS_OWNERDRAW;
// The height given for a drop-down list includes its opened part. The view-kind list at y 42 with
// height 130 thus reaches to 172 and covers the controls below it only while it is open.
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// Includes a button type, and types are values of one field, not flags to be combined. The OK
// button and the check box therefore start from kChild and add their own type.
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;

// The columns of a field row: its label, the current edit with its keypad
// button, the default edit with its keypad button.
constexpr int kLabelX = 5;
// The current column runs from 72 to 136 (edit 50, gap 2, keypad button 12) and the default column
// from 142 to 206, which leaves 9 units before kRightX. Widening the edits means moving the
// columns to the right of them as well.
constexpr int kCurrentX = 72;
constexpr int kDefaultX = 142;
constexpr int kEditWidth = 50;
constexpr int kRightX = 215;

// The text starts 2 units below the row's top and is 10 high, so it ends level with the 12-high
// edit beside it. The width of 65 ends at 70, just short of kCurrentX.
constexpr plat::DialogItemTemplate Label(UINT id, const char* text, int y) {
  return {id, "STATIC", text, {kLabelX, y + 2, 65, 10}, kLabel};
}
// Takes the top left corner of the field; Keypad is called with the same x and y and finds its own
// place beside the edit.
constexpr plat::DialogItemTemplate Edit(UINT id, int x, int y) { return {id, "EDIT", "", {x, y, kEditWidth, 12}, kEdit}; }
// Here x is the left side of the edit, not of the button: for kCurrentX the button lands at 72 +
// 50 + 2 = 124. The caption "KEYPAD" is the stem of the names of the face bitmaps, so it is not
// free text.
constexpr plat::DialogItemTemplate Keypad(UINT id, int x, int y) {
  return {id, "BUTTON", "KEYPAD", {x + kEditWidth + 2, y, 12, 12}, kFace};
}

// Rows of the fields, from the top.
constexpr int kRowX = 28, kRowY = 43, kRowZ = 58, kRowWidth = 73, kRowPlan = 88, kRowElevation = 103,
              kRowRoll = 118, kRowEye = 133, kRowOblAngle = 148, kRowOblMult = 163, kRowIso = 178,
              kRowHeight = 193;

// Items follow the order in which Tab visits them: each row from current to default, then the
// right-hand column, then OK, Cancel and Help. Labels with an id of their own can be addressed
// singly; those with IDC_TARN_STATIC can't. The check box has an empty caption, and its text is
// spread over four separate labels 9 units apart. Being BS_CHECKBOX and not the automatic kind, it
// doesn't change its mark on a click by itself; the dialog's code has to set it.
constexpr plat::DialogItemTemplate kItems[] = {
    {IDC_TARN_STATIC, "STATIC", "Current:", {kCurrentX, 5, 50, 10}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "Default:", {kDefaultX, 5, 50, 10}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "Look At:", {kLabelX, 17, 65, 10}, kLabel},

    Label(IDC_TARN_STATIC, "X:", kRowX),
    Edit(IDC_TARN_CAM_TARGET_X, kCurrentX, kRowX),
    Keypad(IDC_TARN_CAM_TARGET_X_KEYPAD, kCurrentX, kRowX),
    Edit(IDC_TARN_CAM_DEF_TARGET_X, kDefaultX, kRowX),
    Keypad(IDC_TARN_CAM_DEF_TARGET_X_KEYPAD, kDefaultX, kRowX),

    Label(IDC_TARN_STATIC, "Y:", kRowY),
    Edit(IDC_TARN_CAM_TARGET_Y, kCurrentX, kRowY),
    Keypad(IDC_TARN_CAM_TARGET_Y_KEYPAD, kCurrentX, kRowY),
    Edit(IDC_TARN_CAM_DEF_TARGET_Y, kDefaultX, kRowY),
    Keypad(IDC_TARN_CAM_DEF_TARGET_Y_KEYPAD, kDefaultX, kRowY),

    Label(IDC_TARN_STATIC, "Z:", kRowZ),
    Edit(IDC_TARN_CAM_TARGET_Z, kCurrentX, kRowZ),
    Keypad(IDC_TARN_CAM_TARGET_Z_KEYPAD, kCurrentX, kRowZ),
    Edit(IDC_TARN_CAM_DEF_TARGET_Z, kDefaultX, kRowZ),
    Keypad(IDC_TARN_CAM_DEF_TARGET_Z_KEYPAD, kDefaultX, kRowZ),

    Label(IDC_TARN_STATIC, "View Width:", kRowWidth),
    Edit(IDC_TARN_CAM_WIDTH, kCurrentX, kRowWidth),
    Keypad(IDC_TARN_CAM_WIDTH_KEYPAD, kCurrentX, kRowWidth),
    Edit(IDC_TARN_CAM_DEF_WIDTH, kDefaultX, kRowWidth),
    Keypad(IDC_TARN_CAM_DEF_WIDTH_KEYPAD, kDefaultX, kRowWidth),

    Label(IDC_TARN_CAM_PLAN_LABEL, "Plan Angle:", kRowPlan),
    Edit(IDC_TARN_CAM_PLAN, kCurrentX, kRowPlan),
    Keypad(IDC_TARN_CAM_PLAN_KEYPAD, kCurrentX, kRowPlan),
    Edit(IDC_TARN_CAM_DEF_PLAN, kDefaultX, kRowPlan),
    Keypad(IDC_TARN_CAM_DEF_PLAN_KEYPAD, kDefaultX, kRowPlan),

    Label(IDC_TARN_CAM_ELEVATION_LABEL, "Elevation:", kRowElevation),
    Edit(IDC_TARN_CAM_ELEVATION, kCurrentX, kRowElevation),
    Keypad(IDC_TARN_CAM_ELEVATION_KEYPAD, kCurrentX, kRowElevation),
    Edit(IDC_TARN_CAM_DEF_ELEVATION, kDefaultX, kRowElevation),
    Keypad(IDC_TARN_CAM_DEF_ELEVATION_KEYPAD, kDefaultX, kRowElevation),

    Label(IDC_TARN_CAM_ROLL_LABEL, "Roll Angle:", kRowRoll),
    Edit(IDC_TARN_CAM_ROLL, kCurrentX, kRowRoll),
    Keypad(IDC_TARN_CAM_ROLL_KEYPAD, kCurrentX, kRowRoll),
    Edit(IDC_TARN_CAM_DEF_ROLL, kDefaultX, kRowRoll),
    Keypad(IDC_TARN_CAM_DEF_ROLL_KEYPAD, kDefaultX, kRowRoll),

    Label(IDC_TARN_CAM_EYE_LABEL, "Eye Dist:", kRowEye),
    Edit(IDC_TARN_CAM_EYE, kCurrentX, kRowEye),
    Keypad(IDC_TARN_CAM_EYE_KEYPAD, kCurrentX, kRowEye),
    Edit(IDC_TARN_CAM_DEF_EYE, kDefaultX, kRowEye),
    Keypad(IDC_TARN_CAM_DEF_EYE_KEYPAD, kDefaultX, kRowEye),

    Label(IDC_TARN_CAM_OBL_ANGLE_LABEL, "Obl Angle:", kRowOblAngle),
    Edit(IDC_TARN_CAM_OBL_ANGLE, kCurrentX, kRowOblAngle),
    Keypad(IDC_TARN_CAM_OBL_ANGLE_KEYPAD, kCurrentX, kRowOblAngle),
    Edit(IDC_TARN_CAM_DEF_OBL_ANGLE, kDefaultX, kRowOblAngle),
    Keypad(IDC_TARN_CAM_DEF_OBL_ANGLE_KEYPAD, kDefaultX, kRowOblAngle),

    Label(IDC_TARN_CAM_OBL_MULT_LABEL, "Obl Dist:", kRowOblMult),
    Edit(IDC_TARN_CAM_OBL_MULT, kCurrentX, kRowOblMult),
    Keypad(IDC_TARN_CAM_OBL_MULT_KEYPAD, kCurrentX, kRowOblMult),
    Edit(IDC_TARN_CAM_DEF_OBL_MULT, kDefaultX, kRowOblMult),
    Keypad(IDC_TARN_CAM_DEF_OBL_MULT_KEYPAD, kDefaultX, kRowOblMult),

    Label(IDC_TARN_CAM_ISO_LABEL, "Projection Direction From:", kRowIso),
    {IDC_TARN_CAM_ISO, "COMBOBOX", "", {kCurrentX, kRowIso, 64, 100}, kList},
    {IDC_TARN_CAM_DEF_ISO, "COMBOBOX", "", {kDefaultX, kRowIso, 64, 100}, kList},

    Label(IDC_TARN_CAM_HEIGHT_LABEL, "Hgt Scale:", kRowHeight),
    Edit(IDC_TARN_CAM_HEIGHT, kCurrentX, kRowHeight),
    Keypad(IDC_TARN_CAM_HEIGHT_KEYPAD, kCurrentX, kRowHeight),
    Edit(IDC_TARN_CAM_DEF_HEIGHT, kDefaultX, kRowHeight),
    Keypad(IDC_TARN_CAM_DEF_HEIGHT_KEYPAD, kDefaultX, kRowHeight),

    {IDC_TARN_STATIC, "STATIC", "Projection:", {kRightX, 5, 80, 10}, kLabel},
    {IDC_TARN_CAM_PROJECTION, "COMBOBOX", "", {kRightX, 15, 80, 60}, kList},
    {IDC_TARN_STATIC, "STATIC", "Viewing:", {kRightX, 32, 80, 10}, kLabel},
    {IDC_TARN_CAM_VIEW_KIND, "COMBOBOX", "", {kRightX, 42, 80, 130}, kList},
    {IDC_TARN_STATIC, "STATIC", "Copy Data:", {kRightX, 62, 80, 10}, kLabel},
    {IDC_TARN_CAM_DEFCUR, "BUTTON", "DEFCUR", {kRightX, 73, 16, 12}, kFace},
    {IDC_TARN_CAM_CURDEF, "BUTTON", "CURDEF", {kRightX + 20, 73, 16, 12}, kFace},
    {IDC_TARN_CAM_RESET_DEFAULT, "BUTTON", "Reset Default", {kRightX, 90, 80, 14}, kButton},
    {IDC_TARN_CAM_SAVE_AS_DOC, "BUTTON", "", {kRightX, 112, 10, 10}, kChild | WS_TABSTOP | BS_CHECKBOX},
    {IDC_TARN_STATIC, "STATIC", "Save ", {kRightX + 12, 110, 68, 9}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "Current As", {kRightX + 12, 119, 68, 9}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "Document", {kRightX + 12, 128, 68, 9}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "Default", {kRightX + 12, 137, 68, 9}, kLabel},

    {IDOK, "BUTTON", "OK", {kRightX, 160, 80, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {kRightX, 177, 80, 14}, kButton},
    {IDHELP, "BUTTON", "Help", {kRightX, 194, 80, 14}, kButton},
};

// A copy button face: a raised (up) or sunken (down) button with an arrow
// pointing left (default to current) or right (current to default).
constexpr int kFaceWidth = 16;
// Width and height equal those of the copy buttons' rectangles in kItems and also size the bitmap
// records below.
constexpr int kFaceHeight = 12;

// Computes a face pixel by pixel, later tests overriding earlier ones: background, edges, then
// arrow. For a right-pointing arrow the column is mirrored first, so one shape serves both
// directions. Pointing left and up, the tip is at (3, 5), the head fills columns 3 to 7 and the
// shaft goes on to column 12.
constexpr std::array<std::uint32_t, kFaceWidth * kFaceHeight> CopyFace(bool pointsLeft, bool down) {
  std::array<std::uint32_t, kFaceWidth * kFaceHeight> pixels{};
  const std::uint32_t light = 0xFFFFFF, dark = 0x808080, face = 0xC0C0C0, arrow = 0x000000;
  // A pressed face draws its arrow one pixel further right and down. In the mirrored case ax runs
  // against x, which is why the sign of the shift is turned there; otherwise a right-pointing
  // arrow would move left when pressed.
  const int shift = down ? 1 : 0;
  for (int y = 0; y < kFaceHeight; ++y) {
    for (int x = 0; x < kFaceWidth; ++x) {
      std::uint32_t c = face;
      if (x == 0 || y == 0) c = down ? dark : light;
      // Runs after the top and left test, so the top right and bottom left corners take the shade
      // of the right and bottom edges.
      if (x == kFaceWidth - 1 || y == kFaceHeight - 1) c = down ? light : dark;
      // The arrow: a shaft on the middle rows and a head of widening columns.
      const int ax = (pointsLeft ? x : kFaceWidth - 1 - x) - 3 - (pointsLeft ? shift : -shift);
      // Zero on row 5, or on row 6 when pressed. The head reaches 4 rows either way, so it covers
      // rows 1 to 9 or 2 to 10 and leaves the edge rows 0 and 11 untouched.
      const int ay = y - 5 - shift;
      const int spread = ay < 0 ? -ay : ay;
      // Column ax of the head is 2 * ax + 1 pixels high: 1 at the tip, then 3, 5, 7 and 9.
      const bool head = ax >= 0 && ax < 5 && spread <= ax;
      // Starts at 4, the head's last column, so that head and shaft join without a gap.
      const bool shaft = ax >= 4 && ax < 10 && (ay == 0 || ay == 1);
      if (head || shaft) c = arrow;
      // Row by row from the top; the last pixel is 11 * 16 + 15 = 191 of the 192.
      pixels[static_cast<std::size_t>(y * kFaceWidth + x)] = c;
    }
  }
  return pixels;
}

// The arrows follow the layout, in which the current column stands left of the default one. These
// arrays need static lifetime, because the bitmap table keeps only pointers to their pixels.
constexpr auto kDefCurUp = CopyFace(true, false);
constexpr auto kDefCurDown = CopyFace(true, true);
constexpr auto kCurDefUp = CopyFace(false, false);
constexpr auto kCurDefDown = CopyFace(false, true);

}  // namespace

// The first eight texts equal the template's labels for the same fields and must be kept in step
// with them. Then comes one keypad prompt for each edit, 11 current and 11 default. In the last
// two, %1 marks the place of the limit, which the wording excludes from the valid values.
const plat::StringResource kCameraDialogStrings[] = {
    {IDS_TARN_CAM_PLAN_LABEL, "Plan Angle:"},
    {IDS_TARN_CAM_ELEVATION_LABEL, "Elevation:"},
    {IDS_TARN_CAM_ROLL_LABEL, "Roll Angle:"},
    {IDS_TARN_CAM_EYE_LABEL, "Eye Dist:"},
    {IDS_TARN_CAM_OBL_ANGLE_LABEL, "Obl Angle:"},
    {IDS_TARN_CAM_OBL_MULT_LABEL, "Obl Dist:"},
    {IDS_TARN_CAM_ISO_LABEL, "Projection Direction From:"},
    {IDS_TARN_CAM_HEIGHT_LABEL, "Hgt Scale:"},

    {IDS_TARN_CAM_PROMPT_TARGET_X, "Current camera target X"},
    {IDS_TARN_CAM_PROMPT_TARGET_Y, "Current camera target Y"},
    {IDS_TARN_CAM_PROMPT_TARGET_Z, "Current camera target Z"},
    {IDS_TARN_CAM_PROMPT_WIDTH, "Current view width"},
    {IDS_TARN_CAM_PROMPT_PLAN, "Current camera plan angle"},
    {IDS_TARN_CAM_PROMPT_ELEVATION, "Current camera elevation"},
    {IDS_TARN_CAM_PROMPT_ROLL, "Current camera roll angle"},
    {IDS_TARN_CAM_PROMPT_EYE, "Current distance to eye"},
    {IDS_TARN_CAM_PROMPT_OBL_ANGLE, "Current oblique angle"},
    {IDS_TARN_CAM_PROMPT_OBL_MULT, "Current oblique multiplier"},
    {IDS_TARN_CAM_PROMPT_HEIGHT, "Current height scale"},
    {IDS_TARN_CAM_PROMPT_DEF_TARGET_X, "Default camera target X"},
    {IDS_TARN_CAM_PROMPT_DEF_TARGET_Y, "Default camera target Y"},
    {IDS_TARN_CAM_PROMPT_DEF_TARGET_Z, "Default camera target Z"},
    {IDS_TARN_CAM_PROMPT_DEF_WIDTH, "Default view width"},
    {IDS_TARN_CAM_PROMPT_DEF_PLAN, "Default camera plan angle"},
    {IDS_TARN_CAM_PROMPT_DEF_ELEVATION, "Default camera elevation"},
    {IDS_TARN_CAM_PROMPT_DEF_ROLL, "Default camera roll angle"},
    {IDS_TARN_CAM_PROMPT_DEF_EYE, "Default distance to eye"},
    {IDS_TARN_CAM_PROMPT_DEF_OBL_ANGLE, "Default oblique angle"},
    {IDS_TARN_CAM_PROMPT_DEF_OBL_MULT, "Default oblique multiplier"},
    {IDS_TARN_CAM_PROMPT_DEF_HEIGHT, "Default height scale"},

    {IDS_TARN_CAM_WIDTH_RANGE, "The camera width must be greater than %1"},
    {IDS_TARN_CAM_EYE_RANGE, "The eye distance must be greater that %1"},
};
// Has to be computed here, where the array's size is known; an extern declaration without a bound
// doesn't give it.
const std::size_t kCameraDialogStringCount = std::size(kCameraDialogStrings);

// The size is set by hand: the right column ends at 215 + 80 = 295 of 300, and Help at 194 + 14 =
// 208 of 214.
const plat::DialogTemplate kCameraDialogs[] = {
    {IDD_TARN_CAMERA_PROPERTIES, nullptr, "Camera Properties", {0, 0, 300, 214}, kStyle, kItems, std::size(kItems)},
};
const std::size_t kCameraDialogCount = std::size(kCameraDialogs);

// Each name is a button caption from kItems plus U for up or D for down. Renaming a caption
// without its two bitmaps would part the button from its faces.
const plat::BitmapResource kCameraDialogBitmaps[] = {
    {0, "DEFCURU", kFaceWidth, kFaceHeight, kDefCurUp.data()},
    {0, "DEFCURD", kFaceWidth, kFaceHeight, kDefCurDown.data()},
    {0, "CURDEFU", kFaceWidth, kFaceHeight, kCurDefUp.data()},
    {0, "CURDEFD", kFaceWidth, kFaceHeight, kCurDefDown.data()},
};
const std::size_t kCameraDialogBitmapCount = std::size(kCameraDialogBitmaps);

}  // namespace tarn::res
