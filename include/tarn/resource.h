// Resource identifiers of the core library: dialog templates, their controls,
// and string resources. Bitmaps are found by name ("KEYPADU", "KEYPADD").
#pragma once

#include "plat/types.h"

// Property dialogs.
constexpr UINT IDD_TARN_LIGHT_PROPERTIES = 535;

// Keypad dialogs.
constexpr UINT IDD_TARN_FLOAT_KEYPAD = 538;
constexpr UINT IDD_TARN_INT_KEYPAD = 539;
constexpr UINT IDD_TARN_ANGLE_KEYPAD = 540;

// Keypad controls (the same in all three keypads; the digit ids are
// IDC_TARN_KEYPAD_0 + digit). Enter is IDOK, Cancel IDCANCEL, Help IDHELP.
constexpr UINT IDC_TARN_KEYPAD_PROMPT = 1200;
constexpr UINT IDC_TARN_KEYPAD_EDIT = 1201;
constexpr UINT IDC_TARN_KEYPAD_0 = 1210;
constexpr UINT IDC_TARN_KEYPAD_9 = 1219;
constexpr UINT IDC_TARN_KEYPAD_POINT = 1220;
constexpr UINT IDC_TARN_KEYPAD_BACKSPACE = 1221;
constexpr UINT IDC_TARN_KEYPAD_DEGREE = 1222;
constexpr UINT IDC_TARN_KEYPAD_MINUTE = 1223;
constexpr UINT IDC_TARN_KEYPAD_SECOND = 1224;
constexpr UINT IDC_TARN_KEYPAD_CLEAR = 1225;
constexpr UINT IDC_TARN_KEYPAD_SIGN = 1226;
constexpr UINT IDC_TARN_KEYPAD_RADIAN = 1227;
constexpr UINT IDC_TARN_KEYPAD_RESET = 1228;
constexpr UINT IDC_TARN_KEYPAD_DEFAULT = 1229;

// Light properties dialog controls.
constexpr UINT IDC_TARN_LIGHT_NAME = 1131;
constexpr UINT IDC_TARN_LIGHT_TYPE = 1132;
constexpr UINT IDC_TARN_LIGHT_NAME_TEXT = 1134;
constexpr UINT IDC_TARN_LIGHT_TYPE_TEXT = 1135;
constexpr UINT IDC_TARN_LIGHT_RED_SLIDER = 1138;
constexpr UINT IDC_TARN_LIGHT_GREEN_SLIDER = 1139;
constexpr UINT IDC_TARN_LIGHT_BLUE_SLIDER = 1140;
constexpr UINT IDC_TARN_LIGHT_DIMMER_SLIDER = 1141;
constexpr UINT IDC_TARN_LIGHT_RED = 1142;
constexpr UINT IDC_TARN_LIGHT_GREEN = 1143;
constexpr UINT IDC_TARN_LIGHT_DIMMER = 1144;
constexpr UINT IDC_TARN_LIGHT_BLUE = 1145;

// The id of labels and group boxes that no code reaches.
constexpr UINT IDC_TARN_STATIC = 0xFFFF;

// Strings of the number and angle texts and the keypads.
constexpr UINT IDS_TARN_CONVERSION_CAPTION = 50300;
constexpr UINT IDS_TARN_CONVERSION_ERROR = 50301;
constexpr UINT IDS_TARN_UNKNOWN_OUTPUT_TYPE = 50302;
constexpr UINT IDS_TARN_INVALID_ENTRY = 50303;

// Strings of the light and material properties: the names of the light
// types and the refusal of a colour value.
constexpr UINT IDS_TARN_AMBIENT_LIGHT = 50320;
constexpr UINT IDS_TARN_DIRECTIONAL_LIGHT = 50321;
constexpr UINT IDS_TARN_LOCAL_LIGHT = 50322;
constexpr UINT IDS_TARN_SPOT_LIGHT = 50323;
constexpr UINT IDS_TARN_COLOR_RANGE = 50324;
