// CTarnView: creation with the window device, the frame, resizing, the
// cameras and the grid with their hooks, activation and the normalized
// window point.
#include "tarn/view.h"

#include <cmath>
#include <cstdlib>

#include "plat/cmdui.h"
#include "plat/cursor.h"
#include "plat/debug.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/mouse.h"
#include "tarn/ole_srvr.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"
#include "view_doc.h"

// Ties a window, its render device and its document's render environment together around a current
// and a default camera. OnCreate binds the document first, because the camera, grid and renderer
// options come from its environment, and then attaches the device that receives those options.
// CameraCurrent and CameraType bracket their change with OnCameraPending and OnCameraChanged; the
// latter sets cameraModified_ and asks for a repaint, and the next OnDraw hands the camera to the
// device. The document is reached through docKind_, which BindDocument sets, and its camera and
// grid hooks are called only while a device is held.
IMPLEMENT_DYNCREATE(CTarnView, CView)

BEGIN_MESSAGE_MAP(CTarnView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_CAPTURECHANGED()
  ON_COMMAND(ID_TARN_CAM_TRANSLATE, OnCamTrans)
  ON_COMMAND(ID_TARN_CAM_ZOOM, OnCamZoom)
  ON_COMMAND(ID_TARN_CAM_ROTATE, OnCamRotate)
  ON_COMMAND(ID_TARN_CAM_ORBIT, OnCamOrbit)
  ON_COMMAND(ID_TARN_CAM_APPROACH, OnCamApproach)
  ON_COMMAND(ID_TARN_CAM_WALK, OnCamWalk)
  ON_COMMAND(ID_TARN_CAM_AIM, OnCamLook)
  ON_COMMAND(ID_TARN_CAM_LEFT_MOUSE, OnCamLeftMouse)
  ON_COMMAND(ID_TARN_CAM_RESET, OnCamReset)
  ON_COMMAND(ID_TARN_CAM_DIALOG, OnCamDialogue)
  ON_COMMAND(ID_TARN_GRID_DIALOG, OnGridDialogue)
  ON_COMMAND(CTarnView::kUpdateRateCommand, OnOptionsUpdateRate)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_TRANSLATE, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_ZOOM, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_ROTATE, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_ORBIT, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_APPROACH, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_WALK, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_AIM, OnUpdateCamMove)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_LEFT_MOUSE, OnUpdateCamLeftMouse)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_RESET, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_TARN_CAM_DIALOG, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_TARN_GRID_DIALOG, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(CTarnView::kCopySpecialCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(CTarnView::kSaveSpecialCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_TARN_PROJECTION_PANE, OnUpdateProjectionPane)
  ON_UPDATE_COMMAND_UI(ID_TARN_MOVETYPE_PANE, OnUpdateMoveTypePane)
  ON_COMMAND(ID_TARN_EDIT_COPY_SPECIAL, OnEditCopySpecial)
  ON_COMMAND(ID_TARN_FILE_SAVE_SPECIAL, OnFileSaveSpecial)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kBothCameras = kCamReason::current | kCamReason::defaultCamera;
// dragLast is left out on purpose: OnCameraChanged skips saving the OLE camera for these reasons,
// so a drag is saved once, at its last step.
constexpr DWORD kDragSteps = kCamReason::dragFirst | kCamReason::dragStep;
constexpr DWORD kPaintAtOnce = kCamReason::dragFirst | kCamReason::dragStep | kCamReason::dragLast;
constexpr float kNoDocumentDataSpace = 5.0f;
}  // namespace

CTarnView::CTarnView() { EnableAutomation(); }

CTarnView::~CTarnView() {
  // OnDestroy normally releases the device and clears the pointer; this covers a view that still
  // holds one.
  if (device_) device_->Release();
  device_ = nullptr;
}

// With hold constant 1 a change of aspect keeps the camera's height and adapts its width;
// otherwise the width stays and the height follows.
bool CTarnView::HoldsHeight() { return TarnConfig && TarnConfig->CamHoldConstant() == 1; }

// ---------------------------------------------------------------------------
// The document, through its kind

