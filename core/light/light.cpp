// CTarnLight: defaults, setters, evaluation, copies by mask, the archive body
// and the object record with its fallback.
#include "tarn/light.h"

#include "scene_io.h"
#include "tarn/save_tbl.h"

// Keeps a light's properties and moves them between setters, copies and archives. Assignment,
// Clone and the fallback record all go through Copy, whose setters clone the specs, so each light
// owns its own. Both archive directions build their table with FillEntries and so agree on codes
// and order. Reading fills local variables first and changes the light's fields only when the
// whole table has arrived.
IMPLEMENT_SERIAL(CTarnLight, CTarnNamedObj, 1)

namespace {

const COleObjectFactory g_factory(CLSID_TarnLight, RUNTIME_CLASS(CTarnLight), FALSE, CTarnLight::kProgId);

// This table and kLibraryClasses list the same classes. Adding one means extending both, together
// with the count of 1 in kFamily and the one passed in TWriteObj.
const GUID* const kLibraryGuids[] = {&CLSID_TarnLight};
const CTarnFamily::LibraryClass kLibraryClasses[] = {{&CLSID_TarnLight, tarn::CreateLibraryObject<CTarnLight>}};
const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnLight), kLibraryClasses, 1};

template <class Spec, class... Args>
std::unique_ptr<Spec> NewSpec(Args... args) {
  return plat::Allocate([&] { return std::make_unique<Spec>(args...); });
}

CRGBf ColorOf(const CTarnColorSpec* spec, const EvalLocation* where) {
  // A missing spec is a normal state and gives a default CRGBf, so callers need no null test.
  return spec ? CRGBf(spec->Eval(where)) : CRGBf();
}

static_assert(sizeof(CAngle) == 4, "an angle entry holds the 4 bytes of the angle");

// The plain fields of the body, as the record holds them.
struct PlainFields {
  // The order matters: ToArchive and FromArchive fill this struct by position, and two floats
  // exchanged here would still compile.
  WORD type;
  CAngle spotCutoff;
  CAngle spotFade;
  float spotExp;
  float dimmer;
  float linearAtten;
  float quadraticAtten;
};

// The three color specs come first, from 0, because FromArchive uses these values as indexes into
// its array of color slots. kSpecSlots is the count and must stay last.
enum SpecSlot { kReflection, kIntensity, kLuminIntens, kArea, kSpecSlots };
constexpr int kBodyEntries = 11;

// The entries hold addresses inside `f` and `specs`, not values, so both must live until the table
// has been written or read.
void FillEntries(CSaveTable::Entry (&entries)[kBodyEntries], PlainFields& f, CTarnObj* (&specs)[kSpecSlots]) {
  // The addresses carry no type into the table, so the kind in each SaveCode must agree with the
  // variable beside it. The codes number the entries from 1 to 11.
  const CSaveTable::Entry all[kBodyEntries] = {{SaveCode(kKindWord, 1), &f.type},
                                               {SaveCode(kKindColorSpec, 2), &specs[kReflection]},
                                               {SaveCode(kKindColorSpec, 3), &specs[kIntensity]},
                                               {SaveCode(kKindColorSpec, 4), &specs[kLuminIntens]},
                                               {SaveCode(kKindScalarSpec, 5), &specs[kArea]},
                                               {SaveCode(kKindAngle, 6), &f.spotCutoff},
                                               {SaveCode(kKindAngle, 7), &f.spotFade},
                                               {SaveCode(kKindFloat, 8), &f.spotExp},
                                               {SaveCode(kKindFloat, 9), &f.dimmer},
                                               {SaveCode(kKindFloat, 10), &f.linearAtten},
                                               {SaveCode(kKindFloat, 11), &f.quadraticAtten}};
  // Built-in arrays cannot be assigned as a whole, hence the copy entry by entry.
  for (int i = 0; i < kBodyEntries; ++i) entries[i] = all[i];
}

}  // namespace

// The white intensity also serves as the fallback in reading: a new light whose record has no
// intensity entry stays white.
CTarnLight::CTarnLight() : intensity_(NewSpec<CTarnColorConst>(1.0f, 1.0f, 1.0f)) {}

CTarnLight::~CTarnLight() = default;

CTarnLight& CTarnLight::operator=(const CTarnLight& other) {
  Copy(other, kCopyAll);
  return *this;
}

// Spec setters: a clone is made before the old spec goes, so a light may be
// given its own spec.
void CTarnLight::Reflection(const CRGBf& c) { reflection_ = NewSpec<CTarnColorConst>(c); }
void CTarnLight::Reflection(const CTarnColorSpec* spec) { reflection_ = tarn::CloneAs(spec); }
void CTarnLight::Intensity(const CRGBf& c) { intensity_ = NewSpec<CTarnColorConst>(c); }
void CTarnLight::Intensity(const CTarnColorSpec* spec) { intensity_ = tarn::CloneAs(spec); }
void CTarnLight::LuminIntens(const CRGBf& c) { luminIntens_ = NewSpec<CTarnColorConst>(c); }
void CTarnLight::LuminIntens(const CTarnColorSpec* spec) { luminIntens_ = tarn::CloneAs(spec); }
void CTarnLight::Area(float area) { area_ = NewSpec<CTarnScalarConst>(area); }
void CTarnLight::Area(const CTarnScalarSpec* spec) { area_ = tarn::CloneAs(spec); }

