// Resource identifiers of the core library: dialog templates, their controls,
// and string resources. Bitmaps are found by name ("KEYPADU", "KEYPADD").
#pragma once

#include "plat/types.h"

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

// Strings of the number and angle texts and the keypads.
constexpr UINT IDS_TARN_CONVERSION_CAPTION = 50300;
constexpr UINT IDS_TARN_CONVERSION_ERROR = 50301;
constexpr UINT IDS_TARN_UNKNOWN_OUTPUT_TYPE = 50302;
constexpr UINT IDS_TARN_INVALID_ENTRY = 50303;
