// The render environment's camera database dialog.
#include "tarn/rendenv.h"

#include "db_dlg.h"
#include "tarn/resource.h"

BOOL CTarnRenderEnv::CameraDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseDlg dialog(IDD_TARN_CAMERA_DB, flags, cameras_);
  return dialog.Run();
}
