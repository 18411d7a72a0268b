// tarnview render: a T3D file checked as dump checks it, read into the T3D
// database, bound to the environment that follows its stream, and replayed
// by a document into a view on a headless window at the picture's size.
#include "demo.h"

#include <memory>

#include "import.h"
#include "input.h"
#include "plat/afx.h"
#include "plat/replace_file.h"
#include "tarn/camera.h"
#include "tarn/document.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"
#include "tarn/view.h"
#include "t3d_file.h"

namespace tarnview {

namespace {


// The document of a replayed stream: its environment is the one the file
// carries, with the stream's background; the view takes the stream's camera;
// OnDraw plays the recorded content inside the view's own frame.
class ReplayDocument : public CTarnDoc {
 public:
  void OnDraw(IRenderDevX* device, CTarnView*) const override {
    if (db) T3dDbDraw(db.get(), device, T3D_DRAW_CONTENT_ONLY);
  }
  Db db;  // freed before the environment, whose members it holds
};


int Failed(const Streams& streams, const std::string& path, const std::string& problem) {
  std::fprintf(streams.err, "tarnview: %s: %s\n", path.c_str(), problem.c_str());
  return kExitFailed;
}

}  // namespace

int RunRender(const Arguments& args, const Streams& streams) {
  const std::string& input = args.files[0];
  if (IsModelFile(input)) return RenderModel(args, streams);
  const std::string& picture = *args.output;
  ReplayDocument document;
  std::string problem;
  std::unique_ptr<CFile> file = OpenInput(input, problem);
  if (!file || !ReadT3d(*file, document.db, *document.RE(), problem)) return Failed(streams, input, problem);
  file.reset();
  T3dDbResolve(document.db.get(), document.RE());
  const StreamLook probe = LookAtStream(document.db.get());
  if (probe.hasBackground) document.RE()->Background(probe.background, FALSE, nullptr);

  plat::CFileReplacement out(picture);
  if (!out.Begin()) return Failed(streams, picture, out.Error());
  // The picture's own size replaces the recorded viewport; the view keeps
  // its shape and, with hold constant 1, the recorded camera's height.
  // The stream carries the interface (grid and axes) that the recording view
  // drew, so this view draws none of its own.
  PictureWindow window(document, RUNTIME_CLASS(BareView), args.size);
  if (window.View() && probe.hasCamera) window.View()->CameraCurrent(&probe.camera, TRUE);
  HBITMAP bitmap = window.Capture(problem);
  if (!bitmap) return Failed(streams, picture, problem);
  const DWORD refused = T3dDbRefusedCalls(document.db.get());
  bool written = false;
  try {
    written = WritePicture(bitmap, PictureKindOf(picture), out.File(), problem);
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
