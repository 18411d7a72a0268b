// The library's cursors. The move cursors belong to the camera code, which
// loads them from the library's resources.
#include "cursors.h"

namespace tarn {

bool LoadCameraCursors() { return true; }
void ReleaseCameraCursors() {}
void LoadSharedCursor() {}
void ReleaseSharedCursor() {}

}  // namespace tarn
