// Camera move modes: which commands each type enables, which move is checked,
// and the cursor of every allowed (view kind, move) pair.
#include "tarn/camera.h"

#include <gtest/gtest.h>

#include "plat/afx.h"

namespace {

// The order here is the column order of both arrays in RowMoves. The tests use one index m for all
// three, so moving an entry means moving its column in every row table.
constexpr UINT kMoves[7] = {CTarnCamera::kTranslate, CTarnCamera::kZoom,  CTarnCamera::kRotate, CTarnCamera::kOrbit,
                            CTarnCamera::kApproach,  CTarnCamera::kWalk,  CTarnCamera::kAim};

// By view-kind row: 1 where the move is allowed (approach also for every
// perspective type), and the resource id of its cursor (0: none).
struct RowMoves {
  int allowed[7];
  UINT cursor[7];
};
// Approach has cursor 514 although its allowed flag is 0. No row sets that flag, but a perspective
// type of such a row may still approach, and then this cursor is expected.
constexpr RowMoves kFixedOrIso = {{1, 1, 0, 0, 0, 0, 0}, {507, 508, 0, 0, 514, 0, 0}};
constexpr RowMoves kLookAtOrTrackball = {{1, 1, 1, 1, 0, 0, 0}, {507, 508, 515, 513, 514, 0, 0}};
constexpr RowMoves kWalkKind = {{1, 1, 1, 0, 0, 1, 1}, {507, 508, 509, 0, 521, 512, 510}};
constexpr RowMoves kAxon = {{1, 1, 1, 0, 0, 0, 0}, {507, 508, 515, 0, 514, 0, 0}};
// Indexed by TypeRow() without a range check, so the camera must return 0 to 11. Rows 6, 7 and 9
// share one table, 8 is walk and 11 is axon.
const RowMoves* const kRows[12] = {&kFixedOrIso,        &kFixedOrIso, &kFixedOrIso, &kFixedOrIso,
                                   &kFixedOrIso,        &kFixedOrIso, &kLookAtOrTrackball, &kLookAtOrTrackball,
                                   &kWalkKind,          &kLookAtOrTrackball, &kFixedOrIso, &kAxon};

CTarnCamera CameraOf(DWORD type) {
  CTarnCamera c;
  c.CamType(type);
  return c;
}

TEST(CameraMoveMode, EveryTypeEnablesTheMovesOfItsKind) {
  for (int bit = 0; bit < 32; ++bit) {
    const DWORD type = 1u << bit;
    const CTarnCamera c = CameraOf(type);
    const RowMoves& row = *kRows[c.TypeRow()];
    const bool perspective = (type & CTarnCamera::kPerspective) != 0;
    for (int m = 0; m < 7; ++m) {
      // With every approach flag 0, approach depends on the perspective mask alone: type 0x4 gets
      // it, type 0x1000 does not.
      const bool expected = row.allowed[m] || (kMoves[m] == CTarnCamera::kApproach && perspective);
      EXPECT_EQ(c.IsEnabled(kMoves[m]), expected ? TRUE : FALSE) << "type bit " << bit << " move " << kMoves[m];
    }
    // The view's commands are always enabled; other identifiers never.
    for (UINT command : {CTarnCamera::kCameraOnLeft, CTarnCamera::kResetCamera, CTarnCamera::kGridDialog,
                         CTarnCamera::kCameraDialog}) {
      EXPECT_TRUE(c.IsEnabled(command)) << command;
    }
    for (UINT other : {0u, 50008u, 50011u, 50013u, 49999u, 1u}) EXPECT_FALSE(c.IsEnabled(other)) << other;
  }
  // Approach of a perspective fixed view, although its row does not allow it.
  EXPECT_TRUE(CameraOf(0x00000004).IsEnabled(CTarnCamera::kApproach));
  EXPECT_FALSE(CameraOf(0x00001000).IsEnabled(CTarnCamera::kApproach));
}

TEST(CameraMoveMode, SetMoveModeTakesAllowedMovesWithTheirCursors) {
  for (int bit = 0; bit < 32; ++bit) {
    const DWORD type = 1u << bit;
    for (int m = 0; m < 7; ++m) {
      // A new camera for each move, so the refused branch sees the starting mode and not one left
      // by an earlier accepted move.
      CTarnCamera c = CameraOf(type);
      const RowMoves& row = *kRows[c.TypeRow()];
      // The expectation comes from the camera itself: this test ties SetMoveMode to IsEnabled,
      // while the test above ties IsEnabled to the tables.
      const BOOL enabled = c.IsEnabled(kMoves[m]);
      plat::AssertCapture cap;
      const BOOL set = c.SetMoveMode(kMoves[m]);
      EXPECT_EQ(set, enabled) << "type bit " << bit << " move " << kMoves[m];
      if (enabled) {
        EXPECT_EQ(cap.Count(), 0u);
        EXPECT_EQ(c.MoveMode(), kMoves[m]);
        EXPECT_EQ(c.MoveCursorId(), row.cursor[m]) << "type bit " << bit << " move " << kMoves[m];
        EXPECT_EQ(CTarnCamera::MoveCursorIndex(c.TypeRow(), kMoves[m]) >= 0, true);
      } else {
        // A caller error, refused: the camera keeps translate.
        ASSERT_EQ(cap.Count(), 1u);
        EXPECT_EQ(cap.Reports()[0].file, "move_mode");
        EXPECT_EQ(c.MoveMode(), CTarnCamera::kTranslate);
        EXPECT_EQ(c.MoveCursorId(), 507u);
      }
    }
  }
}

TEST(CameraMoveMode, CommandsThatAreNoMovesAreRefusedQuietly) {
  CTarnCamera c;
  // Orbit differs from the starting translate mode, so a refused command that reset the mode would
  // show up below. It is set before the capture begins, which keeps this call out of the count.
  c.SetMoveMode(CTarnCamera::kOrbit);
  plat::AssertCapture cap;
  for (UINT command : {CTarnCamera::kResetCamera, CTarnCamera::kCameraOnLeft, CTarnCamera::kGridDialog, 0u, 50008u}) {
    EXPECT_FALSE(c.SetMoveMode(command)) << command;
  }
  EXPECT_EQ(cap.Count(), 0u);
  EXPECT_EQ(c.MoveMode(), CTarnCamera::kOrbit);
  EXPECT_EQ(c.MoveCursorId(), 513u);
}

TEST(CameraMoveMode, OnlyTheCurrentMoveIsChecked) {
  CTarnCamera c = CameraOf(0x00000100);  // perspective walk: every move but orbit
  for (UINT current : kMoves) {
    if (!c.IsEnabled(current)) continue;
    ASSERT_TRUE(c.SetMoveMode(current));
    // The range runs past the moves on both sides, so view commands and unassigned identifiers
    // must stay unchecked too.
    for (UINT command = 49990; command <= 50030; ++command) {
      EXPECT_EQ(c.IsChecked(command), command == current ? TRUE : FALSE) << current << " " << command;
    }
  }
}

TEST(CameraMoveMode, CursorIndicesOfThePairs) {
  struct Case {
    int row;
    UINT move;
    int index;
  };
  // Indices are not cursor ids minus 507: rotate in row 6 is 8 for 515, but approach in row 8 is
  // 13 for 521. The result is -1 for a pair without a cursor, a row outside 0 to 11, or a command
  // that is no move.
  const Case cases[] = {
      {0, CTarnCamera::kTranslate, 0}, {10, CTarnCamera::kZoom, 1},  {6, CTarnCamera::kRotate, 8},
      {9, CTarnCamera::kOrbit, 6},     {8, CTarnCamera::kRotate, 2}, {8, CTarnCamera::kApproach, 13},
      {8, CTarnCamera::kWalk, 5},      {8, CTarnCamera::kAim, 3},    {11, CTarnCamera::kRotate, 8},
      {5, CTarnCamera::kApproach, 7},  {11, CTarnCamera::kOrbit, -1}, {3, CTarnCamera::kAim, -1},
      {12, CTarnCamera::kTranslate, -1}, {-1, CTarnCamera::kZoom, -1}, {6, CTarnCamera::kResetCamera, -1},
  };
  for (const Case& k : cases) EXPECT_EQ(CTarnCamera::MoveCursorIndex(k.row, k.move), k.index) << k.row << " " << k.move;
}

TEST(CameraMoveMode, CommandPromptsAreInTheStringTable) {
  struct Case {
    UINT id;
    const char* prompt;
  };
  const Case cases[] = {
      {50000, "Set camera to translate move mode\nTranslate camera"},
      {50007, "Set camera to approach move move\nApproach object"},
      {50012, "Use left mouse button for camera control\ncamera on left"},
      {50004, "Start a camera dialog\nCamera dialog"},
  };
  for (const Case& k : cases) {
    CString text;
    // A failed load ends the test here, before an unloaded text is compared.
    ASSERT_TRUE(text.LoadString(k.id)) << k.id;
    EXPECT_EQ(text, k.prompt);
  }
}

}  // namespace
