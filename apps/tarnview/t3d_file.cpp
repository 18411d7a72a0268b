// tarnview's T3D input: the whole-file check, the database and the
// environment after the stream.
#include "t3d_file.h"

#include <cstdio>

#include "dump.h"
#include "plat/afx.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

namespace tarnview {

void DbDeleter::operator()(void* db) const { T3dDbDelete(db); }

bool ReadT3d(CFile& file, Db& db, CTarnRenderEnv& env, std::string& problem) {
  CArchive ar(&file, CArchive::load);
  if (!ListT3d(ar, nullptr, problem)) return false;
  ar.SeekTo(0);
  try {
    db.reset(T3dDbRead(ar));
    if (!db) {
      problem = "out of memory while reading";
      return false;
    }
    DWORD id = 0;
    if (CSaveTable::GetId(ar, id) && id == t3d::kEnvStart) {
      CSaveTable::Skip(ar);
      env.Serialize(ar);
    }
  } catch (const CException& e) {
    // A record's reader leaves the archive at the record it refused.
    const ULONGLONG at = ar.Tell();
    DWORD id = 0;
    char where[96];
    if (CSaveTable::GetId(ar, id)) {
      const char* name = t3d::RecordName(id);
      std::snprintf(where, sizeof where, "record 0x%08X%s%s at offset %llu", id, name ? " " : "", name ? name : "",
                    static_cast<unsigned long long>(at));
    } else {
      std::snprintf(where, sizeof where, "offset %llu", static_cast<unsigned long long>(at));
    }
    problem = std::string("damaged: ") + where + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace tarnview
