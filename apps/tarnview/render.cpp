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


// A device that only notes the picture's background and camera as a stream
// plays them (the first of each); every other call is accepted and dropped.
class StreamProbe final : public IRenderDevX {
 public:
  bool hasBackground = false;
  CRGBf background;
  bool hasCamera = false;
  CTarnCamera camera;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  WORD DeviceKinds() override { return 0; }
  DWORD SupportedOptions(DWORD requested) override { return requested; }
  HRESULT Specific(DWORD, void*) override { return S_OK; }
  HRESULT Attach(const RenderDevAttach*) override { return S_OK; }
  BOOL IsReady() override { return TRUE; }
  DWORD Options(DWORD options) override { return options; }
  HRESULT Viewport(const RECT*) override { return S_OK; }
  HRESULT BeginDraw(DWORD*) override { return S_OK; }
  HRESULT EndDraw(DWORD) override { return S_OK; }
  HRESULT BeginUpdate(DWORD*, WORD, WORD, WORD) override { return S_OK; }
  HRESULT EndUpdate(DWORD) override { return S_OK; }
  HRESULT Clear(const CRGBf* colour) override {
    if (colour && !hasBackground) {
      background = *colour;
      hasBackground = true;
    }
    return S_OK;
  }
  HRESULT Camera(const CTarnCamera* recorded, const CUnitV3f*) override {
    if (recorded && !hasCamera) {
      camera = *recorded;
      hasCamera = true;
    }
    return S_OK;
  }
  HRESULT RealizePalette() override { return S_OK; }
  HRESULT BeginGroup(const wchar_t*) override { return S_OK; }
  HRESULT EndGroup(const wchar_t*) override { return S_OK; }
  HRESULT BeginSection(DWORD*, DWORD, DWORD, DWORD, DWORD) override { return S_OK; }
  HRESULT EndSection(DWORD) override { return S_OK; }
  HRESULT PushAxes(const CUnitV3f*, WORD) override { return S_OK; }
  HRESULT PushXfm() override { return S_OK; }
  HRESULT PopXfm() override { return S_OK; }
  HRESULT ConcatXfm(const CXfm4x4f*) override { return S_OK; }
  HRESULT SetXfm(const CXfm4x4f*) override { return S_OK; }
  HRESULT PushMaterial(const CTarnMaterial*) override { return S_OK; }
  HRESULT PopMaterial() override { return S_OK; }
  HRESULT SetMaterial(const CTarnMaterial*) override { return S_OK; }
  HRESULT BeginLights() override { return S_OK; }
  HRESULT EndLights() override { return S_OK; }
  HRESULT AddLight(const CTarnLight*) override { return S_OK; }
  HRESULT LightTag(const wchar_t*) override { return S_OK; }
  HRESULT Points(int, const CPoint3f* const*, const CRGBf* const*) override { return S_OK; }
  HRESULT Lines(int, const CLine3f* const*) override { return S_OK; }
  HRESULT Halflines(int, const CLine3f* const*) override { return S_OK; }
  HRESULT Grid(const CTarnGrid*, float, const CTarnMaterial*, const CTarnMaterial*, const CTarnMaterial*) override {
    return S_OK;
  }
  HRESULT Polyline(int, const CPoint3f* const*, const CRGBf* const*) override { return S_OK; }
  HRESULT Polygon(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                  const CPoint3f* const*) override {
    return S_OK;
  }
  HRESULT Polygon2(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                   const CPoint3f* const*) override {
    return S_OK;
  }
  HRESULT Mesh(int, int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
               const CPoint3f* const*) override {
    return S_OK;
  }
  HRESULT Reserved(DWORD) override { return E_NOTIMPL; }
};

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
  StreamProbe probe;
  T3dDbDraw(document.db.get(), &probe, 0);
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
