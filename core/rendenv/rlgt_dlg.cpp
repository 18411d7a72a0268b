// The render environment's light database dialog.
#include "tarn/rendenv.h"

#include "db_dlg.h"
#include "tarn/resource.h"

BOOL CTarnRenderEnv::LightDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseDlg dialog(IDD_TARN_LIGHT_DB, flags, lights_);
  return dialog.Run();
}
