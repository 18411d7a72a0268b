// Test helpers for archives: the bytes a storing archive writes, a loading
// archive over given bytes, and appending values to bytes built by hand.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "plat/afx.h"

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

// A file holding `bytes`, and a loading archive on it.
struct Reading {
  explicit Reading(const Bytes& bytes) {
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
  }
  CMemFile file;
  CArchive ar{&file, CArchive::load};
};

inline void Append(Bytes& b, const void* p, std::size_t n) {
  const auto* c = static_cast<const BYTE*>(p);
  b.insert(b.end(), c, c + n);
}
template <class T>
void Append(Bytes& b, T v) {
  Append(b, &v, sizeof v);
}

inline DWORD DwordAt(const Bytes& b, std::size_t at) {
  DWORD v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

}  // namespace tarn_test
