// The core library's cursor images: the 14 camera move cursors and the
// camera-on-left cursor, each a well-formed 32 by 32 picture with its hot
// spot inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tables.h"
#include "tarn/camera.h"

namespace {

TEST(CoreCursors, EveryCameraCursorIsAWellFormedPicture) {
  // The resource ids of cursor indices 0..13, then the shared cursor.
  const UINT ids[] = {507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 519, 521, 536};
  std::set<std::string> pictures;
  for (UINT id : ids) {
    const tarn::res::CursorImage* cursor = tarn::res::FindCursorImage(id);
    ASSERT_NE(cursor, nullptr) << id;
    EXPECT_GE(cursor->hotX, 0);
    EXPECT_LT(cursor->hotX, tarn::res::kCursorSize);
    EXPECT_GE(cursor->hotY, 0);
    EXPECT_LT(cursor->hotY, tarn::res::kCursorSize);
    std::string picture;
    for (const char* row : cursor->rows) {
      ASSERT_NE(row, nullptr) << id;
      ASSERT_EQ(std::strlen(row), static_cast<std::size_t>(tarn::res::kCursorSize)) << id;
      EXPECT_EQ(std::strspn(row, "#o."), std::strlen(row)) << id << ": " << row;
      picture += row;
    }
    EXPECT_NE(picture.find('#'), std::string::npos) << id << " draws nothing";
    pictures.insert(picture);
  }
  EXPECT_EQ(pictures.size(), std::size(ids)) << "each cursor has a picture of its own";
  EXPECT_EQ(tarn::res::kCursorCount, std::size(ids));
  EXPECT_EQ(tarn::res::FindCursorImage(520), nullptr);

  // Every cursor a camera can show is among them.
  for (DWORD bit = 0; bit < 32; ++bit) {
    CTarnCamera c;
    c.CamType(1u << bit);
    for (UINT move : {CTarnCamera::kTranslate, CTarnCamera::kZoom, CTarnCamera::kRotate, CTarnCamera::kOrbit,
                      CTarnCamera::kApproach, CTarnCamera::kWalk, CTarnCamera::kAim}) {
      if (c.IsEnabled(move) && c.SetMoveMode(move)) {
        EXPECT_NE(tarn::res::FindCursorImage(c.MoveCursorId()), nullptr);
      }
    }
  }
}

}  // namespace
