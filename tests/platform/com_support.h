// Helpers of the COM tests: a registry file written for one test, and
// whether a shared library is loaded.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plat/module.h"
#include "plat/registry.h"
#include "plat/unknwn.h"

namespace tarn_test {

// Writes `text` as the registry file ($TARN_REGISTRY) and removes it again.
class ScopedRegistry {
 public:
  explicit ScopedRegistry(const std::string& text) { Write(text); }
  ~ScopedRegistry() {
    std::error_code ignored;
    std::filesystem::remove(plat::RegistryPath(), ignored);
  }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;
  void Write(const std::string& text) const {
    std::ofstream out(plat::RegistryPath(), std::ios::binary | std::ios::trunc);
    out << text;
  }
};

inline bool IsLoaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Whether a module record of this name is registered.
inline bool HasModule(const char* name) {
  bool found = false;
  plat::ForEachModule([&](const plat::ModuleRecord& m) { found = found || std::string(m.name) == name; });
  return found;
}

// A controlling unknown that aggregates one inner object: it answers
// IUnknown itself and passes every other interface to the inner object.
class ControllingUnknown final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown) {
      AddRef();
      *object = static_cast<IUnknown*>(this);
      return S_OK;
    }
    if (inner) return inner->QueryInterface(iid, object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  ULONG Release() override { return --count; }  // lives on the test's stack

  ULONG count = 1;
  IUnknown* inner = nullptr;  // the inner object's own IUnknown, held by this object
};

}  // namespace tarn_test
