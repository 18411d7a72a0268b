// The dialog templates of the jacks' location dialogs: "Object Location" (the
// rows "center:" and "rotation:"), "Light Center" ("center:") and "Light
// Direction" ("direction:"). Each row has an edit field and a keypad button
// per axis under the column headings X, Y and Z; OK (the default button) and
// Cancel below. The library's table of dialog templates lists them.
#pragma once

#include <iterator>

#include "plat/module.h"
#include "plat/uidefs.h"
#include "tarn/scp3d_resource.h"

namespace scp3d::res {
namespace jack_dlg {

// Three dialogs are laid out at compile time on one grid: small constexpr builders turn a column,
// a row and a control id into a placed item, arrays collect the items, and the records at the end
// join each array to its caption, size and item count. Changing a grid constant therefore moves
// the controls of every dialog that uses it. The building blocks sit in a namespace of their own
// because dimdlg.cpp includes this header and defines its own kStyle, kLabel and kButton in
// scp3d::res, where the names would otherwise clash.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kCentred = kChild | SS_CENTER;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kFace = kChild | WS_TABSTOP | BS_OWNERDRAW;
// Holds no button type, since the types are values of one field and not separate flags; Ok and
// Cancel each add theirs.
constexpr DWORD kButton = kChild | WS_TABSTOP;

// A column takes 64 units: the edit (50), a gap of 2 and the keypad button (12). Column 0 spans 50
// to 114, the next starts at 118, and the last ends at 250, inside kWidth.
constexpr int kColumnX[3] = {50, 118, 186};
constexpr int kEditWidth = 50;
constexpr int kHeadingY = 7;
constexpr int kRowY[2] = {20, 38};
constexpr int kWidth = 256;

// The column must be 0 to 2. The item arrays are constexpr, so a wrong index fails to compile.
// Headings and row labels share one id and can't be told apart by it.
constexpr plat::DialogItemTemplate Heading(const char* axis, int column) {
  return {IDC_S3D_STATIC, "STATIC", axis, {kColumnX[column], kHeadingY, kEditWidth, 9}, kCentred};
}
constexpr plat::DialogItemTemplate RowLabel(const char* text, int row) {
  return {IDC_S3D_STATIC, "STATIC", text, {7, kRowY[row] + 2, 40, 10}, kLabel};
}
constexpr plat::DialogItemTemplate Field(UINT id, int column, int row) {
  return {id, "EDIT", "", {kColumnX[column], kRowY[row], kEditWidth, 12}, kEdit};
}
constexpr plat::DialogItemTemplate Keypad(UINT id, int column, int row) {
  return {id, "BUTTON", "KEYPAD", {kColumnX[column] + kEditWidth + 2, kRowY[row], 12, 12}, kFace};
}
// With Cancel, centred as a pair: 76 to 124 and 132 to 180 leave 76 units on either side of the
// 256.
constexpr plat::DialogItemTemplate Ok(int y) {
  return {IDOK, "BUTTON", "OK", {kWidth / 2 - 52, y, 48, 14}, kButton | BS_DEFPUSHBUTTON};
}
constexpr plat::DialogItemTemplate Cancel(int y) {
  return {IDCANCEL, "BUTTON", "Cancel", {kWidth / 2 + 4, y, 48, 14}, kButton | BS_PUSHBUTTON};
}

constexpr plat::DialogItemTemplate kLocationItems[] = {
    Heading("X", 0),
    Heading("Y", 1),
    Heading("Z", 2),
    RowLabel("center:", 0),
    Field(IDC_S3D_CENTER_X, 0, 0),
    Keypad(IDC_S3D_CENTER_X_KEYPAD, 0, 0),
    Field(IDC_S3D_CENTER_Y, 1, 0),
    Keypad(IDC_S3D_CENTER_Y_KEYPAD, 1, 0),
    Field(IDC_S3D_CENTER_Z, 2, 0),
    Keypad(IDC_S3D_CENTER_Z_KEYPAD, 2, 0),
    RowLabel("rotation:", 1),
    Field(IDC_S3D_ROTATION_X, 0, 1),
    Keypad(IDC_S3D_ROTATION_X_KEYPAD, 0, 1),
    Field(IDC_S3D_ROTATION_Y, 1, 1),
    Keypad(IDC_S3D_ROTATION_Y_KEYPAD, 1, 1),
    Field(IDC_S3D_ROTATION_Z, 2, 1),
    Keypad(IDC_S3D_ROTATION_Z_KEYPAD, 2, 1),
    Ok(60),
    Cancel(60),
};

// Uses the same control ids as the "center:" row of kLocationItems, so an id is unique only within
// its dialog.
constexpr plat::DialogItemTemplate kCenterItems[] = {
    Heading("X", 0),
    Heading("Y", 1),
    Heading("Z", 2),
    RowLabel("center:", 0),
    Field(IDC_S3D_CENTER_X, 0, 0),
    Keypad(IDC_S3D_CENTER_X_KEYPAD, 0, 0),
    Field(IDC_S3D_CENTER_Y, 1, 0),
    Keypad(IDC_S3D_CENTER_Y_KEYPAD, 1, 0),
    Field(IDC_S3D_CENTER_Z, 2, 0),
    Keypad(IDC_S3D_CENTER_Z_KEYPAD, 2, 0),
    Ok(42),
    Cancel(42),
};

constexpr plat::DialogItemTemplate kDirectionItems[] = {
    Heading("X", 0),
    Heading("Y", 1),
    Heading("Z", 2),
    RowLabel("direction:", 0),
    Field(IDC_S3D_DIRECTION_X, 0, 0),
    Keypad(IDC_S3D_DIRECTION_X_KEYPAD, 0, 0),
    Field(IDC_S3D_DIRECTION_Y, 1, 0),
    Keypad(IDC_S3D_DIRECTION_Y_KEYPAD, 1, 0),
    Field(IDC_S3D_DIRECTION_Z, 2, 0),
    Keypad(IDC_S3D_DIRECTION_Z_KEYPAD, 2, 0),
    Ok(42),
    Cancel(42),
};

}  // namespace jack_dlg

// The height is not derived from the items: buttons at 60, 14 high, plus a margin of 7 give 81.
// The one-row dialogs are 18 shorter, one row step.
inline constexpr plat::DialogTemplate kLocationDialog = {IDD_S3D_LOCATION,       nullptr,
                                                         "Object Location",      {0, 0, jack_dlg::kWidth, 81},
                                                         jack_dlg::kStyle,       jack_dlg::kLocationItems,
                                                         std::size(jack_dlg::kLocationItems)};
inline constexpr plat::DialogTemplate kLightCenterDialog = {IDD_S3D_LIGHT_CENTER,  nullptr,
                                                            "Light Center",        {0, 0, jack_dlg::kWidth, 63},
                                                            jack_dlg::kStyle,      jack_dlg::kCenterItems,
                                                            std::size(jack_dlg::kCenterItems)};
inline constexpr plat::DialogTemplate kLightDirectionDialog = {IDD_S3D_LIGHT_DIRECTION, nullptr,
                                                               "Light Direction",       {0, 0, jack_dlg::kWidth, 63},
                                                               jack_dlg::kStyle,        jack_dlg::kDirectionItems,
                                                               std::size(jack_dlg::kDirectionItems)};

}  // namespace scp3d::res
