// Resources: each module carries tables of strings (id -> text), dialog
// templates, bitmaps and menus. Lookups search the application's module
// first, then the libraries in attach order; names compare without regard to
// ASCII case.
#pragma once

#include "plat/cstring.h"
#include "plat/module.h"

namespace plat {
// The text of string resource `id`, or nullptr when no module has it.
const char* FindString(UINT id);
// The dialog template with this id or name, or nullptr.
const DialogTemplate* FindDialogTemplate(UINT id);
const DialogTemplate* FindDialogTemplate(const char* name);
// The bitmap with this id or name, or nullptr.
const BitmapResource* FindBitmap(UINT id);
const BitmapResource* FindBitmap(const char* name);
// The menu with this id, or nullptr.
const MenuResource* FindMenu(UINT id);
}  // namespace plat

// Loads a string resource into `text`; FALSE when no module has the id.
BOOL AfxLoadString(UINT id, CString& text);
