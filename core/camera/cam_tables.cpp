// The camera's tables and their look-ups.
#include "cam_tables.h"

#include "camera/cam_res.h"
#include "tarn/camera.h"

namespace tarn_camera {

using tarn_res::kViewKindLong;
using tarn_res::kViewKindShort;

const ViewKindRow kViewKinds[12] = {
    {0x00200401, true, 0.0f, 90.0f, kViewKindShort + 0, kViewKindShort + 0},     // Plan
    {0x00400802, true, 0.0f, -90.0f, kViewKindShort + 1, kViewKindShort + 1},    // Bottom
    {0x00801004, true, 0.0f, 0.0f, kViewKindShort + 2, kViewKindShort + 2},      // Front
    {0x01002008, true, 180.0f, 0.0f, kViewKindShort + 3, kViewKindShort + 3},    // Back
    {0x02004010, true, 90.0f, 0.0f, kViewKindShort + 4, kViewKindShort + 4},     // Left
    {0x04008020, true, 270.0f, 0.0f, kViewKindShort + 5, kViewKindShort + 5},    // Right
    {0x08010040, false, 0.0f, 0.0f, kViewKindShort + 6, kViewKindLong + 0},      // Look at, screen centred
    {0x10020080, false, 0.0f, 0.0f, kViewKindShort + 7, kViewKindLong + 1},      // Look at, object centred
    {0x20040100, false, 0.0f, 0.0f, kViewKindShort + 8, kViewKindLong + 2},      // Walk
    {0x40080200, false, 0.0f, 0.0f, kViewKindShort + 9, kViewKindShort + 9},     // Trackball
    {0x00100000, false, 315.0f, kIsoElevation, kViewKindShort + 10, kViewKindShort + 10},  // Isometric
    {0x80000000, false, 315.0f, 90.0f, kViewKindShort + 11, kViewKindLong + 3},  // Axonometric
};

const ProjectionRow kProjections[3] = {
    {CTarnCamera::kPerspective, tarn_res::kProjectionLong + 0, tarn_res::kProjectionShort + 0},
    {CTarnCamera::kOrthographic, tarn_res::kProjectionLong + 1, tarn_res::kProjectionShort + 1},
    {CTarnCamera::kOblique, tarn_res::kProjectionLong + 2, tarn_res::kProjectionShort + 2},
};

const IsoRow kIsoRows[8] = {
    {tarn_res::kIsoLabel + 0, 45.0f, kIsoElevation},    {tarn_res::kIsoLabel + 1, 315.0f, kIsoElevation},
    {tarn_res::kIsoLabel + 2, 135.0f, kIsoElevation},   {tarn_res::kIsoLabel + 3, 225.0f, kIsoElevation},
    {tarn_res::kIsoLabel + 4, 45.0f, -kIsoElevation},   {tarn_res::kIsoLabel + 5, 315.0f, -kIsoElevation},
    {tarn_res::kIsoLabel + 6, 135.0f, -kIsoElevation},  {tarn_res::kIsoLabel + 7, 225.0f, -kIsoElevation},
};

const UINT kCommands[kCommandCount] = {
    CTarnCamera::kTranslate, CTarnCamera::kZoom,  CTarnCamera::kRotate,       CTarnCamera::kOrbit,
    CTarnCamera::kApproach,  CTarnCamera::kWalk,  CTarnCamera::kAim,          0,
    CTarnCamera::kCameraOnLeft, CTarnCamera::kResetCamera, 0, CTarnCamera::kGridDialog,
    CTarnCamera::kCameraDialog,
};

namespace {

// View kinds that share their moves: 0 the fixed views and isometric, 1 the
// look-at kinds and trackball, 2 walk, 3 axonometric.
constexpr int kGroupOfRow[12] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 1, 0, 3};

// Columns: translate, zoom, rotate, orbit, approach, walk, aim.
constexpr bool kAllowed[4][kMoveCount] = {
    {true, true, false, false, false, false, false},
    {true, true, true, true, false, false, false},
    {true, true, true, false, false, true, true},
    {true, true, true, false, false, false, false},
};

// Cursor indices; -1 where the pair has no cursor. Approach has one in every
// kind because perspective types allow it whatever their kind.
constexpr int kCursor[4][kMoveCount] = {
    {0, 1, -1, -1, 7, -1, -1},
    {0, 1, 8, 6, 7, -1, -1},
    {0, 1, 2, -1, 13, 5, 3},
    {0, 1, 8, -1, 7, -1, -1},
};

bool RowInRange(int row) { return row >= 0 && row < 12; }

}  // namespace

int RowOfType(DWORD type) {
  if (!CTarnCamera::ValidateType(type)) return -1;
  for (int row = 0; row < 12; ++row) {
    if (kViewKinds[row].mask & type) return row;
  }
  return -1;
}

int CommandIndex(UINT command) {
  if (command == 0) return -1;
  for (int i = 0; i < kCommandCount; ++i) {
    if (kCommands[i] == command) return i;
  }
  return -1;
}

int MoveIndex(UINT command) {
  const int index = CommandIndex(command);
  return index < kMoveCount ? index : -1;
}

bool MoveAllowedByRow(int row, int move) {
  if (!RowInRange(row) || move < 0 || move >= kMoveCount) return false;
  return kAllowed[kGroupOfRow[row]][move];
}

int CursorOf(int row, int move) {
  if (!RowInRange(row) || move < 0 || move >= kMoveCount) return -1;
  return kCursor[kGroupOfRow[row]][move];
}

}  // namespace tarn_camera
