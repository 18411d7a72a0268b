// The camera's move modes: which commands a camera allows and checks, the
// current move and the cursor that goes with it.
#include "tarn/camera.h"

#include "cam_tables.h"
#include "camera/cam_res.h"
#include "plat/debug.h"

// Changes the camera's move only when the command has a move index, is enabled for the camera's
// type and has a cursor. The command and its cursor are stored together, after all tests, so a
// refused command leaves the previous pair in force.
BOOL CTarnCamera::SetMoveMode(UINT command) {
  const int move = tarn_camera::MoveIndex(command);
  if (move < 0) return FALSE;
  const BOOL allowed = IsEnabled(command);
  ASSERT(allowed);
  const int cursor = tarn_camera::CursorOf(typeRow_, move);
  if (!allowed || cursor < 0) return FALSE;
  moveMode_ = command;
  moveCursor_ = cursor;
  return TRUE;
}

BOOL CTarnCamera::IsEnabled(UINT command) const {
  const int index = tarn_camera::CommandIndex(command);
  if (index < 0) return FALSE;
  if (index >= tarn_camera::kMoveCount) return TRUE;
  if (command == kApproach && (type_ & kPerspective)) return TRUE;
  return tarn_camera::MoveAllowedByRow(typeRow_, index) ? TRUE : FALSE;
}

UINT CTarnCamera::MoveCursorId() const { return tarn_res::kMoveCursors[moveCursor_]; }

int CTarnCamera::MoveCursorIndex(int row, UINT command) {
  return tarn_camera::CursorOf(row, tarn_camera::MoveIndex(command));
}

void CTarnCamera::KeepMoveModeAllowed(UINT wanted) {
  // The test comes first because SetMoveMode asserts on a move that is not enabled; an unusable
  // wish becomes kTranslate instead.
  if (tarn_camera::MoveIndex(wanted) < 0 || !IsEnabled(wanted)) wanted = kTranslate;
  SetMoveMode(wanted);
}
