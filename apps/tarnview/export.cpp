// tarnview export: a T3D file read into the T3D database, bound to the
// environment that follows its stream, and written as a model through the
// interchange library (with its progress on a terminal).
#include "import.h"

#include <unistd.h>

#include <memory>

#include "plat/afx.h"
#include "tarn/interchange.h"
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
bool ReadT3d(const char* path, Db& db, CTarnRenderEnv& env, std::string& problem) {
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

int Export(const char* t3dPath, const std::string& out, std::FILE* err) {
  if (TarnModelFormatOf(out) == TarnModelFormat::kUnknown) {
    std::fprintf(err, "tarnview: %s: the name does not end in .gltf, .glb, .obj, .ply or .stl\n", out.c_str());
    return 2;
  }
  CTarnRenderEnv env;  // outlives the database, which holds references to its members
  Db db;
  std::string problem;
  if (!ReadT3d(t3dPath, db, env, problem)) {
    std::fprintf(err, "tarnview: %s: %s\n", t3dPath, problem.c_str());
    return 2;
  }
  T3dDbResolve(db.get(), &env);
  const bool terminal = ::isatty(::fileno(err)) != 0;
  int last = -1;
  const TarnModelProgress progress = [&](float done) {
    const int percent = static_cast<int>(done * 100.0f);
    if (percent == last) return;
    last = percent;
    std::fprintf(err, "\rtarnview: writing %s %3d%%", out.c_str(), percent);
    std::fflush(err);
  };
  const bool written = TarnModelExport(db.get(), out, problem, nullptr, terminal ? progress : TarnModelProgress{});
  if (last >= 0) std::fprintf(err, "\r%*s\r", static_cast<int>(out.size()) + 24, "");
  if (!written) {
    std::fprintf(err, "tarnview: %s: %s\n", out.c_str(), problem.c_str());
    return 2;
  }
  return 0;
}

}  // namespace tarnview
