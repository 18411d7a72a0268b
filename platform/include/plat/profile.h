// INI files: sections ("[name]") of "key=value" lines. Section and key names
// compare without regard to ASCII case; blanks around names and values are
// ignored; lines that are neither (comments, blank lines) are kept as they
// are when the file is rewritten. A write goes to a new file beside the old
// one, which is then renamed into place, so a failed write never destroys the
// previous file.
#pragma once

#include "plat/export.h"

#include <string>
#include <string_view>

namespace plat {

// The value of `key` in `section`; false when the file, the section or the key is missing.
PLAT_API bool ReadIniValue(const std::string& path, std::string_view section, std::string_view key, std::string* value);
// Sets `key` in `section` (both created when missing). False when a name or the
// value cannot be stored (a line break, a name with '=' or ']', an empty name)
// or when the file cannot be written; the file then stays as it was.
PLAT_API bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace plat
