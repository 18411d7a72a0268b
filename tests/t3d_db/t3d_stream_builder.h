// Test helpers: T3D streams built record by record with save tables, and a
// loading archive over them.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "plat/afx.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

namespace t3d_test {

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

// Writes one record with the entries given.
inline void Put(CArchive& ar, DWORD id, std::vector<CSaveTable::Entry> entries = {}) {
  ar << CSaveTable(id, static_cast<WORD>(entries.size()), entries.data());
}

// A whole stream: the start record, what `body` writes, the end record.
inline Bytes Stream(const std::function<void(CArchive&)>& body) {
  return Write([&](CArchive& ar) {
    Put(ar, t3d::kAttach);
    body(ar);
    Put(ar, t3d::kDetach);
  });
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

}  // namespace t3d_test
