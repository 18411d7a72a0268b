// Modules: each library (and the application) has one module record with its
// attach and detach functions and its resources. Records register themselves
// when their library is loaded, which puts them in dependency order;
// AttachModules attaches every registered module that is not attached yet, in
// that order, and DetachModules detaches them in reverse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/export.h"
#include "plat/types.h"

namespace plat {

struct PLAT_API StringResource {
  UINT id;
  const char* text;
};

// A rectangle of a dialog template: position and size in dialog units.
struct PLAT_API DialogRect {
  int x;
  int y;
  int cx;
  int cy;
};

// One control of a dialog template.
struct PLAT_API DialogItemTemplate {
  UINT id;
  const char* className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "msctls_trackbar32"
  const char* text;
  DialogRect rect;
  DWORD style;  // the full window style (WS_CHILD | WS_VISIBLE | ...)
};

// A dialog template: the dialog's title and controls, in tab order.
struct PLAT_API DialogTemplate {
  UINT id;
  const char* name;  // for templates looked up by name; may be null
  const char* title;
  DialogRect rect;
  DWORD style;
  const DialogItemTemplate* items;
  std::size_t itemCount;
};

// A bitmap: 32-bit 0x00RRGGBB pixels, rows from the top.
struct PLAT_API BitmapResource {
  UINT id;           // 0 for bitmaps that are found by name only
  const char* name;  // may be null for bitmaps found by id only
  int width;
  int height;
  const std::uint32_t* pixels;
};

// A menu: pop-ups of items, each item a command and its text (an
// application builds its menus from them; the command's string resource
// holds its prompt).
struct PLAT_API MenuItemResource {
  UINT id;
  const char* text;
};

struct PLAT_API MenuPopupResource {
  const char* text;
  const MenuItemResource* items;
  std::size_t itemCount;
};

struct PLAT_API MenuResource {
  UINT id;
  const MenuPopupResource* popups;
  std::size_t popupCount;
};

// The resources a module carries. Later kinds of resource add their tables here.
struct PLAT_API ModuleResources {
  const StringResource* strings = nullptr;
  std::size_t stringCount = 0;
  const DialogTemplate* dialogs = nullptr;
  std::size_t dialogCount = 0;
  const BitmapResource* bitmaps = nullptr;
  std::size_t bitmapCount = 0;
  const MenuResource* menus = nullptr;
  std::size_t menuCount = 0;
};

struct PLAT_API ModuleRecord {
  const char* name;                      // "TARN.DLL"
  bool (*attach)() = nullptr;            // false refuses the attach
  void (*detach)() = nullptr;
  ModuleResources resources{};
  bool application = false;              // the application's own module is searched first
  // Kept by the module mechanism.
  bool attached = false;
  ModuleRecord* next = nullptr;
};

// Adds a record (done at load time by TARN_MODULE); the record must outlive its use.
PLAT_API void RegisterModule(ModuleRecord* record);
// Removes a record, detaching it first when attached (done when a library is unloaded).
PLAT_API void UnregisterModule(ModuleRecord* record);
// Attaches the registered modules not yet attached, in registration order.
// Stops at the first attach that fails and returns false.
PLAT_API bool AttachModules();
// Detaches the attached modules in reverse order.
PLAT_API void DetachModules();
// The registered modules: the application's first, then the libraries in order.
template <class F>
void ForEachModule(F&& visit);
PLAT_API ModuleRecord* FirstModule();

namespace detail {
struct PLAT_API ModuleRegistrar {
  explicit ModuleRegistrar(ModuleRecord* record) : record_(record) { RegisterModule(record); }
  ~ModuleRegistrar() { UnregisterModule(record_); }
  ModuleRecord* record_;
};
}  // namespace detail

template <class F>
void ForEachModule(F&& visit) {
  for (ModuleRecord* m = FirstModule(); m; m = m->next)
    if (m->application) visit(*m);
  for (ModuleRecord* m = FirstModule(); m; m = m->next)
    if (!m->application) visit(*m);
}

}  // namespace plat

// Defines and registers a module record named `var`.
#define TARN_MODULE(var, ...)         \
  ::plat::ModuleRecord var{__VA_ARGS__}; \
  static const ::plat::detail::ModuleRegistrar var##_registrar(&var);
