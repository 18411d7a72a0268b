// Colour specifications: the family base with its object record and reader,
// the constant, the mapped and the composite kinds.
#include "scene_io.h"
#include "tarn/material.h"

// Gives colour specifications their run-time classes, object factories, evaluation, copies and
// archive form. TWriteObj writes the object record and, for a class outside the three library
// kinds, adds a constant holding the evaluated colour; TReadObj reads such a record back with the
// help of the family table. The constant kind keeps one colour, and the composite kind owns clones
// of its two parts. Clone hands out a new object which the caller must own.
IMPLEMENT_DYNAMIC(CTarnColorSpec, CTarnObj)
IMPLEMENT_DYNCREATE(CTarnColorConst, CTarnColorSpec)
IMPLEMENT_DYNCREATE(CTarnColorMapped, CTarnColorSpec)
IMPLEMENT_DYNCREATE(CTarnColorComposite, CTarnColorSpec)

namespace {

const COleObjectFactory g_constFactory(CLSID_TarnColorConst, RUNTIME_CLASS(CTarnColorConst), FALSE,
                                       CTarnColorConst::kProgId);
const COleObjectFactory g_mappedFactory(CLSID_TarnColorMapped, RUNTIME_CLASS(CTarnColorMapped), FALSE,
                                        CTarnColorMapped::kProgId);
const COleObjectFactory g_compositeFactory(CLSID_TarnColorComposite, RUNTIME_CLASS(CTarnColorComposite), FALSE,
                                           CTarnColorComposite::kProgId);

// TWriteObj uses this list to decide whether a record needs a fallback, while the reader is given
// kLibraryClasses. The two must name the same classes, and the count 3 is repeated in kFamily and
// in TWriteObj, so a new library kind changes all four places.
const GUID* const kLibraryGuids[] = {&CLSID_TarnColorConst, &CLSID_TarnColorMapped, &CLSID_TarnColorComposite};

const CTarnFamily::LibraryClass kLibraryClasses[] = {
    {&CLSID_TarnColorConst, tarn::CreateLibraryObject<CTarnColorConst>},
    {&CLSID_TarnColorMapped, tarn::CreateLibraryObject<CTarnColorMapped>},
    {&CLSID_TarnColorComposite, tarn::CreateLibraryObject<CTarnColorComposite>},
};

const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnColorSpec), kLibraryClasses, 3};

constexpr CRGBAf kPlaceholderValue{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// ---------------------------------------------------------------------------
// CTarnColorSpec

void CTarnColorSpec::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  // A library class stops here, with no fallback behind its record.
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 3)) return;
  // No location exists while writing, so Eval of a derived class has to accept null.
  const CRGBAf v = Eval(nullptr);
  // The temporary is itself a library class, so its own TWriteObj returns at the check above and
  // the fallback is one level deep.
  CTarnColorConst(v.r, v.g, v.b).TWriteObj(ar);
}

CTarnColorSpec* CTarnColorSpec::TReadObj(CArchive& ar) {
  // The cast is not checked at run time: it relies on kFamily naming CTarnColorSpec as the base
  // class. A null result stays null.
  return static_cast<CTarnColorSpec*>(TarnReadObjRecord(ar, kFamily));
}

// ---------------------------------------------------------------------------
// CTarnColorConst

CTarnColorConst& CTarnColorConst::operator=(const CTarnColorConst& other) {
  // Only the colour is taken over; the base class part is not assigned.
  value_ = other.value_;
  return *this;
}

CRGBAf CTarnColorConst::Eval(const EvalLocation*) const { return value_; }

void CTarnColorConst::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  // FromArchive reads the four components in this same order, with alpha last.
  ar << value_.r << value_.g << value_.b << value_.a;
}

void CTarnColorConst::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  // Read into a local first, so that an archive exception halfway leaves the old colour whole.
  CRGBAf v;
  ar >> v.r >> v.g >> v.b >> v.a;
  value_ = v;
}

CTarnObj* CTarnColorConst::Clone() const {
  auto* copy = plat::Allocate([] { return new CTarnColorConst; });
  copy->value_ = value_;
  return copy;
}

// ---------------------------------------------------------------------------
// CTarnColorMapped

CRGBAf CTarnColorMapped::Eval(const EvalLocation*) const { return kPlaceholderValue; }

void CTarnColorMapped::ToArchive(CArchive& ar) const { TARN_REQUIRE_STORING(ar); }

void CTarnColorMapped::FromArchive(CArchive& ar) { TARN_REQUIRE_LOADING(ar); }

CTarnObj* CTarnColorMapped::Clone() const {
  return plat::Allocate([] { return new CTarnColorMapped; });
}

// ---------------------------------------------------------------------------
// CTarnColorComposite

CTarnColorComposite::~CTarnColorComposite() = default;

// The composite keeps its own clone, so the caller's part stays the caller's.
void CTarnColorComposite::PartA(const CTarnColorSpec* part) { partA_ = tarn::CloneAs(part); }

void CTarnColorComposite::PartB(const CTarnColorSpec* part) { partB_ = tarn::CloneAs(part); }

CRGBAf CTarnColorComposite::Eval(const EvalLocation*) const { return kPlaceholderValue; }

void CTarnColorComposite::ToArchive(CArchive& ar) const { TARN_REQUIRE_STORING(ar); }

void CTarnColorComposite::FromArchive(CArchive& ar) { TARN_REQUIRE_LOADING(ar); }

CTarnObj* CTarnColorComposite::Clone() const {
  // The unique_ptr frees the half-built copy if cloning a part throws; release then hands the
  // finished one to the caller.
  auto copy = plat::Allocate([] { return std::make_unique<CTarnColorComposite>(); });
  copy->PartA(PartA());
  copy->PartB(PartB());
  copy->Combine(Combine());
  return copy.release();
}
