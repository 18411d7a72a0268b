// Test helpers for the recording device: a registry of the test's own that
// names the device module the build made (TARN_TCF_RDEV, its absolute path),
// in place of the process's registry for the helper's lifetime; and the
// records of a stream listed back from its bytes.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "plat/afx.h"
#include "tarn/save_tbl.h"
#include "temp_file.h"

#ifndef TARN_TCF_RDEV
#error "the test target defines TARN_TCF_RDEV as the path of the recording device module"
#endif

namespace tarn_test {

class RecordingDeviceRegistry {
 public:
  RecordingDeviceRegistry() : file_("recording-device-registry") {
    if (const char* old = std::getenv("TARN_REGISTRY")) old_ = old;
    std::ofstream out(file_.path());
    out << "CLSID\\{FA5AA9A5-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32 = " << TARN_TCF_RDEV << "\n";
    ::setenv("TARN_REGISTRY", file_.c_str(), 1);
  }
  ~RecordingDeviceRegistry() {
    if (old_) {
      ::setenv("TARN_REGISTRY", old_->c_str(), 1);
    } else {
      ::unsetenv("TARN_REGISTRY");
    }
  }
  RecordingDeviceRegistry(const RecordingDeviceRegistry&) = delete;
  RecordingDeviceRegistry& operator=(const RecordingDeviceRegistry&) = delete;

 private:
  TempPath file_;
  std::optional<std::string> old_;
};

// One record of a stream: its identifier, where it starts, and its bytes.
struct StreamRecord {
  DWORD id;
  ULONGLONG start;
  std::vector<BYTE> bytes;
};

// The records of `file` from its start, in order, until no record header
// follows. The file's position is kept, so a storing archive on it (flushed
// first) can go on writing.
inline std::vector<StreamRecord> ListRecords(CMemFile& file) {
  std::vector<StreamRecord> records;
  const ULONGLONG at = file.GetPosition();
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    for (;;) {
      const ULONGLONG start = ar.Tell();
      DWORD id = 0;
      if (!CSaveTable::GetId(ar, id) || !CSaveTable::Skip(ar)) break;
      const ULONGLONG end = ar.Tell();
      records.push_back({id, start, std::vector<BYTE>(file.Data() + start, file.Data() + end)});
    }
  }
  file.Seek(static_cast<LONGLONG>(at), CFile::begin);
  return records;
}

// Reads the entries of one listed record of `file` into their variables.
inline void ReadEntries(CMemFile& file, const StreamRecord& record, std::vector<CSaveTable::Entry> entries) {
  const ULONGLONG at = file.GetPosition();
  file.Seek(static_cast<LONGLONG>(record.start), CFile::begin);
  {
    CArchive ar(&file, CArchive::load);
    ar >> CSaveTable(record.id, static_cast<WORD>(entries.size()), entries.data());
  }
  file.Seek(static_cast<LONGLONG>(at), CFile::begin);
}

inline std::vector<DWORD> Ids(const std::vector<StreamRecord>& records) {
  std::vector<DWORD> ids;
  for (const StreamRecord& r : records) ids.push_back(r.id);
  return ids;
}

}  // namespace tarn_test
