// Playing a T3D database: T3dDbResolve binds the recorded references to a
// render environment, T3dDbDraw makes each node's device call under the
// draw flags, with the update and draw keys and the section map kept in the
// database.
#include "tarn/t3d_db.h"

#include <cwchar>
#include <new>

#include "plat/cstring.h"
#include "plat/debug.h"
#include "plat/resource.h"
#include "plat/text.h"
#include "t3d_nodes.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"

namespace t3d {

namespace {

// Whether a grid bears the name of the document's own default grid.
bool IsDocumentDefaultGrid(const CTarnGrid* grid) {
  if (!grid || !grid->Name()) return false;
  CString name;
  // The name to compare with comes from the string table; if it cannot be loaded, no grid counts
  // as the default and the grid is drawn.
  if (!AfxLoadString(IDS_TARN_DOC_DEFAULT_GRID, name)) return false;
  return plat::WideToUtf8(grid->Name()) == static_cast<const char*>(name);
}

}  // namespace

// ---------------------------------------------------------------------------
// Resolving

template <class T>
template <class Lookup>
void ObjectSlot<T>::Resolve(bool haveEnv, Lookup lookup) {
  // Dropping an earlier binding first keeps a repeated call from leaking the reference it had
  // taken.
  ReleaseHeld();
  // An object stored in the record wins over a reference and needs no environment. held stays
  // false, so ReleaseHeld does not release an object that the slot itself owns.
  if (read) {
    inUse = static_cast<const T*>(read);
    return;
  }
  if (reference == 0 || !haveEnv) return;
  inUse = lookup(reference);
  // A file may name what its environment lacks: that plays as null.
  if (!inUse) TRACE("T3D stream: reference 0x%08X is not in the environment\n", reference);
  // The lookup has already added the reference, so this only records that it must be given back.
  held = inUse != nullptr;
}

void CT3dMaterialNode::Resolve(CTarnRenderEnv* env) {
  // The lambda dereferences env, which is sound because the slot calls it only when told that an
  // environment exists.
  material.Resolve(env != nullptr, [env](DWORD id) { return env->MaterialResolveRef(id); });
}

void CT3dLightNode::Resolve(CTarnRenderEnv* env) {
  light.Resolve(env != nullptr, [env](DWORD id) { return env->LightResolveRef(id); });
}

void CT3dGridNode::Resolve(CTarnRenderEnv* env) {
  grid.Resolve(env != nullptr, [env](DWORD id) { return env->GridResolveRef(id); });
  for (auto& m : materials) m.Resolve(env != nullptr, [env](DWORD id) { return env->MaterialResolveRef(id); });
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CT3dCallNode::Draw(IRenderDevX* device) {
  switch (Id()) {
    case kBeginDraw:
      // The device writes its key into the database, where the EndDraw node, and the cleanup at
      // the end of T3dDbDraw, pick it up. Suppressed calls answer S_OK, so they are not counted as
      // refusals.
      return db->Suppresses(T3D_DRAW_NO_DRAW) ? S_OK : device->BeginDraw(&db->drawKey);
    case kEndDraw:
      return db->Suppresses(T3D_DRAW_NO_DRAW) ? S_OK : device->EndDraw(db->drawKey);
    case kEndUpdate:
      return db->Suppresses(T3D_DRAW_NO_UPDATE) ? S_OK : device->EndUpdate(db->updateKey);
    case kPushXfm: return device->PushXfm();
    case kPopXfm: return device->PopXfm();
    case kPopMaterial: return device->PopMaterial();
    case kBeginLights: return device->BeginLights();
    case kEndLights: return device->EndLights();
    default: return S_OK;
  }
}

HRESULT CT3dOptionsNode::Draw(IRenderDevX* device) {
  // The result of Options is dropped, so a device that refuses it does not add to refusedCalls.
  if (!db->Suppresses(T3D_DRAW_NO_OPTIONS)) device->Options(options);
  return S_OK;
}

HRESULT CT3dViewportNode::Draw(IRenderDevX* device) {
  return db->Suppresses(T3D_DRAW_NO_VIEWPORT) ? S_OK : device->Viewport(&rect);
}

HRESULT CT3dBeginUpdateNode::Draw(IRenderDevX* device) {
  if (db->Suppresses(T3D_DRAW_NO_UPDATE)) return S_OK;
  return device->BeginUpdate(&db->updateKey, values[0], values[1], values[2]);
}

HRESULT CT3dClearNode::Draw(IRenderDevX* device) {
  return db->Suppresses(T3D_DRAW_NO_CLEAR) ? S_OK : device->Clear(&background);
}

HRESULT CT3dCameraNode::Draw(IRenderDevX* device) {
  // Played gives null when the record held an empty axis array, and the identity axes when it held
  // none at all.
  return db->Suppresses(T3D_DRAW_NO_CAMERA) ? S_OK : device->Camera(Camera(), axisMap.Played());
}

HRESULT CT3dTextNode::Draw(IRenderDevX* device) {
  switch (Id()) {
    case kBeginGroup: return device->BeginGroup(Text());
    case kEndGroup: return device->EndGroup(Text());
    default: return device->LightTag(Text());
  }
}

HRESULT CT3dBeginSectionNode::Draw(IRenderDevX* device) {
  DWORD key = 0;
  const HRESULT hr = device->BeginSection(&key, values[0], values[1], values[2], values[3]);
  // The device chooses its own key, so the recorded number is paired with it for the end record.
  // The pair is added even when the call failed, so that the matching end still finds its own
  // entry.
  db->sectionMap.emplace_back(section, key);
  return hr;
}

HRESULT CT3dEndSectionNode::Draw(IRenderDevX* device) {
  auto& map = db->sectionMap;
  // Searches from the innermost section outwards and drops what it passes. With (1, 70) and (2,
  // 71) open, ending section 1 discards (2, 71) and calls EndSection(70). A number that is not
  // found leads to no device call.
  while (!map.empty()) {
    const auto [section, deviceKey] = map.back();
    map.pop_back();
    if (section == key) return device->EndSection(deviceKey);
  }
  return S_OK;
}

HRESULT CT3dXfmNode::Draw(IRenderDevX* device) {
  return Id() == kConcatXfm ? device->ConcatXfm(&matrix) : device->SetXfm(&matrix);
}

HRESULT CT3dAxesNode::Draw(IRenderDevX* device) { return device->PushAxes(axes.Played(), orientation); }

HRESULT CT3dMaterialNode::Draw(IRenderDevX* device) {
  return Id() == kPushMaterial ? device->PushMaterial(material.inUse) : device->SetMaterial(material.inUse);
}

HRESULT CT3dLightNode::Draw(IRenderDevX* device) { return device->AddLight(light.inUse); }

HRESULT CT3dGridNode::Draw(IRenderDevX* device) {
  // Both conditions are needed: with the flag set, grids of other names are still drawn.
  if (db->Suppresses(T3D_DRAW_NO_DOC_GRID) && IsDocumentDefaultGrid(grid.inUse)) return S_OK;
  return device->Grid(grid.inUse, axisSize, materials[0].inUse, materials[1].inUse, materials[2].inUse);
}

HRESULT CT3dVertexNode::Draw(IRenderDevX* device) {
  const int count = VertexCount();
  // These only point into the database's scratch vectors, so they are valid until the next vertex
  // node is drawn. Points and extra have the same element type but need separate vectors, or
  // filling the second would overwrite the first.
  PointerArray<CPoint3f> p, x;
  PointerArray<CRGBf> c;
  PointerArray<CUnitV3f> n;
  try {
    p = points().PointAll(count, db->pointScratch);
    // An optional array shorter than count ends in a null pointer, and an empty one is passed as
    // null, so the device must accept both.
    c = colours().PointOptional(count, db->colourScratch);
    n = normals().PointOptional(count, db->normalScratch);
    x = extra().PointOptional(count, db->extraScratch);
  } catch (const std::bad_alloc&) {
    // Running out of memory costs this one call: T3dDbDraw counts the code as a refusal and goes
    // on with the next node.
    return E_OUTOFMEMORY;
  }
  switch (Id()) {
    case kPoints: return device->Points(count, p.pointers, c.pointers);
    case kPolyline: return device->Polyline(count, p.pointers, c.pointers);
    case kPolygon: return device->Polygon(count, p.pointers, c.pointers, n.pointers, x.pointers);
    case kPolygon2: return device->Polygon2(count, p.pointers, c.pointers, n.pointers, x.pointers);
    // A mesh passes its two dimensions instead of count, which was their product: 3 rows of 4
    // columns use 12 pointers.
    default: return device->Mesh(rows, columns, p.pointers, c.pointers, n.pointers, x.pointers);
  }
}

HRESULT CT3dLinesNode::Draw(IRenderDevX* device) {
  const VertexArray<CLine3f> array = lines();
  PointerArray<CLine3f> l;
  try {
    // Count is 0 when the record has no elements, whatever its size says, so no pointer is formed
    // from a null array.
    l = array.PointAll(array.Count(), db->lineScratch);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return Id() == kLines ? device->Lines(array.Count(), l.pointers) : device->Halflines(array.Count(), l.pointers);
}

}  // namespace t3d

void T3dDbResolve(void* handle, CTarnRenderEnv* env) {
  t3d::CT3dDb* db = t3d::CT3dDb::FromHandle(handle);
  if (!db) return;
  // In stream order; the other nodes have nothing to bind.
  for (t3d::CT3dNode* node = db->FirstBinding(); node; node = node->nextBinding) node->Resolve(env);
}

void T3dDbDraw(void* handle, IRenderDevX* device, DWORD flags) {
  t3d::CT3dDb* db = t3d::CT3dDb::FromHandle(handle);
  ASSERT(device != nullptr);
  if (!db || !device) return;
  // The nodes read the flags through Suppresses, so they must be stored before the first Draw.
  db->drawFlags = flags;
  db->refusedCalls = 0;
  // What the device is asked comes from the file: its refusals are counted,
  // and its checks are not the caller's errors.
  plat::FileContentScope content;
  // The brackets this playback opened and has not closed.
  const bool ownUpdate = !db->Suppresses(T3D_DRAW_NO_UPDATE);
  // Suppressed begin and end records also return S_OK, so the result alone cannot tell whether the
  // device was really called. With T3D_DRAW_NO_UPDATE, ownUpdate is false, inUpdate stays false,
  // and the caller's own update is not ended below.
  const bool ownDraw = !db->Suppresses(T3D_DRAW_NO_DRAW);
  bool inUpdate = false, inDraw = false;
  for (t3d::CT3dNode* node = db->First(); node; node = node->next) {
    const HRESULT hr = node->Draw(device);
    // E_NOTIMPL means that the device lacks the call, which is not a refusal of the file's
    // content.
    if (FAILED(hr) && hr != E_NOTIMPL) ++db->refusedCalls;
    // A begin that did not return S_OK opened nothing to close, and an end that did not leaves its
    // bracket marked open for the cleanup below.
    if (hr != S_OK) continue;
    switch (node->Id()) {
      case t3d::kBeginUpdate: inUpdate = inUpdate || ownUpdate; break;
      case t3d::kEndUpdate: inUpdate = inUpdate && !ownUpdate; break;
      case t3d::kBeginDraw: inDraw = inDraw || ownDraw; break;
      case t3d::kEndDraw: inDraw = inDraw && !ownDraw; break;
      default: break;
    }
  }
  // A stream cut short inside its picture leaves no device in a scene or an
  // update: what it opened is closed.
  if (inDraw) device->EndDraw(db->drawKey);
  // The update is ended after the scene. The results of these closing calls are not added to
  // refusedCalls, which covers the recorded nodes only.
  if (inUpdate) device->EndUpdate(db->updateKey);
}

DWORD T3dDbRefusedCalls(void* handle) {
  const t3d::CT3dDb* db = t3d::CT3dDb::FromHandle(handle);
  // A pointer that is no live database gives 0, the same answer as a playback without refusals.
  return db ? db->refusedCalls : 0;
}
