// The cursors that the library holds from start-up to shut-down: the camera's
// 14 move cursors (cursor indices 0..13, resources 507..519 and 521) and the
// shared cursor (536) that a view shows while the camera is bound to the left
// mouse button. A loaded cursor is the library's cursor image, found by its
// resource id. Private to the library; what its tests look at is exported.
#pragma once

#include "plat/cursor.h"
#include "plat/types.h"
#include "tables.h"
#include "tarn/export.h"

namespace tarn {

using Cursor = const res::CursorImage*;
inline constexpr int kMoveCursorCount = 14;

// The platform's cursor made from a cursor image of the library, made on its
// first use and kept until the move cursors are released (null for a null
// image or one the platform refuses).
TARN_API HCURSOR CursorHandle(Cursor cursor);

// Loads the move cursors into the camera's cursor table (cleared first);
// false, with the trace "TARN.DLL cannot initialize TARN camera cursors!\n",
// when any of them cannot be loaded.
bool LoadCameraCursors();
// Destroys the loaded move cursors and clears their slots, with the
// platform's cursors made from any image so far.
void ReleaseCameraCursors();
// The move cursor of a cursor index; null while it is not loaded or for an
// index outside 0..13.
TARN_API Cursor MoveCursor(int index);

// Loads and destroys the shared cursor; null while it is not loaded.
void LoadSharedCursor();
void ReleaseSharedCursor();
TARN_API Cursor SharedCursor();

// Where the loaders find cursor images by resource id: the library's own
// images unless another lookup was set (null sets them back). Returns the
// lookup that was in force.
using CursorLookup = Cursor (*)(UINT id);
TARN_API CursorLookup SetCursorLookup(CursorLookup lookup);

}  // namespace tarn
