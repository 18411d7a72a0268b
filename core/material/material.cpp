// CTarnMaterial: defaults, setters with their clamps, evaluation of the
// lighting properties, copies by mask, the archive body and the object
// record with its fallback.
#include "tarn/material.h"

#include "scene_io.h"
#include "tarn/save_tbl.h"

// Implements a material as plain drawing fields plus colour and scalar specs that it owns. The
// setters keep ranges and replace specs by clones or new constants, and the Eval methods combine a
// colour spec with its factor at a location. Copy, steered by a mask, is the common path behind
// assignment, Clone and the fallback record. Both archive directions describe the body through the
// same entry table, built by FillEntries over local variables, and reading moves the results into
// the material only after the table has been read.
IMPLEMENT_SERIAL(CTarnMaterial, CTarnNamedObj, 1)

namespace {

const COleObjectFactory g_factory(CLSID_TarnMaterial, RUNTIME_CLASS(CTarnMaterial), FALSE, CTarnMaterial::kProgId);

// Also the lower limit of the point size.
constexpr float kMinLineWidth = 0.25f;
constexpr float kMinIndexOfRef = 0.5f;
constexpr float kMaxCoeffOfExt = 300.0f;

// Has to name the same classes as kLibraryClasses: this list decides in TWriteObj whether a
// fallback is written, the other is what the reader gets.
const GUID* const kLibraryGuids[] = {&CLSID_TarnMaterial};
const CTarnFamily::LibraryClass kLibraryClasses[] = {{&CLSID_TarnMaterial, tarn::CreateLibraryObject<CTarnMaterial>}};
const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnMaterial), kLibraryClasses, 1};

template <class Spec, class... Args>
std::unique_ptr<Spec> NewSpec(Args... args) {
  return plat::Allocate([&] { return std::make_unique<Spec>(args...); });
}

// The colour of a lighting property: the colour spec's colour times the factor.
CRGBf LightingEval(const CTarnColorSpec* color, const CTarnScalarSpec* factor, const EvalLocation* where) {
  // Without a colour spec the result starts as a default CRGBf, and without a factor the colour is
  // returned unscaled. The product is not clamped, so a factor above 1 can lift a component above
  // 1. A new material's diffuse colour gives 0.5 x 0.625 = 0.3125 in each component.
  CRGBf c;
  if (color) c = color->Eval(where);
  if (factor) {
    const float f = factor->Eval(where).value;
    c.r *= f;
    c.g *= f;
    c.b *= f;
  }
  return c;
}

// The entries of record 0x7c, in entry order; those of the colour and
// scalar specifications point to object pointers of their two families.
enum SpecSlot {
  // The order of these slots is repeated by position in kSpecCodes, in the specs array of
  // ToArchive and in the two slot tables of FromArchive. A slot added or moved here must be added
  // or moved in all of them.
  kAmbClr,
  kAmbSlr,
  kDifClr,
  kDifSlr,
  kSpcClr,
  kSpcSlr,
  kSpcBeta,
  kEmsClr,
  kEmsSlr,
  kFltClr,
  kFltSlr,
  kSpecSlots
};

// The numbers continue after the eleven plain entries, so slot s has the number 12 + s; kEmsClr,
// slot 7, has 19. Colour and scalar kinds do not simply alternate, because kSpcBeta (18) is a
// scalar that follows another scalar.
constexpr WORD kSpecCodes[kSpecSlots] = {
    SaveCode(kKindColorSpec, 12),  SaveCode(kKindScalarSpec, 13), SaveCode(kKindColorSpec, 14),
    SaveCode(kKindScalarSpec, 15), SaveCode(kKindColorSpec, 16),  SaveCode(kKindScalarSpec, 17),
    SaveCode(kKindScalarSpec, 18), SaveCode(kKindColorSpec, 19),  SaveCode(kKindScalarSpec, 20),
    SaveCode(kKindColorSpec, 21),  SaveCode(kKindScalarSpec, 22)};

