// Lookup of string resources across the modules.
#include "plat/resource.h"

namespace plat {
const char* FindString(UINT id) {
  const char* found = nullptr;
  ForEachModule([&](const ModuleRecord& m) {
    if (found) return;
    for (std::size_t i = 0; i < m.resources.stringCount; ++i) {
      if (m.resources.strings[i].id == id) {
        found = m.resources.strings[i].text;
        return;
      }
    }
  });
  return found;
}
}  // namespace plat

BOOL AfxLoadString(UINT id, CString& text) { return text.LoadString(id); }
