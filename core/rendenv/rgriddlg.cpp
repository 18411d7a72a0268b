// The render environment's grid database dialog.
#include "tarn/rendenv.h"

#include <utility>

#include "db_dlg.h"
#include "tarn/resource.h"

// Runs the grid database dialog on grids_, with callbacks that send its create, adopt, rename and
// delete actions through the environment's own grid methods; kDlgNone returns FALSE without
// showing a dialog.
BOOL CTarnRenderEnv::GridDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseOps ops;
  ops.members = &grids_;
  ops.kindText = IDS_TARN_DB_KIND_GRID;
  ops.nameStem = "grid";
  ops.create = [this](const CString& name) -> const CTarnNamedObj* { return GridNew(name); };
  // The cast is unchecked, so only grids may be passed in.
  ops.adopt = [this](CTarnNamedObj* object) { return GridNew(static_cast<CTarnGrid*>(object)) != nullptr; };
  ops.rename = [this](const CString& oldName, const CString& newName) { return GridRename(oldName, newName); };
  ops.remove = [this](const CString& name) { return GridDelete(name); };
  CTarnDatabaseDlg dialog(IDD_TARN_GRID_DB, flags, std::move(ops));
  return dialog.Run();
}