// The plain fields of the body, as the record holds them.
struct PlainFields {
  // ToArchive and FromArchive both initialise this struct by position, so the member order must
  // agree with their lists.
  WORD faceStyle;
  WORD lineStyle;
  CRGBf faceColor;
  CRGBf lineColor;
  CRGBf pointColor;
  float lineWidth;
  float pointSize;
  WORD isTransparent;
  float indexOfRef;
  float coeffOfExt;
  float pseudoTrans;
};

// Eleven plain entries and eleven specs, 22 in all.
constexpr int kBodyEntries = 11 + kSpecSlots;

void FillEntries(CSaveTable::Entry (&entries)[kBodyEntries], PlainFields& f, CTarnObj* (&specs)[kSpecSlots]) {
  // The entries point into `f` and `specs`, not to copies, so both must live until the table has
  // been written or read. Through the same addresses a write takes the values and a read delivers
  // them.
  const CSaveTable::Entry plain[] = {
      {SaveCode(kKindWord, 1), &f.faceStyle},    {SaveCode(kKindWord, 2), &f.lineStyle},
      {SaveCode(kKindColour, 3), &f.faceColor},  {SaveCode(kKindColour, 4), &f.lineColor},
      {SaveCode(kKindColour, 5), &f.pointColor}, {SaveCode(kKindFloat, 6), &f.lineWidth},
      {SaveCode(kKindFloat, 7), &f.pointSize},   {SaveCode(kKindShort, 8), &f.isTransparent},
      {SaveCode(kKindFloat, 9), &f.indexOfRef},  {SaveCode(kKindFloat, 10), &f.coeffOfExt},
      {SaveCode(kKindFloat, 11), &f.pseudoTrans}};
  for (int i = 0; i < 11; ++i) entries[i] = plain[i];
  // Specs follow the plain entries: slot 6, for example, becomes entry 17 and carries the number
  // 18.
  for (int i = 0; i < kSpecSlots; ++i) entries[11 + i] = {kSpecCodes[i], &specs[i]};
}

}  // namespace

// The factors and the exponent belong together. The exponent 30 is shown by the properties dialog
// as roughness 1 - (30 - 5) / 100 = 0.75, and for that roughness its WriteBack computes the
// factors 0.75 - 0.25 x 0.5 = 0.625 and 0.9 x 0.5 + 0.05 = 0.5, just as set here. Emission and
// filter get no spec in this list.
CTarnMaterial::CTarnMaterial()
    : ambientClr_(NewSpec<CTarnColorConst>(0.5f, 0.5f, 0.5f)),
      ambientSlr_(NewSpec<CTarnScalarConst>(0.625f)),
      diffuseClr_(NewSpec<CTarnColorConst>(0.5f, 0.5f, 0.5f)),
      diffuseSlr_(NewSpec<CTarnScalarConst>(0.625f)),
      specularClr_(NewSpec<CTarnColorConst>(0.5f, 0.5f, 0.5f)),
      specularSlr_(NewSpec<CTarnScalarConst>(0.5f)),
      specularBeta_(NewSpec<CTarnScalarConst>(30.0f)) {}

CTarnMaterial::~CTarnMaterial() = default;

CTarnMaterial& CTarnMaterial::operator=(const CTarnMaterial& other) {
  Copy(other, kCopyAll);
  return *this;
}

// ---------------------------------------------------------------------------
// Setters with clamps

void CTarnMaterial::LineWidth(float w) { lineWidth_ = w < kMinLineWidth ? kMinLineWidth : w; }

// A size of 0.1 becomes 0.25; there is no upper limit here.
void CTarnMaterial::PointSize(float s) { pointSize_ = s < kMinLineWidth ? kMinLineWidth : s; }

// Since the test asks whether v lies above the limit, a NaN fails it and gives 0.5 as well.
void CTarnMaterial::IndexOfRef(float v) { indexOfRef_ = v > kMinIndexOfRef ? v : kMinIndexOfRef; }

