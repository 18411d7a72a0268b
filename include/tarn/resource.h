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

// Frame support: the camera toolbar bitmap (13 button slots), its commands,
// the two status panes, the update-rate dialog and its controls.
constexpr UINT IDB_TARN_CAMERA_TOOLBAR = 501;
constexpr UINT ID_TARN_CAM_TRANSLATE = 50000;
constexpr UINT ID_TARN_CAM_ZOOM = 50001;
constexpr UINT ID_TARN_CAM_RESET = 50002;
constexpr UINT ID_TARN_GRID_DIALOG = 50003;
constexpr UINT ID_TARN_CAM_DIALOG = 50004;
constexpr UINT ID_TARN_CAM_ROTATE = 50005;
constexpr UINT ID_TARN_CAM_ORBIT = 50006;
constexpr UINT ID_TARN_CAM_APPROACH = 50007;
constexpr UINT ID_TARN_CAM_WALK = 50009;
constexpr UINT ID_TARN_CAM_AIM = 50010;
constexpr UINT ID_TARN_PROJECTION_PANE = 50011;
constexpr UINT ID_TARN_CAM_LEFT_MOUSE = 50012;
constexpr UINT ID_TARN_MOVETYPE_PANE = 50013;
constexpr UINT IDD_TARN_UPDATE_RATE = 537;
constexpr UINT IDC_TARN_UPDATE_MIN = 1240;
constexpr UINT IDC_TARN_UPDATE_MIN_KEYPAD = 1241;
constexpr UINT IDC_TARN_UPDATE_MAX = 1242;
constexpr UINT IDC_TARN_UPDATE_MAX_KEYPAD = 1243;

// Strings of the device factory and the update-rate dialog.
constexpr UINT IDS_TARN_NO_WINDOW_DEVICE = 50116;
// The view's window device could be made but not attached.
constexpr UINT IDS_TARN_DEVICE_SETUP = 50119;
constexpr UINT IDS_TARN_UPDATE_MIN_LOW = 50310;
constexpr UINT IDS_TARN_UPDATE_MIN_HIGH = 50311;
constexpr UINT IDS_TARN_UPDATE_MAX_LOW = 50312;
constexpr UINT IDS_TARN_UPDATE_MAX_HIGH = 50313;
constexpr UINT IDS_TARN_UPDATE_MIN_PROMPT = 50314;
constexpr UINT IDS_TARN_UPDATE_MAX_PROMPT = 50315;

// The render environment: the names of its default materials, and the four
// database dialogs with their controls (the same ids in all four).
constexpr UINT IDS_TARN_MTL_AXIS = 50330;
constexpr UINT IDS_TARN_MTL_GRID_MAJOR = 50331;
constexpr UINT IDS_TARN_MTL_GRID_MINOR = 50332;
constexpr UINT IDS_TARN_MTL_DEFAULT = 50333;
constexpr UINT IDD_TARN_MATERIAL_DB = 529;
constexpr UINT IDD_TARN_LIGHT_DB = 530;
constexpr UINT IDD_TARN_CAMERA_DB = 531;
constexpr UINT IDD_TARN_GRID_DB = 532;
constexpr UINT IDC_TARN_DB_LABEL = 1250;
constexpr UINT IDC_TARN_DB_LIST = 1251;
constexpr UINT IDC_TARN_DB_OPEN = 1252;
constexpr UINT IDC_TARN_DB_NEW = 1253;
constexpr UINT IDC_TARN_DB_COPY = 1254;
constexpr UINT IDC_TARN_DB_DELETE = 1255;
constexpr UINT IDC_TARN_DB_RENAME = 1256;

// The name of the document's own default grid, which a T3D playback can leave out.
constexpr UINT IDS_TARN_DOC_DEFAULT_GRID = 50167;
