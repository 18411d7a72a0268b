// Test helpers for the scene classes' records: the object record of an
// object, GUIDs and float bits compared (the archive helpers come from
// tests/common/archive.h).
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "../common/archive.h"
#include "plat/afx.h"
#include "tarn/tarn_obj.h"

namespace tarn_test {

// The object record (and fallback, if any) of `object`.
inline Bytes Record(const CTarnObj& object) {
  return Write([&](CArchive& ar) { object.TWriteObj(ar); });
}

inline bool SameGuid(const BYTE* bytes, const GUID& guid) { return std::memcmp(bytes, &guid, 16) == 0; }

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A GUID of no library class, for application subclasses of the tests.
constexpr GUID kAppGuid = {0x0badc0de, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

}  // namespace tarn_test
