// The screen measures that start-up takes: pixels per typographic point, and
// the pick aperture from the sizing-frame metrics.
#include "startup.h"

#include "plat/backend.h"
#include "plat/system.h"
#include "tarn/config.h"

float ScreenPixelsPerPoint = 1.0f;

namespace {
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kPointsPerInch = 72.0f;

// Pixels per point over both screen axes. A screen that reports no size in
// millimetres gets 1, the scale that stands for "not given".
float PixelsPerPoint(const plat::ScreenMeasures& screen) {
  const float inches = static_cast<float>(screen.widthMillimetres) / kMillimetresPerInch +
                       static_cast<float>(screen.heightMillimetres) / kMillimetresPerInch;
  const float pixels = static_cast<float>(screen.widthPixels + screen.heightPixels);
  if (!(inches > 0.0f) || !(pixels > 0.0f)) return 1.0f;
  return pixels / (inches * kPointsPerInch);
}
}  // namespace

namespace tarn {

void MeasureScreen(CTarnConfig& config) {
  ScreenPixelsPerPoint = PixelsPerPoint(plat::GetBackend().Screen());
  config.PickAperture(CPoint(GetSystemMetrics(SM_CXSIZEFRAME) / 2, GetSystemMetrics(SM_CYSIZEFRAME) / 2));
}

}  // namespace tarn
