// Test helpers: T3D streams built record by record with save tables, the
// entries named as the stream's layouts name them (the archive helpers come
// from tests/common/archive.h).
#pragma once

#include <gtest/gtest.h>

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

// The variable of the entry of a record that the layout names `name`.
struct Named {
  const char* name;
  void* data;
};

// The code of the entry `name` of record `id` (a failure of the test, and a
// code no record uses, when the record has no such entry).
inline WORD CodeOf(DWORD id, const char* name) {
  if (const t3d::RecordLayout* record = t3d::FindRecord(id))
    for (const t3d::EntryLayout& e : *record)
      if (std::strcmp(e.name, name) == 0) return e.Code();
  ADD_FAILURE() << "record 0x" << std::hex << id << " has no entry \"" << name << "\"";
  return SaveCode(0x30, 0x1FF);
}

// Writes one record with the entries given, in the order given.
inline void Put(CArchive& ar, DWORD id, const std::vector<Named>& named = {}) {
  std::vector<CSaveTable::Entry> entries;
  for (const Named& n : named) entries.push_back({CodeOf(id, n.name), n.data});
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
