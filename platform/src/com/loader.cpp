// The loader of in-process servers. Only a library that the registry names
// with an absolute path is opened (RTLD_NOW | RTLD_LOCAL); it must export
// DllGetClassObject itself (a symbol of a library it depends on does not
// count), and the module records it registers must attach, or it is closed
// again. Loaded servers stay until their DllCanUnloadNow agrees to go.
#include "loader.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/com.h"
#include "plat/cstring.h"
#include "plat/debug.h"
#include "plat/module.h"
#include "plat/registry.h"

namespace plat::detail {
namespace {

struct LoadedServer {
  std::string path;
  void* handle;
  LPFNGETCLASSOBJECT getClassObject;
  LPFNCANUNLOADNOW canUnloadNow;  // null: the server stays loaded
};

std::vector<LoadedServer>& Servers() {
  static std::vector<LoadedServer> servers;
  return servers;
}

LoadedServer* FindServer(const std::string& path, void* handle) {
  for (LoadedServer& s : Servers())
    if ((!path.empty() && s.path == path) || (handle && s.handle == handle)) return &s;
  return nullptr;
}

// The address of `name` when the library of `handle` defines it itself.
void* OwnSymbol(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (!symbol) return nullptr;
  link_map* own = nullptr;
  link_map* where = nullptr;
  Dl_info info;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
  if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP)) return nullptr;
  return where == own ? symbol : nullptr;
}

template <class Fn>
Fn OwnFunction(void* handle, const char* name) {
  void* symbol = OwnSymbol(handle, name);
  Fn fn = nullptr;
  static_assert(sizeof fn == sizeof symbol);
  std::memcpy(&fn, &symbol, sizeof fn);
  return fn;
}

std::vector<ModuleRecord*> RegisteredModules() {
  std::vector<ModuleRecord*> records;
  for (ModuleRecord* m = FirstModule(); m; m = m->next) records.push_back(m);
  return records;
}

// Removes the records that a refused library registered, so that they stay
// out of the list even if the library cannot be unmapped.
void DropModulesSince(const std::vector<ModuleRecord*>& before) {
  for (ModuleRecord* m : RegisteredModules()) {
    bool old = false;
    for (ModuleRecord* b : before) old = old || b == m;
    if (!old) UnregisterModule(m);
  }
}

// Opens, checks and attaches the library at `path`.
HRESULT OpenServer(const std::string& path, LoadedServer& loaded) {
  if (path.empty() || path[0] != '/') {
    TRACE("in-process server \"%s\" is not an absolute path\n", path.c_str());
    return CO_E_DLLNOTFOUND;
  }
  const std::vector<ModuleRecord*> before = RegisteredModules();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    TRACE("cannot open in-process server %s: %s\n", path.c_str(), why ? why : "unknown error");
    return CO_E_DLLNOTFOUND;
  }
  if (LoadedServer* same = FindServer({}, handle)) {  // the same library under another name
    dlclose(handle);
    loaded = *same;
    return S_OK;
  }
  auto getClassObject = OwnFunction<LPFNGETCLASSOBJECT>(handle, "DllGetClassObject");
  HRESULT hr = S_OK;
  if (!getClassObject) {
    TRACE("in-process server %s does not export DllGetClassObject\n", path.c_str());
    hr = CO_E_ERRORINDLL;
  } else if (!AttachModules()) {
    TRACE("in-process server %s failed to attach\n", path.c_str());
    hr = CO_E_ERRORINDLL;
  }
  if (FAILED(hr)) {
    DropModulesSince(before);
    dlclose(handle);
    return hr;
  }
  loaded = {path, handle, getClassObject, OwnFunction<LPFNCANUNLOADNOW>(handle, "DllCanUnloadNow")};
  Servers().push_back(loaded);
  return S_OK;
}

}  // namespace

HRESULT GetServerClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  CString path;
  const CString key = "CLSID\\" + GuidToString(clsid) + "\\InprocServer32";
  if (!RegQueryValue(key, path) || path.IsEmpty()) return REGDB_E_CLASSNOTREG;
  LoadedServer server{};
  if (LoadedServer* known = FindServer(path.str(), nullptr)) {
    server = *known;
  } else {
    const HRESULT opened = OpenServer(path.str(), server);
    if (FAILED(opened)) return opened;
  }
  const HRESULT hr = server.getClassObject(clsid, iid, object);
  if (FAILED(hr)) {
    *object = nullptr;
  } else if (!*object) {
    TRACE("in-process server %s gave no class object\n", server.path.c_str());
    return CO_E_ERRORINDLL;
  }
  return hr;
}

void FreeUnusedServers() {
  std::vector<LoadedServer>& servers = Servers();
  for (std::size_t i = 0; i < servers.size();) {
    if (!servers[i].canUnloadNow || servers[i].canUnloadNow() != S_OK) {
      ++i;
      continue;
    }
    const LoadedServer gone = servers[i];
    servers.erase(servers.begin() + static_cast<std::ptrdiff_t>(i));
    // Closing runs the library's static destructors: its module records
    // detach and unregister, its class factories leave the list.
    if (dlclose(gone.handle) != 0) TRACE("cannot close in-process server %s\n", gone.path.c_str());
  }
}

}  // namespace plat::detail
