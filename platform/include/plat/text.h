// Conversions between the narrow text of the platform (UTF-8), wide strings
// (wchar_t, UTF-32 here) and the UTF-16 code units that archives store.
#pragma once

#include <string>
#include <string_view>

namespace plat {
// Invalid UTF-8 sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// Characters beyond U+FFFF take two units.
std::u16string WideToUtf16(std::wstring_view text);
// Unpaired surrogates become U+FFFD.
std::wstring Utf16ToWide(std::u16string_view text);
}  // namespace plat
