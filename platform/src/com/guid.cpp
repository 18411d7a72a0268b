// GUID: the null identifier and the braced textual form.
#include "plat/guid.h"

#include <cstdio>
#include <cwchar>

#include "plat/com.h"

// Converts identifiers between the GUID structure and the braced text, in both directions and
// without shared state. Parsing has two stages: ReadBraced checks the shape and collects 32 digit
// values, then FromDigits packs them into the fields. Both are reached through the template
// ParseBraced, so wide and narrow texts follow the same rules. Formatting goes through
// FormatBraced into a narrow buffer, which StringFromGUID2 widens and GuidToString wraps in a
// CString.
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_NULL = GUID_NULL;
const CLSID CLSID_NULL = GUID_NULL;

namespace {

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}": the characters that hold hex
// digits, by position, and the separators elsewhere.
constexpr int kBracedLength = kGuidStringLength - 1;

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The opening brace is position 0, so the first eight digits fill 1 to 8 and the first hyphen is
// at 9; each group of four then moves the next hyphen on by five.
bool IsSeparatorAt(int i) { return i == 9 || i == 14 || i == 19 || i == 24; }

// Reads the 32 hex digits of a braced identifier in text order.
template <class Char>
bool ReadBraced(const Char* text, BYTE (&digits)[32]) {
  if (!text) return false;
  int d = 0;
  for (int i = 0; i < kBracedLength; ++i) {
    const wchar_t c = static_cast<wchar_t>(text[i]);
    // Stopping at an early terminator keeps a short text from being read past its end.
    if (c == 0) return false;
    if (i == 0) {
      if (c != L'{') return false;
    } else if (i == kBracedLength - 1) {
      if (c != L'}') return false;
    } else if (IsSeparatorAt(i)) {
      if (c != L'-') return false;
    } else {
      const int v = HexDigit(c);
      if (v < 0) return false;
      digits[d++] = static_cast<BYTE>(v);
    }
  }
  // Anything after the closing brace refuses the text, even a blank.
  return text[kBracedLength] == 0;
}

GUID FromDigits(const BYTE (&digits)[32]) {
  auto field = [&](int first, int count) {
    DWORD v = 0;
    // Each digit shifts the earlier ones up by four bits: 1, 2, 3 gives 0x1, 0x12, 0x123.
    for (int i = 0; i < count; ++i) v = (v << 4) | digits[first + i];
    return v;
  };
  GUID g{};
  g.Data1 = field(0, 8);
  g.Data2 = static_cast<WORD>(field(8, 4));
  g.Data3 = static_cast<WORD>(field(12, 4));
  // Hyphens were not stored, so the last two groups form one run of eight bytes from digit 16 on;
  // Data4[2] comes from digits 20 and 21.
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<BYTE>(field(16 + 2 * i, 2));
  return g;
}

template <class Char>
bool ParseBraced(const Char* text, GUID& guid) {
  BYTE digits[32];
  // The caller's guid is written only after the whole text has passed.
  if (!ReadBraced(text, digits)) return false;
  guid = FromDigits(digits);
  return true;
}

// The braced form in a narrow buffer of kGuidStringLength characters.
void FormatBraced(REFGUID g, char (&out)[kGuidStringLength]) {
  std::snprintf(out, sizeof out, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
}

}  // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  // The capacity counts characters including the terminator; when it is too small, nothing is
  // written and 0 is returned.
  if (!text || capacity < kGuidStringLength) return 0;
  char narrow[kGuidStringLength];
  FormatBraced(guid, narrow);
  for (int i = 0; i < kGuidStringLength; ++i) text[i] = static_cast<OLECHAR>(narrow[i]);
  return kGuidStringLength;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  return ParseBraced(text, *clsid) ? NOERROR : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) { return CLSIDFromString(text, iid); }

namespace plat {

CString GuidToString(REFGUID guid) {
  char narrow[kGuidStringLength];
  FormatBraced(guid, narrow);
  return CString(narrow);
}

bool GuidFromString(const char* text, GUID& guid) { return ParseBraced(text, guid); }

}  // namespace plat
