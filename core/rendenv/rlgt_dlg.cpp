// The render environment's light database dialog.
#include "tarn/rendenv.h"

#include <utility>

#include "db_dlg.h"
#include "tarn/resource.h"

// Runs the light database dialog on lights_ and routes its changes through LightNew, LightRename
// and LightDelete, so they follow the same path as calls from code.
BOOL CTarnRenderEnv::LightDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseOps ops;
  ops.members = &lights_;
  ops.kindText = IDS_TARN_DB_KIND_LIGHT;
  ops.nameStem = "light";
  ops.create = [this](const CString& name) -> const CTarnNamedObj* { return LightNew(name); };
  ops.adopt = [this](CTarnNamedObj* object) { return LightNew(static_cast<CTarnLight*>(object)) != nullptr; };
  ops.rename = [this](const CString& oldName, const CString& newName) { return LightRename(oldName, newName); };
  ops.remove = [this](const CString& name) { return LightDelete(name); };
  // The callbacks hold this, so the environment must stay alive while Run is active.
  CTarnDatabaseDlg dialog(IDD_TARN_LIGHT_DB, flags, std::move(ops));
  return dialog.Run();
}
