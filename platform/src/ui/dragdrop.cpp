// Files dropped onto windows: the drop target, the posted drop handle and
// its readers.
#include "plat/dragdrop.h"

#include <cstring>

#include "plat/msgqueue.h"
#include "ui/window_impl.h"

// Carries dropped paths from the backend's window to the nearest window in its parent chain that
// accepts files. The paths move into a heap record whose pointer travels as the wParam of a posted
// WM_DROPFILES; the receiver reads it with DragQueryFile and frees it with DragFinish.
struct HDROP__ {
  std::vector<std::string> paths;
};

void DragAcceptFiles(HWND window, BOOL accept) {
  if (!plat::IsLive(window)) return;
  if (accept) {
    window->exStyle |= WS_EX_ACCEPTFILES;
  } else {
    window->exStyle &= ~WS_EX_ACCEPTFILES;
  }
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
  if (!drop) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  const std::string& path = drop->paths[index];
  if (!buffer) return static_cast<UINT>(path.size());
  if (size == 0) return 0;
  // One byte is kept for the terminator: a path of 10 characters with size 8 copies and returns 7.
  // Size 0 has left already, as size - 1 would wrap.
  const std::size_t copied = path.size() < size - 1 ? path.size() : size - 1;
  std::memcpy(buffer, path.data(), copied);
  buffer[copied] = '\0';
  return static_cast<UINT>(copied);
}

void DragFinish(HDROP drop) { delete drop; }

namespace plat {

HWND DropTarget(HWND window) {
  for (HWND w = window; w && IsLive(w); w = w->parent)
    if (w->exStyle & WS_EX_ACCEPTFILES) return w;
  return nullptr;
}

bool PostDroppedFiles(HWND window, std::vector<std::string> paths) {
  HWND target = DropTarget(window);
  if (!target || paths.empty()) return false;
  auto* drop = new HDROP__{std::move(paths)};
  // Once posted, the record belongs to the receiver; a failed post leaves it here.
  if (!::PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    delete drop;
    return false;
  }
  return true;
}

}  // namespace plat
