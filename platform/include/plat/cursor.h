// Cursors: made from rows of characters ('#' black, 'o' white, '.'
// transparent) with a hot spot, the standard cursors, and the cursor shown
// (SetCursor, which a window calls while it handles WM_SETCURSOR).
#pragma once

#include "plat/export.h"
#include "plat/uidefs.h"

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

// A cursor of `width` x `height` (1..256) from `height` rows of `width`
// characters; nullptr for a size out of range, a missing or short row, or a
// hot spot outside the image.
PLAT_API HCURSOR CreateCursorFromRows(int hotX, int hotY, int width, int height, const char* const* rows);
// Destroys a cursor made by CreateCursorFromRows (the arrow is never
// destroyed); FALSE for anything else. A destroyed cursor that is shown
// leaves the arrow in its place.
PLAT_API BOOL DestroyCursor(HCURSOR cursor);
// The system's standard cursors, by their standard ids.
constexpr unsigned IDC_ARROW = 32512;
constexpr unsigned IDC_IBEAM = 32513;
constexpr unsigned IDC_WAIT = 32514;
constexpr unsigned IDC_CROSS = 32515;
// The handle of a standard cursor (the same handle every time, never
// destroyed); null for an id that is none of them.
PLAT_API HCURSOR LoadStandardCursor(unsigned id);
// The standard arrow: LoadStandardCursor(IDC_ARROW).
PLAT_API HCURSOR LoadArrowCursor();
namespace plat {
// The standard id of a handle from LoadStandardCursor; 0 for any other cursor
// (a backend that shows cursors draws the standard ones itself).
PLAT_API unsigned StandardCursorId(HCURSOR cursor);
}  // namespace plat
// Shows `cursor` (nullptr hides it to the arrow) and returns the one shown before.
PLAT_API HCURSOR SetCursor(HCURSOR cursor);
PLAT_API HCURSOR GetCursor();
