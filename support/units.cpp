// The units of lengths: input factors, suffixes and decimal places.
#include "units.h"

#include <algorithm>

#include "plat/resource.h"
#include "tarn/config.h"
#include "tarn/scp3d.h"

namespace scp3d {

// A value with no case of its own gets 1, so its lengths count as metres. Typing 12 under an inch
// unit gives 12 x 0.0254001 = 0.3048012 metres.
float InputFactor(int units) {
  switch (units) {
    case s3dDecimalInches:
    case s3dFractionalInches:
      return kMetresPerInch;
    case s3dDecimalFeetInches:
    case s3dFractionalFeetInches:
    case s3dDecimalFeet:
      return kMetresPerFoot;
    case s3dMiles:
      return kMetresPerMile;
    case s3dMillimeters:
      return kMetresPerMillimetre;
    case s3dKilometers:
      return kMetresPerKilometre;
    default:
      return 1.0f;
  }
}

const char* LibraryString(UINT id) {
  const char* text = plat::FindString(id);
  return text ? text : "";
}

int LengthPlaces() {
  constexpr int kDefaultPlaces = 3;
  // Without a TarnConfig the default applies; with one, a setting of 12 is cut to 9 and 2 stays 2.
  return TarnConfig ? std::min<int>(TarnConfig->FloatPlaces(), kMaxPlaces) : kDefaultPlaces;
}

}  // namespace scp3d