CTarnDoc* CTarnView::TarnDoc() const {
  return docKind_ == kTarnDoc ? dynamic_cast<CTarnDoc*>(GetDocument()) : nullptr;
}

CTarnOleServerDoc* CTarnView::OleDoc() const {
  return docKind_ == kOleServerDoc ? dynamic_cast<CTarnOleServerDoc*>(GetDocument()) : nullptr;
}

CTarnOleServerDoc* CTarnView::InPlaceOleDoc() const {
  CTarnOleServerDoc* doc = OleDoc();
  return doc && doc->IsInPlaceActive() ? doc : nullptr;
}

CTarnRenderEnv* CTarnView::RenderEnv() const {
  switch (docKind_) {
    case kTarnDoc:
      if (CTarnDoc* doc = TarnDoc()) return doc->RE();
      return nullptr;
    case kOleServerDoc:
      if (CTarnOleServerDoc* doc = OleDoc()) return doc->RE();
      return nullptr;
    default:
      return nullptr;
  }
}

const CRGBf* CTarnView::Background() const {
  CTarnRenderEnv* env = RenderEnv();
  ASSERT(env != nullptr);
  return env ? env->Background() : nullptr;
}

float CTarnView::DataSpace() const {
  CTarnRenderEnv* env = RenderEnv();
  ASSERT(env != nullptr);
  return env ? env->DataSpace() : kNoDocumentDataSpace;
}

const CUnitV3f* CTarnView::AxisMap() const {
  CTarnRenderEnv* env = RenderEnv();
  ASSERT(env != nullptr);
  return env ? env->AxisMap() : nullptr;
}

// ---------------------------------------------------------------------------
// Creation and destruction

int CTarnView::OnCreate(LPCREATESTRUCT create) {
  if (CView::OnCreate(create) == -1) return -1;
  BindDocument();
  // Returning -1 makes the window creation fail, so a view without a device does not come up.
  return CreateWindowDevice() ? 0 : -1;
}

BOOL CTarnView::BindDocument() {
  CTarnRenderEnv* env = nullptr;
  if (auto* server = dynamic_cast<CTarnOleServerDoc*>(GetDocument())) {
    docKind_ = kOleServerDoc;
    env = server->RE();
  } else if (auto* doc = dynamic_cast<CTarnDoc*>(GetDocument())) {
    docKind_ = kTarnDoc;
    env = doc->RE();
  } else {
    TRACE("ERROR - trying to use CTarnView with non-TARN document!\n");
    ASSERT(!"a CTarnView needs a Tarn document");
    return FALSE;
  }
  if (!env) return FALSE;
  // No device exists yet, so the document's camera hooks are not called for this first camera.
  // TRUE makes it the default camera too, which is what a reset returns to.
  CameraCurrent(env->OleCamera(), TRUE);
  rendererType_ = env->RendererType();
  grid_ = *env->OleGrid();
  return TRUE;
}

BOOL CTarnView::CreateWindowDevice() {
  IRenderDevX* device = TarnConfig ? TarnConfig->RenderDev(CTarnConfig::windowDevice, 0) : nullptr;
  if (!device) {
    AfxMessageBox(IDS_TARN_NO_WINDOW_DEVICE, MB_OK, IDS_TARN_NO_WINDOW_DEVICE);
    return FALSE;
  }
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW | RDX_ATTACH_SCALE;
  attach.kind = RDX_KIND_WINDOW;
  attach.window = this;
  attach.scale = ScreenPixelsPerPoint;
  // RenderDev's reference belongs to this method until device_ takes it over below, so a failed
  // attach has to release it.
  if (FAILED(device->Attach(&attach))) {
    AfxMessageBox(IDS_TARN_DEVICE_SETUP, MB_OK);
    device->Release();
    return FALSE;
  }
  device_ = device;
  // A new device has not been given a camera yet.
  cameraModified_ = TRUE;
  // Options returns the options now in force, which may differ from those asked for, so the result
  // is what the view keeps.
  rendererType_ = device_->Options(rendererType_);
  return TRUE;
}

