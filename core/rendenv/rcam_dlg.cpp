// The render environment's camera database dialog.
#include "tarn/rendenv.h"

#include <utility>

#include "db_dlg.h"
#include "tarn/resource.h"

// Connects the generic database dialog to the camera collection by filling in its operations with
// the environment's own camera functions, then runs it modally.
BOOL CTarnRenderEnv::CameraDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseOps ops;
  ops.members = &cameras_;
  ops.kindText = IDS_TARN_DB_KIND_CAMERA;
  ops.nameStem = "camera";
  // The callbacks capture `this`, which is sound because the dialog is a local that ends before
  // this call returns.
  ops.create = [this](const CString& name) -> const CTarnNamedObj* { return CameraNew(name); };
  ops.adopt = [this](CTarnNamedObj* object) { return CameraNew(static_cast<CTarnCamera*>(object)) != nullptr; };
  ops.rename = [this](const CString& oldName, const CString& newName) { return CameraRename(oldName, newName); };
  ops.remove = [this](const CString& name) { return CameraDelete(name); };
  CTarnDatabaseDlg dialog(IDD_TARN_CAMERA_DB, flags, std::move(ops));
  return dialog.Run();
}
