// The render environment's camera collection.
#include "tarn/rendenv.h"

#include "collection.h"
#include "grid/owned_list.h"

namespace {
// Keeps the named cameras of cameras_ and leaves the list work to the shared tarn:: helpers. The
// lookups for callers pass their result through WithReference, while CamGetLocal hands CameraSet
// the bare, writable member. CameraSet combines a rename with a copy of the values that the
// source's flags select.
constexpr DWORD kCameraNameBit = CTarnCamera::kCopyName;
}  // namespace

const CTarnCamera* CTarnRenderEnv::CameraNew() { return CameraNew(tarn::UnusedName(cameras_, "camera")); }

const CTarnCamera* CTarnRenderEnv::CameraNew(const CString& name) {
  return tarn::CreateMember<CTarnCamera>(cameras_, name);
}

// Null tells the caller that the list did not adopt the camera; otherwise the same pointer comes
// back, now const.
const CTarnCamera* CTarnRenderEnv::CameraNew(CTarnCamera* camera) {
  return tarn::Adopt(cameras_, camera) ? camera : nullptr;
}

CTarnCamera* CTarnRenderEnv::CamGetLocal(const CString& name) const {
  return static_cast<CTarnCamera*>(tarn::FindByName(cameras_, name));
}

const CTarnCamera* CTarnRenderEnv::CameraGet(const CString& name) const {
  return static_cast<const CTarnCamera*>(tarn::WithReference(CamGetLocal(name)));
}

const CTarnCamera* CTarnRenderEnv::CameraResolveRef(DWORD id) const {
  return static_cast<const CTarnCamera*>(tarn::WithReference(tarn::FindByResolveId(cameras_, id)));
}

const CTarnCamera* CTarnRenderEnv::CameraNext(void*& pos) const {
  return static_cast<const CTarnCamera*>(tarn::NextWithReference(cameras_, pos));
}

BOOL CTarnRenderEnv::CameraRename(const CString& oldName, const CString& newName) {
  return tarn::RenameMember(cameras_, oldName, newName);
}

BOOL CTarnRenderEnv::CameraDelete(const CString& name) { return tarn::DeleteMember(cameras_, name); }

BOOL CTarnRenderEnv::CameraSet(const CString& name, const CTarnCamera* source) {
  ASSERT(source != nullptr);
  CTarnCamera* member = CamGetLocal(name);
  if (!member || !source) return FALSE;
  // The rename runs first, so a refused name returns FALSE before a value is copied. The name bit
  // is then masked out of the copy, which leaves renaming to CameraRename alone.
  if ((source->Flags() & kCameraNameBit) && !CameraRename(name, tarn::NameText(*source))) return FALSE;
  member->Copy(*source, source->Flags() & ~kCameraNameBit);
  return TRUE;
}
