// The camera's tables: view kinds (the move-type table), projections, iso
// views, the camera commands, which moves each view kind allows and the
// cursor of each allowed pair.
#pragma once

#include "plat/types.h"

namespace tarn_camera {

struct ViewKindRow {
  DWORD mask;        // the row's bit in each projection
  bool fixed;        // a fixed view: the angles below are forced
  float plan;        // degrees
  float elevation;   // degrees
  UINT shortName;    // string resources
  UINT longName;
};

struct ProjectionRow {
  DWORD mask;
  UINT longName;
  UINT shortName;
};

struct IsoRow {
  UINT label;
  float plan;
  float elevation;
};

// The elevation of a viewing direction along a diagonal of the unit cube
// (float 0x420D0EBC).
inline constexpr float kIsoElevation = 35.264389f;

extern const ViewKindRow kViewKinds[12];
extern const ProjectionRow kProjections[3];
extern const IsoRow kIsoRows[8];

// The camera command table, index 0..12; 0 marks an empty slot. Indices 0..6
// are the move modes.
inline constexpr int kCommandCount = 13;
inline constexpr int kMoveCount = 7;
extern const UINT kCommands[kCommandCount];

// The row of a type (0..11), or -1 when the type is no single bit of a row.
int RowOfType(DWORD type);
// The index of a command in the command table, or -1 (empty slots included).
int CommandIndex(UINT command);
// The index of a move mode (0..6), or -1.
int MoveIndex(UINT command);
// Whether the view kind of `row` allows move `move` (0..6), by the table alone.
bool MoveAllowedByRow(int row, int move);
// The cursor index of (row, move), or -1 for a pair that has none.
int CursorOf(int row, int move);

}  // namespace tarn_camera
