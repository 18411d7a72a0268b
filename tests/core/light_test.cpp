// Lights: defaults, setters, evaluation, copies by mask, the archive body,
// the fallback record of an application subclass, and damaged records.
#include "tarn/light.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "archive_bytes.h"

namespace {

using tarn_test::Bytes;
using tarn_test::Reading;
using tarn_test::Record;

// A missing spec becomes "none" and not a black color, so comparisons can tell the two apart
// although evaluating the light gives black in both cases.
std::string Text(const CTarnColorSpec* spec) {
  if (!spec) return "none";
  const CRGBAf c = spec->Eval(nullptr);
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g %g %g %g)", c.r, c.g, c.b, c.a);
  return buf;
}

std::string Text(const CTarnScalarSpec* spec) {
  if (!spec) return "none";
  return std::to_string(spec->Eval(nullptr).value) + " " + std::to_string(spec->Eval(nullptr).alpha);
}

std::string Text(float v) { return std::to_string(v); }
std::string Text(const CAngle& a) { return std::to_string(a.Get(CAngle::degrees)); }

// Every property of a light as text, in a fixed order.
enum Property {
  kName,
  kType,
  kReflection,
  kIntensity,
  kSpotCutoff,
  kSpotFade,
  kSpotExp,
  kDimmer,
  kLinearAtten,
  kQuadraticAtten,
  kEditFlags,
  kLuminIntens,
  kArea,
  kFlags,
  // Must stay last: it sizes the vector in View and ends the loop over all properties. The other
  // entries are the indexes into that vector.
  kPropertyCount
};

// Turns a light into a list of texts that can be compared as a whole, so a test also notices
// changes in properties it did not mean to touch. A new property needs an entry in the enum and a
// line here, and a value in MakeDistinct.
std::vector<std::string> View(const CTarnLight& l) {
  std::vector<std::string> v(kPropertyCount);
  v[kName] = l.Name() ? plat::WideToUtf8(l.Name()) : "unnamed";
  v[kType] = std::to_string(l.Type());
  v[kReflection] = Text(l.Reflection());
  v[kIntensity] = Text(l.Intensity());
  v[kSpotCutoff] = Text(l.SpotCutoff());
  v[kSpotFade] = Text(l.SpotFade());
  v[kSpotExp] = Text(l.SpotExp());
  v[kDimmer] = Text(l.Dimmer());
  v[kLinearAtten] = Text(l.LinearAtten());
  v[kQuadraticAtten] = Text(l.QuadraticAtten());
  v[kEditFlags] = std::to_string(l.EditFlags());
  v[kLuminIntens] = Text(l.LuminIntens());
  v[kArea] = Text(l.Area());
  v[kFlags] = std::to_string(l.Flags());
  return v;
}

// Each value has to differ from the default, or a copy that skipped the property would look
// correct. For example the spot exponent is 2 where a new light has 1. The copy test checks this
// before it relies on it.
void MakeDistinct(CTarnLight& l) {
  l.Name(L"key light");
  l.Type(CTarnLight::kSpot);
  l.Reflection(CRGBf(0.1f, 0.1f, 0.1f));
  l.Intensity(CRGBf(1.0f, 0.5f, 0.25f));
  l.SpotCutoff(CAngle(CAngle::degrees, 30.0f));
  l.SpotFade(CAngle(CAngle::degrees, 5.0f));
  l.SpotExp(2.0f);
  l.Dimmer(0.75f);
  l.LinearAtten(0.1f);
  l.QuadraticAtten(0.01f);
  l.EditFlags(0x0005);
  l.LuminIntens(CRGBf(0.3f, 0.3f, 0.3f));
  l.Area(2.0f);
  l.Flags(0xABCD);
}

TEST(Light, Defaults) {
  const CTarnLight l;
  EXPECT_EQ(l.Type(), CTarnLight::kDirectional);
  EXPECT_EQ(l.IntensityEval(nullptr), CRGBf(1, 1, 1));
  ASSERT_NE(l.Intensity(), nullptr);
  EXPECT_EQ(l.Intensity()->Eval(nullptr), CRGBAf(1, 1, 1, 1));
  // With an argument, LuminIntens evaluates and gives black when there is no spec; without one it
  // returns the spec pointer itself, null here.
  EXPECT_EQ(l.LuminIntens(nullptr), CRGBf());
  EXPECT_EQ(l.LuminIntensEval(nullptr), CRGBf());
  EXPECT_EQ(l.AreaEval(nullptr), 0.0f);
  EXPECT_EQ(l.Reflection(), nullptr);
  EXPECT_EQ(l.LuminIntens(), nullptr);
  EXPECT_EQ(l.Area(), nullptr);
  EXPECT_EQ(l.SpotCutoff(), CAngle(CAngle::degrees, 90.0f));
  EXPECT_EQ(l.SpotFade(), CAngle());
  EXPECT_EQ(l.SpotExp(), 1.0f);
  EXPECT_EQ(l.Dimmer(), 1.0f);
  EXPECT_EQ(l.LinearAtten(), 0.0f);
  EXPECT_EQ(l.QuadraticAtten(), 0.0f);
  CLine3f ray;
  float t = 5;
  // Without a reflection spec the result is black and the passed distance stays at 5, so a caller
  // may keep using its own value.
  EXPECT_EQ(l.ReflectionEval(&ray, &t), CRGBf());
  EXPECT_EQ(t, 5);
}

