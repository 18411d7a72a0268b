// The VARIANT subset and its coercions, and the counted strings of automation.
#include "plat/dispatch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

namespace {

// A string is one block: its length in bytes, then the characters and a
// terminator; the BSTR points at the characters.
struct BstrHeader {
  // Excludes the terminator; SysStringLen divides it by the character size.
  UINT bytes;
};

// Valid only for a pointer that SysAllocStringLen returned; callers rule out null first, since
// this steps back in memory.
BstrHeader* HeaderOf(BSTR text) {
  return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(text) - sizeof(BstrHeader));
}

// VariantClear, VariantCopy and VariantChangeType refuse other types with DISP_E_BADVARTYPE before
// touching any value.
bool InSubset(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_BOOL:
    case VT_DISPATCH:
      return true;
    default:
      return false;
  }
}

bool IsNumeric(VARTYPE vt) { return vt == VT_EMPTY || vt == VT_I2 || vt == VT_I4 || vt == VT_R4 || vt == VT_BOOL; }

// The value of a numeric variant (VT_EMPTY is 0, true is -1).
double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_R4:
      return v.fltVal;
    case VT_BOOL:
      return v.boolVal != VARIANT_FALSE ? -1.0 : 0.0;
    default:
      return 0.0;
  }
}

// Rounds to the nearest integer, ties to even; false when out of [lo, hi].
bool ToInteger(double x, double lo, double hi, double& out) {
  if (!std::isfinite(x)) return false;
  // Halving, rounding and doubling lands ties on even numbers: 2.5 gives 1.25, 1, then 2, while
  // 3.5 gives 1.75, 2, then 4. Measuring from the floor finds negative ties as well, so -2.5
  // becomes -2.
  const double r = x - std::floor(x) == 0.5 ? 2.0 * std::round(x / 2.0) : std::round(x);
  // The range is tested after rounding: for a SHORT, 32767.25 still fits, but 32767.5 rounds to
  // 32768 and overflows.
  if (r < lo || r > hi) return false;
  out = r;
  return true;
}

HRESULT ConvertNumber(const VARIANT& source, VARTYPE vt, VARIANT& out) {
  const double x = NumberOf(source);
  double r = 0;
  out.vt = vt;
  switch (vt) {
    case VT_I2:
      if (!ToInteger(x, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max(), r))
        return DISP_E_OVERFLOW;
      out.iVal = static_cast<SHORT>(r);
      return S_OK;
    case VT_I4:
      if (!ToInteger(x, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), r))
        return DISP_E_OVERFLOW;
      out.lVal = static_cast<LONG>(r);
      return S_OK;
    case VT_R4:
      out.fltVal = static_cast<float>(x);
      return S_OK;
    case VT_BOOL:
      // No rounding here: 0.25 is true, although it would become 0 as an integer.
      out.boolVal = x != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
  // The header, characters and terminator together must fit a UINT, or the stored byte count could
  // be cut short.
  if (bytes > std::numeric_limits<UINT>::max() - sizeof(BstrHeader) - sizeof(OLECHAR)) return nullptr;
  void* block = std::malloc(sizeof(BstrHeader) + bytes + sizeof(OLECHAR));
  if (!block) return nullptr;
  static_cast<BstrHeader*>(block)->bytes = static_cast<UINT>(bytes);
  auto* chars = reinterpret_cast<BSTR>(static_cast<char*>(block) + sizeof(BstrHeader));
  if (text) {
    std::memcpy(chars, text, bytes);
  } else {
    // Without a source text the caller gets a zeroed string of the asked length to fill in.
    std::memset(chars, 0, bytes);
  }
  chars[length] = 0;
  return chars;
}

// Null stays null, while an empty text gets a real block of length 0.
BSTR SysAllocString(const OLECHAR* text) {
  return text ? SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

void SysFreeString(BSTR text) {
  if (text) std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) { return text ? HeaderOf(text)->bytes / sizeof(OLECHAR) : 0; }

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!InSubset(v->vt)) return DISP_E_BADVARTYPE;
  if (v->vt == VT_DISPATCH && v->pdispVal) v->pdispVal->Release();
  // Resetting to VT_EMPTY makes a second clear harmless: the reference is not released twice.
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (!InSubset(source->vt)) return DISP_E_BADVARTYPE;
  if (dest == source) return S_OK;
  // The copy and its own reference are taken before the destination is cleared, because releasing
  // the old object could destroy the source or the object it points to.
  const VARIANT copy = *source;
  if (copy.vt == VT_DISPATCH && copy.pdispVal) copy.pdispVal->AddRef();
  const HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    // The destination could not be cleared, so the reference taken above is given back.
    if (copy.vt == VT_DISPATCH && copy.pdispVal) copy.pdispVal->Release();
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT, VARTYPE vt) {
  if (!dest || !source) return E_INVALIDARG;
  if (!InSubset(source->vt) || !InSubset(vt) || !InSubset(dest->vt)) return DISP_E_BADVARTYPE;
  if (source->vt == vt) return VariantCopy(dest, source);
  VARIANT converted;
  VariantInit(&converted);
  // What remains is number to number; objects convert only to their own type, by the copy above.
  if (vt == VT_EMPTY || vt == VT_DISPATCH || !IsNumeric(source->vt)) return DISP_E_TYPEMISMATCH;
  // Converting into a local leaves the destination as it was on failure and allows source and
  // destination to be the same variant.
  const HRESULT hr = ConvertNumber(*source, vt, converted);
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = converted;
  return S_OK;
}