void CTarnView::OnDestroy() {
  if (device_) device_->Release();
  device_ = nullptr;
  CView::OnDestroy();
}

BOOL CTarnView::PreCreateWindow(CREATESTRUCT& create) {
  create.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  return CView::PreCreateWindow(create);
}

// Reporting the background as erased stops Windows from painting it; OnDraw clears the picture
// through the device, and erasing first would flicker.
BOOL CTarnView::OnEraseBkgnd(CDC*) { return TRUE; }


// ---------------------------------------------------------------------------
// Device and options

void CTarnView::RenderDev(IRenderDevX* device, IRenderDevX** old) {
  if (old) {
    if (device_) device_->AddRef();
    *old = device_;
  }
  if (!device) return;
  // The new reference is taken before the old one is dropped, so passing the device already held
  // does not destroy it in between.
  device->AddRef();
  if (device_) device_->Release();
  device_ = device;
  cameraModified_ = TRUE;
}

void CTarnView::RendererType(DWORD options) {
  if (options == rendererType_) return;
  rendererType_ = options;
  if (device_) rendererType_ = device_->Options(options);
}

void CTarnView::Cursor(HCURSOR cursor) {
  cursor_ = cursor;
  // During a drag the cursor is only stored, so that the drag's own cursor is not replaced.
  if (cursor && GetFocus() == this && !IsCamTracking()) ::SetCursor(cursor);
}

// ---------------------------------------------------------------------------
// The frame

void CTarnView::OnDraw(CDC*) {
  CTarnRenderEnv* env = RenderEnv();
  if (!device_ || !env || !device_->IsReady()) return;
  DWORD update = 0;
  // Once BeginUpdate succeeds, EndUpdate must follow even if BeginDraw fails; EndDraw belongs only
  // to a BeginDraw that succeeded.
  if (FAILED(device_->BeginUpdate(&update, 1, 1, 0))) return;
  device_->Clear(Background());
  if (cameraModified_) {
    device_->Camera(&cameraCurrent_, env->AxisMap());
    cameraModified_ = FALSE;
  }
  DWORD draw = 0;
  if (SUCCEEDED(device_->BeginDraw(&draw))) {
    const CTarnMaterial* material = env->LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    device_->SetMaterial(material);
    OnDrawInterface(device_);
    // The object material is set again because drawing the grid may have changed it. Its reference
    // from LocalMaterial is released only after this second use.
    device_->SetMaterial(material);
    if (material) material->TarnRelease();
    WithDocument([&](auto& doc) { doc.OnDraw(device_, this); });
    device_->EndDraw(draw);
  }
  device_->EndUpdate(update);
}

void CTarnView::OnDrawInterface(IRenderDevX* device) const {
  CTarnRenderEnv* env = RenderEnv();
  if (TarnConfig && env) TarnConfig->DrawGrid(device, env, cameraCurrent_, &grid_);
}

// ---------------------------------------------------------------------------
// Resizing

float CTarnView::PhysicalAspect(int cx, int cy) {
  const float pixels = static_cast<float>(cy) / static_cast<float>(cx);
  CClientDC dc(this);
  if (!dc.m_hDC) return pixels;
  const int previous = dc.SetMapMode(MM_HIENGLISH);
  const CSize window = dc.GetWindowExt();
  const CSize viewport = dc.GetViewportExt();
  dc.SetMapMode(previous);
  if (window.cx == 0 || window.cy == 0 || viewport.cx == 0 || viewport.cy == 0) return pixels;
  // The client rectangle in thousandths of an inch, kept in fractions of a
  // unit so that rounding does not bend the shape: height over width.
  const double height = static_cast<double>(cy) * std::abs(window.cy) * std::abs(viewport.cx);
  const double width = static_cast<double>(cx) * std::abs(window.cx) * std::abs(viewport.cy);
  return static_cast<float>(height / width);
}

