// The string table of the core library.
#include "tables.h"

#include "tarn/resource.h"

namespace tarn::res {

// Pairs resource ids with the texts for unit conversion messages, light names, the colour range
// and the default grid, exposed as an array and a count.
const plat::StringResource kStrings[] = {
    {IDS_TARN_CONVERSION_CAPTION, "Dimension Conversion Info"},
    {IDS_TARN_CONVERSION_ERROR, "Possible conversion error converting <%1> to <%2>"},
    {IDS_TARN_UNKNOWN_OUTPUT_TYPE, "INTERNAL ERROR: conversion to an unknown output type was requested by <%1>"},
    {IDS_TARN_INVALID_ENTRY, "That entry is invalid, please re-enter."},
    {IDS_TARN_AMBIENT_LIGHT, "Ambient Light"},
    {IDS_TARN_DIRECTIONAL_LIGHT, "Directional Light"},
    {IDS_TARN_LOCAL_LIGHT, "Local Light"},
    {IDS_TARN_SPOT_LIGHT, "Spot Light"},
    {IDS_TARN_COLOR_RANGE, "Color values must be in the range 0 to 1"},
    {IDS_TARN_DOC_DEFAULT_GRID, "document default"},
};
// Taken from the array itself, so a new entry is counted without another edit.
const std::size_t kStringCount = std::size(kStrings);

}  // namespace tarn::res
