// tarnview render: a T3D file checked as dump checks it, read into the T3D
// database, bound to the environment that follows its stream, and replayed
// into the OpenGL bitmap device at the picture's size.
#include "demo.h"

#include <memory>

#include "dump.h"
#include "input.h"
#include "plat/afx.h"
#include "plat/replace_file.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

namespace tarnview {

namespace {

struct DbDeleter {
  void operator()(void* db) const { T3dDbDelete(db); }
};
using Db = std::unique_ptr<void, DbDeleter>;

// Checks the file whole, then reads the stream and the environment after
// it; false with the reason.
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

int Failed(const Streams& streams, const std::string& path, const std::string& problem) {
  std::fprintf(streams.err, "tarnview: %s: %s\n", path.c_str(), problem.c_str());
  return kExitFailed;
}

}  // namespace

int RunRender(const Arguments& args, const Streams& streams) {
  const std::string& input = args.files[0];
  const std::string& picture = *args.output;
  CTarnRenderEnv env;  // outlives the database, which holds references to its members
  Db db;
  std::string problem;
  std::unique_ptr<CFile> file = OpenInput(input, problem);
  if (!file || !ReadT3d(*file, db, env, problem)) return Failed(streams, input, problem);
  file.reset();
  T3dDbResolve(db.get(), &env);

  plat::CFileReplacement out(picture);
  if (!out.Begin()) return Failed(streams, picture, out.Error());
  // The picture's own size replaces the recorded viewport.
  HBITMAP bitmap =
      DrawToBitmap(args.size, [&](IRenderDevX* d) { T3dDbDraw(db.get(), d, T3D_DRAW_NO_VIEWPORT); }, problem);
  if (!bitmap) return Failed(streams, picture, problem);
  const DWORD refused = T3dDbRefusedCalls(db.get());
  bool written = false;
  try {
    written = WritePicture(bitmap, IsPngName(picture), out.File(), problem);
  } catch (const CException& e) {
    problem = "cannot be written: " + plat::FailureReason(e);
  }
  DeleteObject(bitmap);
  if (!written) return Failed(streams, picture, problem);
  if (!out.Commit()) return Failed(streams, picture, out.Error());
  if (refused)
    std::fprintf(streams.err, "tarnview: %s: the device refused %u of the file's calls\n", input.c_str(),
                 static_cast<unsigned>(refused));
  return kExitDone;
}

}  // namespace tarnview
