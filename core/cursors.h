// The cursors that the library holds from start-up to shut-down: the camera's
// 14 move cursors and the shared cursor that a view shows while the camera is
// bound to the left mouse button.
#pragma once

namespace tarn {
// Loads the move cursors into the camera's cursor table (cleared first);
// false, with its trace, when any of them cannot be loaded.
bool LoadCameraCursors();
// Destroys the loaded move cursors and clears their slots.
void ReleaseCameraCursors();
// Loads and destroys the shared cursor.
void LoadSharedCursor();
void ReleaseSharedCursor();
}  // namespace tarn
