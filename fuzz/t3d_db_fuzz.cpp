// Fuzz target of the T3D database: any bytes that start with the stream's
// start record are read as a T3D stream (refused with the archive exception,
// or read as far as they go), resolved against the environment an exported
// file carries after it (or one of the target's own), played into a device
// that reads every value each call hands it and into the real OpenGL device
// attached to a small bitmap, and deleted. A file's content is never a
// caller error: a caller-error report ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "plat/afx.h"
#include "plat/debug.h"
#include "plat/headless.h"
#include "plat/module.h"
#include "tarn/camera.h"
#include "tarn/config.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

// Leaks inside Mesa's off-screen OpenGL (buffers it keeps for the life of the
// process) are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

namespace {

volatile float g_sink = 0;

template <class T>
void Touch(int count, const T* const* values, bool optional) {
  if (!values) return;
  for (int i = 0; i < count; ++i) {
    if (!values[i]) {
      if (!optional) __builtin_trap();
      return;
    }
    g_sink = g_sink + reinterpret_cast<const float*>(values[i])[0];
  }
}

void Touch(const wchar_t* text) {
  if (text) g_sink = g_sink + static_cast<float>(std::wcslen(text));
}

void Touch(const CTarnNamedObj* object) {
  if (object && object->Name()) Touch(object->Name());
}

// A device that obeys the interface loosely and looks at every argument.
class TouchingDevice final : public IRenderDevX {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  WORD DeviceKinds() override { return RDX_KIND_ARCHIVE; }
  DWORD SupportedOptions(DWORD requested) override { return requested; }
  HRESULT Specific(DWORD, void*) override { return ITF_E_INVALIDSPEC; }
  HRESULT Attach(const RenderDevAttach*) override { return S_OK; }
  BOOL IsReady() override { return TRUE; }
  DWORD Options(DWORD options) override { return options; }
  HRESULT Viewport(const RECT* rect) override {
    g_sink = g_sink + static_cast<float>(rect->right);
    return S_OK;
  }
  HRESULT BeginDraw(DWORD* key) override {
    *key = 2;
    return S_OK;
  }
  HRESULT EndDraw(DWORD) override { return S_OK; }
  HRESULT BeginUpdate(DWORD* key, WORD, WORD, WORD) override {
    *key = 1;
    return S_OK;
  }
  HRESULT EndUpdate(DWORD) override { return S_OK; }
  HRESULT Clear(const CRGBf* colour) override {
    g_sink = g_sink + colour->r;
    return S_OK;
  }
  HRESULT Camera(const CTarnCamera* camera, const CUnitV3f* axes) override {
    Touch(camera);
    if (axes) g_sink = g_sink + axes[2].z;
    return S_OK;
  }
  HRESULT RealizePalette() override { return S_OK; }
  HRESULT BeginGroup(const wchar_t* name) override {
    Touch(name);
    return S_OK;
  }
  HRESULT EndGroup(const wchar_t* name) override {
    Touch(name);
    return S_OK;
  }
  HRESULT BeginSection(DWORD* key, DWORD, DWORD, DWORD, DWORD) override {
    *key = ++sections_;
    return S_OK;
  }
  HRESULT EndSection(DWORD) override { return S_OK; }
  HRESULT PushAxes(const CUnitV3f* axes, WORD) override {
    if (axes) g_sink = g_sink + axes[2].z;
    return S_OK;
  }
  HRESULT PushXfm() override { return S_OK; }
  HRESULT PopXfm() override { return S_OK; }
  HRESULT ConcatXfm(const CXfm4x4f* m) override {
    g_sink = g_sink + (*m)[3].w;
    return S_OK;
  }
  HRESULT SetXfm(const CXfm4x4f* m) override { return ConcatXfm(m); }
  HRESULT PushMaterial(const CTarnMaterial* m) override {
    Touch(m);
    return S_OK;
  }
  HRESULT PopMaterial() override { return S_OK; }
  HRESULT SetMaterial(const CTarnMaterial* m) override { return PushMaterial(m); }
  HRESULT BeginLights() override { return S_OK; }
  HRESULT EndLights() override { return S_OK; }
  HRESULT AddLight(const CTarnLight* light) override {
    Touch(light);
    return S_OK;
  }
  HRESULT LightTag(const wchar_t* tag) override {
    Touch(tag);
    return S_OK;
  }
  HRESULT Points(int count, const CPoint3f* const* points, const CRGBf* const* colours) override {
    Touch(count, points, false);
    Touch(count, colours, true);
    return S_OK;
  }
  HRESULT Lines(int count, const CLine3f* const* lines) override {
    Touch(count, lines, false);
    return S_OK;
  }
  HRESULT Halflines(int count, const CLine3f* const* lines) override { return Lines(count, lines); }
  HRESULT Grid(const CTarnGrid* grid, float, const CTarnMaterial* a, const CTarnMaterial* b,
               const CTarnMaterial* c) override {
    Touch(grid);
    Touch(a);
    Touch(b);
    Touch(c);
    return S_OK;
  }
  HRESULT Polyline(int count, const CPoint3f* const* points, const CRGBf* const* colours) override {
    return Points(count, points, colours);
  }
  HRESULT Polygon(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                  const CUnitV3f* const* normals, const CPoint3f* const* extra) override {
    Touch(count, points, false);
    Touch(count, colours, true);
    Touch(count, normals, true);
    Touch(count, extra, true);
    return S_OK;
  }
  HRESULT Polygon2(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                   const CUnitV3f* const* normals, const CPoint3f* const* extra) override {
    return Polygon(count, points, colours, normals, extra);
  }
  HRESULT Mesh(int rows, int columns, const CPoint3f* const* points, const CRGBf* const* colours,
               const CUnitV3f* const* normals, const CPoint3f* const* extra) override {
    return Polygon(rows * columns, points, colours, normals, extra);
  }
  HRESULT Reserved(DWORD) override { return E_NOTIMPL; }

