// Resource identifiers of the support library: its strings (the unit suffixes
// and the messages of the length reader, the tokenizer and the line reader),
// and the "Dimensioning" dialog with its controls.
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
