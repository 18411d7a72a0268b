// The PNG encoder of tarnview's pictures: 8-bit red-green-blue rows into the
// bytes of a PNG file, at the zlib level and row filter chosen for rendered
// pictures (large even areas, edges, a few gradients).
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"

namespace tarnview {

// The zlib level and the PNG row filters of the pictures tarnview writes,
// chosen by measurement on the 800 x 600 demo picture (bench/png_bench.cpp,
// figures in bench/README.md): level 3 without row filters encodes it in
// 2.5-4.3 ms into 35 KB; libpng's defaults (level 6, every filter tried on
// every row) took 12-18 ms for 27 KB, level 4 (the first of zlib's lazy
// levels) 4.4-7.6 ms for 31 KB. Row filters made rendered pictures larger as
// well as slower: their even areas are long runs already.
constexpr int kPngLevel = 3;
constexpr int kPngFilters = 0x08;  // PNG_FILTER_NONE

// Encodes `height` rows of `width` pixels (red, green, blue; rows top-down,
// 3 x width bytes each, no padding) into `png`, replacing what it held, at
// `level` (0 to 9) with `filters` (a set of PNG_FILTER_ bits). False with the
// reason in `problem`, `png` then empty.
bool EncodePng(const BYTE* rgb, int width, int height, std::vector<BYTE>& png, std::string& problem,
               int level = kPngLevel, int filters = kPngFilters);

}  // namespace tarnview
