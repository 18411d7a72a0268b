// The length reader: a number with its fraction and unit read from a text,
// and the message shown when the text cannot be read.
#include "tarn/scp3d.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "plat/cstring.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "tarn/scp3d_resource.h"
#include "units.h"

namespace {

const char* SkipDigits(const char* p) {
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// A number as "%f" reads it where the scan stands, 0 when none starts there.
// The scan does not move: the callers step over the digits themselves.
float NumberAt(const char* p) {
  if (std::isspace(static_cast<unsigned char>(*p))) return 0;
  char* end = nullptr;
  const float v = std::strtof(p, &end);
  return end == p ? 0 : v;
}

// The length of the whole-and-fraction separator at p (the middle dot or
// '-'), 0 when there is none.
int SeparatorAt(const char* p) {
  if (p[0] == scp3d::kSeparator[0] && p[1] == scp3d::kSeparator[1]) return scp3d::kSeparatorLength;
  return *p == '-' ? 1 : 0;
}

// The scan of one text: where it stands and whether it found an error.
class LengthScan {
 public:
  explicit LengthScan(const char* text) : p_(text) {}

  // Reads the whole text; the length in metres.
  float Read();
  // True when the text was read without error and to its end, and the
  // length is finite (a number beyond the float range is refused).
  bool Complete() const { return !error_ && *p_ == '\0' && std::isfinite(value_); }

 private:
  void ReadNumber();
  // numerator '/' denominator, after a separator; false on an error (no '/',
  // a zero denominator).
  bool ReadFraction(float& sum);
  // '/' denominator: `quotient` divided by it; false on a zero denominator.
  bool ReadDenominator(float& quotient);
  void ReadUnit();
  void ReadInchesAfterFeet();

  const char* p_;
  float value_ = 0;
  bool negative_ = false;
  bool point_ = false;
  bool error_ = false;
};

float LengthScan::Read() {
  while (*p_ == ' ' || *p_ == '\t') ++p_;
  ReadNumber();
  bool fractionOk = true;
  if (const int separator = point_ ? 0 : SeparatorAt(p_)) {
    p_ += separator;
    fractionOk = ReadFraction(value_);
  } else if (*p_ == '/') {
    fractionOk = ReadDenominator(value_);
  }
  if (fractionOk) ReadUnit();
  if (negative_) value_ = -value_;
  return value_;
}

void LengthScan::ReadNumber() {
  const float number = NumberAt(p_);
  // The sign of the text, also for a negative zero ("-0'6\"").
  negative_ = std::signbit(number);
  value_ = std::fabs(number);
  if (negative_) ++p_;
  if (*p_ == '-') ++p_;
  p_ = SkipDigits(p_);
  if (*p_ == '.') {
    point_ = true;
    ++p_;
  }
  p_ = SkipDigits(p_);
}

bool LengthScan::ReadFraction(float& sum) {
  const float numerator = NumberAt(p_);
  p_ = SkipDigits(p_);
  if (*p_ != '/') {
    error_ = true;
    return false;
  }
  ++p_;
  const float denominator = NumberAt(p_);
  if (denominator == 0) {
    error_ = true;
    return false;
  }
  sum += numerator / denominator;
  p_ = SkipDigits(p_);
  return true;
}

bool LengthScan::ReadDenominator(float& quotient) {
  ++p_;
  const float denominator = NumberAt(p_);
  if (denominator == 0) {
    error_ = true;
    return false;
  }
  quotient /= denominator;
  p_ = SkipDigits(p_);
  return true;
}

void LengthScan::ReadUnit() {
  if (*p_ == '\0') {
    value_ *= scp3d::InputFactor(S3dDefaultUnits());
    return;
  }
  switch (*p_++) {
    case '"':
      value_ *= scp3d::kMetresPerInch;
      break;
    case '\'':
      value_ *= scp3d::kMetresPerFoot;
      if (*p_ == '\0') break;
      // Decimal feet take no inches.
      if (point_)
        error_ = true;
      else
        ReadInchesAfterFeet();
      break;
    case 'c':
      if (*p_ == 'm') {
        ++p_;
        value_ *= scp3d::kMetresPerCentimetre;
      } else {
        error_ = true;
      }
      break;
    case 'k':
      if (*p_ == 'm') {
        ++p_;
        value_ *= scp3d::kMetresPerKilometre;
      } else {
        error_ = true;
      }
      break;
    case 'm':
      if (*p_ == '\0') break;  // metres
      if (*p_ == 'i') {        // "mi", "mil", "mile"
        ++p_;
        if (*p_ == 'l') {
          ++p_;
          if (*p_ == 'e') ++p_;
        }
        value_ *= scp3d::kMetresPerMile;
      } else if (*p_ == 'm') {
        ++p_;
        value_ *= scp3d::kMetresPerMillimetre;
      } else {
        error_ = true;
      }
      break;
    default:
      error_ = true;
      break;
  }
}

// The inches after the foot sign: a number, then the end, the inch sign, its
// decimals, a whole-and-fraction part, or a plain fraction ("5'3/4\"", as the
// writer shows feet with less than an inch); an inch sign may close the last
// three. Anything else after the number is an error.
void LengthScan::ReadInchesAfterFeet() {
  float inches = NumberAt(p_);
  p_ = SkipDigits(p_);
  bool ok = true;
  if (*p_ == '"') {
    ++p_;
  } else if (*p_ == '.') {
    p_ = SkipDigits(p_ + 1);
    if (*p_ == '"') ++p_;
  } else if (const int separator = SeparatorAt(p_)) {
    p_ += separator;
    ok = ReadFraction(inches);
    if (ok && *p_ == '"') ++p_;
  } else if (*p_ == '/') {
    ok = ReadDenominator(inches);
    if (ok && *p_ == '"') ++p_;
  } else if (*p_ != '\0') {
    error_ = true;
  }
  if (ok) value_ += inches * scp3d::kMetresPerInch;
}

void ShowConversionError(const char* text, float metres) {
  CString pattern;
  CString caption;
  pattern.LoadString(IDS_S3D_CONVERSION_ERROR);
  caption.LoadString(IDS_S3D_CONVERSION_CAPTION);
  CString message;
  message.FormatMessage(pattern, text, S3dLinearOut(metres));
  plat::MainWindowMessageBox(message, caption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int S3dLinearIn(float& metres, char const* text, char const* (*)(float)) {
  ASSERT(text != nullptr);
  if (!text) text = "";
  LengthScan scan(text);
  metres = scan.Read();
  if (scan.Complete()) return 1;
  if (!std::isfinite(metres)) metres = 0;  // never handed on
  ShowConversionError(text, metres);
  return 0;
}
