// Angle and number texts and their dialog exchange. The writers use the
// display settings of TarnConfig (angle type, angle places, float places) and
// return a text from a ring of six static buffers per writer: a text stays
// valid until six more texts of the same writer are written. The buffers hold
// every value a float can take with up to 9 places; the places used are
// limited to 9 (the most the settings' setters allow).
//
// The readers show a message box ("Possible conversion error converting <%1>
// to <%2>", caption "Dimension Conversion Info", information icon) over the
// main window when a text cannot be read, and leave the value at what was read.
// The angle members of CAngle (Format, operator char*, operator= from a text,
// DDX) are declared in tarn/geometry.h and defined with these texts.
#pragma once

#include <cstddef>

#include "plat/types.h"
#include "tarn/export.h"
#include "tarn/geometry.h"

class CDataExchange;

using TarnFloatOut = char const* (*)(float);
using TarnFloatIn = int (*)(float&, char const*, char const* (*)(float));

// The number with the configured float places ("%.3f" by default).
TARN_API char const* FloatOut(float value);
// Reads a number: blanks, an optional '-', digits, an optional '.' and digits
// (no exponent, no '+'); 1 on success. `format` writes the value in the message.
TARN_API int FloatIn(float& value, char const* text, char const* (*format)(float));
// Exchange through a reader and a writer; a bad text fails the exchange.
TARN_API void DDX_Float(CDataExchange* dx, UINT id, float& value,
                        int (*in)(float&, char const*, char const* (*)(float)), char const* (*out)(float));
// Exchange with exactly three decimals; a text that is not a plain number
// fails the exchange without a message (the field keeps its text).
TARN_API void DDX_Float3(CDataExchange* dx, UINT id, float& value);
// Exchange of an angle that never fails the exchange (a bad text shows the
// reader's message and the exchange goes on with the value read).
TARN_API void DDX_Text(CDataExchange* dx, int id, CAngle& angle);

namespace tarn {
inline constexpr int kTextBuffers = 6;
inline constexpr std::size_t kTextBufferSize = 64;
inline constexpr int kMaxTextPlaces = 9;

// The angle writer: `degrees` in display type `type` (0 or -1: the configured
// one); an unknown type shows the "INTERNAL ERROR" message naming `caller` and
// falls back to decimal degrees.
TARN_API char* AngleText(float degrees, short type, const char* caller);
// The angle reader: true when the whole text was read; *degrees takes what was
// read either way.
TARN_API bool ReadAngle(const char* text, float* degrees, const char* caller);
}  // namespace tarn
