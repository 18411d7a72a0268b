// The cursor shown over the windows of the process: one at a time, chosen
// with SetCursor and read back with GetCursor. A cursor handle is opaque to
// the platform: the library that owns the cursor's image hands the handle out
// and keeps the image alive while it can be shown.
#pragma once

struct HCURSOR__;
using HCURSOR = const HCURSOR__*;

// The system's standard cursors, by their standard ids.
constexpr unsigned IDC_ARROW = 32512;
constexpr unsigned IDC_IBEAM = 32513;
constexpr unsigned IDC_WAIT = 32514;
constexpr unsigned IDC_CROSS = 32515;
// The handle of a standard cursor (the same handle every time); null for an
// id that is none of them.
HCURSOR LoadStandardCursor(unsigned id);
namespace plat {
// The standard id of a handle from LoadStandardCursor; 0 for any other cursor
// (a backend that shows cursors draws the standard ones itself).
unsigned StandardCursorId(HCURSOR cursor);
}  // namespace plat

// Shows `cursor` (null: no cursor) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor shown now; null until one is set.
HCURSOR GetCursor();
