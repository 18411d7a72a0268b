// Fuzz target of the length reader: any text in any units and places is read
// without fault, an accepted length is finite, and every finite length the
// writer shows reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "plat/headless.h"
#include "scp3d_fuzz.h"
#include "tarn/config.h"
#include "tarn/scp3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!scp3d_fuzz::Initialize() || size < 2) return 0;
  S3dDefaultUnits(1 + data[0] % 9);
  TarnConfig->FloatPlaces(static_cast<WORD>(data[1] % 10));
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  float metres = 0;
  if (S3dLinearIn(metres, text.c_str(), nullptr) && !std::isfinite(metres)) __builtin_trap();

  // What the writer shows of a length well inside the float range reads back.
  if (std::isfinite(metres) && std::fabs(metres) < 1e30f) {
    const char* shown = S3dLinearOut(metres);
    if (std::strlen(shown) >= 64) __builtin_trap();
    float again = 0;
    if (!S3dLinearIn(again, shown, nullptr)) __builtin_trap();
  }
  plat::headless::Reset();
  return 0;
}
