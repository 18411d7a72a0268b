// The bitmaps of the core library: the two faces of the small keypad buttons
// ("KEYPADU" up, "KEYPADD" down) that dialogs load by the button caption "KEYPAD".
#include "tables.h"

#include <array>
#include <cstdint>

namespace tarn::res {
namespace {

constexpr int kSide = 12;

// A raised (up) or sunken (down) button face with a 3-by-3 grid of keys.
constexpr std::array<std::uint32_t, kSide * kSide> KeypadFace(bool down) {
  std::array<std::uint32_t, kSide * kSide> pixels{};
  const std::uint32_t light = 0xFFFFFF, dark = 0x808080, face = 0xC0C0C0, key = 0x000000;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint32_t c = face;
      if (x == 0 || y == 0) c = down ? dark : light;
      if (x == kSide - 1 || y == kSide - 1) c = down ? light : dark;
      const int kx = x - 2 - (down ? 1 : 0);
      const int ky = y - 2 - (down ? 1 : 0);
      if (kx >= 0 && ky >= 0 && kx < 7 && ky < 7 && kx % 3 != 2 && ky % 3 != 2) c = key;
      pixels[static_cast<std::size_t>(y * kSide + x)] = c;
    }
  }
  return pixels;
}

constexpr auto kKeypadUp = KeypadFace(false);
constexpr auto kKeypadDown = KeypadFace(true);

}  // namespace

const plat::BitmapResource kBitmaps[] = {
    {0, "KEYPADU", kSide, kSide, kKeypadUp.data()},
    {0, "KEYPADD", kSide, kSide, kKeypadDown.data()},
};
const std::size_t kBitmapCount = std::size(kBitmaps);

}  // namespace tarn::res
