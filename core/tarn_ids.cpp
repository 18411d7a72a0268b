// The class and interface identifiers of the library.
#include "tarn/tarn_obj.h"

namespace {
// The identifiers share their last three fields.
constexpr GUID TarnId(DWORD first, WORD second) {
  // The third field and the eight closing bytes are fixed here, so callers can vary the first two
  // fields and nothing else.
  return {first, second, 0x11CE, {0xAA, 0xAA, 0x00, 0x00, 0xC0, 0xDD, 0x34, 0x75}};
}
}  // namespace

// Written out in full because its closing bytes start with 0xB1, 0xDF, which TarnId cannot
// produce.
const CLSID CLSID_TarnRenderEnv = {0x798B3580, 0x547B, 0x11CE, {0xB1, 0xDF, 0x00, 0x00, 0xC0, 0xDD, 0x34, 0x75}};
// From here on the second field is 0x9FA0 throughout, so the identifiers differ in the first field
// alone and a new one needs a first field not yet used.
const CLSID CLSID_TarnMaterial = TarnId(0xF4EA5FA0, 0x9FA0);
const CLSID CLSID_TarnLight = TarnId(0xF4EA5F90, 0x9FA0);
const CLSID CLSID_TarnCamera = TarnId(0xF4EA5FC0, 0x9FA0);
const CLSID CLSID_TarnGrid = TarnId(0xF4EA5FB0, 0x9FA0);
const CLSID CLSID_TarnGridPlane = TarnId(0xF4EA5FB3, 0x9FA0);
const CLSID CLSID_TarnGridLine = TarnId(0xF4EA5FB6, 0x9FA0);
const CLSID CLSID_TarnScalarConst = TarnId(0xF4EA5F80, 0x9FA0);
const CLSID CLSID_TarnScalarMapped = TarnId(0xF4EA5F83, 0x9FA0);
const CLSID CLSID_TarnScalarComposite = TarnId(0xF4EA5F86, 0x9FA0);
const CLSID CLSID_TarnColorConst = TarnId(0xF4EA5F70, 0x9FA0);
const CLSID CLSID_TarnColorMapped = TarnId(0xF4EA5F73, 0x9FA0);
const CLSID CLSID_TarnColorComposite = TarnId(0xF4EA5F76, 0x9FA0);
const CLSID CLSID_TarnRGB = TarnId(0xF4EA5F40, 0x9FA0);
const CLSID CLSID_TarnRGBA = TarnId(0xF4EA5F43, 0x9FA0);
const CLSID CLSID_TarnPoint = TarnId(0xF4EA5F50, 0x9FA0);
const CLSID CLSID_TarnVector = TarnId(0xF4EA5F53, 0x9FA0);
// The interface map of CTarnObj answers a query for this identifier with its Native part.
const IID IID_INativeObject = TarnId(0xF4EA5F3F, 0x9FA0);
