// Modules: each library (and the application) has one module record with its
// attach and detach functions and its resources. Records register themselves
// when their library is loaded, which puts them in dependency order;
// AttachModules attaches every registered module that is not attached yet, in
// that order, and DetachModules detaches them in reverse.
#pragma once

#include <cstddef>

#include "plat/types.h"

namespace plat {

struct StringResource {
  UINT id;
  const char* text;
};

// The resources a module carries. Later kinds of resource add their tables here.
struct ModuleResources {
  const StringResource* strings = nullptr;
  std::size_t stringCount = 0;
};

struct ModuleRecord {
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
void RegisterModule(ModuleRecord* record);
// Removes a record, detaching it first when attached (done when a library is unloaded).
void UnregisterModule(ModuleRecord* record);
// Attaches the registered modules not yet attached, in registration order.
// Stops at the first attach that fails and returns false.
bool AttachModules();
// Detaches the attached modules in reverse order.
void DetachModules();
// The registered modules: the application's first, then the libraries in order.
template <class F>
void ForEachModule(F&& visit);
ModuleRecord* FirstModule();

namespace detail {
struct ModuleRegistrar {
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