 private:
  DWORD sections_ = 0;
};

bool Initialize() {
  static const bool attached = [] {
    // The OpenGL device module the build made, through the build tree's registry.
    ::setenv("TARN_REGISTRY", TARN_BUILD_REGISTRY, 0);
    plat::SetAssertHandler([](const char* file, int line, const char* expression) {
      std::fprintf(stderr, "caller error at %s(%d): %s\n", file, line, expression);
      __builtin_trap();
    });
    return plat::AttachModules();
  }();
  return attached;
}

// Plays the database into the OpenGL device attached to a bitmap of 16 x 16,
// as tarnview render does (the picture's own viewport). One device serves
// every input: a playback leaves it out of its update and scene.
void PlayIntoOpenGL(void* db) {
  static IRenderDevX* device = [] {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    IRenderDevX* made = bitmap ? TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0) : nullptr;
    if (!made) __builtin_trap();  // the module must be there, or nothing is fuzzed
    RenderDevAttach attach;
    attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
    attach.kind = RDX_KIND_BITMAP;
    attach.bitmap = bitmap;
    if (made->Attach(&attach) != S_OK) __builtin_trap();
    const RECT viewport{0, 0, 16, 16};
    made->Viewport(&viewport);
    return made;
  }();
  T3dDbDraw(db, device, T3D_DRAW_NO_VIEWPORT);
}

// The environment between the markers that follow the stream, or null when
// there is none or it is refused.
std::unique_ptr<CTarnRenderEnv> ReadCarriedEnvironment(CArchive& ar) {
  try {
    DWORD id = 0;
    if (!CSaveTable::GetId(ar, id) || id != t3d::kEnvStart || !CSaveTable::Skip(ar)) return nullptr;
    auto carried = std::make_unique<CTarnRenderEnv>();
    carried->Serialize(ar);
    return carried;
  } catch (const CArchiveException&) {
  } catch (const CFileException&) {
  } catch (const CMemoryException&) {
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Initialize()) return 0;
  static CTarnRenderEnv* env = new CTarnRenderEnv;
  CMemFile file;
  file.Write(data, static_cast<UINT>(size));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  void* db = nullptr;
  try {
    // As every reader of files does, the stream is read only when it starts
    // with its start record.
    DWORD first = 0;
    if (!CSaveTable::GetId(ar, first) || first != t3d::kAttach) return 0;
    db = T3dDbRead(ar);
  } catch (const CArchiveException&) {
    return 0;
  } catch (const CFileException&) {
    return 0;
  }
  // An exported file carries its environment after the stream: the stream's
  // references are resolved against it, as an application does.
  std::unique_ptr<CTarnRenderEnv> carried = ReadCarriedEnvironment(ar);
  if (db) {
    TouchingDevice device;
    T3dDbResolve(db, carried ? carried.get() : env);
    T3dDbDraw(db, &device, 0);
    T3dDbDraw(db, &device, T3D_DRAW_CONTENT_ONLY | T3D_DRAW_NO_DOC_GRID);
    PlayIntoOpenGL(db);
    T3dDbDelete(db);
  }
  plat::headless::Reset();
  return 0;
}
