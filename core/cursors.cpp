// The library's cursor table: the camera's move cursors and the shared
// cursor, loaded at start-up from the library's cursor images.
#include "cursors.h"

#include "camera/cam_res.h"
#include "plat/debug.h"

namespace tarn {
namespace {

static_assert(kMoveCursorCount == tarn_res::kMoveCursorCount);

Cursor g_moveCursors[kMoveCursorCount] = {};
Cursor g_sharedCursor = nullptr;
CursorLookup g_lookup = &res::FindCursorImage;

}  // namespace

CursorLookup SetCursorLookup(CursorLookup lookup) {
  const CursorLookup previous = g_lookup;
  g_lookup = lookup ? lookup : &res::FindCursorImage;
  return previous;
}

bool LoadCameraCursors() {
  ReleaseCameraCursors();
  for (int i = 0; i < kMoveCursorCount; ++i) {
    g_moveCursors[i] = g_lookup(tarn_res::kMoveCursors[i]);
    if (!g_moveCursors[i]) {
      TRACE("TARN.DLL cannot initialize TARN camera cursors!\n");
      return false;
    }
  }
  return true;
}

void ReleaseCameraCursors() {
  for (Cursor& cursor : g_moveCursors) cursor = nullptr;
}

Cursor MoveCursor(int index) { return index >= 0 && index < kMoveCursorCount ? g_moveCursors[index] : nullptr; }

void LoadSharedCursor() { g_sharedCursor = g_lookup(tarn_res::kSharedCursor); }

void ReleaseSharedCursor() { g_sharedCursor = nullptr; }

Cursor SharedCursor() { return g_sharedCursor; }

}  // namespace tarn
