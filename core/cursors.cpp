// The library's cursor table: the camera's move cursors and the shared
// cursor, loaded at start-up from the library's cursor images.
#include "cursors.h"

#include "camera/cam_res.h"
#include <vector>

#include "plat/debug.h"

namespace tarn {
namespace {

static_assert(kMoveCursorCount == tarn_res::kMoveCursorCount);

Cursor g_moveCursors[kMoveCursorCount] = {};
Cursor g_sharedCursor = nullptr;
CursorLookup g_lookup = &res::FindCursorImage;

// The platform's cursors made from the images so far, in the order made.
struct MadeCursor {
  Cursor image;
  HCURSOR handle;
};
std::vector<MadeCursor>& MadeCursors() {
  static std::vector<MadeCursor> made;
  return made;
}

// Destroys the platform's cursors made so far; each is made again on its
// next use.
void DestroyMadeCursors() {
  for (const MadeCursor& made : MadeCursors()) DestroyCursor(made.handle);
  MadeCursors().clear();
}

}  // namespace

HCURSOR CursorHandle(Cursor cursor) {
  if (!cursor) return nullptr;
  for (const MadeCursor& made : MadeCursors()) {
    if (made.image == cursor) return made.handle;
  }
  const HCURSOR handle = CreateCursorFromRows(cursor->hotX, cursor->hotY, res::kCursorSize, res::kCursorSize, cursor->rows);
  if (handle) MadeCursors().push_back({cursor, handle});
  return handle;
}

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
  DestroyMadeCursors();
}

Cursor MoveCursor(int index) { return index >= 0 && index < kMoveCursorCount ? g_moveCursors[index] : nullptr; }

void LoadSharedCursor() { g_sharedCursor = g_lookup(tarn_res::kSharedCursor); }

void ReleaseSharedCursor() { g_sharedCursor = nullptr; }

Cursor SharedCursor() { return g_sharedCursor; }

}  // namespace tarn
