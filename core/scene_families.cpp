// The readers of the object-record families of materials, lights and grids.
#include "scene_families.h"

#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/save_tbl.h"

namespace tarn {

// Pairs each family constant with a lambda that passes the archive to the static TReadObj of one
// class. No record is read here: the lambdas run only when a registered reader is called.
void RegisterSceneFamilies() {
  // The spelled-out return type gives every lambda here one signature, so the result arrives as a
  // plain CTarnObj pointer, the form AdoptRead takes over and casts back to the family's base.
  CSaveTable::SetFamilyReader(CSaveTable::kColorSpec,
                              [](CArchive& ar) -> CTarnObj* { return CTarnColorSpec::TReadObj(ar); });
  CSaveTable::SetFamilyReader(CSaveTable::kScalarSpec,
                              [](CArchive& ar) -> CTarnObj* { return CTarnScalarSpec::TReadObj(ar); });
  CSaveTable::SetFamilyReader(CSaveTable::kGridLine,
                              [](CArchive& ar) -> CTarnObj* { return CTarnGridLine::TReadObj(ar); });
  CSaveTable::SetFamilyReader(CSaveTable::kGridPlane,
                              [](CArchive& ar) -> CTarnObj* { return CTarnGridPlane::TReadObj(ar); });
  CSaveTable::SetFamilyReader(CSaveTable::kLight, [](CArchive& ar) -> CTarnObj* { return CTarnLight::TReadObj(ar); });
  CSaveTable::SetFamilyReader(CSaveTable::kMaterial,
                              [](CArchive& ar) -> CTarnObj* { return CTarnMaterial::TReadObj(ar); });
  CSaveTable::SetFamilyReader(CSaveTable::kGrid, [](CArchive& ar) -> CTarnObj* { return CTarnGrid::TReadObj(ar); });
}

}  // namespace tarn
