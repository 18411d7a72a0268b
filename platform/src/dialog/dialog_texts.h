// The platform's own message texts of the standard exchange and validation
// helpers (%1 and %2 are the limits). Private to the platform.
#pragma once

namespace plat::texts {
inline constexpr const char* kEnterWholeNumber = "Enter a whole number.";
inline constexpr const char* kEnterNonNegativeWholeNumber = "Enter a whole number that is not negative.";
inline constexpr const char* kEnterNumber = "Enter a number.";
inline constexpr const char* kWholeNumberRange = "Enter a whole number from %1 to %2.";
inline constexpr const char* kNumberRange = "Enter a number from %1 to %2.";
inline constexpr const char* kTooManyCharacters = "The text may have at most %1 characters.";
inline constexpr const char* kInitialDataOutOfRange = "Warning: initial dialog data is out of range.\n";
}  // namespace plat::texts
