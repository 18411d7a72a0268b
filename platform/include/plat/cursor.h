// The cursor shown over the windows of the process: one at a time, chosen
// with SetCursor and read back with GetCursor. A cursor handle is opaque to
// the platform: the library that owns the cursor's image hands the handle out
// and keeps the image alive while it can be shown.
#pragma once

struct HCURSOR__;
using HCURSOR = const HCURSOR__*;

// Shows `cursor` (null: no cursor) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor shown now; null until one is set.
HCURSOR GetCursor();
