// The application lock: a count that automation objects and server locks
// hold while the application must stay.
#include "plat/olefactory.h"

#include "plat/debug.h"

namespace {
LONG g_appLocks = 0;
}  // namespace

void AfxOleLockApp() { ++g_appLocks; }

void AfxOleUnlockApp() {
  ASSERT(g_appLocks > 0);
  if (g_appLocks > 0) --g_appLocks;
}

BOOL AfxOleCanExitApp() { return g_appLocks == 0; }

namespace plat {
LONG OleAppLockCount() { return g_appLocks; }
}  // namespace plat
