// The units of lengths shared by the length writer and reader: the
// single-precision factors, the unit suffixes from the string table, the
// whole-and-fraction separator, and the decimal places of shown lengths.
#pragma once

#include "plat/types.h"

namespace scp3d {

// Metres per unit, in single precision. The inch and the foot are
// deliberately not the exact 0.0254 and 0.3048: texts keep the values they
// have always stood for.
inline constexpr float kMetresPerInch = 0.0254001f;
inline constexpr float kMetresPerFoot = 0.304801f;
inline constexpr float kMetresPerMile = 1609.35f;
inline constexpr float kMetresPerMillimetre = 0.001f;
inline constexpr float kMetresPerCentimetre = 0.01f;
inline constexpr float kMetresPerKilometre = 1000.0f;

// Between whole inches and their fraction ("5·3/8"): U+00B7 in UTF-8.
inline constexpr char kSeparator[] = "\xC2\xB7";
inline constexpr int kSeparatorLength = 2;

// The most decimal places a shown length takes (the most the settings'
// setters allow); the writer's buffers are sized for it.
inline constexpr int kMaxPlaces = 9;

// Metres per unit of the default units `units` as typed without a suffix:
// inches for 1 and 2, feet for 3 to 5, and 1 (metres) for values outside 1..9.
float InputFactor(int units);

// The text of a string resource of the library, "" when it is missing. The
// text is the resource's own: nothing is allocated.
const char* LibraryString(UINT id);

// The decimal places of shown lengths: TarnConfig's float places, at most
// kMaxPlaces.
int LengthPlaces();

}  // namespace scp3d
