// Resource identifiers of the support library: its strings (the unit suffixes,
// the messages of the length reader, the tokenizer and the line reader, and
// the texts of the jacks), the "Dimensioning" dialog and the three location
// dialogs of the jacks, with their controls.
#pragma once

#include "plat/types.h"

// Unit suffixes.
constexpr UINT IDS_S3D_INCH = 17;   // "
constexpr UINT IDS_S3D_FOOT = 18;   // '
constexpr UINT IDS_S3D_MILE = 19;   // mi
constexpr UINT IDS_S3D_MM = 20;     // mm
constexpr UINT IDS_S3D_METER = 21;  // m
constexpr UINT IDS_S3D_KM = 22;     // km

// Messages.
constexpr UINT IDS_S3D_CONVERSION_ERROR = 23;
constexpr UINT IDS_S3D_CONVERSION_CAPTION = 24;
constexpr UINT IDS_S3D_TOKENS_EXCEEDED = 25;
constexpr UINT IDS_S3D_LINE_EXCEEDED = 26;

// The jacks: the status of a drag (%1, %2, %3 the three values), the title of
// a spot light's location dialog, the refusal of a zero direction and the
// caption of a direction that cannot be read.
constexpr UINT IDS_S3D_STATUS_CENTER = 27;
constexpr UINT IDS_S3D_STATUS_ROTATION = 28;
constexpr UINT IDS_S3D_LIGHT_LOCATION = 29;
constexpr UINT IDS_S3D_DIRECTION_TOO_SMALL = 30;
constexpr UINT IDS_S3D_FLOAT_CONVERSION_CAPTION = 31;
// The keypad titles of the location dialogs' fields.
constexpr UINT IDS_S3D_KEYPAD_CENTER_X = 32;
constexpr UINT IDS_S3D_KEYPAD_CENTER_Y = 33;
constexpr UINT IDS_S3D_KEYPAD_CENTER_Z = 34;
constexpr UINT IDS_S3D_KEYPAD_ROTATION_X = 35;
constexpr UINT IDS_S3D_KEYPAD_ROTATION_Y = 36;
constexpr UINT IDS_S3D_KEYPAD_ROTATION_Z = 37;
constexpr UINT IDS_S3D_KEYPAD_DIRECTION_X = 38;
constexpr UINT IDS_S3D_KEYPAD_DIRECTION_Y = 39;
constexpr UINT IDS_S3D_KEYPAD_DIRECTION_Z = 40;

// The "Dimensioning" dialog.
constexpr UINT IDD_S3D_DIMENSIONING = 3100;
constexpr UINT IDC_S3D_LINEAR_LABEL = 3101;
constexpr UINT IDC_S3D_LINEAR_UNITS = 3102;
constexpr UINT IDC_S3D_LINEAR_PLACES_LABEL = 3103;
constexpr UINT IDC_S3D_LINEAR_PLACES = 3104;
constexpr UINT IDC_S3D_ANGLE_LABEL = 3105;
constexpr UINT IDC_S3D_ANGLE_TYPE = 3106;
constexpr UINT IDC_S3D_ANGLE_PLACES_LABEL = 3107;
constexpr UINT IDC_S3D_ANGLE_PLACES = 3108;

// The location dialogs of the jacks: "Object Location" (centre and rotation),
// "Light Center" (centre) and "Light Direction" (direction). Each field is an
// edit with a keypad button beside it.
constexpr UINT IDD_S3D_LOCATION = 3110;
constexpr UINT IDD_S3D_LIGHT_CENTER = 3111;
constexpr UINT IDD_S3D_LIGHT_DIRECTION = 3112;
constexpr UINT IDC_S3D_STATIC = 0xFFFF;
constexpr UINT IDC_S3D_CENTER_X = 3120;
constexpr UINT IDC_S3D_CENTER_Y = 3121;
constexpr UINT IDC_S3D_CENTER_Z = 3122;
constexpr UINT IDC_S3D_ROTATION_X = 3123;
constexpr UINT IDC_S3D_ROTATION_Y = 3124;
constexpr UINT IDC_S3D_ROTATION_Z = 3125;
constexpr UINT IDC_S3D_DIRECTION_X = 3126;
constexpr UINT IDC_S3D_DIRECTION_Y = 3127;
constexpr UINT IDC_S3D_DIRECTION_Z = 3128;
constexpr UINT IDC_S3D_CENTER_X_KEYPAD = 3130;
constexpr UINT IDC_S3D_CENTER_Y_KEYPAD = 3131;
constexpr UINT IDC_S3D_CENTER_Z_KEYPAD = 3132;
constexpr UINT IDC_S3D_ROTATION_X_KEYPAD = 3133;
constexpr UINT IDC_S3D_ROTATION_Y_KEYPAD = 3134;
constexpr UINT IDC_S3D_ROTATION_Z_KEYPAD = 3135;
constexpr UINT IDC_S3D_DIRECTION_X_KEYPAD = 3136;
constexpr UINT IDC_S3D_DIRECTION_Y_KEYPAD = 3137;
constexpr UINT IDC_S3D_DIRECTION_Z_KEYPAD = 3138;
