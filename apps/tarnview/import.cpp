// tarnview import and the drawing of models into pictures: the model read
// through the interchange library (with its progress on a terminal), its
// members put into an environment, and one picture drawn through a camera
// that frames it, into the recording device (a T3D file) or the OpenGL
// bitmap device (a picture file).
#include "import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <strings.h>

#include "plat/afx.h"
#include "tarn/config.h"
#include "tarn/interchange.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

namespace tarnview {

namespace {

// Progress on stderr, only when it is a terminal.
class Progress {
 public:
  Progress(std::FILE* err, const std::string& what) : err_(err), what_(what), on_(::isatty(::fileno(err)) != 0) {}
  ~Progress() {
    if (shown_) std::fprintf(err_, "\r%*s\r", static_cast<int>(what_.size()) + 16, "");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  TarnModelProgress Callback() {
    if (!on_) return {};
    return [this](float done) {
      const int percent = static_cast<int>(done * 100.0f);
      if (percent == last_) return;
      last_ = percent;
      shown_ = true;
      std::fprintf(err_, "\rtarnview: %s %3d%%", what_.c_str(), percent);
      std::fflush(err_);
    };
  }

 private:
  std::FILE* err_;
  std::string what_;
  bool on_;
  bool shown_ = false;
  int last_ = -1;
};

// A model read and installed in an environment, with its camera; the
// environment outlives the model's hold on its members.
struct ModelScene {
  CTarnRenderEnv env;
  CTarnModel model;
  CTarnCamera camera;
};

bool LoadModel(const char* path, const PictureSize& size, ModelScene& scene, std::FILE* err) {
  std::string problem;
  bool read = false;
  {
    Progress progress(err, std::string("reading ") + path);
    read = scene.model.Read(path, problem, progress.Callback());
  }
  if (!read) {
    std::fprintf(err, "tarnview: %s: %s\n", path, problem.c_str());
    return false;
  }
  scene.model.Install(scene.env);
  scene.env.Background(CRGBf(0.2f, 0.22f, 0.26f), FALSE, nullptr);
  scene.camera.Name(L"model view");
  scene.model.FrameCamera(scene.camera, static_cast<float>(size.height) / static_cast<float>(size.width));
  return true;
}

// Writes a T3D file: `record` writes the stream and what follows it into the
// storing archive. The file is written beside `path` and renamed into place,
// so a failed write leaves nothing new behind and an earlier file as it was.
bool WriteT3dFile(const std::string& path, const std::function<void(CArchive&)>& record, std::string& problem) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    problem = std::string("cannot be written: ") + std::strerror(errno);
    return false;
  }
  ::close(fd);
  CFile file;
  CFileException error;
  if (!file.Open(temporary.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
    problem = "cannot be written: " + error.GetErrorMessage();
    std::remove(temporary.c_str());
    return false;
  }
  try {
    CArchive ar(&file, CArchive::store);
    record(ar);
    ar.Close();
    file.Close();
  } catch (const CException& e) {
    problem = std::string("cannot be written: ") + e.GetErrorMessage();
    file.Abort();
    std::remove(temporary.c_str());
    return false;
  } catch (const std::runtime_error& e) {
    problem = e.what();
    file.Abort();
    std::remove(temporary.c_str());
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temporary.c_str(), 0666 & ~mask);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    problem = std::string("cannot be replaced: ") + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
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

bool IsModelFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= 4 && ::strcasecmp(path + length - 4, ".t3d") == 0) return false;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
  try {
    CArchive ar(&file, CArchive::load);
    DWORD id = 0;
    return !(CSaveTable::GetId(ar, id) && id == t3d::kAttach);
  } catch (const CException&) {
    return true;
  }
}

int Import(const char* model, const std::string& t3d, const PictureSize& size, std::FILE* err) {
  ModelScene scene;
  if (!LoadModel(model, size, scene, err)) return 2;
  std::string problem;
  bool written = false;
  {
    Progress progress(err, "recording " + t3d);
    written = WriteT3dFile(t3d, [&](CArchive& ar) { RecordScene(scene, size, ar, progress.Callback()); }, problem);
  }
  if (!written) {
    std::fprintf(err, "tarnview: %s: %s\n", t3d.c_str(), problem.c_str());
    return 1;
  }
  const TarnModelCounts& c = scene.model.Counts();
  if (c.dropped) {
    std::fprintf(err, "tarnview: %s: %zu degenerate or invalid faces left out\n", model, c.dropped);
  }
  return 0;
}

int RenderModel(const char* model, const std::string& picture, const PictureSize& size, std::FILE* err) {
  ModelScene scene;
  if (!LoadModel(model, size, scene, err)) return 2;
  std::string problem;
  HBITMAP bitmap = DrawToBitmap(
      size, [&](IRenderDevX* d) { scene.model.DrawPicture(d, scene.camera, scene.env); }, problem);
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
