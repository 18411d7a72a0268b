// Cursors: made from rows of characters ('#' black, 'o' white, '.'
// transparent) with a hot spot, the standard arrow, and the cursor shown
// (SetCursor, which a window calls while it handles WM_SETCURSOR).
#pragma once

#include "plat/uidefs.h"

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

// A cursor of `width` x `height` (1..256) from `height` rows of `width`
// characters; nullptr for a size out of range, a missing or short row, or a
// hot spot outside the image.
HCURSOR CreateCursorFromRows(int hotX, int hotY, int width, int height, const char* const* rows);
// Destroys a cursor made by CreateCursorFromRows (the arrow is never
// destroyed); FALSE for anything else. A destroyed cursor that is shown
// leaves the arrow in its place.
BOOL DestroyCursor(HCURSOR cursor);
// The standard arrow (IDC_ARROW); the only standard cursor.
HCURSOR LoadArrowCursor();
// Shows `cursor` (nullptr hides it to the arrow) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
