// The readers of the object-record families of materials, lights and grids.
#pragma once

namespace tarn {

// Gives the save table the readers of the colour spec, scalar spec, grid
// line, grid plane, light, material and grid families.
void RegisterSceneFamilies();

}  // namespace tarn
