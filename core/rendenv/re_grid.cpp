// The render environment's grid collection.
#include "tarn/rendenv.h"

#include "collection.h"
#include "grid/owned_list.h"

// Keeps the named grids of grids_ through the shared tarn:: helpers: creation by name or by
// adoption, lookup by name, identifier or position, renaming and deletion. Grids that leave
// through a lookup pass through WithReference, while GridGetLocal gives the bare member. GridSet
// changes nothing and returns FALSE whatever its arguments.
const CTarnGrid* CTarnRenderEnv::GridNew() { return GridNew(tarn::UnusedName(grids_, "grid")); }

const CTarnGrid* CTarnRenderEnv::GridNew(const CString& name) { return tarn::CreateMember<CTarnGrid>(grids_, name); }

const CTarnGrid* CTarnRenderEnv::GridNew(CTarnGrid* grid) { return tarn::Adopt(grids_, grid) ? grid : nullptr; }

CTarnGrid* CTarnRenderEnv::GridGetLocal(const CString& name) const {
  return static_cast<CTarnGrid*>(tarn::FindByName(grids_, name));
}

const CTarnGrid* CTarnRenderEnv::GridGet(const CString& name) const {
  return static_cast<const CTarnGrid*>(tarn::WithReference(GridGetLocal(name)));
}

const CTarnGrid* CTarnRenderEnv::GridResolveRef(DWORD id) const {
  return static_cast<const CTarnGrid*>(tarn::WithReference(tarn::FindByResolveId(grids_, id)));
}

// The caller's pos carries the place in grids_ between calls, so the walk keeps no state in the
// environment.
const CTarnGrid* CTarnRenderEnv::GridNext(void*& pos) const {
  return static_cast<const CTarnGrid*>(tarn::NextWithReference(grids_, pos));
}

BOOL CTarnRenderEnv::GridRename(const CString& oldName, const CString& newName) {
  return tarn::RenameMember(grids_, oldName, newName);
}

BOOL CTarnRenderEnv::GridDelete(const CString& name) { return tarn::DeleteMember(grids_, name); }

// Grids are not copied into: a member keeps its own values and planes.
BOOL CTarnRenderEnv::GridSet(const CString& /*name*/, const CTarnGrid* source) {
  ASSERT(source != nullptr);
  return FALSE;
}
