// The angle and number texts: the writers with their rings of buffers, the
// readers with their messages, the dialog exchanges, and the text members of
// CAngle.
#include "tarn/texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "tarn/config.h"
#include "tarn/resource.h"

namespace {

// Turns floats and angles into text and back, with angles held in degrees throughout. Writers
// format into the next buffer of a ring and return a pointer into it. Readers let strtof take the
// value, then walk the same characters themselves to find the unit and anything left over;
// unreadable text brings up a message and a failure result. The dialog exchanges and CAngle's
// members are built on these two halves, and the default type and number of places come from
// TarnConfig.
constexpr char kDegreeSign[] = "\xC2\xB0";  // U+00B0 in UTF-8

// The writers' buffers. The longest text is a float of 39 integer digits with
// a sign, a point, 9 places and the degree sign: 52 bytes and the terminator.
static_assert(tarn::kTextBufferSize >= 1 + 39 + 1 + tarn::kMaxTextPlaces + 2 + 1);

// Lets several texts be in use at once without the caller freeing them. A text stays intact until
// kTextBuffers further calls on the same ring have come round to its buffer, so one that is needed
// longer has to be copied.
class TextRing {
 public:
  char* Next() {
    if (++counter_ >= tarn::kTextBuffers) counter_ = 0;
    return buffers_[counter_];
  }

