// Resource identifiers of the camera code: the string-table entries of the
// names it shows and the cursors of its move modes.
#pragma once

#include "plat/types.h"

namespace tarn_res {

// View-kind names: the short form of row r is kViewKindShort + r (rows 0..11);
// the long form is the short one except for rows 6, 7, 8 and 11, whose long
// forms are kViewKindLong + 0..3.
inline constexpr UINT kViewKindShort = 50054;
inline constexpr UINT kViewKindLong = 50072;
// Projection names, rows 0..2 (perspective, orthographic, oblique).
inline constexpr UINT kProjectionLong = 50066;
inline constexpr UINT kProjectionShort = 50069;
// Iso labels, rows 0..7.
inline constexpr UINT kIsoLabel = 50076;

// The move cursors, cursor index 0..13.
inline constexpr UINT kMoveCursors[14] = {507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 519, 521};
inline constexpr int kMoveCursorCount = 14;
// The cursor a view shows while the camera is on the left mouse button.
inline constexpr UINT kSharedCursor = 536;

}  // namespace tarn_res
