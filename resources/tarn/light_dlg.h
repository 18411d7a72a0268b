// The dialog template "Light Properties": the light's name (an edit or a
// static text), its type (a drop-down list or a static text), its colour in
// the group "light color" and its dimmer in the group "dimmer", each value an
// edit field with a slider beside it; OK, Cancel and Help. The library's table
// of dialog templates lists it.
#pragma once

#include <iterator>

#include "plat/module.h"
#include "plat/uidefs.h"
#include "tarn/resource.h"

namespace tarn::res {
namespace light_dlg {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kSlider = kChild | WS_TABSTOP | TBS_HORZ;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;

constexpr plat::DialogItemTemplate kItems[] = {
    {IDC_TARN_STATIC, "STATIC", "Name:", {7, 9, 30, 10}, kLabel},
    {IDC_TARN_LIGHT_NAME, "EDIT", "", {40, 7, 120, 12}, kEdit},
    {IDC_TARN_LIGHT_NAME_TEXT, "STATIC", "", {40, 9, 120, 10}, kLabel},
    {IDC_TARN_STATIC, "STATIC", "Type:", {7, 26, 30, 10}, kLabel},
    {IDC_TARN_LIGHT_TYPE, "COMBOBOX", "", {40, 24, 120, 60}, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {IDC_TARN_LIGHT_TYPE_TEXT, "STATIC", "", {40, 26, 120, 10}, kLabel},
    {IDC_TARN_STATIC, "BUTTON", "light color", {7, 42, 216, 62}, kChild | BS_GROUPBOX},
    {IDC_TARN_STATIC, "STATIC", "R", {14, 57, 8, 10}, kLabel},
    {IDC_TARN_LIGHT_RED, "EDIT", "", {24, 55, 32, 12}, kEdit},
    {IDC_TARN_LIGHT_RED_SLIDER, TRACKBAR_CLASS, "", {60, 55, 156, 12}, kSlider},
    {IDC_TARN_STATIC, "STATIC", "G", {14, 72, 8, 10}, kLabel},
    {IDC_TARN_LIGHT_GREEN, "EDIT", "", {24, 70, 32, 12}, kEdit},
    {IDC_TARN_LIGHT_GREEN_SLIDER, TRACKBAR_CLASS, "", {60, 70, 156, 12}, kSlider},
    {IDC_TARN_STATIC, "STATIC", "B", {14, 87, 8, 10}, kLabel},
    {IDC_TARN_LIGHT_BLUE, "EDIT", "", {24, 85, 32, 12}, kEdit},
    {IDC_TARN_LIGHT_BLUE_SLIDER, TRACKBAR_CLASS, "", {60, 85, 156, 12}, kSlider},
    {IDC_TARN_STATIC, "BUTTON", "dimmer", {7, 108, 216, 26}, kChild | BS_GROUPBOX},
    {IDC_TARN_LIGHT_DIMMER, "EDIT", "", {24, 118, 32, 12}, kEdit},
    {IDC_TARN_LIGHT_DIMMER_SLIDER, TRACKBAR_CLASS, "", {60, 118, 156, 12}, kSlider},
    {IDOK, "BUTTON", "OK", {63, 140, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", {118, 140, 50, 14}, kButton},
    {IDHELP, "BUTTON", "Help", {173, 140, 50, 14}, kButton},
};

}  // namespace light_dlg

inline constexpr plat::DialogTemplate kLightPropertiesDialog = {IDD_TARN_LIGHT_PROPERTIES,
                                                                nullptr,
                                                                "Light Properties",
                                                                {0, 0, 230, 161},
                                                                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                                light_dlg::kItems,
                                                                std::size(light_dlg::kItems)};

}  // namespace tarn::res
