// tarnview import and the drawing of models into pictures: the model read
// through the interchange library (with its progress on a terminal), its
// members put into an environment, and one picture drawn through a camera
// that frames it, into the recording device (a T3D file) or through a
// document and a view on a headless window (a picture file).
#include "import.h"

#include <cstring>
#include <stdexcept>
#include <strings.h>

#include "plat/afx.h"
#include "plat/replace_file.h"
#include "progress.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/interchange.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"
#include "tarn/view.h"

namespace tarnview {

namespace {


// A model read and installed in an environment, with its camera; the
// environment outlives the model's hold on its members.
struct ModelScene {
  CTarnRenderEnv env;
  CTarnModel model;
  CTarnCamera camera;
};

// The document of a model drawn into a picture: the model installed in its
// environment, drawn by OnDraw. The model (a member) lets go of the
// environment's members before the document deletes the environment.
class ModelDocument : public CTarnDoc {
 public:
  void OnDraw(IRenderDevX* device, CTarnView*) const override { model.DrawContent(device); }
  mutable CTarnModel model;  // drawing keeps the model's own progress state
};

// Reads the model at `path` into `model`, installs it in `env` with the
// picture's background and frames `camera` for a picture of `size`.
bool LoadModel(const std::string& path, const PictureSize& size, CTarnModel& model, CTarnRenderEnv& env,
               CTarnCamera& camera, std::FILE* err) {
  std::string problem;
  bool read = false;
  {
    Progress progress(err, "reading " + path);
    read = model.Read(path, problem, progress.Callback());
  }
  if (!read) {
    std::fprintf(err, "tarnview: %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  model.Install(env);
  env.Background(CRGBf(0.2f, 0.22f, 0.26f), FALSE, nullptr);
  camera.Name(L"model view");
  model.FrameCamera(camera, static_cast<float>(size.height) / static_cast<float>(size.width));
  return true;
}

// The picture recorded through the recording device, then the environment
// between its markers: the layout of an exported T3D file.
void RecordScene(ModelScene& scene, const PictureSize& size, CArchive& ar, const TarnModelProgress& progress) {
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  if (!device) throw std::runtime_error("no recording device could be created");
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV;
  attach.kind = RDX_KIND_ARCHIVE;
  attach.archive = &ar;
  attach.env = &scene.env;
  try {
    if (device->Attach(&attach) == S_OK) {
      const RECT viewport{0, 0, size.width, size.height};
      device->Viewport(&viewport);
      scene.model.DrawPicture(device, scene.camera, scene.env, progress);
    }
  } catch (...) {
    device->Release();
    throw;
  }
  device->Release();  // writes the end record
  ar << CSaveTable(t3d::kEnvStart, 0, nullptr);
  scene.env.Serialize(ar);
  ar << CSaveTable(t3d::kEnvEnd, 0, nullptr);
}

}  // namespace

bool IsModelFile(const std::string& path) {
  if (path == "-") return false;
  if (path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".t3d") == 0) return false;
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) return false;
  try {
    CArchive ar(&file, CArchive::load);
    DWORD id = 0;
    return !(CSaveTable::GetId(ar, id) && id == t3d::kAttach);
  } catch (const CException&) {
    return true;
  }
}

int RunImport(const Arguments& args, const Streams& streams) {
  const std::string& model = args.files[0];
  const std::string& t3d = *args.output;
  ModelScene scene;
  if (!LoadModel(model, args.size, scene.model, scene.env, scene.camera, streams.err)) return kExitFailed;
  plat::CFileReplacement out(t3d);
  std::string problem;
  bool written = out.Begin();
  if (written) {
    Progress progress(streams.err, "recording " + t3d);
    try {
      CArchive ar(&out.File(), CArchive::store);
      RecordScene(scene, args.size, ar, progress.Callback());
      ar.Close();
    } catch (const CException& e) {
      problem = "cannot be written: " + plat::FailureReason(e);
      written = false;
    } catch (const std::runtime_error& e) {
      problem = e.what();
      written = false;
    }
  } else {
    problem = out.Error();
  }
  if (written && !out.Commit()) {
    problem = out.Error();
    written = false;
  }
  if (!written) {
    std::fprintf(streams.err, "tarnview: %s: %s\n", t3d.c_str(), problem.c_str());
    return kExitFailed;
  }
  const TarnModelCounts& c = scene.model.Counts();
  if (c.dropped) {
    std::fprintf(streams.err, "tarnview: %s: %zu degenerate or invalid faces left out\n", model.c_str(), c.dropped);
  }
  return kExitDone;
}

int RenderModel(const Arguments& args, const Streams& streams) {
  const std::string& model = args.files[0];
  const std::string& picture = *args.output;
  ModelDocument document;
  CTarnCamera camera;
  if (!LoadModel(model, args.size, document.model, *document.RE(), camera, streams.err)) return kExitFailed;
  std::string problem;
  plat::CFileReplacement out(picture);
  if (!out.Begin()) {
    std::fprintf(streams.err, "tarnview: %s: %s\n", picture.c_str(), out.Error().c_str());
    return kExitFailed;
  }
  // The model draws everything: the view adds no grid of its own.
  PictureWindow window(document, RUNTIME_CLASS(BareView), args.size);
  if (window.View()) window.View()->CameraCurrent(&camera, TRUE);
  HBITMAP bitmap = window.Capture(problem);
  bool written = false;
  if (bitmap) {
    try {
      written = WritePicture(bitmap, PictureKindOf(picture), out.File(), problem);
    } catch (const CException& e) {
      problem = "cannot be written: " + plat::FailureReason(e);
    }
    DeleteObject(bitmap);
  }
  if (written && !out.Commit()) {
    problem = out.Error();
    written = false;
  }
  if (!written) {
    std::fprintf(streams.err, "tarnview: %s: %s\n", picture.c_str(), problem.c_str());
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace tarnview
