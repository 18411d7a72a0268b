// Lookup of string, dialog, bitmap and menu resources across the modules.
#include "plat/resource.h"

#include <strings.h>

#include <utility>

namespace plat {
namespace {

// Resources are found by going through the tables of the modules in turn and taking the first
// match, so an earlier module hides a later one's entry with the same key. The public functions
// differ only in the table selector and the match they give to one shared template. Results point
// into the module's own table and are valid only as long as that table is. Name matches ignore
// case, and a null name on either side matches nothing.
bool SameName(const char* a, const char* b) { return a && b && ::strcasecmp(a, b) == 0; }

// The first entry, in module search order, of the table that `table` selects
// from a module's resources and for which `match` holds.
template <class T, class Table, class Match>
const T* FindResource(Table table, Match match) {
  const T* found = nullptr;
  ForEachModule([&](const ModuleRecord& m) {
    // Returning from the callback does not end the walk over the modules, so this test keeps a
    // later module from replacing the first match.
    if (found) return;
    const auto [entries, count] = table(m.resources);
    for (std::size_t i = 0; i < count; ++i) {
      if (match(entries[i])) {
        found = &entries[i];
        return;
      }
    }
  });
  return found;
}

// The selectors pair each table with its length, which lets one loop serve all the resource types;
// a count of 0 skips the table.
auto Strings(const ModuleResources& r) { return std::pair{r.strings, r.stringCount}; }
auto Dialogs(const ModuleResources& r) { return std::pair{r.dialogs, r.dialogCount}; }
auto Bitmaps(const ModuleResources& r) { return std::pair{r.bitmaps, r.bitmapCount}; }
auto Menus(const ModuleResources& r) { return std::pair{r.menus, r.menuCount}; }

}  // namespace

const char* FindString(UINT id) {
  const StringResource* s = FindResource<StringResource>(Strings, [&](const StringResource& e) { return e.id == id; });
  return s ? s->text : nullptr;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  return FindResource<DialogTemplate>(Dialogs, [&](const DialogTemplate& e) { return e.id == id; });
}

const DialogTemplate* FindDialogTemplate(const char* name) {
  return FindResource<DialogTemplate>(Dialogs, [&](const DialogTemplate& e) { return SameName(e.name, name); });
}

const BitmapResource* FindBitmap(UINT id) {
  // Zero finds nothing, even if an entry carries the id 0; the other lookups by id have no such
  // exception.
  if (id == 0) return nullptr;
  return FindResource<BitmapResource>(Bitmaps, [&](const BitmapResource& e) { return e.id == id; });
}

const BitmapResource* FindBitmap(const char* name) {
  return FindResource<BitmapResource>(Bitmaps, [&](const BitmapResource& e) { return SameName(e.name, name); });
}

const MenuResource* FindMenu(UINT id) {
  return FindResource<MenuResource>(Menus, [&](const MenuResource& e) { return e.id == id; });
}

}  // namespace plat

BOOL AfxLoadString(UINT id, CString& text) { return text.LoadString(id); }
