// tarnview's T3D input: a file checked whole as dump checks it, then read
// into the T3D database with the environment that follows its stream.
#pragma once

#include <memory>
#include <string>

#include "plat/file.h"
#include "tarn/camera.h"
#include "tarn/geometry.h"

class CTarnRenderEnv;

namespace tarnview {

struct DbDeleter {
  void operator()(void* db) const;
};
// A T3D database, deleted with T3dDbDelete.
using Db = std::unique_ptr<void, DbDeleter>;

// Checks the file whole, then reads the stream and the environment after it
// into `env`; false with the reason (a damaged file names the record and its
// offset).
bool ReadT3d(CFile& file, Db& db, CTarnRenderEnv& env, std::string& problem);

// The first background and the first camera a stream plays (after it was
// resolved), as far as it has them.
struct StreamLook {
  bool hasBackground = false;
  CRGBf background;
  bool hasCamera = false;
  CTarnCamera camera;
};
StreamLook LookAtStream(void* db);

}  // namespace tarnview
