// Resource identifiers of the core library: dialog templates, their controls,
// and string resources. Bitmaps are found by name ("KEYPADU", "KEYPADD").
#pragma once

#include "plat/types.h"

// Property dialogs.
constexpr UINT IDD_TARN_MATERIAL_PROPERTIES = 534;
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

// Material properties dialog controls: the name (an edit or a static text),
// the face, line, diffuse and specular colours (an edit and a slider for each
// of red, green and blue, and a button that opens the colour chooser), the
// roughness slider, the four face-style check boxes, line weight and point size.
constexpr UINT IDC_TARN_MTL_NAME = 1143;
constexpr UINT IDC_TARN_MTL_NAME_TEXT = 1144;
constexpr UINT IDC_TARN_MTL_FACE_RED = 1173;
constexpr UINT IDC_TARN_MTL_FACE_GREEN = 1145;
constexpr UINT IDC_TARN_MTL_FACE_BLUE = 1146;
constexpr UINT IDC_TARN_MTL_FACE_RED_SLIDER = 1174;
constexpr UINT IDC_TARN_MTL_FACE_GREEN_SLIDER = 1175;
constexpr UINT IDC_TARN_MTL_FACE_BLUE_SLIDER = 1176;
constexpr UINT IDC_TARN_MTL_LINE_RED = 1149;
constexpr UINT IDC_TARN_MTL_LINE_GREEN = 1150;
constexpr UINT IDC_TARN_MTL_LINE_BLUE = 1151;
constexpr UINT IDC_TARN_MTL_LINE_RED_SLIDER = 1141;
constexpr UINT IDC_TARN_MTL_LINE_GREEN_SLIDER = 1147;
constexpr UINT IDC_TARN_MTL_LINE_BLUE_SLIDER = 1148;
constexpr UINT IDC_TARN_MTL_DIFFUSE_RED = 1157;
constexpr UINT IDC_TARN_MTL_DIFFUSE_GREEN = 1158;
constexpr UINT IDC_TARN_MTL_DIFFUSE_BLUE = 1159;
constexpr UINT IDC_TARN_MTL_DIFFUSE_RED_SLIDER = 1154;
constexpr UINT IDC_TARN_MTL_DIFFUSE_GREEN_SLIDER = 1155;
constexpr UINT IDC_TARN_MTL_DIFFUSE_BLUE_SLIDER = 1156;
constexpr UINT IDC_TARN_MTL_SPECULAR_RED = 1163;
constexpr UINT IDC_TARN_MTL_SPECULAR_GREEN = 1164;
constexpr UINT IDC_TARN_MTL_SPECULAR_BLUE = 1165;
constexpr UINT IDC_TARN_MTL_SPECULAR_RED_SLIDER = 1160;
constexpr UINT IDC_TARN_MTL_SPECULAR_GREEN_SLIDER = 1161;
constexpr UINT IDC_TARN_MTL_SPECULAR_BLUE_SLIDER = 1162;
constexpr UINT IDC_TARN_MTL_ROUGHNESS_SLIDER = 1152;
constexpr UINT IDC_TARN_MTL_POINT_SIZE = 1167;
constexpr UINT IDC_TARN_MTL_LINE_WEIGHT = 1168;
constexpr UINT IDC_TARN_MTL_LIGHTED = 1169;
constexpr UINT IDC_TARN_MTL_SMOOTHED = 1170;
constexpr UINT IDC_TARN_MTL_FILLED = 1171;
constexpr UINT IDC_TARN_MTL_EDGED = 1172;
constexpr UINT IDC_TARN_MTL_FACE_CHOOSE = 1177;
constexpr UINT IDC_TARN_MTL_LINE_CHOOSE = 1178;
constexpr UINT IDC_TARN_MTL_DIFFUSE_CHOOSE = 1179;
constexpr UINT IDC_TARN_MTL_SPECULAR_CHOOSE = 1180;
// Camera properties dialog: the template, its controls and its strings.
// Each field has a current and a default instance, each an edit (a drop-down
// list for the iso direction) and a keypad button; eight of the labels change
// with the fields shown.
constexpr UINT IDD_TARN_CAMERA_PROPERTIES = 520;
constexpr UINT IDC_TARN_CAM_PROJECTION = 1022;
constexpr UINT IDC_TARN_CAM_DEFCUR = 1023;
constexpr UINT IDC_TARN_CAM_CURDEF = 1024;
constexpr UINT IDC_TARN_CAM_WIDTH = 1026;
constexpr UINT IDC_TARN_CAM_DEF_WIDTH = 1027;
constexpr UINT IDC_TARN_CAM_WIDTH_KEYPAD = 1028;
constexpr UINT IDC_TARN_CAM_DEF_WIDTH_KEYPAD = 1029;
constexpr UINT IDC_TARN_CAM_RESET_DEFAULT = 1030;
constexpr UINT IDC_TARN_CAM_TARGET_X = 1031;
constexpr UINT IDC_TARN_CAM_TARGET_Y = 1032;
constexpr UINT IDC_TARN_CAM_TARGET_Z = 1033;
constexpr UINT IDC_TARN_CAM_TARGET_X_KEYPAD = 1034;
constexpr UINT IDC_TARN_CAM_TARGET_Y_KEYPAD = 1035;
constexpr UINT IDC_TARN_CAM_TARGET_Z_KEYPAD = 1036;
constexpr UINT IDC_TARN_CAM_DEF_TARGET_X = 1037;
constexpr UINT IDC_TARN_CAM_DEF_TARGET_Y = 1038;
constexpr UINT IDC_TARN_CAM_DEF_TARGET_Z = 1039;
constexpr UINT IDC_TARN_CAM_DEF_TARGET_X_KEYPAD = 1040;
constexpr UINT IDC_TARN_CAM_DEF_TARGET_Y_KEYPAD = 1041;
constexpr UINT IDC_TARN_CAM_DEF_TARGET_Z_KEYPAD = 1042;
constexpr UINT IDC_TARN_CAM_PLAN = 1043;
constexpr UINT IDC_TARN_CAM_DEF_PLAN = 1044;
constexpr UINT IDC_TARN_CAM_DEF_ELEVATION = 1045;
constexpr UINT IDC_TARN_CAM_ELEVATION = 1046;
constexpr UINT IDC_TARN_CAM_PLAN_KEYPAD = 1047;
constexpr UINT IDC_TARN_CAM_ELEVATION_KEYPAD = 1048;
constexpr UINT IDC_TARN_CAM_DEF_PLAN_KEYPAD = 1049;
constexpr UINT IDC_TARN_CAM_DEF_ELEVATION_KEYPAD = 1050;
constexpr UINT IDC_TARN_CAM_EYE = 1051;
constexpr UINT IDC_TARN_CAM_EYE_KEYPAD = 1052;
constexpr UINT IDC_TARN_CAM_DEF_EYE = 1053;
constexpr UINT IDC_TARN_CAM_DEF_EYE_KEYPAD = 1054;
constexpr UINT IDC_TARN_CAM_PLAN_LABEL = 1055;
constexpr UINT IDC_TARN_CAM_ELEVATION_LABEL = 1056;
constexpr UINT IDC_TARN_CAM_EYE_LABEL = 1057;
constexpr UINT IDC_TARN_CAM_OBL_ANGLE = 1058;
constexpr UINT IDC_TARN_CAM_OBL_ANGLE_KEYPAD = 1059;
constexpr UINT IDC_TARN_CAM_OBL_MULT = 1060;
constexpr UINT IDC_TARN_CAM_OBL_MULT_KEYPAD = 1061;
constexpr UINT IDC_TARN_CAM_DEF_OBL_ANGLE = 1062;
constexpr UINT IDC_TARN_CAM_DEF_OBL_ANGLE_KEYPAD = 1063;
constexpr UINT IDC_TARN_CAM_DEF_OBL_MULT = 1064;
constexpr UINT IDC_TARN_CAM_DEF_OBL_MULT_KEYPAD = 1065;
constexpr UINT IDC_TARN_CAM_OBL_ANGLE_LABEL = 1066;
constexpr UINT IDC_TARN_CAM_OBL_MULT_LABEL = 1067;
constexpr UINT IDC_TARN_CAM_ISO_LABEL = 1068;
constexpr UINT IDC_TARN_CAM_ISO = 1069;
constexpr UINT IDC_TARN_CAM_DEF_ISO = 1070;
constexpr UINT IDC_TARN_CAM_SAVE_AS_DOC = 1071;
constexpr UINT IDC_TARN_CAM_VIEW_KIND = 1074;
constexpr UINT IDC_TARN_CAM_ROLL = 1075;
constexpr UINT IDC_TARN_CAM_DEF_ROLL = 1076;
constexpr UINT IDC_TARN_CAM_DEF_ROLL_KEYPAD = 1077;
constexpr UINT IDC_TARN_CAM_ROLL_KEYPAD = 1078;
constexpr UINT IDC_TARN_CAM_ROLL_LABEL = 1079;
constexpr UINT IDC_TARN_CAM_HEIGHT_LABEL = 1080;
constexpr UINT IDC_TARN_CAM_HEIGHT_KEYPAD = 1081;
constexpr UINT IDC_TARN_CAM_DEF_HEIGHT_KEYPAD = 1082;
constexpr UINT IDC_TARN_CAM_HEIGHT = 1083;
constexpr UINT IDC_TARN_CAM_DEF_HEIGHT = 1084;
// Its strings: the eight variable labels, the keypad prompts (current, then
// default, in the order of the fields), the two refusals.
constexpr UINT IDS_TARN_CAM_PLAN_LABEL = 50400;
constexpr UINT IDS_TARN_CAM_ELEVATION_LABEL = 50401;
constexpr UINT IDS_TARN_CAM_ROLL_LABEL = 50402;
constexpr UINT IDS_TARN_CAM_EYE_LABEL = 50403;
constexpr UINT IDS_TARN_CAM_OBL_ANGLE_LABEL = 50404;
constexpr UINT IDS_TARN_CAM_OBL_MULT_LABEL = 50405;
constexpr UINT IDS_TARN_CAM_ISO_LABEL = 50406;
constexpr UINT IDS_TARN_CAM_HEIGHT_LABEL = 50407;
constexpr UINT IDS_TARN_CAM_PROMPT_TARGET_X = 50410;
constexpr UINT IDS_TARN_CAM_PROMPT_TARGET_Y = 50411;
constexpr UINT IDS_TARN_CAM_PROMPT_TARGET_Z = 50412;
constexpr UINT IDS_TARN_CAM_PROMPT_WIDTH = 50413;
constexpr UINT IDS_TARN_CAM_PROMPT_PLAN = 50414;
constexpr UINT IDS_TARN_CAM_PROMPT_ELEVATION = 50415;
constexpr UINT IDS_TARN_CAM_PROMPT_ROLL = 50416;
constexpr UINT IDS_TARN_CAM_PROMPT_EYE = 50417;
constexpr UINT IDS_TARN_CAM_PROMPT_OBL_ANGLE = 50418;
constexpr UINT IDS_TARN_CAM_PROMPT_OBL_MULT = 50419;
constexpr UINT IDS_TARN_CAM_PROMPT_HEIGHT = 50420;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_TARGET_X = 50430;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_TARGET_Y = 50431;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_TARGET_Z = 50432;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_WIDTH = 50433;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_PLAN = 50434;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_ELEVATION = 50435;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_ROLL = 50436;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_EYE = 50437;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_OBL_ANGLE = 50438;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_OBL_MULT = 50439;
constexpr UINT IDS_TARN_CAM_PROMPT_DEF_HEIGHT = 50440;
constexpr UINT IDS_TARN_CAM_WIDTH_RANGE = 50445;
constexpr UINT IDS_TARN_CAM_EYE_RANGE = 50446;

