// The camera toolbar bitmap (resource 501): 13 images of 16 by 15 pixels side
// by side, one per button in the order the toolbar numbers its buttons
// (translate, zoom, rotate, orbit, approach, walk, aim, camera on left, reset,
// grid dialog, camera dialog), then two spare slots. Each image is a small
// mark in black on the button face.
#include "tables.h"

#include <array>
#include <cstdint>

#include "tarn/resource.h"

namespace tarn::res {
namespace {

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kSlots = 13;
constexpr int kWidth = kImageWidth * kSlots;

// 7 rows of 7 marks per image; '#' is black.
using Glyph = std::array<const char*, 7>;
constexpr Glyph kGlyphs[kSlots] = {
    Glyph{"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "},  // translate
    Glyph{"#######", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#######"},  // zoom
    Glyph{"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #"},  // rotate
    Glyph{" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "},  // orbit
    Glyph{"   #   ", "  # #  ", " #   # ", "#     #", "#######", "#     #", "#     #"},  // approach
    Glyph{"#     #", "#     #", "#     #", "#  #  #", "# # # #", "##   ##", "#     #"},  // walk
    Glyph{"   #   ", "   #   ", "   #   ", "#######", "   #   ", "   #   ", "   #   "},  // aim
    Glyph{"#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"},  // camera on left
    Glyph{"#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"},  // reset
    Glyph{"# # # #", "#######", "# # # #", "#######", "# # # #", "#######", "# # # #"},  // grid dialog
    Glyph{" ##### ", "#      ", "#      ", "#      ", "#      ", "#      ", " ##### "},  // camera dialog
    Glyph{"       ", "       ", "       ", "       ", "       ", "       ", "       "},  // spare
    Glyph{"       ", "       ", "       ", "       ", "       ", "       ", "       "},  // spare
};

constexpr std::array<std::uint32_t, kWidth * kImageHeight> ToolbarPixels() {
  std::array<std::uint32_t, kWidth * kImageHeight> pixels{};
  const std::uint32_t face = 0xC0C0C0, mark = 0x000000;
  for (auto& p : pixels) p = face;
  for (int slot = 0; slot < kSlots; ++slot) {
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 7; ++col) {
        if (kGlyphs[slot][static_cast<std::size_t>(row)][col] != '#') continue;
        const int x = slot * kImageWidth + 4 + col;
        const int y = 4 + row;
        pixels[static_cast<std::size_t>(y * kWidth + x)] = mark;
      }
    }
  }
  return pixels;
}

constexpr auto kToolbarPixels = ToolbarPixels();

}  // namespace

const plat::BitmapResource kFrameBitmaps[] = {
    {IDB_TARN_CAMERA_TOOLBAR, nullptr, kWidth, kImageHeight, kToolbarPixels.data()},
};
const std::size_t kFrameBitmapCount = std::size(kFrameBitmaps);

}  // namespace tarn::res
