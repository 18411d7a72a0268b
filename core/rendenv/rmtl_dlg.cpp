// The render environment's material database dialog.
#include "tarn/rendenv.h"

#include "db_dlg.h"
#include "tarn/resource.h"

BOOL CTarnRenderEnv::MaterialDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseDlg dialog(IDD_TARN_MATERIAL_DB, flags, materials_);
  return dialog.Run();
}
