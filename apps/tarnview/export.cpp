// tarnview export: a T3D file read into the T3D database, bound to the
// environment that follows its stream, and written as a model through the
// interchange library (with its progress on a terminal).
#include "import.h"

#include "input.h"
#include "plat/afx.h"
#include "progress.h"
#include "t3d_file.h"
#include "tarn/interchange.h"
#include "tarn/rendenv.h"
#include "tarn/t3d_db.h"

namespace tarnview {

int RunExport(const Arguments& args, const Streams& streams) {
  const std::string& input = args.files[0];
  const std::string& out = *args.output;
  if (TarnModelFormatOf(out) == TarnModelFormat::kUnknown) {
    std::fprintf(streams.err, "tarnview: %s: the name does not end in .gltf, .glb, .obj, .ply or .stl\n",
                 out.c_str());
    return kExitFailed;
  }
  CTarnRenderEnv env;  // outlives the database, which holds references to its members
  Db db;
  std::string problem;
  std::unique_ptr<CFile> file = OpenInput(input, problem);
  if (!file || !ReadT3d(*file, db, env, problem)) {
    std::fprintf(streams.err, "tarnview: %s: %s\n", input.c_str(), problem.c_str());
    return kExitFailed;
  }
  file.reset();
  T3dDbResolve(db.get(), &env);
  bool written = false;
  {
    Progress progress(streams.err, "writing " + out);
    written = TarnModelExport(db.get(), out, problem, nullptr, progress.Callback());
  }
  if (!written) {
    std::fprintf(streams.err, "tarnview: %s: %s\n", out.c_str(), problem.c_str());
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace tarnview
