// CTarnView's camera commands: the move modes, camera on left, the reset, the
// camera and grid dialogs, and the update handlers that enable and check
// them and fill the configuration's status panes.
#include "tarn/view.h"

#include "camera/cam_dlg.h"
#include "plat/cmdui.h"
#include "plat/debug.h"
#include "tarn/config.h"
#include "tarn/document.h"

// ---------------------------------------------------------------------------
// Commands

void CTarnView::SetMoveMode(UINT command) {
  // A move the camera does not allow (its button is disabled) is not taken.
  if (cameraCurrent_.IsEnabled(command)) cameraCurrent_.SetMoveMode(command);
}

void CTarnView::OnCamTrans() { SetMoveMode(CTarnCamera::kTranslate); }
void CTarnView::OnCamZoom() { SetMoveMode(CTarnCamera::kZoom); }
void CTarnView::OnCamRotate() { SetMoveMode(CTarnCamera::kRotate); }
void CTarnView::OnCamOrbit() { SetMoveMode(CTarnCamera::kOrbit); }
void CTarnView::OnCamApproach() { SetMoveMode(CTarnCamera::kApproach); }
void CTarnView::OnCamWalk() { SetMoveMode(CTarnCamera::kWalk); }
void CTarnView::OnCamLook() { SetMoveMode(CTarnCamera::kAim); }

void CTarnView::OnCamLeftMouse() { camState_ ^= kCamLeft; }

void CTarnView::OnCamReset() {
  OnCameraPending(kCamReason::current);
  cameraCurrent_ = cameraDefault_;
  OnCameraChanged(kCamReason::current);
}

void CTarnView::OnGridDialogue() {
  if (!grid_.Dialogue(0)) return;
  OnGridChanged();
  Invalidate(TRUE);
}

void CTarnView::OnCamDialogue() {
  // The OLE server document hands over its functions the same way.
  CTarnDoc* doc = TarnDoc();
  ASSERT(doc != nullptr);
  if (!doc) return;
  TarnCameraEdit edit;
  edit.current = cameraCurrent_;
  edit.defaultCamera = cameraDefault_;
  edit.axisMap = AxisMap();
  edit.dataSpace = DataSpace();
  edit.saveFlag = doc->SaveCurAsOleCam();
  edit.linearIn = doc->LinearIn();
  edit.linearOut = doc->LinearOut();
  edit.linearKeypad = doc->LinearKeypad();
  if (TarnCameraDialogue(edit, this) != IDOK) return;
  doc->SaveCurAsOleCam(edit.saveFlag);
  DWORD reason = 0;
  if (edit.changes & CTarnCameraDlg::kDefaultChanged) reason |= kCamReason::defaultCamera;
  if (edit.changes & CTarnCameraDlg::kCurrentChanged) reason |= kCamReason::current;
  if (!reason) return;
  OnCameraPending(reason);
  if (reason & kCamReason::defaultCamera) cameraDefault_ = edit.defaultCamera;
  if (reason & kCamReason::current) cameraCurrent_ = edit.current;
  OnCameraChanged(reason);
}

// ---------------------------------------------------------------------------
// Update handlers

void CTarnView::OnUpdateCamMove(CCmdUI* ui) {
  ui->Enable(cameraCurrent_.IsEnabled(ui->m_nID));
  ui->SetCheck(cameraCurrent_.IsChecked(ui->m_nID) ? 1 : 0);
}

void CTarnView::OnUpdateCamLeftMouse(CCmdUI* ui) {
  ui->Enable(TRUE);
  ui->SetCheck(IsCamLeft() ? 1 : 0);
}

void CTarnView::OnUpdateAlwaysEnabled(CCmdUI* ui) { ui->Enable(TRUE); }

void CTarnView::OnUpdateProjectionPane(CCmdUI* ui) {
  CString name;
  cameraCurrent_.Projection(name, TRUE);
  if (TarnConfig) TarnConfig->ProjectionStatus(name);
  ui->Enable(TRUE);
}

void CTarnView::OnUpdateMoveTypePane(CCmdUI* ui) {
  CString name;
  cameraCurrent_.MoveType(name, TRUE);
  if (TarnConfig) TarnConfig->MoveTypeStatus(name);
  ui->Enable(TRUE);
}
