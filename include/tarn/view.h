// CTarnView: the view base class of Tarn applications. It binds its window to
// a render device made through the configuration, keeps the view's current,
// default and move-reference cameras and its grid, and draws every frame
// through the device:
//
//   BeginUpdate; Clear(background); Camera(current camera, axis map) when the
//   camera changed; BeginDraw; SetMaterial("default"); OnDrawInterface (the
//   grid and its axes); SetMaterial("default"); document's OnDraw; EndDraw;
//   EndUpdate.
//
// It follows size changes by giving both cameras the window's aspect (with
// the configuration's hold-constant setting keeping the height), tells the
// document of camera and grid changes through its hooks, prints through a
// device-context device of its own, and exposes the current camera to
// automation ("CurrentCamera", "RefreshView").
//
// The view works with the document kinds of the library: kind 0, a CTarnDoc;
// kind 1, the OLE server document (whose members it reaches through the
// same switch once that document exists).
#pragma once

#include "plat/docview.h"
#include "plat/metafile.h"
#include "plat/oledata.h"
#include "plat/rect.h"
#include "tarn/camera.h"
#include "tarn/geometry.h"
#include "tarn/grid.h"

class CTarnDoc;
class CTarnOleServerDoc;
class CTarnRenderEnv;
class IRenderDevX;

class CTarnMouse;

class CTarnView : public CView {
  DECLARE_DYNCREATE(CTarnView)

 public:
  // The document kinds.
  static constexpr WORD kTarnDoc = 0;
  static constexpr WORD kOleServerDoc = 1;
  // The hint of the view's own update notices (a camera change).
  static constexpr LPARAM kHintCamera = 1;
  // DCtoNormalized shapings.
  static constexpr int kShapeLinear = 0;
  static constexpr int kShapeSquare = 1;
  static constexpr int kShapeCube = 2;

  CTarnView();
  ~CTarnView() override;

  // ---- Accessors
  const CTarnCamera* CameraCurrent() const { return &cameraCurrent_; }
  const CTarnCamera* CameraDefault() const { return &cameraDefault_; }
  CTarnCamera* GetCameraMoveRef() { return &cameraMoveRef_; }
  CPoint GetCameraDown() const { return cameraDown_; }
  DWORD CameraMask() const { return cameraMask_; }
  const CTarnGrid* Grid() const { return &grid_; }
  const void* Cursor() const { return cursor_; }
  float Aspect() const { return aspect_; }
  DWORD RendererType() const { return rendererType_; }
  WORD DocKind() const { return docKind_; }
  CSize ClientSize() const { return clientSize_; }
  BOOL IsCameraModified() const { return cameraModified_; }
  // The view's document as a CTarnDoc (kind 0), else null.
  CTarnDoc* TarnDoc() const;
  // The view's document as an OLE server document (kind 1), else null.
  CTarnOleServerDoc* OleDoc() const;
  // The document's environment (through the document kind), or null.
  CTarnRenderEnv* RenderEnv() const;

  // ---- The document's settings, read through the document kind (null, or
  // 5.0 for the data space, and a caller error for another kind).
  virtual const CRGBf* Background() const;
  virtual float DataSpace() const;
  virtual const CUnitV3f* AxisMap() const;

  // ---- Setters
  // With `old`, stores the current device there with a new reference (null
  // when there is none). With `device`, the view releases its device, takes
  // this one with a reference of its own and sends the camera before the next
  // frame. Either may be null.
  void RenderDev(IRenderDevX* device, IRenderDevX** old);
  // The device option bits; when they change and there is a device, the
  // device's Options gets them and the bits it accepts are kept.
  void RendererType(DWORD options);
  // The cursor shown over the view when no drag is in progress.
  void Cursor(const void* cursor);
  // The device gets the current camera before the next frame.
  void CameraModified() { cameraModified_ = TRUE; }
  // Replaces the current camera (keeping the view's aspect; with hold
  // constant 1 the width is scaled so the height stays), and the default
  // camera too when `setDefault` (else the default only takes its type).
  // A camera equal to the current one changes nothing and tells no one.
  void CameraCurrent(const CTarnCamera* camera, BOOL setDefault);
  // Gives both cameras the type (one bit inside the camera mask).
  void CameraType(DWORD type);
  // The camera types allowed in the view (not 0); a current type outside it
  // becomes the mask's lowest type.
  void CameraMask(DWORD mask);
  // Copies the grid, has it stored as the environment's OLE grid and
  // repaints.
  void Grid(const CTarnGrid* grid);

  // ---- Hooks: forwarded to the document while the view has a device.
  virtual void OnCameraPending(DWORD reason);
  virtual void OnCameraChanged(DWORD reason);
  virtual void OnGridChanged();