 private:
  char buffers_[tarn::kTextBuffers][tarn::kTextBufferSize] = {};
  WORD counter_ = 0;
};

// Angles and floats have separate rings, so writing one kind does not use up the buffers of the
// other.
TextRing& AngleRing() {
  static TextRing ring;
  return ring;
}

TextRing& FloatRing() {
  static TextRing ring;
  return ring;
}

// TarnConfig is null before the library attaches and after it detaches; type 2, two angle places
// and three float places apply then.
short ConfiguredAngleType() { return TarnConfig ? TarnConfig->AngleType() : 2; }
// The cap keeps a configured number of places within the buffer size asserted above.
int LimitedPlaces(WORD places) { return std::min<int>(places, tarn::kMaxTextPlaces); }
int AnglePlaces() { return TarnConfig ? LimitedPlaces(TarnConfig->AnglePlaces()) : 2; }
int FloatPlaces() { return TarnConfig ? LimitedPlaces(TarnConfig->FloatPlaces()) : 3; }

CString Resource(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void ShowConversionInfo(const CString& text) {
  plat::MainWindowMessageBox(text, Resource(IDS_TARN_CONVERSION_CAPTION), MB_OK | MB_ICONINFORMATION);
}

void ShowConversionError(const char* text, const char* shown) {
  CString message;
  message.FormatMessage(Resource(IDS_TARN_CONVERSION_ERROR), text, shown);
  ShowConversionInfo(message);
}

// Degrees, minutes and seconds, each truncated; the sign is carried by the
// whole degrees.
void WriteDms(char* buffer, float v) {
  const double a = std::fabs(static_cast<double>(v));
  // An infinity or NaN is passed through as the degrees with 0 minutes and seconds, because
  // converting it to int is undefined.
  double degrees = std::isfinite(a) ? std::floor(a) : a;
  int minutes = 0;
  int seconds = 0;
  if (std::isfinite(a)) {
    // For -10.2578125 the degrees are 10 and m is 15.46875, which gives 15 minutes and 28 seconds
    // (28.125 truncated), written as -10°15'28".
    const double m = (a - degrees) * 60.0;
    minutes = static_cast<int>(m);
    seconds = static_cast<int>((m - minutes) * 60.0);
  }
  if (v < 0) degrees = -degrees;
  if (degrees == 0) degrees = 0;  // never "-0"
  std::snprintf(buffer, tarn::kTextBufferSize, "%.0f%s%d'%d\"", degrees, kDegreeSign, minutes, seconds);
}

void WriteDegrees(char* buffer, float v, int places) {
  std::snprintf(buffer, tarn::kTextBufferSize, "%.*f%s", places, static_cast<double>(v), kDegreeSign);
}

// Stops at the terminator at the latest. The cast keeps the bytes of the degree sign from reaching
// isdigit as negative values.
const char* SkipDigits(const char* p) {
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// A number as "%f" reads it at p (0 when there is none); p does not move.
double NumberAt(const char* p) {
  char* end = nullptr;
  const float v = std::strtof(p, &end);
  return end == p ? 0.0 : static_cast<double>(v);
}

// The second byte is looked at only when the first one matches, so the test does not read past the
// terminator.
bool IsDegreeSign(const char* p) { return p[0] == kDegreeSign[0] && p[1] == kDegreeSign[1]; }

HWND FieldText(CDataExchange* dx, int id, CString* text) {
  HWND field = dx->PrepareEditCtrl(id);
  if (field && text) *text = ::GetWindowText(field);
  return field;
}

// Sets a field's text when it differs (no change notice for an unchanged text).
void SetFieldText(HWND field, const char* text) {
  if (::GetWindowText(field) != text) ::SetWindowText(field, text);
}

}  // namespace

namespace tarn {

char* AngleText(float degrees, short type, const char* caller) {
  char* buffer = AngleRing().Next();
  // 0 and -1 both ask for the configured type.
  if (type == 0 || type == -1) type = ConfiguredAngleType();
  const int places = AnglePlaces();
  switch (type) {
    case CAngle::radians:
      // Radians carry no unit sign: 180 degrees with two places gives "3.14".
      std::snprintf(buffer, kTextBufferSize, "%.*f", places, static_cast<double>(degrees) * kRadiansPerDegree);
      break;
    case CAngle::degrees:
      WriteDegrees(buffer, degrees, places);
      break;
    case CAngle::dms:
      WriteDms(buffer, degrees);
      break;
    default: {
      CString message;
      // An unknown type is reported with the caller's name, and the angle is still written, in
      // degrees, so the caller always gets a text.
      message.FormatMessage(Resource(IDS_TARN_UNKNOWN_OUTPUT_TYPE), caller ? caller : "");
      ShowConversionInfo(message);
      WriteDegrees(buffer, degrees, places);
      break;
    }
  }
  return buffer;
}

bool ReadAngle(const char* text, float* result, const char* caller) {
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t') ++p;
  double v = 0;
  char* end = nullptr;
  // strtof supplies the value, but its end pointer is used only to tell whether there was a
  // number. The walk below passes over plain digits and one point, so in "1e3" or "0x10" it stops
  // at the letter and the text is refused.
  const float number = std::strtof(p, &end);
  if (end != p) v = number;
  // The sign of the whole text, also for "-0°30'" (a negative zero).
  const bool negative = end != p && std::signbit(number);
  if (negative) ++p;
  // Covers a '-' that no number follows: a lone "-" reads as 0, as an empty text does.
  if (*p == '-') ++p;
  p = SkipDigits(p);
  if (*p == '.') ++p;
  p = SkipDigits(p);
  // Minutes and seconds are typed without a sign, so they take the sign of the whole: "-1°30'"
  // becomes -1 - 0.5 = -1.5.
  const double sign = negative ? -1.0 : 1.0;

  bool error = false;
  if (*p == '\0') {
    // A bare number follows the configured type; for every type but radians it is taken as
    // degrees.
    if (ConfiguredAngleType() == CAngle::radians) v *= kDegreesPerRadian;
  } else if (*p == '"') {
    v /= 3600.0;
    p = SkipDigits(p + 1);
    if (*p == '"') ++p;
  } else if (*p == '\'') {
    // Minutes without degrees, with optional seconds: "90'30"" gives 1.5 + 30 / 3600, about
    // 1.5083.
    v /= 60.0;
    ++p;
    v += sign * NumberAt(p) / 3600.0;
    // Only whole digits are passed over, so a fraction in the seconds is left standing and the
    // text is refused.
    p = SkipDigits(p);
    if (*p == '"') ++p;
  } else if (*p == 'd' || *p == 'D' || IsDegreeSign(p)) {
    if (IsDegreeSign(p)) {
      // The degree sign takes two bytes in UTF-8.
      p += 2;
    } else {
      ++p;
      // Both letters are optional, so "d", "deg" and "DEG" all work.
      if (*p == 'e' || *p == 'E') ++p;
      if (*p == 'g' || *p == 'G') ++p;
    }
    if (*p) {
      v += sign * NumberAt(p) / 60.0;
      p = SkipDigits(p);
      if (*p == '\'') {
        ++p;
        v += sign * NumberAt(p) / 3600.0;
        p = SkipDigits(p);
        if (*p == '"') ++p;
      }
    }
  } else if (*p == 'r' || *p == 'R') {
    ++p;
    if (*p == 'a' || *p == 'A') ++p;
    if (*p == 'd' || *p == 'D') ++p;
    v *= kDegreesPerRadian;
  } else {
    error = true;
  }
  *result = static_cast<float>(v);
  // "nan", "inf" or a number beyond the float range: refused like any other
  // unreadable text, and never handed on.
  const bool finite = std::isfinite(*result);
  // Zeroed before the message below formats the value. The result is written on failure too:
  // "12abc" leaves 12 and returns false.
  if (!finite) *result = 0;
  const bool ok = finite && !error && *p == '\0';
  if (!ok) ShowConversionError(text ? text : "", AngleText(*result, 0, caller));
  return ok;
}

}  // namespace tarn

char const* FloatOut(float value) {
  char* buffer = FloatRing().Next();
  std::snprintf(buffer, tarn::kTextBufferSize, "%.*f", FloatPlaces(), static_cast<double>(value));
  return buffer;
}

int FloatIn(float& value, char const* text, char const* (*format)(float)) {
  const char* p = text ? text : "";
  // The value is written whatever the outcome: 0 for no number, or the part that could be read.
  // Leading blanks are passed over, but a trailing one makes the text unreadable here.
  value = 0;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  const float number = std::strtof(p, &end);
  if (end != p) value = number;
  if (*p == '-') ++p;
  p = SkipDigits(p);
  if (*p == '.') ++p;
  p = SkipDigits(p);
  const bool finite = std::isfinite(value);
  if (!finite) value = 0;  // never handed on, refused like any other unreadable text
  if (finite && *p == '\0') return 1;
  // The message shows the value in the caller's own format when one is given.
  ShowConversionError(text, (format ? format : FloatOut)(value));
  return 0;
}

void DDX_Float(CDataExchange* dx, UINT id, float& value, int (*in)(float&, char const*, char const* (*)(float)),
               char const* (*out)(float)) {
  if (!in) in = FloatIn;
  if (!out) out = FloatOut;
  CString text;
  HWND field = FieldText(dx, static_cast<int>(id), &text);
  if (!field) return;
  // On the way to the dialog the value is formatted, and the field is touched only if its text
  // differs.
  if (!dx->m_bSaveAndValidate) {
    SetFieldText(field, out(value));
    return;
  }
  const int ok = in(value, text, out);
  // Shows the value as it was understood. This has to come before Fail, which leaves by an
  // exception.
  SetFieldText(field, out(value));
  if (!ok) dx->Fail();
}

namespace {
// Optional blanks, an optional '-', digits with an optional '.', optional blanks.
bool IsPlainNumber(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-') ++p;
  const char* digits = p;
  p = SkipDigits(p);
  bool any = p != digits;
  if (*p == '.') {
    const char* fraction = ++p;
    p = SkipDigits(p);
    any = any || p != fraction;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // At least one digit is needed: "5." and ".5" pass, while "", "-" and "." do not.
  return any && *p == '\0';
}
}  // namespace

void DDX_Float3(CDataExchange* dx, UINT id, float& value) {
  CString text;
  HWND field = FieldText(dx, static_cast<int>(id), &text);
  if (!field) return;
  if (dx->m_bSaveAndValidate) {
    const float read = std::strtof(text, nullptr);
    // Fail throws, so a refused text does not reach the value.
    if (!IsPlainNumber(text) || !std::isfinite(read)) dx->Fail();
    value = read;
  }
  // The field is rounded to three places but the value is not: 1.23456 is kept while the field
  // shows 1.235.
  SetFieldText(field, FormatString("%.3f", static_cast<double>(value)));
}

void DDX_Text(CDataExchange* dx, int id, CAngle& angle) {
  CString text;
  HWND field = FieldText(dx, id, &text);
  if (!field) return;
  if (dx->m_bSaveAndValidate) {
    // The assignment reports unreadable text with a message but does not fail the exchange;
    // CAngle::DDX does both.
    angle = text.c_str();
  } else {
    SetFieldText(field, static_cast<char*>(angle));
  }
}

// ---------------------------------------------------------------------------
// CAngle's text members

char* CAngle::Format(short type) const { return tarn::AngleText(degrees_, type, "CAngle::Format"); }

CAngle::operator char*() const { return tarn::AngleText(degrees_, 0, "CAngle::operator char*"); }

CAngle CAngle::operator=(const char* text) {
  float read = 0;
  // The result of the read is not passed on: after unreadable text the angle holds whatever part
  // could be read, or 0.
  tarn::ReadAngle(text, &read, "CAngle::operator=");
  degrees_ = read;
  return *this;
}

void CAngle::DDX(CDataExchange* dx, UINT id) {
  CString text;
  HWND field = FieldText(dx, static_cast<int>(id), &text);
  if (!field) return;
  if (!dx->m_bSaveAndValidate) {
    SetFieldText(field, tarn::AngleText(degrees_, 0, "CAngle::DDX"));
    return;
  }
  float read = 0;
  const bool ok = tarn::ReadAngle(text, &read, "CAngle::DDX");
  degrees_ = read;
  // The field is rewritten before Fail throws, so it shows the angle that was stored.
  SetFieldText(field, tarn::AngleText(degrees_, 0, "CAngle::DDX"));
  if (!ok) dx->Fail();
}
