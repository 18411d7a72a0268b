// Scalar specifications: the family base with its object record and reader,
// the constant, the mapped and the composite kinds.
#include "scene_io.h"
#include "tarn/material.h"

// Provides numeric values that evaluate to a FloatAlpha and can be created by class ID, archived,
// read back and cloned. Reading goes through kFamily, whose table lets the shared record reader
// turn a stored GUID into a new object. Writing mirrors that: an object whose GUID is not in the
// library list is followed by a constant record holding its evaluated value, which stands in where
// the class cannot be created. The GUID list and the class table must therefore agree.
IMPLEMENT_DYNAMIC(CTarnScalarSpec, CTarnObj)
IMPLEMENT_DYNCREATE(CTarnScalarConst, CTarnScalarSpec)
IMPLEMENT_DYNCREATE(CTarnScalarMapped, CTarnScalarSpec)
IMPLEMENT_DYNCREATE(CTarnScalarComposite, CTarnScalarSpec)

namespace {

const COleObjectFactory g_constFactory(CLSID_TarnScalarConst, RUNTIME_CLASS(CTarnScalarConst), FALSE,
                                       CTarnScalarConst::kProgId);
const COleObjectFactory g_mappedFactory(CLSID_TarnScalarMapped, RUNTIME_CLASS(CTarnScalarMapped), FALSE,
                                        CTarnScalarMapped::kProgId);
const COleObjectFactory g_compositeFactory(CLSID_TarnScalarComposite, RUNTIME_CLASS(CTarnScalarComposite), FALSE,
                                           CTarnScalarComposite::kProgId);

// Must name the same classes as kLibraryClasses. The writer uses this list to decide whether a
// fallback record follows, the reader uses the other; a class in only one of them would leave a
// fallback unread or make the reader expect one that was not written.
const GUID* const kLibraryGuids[] = {&CLSID_TarnScalarConst, &CLSID_TarnScalarMapped, &CLSID_TarnScalarComposite};

const CTarnFamily::LibraryClass kLibraryClasses[] = {
    {&CLSID_TarnScalarConst, tarn::CreateLibraryObject<CTarnScalarConst>},
    {&CLSID_TarnScalarMapped, tarn::CreateLibraryObject<CTarnScalarMapped>},
    {&CLSID_TarnScalarComposite, tarn::CreateLibraryObject<CTarnScalarComposite>},
};

// The count bounds the reader's search, so a table entry beyond it would be handled as a foreign
// class.
const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnScalarSpec), kLibraryClasses, 3};

constexpr FloatAlpha kPlaceholderValue{1.0f, 1.0f};

}  // namespace

// ---------------------------------------------------------------------------
// CTarnScalarSpec

void CTarnScalarSpec::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 3)) return;
  const FloatAlpha v = Eval(nullptr);
  // The constant's own GUID must stay in kLibraryGuids, or this nested call would write fallbacks
  // without end.
  CTarnScalarConst(v.value, v.alpha).TWriteObj(ar);
}

// Returns null when neither the record's class nor its fallback's class can be created; a failed
// read throws.
CTarnScalarSpec* CTarnScalarSpec::TReadObj(CArchive& ar) {
  return static_cast<CTarnScalarSpec*>(TarnReadObjRecord(ar, kFamily));
}

// ---------------------------------------------------------------------------
// CTarnScalarConst

CTarnScalarConst& CTarnScalarConst::operator=(const CTarnScalarConst& other) {
  value_ = other.value_;
  return *this;
}

FloatAlpha CTarnScalarConst::Eval(const EvalLocation*) const { return value_; }

void CTarnScalarConst::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  ar << value_.value << value_.alpha;
}

void CTarnScalarConst::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  // Reading into a local keeps value_ whole if the archive throws between the two numbers.
  FloatAlpha v;
  ar >> v.value >> v.alpha;
  value_ = v;
}

CTarnObj* CTarnScalarConst::Clone() const {
  return plat::Allocate([&] { return new CTarnScalarConst(value_.value, value_.alpha); });
}

// ---------------------------------------------------------------------------
// CTarnScalarMapped

FloatAlpha CTarnScalarMapped::Eval(const EvalLocation*) const { return kPlaceholderValue; }

void CTarnScalarMapped::ToArchive(CArchive& ar) const { TARN_REQUIRE_STORING(ar); }

void CTarnScalarMapped::FromArchive(CArchive& ar) { TARN_REQUIRE_LOADING(ar); }

CTarnObj* CTarnScalarMapped::Clone() const {
  return plat::Allocate([] { return new CTarnScalarMapped; });
}

// ---------------------------------------------------------------------------
// CTarnScalarComposite

CTarnScalarComposite::~CTarnScalarComposite() = default;

void CTarnScalarComposite::PartA(const CTarnScalarSpec* part) { partA_ = tarn::CloneAs(part); }

void CTarnScalarComposite::PartB(const CTarnScalarSpec* part) { partB_ = tarn::CloneAs(part); }

FloatAlpha CTarnScalarComposite::Eval(const EvalLocation*) const { return kPlaceholderValue; }

void CTarnScalarComposite::ToArchive(CArchive& ar) const { TARN_REQUIRE_STORING(ar); }

void CTarnScalarComposite::FromArchive(CArchive& ar) { TARN_REQUIRE_LOADING(ar); }

CTarnObj* CTarnScalarComposite::Clone() const {
  // The unique_ptr frees the half-built copy if cloning a part throws; release() then hands
  // ownership to the caller.
  auto copy = plat::Allocate([] { return std::make_unique<CTarnScalarComposite>(); });
  copy->PartA(PartA());
  copy->PartB(PartB());
  copy->Combine(Combine());
  return copy.release();
}
