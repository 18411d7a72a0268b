// The render environment's grid database dialog.
#include "tarn/rendenv.h"

#include "db_dlg.h"
#include "tarn/resource.h"

BOOL CTarnRenderEnv::GridDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseDlg dialog(IDD_TARN_GRID_DB, flags, grids_);
  return dialog.Run();
}
