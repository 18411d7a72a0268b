// What the user and the screen report outside of any window: the state of
// keys, the system metrics, the screen's measures, and the beep. Each goes
// through the installed backend.
#pragma once

#include "plat/export.h"
#include "plat/uidefs.h"

// The high bit is set while the key is down (VK_SHIFT, VK_CONTROL, ...).
PLAT_API SHORT GetKeyState(int virtualKey);
PLAT_API SHORT GetAsyncKeyState(int virtualKey);
// A system metric (SM_CXFRAME, SM_CXDOUBLECLK, ...); 0 for an unknown index.
PLAT_API int GetSystemMetrics(int index);
// Sounds the beep of the given kind (MB_OK: the default system sound).
PLAT_API BOOL MessageBeep(UINT type);
