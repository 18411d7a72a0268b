// The process's current cursor and the standard cursors.
#include "plat/cursor.h"

namespace {
HCURSOR g_cursor = nullptr;
// The standard cursors' handles are the addresses of their ids.
constexpr unsigned kStandardIds[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS};
}  // namespace

HCURSOR LoadStandardCursor(unsigned id) {
  for (const unsigned& standard : kStandardIds)
    if (standard == id) return reinterpret_cast<HCURSOR>(&standard);
  return nullptr;
}

unsigned plat::StandardCursorId(HCURSOR cursor) {
  for (const unsigned& standard : kStandardIds)
    if (cursor == reinterpret_cast<HCURSOR>(&standard)) return standard;
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = g_cursor;
  g_cursor = cursor;
  return previous;
}

HCURSOR GetCursor() { return g_cursor; }
