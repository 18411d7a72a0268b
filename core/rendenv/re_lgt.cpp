// The render environment's light collection.
#include "tarn/rendenv.h"

#include "collection.h"
#include "grid/owned_list.h"

namespace {
// Keeps the named lights of lights_, with the tarn:: helpers doing the list work and this class
// supplying the type. LightNew without arguments picks an unused name and goes on to the overload
// that creates by name. Lookups for callers return const lights passed through WithReference, so
// values are changed by way of LightSet.
constexpr DWORD kLightNameBit = CTarnLight::kCopyName;
}  // namespace

const CTarnLight* CTarnRenderEnv::LightNew() { return LightNew(tarn::UnusedName(lights_, "light")); }

const CTarnLight* CTarnRenderEnv::LightNew(const CString& name) { return tarn::CreateMember<CTarnLight>(lights_, name); }

const CTarnLight* CTarnRenderEnv::LightNew(CTarnLight* light) { return tarn::Adopt(lights_, light) ? light : nullptr; }

CTarnLight* CTarnRenderEnv::LgtGetLocal(const CString& name) const {
  return static_cast<CTarnLight*>(tarn::FindByName(lights_, name));
}

const CTarnLight* CTarnRenderEnv::LightGet(const CString& name) const {
  return static_cast<const CTarnLight*>(tarn::WithReference(LgtGetLocal(name)));
}

const CTarnLight* CTarnRenderEnv::LightResolveRef(DWORD id) const {
  return static_cast<const CTarnLight*>(tarn::WithReference(tarn::FindByResolveId(lights_, id)));
}

const CTarnLight* CTarnRenderEnv::LightNext(void*& pos) const {
  return static_cast<const CTarnLight*>(tarn::NextWithReference(lights_, pos));
}

BOOL CTarnRenderEnv::LightRename(const CString& oldName, const CString& newName) {
  return tarn::RenameMember(lights_, oldName, newName);
}

BOOL CTarnRenderEnv::LightDelete(const CString& name) { return tarn::DeleteMember(lights_, name); }

BOOL CTarnRenderEnv::LightSet(const CString& name, const CTarnLight* source) {
  ASSERT(source != nullptr);
  CTarnLight* member = LgtGetLocal(name);
  // An unknown name or a null source returns FALSE with the collection unchanged.
  if (!member || !source) return FALSE;
  if ((source->Flags() & kLightNameBit) && !LightRename(name, tarn::NameText(*source))) return FALSE;
  // Only the values whose bits are set in the source's flags are asked for. The name bit is
  // cleared because LightRename has already dealt with a new name.
  member->Copy(*source, source->Flags() & ~kLightNameBit);
  return TRUE;
}
