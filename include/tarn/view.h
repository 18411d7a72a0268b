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
//
// Camera navigation. The camera mouse button is the middle one, and the left
// one too while "camera on left" is on (command 50012). A press starts a drag
// (a first click into an inactive MDI child only activates it): with Shift a
// zoom box, with Control a relative drag, else a plain (absolute) drag. Each
// mouse event of a plain or relative drag is one step of the current
// camera's move mode (CTarnCamera::InteractiveMove) from the camera as it was
// at the press, painted at once; after each step the view takes the mouse
// messages waiting for it out of the queue (presses are dropped, releases
// are dispatched, moves are merged) and posts itself one mouse move, so a
// drag held still keeps stepping and steps never queue up behind a slow
// frame. The release makes the last step. The document hears of every step
// through OnCameraPending and OnCameraChanged with kCamReason bits: 0x5 for
// the first, 0x9 for later ones (with 0x20 or 0x40 when the frame rate is
// above or below the update-rate targets) and 0x11 for the last.
//
// A zoom box is drawn as a red rubber band with the window's proportions,
// centred on the press. Released, it centres the camera's target on the
// pressed point and, when it is larger than the system's double-click
// rectangle, zooms so that its width fills the window; a smaller one only
// re-centres and arms the double click, and the next double click of the
// camera button zooms out by two. An unarmed double click starts a drag as a
// press does; a press while a drag runs is ignored. A drag whose mouse
// capture is taken by another window ends as if released there.
//
// The mouse wheel zooms toward the point under the cursor: one notch
// (WHEEL_DELTA) away from the user divides the camera's width by
// kWheelZoomStep, one toward the user multiplies it, and finer wheels turn by
// fractions of a step. The point kept in place is where the pick ray meets
// the view's grid, else the point of the ray at the target's depth; it stays
// under the cursor in every projection (the target moves in the target
// plane). The document hears of it with reason 0x1, as of a camera reset.
// The wheel is ignored during a drag; WheelZoom(FALSE) turns it off (the
// wheel then goes to the parent window).
#pragma once

#include "plat/cursor.h"
#include "plat/docview.h"
#include "plat/metafile.h"
#include "plat/oledata.h"
#include "plat/rect.h"
#include "tarn/camera.h"
#include "tarn/export.h"
#include "tarn/geometry.h"
#include "tarn/grid.h"

class CCmdUI;
class CTarnDoc;
class CTarnOleServerDoc;
class CTarnRenderEnv;
class IRenderDevX;

class CTarnMouse;

class TARN_API CTarnView : public CView {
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

  // The camera state bits.
  static constexpr DWORD kCamBox = 0x01;       // a zoom-box drag (Shift at the press)
  static constexpr DWORD kCamPlain = 0x02;     // a plain drag: absolute moves
  static constexpr DWORD kCamRelative = 0x04;  // a relative drag (Control at the press)
  static constexpr DWORD kCamTracking = 0x08;  // a drag is in progress; the mouse is captured
  static constexpr DWORD kCamFinal = 0x10;     // the release's last step is being made
  static constexpr DWORD kCamDblClk = 0x20;    // a small zoom box armed the double click
  static constexpr DWORD kCamLeft = 0x40;      // the left button is a camera button too
  // The factor of the camera's width per notch of the wheel.
  static constexpr float kWheelZoomStep = 1.25f;
  // The view's commands besides the camera's (tarn/resource.h, ID_TARN_CAM_...):
  // copy special, save special and the update-rate dialog.
  static constexpr UINT kCopySpecialCommand = 50015;
  static constexpr UINT kSaveSpecialCommand = 50016;
  static constexpr UINT kUpdateRateCommand = 50022;

  CTarnView();
  ~CTarnView() override;

  // ---- Accessors
  const CTarnCamera* CameraCurrent() const { return &cameraCurrent_; }
  const CTarnCamera* CameraDefault() const { return &cameraDefault_; }
  CTarnCamera* GetCameraMoveRef() { return &cameraMoveRef_; }
  CPoint GetCameraDown() const { return cameraDown_; }
  DWORD CameraMask() const { return cameraMask_; }
  const CTarnGrid* Grid() const { return &grid_; }
  HCURSOR Cursor() const { return cursor_; }
  float Aspect() const { return aspect_; }
  DWORD RendererType() const { return rendererType_; }
  WORD DocKind() const { return docKind_; }
  CSize ClientSize() const { return clientSize_; }
  BOOL IsCameraModified() const { return cameraModified_; }
  // Navigation state.
  DWORD CamState() const { return camState_; }
  BOOL IsCamLeft() const { return (camState_ & kCamLeft) ? TRUE : FALSE; }
  BOOL IsCamRelative() const { return (camState_ & kCamRelative) ? TRUE : FALSE; }
  BOOL IsCamTracking() const { return (camState_ & kCamTracking) ? TRUE : FALSE; }
  BOOL IsCamDblClk() const { return (camState_ & kCamDblClk) ? TRUE : FALSE; }
  // The rubber band of the zoom box, in client pixels.
  const CRect& ZoomBox() const { return zoomBox_; }
  // Whether the mouse wheel zooms (on unless turned off).
  BOOL WheelZoom() const { return wheelZoom_; }
  void WheelZoom(BOOL on) { wheelZoom_ = on ? TRUE : FALSE; }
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
  // The cursor (an HCURSOR) shown over the view when no drag is in progress;
  // shown at once when the view has the focus and no drag runs.
  void Cursor(HCURSOR cursor);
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

