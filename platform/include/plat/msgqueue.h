// The message queue of the user-interface thread: messages are posted to it,
// looked at and taken out (PeekMessage, filtered by window and message range),
// and dispatched to their window. SendMessage calls the window at once. Queued
// messages of a window that is destroyed are dropped.
//
// A shown window with an invalid region has a WM_PAINT waiting behind the
// posted messages: PeekMessage reports it when no posted message matches, and
// it stays (PM_REMOVE does not take it out) until the region is validated, as
// painting does; dispatching it validates the region in any case.
#pragma once

#include "plat/export.h"
#include "plat/uidefs.h"

PLAT_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// FALSE for a window that does not exist; a null window posts a message that
// belongs to no window (dispatching it does nothing).
PLAT_API BOOL PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The first queued message for `window` (any window when null) whose number
// lies in [first, last] (any when both are 0), then a waiting WM_PAINT; TRUE
// when there is one. With PM_REMOVE a posted message is taken out of the queue.
PLAT_API BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove);
// Calls the message's window with it and returns the window's result.
PLAT_API LRESULT DispatchMessage(const MSG* message);
// Posts WM_QUIT with the exit code (belonging to no window): the
// application's message loop ends when it takes it out.
PLAT_API void PostQuitMessage(int exitCode);

namespace plat {
// The number of queued messages (tests).
PLAT_API int QueuedMessageCount();
// Drops every queued message (tests).
PLAT_API void ClearMessageQueue();
}  // namespace plat
