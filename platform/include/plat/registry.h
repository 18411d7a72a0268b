// The registry: HKEY_CLASSES_ROOT as a small text file of `key = value` lines
// at $TARN_REGISTRY. Without it, the file that the install writes beside the
// device modules (<library directory>/tarn/registry, naming them by their
// installed paths) is read first and then ~/.config/tarn/registry, whose
// lines win. A key is a path below
// HKEY_CLASSES_ROOT with backslashes ("CLSID\{...}\InprocServer32",
// "Tarn\IRenderDev\CWnd"); its value is the key's default value. Keys compare
// without regard to ASCII case; a leading "HKEY_CLASSES_ROOT\" is allowed and
// dropped. Blank lines and lines starting with '#' are comments; a line
// without '=', or whose key is empty or has an empty component, is ignored;
// when a key appears twice the later line wins. Keys and values are trimmed
// of surrounding blanks. A missing or unreadable file is an empty registry.
// The file is read afresh on every lookup, so edits take effect at once.
#pragma once

#include <cstdint>
#include <string>

#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/types.h"

namespace plat {
// The path of the registry file: $TARN_REGISTRY, else the user's.
PLAT_API std::string RegistryPath();
// The installed registry file: tarn/registry in the directory of the
// platform library; empty when the library was not loaded by an absolute
// path. Read only while TARN_REGISTRY is not set.
PLAT_API std::string InstalledRegistryPath();
// The default value of `key`; false (and `value` untouched) when the file
// has no such key.
PLAT_API bool RegQueryValue(const char* key, CString& value);
// Whether `key` exists: it has a value, or some key below it has one.
PLAT_API bool RegKeyExists(const char* key);
}  // namespace plat

// The handle-based registry calls on the same file.
struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using PLONG = LONG*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

// Opens `subKey` below `key` (null or empty: `key` itself); ERROR_FILE_NOT_FOUND
// when it does not exist. The handle is closed with RegCloseKey.
PLAT_API LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
PLAT_API LONG RegCloseKey(HKEY key);
// Reads the default value of `subKey` below `key` into `value`, which holds
// *size bytes. On success *size is the bytes written with the terminator; an
// existing key without a value reads as "". A null `value` only reports the
// size needed; a buffer too small gives ERROR_MORE_DATA with the size needed
// and leaves the buffer untouched.
PLAT_API LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, PLONG size);
