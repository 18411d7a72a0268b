// The headless backend's clipboard refusals scripted by tests, the count of
// its changes, and the wait cursor.
#pragma once

#include <string>

#include "plat/backend.h"

namespace plat::headless {
bool OleClipboardOpen();
bool OleClipboardAccept(UINT format);
void OleClipboardChanged();
void OleWaitCursor(bool shown);
// Forgets the records and answers; empties the clipboard.
void OleReset();
}  // namespace plat::headless