TEST(Light, SettersStoreWithoutRangeChecks) {
  CTarnLight l;
  l.Dimmer(2.5f);
  EXPECT_EQ(l.Dimmer(), 2.5f);
  l.SpotExp(-4);
  EXPECT_EQ(l.SpotExp(), -4.0f);
  l.Type(3);
  EXPECT_EQ(l.Type(), 3);
  l.Intensity(CRGBf(2, -1, 0.5f));
  EXPECT_EQ(l.IntensityEval(nullptr), CRGBf(2, -1, 0.5f));
  l.LuminIntens(CRGBf(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(l.LuminIntensEval(nullptr), CRGBf(0.5f, 0.5f, 0.5f));
  l.Area(3.0f);
  EXPECT_EQ(l.AreaEval(nullptr), 3.0f);
  // The cast picks the pointer overload. Null removes the spec, after which the intensity
  // evaluates to black and not to the default white.
  l.Intensity(static_cast<const CTarnColorSpec*>(nullptr));
  EXPECT_EQ(l.IntensityEval(nullptr), CRGBf());

  CTarnColorConst given(0.2f, 0.3f, 0.4f);
  l.Intensity(&given);
  // The setter stores its own copy, so changing `given` afterwards has no effect on the light, and
  // the light does not depend on the lifetime of the local object.
  EXPECT_NE(l.Intensity(), &given);
  given.Value(CRGBAf());
  EXPECT_EQ(l.IntensityEval(nullptr), CRGBf(0.2f, 0.3f, 0.4f));
  // The argument is the object about to be replaced. The setter must not release it before taking
  // the copy, or it would read a destroyed spec.
  l.Intensity(l.Intensity());  // its own spec
  EXPECT_EQ(l.IntensityEval(nullptr), CRGBf(0.2f, 0.3f, 0.4f));
}

TEST(Light, CopyTakesExactlyTheMaskedProperties) {
  // Pairs each mask bit with the one property it copies. The bits do not follow the order of the
  // enum, so the pairing is written out. kFlags has no row, as no bit copies it.
  const struct {
    DWORD bit;
    Property property;
  } bits[] = {
      {0x0002, kName},        {0x0001, kType},           {0x0004, kReflection}, {0x0008, kIntensity},
      {0x0010, kSpotCutoff},  {0x0020, kSpotFade},       {0x0040, kSpotExp},    {0x0800, kDimmer},
      {0x0080, kLinearAtten}, {0x1000, kQuadraticAtten}, {0x2000, kEditFlags},  {0x4000, kLuminIntens},
      {0x8000, kArea},
  };
  CTarnLight src;
  MakeDistinct(src);
  const auto from = View(src);
  const auto untouched = View(CTarnLight());
  // A property equal in both lights would make the checks below pass without proving anything, so
  // the test stops here.
  for (int p = 0; p < kPropertyCount; ++p) ASSERT_NE(from[p], untouched[p]) << "property " << p;
  for (const auto& b : bits) {
    CTarnLight l;
    l.Copy(src, b.bit);
    // Expects a default light with exactly one property replaced. This catches both a bit that
    // copies nothing and a bit that copies too much.
    auto expected = untouched;
    expected[b.property] = from[b.property];
    EXPECT_EQ(View(l), expected) << std::hex << b.bit;
  }

  // Everything but the name and EditFlags.
  CTarnLight most;
  // All bits except 0x2000 (edit flags) and 0x0002 (name). Flags stay at their default even with
  // the other bits set.
  most.Copy(src, 0xFFFFDFFD);
  auto expected = from;
  expected[kName] = untouched[kName];
  expected[kEditFlags] = untouched[kEditFlags];
  expected[kFlags] = untouched[kFlags];
  EXPECT_EQ(View(most), expected);

  // Assignment and Clone: everything but Flags.
  expected = from;
  expected[kFlags] = untouched[kFlags];
  CTarnLight assigned;
  assigned = src;
  EXPECT_EQ(View(assigned), expected);
  // Clone returns an object that the caller owns, hence the unique_ptr; the runtime class is
  // checked before the cast below.
  std::unique_ptr<CTarnObj> clone(src.Clone());
  ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CTarnLight)));
  EXPECT_EQ(View(static_cast<CTarnLight&>(*clone)), expected);
  CTarnLight& alias = assigned;
  // Assignment to itself must keep every value, including the owned specs that are replaced during
  // a copy.
  assigned = alias;
  EXPECT_EQ(View(assigned), expected);
}