CRGBf CTarnLight::IntensityEval(const EvalLocation* where) const { return ColorOf(Intensity(), where); }

CRGBf CTarnLight::LuminIntensEval(const EvalLocation* where) const { return ColorOf(LuminIntens(), where); }

float CTarnLight::AreaEval(const EvalLocation* where) const { return area_ ? area_->Eval(where).value : 0.0f; }

CRGBf CTarnLight::ReflectionEval(const CLine3f*, float*) const { return CRGBf(); }

// Each flag carries one property, and properties without their flag keep their value. The setters
// run one after another, so if cloning a spec throws, those copied before it have already changed.
void CTarnLight::Copy(const CTarnLight& src, DWORD flags) {
  if (flags & kCopyName) Name(src.Name());
  if (flags & kCopyType) Type(src.Type());
  if (flags & kCopyReflection) Reflection(src.Reflection());
  if (flags & kCopyIntensity) Intensity(src.Intensity());
  if (flags & kCopySpotCutoff) SpotCutoff(src.SpotCutoff());
  if (flags & kCopySpotFade) SpotFade(src.SpotFade());
  if (flags & kCopySpotExp) SpotExp(src.SpotExp());
  if (flags & kCopyDimmer) Dimmer(src.Dimmer());
  if (flags & kCopyLinearAtten) LinearAtten(src.LinearAtten());
  if (flags & kCopyQuadraticAtten) QuadraticAtten(src.QuadraticAtten());
  if (flags & kCopyEditFlags) EditFlags(src.EditFlags());
  if (flags & kCopyLuminIntens) LuminIntens(src.LuminIntens());
  if (flags & kCopyArea) Area(src.Area());
}

CTarnObj* CTarnLight::Clone() const {
  // The unique_ptr holds the new light until the copy is complete, so an exception in Copy deletes
  // it. After release the caller owns the result.
  auto copy = plat::Allocate([] { return std::make_unique<CTarnLight>(); });
  copy->Copy(*this, kCopyAll);
  return copy.release();
}

void CTarnLight::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  CTarnNamedObj::ToArchive(ar);
  PlainFields f{type_, spotCutoff_, spotFade_, spotExp_, dimmer_, linearAtten_, quadraticAtten_};
  // The table only borrows these pointers; the light still owns its specs. Their order is that of
  // SpecSlot, and an absent spec goes in as null.
  CTarnObj* specs[kSpecSlots] = {reflection_.get(), intensity_.get(), luminIntens_.get(), area_.get()};
  CSaveTable::Entry entries[kBodyEntries];
  FillEntries(entries, f, specs);
  ar << CSaveTable(kBodyId, kBodyEntries, entries);
}

void CTarnLight::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  tarn::ReadNamedBody(*this, ar, [&] {
    // Starts from the light's present values, so a field that the read does not fill keeps its
    // value when it is assigned back below.
    PlainFields f{type_, spotCutoff_, spotFade_, spotExp_, dimmer_, linearAtten_, quadraticAtten_};
    CTarnObj* specs[kSpecSlots] = {};
    CSaveTable::Entry entries[kBodyEntries];
    FillEntries(entries, f, specs);
    // Fills `f` and `specs` through the addresses in `entries`. If this throws, none of the
    // assignments below has been made.
    ar >> CSaveTable(kBodyId, kBodyEntries, entries);

    // The record was read whole: from here on nothing can fail.
    type_ = f.type;
    spotCutoff_ = f.spotCutoff;
    spotFade_ = f.spotFade;
    spotExp_ = f.spotExp;
    dimmer_ = f.dimmer;
    linearAtten_ = f.linearAtten;
    quadraticAtten_ = f.quadraticAtten;
    std::unique_ptr<CTarnColorSpec>* colorSlots[] = {&reflection_, &intensity_, &luminIntens_};
    for (int i = kReflection; i <= kLuminIntens; ++i) {
      if (!specs[i]) continue;  // absent: the light keeps its spec
      if (auto spec = tarn::AdoptRead<CTarnColorSpec>(specs[i])) *colorSlots[i] = std::move(spec);
    }
    if (specs[kArea]) {
      // An empty result from AdoptRead leaves the present area spec in place, as with the colors
      // above.
      if (auto spec = tarn::AdoptRead<CTarnScalarSpec>(specs[kArea])) area_ = std::move(spec);
    }
  });
}

void CTarnLight::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  // A light with the guid of CTarnLight itself needs no fallback. One with another guid is
  // followed by a plain CTarnLight that holds the properties known to Copy.
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 1)) return;
  CTarnLight fallback;
  fallback.Copy(*this, kCopyAll);
  TWriteFallback(ar, fallback);
}

// The cast relies on kFamily, which names CTarnLight as the class of the family.
CTarnLight* CTarnLight::TReadObj(CArchive& ar) { return static_cast<CTarnLight*>(TarnReadObjRecord(ar, kFamily)); }
