// CTarnView's camera navigation with the mouse: the camera buttons, the drag
// with its steps and reason words, the zoom box and the double click, the
// merging of queued mouse messages between steps, the cursor rules and the
// loss of the mouse capture.
#include "tarn/view.h"

#include <cstdlib>

#include "cursors.h"
#include "plat/cursor.h"
#include "plat/debug.h"
#include "plat/frame.h"
#include "plat/gdi.h"
#include "plat/system.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/mouse.h"

namespace {
constexpr DWORD kDragKinds = CTarnView::kCamBox | CTarnView::kCamPlain | CTarnView::kCamRelative;
// The messages that FlushMouseEvents takes: moves and the buttons' messages
// (the wheel stays in the queue).
constexpr UINT kFirstMouseMessage = WM_MOUSEMOVE;
constexpr UINT kLastButtonMessage = WM_MBUTTONDBLCLK;

LPARAM PointParam(const CPoint& point) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(point.x)), static_cast<WORD>(static_cast<SHORT>(point.y)));
}
}  // namespace

CSize CTarnView::MouseClient() const {
  return CSize(clientSize_.cx > 0 ? clientSize_.cx : 1, clientSize_.cy > 0 ? clientSize_.cy : 1);
}

// ---------------------------------------------------------------------------
// The buttons

void CTarnView::OnMButtonDown(UINT flags, CPoint point) { CameraButtonDown(flags, point); }

void CTarnView::OnMButtonUp(UINT, CPoint point) {
  if (IsCamTracking()) OnCameraUp(point);
}

void CTarnView::OnMButtonDblClk(UINT flags, CPoint point) {
  if (IsCamDblClk()) {
    OnCameraDblClk(point);
    return;
  }
  // The second of two quick presses arrives as a double click: unarmed, it
  // is a press.
  CameraButtonDown(flags, point);
}

void CTarnView::OnLButtonDown(UINT flags, CPoint point) {
  if (IsCamLeft()) OnMButtonDown(flags, point);
}

void CTarnView::OnLButtonUp(UINT flags, CPoint point) {
  if (IsCamLeft()) OnMButtonUp(flags, point);
}

void CTarnView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (IsCamLeft()) OnMButtonDblClk(flags, point);
}

void CTarnView::CameraButtonDown(UINT flags, CPoint point) {
  // A press while a drag runs (a zoom box takes no messages out of the
  // queue) would restart the drag's reference camera and timing.
  if (IsCamTracking()) return;
  CFrameWnd* frame = GetParentFrame();
  ASSERT(frame != nullptr);
  if (auto* child = dynamic_cast<CMDIChildWnd*>(frame); child && !child->IsActiveChild()) {
    // The first click into an inactive child only activates it.
    child->MDIActivate();
    return;
  }
  const int code = (flags & MK_SHIFT) ? kCamBox : (flags & MK_CONTROL) ? kCamRelative : kCamPlain;
  const HWND self = m_hWnd;
  OnCameraDown(code, point);
  if (::IsWindow(self)) FlushMouseEvents(flags, point);
}

void CTarnView::OnMouseMove(UINT flags, CPoint point) {
  if (!IsCamTracking()) return;
  const HWND self = m_hWnd;
  OnCameraTrack(point);
  if (::IsWindow(self)) FlushMouseEvents(flags, point);
}

void CTarnView::OnCaptureChanged(CWnd* wnd) {
  // Another window took the mouse: the drag ends where the mouse was last.
  if (IsCamTracking() && wnd != this) OnCameraUp(lastPoint_);
}

// ---------------------------------------------------------------------------
// The drag's steps

void CTarnView::OnCameraDown(int code, CPoint point) {
  cameraDown_ = point;
  lastPoint_ = point;
  switch (code) {
    case kCamBox:
      camState_ = (camState_ & ~kCamDblClk) | kCamBox;
      boxDrawn_ = false;
      OnCameraTrack(point);
      break;
    case kCamPlain:
    case kCamRelative:
      // A new drag disarms a double click left by an earlier zoom box.
      camState_ = (camState_ & ~kCamDblClk) | static_cast<DWORD>(code);
      cameraMoveRef_ = cameraCurrent_;
      if (TarnConfig) TarnConfig->TimeUpdateCycle(1, &updateCycleTime_);
      OnCameraTrack(point);
      break;
    default:
      TRACE("CTarnView::OnCameraDown bad move mode\n");
      ASSERT(!"a camera drag code other than 1, 2 and 4");
      return;
  }
  camState_ |= kCamTracking;
  SetCapture();
}

void CTarnView::OnCameraTrack(CPoint point) {
  lastPoint_ = point;
  if (camState_ & kCamBox) {
    TrackZoomBox(point);
    return;
  }
  DWORD reason = kCamReason::current;
  if (camState_ & kCamTracking) {
    reason |= kCamReason::dragStep;
    const int rate = TarnConfig ? TarnConfig->TimeUpdateCycle(0, &updateCycleTime_) : 0;
    if (rate > 0) reason |= kCamReason::tooFast;
    if (rate < 0) reason |= kCamReason::tooSlow;
  } else if (camState_ & kCamFinal) {
    reason |= kCamReason::dragLast;
  } else {
    if (TarnConfig) TarnConfig->TimeUpdateCycle(1, &updateCycleTime_);
    reason |= kCamReason::dragFirst;
  }
  OnCameraPending(reason);
  CTarnMouse mouse(point);
  CTarnMoveView move;
  move.client = MouseClient();
  move.down = cameraDown_;
  move.reference = &cameraMoveRef_;
  move.relative = IsCamRelative();
  move.dataSpace = DataSpace();
  cameraCurrent_.InteractiveMove(move, mouse);
  OnCameraChanged(reason);
}

