// The registry file: HKEY_CLASSES_ROOT as `key = value` lines, read afresh on
// each lookup, and the handle-based calls on it.
#include "plat/registry.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>

#include "plat/except.h"

struct HKEY__ {
  std::string path;  // normalised, "" for HKEY_CLASSES_ROOT
};

namespace plat {
namespace {

using Entries = std::map<std::string, std::string>;  // normalised key -> value

constexpr std::string_view kRootPrefix = "hkey_classes_root\\";

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The key in its compared form (lower-case, without the root's name); false
// for an empty key or one with an empty component or a control character.
bool NormalizeKey(std::string_view key, std::string& out) {
  std::string k = LowerAscii(Trim(key));
  if (k.compare(0, kRootPrefix.size(), kRootPrefix) == 0) k.erase(0, kRootPrefix.size());
  if (k.empty() || k.front() == '\\' || k.back() == '\\' || k.find("\\\\") != std::string::npos) return false;
  for (char c : k)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  out = std::move(k);
  return true;
}

void ReadLine(std::string_view line, Entries& entries) {
  line = Trim(line);
  if (line.empty() || line.front() == '#') return;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  std::string key;
  if (!NormalizeKey(line.substr(0, eq), key)) return;
  entries[key] = std::string(Trim(line.substr(eq + 1)));
}

void ReadFile(const std::string& path, Entries& entries) {
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    std::string_view text = line;
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    first = false;
    ReadLine(text, entries);
  }
}

// $TARN_REGISTRY alone when it is set; otherwise the installed file, then
// the user's, whose lines win.
Entries ReadRegistry() {
  Entries entries;
  if (const char* file = std::getenv("TARN_REGISTRY"); !file || !*file) ReadFile(InstalledRegistryPath(), entries);
  ReadFile(RegistryPath(), entries);
  return entries;
}

bool HasKeyBelow(const Entries& entries, const std::string& key) {
  const std::string prefix = key + "\\";
  const auto it = entries.lower_bound(prefix);
  return it != entries.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Looks `key` (normalised) up: its value, "" for a key that only has keys
// below it; false when it does not exist.
bool Lookup(const std::string& key, std::string& value) {
  const Entries entries = ReadRegistry();
  if (key.empty()) {  // the root always exists and has no value
    value.clear();
    return true;
  }
  if (const auto it = entries.find(key); it != entries.end()) {
    value = it->second;
    return true;
  }
  if (!HasKeyBelow(entries, key)) return false;
  value.clear();
  return true;
}

HKEY__* Root() { return HKEY_CLASSES_ROOT; }

// The full normalised path of `subKey` below `key`; false for a malformed one.
bool PathBelow(HKEY key, LPCSTR subKey, std::string& path) {
  const std::string base = key == Root() ? std::string() : key->path;
  if (!subKey || !*subKey) {
    path = base;
    return true;
  }
  std::string sub;
  if (!NormalizeKey(subKey, sub)) return false;
  path = base.empty() ? sub : base + "\\" + sub;
  return true;
}

}  // namespace

std::string RegistryPath() {
  if (const char* file = std::getenv("TARN_REGISTRY"); file && *file) return file;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/tarn/registry";
  return {};
}

std::string InstalledRegistryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&InstalledRegistryPath), &info) || !info.dli_fname) return {};
  const std::string library = info.dli_fname;
  const std::size_t slash = library.rfind('/');
  if (library.empty() || library.front() != '/' || slash == std::string::npos) return {};
  return library.substr(0, slash) + "/tarn/registry";
}

bool RegQueryValue(const char* key, CString& value) {
  std::string k;
  std::string v;
  if (!key || !NormalizeKey(key, k) || !Lookup(k, v)) return false;
  value = CString(std::move(v));
  return true;
}

bool RegKeyExists(const char* key) {
  std::string k;
  std::string v;
  return key && NormalizeKey(key, k) && Lookup(k, v);
}

}  // namespace plat

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (!result) return ERROR_INVALID_PARAMETER;
  std::string path;
  std::string value;
  if (!plat::PathBelow(key, subKey, path) || !plat::Lookup(path, value)) return ERROR_FILE_NOT_FOUND;
  if (path.empty()) {
    *result = HKEY_CLASSES_ROOT;
    return ERROR_SUCCESS;
  }
  *result = plat::Allocate([&] { return new HKEY__{std::move(path)}; });
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (key != HKEY_CLASSES_ROOT) delete key;
  return ERROR_SUCCESS;
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, PLONG size) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (!size) return ERROR_INVALID_PARAMETER;
  std::string path;
  std::string text;
  if (!plat::PathBelow(key, subKey, path) || !plat::Lookup(path, text)) return ERROR_FILE_NOT_FOUND;
  const auto needed = static_cast<LONG>(text.size() + 1);
  if (!value) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(value, text.c_str(), text.size() + 1);
  *size = needed;
  return ERROR_SUCCESS;
}
