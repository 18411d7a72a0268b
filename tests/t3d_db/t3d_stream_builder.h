// Test helpers: T3D streams built record by record with save tables (the
// archive helpers come from tests/common/archive.h).
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "../common/archive.h"
#include "plat/afx.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

namespace t3d_test {

using tarn_test::Bytes;
using tarn_test::Reading;
using tarn_test::Write;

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

}  // namespace t3d_test
