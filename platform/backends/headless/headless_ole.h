// The headless backend's clipboard, file dialog and wait cursor: refusals
// and answers scripted by tests, and records of what was asked.
#pragma once

#include <string>

#include "plat/backend.h"

namespace plat::headless {
bool OleClipboardOpen();
bool OleClipboardAccept(UINT format);
void OleClipboardChanged();
bool OleChooseFile(const FileDialogRequest& request, std::string& path);
void OleWaitCursor(bool shown);
// Forgets the records and answers; empties the clipboard.
void OleReset();
}  // namespace plat::headless