// Keeps the value within 0..300: -1 becomes 0 and 350 becomes 300.
void CTarnMaterial::CoeffOfExt(float v) {
  if (v < 0.0f) {
    coeffOfExt_ = 0.0f;
  } else if (v > kMaxCoeffOfExt) {
    coeffOfExt_ = kMaxCoeffOfExt;
  } else {
    coeffOfExt_ = v;
  }
}

void CTarnMaterial::PseudoTrans(float v) { pseudoTrans_ = TarnClampUnit(v); }

// ---------------------------------------------------------------------------
// Spec setters: a clone is made before the old spec goes, so a material may
// be given its own spec.

void CTarnMaterial::Ambient(const CRGBf& c) { ambientClr_ = NewSpec<CTarnColorConst>(c); }
// The argument type picks the half that is replaced: a CRGBf or colour spec sets the colour, a
// float or scalar spec the factor, and the other half stays. A bare nullptr fits both pointer
// overloads and does not compile without a cast. Factors are stored without a clamp.
void CTarnMaterial::Ambient(float factor) { ambientSlr_ = NewSpec<CTarnScalarConst>(factor); }
void CTarnMaterial::Ambient(const CTarnColorSpec* spec) { ambientClr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Ambient(const CTarnScalarSpec* spec) { ambientSlr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Diffuse(const CRGBf& c) { diffuseClr_ = NewSpec<CTarnColorConst>(c); }
void CTarnMaterial::Diffuse(float factor) { diffuseSlr_ = NewSpec<CTarnScalarConst>(factor); }
void CTarnMaterial::Diffuse(const CTarnColorSpec* spec) { diffuseClr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Diffuse(const CTarnScalarSpec* spec) { diffuseSlr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Specular(const CRGBf& c) { specularClr_ = NewSpec<CTarnColorConst>(c); }
void CTarnMaterial::Specular(float factor) { specularSlr_ = NewSpec<CTarnScalarConst>(factor); }
void CTarnMaterial::Specular(const CTarnColorSpec* spec) { specularClr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Specular(const CTarnScalarSpec* spec) { specularSlr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Emission(const CRGBf& c) { emissionClr_ = NewSpec<CTarnColorConst>(c); }
void CTarnMaterial::Emission(float factor) { emissionSlr_ = NewSpec<CTarnScalarConst>(factor); }
void CTarnMaterial::Emission(const CTarnColorSpec* spec) { emissionClr_ = tarn::CloneAs(spec); }
void CTarnMaterial::Emission(const CTarnScalarSpec* spec) { emissionSlr_ = tarn::CloneAs(spec); }
void CTarnMaterial::SpecularBeta(float exponent) { specularBeta_ = NewSpec<CTarnScalarConst>(exponent); }
void CTarnMaterial::SpecularBeta(const CTarnScalarSpec* spec) { specularBeta_ = tarn::CloneAs(spec); }
void CTarnMaterial::Filter(const CRGBf& c) { filter_ = NewSpec<CTarnColorConst>(c); }
void CTarnMaterial::Filter(const CTarnColorSpec* spec) { filter_ = tarn::CloneAs(spec); }
void CTarnMaterial::FilterAtten(float attenuation) { filterAtten_ = NewSpec<CTarnScalarConst>(attenuation); }
void CTarnMaterial::FilterAtten(const CTarnScalarSpec* spec) { filterAtten_ = tarn::CloneAs(spec); }

// ---------------------------------------------------------------------------
// Evaluation

CRGBf CTarnMaterial::AmbientEval(const EvalLocation* where) const {
  return LightingEval(AmbientClr(), AmbientSlr(), where);
}

CRGBf CTarnMaterial::DiffuseEval(const EvalLocation* where) const {
  return LightingEval(DiffuseClr(), DiffuseSlr(), where);
}

CRGBf CTarnMaterial::SpecularEval(const EvalLocation* where) const {
  return LightingEval(SpecularClr(), SpecularSlr(), where);
}

CRGBf CTarnMaterial::EmissionEval(const EvalLocation* where) const {
  return LightingEval(EmissionClr(), EmissionSlr(), where);
}

float CTarnMaterial::SpecularBetaEval(const EvalLocation* where) const {
  // Without a spec the exponent is 0.
  return specularBeta_ ? specularBeta_->Eval(where).value : 0.0f;
}

CRGBf CTarnMaterial::FilterEval(const EvalLocation* where) const {
  // White stands for no filtering, so a material without a filter spec starts from 1 in each
  // component.
  CRGBf f(1.0f, 1.0f, 1.0f);
  if (filter_) f = filter_->Eval(where);
  if (filterAtten_) {
    const float a = filterAtten_->Eval(where).value;
    // The attenuation scales the distance of the filter from white. With a component of 0.4, an
    // attenuation of 0 gives 1, 0.5 gives 1 - 0.6 x 0.5 = 0.7, and 1 gives 0.4 back. At 2 the sum
    // would be -0.2, which the clamp turns into 0.
    f = TarnClampUnit(CRGBf(1.0f - (1.0f - f.r) * a, 1.0f - (1.0f - f.g) * a, 1.0f - (1.0f - f.b) * a));
  }
  return f;
}

// ---------------------------------------------------------------------------
// Copies

void CTarnMaterial::Copy(const CTarnMaterial& src, DWORD flags) {
  // Every selected part goes through its setter, so clamps apply and specs are cloned rather than
  // shared; parts whose bit is clear keep their value. If a clone throws, the parts copied before
  // it stay changed.
  if (flags & kCopyName) Name(src.Name());
  if (flags & kCopyFaceColor) FaceColor(src.FaceColor());
  if (flags & kCopyFaceStyle) FaceStyle(src.FaceStyle());
  if (flags & kCopyLineColor) LineColor(src.LineColor());
  if (flags & kCopyLineStyle) LineStyle(src.LineStyle());
  if (flags & kCopyLineWidth) LineWidth(src.LineWidth());
  if (flags & kCopyPointColor) PointColor(src.PointColor());
  if (flags & kCopyPointSize) PointSize(src.PointSize());
  // The static type of the source's getter selects the overload, colour here and factor in the
  // next line.
  if (flags & kCopyAmbientClr) Ambient(src.AmbientClr());
  if (flags & kCopyAmbientSlr) Ambient(src.AmbientSlr());
  if (flags & kCopyDiffuseClr) Diffuse(src.DiffuseClr());
  if (flags & kCopyDiffuseSlr) Diffuse(src.DiffuseSlr());
  if (flags & kCopySpecularClr) Specular(src.SpecularClr());
  if (flags & kCopySpecularSlr) Specular(src.SpecularSlr());
  if (flags & kCopySpecularBeta) SpecularBeta(src.SpecularBeta());
  if (flags & kCopyEditFlags) EditFlags(src.EditFlags());
  if (flags & kCopyFilter) Filter(src.Filter());
  if (flags & kCopyFilterAtten) FilterAtten(src.FilterAtten());
  if (flags & kCopyIndexOfRef) IndexOfRef(src.IndexOfRef());
  if (flags & kCopyCoeffOfExt) CoeffOfExt(src.CoeffOfExt());
  if (flags & kCopyPseudoTrans) PseudoTrans(src.PseudoTrans());
  if (flags & kCopyIsTransparent) IsTransparent(src.IsTransparent());
}

CTarnObj* CTarnMaterial::Clone() const {
  // Creates a plain CTarnMaterial, so a derived class needs its own Clone to keep its type. The
  // unique_ptr frees the copy if Copy throws.
  auto copy = plat::Allocate([] { return std::make_unique<CTarnMaterial>(); });
  copy->Copy(*this, kCopyAll);
  return copy.release();
}

// ---------------------------------------------------------------------------
// Archive body and object record

void CTarnMaterial::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  CTarnNamedObj::ToArchive(ar);
  // Local copies are needed because the table takes non-const addresses and this method is const.
  PlainFields f{faceStyle_, lineStyle_,     faceColor_,  lineColor_,  pointColor_, lineWidth_,
                pointSize_, isTransparent_, indexOfRef_, coeffOfExt_, pseudoTrans_};
  // These pointers are only lent to the table; the material goes on owning the specs. A spec that
  // is not set goes in as null.
  CTarnObj* specs[kSpecSlots] = {ambientClr_.get(),  ambientSlr_.get(),  diffuseClr_.get(),   diffuseSlr_.get(),
                                 specularClr_.get(), specularSlr_.get(), specularBeta_.get(), emissionClr_.get(),
                                 emissionSlr_.get(), filter_.get(),      filterAtten_.get()};
  CSaveTable::Entry entries[kBodyEntries];
  FillEntries(entries, f, specs);
  ar << CSaveTable(kBodyId, kBodyEntries, entries);
}

void CTarnMaterial::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  tarn::ReadNamedBody(*this, ar, [&] {
    // Starts from the present values, so a field that the read does not touch keeps what the
    // material had.
    PlainFields f{faceStyle_, lineStyle_,     faceColor_,  lineColor_,  pointColor_, lineWidth_,
                  pointSize_, isTransparent_, indexOfRef_, coeffOfExt_, pseudoTrans_};
    // All null before the read, so that a slot still null afterwards marks a spec the record did
    // not supply.
    CTarnObj* specs[kSpecSlots] = {};
    CSaveTable::Entry entries[kBodyEntries];
    FillEntries(entries, f, specs);
    ar >> CSaveTable(kBodyId, kBodyEntries, entries);

    // The record was read whole: from here on nothing can fail.
    faceStyle_ = f.faceStyle;
    lineStyle_ = f.lineStyle;
    faceColor_ = f.faceColor;
    lineColor_ = f.lineColor;
    pointColor_ = f.pointColor;
    lineWidth_ = f.lineWidth;
    pointSize_ = f.pointSize;
    isTransparent_ = f.isTransparent;
    indexOfRef_ = f.indexOfRef;
    coeffOfExt_ = f.coeffOfExt;
    pseudoTrans_ = f.pseudoTrans;
    // For each slot exactly one of the two tables holds an address. The loop below depends on it:
    // where colorSlots has null, it uses scalarSlots without a further test.
    std::unique_ptr<CTarnColorSpec>* colorSlots[kSpecSlots] = {&ambientClr_,  nullptr,  &diffuseClr_, nullptr,
                                                               &specularClr_, nullptr,  nullptr,      &emissionClr_,
                                                               nullptr,       &filter_, nullptr};
    std::unique_ptr<CTarnScalarSpec>* scalarSlots[kSpecSlots] = {
        nullptr,        &ambientSlr_, nullptr,       &diffuseSlr_, nullptr,      &specularSlr_,
        &specularBeta_, nullptr,      &emissionSlr_, nullptr,      &filterAtten_};
    for (int i = 0; i < kSpecSlots; ++i) {
      if (!specs[i]) continue;  // absent: the material keeps its spec
      if (colorSlots[i]) {
        // Ownership of the read object passes to AdoptRead. An empty result leaves the old spec in
        // place, just as an absent entry does; otherwise the move destroys the old one.
        if (auto spec = tarn::AdoptRead<CTarnColorSpec>(specs[i])) *colorSlots[i] = std::move(spec);
      } else {
        if (auto spec = tarn::AdoptRead<CTarnScalarSpec>(specs[i])) *scalarSlots[i] = std::move(spec);
      }
    }
  });
}

void CTarnMaterial::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 1)) return;
  // A class outside the library list also writes a plain material with its copied values, so the
  // record carries a form that needs only CTarnMaterial.
  CTarnMaterial fallback;
  fallback.Copy(*this, kCopyAll);
  TWriteFallback(ar, fallback);
}

CTarnMaterial* CTarnMaterial::TReadObj(CArchive& ar) {
  // Unchecked like the cast of the colour specs: it relies on the base class named in kFamily.
  return static_cast<CTarnMaterial*>(TarnReadObjRecord(ar, kFamily));
}