  // ---- Drawing
  // The view's interface drawing: the grid and its axes through DrawGrid. A
  // derived view draws more (or less) here.
  virtual void OnDrawInterface(IRenderDevX* device) const;
  // One frame through the device (the device context is not used).
  void OnDraw(CDC* dc) override;
  // Prints through a device-context device of its own.
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  void AssertValid() const override;
  void Dump() const;
  void OnFinalRelease() override;

  // The client point as a normalized window point: x = 2px/cx - 1,
  // y = -(2py/cy - 1); shaping 1 gives each value times its absolute value,
  // 2 each value cubed.
  void DCtoNormalized(CPoint2f& out, const CPoint& point, int shaping) const;
  // Prepares a mouse that carries its screen point and hit rectangle for the
  // current camera: the window point and tolerance from the client size, then
  // the camera's ray (and frustum) with the environment's axis map for the
  // `wanted` attribute bits (CTarnMouse::kRay, kFrustum).
  void PrepareMouse(CTarnMouse& mouse, WORD wanted) const;
  // Invalidates the whole view (update notice, no hint); with `now` paints at once.
  void RefreshView(BOOL now);
  // Command 50022: the update-rate dialog.
  afx_msg void OnOptionsUpdateRate();

  // ---- Export and clipboard
  // The "Embed Source" data: a compound file with the 3D data's class and
  // the view's picture as a T3D stream in its "Contents" stream; 1 with the
  // storage in `medium`, 0 when the document records nothing. OLE, file and
  // memory exceptions propagate.
  int EmbedSourceData(STGMEDIUM* medium);
  // The "Object Descriptor" data (the standard layout, UTF-16 strings) in a
  // global block.
  void ObjectDescriptorData(STGMEDIUM* medium, DWORD aspect, DWORD status);
  // The class of the 3D data ("T3dview.Document").
  static const CLSID kT3dClassId;

  // ---- Automation
  LPDISPATCH GetCurrentCamera();
  void SetCurrentCamera(LPDISPATCH camera);
  void AutoRefreshView(BOOL now);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  // Commands 50015 Copy Special and 50016 Save Special (always enabled).
  afx_msg void OnEditCopySpecial();
  afx_msg void OnFileSaveSpecial();
  // Mode 1 offers the 3D formats (when the document records them).
  void DoCopySpecial(int mode);
  void DoSaveSpecial(int mode);
  void CopyBitmapToClipboard();
  void CopyMetaToClipboard();
  void Copy3DMetaToClipboard();
  // Each writes its file beside `path` and renames it into place only when it
  // is complete; otherwise a message names the file and says why, and an
  // existing file stays as it was. TRUE when written.
  BOOL SaveBitmapToFile(const char* path);
  BOOL SaveMetaToFile(const char* path);
  BOOL Save3DMetaToFile(const char* path);
  // The view's picture through a bitmap device into `bitmap` (1 when drawn),
  // and through a device-context device into a metafile.
  int DrawToBitmap(CDC* dc, HBITMAP bitmap, const CRect& rect, const CTarnCamera& camera, float pixelsPerPoint);
  int DrawToMeta(CMetaFileDC* dc, const CRect& rect, const CTarnCamera& camera);
  // Camera navigation (mouse buttons, zoom box, commands) joins here.
  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()

  // Navigation state (drags, the zoom box, the frame-rate timing).
  DWORD camState_ = 0;
  DWORD updateCycleTime_ = 0;
  CPoint cameraDown_;
  CRect zoomBox_;

 private:
  // Creation steps.
  BOOL BindDocument();
  BOOL CreateWindowDevice();
  // The window's aspect (height / width in physical units) from its DC.
  float PhysicalAspect(int cx, int cy);
  // Whether the configuration holds the camera height on aspect changes.
  static bool HoldsHeight();
  // Runs `f` on the document through its kind (either class has the same
  // hooks); false when the document is of neither kind.
  template <class F>
  bool WithDocument(F&& f) const;
  // The OLE server document when it is in-place active in a container.
  CTarnOleServerDoc* InPlaceOleDoc() const;

  WORD docKind_ = kTarnDoc;
  IRenderDevX* device_ = nullptr;
  BOOL cameraModified_ = FALSE;
  CSize clientSize_{0, 0};
  float aspect_ = 1.0f;
  DWORD rendererType_ = 0;
  DWORD cameraMask_ = 0xFFFFFFFF;
  CTarnCamera cameraCurrent_;
  CTarnCamera cameraDefault_;
  CTarnCamera cameraMoveRef_;
  CTarnGrid grid_;
  const void* cursor_ = nullptr;

  // The environment resets the views' cameras to a new data space; the OLE
  // server document gives them its OLE camera and grid.
  friend class CTarnRenderEnv;
  friend class CTarnOleServerDoc;
};
