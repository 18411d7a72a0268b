// The dialog template "Material Properties": the material's name (an edit or a
// static text); the group "draw properties" with the face and line colours,
// the face-style check boxes in the group "Faces", line weight and point
// size; the group "lighted properties" with the diffuse and specular colours
// and the roughness slider between "smooth" and "rough"; OK, Cancel and Help.
// Each colour is a group of three rows (label, edit with three decimals,
// slider) and a button that opens the colour chooser.
#include "tables.h"

#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kSlider = kChild | WS_TABSTOP | TBS_HORZ;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;

// One colour group at (x, y): its box, three rows of label, edit and slider,
// and the chooser button.
#define TARN_COLOUR_GROUP(title, x, y, red, green, blue, redSlider, greenSlider, blueSlider, choose) \
  {IDC_TARN_STATIC, "BUTTON", title, {x, y, 138, 74}, kGroup},                                       \
      {IDC_TARN_STATIC, "STATIC", "R", {(x) + 6, (y) + 14, 8, 10}, kLabel},                          \
      {red, "EDIT", "", {(x) + 16, (y) + 12, 30, 12}, kEdit},                                        \
      {redSlider, TRACKBAR_CLASS, "", {(x) + 50, (y) + 12, 82, 12}, kSlider},                        \
      {IDC_TARN_STATIC, "STATIC", "G", {(x) + 6, (y) + 28, 8, 10}, kLabel},                          \
      {green, "EDIT", "", {(x) + 16, (y) + 26, 30, 12}, kEdit},                                      \
      {greenSlider, TRACKBAR_CLASS, "", {(x) + 50, (y) + 26, 82, 12}, kSlider},                      \
      {IDC_TARN_STATIC, "STATIC", "B", {(x) + 6, (y) + 42, 8, 10}, kLabel},                          \
      {blue, "EDIT", "", {(x) + 16, (y) + 40, 30, 12}, kEdit},                                       \
      {blueSlider, TRACKBAR_CLASS, "", {(x) + 50, (y) + 40, 82, 12}, kSlider},                       \
      {choose, "BUTTON", "Color...", {(x) + 82, (y) + 56, 50, 14}, kButton}

constexpr plat::DialogItemTemplate kItems[] = {
    {IDC_TARN_STATIC, "STATIC", "Name:", {7, 9, 30, 10}, kLabel},
    {IDC_TARN_MTL_NAME, "EDIT", "", {40, 7, 150, 12}, kEdit},
    {IDC_TARN_MTL_NAME_TEXT, "STATIC", "", {40, 9, 150, 10}, kLabel},

    {IDC_TARN_STATIC, "BUTTON", "draw properties", {7, 24, 296, 140}, kGroup},
    TARN_COLOUR_GROUP("face color", 14, 35, IDC_TARN_MTL_FACE_RED, IDC_TARN_MTL_FACE_GREEN, IDC_TARN_MTL_FACE_BLUE,
                      IDC_TARN_MTL_FACE_RED_SLIDER, IDC_TARN_MTL_FACE_GREEN_SLIDER, IDC_TARN_MTL_FACE_BLUE_SLIDER,
                      IDC_TARN_MTL_FACE_CHOOSE),
    TARN_COLOUR_GROUP("line color", 158, 35, IDC_TARN_MTL_LINE_RED, IDC_TARN_MTL_LINE_GREEN, IDC_TARN_MTL_LINE_BLUE,
                      IDC_TARN_MTL_LINE_RED_SLIDER, IDC_TARN_MTL_LINE_GREEN_SLIDER, IDC_TARN_MTL_LINE_BLUE_SLIDER,
                      IDC_TARN_MTL_LINE_CHOOSE),
    {IDC_TARN_STATIC, "BUTTON", "Faces", {14, 113, 138, 44}, kGroup},
    {IDC_TARN_MTL_LIGHTED, "BUTTON", "Lighted", {20, 124, 55, 10}, kCheck},
    {IDC_TARN_MTL_SMOOTHED, "BUTTON", "Smoothed", {80, 124, 60, 10}, kCheck},
    {IDC_TARN_MTL_FILLED, "BUTTON", "Filled", {20, 139, 55, 10}, kCheck},
    {IDC_TARN_MTL_EDGED, "BUTTON", "Edged", {80, 139, 60, 10}, kCheck},
    {IDC_TARN_STATIC, "STATIC", "line weight:", {158, 120, 50, 10}, kLabel},
    {IDC_TARN_MTL_LINE_WEIGHT, "EDIT", "", {212, 118, 40, 12}, kEdit},
    {IDC_TARN_STATIC, "STATIC", "Point Size:", {158, 138, 50, 10}, kLabel},
    {IDC_TARN_MTL_POINT_SIZE, "EDIT", "", {212, 136, 40, 12}, kEdit},

    {IDC_TARN_STATIC, "BUTTON", "lighted properties", {7, 168, 296, 112}, kGroup},
    TARN_COLOUR_GROUP("diffuse color", 14, 179, IDC_TARN_MTL_DIFFUSE_RED, IDC_TARN_MTL_DIFFUSE_GREEN,
                      IDC_TARN_MTL_DIFFUSE_BLUE, IDC_TARN_MTL_DIFFUSE_RED_SLIDER, IDC_TARN_MTL_DIFFUSE_GREEN_SLIDER,
                      IDC_TARN_MTL_DIFFUSE_BLUE_SLIDER, IDC_TARN_MTL_DIFFUSE_CHOOSE),
    TARN_COLOUR_GROUP("specular color", 158, 179, IDC_TARN_MTL_SPECULAR_RED, IDC_TARN_MTL_SPECULAR_GREEN,
                      IDC_TARN_MTL_SPECULAR_BLUE, IDC_TARN_MTL_SPECULAR_RED_SLIDER,
                      IDC_TARN_MTL_SPECULAR_GREEN_SLIDER, IDC_TARN_MTL_SPECULAR_BLUE_SLIDER,
                      IDC_TARN_MTL_SPECULAR_CHOOSE),
    {IDC_TARN_STATIC, "STATIC", "smooth", {14, 261, 30, 10}, kLabel},
    {IDC_TARN_MTL_ROUGHNESS_SLIDER, TRACKBAR_CLASS, "", {46, 259, 218, 12}, kSlider},
    {IDC_TARN_STATIC, "STATIC", "rough", {268, 261, 30, 10}, kLabel},

    {IDOK, "BUTTON", "OK", {143, 287, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {198, 287, 50, 14}, kButton},
    {IDHELP, "BUTTON", "Help", {253, 287, 50, 14}, kButton},
};

#undef TARN_COLOUR_GROUP

}  // namespace

const plat::DialogTemplate kMaterialDialogs[] = {
    {IDD_TARN_MATERIAL_PROPERTIES, nullptr, "Material Properties", {0, 0, 310, 308},
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, kItems, std::size(kItems)},
};
const std::size_t kMaterialDialogCount = std::size(kMaterialDialogs);

}  // namespace tarn::res
