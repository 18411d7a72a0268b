// The render environment's material collection.
#include "tarn/rendenv.h"

#include "collection.h"
#include "grid/owned_list.h"

namespace {
// Keeps the named materials of materials_ on top of the shared tarn:: helpers. The environment's
// default materials live in the same list: CreateDefaultMaterials makes them with MaterialNew and
// fills them with MaterialSet. Callers get const pointers from the lookups, and MtlGetLocal gives
// the writable member that MaterialSet copies into.
constexpr DWORD kMaterialNameBit = CTarnMaterial::kCopyName;
}  // namespace

const CTarnMaterial* CTarnRenderEnv::MaterialNew() { return MaterialNew(tarn::UnusedName(materials_, "material")); }

const CTarnMaterial* CTarnRenderEnv::MaterialNew(const CString& name) {
  return tarn::CreateMember<CTarnMaterial>(materials_, name);
}

const CTarnMaterial* CTarnRenderEnv::MaterialNew(CTarnMaterial* material) {
  return tarn::Adopt(materials_, material) ? material : nullptr;
}

// Skips WithReference, so the result is for use inside a method, as in MaterialSet, and not for
// handing out.
CTarnMaterial* CTarnRenderEnv::MtlGetLocal(const CString& name) const {
  return static_cast<CTarnMaterial*>(tarn::FindByName(materials_, name));
}

const CTarnMaterial* CTarnRenderEnv::MaterialGet(const CString& name) const {
  return static_cast<const CTarnMaterial*>(tarn::WithReference(MtlGetLocal(name)));
}

const CTarnMaterial* CTarnRenderEnv::MaterialResolveRef(DWORD id) const {
  return static_cast<const CTarnMaterial*>(tarn::WithReference(tarn::FindByResolveId(materials_, id)));
}

const CTarnMaterial* CTarnRenderEnv::MaterialNext(void*& pos) const {
  return static_cast<const CTarnMaterial*>(tarn::NextWithReference(materials_, pos));
}

BOOL CTarnRenderEnv::MaterialRename(const CString& oldName, const CString& newName) {
  return tarn::RenameMember(materials_, oldName, newName);
}

BOOL CTarnRenderEnv::MaterialDelete(const CString& name) { return tarn::DeleteMember(materials_, name); }

BOOL CTarnRenderEnv::MaterialSet(const CString& name, const CTarnMaterial* source) {
  ASSERT(source != nullptr);
  CTarnMaterial* member = MtlGetLocal(name);
  if (!member || !source) return FALSE;
  // A source without the name bit, such as the scratch material of CreateDefaultMaterials, skips
  // the rename. With the bit, a refused name ends the call before a value is copied.
  if ((source->Flags() & kMaterialNameBit) && !MaterialRename(name, tarn::NameText(*source))) return FALSE;
  member->Copy(*source, source->Flags() & ~kMaterialNameBit);
  return TRUE;
}
