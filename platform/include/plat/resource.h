// String resources: each module carries a table of id -> text. Lookups search
// the application's module first, then the libraries in attach order.
#pragma once

#include "plat/cstring.h"
#include "plat/module.h"

namespace plat {
// The text of string resource `id`, or nullptr when no module has it.
const char* FindString(UINT id);
}  // namespace plat

// Loads a string resource into `text`; FALSE when no module has the id.
BOOL AfxLoadString(UINT id, CString& text);