// Grid dialog ("Orthographic Grid"): the template, its controls and strings.
// The plane option check boxes go by plane (xy, xz, yz) and option (major
// lines, minor lines, plane lock, line lock, angle lock).
constexpr UINT IDD_TARN_GRID = 528;
constexpr UINT IDC_TARN_GRID_AXIS = 1097;
constexpr UINT IDC_TARN_GRID_XY_MAJOR = 1098;
constexpr UINT IDC_TARN_GRID_XY_MINOR = 1099;
constexpr UINT IDC_TARN_GRID_PLANES = 1100;
constexpr UINT IDC_TARN_GRID_XY_PLANE_LOCK = 1101;
constexpr UINT IDC_TARN_GRID_XY_LINE_LOCK = 1102;
constexpr UINT IDC_TARN_GRID_XY_ANGLE_LOCK = 1103;
constexpr UINT IDC_TARN_GRID_XZ_MAJOR = 1104;
constexpr UINT IDC_TARN_GRID_SPACING_X = 1105;
constexpr UINT IDC_TARN_GRID_SPACING_X_KEYPAD = 1106;
constexpr UINT IDC_TARN_GRID_YZ_MAJOR = 1107;
constexpr UINT IDC_TARN_GRID_XZ_MINOR = 1108;
constexpr UINT IDC_TARN_GRID_YZ_MINOR = 1109;
constexpr UINT IDC_TARN_GRID_XZ_PLANE_LOCK = 1110;
constexpr UINT IDC_TARN_GRID_YZ_PLANE_LOCK = 1111;
constexpr UINT IDC_TARN_GRID_XZ_LINE_LOCK = 1112;
constexpr UINT IDC_TARN_GRID_YZ_LINE_LOCK = 1113;
constexpr UINT IDC_TARN_GRID_XZ_ANGLE_LOCK = 1114;
constexpr UINT IDC_TARN_GRID_YZ_ANGLE_LOCK = 1115;
constexpr UINT IDC_TARN_GRID_SPACING_Y = 1116;
constexpr UINT IDC_TARN_GRID_SPACING_Z = 1117;
constexpr UINT IDC_TARN_GRID_SPACING_Y_KEYPAD = 1118;
constexpr UINT IDC_TARN_GRID_SPACING_Z_KEYPAD = 1119;
constexpr UINT IDC_TARN_GRID_INCS_X = 1120;
constexpr UINT IDC_TARN_GRID_INCS_X_KEYPAD = 1121;
constexpr UINT IDC_TARN_GRID_INCS_Y = 1122;
constexpr UINT IDC_TARN_GRID_INCS_Z = 1123;
constexpr UINT IDC_TARN_GRID_INCS_Y_KEYPAD = 1124;
constexpr UINT IDC_TARN_GRID_INCS_Z_KEYPAD = 1125;
constexpr UINT IDC_TARN_GRID_ANGLE_STOPS = 1126;
constexpr UINT IDC_TARN_GRID_ANGLE_STOPS_KEYPAD = 1127;
constexpr UINT IDC_TARN_GRID_ANGLE_SENS = 1128;
constexpr UINT IDC_TARN_GRID_ANGLE_SENS_KEYPAD = 1131;
constexpr UINT IDC_TARN_GRID_LOCK_SENS = 1132;
constexpr UINT IDC_TARN_GRID_LOCK_SENS_KEYPAD = 1133;
// Its strings: the refusals and the keypad prompts.
constexpr UINT IDS_TARN_GRID_SPACING_RANGE = 50450;
constexpr UINT IDS_TARN_GRID_INCS_RANGE = 50451;
constexpr UINT IDS_TARN_GRID_INCS_TOO_MANY = 50452;
constexpr UINT IDS_TARN_GRID_ANGLE_STOPS_RANGE = 50453;
constexpr UINT IDS_TARN_GRID_ANGLE_SENS_RANGE = 50454;
constexpr UINT IDS_TARN_GRID_LOCK_SENS_RANGE = 50455;
constexpr UINT IDS_TARN_GRID_PROMPT_SPACING = 50456;
constexpr UINT IDS_TARN_GRID_PROMPT_INCS = 50457;
constexpr UINT IDS_TARN_GRID_PROMPT_LOCK_SENS = 50458;
constexpr UINT IDS_TARN_GRID_PROMPT_ANGLE_STOPS = 50459;
constexpr UINT IDS_TARN_GRID_PROMPT_ANGLE_SENS = 50460;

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
// The camera menu: pop-ups of the camera commands by kind of camera, for
// applications that build their camera menus from it (plat::FindMenu).
constexpr UINT IDR_TARN_CAMERA_MENU = 500;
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
// The name dialog of the database commands New, Copy and Rename: a prompt and
// the name's edit field.
constexpr UINT IDD_TARN_DB_NAME = 541;
constexpr UINT IDC_TARN_DB_NAME_PROMPT = 1257;
constexpr UINT IDC_TARN_DB_NAME_EDIT = 1258;
// The texts of the database commands; %1 is the kind of member ("material",
// "camera", "light", "grid"), %2 a name.
constexpr UINT IDS_TARN_DB_NEW_TITLE = 50334;
constexpr UINT IDS_TARN_DB_COPY_TITLE = 50335;
constexpr UINT IDS_TARN_DB_RENAME_TITLE = 50336;
constexpr UINT IDS_TARN_DB_NEW_PROMPT = 50337;
constexpr UINT IDS_TARN_DB_COPY_PROMPT = 50338;
constexpr UINT IDS_TARN_DB_RENAME_PROMPT = 50339;
constexpr UINT IDS_TARN_DB_NAME_EMPTY = 50340;
constexpr UINT IDS_TARN_DB_NAME_TAKEN = 50341;
constexpr UINT IDS_TARN_DB_DELETE_ASK = 50342;
constexpr UINT IDS_TARN_DB_DELETE_LOCKED = 50343;
constexpr UINT IDS_TARN_DB_DELETE_HELD = 50344;
constexpr UINT IDS_TARN_DB_RENAME_LOCKED = 50345;
constexpr UINT IDS_TARN_DB_KIND_MATERIAL = 50346;
constexpr UINT IDS_TARN_DB_KIND_CAMERA = 50347;
constexpr UINT IDS_TARN_DB_KIND_LIGHT = 50348;
constexpr UINT IDS_TARN_DB_KIND_GRID = 50349;

// The name of the document's own default grid, which a T3D playback can leave out.
constexpr UINT IDS_TARN_DOC_DEFAULT_GRID = 50167;
