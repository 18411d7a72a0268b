// The default units of lengths and the length writer with its ring of
// buffers: decimal forms with the configured places, fractional forms in
// sixteenths, and the feet-and-inches forms.
#include "tarn/scp3d.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "plat/debug.h"
#include "tarn/scp3d_resource.h"
#include "units.h"

namespace {

int g_defaultUnits = s3dMeters;

constexpr int kBuffers = 6;
constexpr std::size_t kBufferSize = 64;

// The buffers hold every length a float can take with up to kMaxPlaces places:
// a decimal form is a sign, 39 integer digits, a point, the places and a
// suffix of at most 2 bytes; a feet-and-inches form is a sign, 39 digits of
// feet, the foot sign, "12." with the places and the inch sign; a fractional
// form is shorter ("-<39 digits>'12·15/16\"").
static_assert(kBufferSize >= 1 + 39 + 1 + scp3d::kMaxPlaces + 2 + 1);
static_assert(kBufferSize >= 1 + 39 + 1 + 3 + scp3d::kMaxPlaces + 1 + 1);
static_assert(kBufferSize >= 1 + 39 + 1 + 2 + scp3d::kSeparatorLength + 5 + 1 + 1);

class LengthRing {
 public:
  // The next buffer, emptied.
  char* Next() {
    if (++counter_ >= kBuffers) counter_ = 0;
    char* buffer = buffers_[counter_];
    buffer[0] = '\0';
    return buffer;
  }

 private:
  char buffers_[kBuffers][kBufferSize] = {};
  WORD counter_ = 0;
};

LengthRing& Ring() {
  static LengthRing ring;
  return ring;
}

const char* Inch() { return scp3d::LibraryString(IDS_S3D_INCH); }
const char* Foot() { return scp3d::LibraryString(IDS_S3D_FOOT); }

// A number of units with the configured places and its suffix; the number
// formatting carries the sign.
void WriteDecimal(char* out, float units, const char* suffix) {
  std::snprintf(out, kBufferSize, "%.*f%s", scp3d::LengthPlaces(), static_cast<double>(units), suffix);
}

// Inches (not negative) rounded to the nearest sixteenth, halves up, with the
// fraction reduced: whole inches, numerator (0 when none) and denominator.
struct Sixteenths {
  double whole;
  int numerator;
  int denominator;

  bool IsZero() const { return whole == 0 && numerator == 0; }
};

Sixteenths ToSixteenths(double inches) {
  const double x = inches + 1.0 / 32.0;
  Sixteenths s{std::floor(x), 0, 16};
  s.numerator = static_cast<int>((x - s.whole) * 16.0);
  while (s.numerator != 0 && s.numerator % 2 == 0) {
    s.numerator /= 2;
    s.denominator /= 2;
  }
  return s;
}

// Whole inches and a fraction after `prefix` (the sign, or the sign and the
// feet): "7", "7·7/8" or "7/8" (no whole inches), each with the inch sign.
void WriteSixteenths(char* out, const char* prefix, const Sixteenths& s) {
  if (s.numerator == 0)
    std::snprintf(out, kBufferSize, "%s%.0f%s", prefix, s.whole, Inch());
  else if (s.whole == 0)
    std::snprintf(out, kBufferSize, "%s%d/%d%s", prefix, s.numerator, s.denominator, Inch());
  else
    std::snprintf(out, kBufferSize, "%s%.0f%s%d/%d%s", prefix, s.whole, scp3d::kSeparator, s.numerator,
                  s.denominator, Inch());
}

void WriteDecimalInches(char* out, float metres) { WriteDecimal(out, metres / scp3d::kMetresPerInch, Inch()); }

void WriteFractionalInches(char* out, float metres) {
  const float inches = std::fabs(metres) / scp3d::kMetresPerInch;
  if (!std::isfinite(inches)) return WriteDecimalInches(out, metres);
  const Sixteenths s = ToSixteenths(inches);
  WriteSixteenths(out, metres < 0 && !s.IsZero() ? "-" : "", s);
}

void WriteDecimalFeetInches(char* out, float metres) {
  const float feet = metres / scp3d::kMetresPerFoot;
  if (!std::isfinite(feet) || (feet > -1 && feet < 1)) return WriteDecimalInches(out, metres);
  const double magnitude = std::fabs(static_cast<double>(feet));
  const double whole = std::floor(magnitude);
  std::snprintf(out, kBufferSize, "%s%.0f%s%.*f%s", metres < 0 ? "-" : "", whole, Foot(), scp3d::LengthPlaces(),
                (magnitude - whole) * 12.0, Inch());
}

void WriteFractionalFeetInches(char* out, float metres) {
  const float feet = metres / scp3d::kMetresPerFoot;
  if (!std::isfinite(feet)) return WriteDecimalInches(out, metres);
  if (feet > -1 && feet < 1) return WriteFractionalInches(out, metres);
  const double magnitude = std::fabs(static_cast<double>(feet));
  const double whole = std::floor(magnitude);
  // The inches are rounded on their own and not carried into the feet.
  char prefix[kBufferSize];
  std::snprintf(prefix, sizeof prefix, "%s%.0f%s", metres < 0 ? "-" : "", whole, Foot());
  WriteSixteenths(out, prefix, ToSixteenths((magnitude - whole) * 12.0));
}

}  // namespace

void S3dDefaultUnits(int units) {
  ASSERT(units >= s3dDecimalInches && units <= s3dKilometers);
  g_defaultUnits = units;
}

int S3dDefaultUnits() { return g_defaultUnits; }

char const* S3dLinearOut(float metres) {
  char* out = Ring().Next();
  switch (g_defaultUnits) {
    case s3dDecimalInches:
      WriteDecimalInches(out, metres);
      break;
    case s3dFractionalInches:
      WriteFractionalInches(out, metres);
      break;
    case s3dDecimalFeetInches:
      WriteDecimalFeetInches(out, metres);
      break;
    case s3dFractionalFeetInches:
      WriteFractionalFeetInches(out, metres);
      break;
    case s3dDecimalFeet:
      WriteDecimal(out, metres / scp3d::kMetresPerFoot, Foot());
      break;
    case s3dMiles:
      WriteDecimal(out, metres / scp3d::kMetresPerMile, scp3d::LibraryString(IDS_S3D_MILE));
      break;
    case s3dMillimeters:
      WriteDecimal(out, metres / scp3d::kMetresPerMillimetre, scp3d::LibraryString(IDS_S3D_MM));
      break;
    case s3dMeters:
      WriteDecimal(out, metres, scp3d::LibraryString(IDS_S3D_METER));
      break;
    case s3dKilometers:
      WriteDecimal(out, metres / scp3d::kMetresPerKilometre, scp3d::LibraryString(IDS_S3D_KM));
      break;
    default:
      break;
  }
  return out;
}
