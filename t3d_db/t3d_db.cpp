// The T3D database library: its module record, the database with its node
// list and the set of live databases, the objects that nodes hold, and
// T3dDbDelete.
#include "tarn/t3d_db.h"

#include <unordered_set>

#include "plat/debug.h"
#include "plat/except.h"
#include "plat/module.h"
#include "t3d_nodes.h"
#include "tarn/camera.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"

namespace {

bool AttachT3dDb() {
  TRACE("T3D_DB.DLL Initializing!\n");
  return true;
}

void DetachT3dDb() {
  // The list of kept blocks is never destroyed, so its blocks have to be freed here or they would
  // outlive the library.
  t3d::CNodeArena::ReleaseKeptBlocks();
  TRACE("T3D_DB.DLL Terminating!\n");
}

// The databases that T3dDbRead made and T3dDbDelete has not destroyed yet.
std::unordered_set<const t3d::CT3dDb*>& LiveDatabases() {
  static std::unordered_set<const t3d::CT3dDb*> live;
  return live;
}

}  // namespace

TARN_MODULE(g_t3dDbModule, "T3D_DB.DLL", AttachT3dDb, DetachT3dDb)

namespace t3d {

IMPLEMENT_DYNAMIC(CT3dDb, CObject)

CT3dDb::CT3dDb() {
  plat::Allocate([&] { return LiveDatabases().insert(this); });
}

CT3dDb::~CT3dDb() {
  LiveDatabases().erase(this);
  // Each delete runs only the node's destructor, which frees the objects it owns. The memory
  // belongs to arena_, a member destroyed after this body, so the nodes must go first.
  while (first_) {
    CT3dNode* node = first_;
    first_ = node->next;
    delete node;
  }
  last_ = firstBinding_ = lastBinding_ = nullptr;
}

CT3dDb* CT3dDb::FromHandle(void* handle) {
  // The pointer is only looked up by address, so a stale or foreign one is not dereferenced.
  auto* db = static_cast<CT3dDb*>(handle);
  const bool live = handle && LiveDatabases().count(db) != 0;
  ASSERT(live);
  return live ? db : nullptr;
}

std::size_t CT3dDb::LiveCount() { return LiveDatabases().size(); }

// Links the node at the end of both chains in constant time. With nodes A, B and C of which A and
// C bind, next runs A, B, C and nextBinding runs A, C.
void CT3dDb::Append(CT3dNode* node) {
  node->db = this;
  node->next = nullptr;
  node->nextBinding = nullptr;
  if (last_) {
    last_->next = node;
  } else {
    first_ = node;
  }
  last_ = node;
  if (!node->Binds()) return;
  if (lastBinding_) {
    lastBinding_->nextBinding = node;
  } else {
    firstBinding_ = node;
  }
  lastBinding_ = node;
}

void CT3dNode::Resolve(CTarnRenderEnv*) {}

template <class T>
ObjectSlot<T>::~ObjectSlot() {
  ReleaseHeld();
  delete read;
}

template <class T>
void ObjectSlot<T>::CheckRead() {
  // An object of another class is destroyed here, and Resolve then falls back to the reference.
  if (read && !dynamic_cast<T*>(read)) {
    delete read;
    read = nullptr;
  }
}

template <class T>
void ObjectSlot<T>::ReleaseHeld() {
  // Only a reference taken by Resolve is given back; an object read from the stream is owned
  // through read instead.
  if (held && inUse) inUse->TarnRelease();
  held = false;
  inUse = nullptr;
}

template struct ObjectSlot<CTarnMaterial>;
template struct ObjectSlot<CTarnLight>;
template struct ObjectSlot<CTarnGrid>;

CT3dCameraNode::~CT3dCameraNode() { delete camera; }

// The cast is unchecked: camera must be null or a CTarnCamera.
const CTarnCamera* CT3dCameraNode::Camera() const { return static_cast<const CTarnCamera*>(camera); }


}  // namespace t3d

void T3dDbDelete(void* db) {
  if (!db) return;
  delete t3d::CT3dDb::FromHandle(db);
}
