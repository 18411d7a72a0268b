// tarnview render: a T3D file read into the T3D database, bound to the
// environment that follows its stream, and replayed into the OpenGL bitmap
// device at the picture's size.
#include "demo.h"

#include <memory>

#include "plat/afx.h"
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

// Reads the stream and the environment after it; false with the reason.
bool ReadFile(const char* path, Db& db, CTarnRenderEnv& env, std::string& problem) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    problem = "cannot be opened: " + error.GetErrorMessage();
    return false;
  }
  try {
    CArchive ar(&file, CArchive::load);
    DWORD id = 0;
    if (!CSaveTable::GetId(ar, id) || id != t3d::kAttach) {
      problem = "not a T3D stream (it does not start with the stream's start record)";
      return false;
    }
    ar.SeekTo(0);
    db.reset(T3dDbRead(ar));
    if (!db) {
      problem = "out of memory while reading";
      return false;
    }
    if (CSaveTable::GetId(ar, id) && id == t3d::kEnvStart) {
      CSaveTable::Skip(ar);
      env.Serialize(ar);
    }
  } catch (const CException& e) {
    problem = "damaged: " + e.GetErrorMessage();
    return false;
  }
  return true;
}

}  // namespace

int Render(const char* t3dPath, const std::string& picture, const PictureSize& size, std::FILE* err) {
  CTarnRenderEnv env;  // outlives the database, which holds references to its members
  Db db;
  std::string problem;
  if (!ReadFile(t3dPath, db, env, problem)) {
    std::fprintf(err, "tarnview: %s: %s\n", t3dPath, problem.c_str());
    return 2;
  }
  T3dDbResolve(db.get(), &env);
  // The picture's own size replaces the recorded viewport.
  HBITMAP bitmap =
      DrawToBitmap(size, [&](IRenderDevX* d) { T3dDbDraw(db.get(), d, T3D_DRAW_NO_VIEWPORT); }, problem);
  if (!bitmap) {
    std::fprintf(err, "tarnview: %s: %s\n", picture.c_str(), problem.c_str());
    return 1;
  }
  const bool written = WritePicture(bitmap, picture, problem);
  DeleteObject(bitmap);
  if (!written) {
    std::fprintf(err, "tarnview: %s: %s\n", picture.c_str(), problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace tarnview
