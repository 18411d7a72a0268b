// The viewer's document: a T3D picture or a model, read on open, recorded
// with its environment on save, and the commands of the file and of the
// environment's dialogs.
#include "view.h"

#include <strings.h>

#include "import.h"
#include "input.h"
#include "picture.h"
#include "plat/filedlg.h"
#include "tarn/config.h"
#include "tarn/interchange.h"
#include "tarn/light.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

namespace tarnview {

// Holds one picture, either a T3D database or an imported model, and draws it inside the view's
// frame. Load empties the document, chooses the reader by the kind of file, and empties it again
// if the reader fails. A save starts in OnSaveDocument, which creates a recording device, and
// passes through the base class to Serialize, which draws the first view into that device and
// appends the environment; recorder_ carries the device between the two. The dialogs of the
// environment share one path that marks the document modified and repaints its views.
IMPLEMENT_DYNCREATE(ViewerDoc, CTarnDoc)

BEGIN_MESSAGE_MAP(ViewerDoc, CTarnDoc)
  ON_COMMAND(kCmdFileSave, OnFileSave)
  ON_COMMAND(kCmdFileSaveAs, OnFileSaveAs)
  ON_COMMAND(kCmdFileClose, OnFileClose)
  ON_COMMAND(kCmdMaterials, OnMaterials)
  ON_COMMAND(kCmdLights, OnLights)
  ON_COMMAND(kCmdCameras, OnCameras)
  ON_COMMAND(kCmdGrids, OnGrids)
  ON_COMMAND(kCmdLight, OnLight)
END_MESSAGE_MAP()

namespace {

// The background of pictures without one of their own (models).
const CRGBf kModelBackground(0.2f, 0.22f, 0.26f);
// The shape a model's camera is first framed for; the view gives it its own.
constexpr float kFramingAspect = 0.75f;

// The file's name without its directories, for messages.
std::string NameOf(const std::string& path) {
  // "/m/part.obj" gives "part.obj"; a path without a slash is returned whole.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One line: newlines in a reason become blanks.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

void Tell(const std::string& path, const std::string& problem) {
  AfxMessageBox(OneLine(NameOf(path) + ": " + problem).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool HasT3dName(const std::string& path) {
  // The length is tested first, so the pointer to the last four characters cannot fall before the
  // start of a short name. Case does not matter: "A.T3D" passes.
  return path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".t3d") == 0;
}

}  // namespace

ViewerDoc::ViewerDoc() = default;
ViewerDoc::~ViewerDoc() { DeleteContents(); }

void ViewerDoc::DeleteContents() {
  // The database and the model hold members of the environment: they go first.
  db_.reset();
  model_.reset();
  hasCamera_ = false;
  isModel_ = false;
}

CTarnView* ViewerDoc::FirstView() const {
  POSITION pos = GetFirstViewPosition();
  // Null also when the first view is not a CTarnView; later views are not tried.
  return pos ? dynamic_cast<CTarnView*>(GetNextView(pos)) : nullptr;
}

void ViewerDoc::OnDraw(IRenderDevX* device, CTarnView*) const {
  // Only the content is played, because the view has its own frame open around this call. Load
  // clears both members before it fills one, so a loaded file draws through one of these lines.
  if (db_) T3dDbDraw(db_.get(), device, T3D_DRAW_CONTENT_ONLY);
  if (model_) model_->DrawContent(device);
}

// ---------------------------------------------------------------------------
// Reading

bool ViewerDoc::LoadT3d(const std::string& path, std::string& problem) {
  std::unique_ptr<CFile> file = OpenInput(path, problem);
  if (!file || !ReadT3d(*file, db_, *RE(), problem)) return false;
  // ReadT3d has filled the environment by now, and the stream is bound to it before LookAtStream
  // plays it.
  T3dDbResolve(db_.get(), RE());
  const StreamLook look = LookAtStream(db_.get());
  if (look.hasBackground) RE()->Background(look.background, FALSE, nullptr);
  if (look.hasCamera) {
    camera_ = look.camera;
    hasCamera_ = true;
  }
  return true;
}

bool ViewerDoc::LoadModel(const std::string& path, std::string& problem) {
  // The model is read into a local and moved into the document at the end, so a file that cannot
  // be read changes neither model_ nor the environment.
  auto model = std::make_unique<CTarnModel>();
  if (!model->Read(path, problem)) return false;
  model->Install(*RE());
  RE()->Background(kModelBackground, FALSE, nullptr);
  camera_.Name(L"model view");
  model->FrameCamera(camera_, kFramingAspect);
  hasCamera_ = true;
  model_ = std::move(model);
  isModel_ = true;
  return true;
}

bool ViewerDoc::Load(const std::string& path, std::string& problem) {
  DeleteContents();
  const bool read = IsModelFile(path) ? LoadModel(path, problem) : LoadT3d(path, problem);
  // A failed read can leave something behind: ReadT3d sets db_ before it reads the environment, so
  // damage there would otherwise leave a picture without its full environment.
  if (!read) DeleteContents();
  return read;
}

BOOL ViewerDoc::OnOpenDocument(LPCSTR path) {
  if (!path || !*path) return FALSE;
  std::string problem;
  if (!Load(path, problem)) {
    Tell(path, problem);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Writing

void ViewerDoc::Serialize(CArchive& ar) {
  if (ar.IsLoading()) {
    std::string problem;
    CFile* file = ar.GetFile();
    // ReadT3d opens an archive of its own on the file; ar serves only to reach that file. The
    // reason in problem is dropped, as the exception carries just a general cause.
    if (!file || !ReadT3d(*file, db_, *RE(), problem)) AfxThrowArchiveException(CArchiveException::generic);
    T3dDbResolve(db_.get(), RE());
    return;
  }
  CTarnView* view = FirstView();
  // Storing works only inside OnSaveDocument, which sets recorder_; a store started any other way
  // ends here.
  if (!recorder_ || !view) AfxThrowArchiveException(CArchiveException::generic);
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV;
  attach.kind = RDX_KIND_ARCHIVE;
  attach.archive = &ar;
  attach.env = RE();
  if (recorder_->Attach(&attach) != S_OK) AfxThrowArchiveException(CArchiveException::generic);
  const CSize size = view->ClientSize();
  // The view's client size is recorded as the viewport: a view of 800 x 600 stores {0, 0, 800,
  // 600}.
  const RECT viewport{0, 0, size.cx, size.cy};
  recorder_->Viewport(&viewport);
  DrawViewFrame(recorder_, *view);
  // Releasing the device writes the stream's end record.
  IRenderDevX* device = recorder_;
  // Cleared before the release so that OnSaveDocument does not release the device again. If an
  // earlier step throws, recorder_ stays set and is released there once the base class returns.
  recorder_ = nullptr;
  device->Release();
  // The stream has to be ended before this marker is written, because ReadT3d looks for it
  // directly after the stream.
  ar << CSaveTable(t3d::kEnvStart, 0, nullptr);
  RE()->Serialize(ar);
  ar << CSaveTable(t3d::kEnvEnd, 0, nullptr);
}

BOOL ViewerDoc::OnSaveDocument(LPCSTR path) {
  if (!path || !*path) return FALSE;
  // This check and the one for the device come before the base class is called, so a refusal
  // leaves an existing file untouched.
  if (!FirstView()) {
    Tell(path, "there is no view whose picture could be recorded");
    return FALSE;
  }
  recorder_ = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  if (!recorder_) {
    Tell(path, "no recording device could be created (is the registry file of the build in TARN_REGISTRY?)");
    return FALSE;
  }
  const BOOL saved = CTarnDoc::OnSaveDocument(path);
  // Still set only if Serialize did not get as far as releasing the device.
  if (recorder_) {
    recorder_->Release();
    recorder_ = nullptr;
  }
  return saved;
}

bool ViewerDoc::SaveAs() {
  plat::FileDialogRequest request;
  request.owner = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
  request.open = false;
  request.title = "Save As";
  std::string suggested = GetPathName().c_str();
  // A model at "/m/part.obj" suggests "/m/part.t3d", a document without a path suggests its title
  // with ".t3d", and a T3D picture keeps its own path.
  if (isModel_ || suggested.empty()) {
    const std::size_t dot = suggested.find_last_of('.');
    suggested = (suggested.empty() ? std::string(GetTitle().c_str()) : suggested.substr(0, dot)) + ".t3d";
  }
  request.initialPath = suggested;
  request.filter = "T3D pictures (*.t3d)|*.t3d|All files|*.*|";
  request.defaultExtension = "t3d";
  const std::optional<std::string> chosen = plat::ShowFileDialog(request);
  if (!chosen) return false;
  if (!OnSaveDocument(chosen->c_str())) return false;
  // The document takes the new name only after the save succeeded. With isModel_ cleared, the next
  // Save writes straight to a .t3d name, while model_ stays in memory and is still what OnDraw
  // draws.
  SetPathName(chosen->c_str());
  isModel_ = false;
  return true;
}

void ViewerDoc::OnFileSave() {
  // A model is never written over with a T3D picture: it is saved under a new name.
  const std::string path = GetPathName().c_str();
  // Besides models, this catches new documents, which have no path, and pictures whose name does
  // not end in .t3d.
  if (path.empty() || isModel_ || !HasT3dName(path)) {
    SaveAs();
    return;
  }
  OnSaveDocument(path.c_str());
}

void ViewerDoc::OnFileSaveAs() { SaveAs(); }

void ViewerDoc::OnFileClose() {
  // SaveModified is false when the user cancels, and the document then stays open. Closing may
  // delete this object, so nothing may follow it here.
  if (SaveModified()) OnCloseDocument();
}

// ---------------------------------------------------------------------------
// The environment's dialogs

void ViewerDoc::EnvironmentChanged(BOOL changed) {
  if (!changed) return;
  SetModifiedFlag(TRUE);
  // GetNextView moves pos on and makes it null after the last view, which ends the loop.
  for (POSITION pos = GetFirstViewPosition(); pos;)
    if (auto* view = dynamic_cast<CTarnView*>(GetNextView(pos))) view->RefreshView(FALSE);
}

void ViewerDoc::OnMaterials() { EnvironmentChanged(RE()->MaterialDialogue(0)); }
void ViewerDoc::OnLights() { EnvironmentChanged(RE()->LightDialogue(0)); }
void ViewerDoc::OnCameras() { EnvironmentChanged(RE()->CameraDialogue(0)); }
void ViewerDoc::OnGrids() { EnvironmentChanged(RE()->GridDialogue(0)); }

void ViewerDoc::OnLight() {
  // The scene's first light, in its own dialog.
  void* pos = nullptr;
  // A null position starts the walk at the first light.
  const CTarnLight* light = RE()->LightNext(pos);
  if (!light) {
    AfxMessageBox("The picture has no light of its own.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The environment owns the light; the dialog edits it in place.
  const BOOL changed = const_cast<CTarnLight*>(light)->Dialogue(0);
  // Gives back the reference LightNext handed out, once the dialog has finished with the light;
  // the early return above has none to give back.
  light->TarnRelease();
  EnvironmentChanged(changed);
}

}  // namespace tarnview
