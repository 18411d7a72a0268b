// The logical palette that a pixel format needing one is given: each entry's
// red, green and blue taken from the entry's index by the channels' bit counts
// and shifts, and the system colours kept on the 8-bit 3-3-2 format.
#include "gl_dev.h"

namespace tgl {
namespace {

// The component value of `index` for a channel of `bits` bits at `shift`.
BYTE Component(unsigned index, BYTE bits, BYTE shift) {
  static const BYTE kOneBit[2] = {0, 255};
  static const BYTE kTwoBits[4] = {0, 85, 170, 255};
  static const BYTE kThreeBits[8] = {0, 36, 73, 109, 146, 182, 219, 255};
  const unsigned value = (index >> shift) & ((1u << bits) - 1u);
  switch (bits) {
    case 1: return kOneBit[value];
    case 2: return kTwoBits[value];
    case 3: return kThreeBits[value];
    default: return 0;
  }
}

struct SystemColour {
  int entry;
  COLORREF colour;  // 0x00BBGGRR
};
constexpr SystemColour kSystemColours[] = {
    {3, 0x000080},   {24, 0x008000},  {27, 0x008080},  {64, 0x800000},  {67, 0x800080},  {88, 0x808000},
    {173, 0xC0C0C0}, {181, 0xC0DCC0}, {236, 0xF0CAA6}, {247, 0xF0FBFF}, {164, 0xA4A0A0}, {91, 0x808080}};

}  // namespace

std::vector<PALETTEENTRY> PaletteEntries(const PIXELFORMATDESCRIPTOR& f) {
  // A palette has at most 256 entries here: deeper formats never need one.
  if (!(f.dwFlags & PFD_NEED_PALETTE) || f.cColorBits == 0 || f.cColorBits > 8) return {};
  const unsigned count = 1u << f.cColorBits;
  std::vector<PALETTEENTRY> entries(count);
  for (unsigned i = 0; i < count; ++i) {
    entries[i].peRed = Component(i, f.cRedBits, f.cRedShift);
    entries[i].peGreen = Component(i, f.cGreenBits, f.cGreenShift);
    entries[i].peBlue = Component(i, f.cBlueBits, f.cBlueShift);
    entries[i].peFlags = 0;
  }
  const bool threeThreeTwo = f.cColorBits == 8 && f.cRedBits == 3 && f.cRedShift == 0 && f.cGreenBits == 3 &&
                             f.cGreenShift == 3 && f.cBlueBits == 2 && f.cBlueShift == 6;
  if (threeThreeTwo) {
    for (const SystemColour& s : kSystemColours) {
      PALETTEENTRY& e = entries[static_cast<size_t>(s.entry)];
      e.peRed = GetRValue(s.colour);
      e.peGreen = GetGValue(s.colour);
      e.peBlue = GetBValue(s.colour);
      e.peFlags = 0;
    }
  }
  return entries;
}

}  // namespace tgl
