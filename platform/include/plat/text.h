// Conversions between the narrow text of the platform (UTF-8), wide strings
// (wchar_t, UTF-32 here) and the UTF-16 code units that archives store.
#pragma once

#include "plat/export.h"

#include <string>
#include <string_view>

namespace plat {
// Invalid UTF-8 sequences become U+FFFD.
PLAT_API std::wstring Utf8ToWide(std::string_view text);
PLAT_API std::string WideToUtf8(std::wstring_view text);
// Characters beyond U+FFFF take two units.
PLAT_API std::u16string WideToUtf16(std::wstring_view text);
// Unpaired surrogates become U+FFFD.
PLAT_API std::wstring Utf16ToWide(std::u16string_view text);
}  // namespace plat
