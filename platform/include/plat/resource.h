// Resources: each module carries tables of strings (id -> text), dialog
// templates, bitmaps and menus. Lookups search the application's module
// first, then the libraries in attach order; names compare without regard to
// ASCII case.
#pragma once

#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/module.h"

namespace plat {
// The text of string resource `id`, or nullptr when no module has it.
PLAT_API const char* FindString(UINT id);
// The dialog template with this id or name, or nullptr.
PLAT_API const DialogTemplate* FindDialogTemplate(UINT id);
PLAT_API const DialogTemplate* FindDialogTemplate(const char* name);
// The bitmap with this id or name, or nullptr.
PLAT_API const BitmapResource* FindBitmap(UINT id);
PLAT_API const BitmapResource* FindBitmap(const char* name);
// The menu with this id, or nullptr.
PLAT_API const MenuResource* FindMenu(UINT id);
}  // namespace plat

// Loads a string resource into `text`; FALSE when no module has the id.
PLAT_API BOOL AfxLoadString(UINT id, CString& text);