void CTarnView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // Minimizing and empty sizes are ignored, so the cameras keep their last shape and no aspect is
  // computed from a zero width.
  if ((type != SIZE_RESTORED && type != SIZE_MAXIMIZED) || cx <= 0 || cy <= 0) return;
  clientSize_ = CSize(cx, cy);
  if (device_) {
    const RECT viewport{0, 0, cx, cy};
    device_->Viewport(&viewport);
  }
  // The in-place OLE server document takes its aspect from its extent at
  // the container's zoom; otherwise the window's physical shape counts.
  float aspect = 1.0f;
  if (CTarnOleServerDoc* doc = InPlaceOleDoc(); doc && doc->RE()) {
    CSize num{1, 1};
    CSize den{1, 1};
    doc->GetZoomFactor(&num, &den);
    // Widening to long long before multiplying keeps a large extent times the zoom from
    // overflowing. An extent of 8000 by 6000 at zoom 1/2 gives 4000 by 3000, an aspect of 0.75.
    const long long w = static_cast<long long>(doc->RE()->OleSize()->cx) * num.cx / den.cx;
    const long long h = static_cast<long long>(doc->RE()->OleSize()->cy) * num.cy / den.cy;
    aspect = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : PhysicalAspect(cx, cy);
  } else {
    aspect = PhysicalAspect(cx, cy);
    OnCameraPending(kCamReason::resize);
  }
  if (HoldsHeight()) {
    // Each width is computed while its camera still holds the old aspect, so the Aspect calls must
    // come after. Going from aspect 0.75 to 0.5, width 4 becomes 6 and the height stays 3.
    cameraCurrent_.Width(cameraCurrent_.Width() * cameraCurrent_.Aspect() / aspect);
    cameraDefault_.Width(cameraDefault_.Width() * cameraDefault_.Aspect() / aspect);
  }
  cameraCurrent_.Aspect(aspect);
  cameraDefault_.Aspect(aspect);
  aspect_ = cameraCurrent_.Aspect();
  OnCameraChanged(kBothCameras);
}

// ---------------------------------------------------------------------------
// Cameras and grid

void CTarnView::CameraCurrent(const CTarnCamera* camera, BOOL setDefault) {
  ASSERT(camera != nullptr);
  if (!camera || *camera == cameraCurrent_) return;
  OnCameraPending(kBothCameras);
  // The view keeps its shape: the camera takes the view's aspect, and with
  // hold constant 1 a width that keeps the camera's height.
  const float viewAspect = cameraCurrent_.Aspect();
  auto fit = [&](CTarnCamera& target) {
    target = *camera;
    if (HoldsHeight()) target.Width(target.Width() * (camera->Aspect() / viewAspect));
    target.Aspect(viewAspect);
  };
  fit(cameraCurrent_);
  if (setDefault) {
    fit(cameraDefault_);
  } else {
    // Even when the default camera is kept, it takes the new camera's type, so that both stay of
    // one type.
    cameraDefault_.CamType(camera->CamType());
  }
  OnCameraChanged(kBothCameras);
}

void CTarnView::CameraType(DWORD type) {
  ASSERT(CTarnCamera::ValidateType(type));
  ASSERT((type & cameraMask_) != 0);
  if (cameraCurrent_.CamType() == type) return;
  OnCameraPending(kBothCameras);
  cameraDefault_.CamType(type);
  cameraCurrent_.CamType(type);
  OnCameraChanged(kBothCameras);
}

void CTarnView::CameraMask(DWORD mask) {
  ASSERT(mask != 0);
  if (mask == 0) return;
  cameraMask_ = mask;
  // mask & (~mask + 1) leaves the lowest set bit: a mask of 6 picks type 2. The mask is stored
  // beforehand because CameraType asserts that the type is allowed by cameraMask_.
  if (!(cameraCurrent_.CamType() & mask)) CameraType(mask & (~mask + 1));
  // This catches a default camera outside the mask while the current one is allowed, a case in
  // which CameraType was not called.
  if (!(cameraDefault_.CamType() & mask)) cameraDefault_.CamType(cameraCurrent_.CamType());
}

void CTarnView::Grid(const CTarnGrid* grid) {
  ASSERT(grid != nullptr);
  if (!grid) return;
  grid_ = *grid;
  OnGridChanged();
  Invalidate(TRUE);
}