TEST(Light, ArchiveRoundTripIsBitForBit) {
  CTarnLight l;
  MakeDistinct(l);
  const Bytes bytes = Record(l);
  Reading r(bytes);
  std::unique_ptr<CTarnLight> read(CTarnLight::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  // The reader must stop exactly at the end of the record, or whatever follows in an archive would
  // be read from the wrong place.
  EXPECT_EQ(r.ar.Tell(), bytes.size());
  auto expected = View(l);
  expected[kFlags] = "0";      // not stored
  expected[kEditFlags] = "0";  // not stored
  EXPECT_EQ(View(*read), expected);
  // The new light has an identity of its own but remembers the stored one, through which
  // references in the archive find it.
  EXPECT_EQ(read->ResolveID(), l.Identity());
  // Written again, the same bytes apart from the identity in the name part.
  Bytes again = Record(*read);
  ASSERT_EQ(again.size(), bytes.size());
  // The offset depends on the name, which takes 12 bytes for each character and its terminator.
  // "key light" has 9 characters, so 12 * 10 = 120, and the identity is at 20 + 12 + 2 + 2 + 120 +
  // 2 = 158.
  const std::size_t identityAt = 20 + 12 + 2 + 2 + 12 * (std::wcslen(l.Name()) + 1) + 2;
  EXPECT_EQ(tarn_test::DwordAt(again, identityAt), read->Identity());
  // The identity is the only part that may differ. Putting the original one in its place allows a
  // comparison of all remaining bytes.
  std::memcpy(&again[identityAt], &bytes[identityAt], 4);
  EXPECT_EQ(again, bytes);
  // The body's record.
  const DWORD nameEnd = tarn_test::DwordAt(bytes, 28);
  EXPECT_EQ(tarn_test::DwordAt(bytes, nameEnd + 4), 0x80000407u);
}

TEST(Light, AbsentIntensityKeepsTheDefaultWhite) {
  CTarnLight dark;
  // A missing spec is not restored as missing: the reader leaves the white that the constructor
  // set. A light that evaluated to black before saving is therefore white after loading.
  dark.Intensity(static_cast<const CTarnColorSpec*>(nullptr));
  const Bytes bytes = Record(dark);
  Reading r(bytes);
  std::unique_ptr<CTarnLight> read(CTarnLight::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->IntensityEval(nullptr), CRGBf(1, 1, 1));
}

// Stands for a light class of an application: it writes its records under its own GUID. Clone is
// overridden too, so that a copy keeps the derived type.
class AppLight : public CTarnLight {
 public:
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
  CTarnObj* Clone() const override {
    auto* copy = new AppLight;
    copy->Copy(*this, kCopyAll);
    return copy;
  }
};

TEST(Light, ApplicationSubclassIsReadAsItsFallback) {
  AppLight app;
  MakeDistinct(app);
  const Bytes bytes = Record(app);
  // The first record stores its end at offset 16. The second record starts there and carries the
  // id of the plain light, which is what a reader without the application class uses.
  const DWORD firstEnd = tarn_test::DwordAt(bytes, 16);
  ASSERT_LT(firstEnd, bytes.size());
  EXPECT_TRUE(tarn_test::SameGuid(&bytes[firstEnd], CLSID_TarnLight));
  Reading r(bytes);
  std::unique_ptr<CTarnLight> read(CTarnLight::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CTarnLight));
  // Both records have to be consumed, the application's own and the fallback, so that the next
  // object is read from the right position.
  EXPECT_EQ(r.ar.Tell(), bytes.size());
  EXPECT_EQ(read->ResolveID(), app.Identity());  // references resolve to the light itself
  auto expected = View(app);
  expected[kFlags] = "0";
  expected[kEditFlags] = "0";
  EXPECT_EQ(View(*read), expected);
}

TEST(Light, DamagedBodyLeavesTheLightAsItWas) {
  CTarnLight written;
  MakeDistinct(written);
  const Bytes body = tarn_test::Write([&](CArchive& ar) { written.ToArchive(ar); });
  // Cuts the body early, in the middle and one byte before its end. The last case matters most:
  // almost everything has been read by then, and still nothing may have reached the light.
  for (std::size_t keep : {std::size_t{30}, body.size() / 2, body.size() - 1}) {
    Bytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(keep));
    CTarnLight target;
    target.Name(L"kept");
    const auto before = View(target);
    Reading r(cut);
    EXPECT_ANY_THROW(target.FromArchive(r.ar)) << keep;
    EXPECT_EQ(View(target), before) << keep;
    // After the failure the archive is back where reading began, so the caller can decide how to
    // go on from there.
    EXPECT_EQ(r.ar.Tell(), 0u);
  }
}

TEST(Light, WrongDirectionIsACallerError) {
  plat::AssertCapture cap;
  CMemFile file;
  // Declared after the file, so the archive is destroyed first and can still write to the file it
  // points to.
  CArchive store(&file, CArchive::store);
  CTarnLight l;
  // Reading from an archive opened for storing gives one assertion report and then an exception;
  // the capture has to exist before this call to collect the report.
  EXPECT_THROW(l.FromArchive(store), CArchiveException);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "light");
}

}  // namespace
