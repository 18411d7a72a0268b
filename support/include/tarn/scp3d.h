// The support library of the sample viewer: lengths shown and typed in the
// user's units (S3dLinearOut, S3dLinearIn, their dialog exchange and keypad),
// the "Dimensioning" dialog that chooses the units and the display of angles,
// a line tokenizer and a line reader for archives, the decomposition of a
// rotation into three angles, and the corner and face tables of a box.
//
// Lengths are metres everywhere; only their texts use the chosen units. The
// length functions have the shapes of the document's length hooks, so an
// application can install them there.
#pragma once

#include "plat/types.h"
#include "tarn/geometry.h"
#include "tarn/scp3d_export.h"

class CArchive;
class CDataExchange;
class CString;

// The units of lengths shown and typed (the values of S3dDefaultUnits).
enum S3dUnits : int {
  s3dDecimalInches = 1,        // 12.500"
  s3dFractionalInches = 2,     // 12·1/2"
  s3dDecimalFeetInches = 3,    // 1'0.500"
  s3dFractionalFeetInches = 4, // 1'0·1/2"
  s3dDecimalFeet = 5,          // 1.042'
  s3dMiles = 6,                // 0.000mi
  s3dMillimeters = 7,          // 317.500mm
  s3dMeters = 8,               // 0.318m
  s3dKilometers = 9,           // 0.000km
};

using S3dLinearOutFn = char const* (*)(float);
using S3dLinearInFn = int (*)(float&, char const*, char const* (*)(float));
using S3dLinearValidateFn = int (*)(float const*, CString&, char const* (*)(float));

// The default units, 1 to 9; 8 (metres) each time the library is loaded. A
// value outside 1..9 is a caller error that is still stored: lengths are then
// written as empty texts and unsuffixed input is taken as metres.
SCP3D_API void S3dDefaultUnits(int units);
SCP3D_API int S3dDefaultUnits();

// The length in the default units, with TarnConfig's float places (at most 9)
// for the decimal forms and sixteenths, reduced, for the fractional ones. The
// text lives in one of six static buffers used in turn: it stays valid until
// six more lengths are written. A negative length shows one minus sign in
// front of the first number; a fractional form that rounds to zero shows none.
// Inches are rounded on their own, so a length just below a whole number of
// feet can show 12 inches.
SCP3D_API char const* S3dLinearOut(float metres);

// Reads a length: a number with an optional whole-and-fraction part ("5·3/8",
// "5-3/8") or a plain fraction ("3/8"), and a unit: " (inches), ' (feet, with
// an optional inches part: 5'6", 5'6.5", 5'6·1/2", 5'3/4"), cm, m, mm, km, mi
// (or mil, mile). A text without a unit is in the default units; an empty
// text is 0. Returns 1; or, when the text cannot be read or its length is
// beyond the float range, shows the message "Possible error converting <text>
// to <length>" and returns 0, `metres` keeping what was read. `format` is not
// used: the message shows the length with S3dLinearOut. What S3dLinearOut
// writes of a finite length reads back.
SCP3D_API int S3dLinearIn(float& metres, char const* text, char const* (*format)(float));

// The float keypad of the core library, given these five arguments unchanged:
// it shows and reads plain metres. `value` must not be null (a caller error:
// IDCANCEL at once). Returns IDOK or IDCANCEL.
SCP3D_API int S3dLinearKeypad(float* value, char const* title, float* reset, float* defaultValue,
                              S3dLinearValidateFn validate);

// Exchange of an edit field that holds a length. Showing: the field gets
// out(value). Reading: ok = in(value, text, out), the field is rewritten with
// out(value), and a refused text fails the exchange (the dialog stays open on
// the field). Null hooks stand for S3dLinearIn and S3dLinearOut.
SCP3D_API void S3dLinearDDX(CDataExchange* dx, UINT id, float& value, S3dLinearInFn in, S3dLinearOutFn out);

// The "Dimensioning" dialog: the default units, TarnConfig's float places,
// angle type and angle places, each chosen from a list. OK applies the four in
// this order; Cancel changes nothing.
SCP3D_API void S3dLinearDialogue();

// Splits a line in place into tokens separated by blanks and tabs; a token in
// double quotes may hold blanks. A line that starts with '#' is a comment. The
// line ends at NUL, '\n' or '\r'. Returns the number of tokens stored in
// `tokens`; when the line holds more than `max` (at least 1), a message box
// says the input was truncated and `max` is returned.
SCP3D_API int S3dParse(char* line, char** tokens, int max);

// Reads one text line from a loading archive into `buffer` of `size` bytes:
// '\n' ends the line and is not stored, '\r' is dropped; the buffer is always
// terminated. TRUE when a whole line was read. FALSE at the end of the data
// (the buffer holds what was read of an unfinished last line), when the
// archive fails, and when the line does not fit: then a message box says so,
// the buffer holds the first size - 1 characters and the archive stands after
// them (so a buffer of one byte reads only empty lines).
SCP3D_API BOOL S3dGetString(CArchive& ar, char* buffer, int size);

// The angles x, y, z in degrees with m == identity, Rotate(0, x), Rotate(1, y),
// Rotate(2, z); y in -90..90. When y is a quarter turn either way (gimbal
// lock) z is 0 and x carries the whole turn about the remaining axis.
SCP3D_API void S3dDecomposeRotation(CXfm4x4f const& m, float& x, float& y, float& z);

// The eight corners of the box minmax[0] (minimum) .. minmax[1] (maximum), and
// four faces whose four corners, drawn as open polylines, cover the box's
// twelve edges once each. Corner k takes x from the maximum for k = 1, 3, 5, 7,
// y for k = 4..7, z for k = 2..5. The faces point into `corners`: 4 2 3 5,
// 2 0 1 3, 0 6 7 1, 6 4 5 7.
SCP3D_API void S3dBuildMinMax(CPoint3f corners[8], CPoint3f* faces[4][4], CPoint3f const minmax[2]);