  // ---- Camera commands (the command identifiers of CTarnCamera). The move
  // commands set the current camera's move mode; each is enabled and checked
  // by the current camera (IsEnabled, IsChecked).
  afx_msg void OnCamTrans();
  afx_msg void OnCamZoom();
  afx_msg void OnCamRotate();
  afx_msg void OnCamOrbit();
  afx_msg void OnCamApproach();
  afx_msg void OnCamWalk();
  afx_msg void OnCamLook();
  // Toggles camera on left (checked while it is on).
  afx_msg void OnCamLeftMouse();
  // The current camera becomes the default camera (reason 0x1).
  afx_msg void OnCamReset();
  // The camera properties dialog on copies of both cameras with the
  // document's length functions; confirmed with changes, the changed cameras
  // are taken back between OnCameraPending and OnCameraChanged (0x1 the
  // current, 0x2 the default camera).
  afx_msg void OnCamDialogue();
  // The grid dialog on the view's grid; confirmed with changes, OnGridChanged
  // and a repaint.
  afx_msg void OnGridDialogue();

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
  // Over the client area and outside a drag: the camera-on-left cursor, else
  // the view's own cursor; otherwise the platform's handling.
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

  // ---- Mouse messages. The left button's handlers forward to the middle
  // button's while camera on left is set and do nothing otherwise.
  afx_msg void OnMButtonDown(UINT flags, CPoint point);
  afx_msg void OnMButtonUp(UINT flags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
  afx_msg void OnCaptureChanged(CWnd* wnd);

  // ---- The drag's steps
  // Starts a drag: code 1 a zoom box, 2 a plain drag, 4 a relative one (any
  // other code is a caller error and starts nothing); tracking is set and
  // the mouse captured.
  void OnCameraDown(int code, CPoint point);
  // One step: the zoom box follows the point, or the camera moves.
  void OnCameraTrack(CPoint point);
  // The release: the last step; a zoom box zooms or arms the double click.
  void OnCameraUp(CPoint point);
  // The armed double click: the width doubles.
  void OnCameraDblClk(CPoint point);
  // During a plain or relative drag: takes the view's waiting mouse messages
  // out of the queue (moves merged into the latest, presses and double
  // clicks dropped, releases dispatched at once; when a release ended the
  // drag nothing more happens) and posts one mouse move: the latest one
  // taken, or one with `flags` at `point`.
  void FlushMouseEvents(UINT flags, CPoint point);

  // ---- Update handlers of the commands and of the status panes 50011
  // (projection) and 50013 (view kind), which the configuration's bound
  // panes show.
  afx_msg void OnUpdateCamMove(CCmdUI* ui);
  afx_msg void OnUpdateCamLeftMouse(CCmdUI* ui);
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* ui);
  afx_msg void OnUpdateProjectionPane(CCmdUI* ui);
  afx_msg void OnUpdateMoveTypePane(CCmdUI* ui);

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
  // Navigation steps.
  void CameraButtonDown(UINT flags, CPoint point);
  void TrackZoomBox(CPoint point);
  void FinishZoomBox();
  void SetMoveMode(UINT command);
  // The client size that mouse points are normalized with (at least 1 by 1).
  CSize MouseClient() const;
  // The offset in the target plane by which a zoom about the pixel `point`
  // moves the target, per unit of (1 - new width / old width).
  CUnitV3f ZoomAnchorOffset(const CPoint& point) const;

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
  HCURSOR cursor_ = nullptr;
  BOOL wheelZoom_ = TRUE;
  CPoint lastPoint_;        // the drag's latest mouse point
  bool boxDrawn_ = false;   // the zoom box's rubber band is on the window

  // The environment resets the views' cameras to a new data space; the OLE
  // server document gives them its OLE camera and grid.
  friend class CTarnRenderEnv;
  friend class CTarnOleServerDoc;
};
