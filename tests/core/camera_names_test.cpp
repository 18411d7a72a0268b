// The widths of the camera's names on a device context.
#include <gtest/gtest.h>

#include "plat/afx.h"
#include "plat/gdi.h"
#include "tarn/camera.h"

namespace {

TEST(CameraNames, WidestNameOfEachFormAsTheDeviceContextMeasuresIt) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  struct Case {
    // Both measuring functions are static members, so a plain function pointer holds either one
    // and a single loop covers them.
    int (*measure)(CDC*, BOOL);
    BOOL abbreviated;
    int characters;  // of the widest name
  };
  const Case cases[] = {
      {CTarnCamera::ProjectionMaxLen, FALSE, 12},  // "Orthographic"
      {CTarnCamera::ProjectionMaxLen, TRUE, 5},    // "Ortho"
      {CTarnCamera::MoveTypeMaxLen, FALSE, 24},    // "Look at, screen centered"
      {CTarnCamera::MoveTypeMaxLen, TRUE, 9},      // "LookAtCtr"
  };
  for (const Case& c : cases) EXPECT_EQ(c.measure(&dc, c.abbreviated), c.characters * kSystemFontWidth);

  // Created after the loop, so the one report counted comes from the null device context.
  plat::AssertCapture cap;
  EXPECT_EQ(CTarnCamera::ProjectionMaxLen(nullptr, TRUE), 0);
  EXPECT_EQ(cap.Count(), 1u);
}

TEST(CameraNames, TextExtentsCountCharactersNotBytes) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // The degree sign takes two bytes in UTF-8, so these seven bytes count as six characters.
  EXPECT_EQ(dc.GetTextExtent("12.50\xC2\xB0"), CSize(6 * kSystemFontWidth, kSystemFontHeight));
  // Empty text still has the height of a line; the CDC without a context below measures 0 both
  // ways.
  EXPECT_EQ(dc.GetTextExtent(""), CSize(0, kSystemFontHeight));
  CDC invalid;
  EXPECT_EQ(invalid.GetTextExtent("x"), CSize(0, 0));
}

}  // namespace