void CTarnView::OnCameraUp(CPoint point) {
  ASSERT(IsCamTracking());
  if (!IsCamTracking()) return;
  // Tracking ends before the capture goes, so that the capture's change
  // does not end the drag a second time.
  camState_ = (camState_ & ~kCamTracking) | kCamFinal;
  if (GetCapture() == this) ReleaseCapture();
  if (camState_ & kCamBox) {
    TrackZoomBox(point);
    FinishZoomBox();
  } else {
    OnCameraTrack(point);
  }
  camState_ &= ~(kDragKinds | kCamFinal);
}

void CTarnView::OnCameraDblClk(CPoint) {
  ASSERT(IsCamDblClk());
  if (!IsCamDblClk()) return;
  camState_ &= ~kCamDblClk;
  OnCameraPending(kCamReason::current);
  cameraCurrent_.Width(cameraCurrent_.Width() * 2.0f);
  OnCameraChanged(kCamReason::current);
}

// ---------------------------------------------------------------------------
// The zoom box

void CTarnView::TrackZoomBox(CPoint point) {
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
  // The box keeps the window's proportions and is centred on the press.
  const CSize client = MouseClient();
  LONG dx = std::labs(static_cast<long>(point.x) - cameraDown_.x);
  LONG dy = std::labs(static_cast<long>(point.y) - cameraDown_.y);
  const LONG hy = client.cy * dx / client.cx;
  if (hy >= dy) {
    dy = hy;
  } else {
    dx = client.cx * dy / client.cy;
  }
  const CRect previous = zoomBox_;
  zoomBox_ = CRect(cameraDown_.x - dx, cameraDown_.y - dy, cameraDown_.x + dx, cameraDown_.y + dy);

  CClientDC dc(this);
  CPen pen;
  if (!dc.m_hDC || !pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0))) return;
  const int oldRop = dc.SetROP2(R2_NOTXORPEN);
  const HGDIOBJ oldPen = dc.SelectObject(&pen);
  const HGDIOBJ oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
  // Drawing the band again erases it, the last one at the release too.
  if (boxDrawn_) dc.Rectangle(&previous);
  boxDrawn_ = false;
  if (!(camState_ & kCamFinal)) {
    dc.Rectangle(&zoomBox_);
    boxDrawn_ = true;
  }
  dc.SetROP2(oldRop);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void CTarnView::FinishZoomBox() {
  OnCameraPending(kCamReason::current);
  // The target moves to the point of the target plane under the press.
  CTarnMouse mouse(cameraDown_);
  CPoint2f windowPoint;
  DCtoNormalized(windowPoint, cameraDown_, kShapeLinear);
  mouse.WindowPoint(windowPoint);
  cameraCurrent_.PrepareMouseCam(mouse);
  cameraCurrent_.Target(mouse.targetPoint_);
  const LONG bw = std::labs(static_cast<long>(zoomBox_.right) - zoomBox_.left);
  const LONG bh = zoomBox_.bottom - zoomBox_.top;
  const long cxDouble = GetSystemMetrics(SM_CXDOUBLECLK);
  const long cyDouble = GetSystemMetrics(SM_CYDOUBLECLK);
  if (static_cast<long>(bw) * bw > cxDouble * cxDouble || static_cast<long>(bh) * bh > cyDouble * cyDouble) {
    cameraCurrent_.Width(cameraCurrent_.Width() * static_cast<float>(bw) / static_cast<float>(MouseClient().cx));
  } else {
    camState_ |= kCamDblClk;
  }
  OnCameraChanged(kCamReason::current);
}

// ---------------------------------------------------------------------------
// Between steps

void CTarnView::FlushMouseEvents(UINT flags, CPoint point) {
  if (!(camState_ & (kCamPlain | kCamRelative))) return;
  const HWND self = m_hWnd;
  MSG latest;
  bool moved = false;
  MSG msg;
  while (::PeekMessage(&msg, self, kFirstMouseMessage, kLastButtonMessage, PM_REMOVE)) {
    switch (msg.message) {
      case WM_MOUSEMOVE:
        latest = msg;
        moved = true;
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        ::DispatchMessage(&msg);
        // The view may be gone with its window; only the camera button's
        // release ends the stepping.
        if (!::IsWindow(self) || !IsCamTracking()) return;
        break;
      default:
        // Presses and double clicks during a drag are dropped.
        break;
    }
  }
  if (moved) {
    ::PostMessage(self, WM_MOUSEMOVE, latest.wParam, latest.lParam);
  } else {
    ::PostMessage(self, WM_MOUSEMOVE, flags, PointParam(point));
  }
}

// ---------------------------------------------------------------------------
// The cursor

BOOL CTarnView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (hitTest == HTCLIENT && !IsCamTracking()) {
    if (IsCamLeft()) {
      if (tarn::Cursor shared = tarn::SharedCursor()) ::SetCursor(tarn::CursorHandle(shared));
      return TRUE;
    }
    if (cursor_) {
      ::SetCursor(cursor_);
      return TRUE;
    }
  }
  return CView::OnSetCursor(wnd, hitTest, message);
}
