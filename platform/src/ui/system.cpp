// Key state, system metrics and the beep, answered by the backend.
#include "plat/system.h"

#include "plat/backend.h"

SHORT GetKeyState(int virtualKey) { return plat::GetBackend().KeyState(virtualKey); }
SHORT GetAsyncKeyState(int virtualKey) { return plat::GetBackend().KeyState(virtualKey); }
int GetSystemMetrics(int index) { return plat::GetBackend().SystemMetric(index); }

BOOL MessageBeep(UINT type) {
  plat::GetBackend().Beep(type);
  return TRUE;
}