void CTarnView::OnCameraPending(DWORD reason) {
  if (!device_) return;
  if (!WithDocument([&](auto& doc) { doc.OnCameraPending(this, reason); }))
    ASSERT(!"a view of an unknown document kind");
}

void CTarnView::OnCameraChanged(DWORD reason) {
  // Only a visible view with a settled current camera may write the document's OLE camera;
  // intermediate drag steps would otherwise mark a change each time. An equal camera is not
  // written again.
  if ((reason & kCamReason::current) && !(reason & kDragSteps) && IsWindowVisible()) {
    CTarnRenderEnv* env = RenderEnv();
    bool save = false;
    WithDocument([&](auto& doc) { save = doc.SaveCurAsOleCam() != 0; });
    if (env && save && !(cameraCurrent_ == *env->OleCamera())) {
      env->OleCamera(cameraCurrent_, TRUE, nullptr);
      if (CTarnOleServerDoc* doc = InPlaceOleDoc()) doc->NotifyChanged();
    }
  }
  if (!device_) return;
  WithDocument([&](auto& doc) { doc.OnCameraChanged(this, reason); });
  if (reason & kCamReason::current) {
    cameraModified_ = TRUE;
    OnUpdate(this, kHintCamera, nullptr);
    // A paint message waits until the queue has nothing more urgent, so mouse moves could hold
    // back the picture; drag steps are therefore painted immediately.
    if (reason & kPaintAtOnce) UpdateWindow();
  }
}

void CTarnView::OnGridChanged() {
  // The environment receives the grid even when there is no device; only the document's hook
  // depends on one.
  if (CTarnRenderEnv* env = RenderEnv()) env->OleGrid(grid_, TRUE, nullptr);
  if (!device_) return;
  WithDocument([&](auto& doc) { doc.OnGridChanged(this); });
}

// ---------------------------------------------------------------------------
// Activation, refresh, the normalized point, commands

void CTarnView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  CView::OnActivateView(activate, activateView, deactiveView);
  if (!activate) return;
  // An in-place server reports a change to its container on activation as well, without waiting
  // for an edit.
  if (CTarnOleServerDoc* doc = InPlaceOleDoc()) doc->NotifyChanged();
  if (device_) device_->RealizePalette();
}

void CTarnView::RefreshView(BOOL now) {
  OnUpdate(nullptr, 0, nullptr);
  // Without now, the repaint waits for the next paint message.
  if (now) UpdateWindow();
}

void CTarnView::DCtoNormalized(CPoint2f& out, const CPoint& point, int shaping) const {
  ASSERT(shaping >= kShapeLinear && shaping <= kShapeCube);
  // Before the first size arrives the client may be empty; at least 1 by 1 is passed on, so no
  // zero extent reaches the normalization.
  const CSize client(clientSize_.cx > 0 ? clientSize_.cx : 1, clientSize_.cy > 0 ? clientSize_.cy : 1);
  out = TarnNormalizedPoint(point, client, shaping);
}

void CTarnView::PrepareMouse(CTarnMouse& mouse, WORD wanted) const {
  if (!mouse.PrepareWindow(clientSize_)) return;
  const CUnitV3f* axisMap = AxisMap();
  if (axisMap) cameraCurrent_.PrepareMouse(mouse, axisMap, wanted);
}

void CTarnView::OnOptionsUpdateRate() {
  if (TarnConfig) TarnConfig->UpdateDialogue();
}

void CTarnView::AssertValid() const {
  CView::AssertValid();
  ASSERT(cameraMask_ != 0);
}

void CTarnView::Dump() const {
  TRACE("CTarnView: kind %u, device %p, client %d x %d, aspect %g, camera state 0x%08x\n", docKind_,
        static_cast<const void*>(device_), static_cast<int>(clientSize_.cx), static_cast<int>(clientSize_.cy),
        static_cast<double>(aspect_), camState_);
}

void CTarnView::OnFinalRelease() {
  // The last automation reference of a view with a window destroys the
  // window, which deletes the view; a view without one is deleted here.
  if (m_hWnd) {
    DestroyWindow();
  } else {
    delete this;
  }
}
