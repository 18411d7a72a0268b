// The frame support of the configuration: the camera toolbar and the two
// status-bar panes that show the camera's projection and view kind.
#include "tarn/config.h"

#include "plat/ctrlbar.h"
#include "plat/debug.h"
#include "plat/gdi.h"
#include "tarn/camera.h"
#include "tarn/resource.h"

namespace {

// The camera toolbar's buttons in order; the first seven are the moves.
constexpr UINT kCameraButtons[] = {
    ID_TARN_CAM_TRANSLATE, ID_TARN_CAM_ZOOM,     ID_TARN_CAM_ROTATE,     ID_TARN_CAM_ORBIT, ID_TARN_CAM_APPROACH,
    ID_TARN_CAM_WALK,      ID_TARN_CAM_AIM,      ID_SEPARATOR,           ID_TARN_CAM_LEFT_MOUSE,
    ID_TARN_CAM_RESET,     ID_SEPARATOR,         ID_TARN_GRID_DIALOG,    ID_TARN_CAM_DIALOG};
constexpr int kMoveButtons = 7;

// Loads the toolbar's images and buttons; false when either fails.
bool SetUpCameraButtons(CToolBar& bar) {
  if (!bar.LoadBitmap(IDB_TARN_CAMERA_TOOLBAR)) return false;
  if (!bar.SetButtons(kCameraButtons, static_cast<int>(std::size(kCameraButtons)))) return false;
  for (int i = 0; i < kMoveButtons; ++i) {
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(i, id, style, image);
    bar.SetButtonInfo(i, id, TBBS_CHECKBOX, image);
  }
  return true;
}

// The width of the projection (or view-kind) pane: the widest short name, as
// the status bar's device context measures it.
int PaneWidth(CStatusBar& bar, bool projection) {
  CClientDC dc(&bar);
  return projection ? CTarnCamera::ProjectionMaxLen(&dc, 1) : CTarnCamera::MoveTypeMaxLen(&dc, 1);
}

// Makes the pane of command `paneId` the pane of `role`; its index, or -1
// when `paneId` is -1 or names no pane.
int BindPane(CStatusBar& bar, int paneId, UINT role, bool projection) {
  if (paneId == -1) return -1;
  const int index = bar.CommandToIndex(static_cast<UINT>(paneId));
  ASSERT(index >= 0);
  if (index < 0) return -1;
  bar.SetPaneInfo(index, role, SBPS_NORMAL, PaneWidth(bar, projection));
  return index;
}

void ShowInPane(CStatusBar* bar, int pane, const char* text) {
  if (bar && pane >= 0) bar->SetPaneText(pane, text, TRUE);
}

}  // namespace

int CTarnConfig::CameraToolBar(CToolBar* bar) {
  ASSERT(!bar || bar->IsKindOf(RUNTIME_CLASS(CToolBar)));
  cameraToolBar_ = bar;
  if (!bar) return 1;
  if (SetUpCameraButtons(*bar)) return 1;
  TRACE("Failed to load camera toolbar\n");
  cameraToolBar_ = nullptr;
  return 0;
}

void CTarnConfig::CamTypeStatus(CStatusBar* bar, int projectionPaneId, int moveTypePaneId) {
  ASSERT(!bar || bar->IsKindOf(RUNTIME_CLASS(CStatusBar)));
  statusBar_ = bar;
  if (!bar) return;
  projectionPane_ = BindPane(*bar, projectionPaneId, ID_TARN_PROJECTION_PANE, true);
  moveTypePane_ = BindPane(*bar, moveTypePaneId, ID_TARN_MOVETYPE_PANE, false);
}

void CTarnConfig::ProjectionStatus(const char* text) const { ShowInPane(statusBar_, projectionPane_, text); }

void CTarnConfig::MoveTypeStatus(const char* text) const { ShowInPane(statusBar_, moveTypePane_, text); }
