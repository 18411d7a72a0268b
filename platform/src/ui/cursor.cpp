// The process's current cursor.
#include "plat/cursor.h"

namespace {
HCURSOR g_cursor = nullptr;
}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = g_cursor;
  g_cursor = cursor;
  return previous;
}

HCURSOR GetCursor() { return g_cursor; }
