// Message boxes. Every box goes through the backend, which shows it (or, in
// the headless backend, records it and answers as a test scripted).
#pragma once

#include "plat/export.h"
#include "plat/uidefs.h"

// A box owned by `owner` (may be null); a null caption shows "Error".
PLAT_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// A box over the application's main window (when there is one), captioned
// with the application's name.
PLAT_API int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same with the text of a string resource; the help id defaults to the
// string's id.
PLAT_API int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

namespace plat {
// A box with its own caption over the application's main window (when there is one).
PLAT_API int MainWindowMessageBox(LPCSTR text, LPCSTR caption, UINT type);
}  // namespace plat
