// The render environment's material database dialog.
#include "tarn/rendenv.h"

#include <utility>

#include "db_dlg.h"
#include "tarn/resource.h"

// Runs the material database dialog on materials_, routing its changes through the environment's
// material methods. Unlike a plain set of list callbacks, it also supplies a step that completes a
// copied material.
BOOL CTarnRenderEnv::MaterialDialogue(DWORD flags) {
  if (flags & kDlgNone) return FALSE;
  CTarnDatabaseOps ops;
  ops.members = &materials_;
  ops.kindText = IDS_TARN_DB_KIND_MATERIAL;
  ops.nameStem = "material";
  ops.create = [this](const CString& name) -> const CTarnNamedObj* { return MaterialNew(name); };
  ops.adopt = [this](CTarnNamedObj* object) { return MaterialNew(static_cast<CTarnMaterial*>(object)) != nullptr; };
  ops.rename = [this](const CString& oldName, const CString& newName) { return MaterialRename(oldName, newName); };
  ops.remove = [this](const CString& name) { return MaterialDelete(name); };
  // A material's Clone leaves the emission out; a copy in the database keeps it.
  ops.completeCopy = [](const CTarnNamedObj& source, CTarnNamedObj& copy) {
    const auto& from = static_cast<const CTarnMaterial&>(source);
    auto& to = static_cast<CTarnMaterial&>(copy);
    // The emission has two parts, set by separate calls; leaving one out would lose it in the
    // copy.
    to.Emission(from.EmissionClr());
    to.Emission(from.EmissionSlr());
  };
  CTarnDatabaseDlg dialog(IDD_TARN_MATERIAL_DB, flags, std::move(ops));
  return dialog.Run();
}
