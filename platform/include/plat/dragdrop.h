// Files dropped onto a window from the desktop. A window that takes them
// (DragAcceptFiles, the WS_EX_ACCEPTFILES style) receives WM_DROPFILES with a
// drop handle in wParam; it reads the paths with DragQueryFile and frees the
// handle with DragFinish. A drop onto a window that does not take files goes
// to its nearest ancestor that does, or nowhere.
#pragma once

#include <string>
#include <vector>

#include "plat/export.h"
#include "plat/uidefs.h"

struct HDROP__;
using HDROP = HDROP__*;

// Marks the window as taking dropped files, or not.
PLAT_API void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF: the number of files. Otherwise copies the file's
// path into `buffer` (at most size - 1 bytes and a terminating zero; the path
// is cut there) and returns the bytes copied; with a null buffer, the length
// of the path. 0 for a null handle or an index past the last file.
PLAT_API UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
// Frees the drop handle (null does nothing).
PLAT_API void DragFinish(HDROP drop);

namespace plat {

// The window that takes files dropped onto `window`: itself or its nearest
// ancestor marked by DragAcceptFiles; null when none does.
PLAT_API HWND DropTarget(HWND window);
// Posts WM_DROPFILES with the paths to DropTarget(window) (the backend calls
// it for a drop from the desktop); false, and nothing posted, when no window
// takes them or there are no paths.
PLAT_API bool PostDroppedFiles(HWND window, std::vector<std::string> paths);

}  // namespace plat
