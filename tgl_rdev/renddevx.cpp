// The OpenGL device's identity, attachment, options and viewport, and the
// update and scene brackets, each checking the state it needs first.
#include "gl_dev.h"

#include <GL/gl.h>

#include "plat/com.h"
#include "plat/debug.h"
#include "plat/wnd.h"
#include "scope_guard.h"

namespace tgl {

// Both lists start with one entry, a default material and one light set, so neither is empty from
// construction on.
CGLDev::CGLDev(IUnknown* controlling) : identity_(controlling) {
  materials_.emplace_back();
  materials_.back().material = std::make_shared<const CTarnMaterial>();
  lights_.push_back(std::make_unique<LightSet>());
}

CGLDev::~CGLDev() {
  ASSERT(!brackets_.inUpdate);
  // A bracket still open is closed inner first, since EndUpdate refuses while a scene is open. The
  // keys are the device's own, so the key checks pass.
  if (brackets_.inUpdate) {
    if (brackets_.inDraw) EndDraw(DrawKey());
    EndUpdate(UpdateKey());
  }
  Detach();
}

// ---------------------------------------------------------------------------
// IUnknown: the controlling unknown answers for the device.

HRESULT CGLDev::QueryInterface(REFIID iid, void** object) { return identity_.QueryInterface(iid, object); }
ULONG CGLDev::AddRef() { return identity_.AddRef(); }
ULONG CGLDev::Release() { return identity_.Release(); }

// ---------------------------------------------------------------------------
// States

// ---------------------------------------------------------------------------
// Attachment

WORD CGLDev::DeviceKinds() { return RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP; }

// Each byte of the request is one group, and one bit set anywhere in it asks for that option:
// 0x00000101 gives depth and smooth. Zero asks for the defaults, which leave out immediate.
DWORD CGLDev::SupportedOptions(DWORD requested) {
  if (requested == 0) return RDX_OPT_DEPTH | RDX_OPT_SMOOTH | RDX_OPT_LIGHTING;
  DWORD supported = 0;
  if (requested & 0x0000FF) supported |= RDX_OPT_DEPTH;
  if (requested & 0x00FF00) supported |= RDX_OPT_SMOOTH;
  if (requested & 0xFF0000) supported |= RDX_OPT_LIGHTING;
  if (requested & 0xFF000000) supported |= RDX_OPT_IMMEDIATE;
  return supported;
}

HRESULT CGLDev::Specific(DWORD, void*) { return ITF_E_INVALIDSPEC; }

// Works on a device that is unattached or only partly attached: each handle is tested before its
// release and nulled after, so a second call releases nothing.
void CGLDev::Detach() {
  ASSERT(!brackets_.inUpdate);
  if (context_) {
    // Must come before the context is deleted: UseContext compares only handles, so a new context
    // with a reused handle value would otherwise inherit buffer names that died with the old one.
    batch_.ForgetContext();
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  // Each DC goes back the way it came: GetDC pairs with ReleaseDC, CreateCompatibleDC with
  // DeleteDC. The caller's targetDC_ is only forgotten.
  if (kind_ == RDX_KIND_WINDOW && dc_) ReleaseDC(windowHandle_, dc_);
  if (kind_ == RDX_KIND_BITMAP && dc_) {
    // Selecting the old bitmap back frees the caller's bitmap from the DC; the bitmap itself is
    // not deleted here.
    SelectObject(dc_, previousBitmap_);
    DeleteDC(dc_);
  }
  if (palette_) DeleteObject(palette_);
  context_ = nullptr;
  dc_ = nullptr;
  targetDC_ = nullptr;
  window_ = nullptr;
  windowHandle_ = nullptr;
  bitmap_ = nullptr;
  offscreen_ = nullptr;
  previousBitmap_ = nullptr;
  palette_ = nullptr;
  kind_ = 0;
  options_ = 0;
  viewport_ = RECT{0, 0, 0, 0};
  brackets_.inUpdate = brackets_.inDraw = 0;
  scale_ = 1.0f;
}

// A descriptor refused before Detach leaves the old attachment in place; a failure after it leaves
// the device unattached. Success also starts with no options and an empty viewport, so IsReady
// stays false until Viewport is called.
HRESULT CGLDev::Attach(const RenderDevAttach* d) {
  ASSERT(!brackets_.inUpdate);
  if (brackets_.inUpdate) return ITF_E_INUPDATE;
  if (!d || !(d->flags & RDX_ATTACH_VALID)) return ITF_E_NOTATTACHED;
  // Exactly one supported bit may be set. Subtracting 1 and masking clears the lowest bit: 4 & 3
  // is 0 and passes, 6 & 5 is 4 and is refused.
  if (d->kind == 0 || (d->kind & (d->kind - 1)) != 0 || (d->kind & ~DeviceKinds()) != 0) return ITF_E_WRONGDEV;
  Detach();
  switch (d->kind) {
    case RDX_KIND_WINDOW: {
      if (!(d->flags & RDX_ATTACH_WINDOW) || !d->window || !d->window->m_hWnd) return ITF_E_NODC;
      HWND window = d->window->m_hWnd;
      HDC dc = GetDC(window);
      if (!dc) return ITF_E_NODC;
      ScopeGuard releaseDc([&] { ReleaseDC(window, dc); });
      if (!SetupPixelFormat(dc, nullptr, true)) return ITF_E_NODC;
      // From here the members own the DC and Detach releases it; leaving this guard armed would
      // release it twice.
      releaseDc.Dismiss();
      dc_ = dc;
      window_ = d->window;
      windowHandle_ = window;
      kind_ = RDX_KIND_WINDOW;  // so that a failed context still releases the DC
      ScopeGuard detach([&] { Detach(); });
      if (!CreateContext()) return ITF_E_NOHGLRC;
      detach.Dismiss();
      break;
    }
    case RDX_KIND_DC:
      if (!(d->flags & RDX_ATTACH_DC) || !d->dc) return ITF_E_NODC;
      // No context is made for this kind: each BeginUpdate makes an offscreen and EndUpdate frees
      // it.
      targetDC_ = d->dc;
      break;
    case RDX_KIND_BITMAP: {
      if (!(d->flags & RDX_ATTACH_BITMAP) || !d->bitmap) return ITF_E_NODC;
      CDC* reference = (d->flags & RDX_ATTACH_DC) ? d->dc : nullptr;
      HDC dc = nullptr;
      {
        // The desktop's DC is borrowed only as a model when the caller gives no reference, and
        // goes back at the end of this block.
        HDC desktop = reference ? nullptr : GetDC(GetDesktopWindow());
        ScopeGuard releaseDesktop([&] {
          if (desktop) ReleaseDC(GetDesktopWindow(), desktop);
        });
        dc = CreateCompatibleDC(reference ? reference->m_hDC : desktop);
      }
      if (!dc) return ITF_E_NODC;
      ScopeGuard deleteDc([&] { DeleteDC(dc); });
      HGDIOBJ previous = SelectObject(dc, d->bitmap);
      if (!previous) return ITF_E_NODC;
      // Guards run in reverse order, so on failure the bitmap is deselected before deleteDc
      // deletes the DC.
      ScopeGuard deselect([&] { SelectObject(dc, previous); });
      if (!SetupPixelFormat(dc, reference ? reference->m_hDC : nullptr, false)) return ITF_E_NODC;
      deselect.Dismiss();
      deleteDc.Dismiss();
      dc_ = dc;
      previousBitmap_ = previous;
      bitmap_ = d->bitmap;
      targetDC_ = reference;
      // Set before CreateContext so that a failure makes Detach take the bitmap path.
      kind_ = RDX_KIND_BITMAP;
      ScopeGuard detach([&] { Detach(); });
      if (!CreateContext()) return ITF_E_NOHGLRC;
      detach.Dismiss();
      break;
    }
    default:
      return ITF_E_WRONGDEV;
  }
  kind_ = d->kind;
  // Without the flag the scale stays at the 1.0 Detach set.
  if (d->flags & RDX_ATTACH_SCALE) scale_ = d->scale;
  return S_OK;
}

BOOL CGLDev::IsReady() {
  // An empty or inverted viewport is not ready: {0, 0, 640, 0} fails on its height. The context is
  // not tested here.
  return kind_ != 0 && viewport_.right > viewport_.left && viewport_.bottom > viewport_.top;
}

DWORD CGLDev::Options(DWORD options) {
  // What the batch holds was gathered under the options in force.
  if (brackets_.inDraw) FlushBatch();
  // Zero turns every option off here, whereas SupportedOptions(0) would answer the defaults.
  options_ = options ? SupportedOptions(options) : 0;
  return options_;
}

HRESULT CGLDev::Viewport(const RECT* rect) {
  ASSERT(!brackets_.inUpdate);
  if (brackets_.inUpdate) return ITF_E_INUPDATE;
  if (!rect) return E_POINTER;
  // Stored whatever its shape; IsReady judges it later.
  viewport_ = *rect;
  return S_OK;
}

// ---------------------------------------------------------------------------
// Update

HRESULT CGLDev::BeginUpdate(DWORD* key, WORD, WORD, WORD) {
  ASSERT(IsReady() && !brackets_.inUpdate);
  if (!IsReady()) return ITF_E_NOTATTACHED;
  if (brackets_.inUpdate) return ITF_E_INUPDATE;
  if (!key) return E_POINTER;
  if (kind_ == RDX_KIND_DC) {
    if (const HRESULT hr = MakeOffscreen(); hr != S_OK) return hr;
  }
  if (!context_ || !wglMakeCurrent(dc_, context_)) {
    // inUpdate is not yet set, so no EndUpdate will follow to free the offscreen.
    if (kind_ == RDX_KIND_DC) FreeOffscreen();
    return ITF_E_NOHGLRC;
  }
  if (options_ & RDX_OPT_DEPTH) {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  brackets_.inUpdate = 1;
  *key = UpdateKey();
  return S_OK;
}

HRESULT CGLDev::EndUpdate(DWORD key) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  // A wrong key leaves the update open, so the right key can still end it.
  if (key != UpdateKey()) return ITF_E_BADKEY;
  // GDI does not wait for OpenGL, so drawing must be complete before the pixels are used outside
  // it.
  glFinish();
  if (kind_ == RDX_KIND_WINDOW) SwapBuffers(dc_);
  wglMakeCurrent(nullptr, nullptr);
  if (kind_ == RDX_KIND_DC) {
    // Deliver needs the offscreen, so it comes before FreeOffscreen.
    Deliver();
    FreeOffscreen();
  }
  brackets_.inUpdate = 0;
  return S_OK;
}

HRESULT CGLDev::Clear(const CRGBf* background) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  if (!background) return E_POINTER;
  glClearColor(background->r, background->g, background->b, 1.0f);
  // Depth is cleared only when the option is on, to the 1.0 that BeginUpdate set.
  glClear(GL_COLOR_BUFFER_BIT | ((options_ & RDX_OPT_DEPTH) ? GL_DEPTH_BUFFER_BIT : 0));
  return S_OK;
}

HRESULT CGLDev::RealizePalette() {
  if (!IsReady()) return ITF_E_NOTATTACHED;
  if (kind_ == RDX_KIND_WINDOW && dc_) SetupPalette(dc_, nullptr);
  return S_OK;
}

// ---------------------------------------------------------------------------
// Scene

HRESULT CGLDev::BeginDraw(DWORD* key) {
  if (!IsReady()) return ITF_E_NOTATTACHED;
  if (!context_) return ITF_E_NOHGLRC;
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  if (!key) return E_POINTER;
  brackets_.inDraw = 1;
  // The colour and normal the context holds as current; a scene that ended
  // without EndDraw leaves nothing to draw.
  batch_.UseContext(context_, VertexBatch::CurrentContextMapsBuffers());
  // UseContext returns early for an unchanged context, so this is what drops leftovers of an
  // earlier scene.
  batch_.Discard();
  GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  GLfloat normal[3] = {0.0f, 0.0f, 1.0f};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  current_.colour = CRGBf(colour[0], colour[1], colour[2]);
  current_.normal = CUnitV3f(normal[0], normal[1], normal[2]);
  ResetMaterials();
  // The stack holds this record as a raw pointer; EndDraw deletes it.
  auto* record = new FrameRecord;
  record->axes = axes_;
  record->orientation = 0;
  glFrontFace(GL_CW);
  glMatrixMode(GL_MODELVIEW);
  stack_ = CXfm4x4f();
  stack_.UserData(record);
  // Locked before PushXfm, so that EndDraw can unwind to this level whatever was pushed since.
  lockKey_ = stack_.Lock();
  PushXfm();
  LoadModelview();
  ApplyMaterial();
  *key = DrawKey();
  return S_OK;
}

HRESULT CGLDev::EndDraw(DWORD key) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (key != DrawKey()) return ITF_E_BADKEY;
  // The batch must be drawn first, while the transforms and lights it was gathered under still
  // stand.
  FlushBatch();
  stack_.ClearToLock(lockKey_, 1, FreeRecord);
  // With the stack cleared, the top record is the one BeginDraw made; the pointer is then nulled
  // so that it does not dangle.
  delete TopRecord();
  stack_.UserData(nullptr);
  lockKey_ = 0;
  ResetLights();
  brackets_.inDraw = 0;
  return S_OK;
}

HRESULT CGLDev::BeginGroup(const wchar_t*) { return S_OK; }
HRESULT CGLDev::EndGroup(const wchar_t*) { return S_OK; }

HRESULT CGLDev::BeginSection(DWORD*, DWORD, DWORD, DWORD, DWORD) {
  // A call outside a scene gets the state error rather than E_NOTIMPL.
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return E_NOTIMPL;
}

HRESULT CGLDev::EndSection(DWORD) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  return E_NOTIMPL;
}

HRESULT CGLDev::Reserved(DWORD) { return E_NOTIMPL; }

}  // namespace tgl
