// Drawing of the interface geometry: a grid with its axes, in the render
// environment's axis and grid-line materials.
#include "tarn/config.h"

#include <cmath>

#include "plat/debug.h"
#include "tarn/rendenv.h"
#include "tarn/renddevx.h"

namespace {

// The axis marker's share of the camera's held extent.
constexpr float kHeightShare = 0.025f;
constexpr float kWidthShare = 0.015f;

void Release(const CTarnMaterial* material) {
  if (material) material->TarnRelease();
}

}  // namespace

HRESULT CTarnConfig::DrawGrid(IRenderDevX* device, CTarnRenderEnv* env, const CTarnCamera& camera,
                              const CTarnGrid* grid) const {
  ASSERT(device != nullptr && env != nullptr);
  if (!device || !env) return E_POINTER;
  const CTarnMaterial* axis = env->LocalMaterial(CTarnRenderEnv::kAxisMaterial);
  const CTarnMaterial* major = env->LocalMaterial(CTarnRenderEnv::kMajorGridMaterial);
  const CTarnMaterial* minor = env->LocalMaterial(CTarnRenderEnv::kMinorGridMaterial);
  const bool holdsHeight = holdConstant_ == 1;
  const float extent = holdsHeight ? camera.Width() * camera.Aspect() : camera.Width();
  const float share = holdsHeight ? kHeightShare : kWidthShare;
  const float axisSize = extent * std::sqrt(env->DataSpace() / extent) * share;
  const HRESULT result = device->Grid(grid, axisSize, axis, major, minor);
  Release(axis);
  Release(major);
  Release(minor);
  return result;
}
