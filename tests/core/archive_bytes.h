// Test helpers: writing through an archive into bytes, reading bytes back
// through an archive, and the object records of the scene classes.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "plat/afx.h"
#include "tarn/tarn_obj.h"

namespace tarn_test {

using Bytes = std::vector<BYTE>;

// The bytes that `write` puts through a storing archive.
inline Bytes Write(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  return Bytes(file.Data(), file.Data() + file.GetLength());
}

// The object record (and fallback, if any) of `object`.
inline Bytes Record(const CTarnObj& object) {
  return Write([&](CArchive& ar) { object.TWriteObj(ar); });
}

// A file holding `bytes`, and a loading archive on it.
struct Reading {
  explicit Reading(const Bytes& bytes) {
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
  }
  CMemFile file;
  CArchive ar{&file, CArchive::load};
};

inline bool SameGuid(const BYTE* bytes, const GUID& guid) { return std::memcmp(bytes, &guid, 16) == 0; }

inline DWORD DwordAt(const Bytes& b, std::size_t at) {
  DWORD v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A GUID of no library class, for application subclasses of the tests.
constexpr GUID kAppGuid = {0x0badc0de, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

}  // namespace tarn_test
