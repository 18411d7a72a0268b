// GUID: the 16-byte class and interface identifier in its standard binary
// layout, its braced textual form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" and
// the conversions between the two. OLE text is wide (OLECHAR is wchar_t here).
#pragma once

#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/types.h"

struct PLAT_API GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];

  friend bool operator==(const GUID& a, const GUID& b) = default;
};
static_assert(sizeof(GUID) == 16, "GUID keeps its standard binary layout");

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;

using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// The all-zero identifier.
extern PLAT_API const GUID GUID_NULL;
extern PLAT_API const IID IID_NULL;
extern PLAT_API const CLSID CLSID_NULL;

inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline BOOL IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline BOOL IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// The characters of the braced form, terminator included.
constexpr int kGuidStringLength = 39;

// Writes the braced form of `guid` (upper-case hex) into `text`, which holds
// `capacity` characters. Returns the characters written with the terminator
// (39), or 0, leaving the buffer untouched, when it does not fit.
PLAT_API int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);
// Reads a braced identifier (hex digits in either case, nothing around it).
// NOERROR on success; CO_E_CLASSSTRING, leaving *clsid untouched, otherwise.
PLAT_API HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
PLAT_API HRESULT IIDFromString(LPCOLESTR text, LPIID iid);

namespace plat {
// The braced form in narrow text.
PLAT_API CString GuidToString(REFGUID guid);
// Reads the braced form from narrow text; false, leaving `guid` untouched,
// when the text is not exactly one braced identifier.
PLAT_API bool GuidFromString(const char* text, GUID& guid);
}  // namespace plat
