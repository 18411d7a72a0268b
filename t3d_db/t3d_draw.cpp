// Playing a T3D database: T3dDbResolve binds the recorded references to a
// render environment, T3dDbDraw makes each node's device call under the
// draw flags, with the update and draw keys and the section map kept in the
// database.
#include "tarn/t3d_db.h"

#include <cwchar>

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
  if (!AfxLoadString(IDS_TARN_DOC_DEFAULT_GRID, name)) return false;
  return plat::WideToUtf8(grid->Name()) == static_cast<const char*>(name);
}

}  // namespace

// ---------------------------------------------------------------------------
// Resolving

template <class T>
template <class Lookup>
void ObjectSlot<T>::Resolve(bool haveEnv, Lookup lookup) {
  ReleaseHeld();
  if (read) {
    inUse = static_cast<const T*>(read);
    return;
  }
  if (reference == 0 || !haveEnv) return;
  inUse = lookup(reference);
  ASSERT(inUse != nullptr);
  held = inUse != nullptr;
}

void CT3dMaterialNode::Resolve(CTarnRenderEnv* env) {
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

void CT3dCallNode::Draw(IRenderDevX* device) {
  switch (Id()) {
    case kBeginDraw:
      if (!db->Suppresses(T3D_DRAW_NO_DRAW)) device->BeginDraw(&db->drawKey);
      break;
    case kEndDraw:
      if (!db->Suppresses(T3D_DRAW_NO_DRAW)) device->EndDraw(db->drawKey);
      break;
    case kEndUpdate:
      if (!db->Suppresses(T3D_DRAW_NO_UPDATE)) device->EndUpdate(db->updateKey);
      break;
    case kPushXfm: device->PushXfm(); break;
    case kPopXfm: device->PopXfm(); break;
    case kPopMaterial: device->PopMaterial(); break;
    case kBeginLights: device->BeginLights(); break;
    case kEndLights: device->EndLights(); break;
    default: break;
  }
}

void CT3dOptionsNode::Draw(IRenderDevX* device) {
  if (!db->Suppresses(T3D_DRAW_NO_OPTIONS)) device->Options(options);
}

void CT3dViewportNode::Draw(IRenderDevX* device) {
  if (!db->Suppresses(T3D_DRAW_NO_VIEWPORT)) device->Viewport(&rect);
}

void CT3dBeginUpdateNode::Draw(IRenderDevX* device) {
  if (!db->Suppresses(T3D_DRAW_NO_UPDATE)) device->BeginUpdate(&db->updateKey, values[0], values[1], values[2]);
}

void CT3dClearNode::Draw(IRenderDevX* device) {
  if (!db->Suppresses(T3D_DRAW_NO_CLEAR)) device->Clear(&background);
}

void CT3dCameraNode::Draw(IRenderDevX* device) {
  if (!db->Suppresses(T3D_DRAW_NO_CAMERA)) device->Camera(Camera(), axisMap.Played());
}

void CT3dTextNode::Draw(IRenderDevX* device) {
  switch (Id()) {
    case kBeginGroup: device->BeginGroup(Text()); break;
    case kEndGroup: device->EndGroup(Text()); break;
    default: device->LightTag(Text()); break;
  }
}

void CT3dBeginSectionNode::Draw(IRenderDevX* device) {
  DWORD key = 0;
  device->BeginSection(&key, values[0], values[1], values[2], values[3]);
  db->sectionMap.emplace_back(section, key);
}

void CT3dEndSectionNode::Draw(IRenderDevX* device) {
  auto& map = db->sectionMap;
  while (!map.empty()) {
    const auto [section, deviceKey] = map.back();
    map.pop_back();
    if (section == key) {
      device->EndSection(deviceKey);
      return;
    }
  }
}

void CT3dXfmNode::Draw(IRenderDevX* device) {
  if (Id() == kConcatXfm) {
    device->ConcatXfm(&matrix);
  } else {
    device->SetXfm(&matrix);
  }
}

void CT3dAxesNode::Draw(IRenderDevX* device) { device->PushAxes(axes.Played(), orientation); }

void CT3dMaterialNode::Draw(IRenderDevX* device) {
  if (Id() == kPushMaterial) {
    device->PushMaterial(material.inUse);
  } else {
    device->SetMaterial(material.inUse);
  }
}

void CT3dLightNode::Draw(IRenderDevX* device) { device->AddLight(light.inUse); }

void CT3dGridNode::Draw(IRenderDevX* device) {
  if (db->Suppresses(T3D_DRAW_NO_DOC_GRID) && IsDocumentDefaultGrid(grid.inUse)) return;
  device->Grid(grid.inUse, axisSize, materials[0].inUse, materials[1].inUse, materials[2].inUse);
}

void CT3dVertexNode::Draw(IRenderDevX* device) {
  const int count = vertexCount;
  switch (Id()) {
    case kPoints: device->Points(count, points.Pointers(), colours.Pointers()); break;
    case kPolyline: device->Polyline(count, points.Pointers(), colours.Pointers()); break;
    case kPolygon:
      device->Polygon(count, points.Pointers(), colours.Pointers(), normals.Pointers(), extra.Pointers());
      break;
    case kPolygon2:
      device->Polygon2(count, points.Pointers(), colours.Pointers(), normals.Pointers(), extra.Pointers());
      break;
    default:
      device->Mesh(rows, columns, points.Pointers(), colours.Pointers(), normals.Pointers(), extra.Pointers());
      break;
  }
}

void CT3dLinesNode::Draw(IRenderDevX* device) {
  if (Id() == kLines) {
    device->Lines(lines.Count(), lines.Pointers());
  } else {
    device->Halflines(lines.Count(), lines.Pointers());
  }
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
  db->drawFlags = flags;
  for (t3d::CT3dNode* node = db->First(); node; node = node->next) node->Draw(device);
}
