// Materials: defaults, clamping setters, evaluation of the lighting
// properties, copies by mask, the archive body, the fallback record of an
// application subclass, and damaged records.
#include "tarn/material.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "tarn/save_tbl.h"

namespace {

using tarn_test::Bytes;
using tarn_test::Reading;
using tarn_test::Record;

std::string Text(const CRGBf& c) {
  // %g keeps six significant digits and drops trailing zeros, so colours that differ by less than
  // that give the same text.
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g %g %g)", c.r, c.g, c.b);
  return buf;
}

// Six decimals, so the text hides differences well below a millionth.
std::string Text(float v) { return std::to_string(v); }

std::string Text(const CTarnColorSpec* spec) {
  // An absent spec has a text of its own, so the comparisons can tell it from a black one.
  if (!spec) return "none";
  const CRGBAf c = spec->Eval(nullptr);
  // The alpha is part of the text, so a copy that lost it would be noticed.
  return Text(CRGBf(c)) + " " + Text(c.a);
}

std::string Text(const CTarnScalarSpec* spec) {
  if (!spec) return "none";
  const FloatAlpha v = spec->Eval(nullptr);
  return Text(v.value) + " " + Text(v.alpha);
}

// Every property of a material as text, in a fixed order.
enum Property {
  // The values are indices into the vector made by View, not the mask bits of Copy. The count has
  // to stay last, because it gives the vector its size.
  kName,
  kFaceColor,
  kFaceStyle,
  kLineColor,
  kLineStyle,
  kLineWidth,
  kPointColor,
  kPointSize,
  kAmbClr,
  kAmbSlr,
  kDifClr,
  kDifSlr,
  kSpcClr,
  kSpcSlr,
  kSpcBeta,
  kEditFlags,
  kFilter,
  kFilterAtten,
  kIndexOfRef,
  kCoeffOfExt,
  kPseudoTrans,
  kTransparent,
  kEmsClr,
  kEmsSlr,
  kFlags,
  kPropertyCount
};

std::vector<std::string> View(const CTarnMaterial& m) {
  // A property added to the enum but not filled in below stays an empty string for any material.
  // The check in the copy test that all properties differ then fails, so the gap does not go
  // unnoticed.
  std::vector<std::string> v(kPropertyCount);
  // Streams and std::string comparisons need narrow text, and a null name must not reach the
  // conversion.
  v[kName] = m.Name() ? plat::WideToUtf8(m.Name()) : "unnamed";
  v[kFaceColor] = Text(m.FaceColor());
  v[kFaceStyle] = std::to_string(m.FaceStyle());
  v[kLineColor] = Text(m.LineColor());
  v[kLineStyle] = std::to_string(m.LineStyle());
  v[kLineWidth] = Text(m.LineWidth());
  v[kPointColor] = Text(m.PointColor());
  v[kPointSize] = Text(m.PointSize());
  v[kAmbClr] = Text(m.AmbientClr());
  v[kAmbSlr] = Text(m.AmbientSlr());
  v[kDifClr] = Text(m.DiffuseClr());
  v[kDifSlr] = Text(m.DiffuseSlr());
  v[kSpcClr] = Text(m.SpecularClr());
  v[kSpcSlr] = Text(m.SpecularSlr());
  v[kSpcBeta] = Text(m.SpecularBeta());
  v[kEditFlags] = std::to_string(m.EditFlags());
  v[kFilter] = Text(m.Filter());
  v[kFilterAtten] = Text(m.FilterAtten());
  v[kIndexOfRef] = Text(m.IndexOfRef());
  v[kCoeffOfExt] = Text(m.CoeffOfExt());
  v[kPseudoTrans] = Text(m.PseudoTrans());
  v[kTransparent] = std::to_string(m.IsTransparent());
  v[kEmsClr] = Text(m.EmissionClr());
  v[kEmsSlr] = Text(m.EmissionSlr());
  v[kFlags] = std::to_string(m.Flags());
  return v;
}

// A material with every property away from its default.
void MakeDistinct(CTarnMaterial& m) {
  // Two characters outside ASCII, one of them beyond Latin-1, so a name narrowed on the way to or
  // from an archive would not compare equal.
  m.Name(L"brass \u00e9\u4e2d");
  m.FaceColor(CRGBf(0.1f, 0.2f, 0.3f));
  m.FaceStyle(0x00F3);
  m.LineColor(CRGBf(0.4f, 0.5f, 0.6f));
  m.LineStyle(0x0003);
  m.LineWidth(2.5f);
  m.PointColor(CRGBf(0.7f, 0.8f, 0.9f));
  m.PointSize(4.0f);
  m.Ambient(CRGBf(0.9f, 0.8f, 0.7f));
  // The argument type picks the property: a colour sets the colour spec, a float the factor. Both
  // calls are needed to move the pair away from its defaults.
  m.Ambient(0.1f);
  m.Diffuse(CRGBf(0.6f, 0.5f, 0.4f));
  m.Diffuse(0.2f);
  m.Specular(CRGBf(0.3f, 0.2f, 0.1f));
  m.Specular(0.3f);
  m.SpecularBeta(12.0f);
  m.EditFlags(0x0003);
  m.Filter(CRGBf(0.2f, 0.4f, 0.6f));
  // This and the other limited values lie inside the ranges the setters clamp to, so View shows
  // them as given here.
  m.FilterAtten(0.5f);
  m.IndexOfRef(1.5f);
  m.CoeffOfExt(7.0f);
  m.PseudoTrans(0.5f);
  m.IsTransparent(TRUE);
  m.Emission(CRGBf(1.0f, 0.0f, 0.0f));
  m.Emission(2.0f);
  m.Flags(0x1234);
}

TEST(Material, Defaults) {
  const CTarnMaterial m;
  EXPECT_EQ(m.FaceStyle(), 0x0030);
  EXPECT_EQ(m.LineStyle(), 0);
  EXPECT_EQ(m.FaceColor(), CRGBf(0.75f, 0.75f, 0.75f));
  EXPECT_EQ(m.LineColor(), CRGBf());
  EXPECT_EQ(m.PointColor(), CRGBf());
  EXPECT_EQ(m.LineWidth(), 1.0f);
  EXPECT_EQ(m.PointSize(), 1.0f);
  EXPECT_FALSE(m.IsTransparent());
  EXPECT_EQ(m.IndexOfRef(), 1.0f);
  EXPECT_EQ(m.CoeffOfExt(), 0.0f);
  EXPECT_EQ(m.PseudoTrans(), 1.0f);
  EXPECT_EQ(m.Name(), nullptr);
  EXPECT_EQ(m.EmissionClr(), nullptr);
  EXPECT_EQ(m.EmissionSlr(), nullptr);
  EXPECT_EQ(m.Filter(), nullptr);
  EXPECT_EQ(m.FilterAtten(), nullptr);
  ASSERT_NE(m.AmbientClr(), nullptr);
  EXPECT_EQ(m.AmbientClr()->Eval(nullptr), CRGBAf(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(m.AmbientSlr()->Eval(nullptr), (FloatAlpha{0.625f, 1}));
  EXPECT_EQ(m.SpecularSlr()->Eval(nullptr), (FloatAlpha{0.5f, 1}));

  // Colour times factor: 0.5 * 0.625 = 0.3125. The specular product is 0.5 * 0.5 = 0.25.
  EXPECT_EQ(m.AmbientEval(nullptr), CRGBf(0.3125f, 0.3125f, 0.3125f));
  EXPECT_EQ(m.DiffuseEval(nullptr), CRGBf(0.3125f, 0.3125f, 0.3125f));
  EXPECT_EQ(m.SpecularEval(nullptr), CRGBf(0.25f, 0.25f, 0.25f));
  // Without specs, emission adds nothing and is black, while the filter lets everything through
  // and is white.
  EXPECT_EQ(m.EmissionEval(nullptr), CRGBf());
  EXPECT_EQ(m.SpecularBetaEval(nullptr), 30.0f);
  EXPECT_EQ(m.FilterEval(nullptr), CRGBf(1, 1, 1));
}

TEST(Material, SettersClamp) {
  struct Case {
    const char* what;
    // Setter and getter share one name, so the types of these two members select the overload for
    // each table entry.
    void (CTarnMaterial::*set)(float);
    float (CTarnMaterial::*get)() const;
    float given;
    float stored;
  } cases[] = {
      {"line width below", &CTarnMaterial::LineWidth, &CTarnMaterial::LineWidth, 0.1f, 0.25f},
      {"line width at", &CTarnMaterial::LineWidth, &CTarnMaterial::LineWidth, 0.25f, 0.25f},
      {"line width wide", &CTarnMaterial::LineWidth, &CTarnMaterial::LineWidth, 40.0f, 40.0f},
      {"point size below", &CTarnMaterial::PointSize, &CTarnMaterial::PointSize, -3.0f, 0.25f},
      {"point size", &CTarnMaterial::PointSize, &CTarnMaterial::PointSize, 3.0f, 3.0f},
      {"index below", &CTarnMaterial::IndexOfRef, &CTarnMaterial::IndexOfRef, 0.2f, 0.5f},
      {"index at", &CTarnMaterial::IndexOfRef, &CTarnMaterial::IndexOfRef, 0.5f, 0.5f},
      {"index above", &CTarnMaterial::IndexOfRef, &CTarnMaterial::IndexOfRef, 0.51f, 0.51f},
      {"extinction above", &CTarnMaterial::CoeffOfExt, &CTarnMaterial::CoeffOfExt, 500.0f, 300.0f},
      {"extinction below", &CTarnMaterial::CoeffOfExt, &CTarnMaterial::CoeffOfExt, -1.0f, 0.0f},
      {"extinction inside", &CTarnMaterial::CoeffOfExt, &CTarnMaterial::CoeffOfExt, 299.0f, 299.0f},
      {"pseudo-transparency below", &CTarnMaterial::PseudoTrans, &CTarnMaterial::PseudoTrans, -1.0f, 0.0f},
      {"pseudo-transparency above", &CTarnMaterial::PseudoTrans, &CTarnMaterial::PseudoTrans, 1.5f, 1.0f},
      {"pseudo-transparency inside", &CTarnMaterial::PseudoTrans, &CTarnMaterial::PseudoTrans, 0.3f, 0.3f},
  };
  for (const auto& c : cases) {
    CTarnMaterial m;
    (m.*c.set)(c.given);
    // An exact comparison is right here, since the result is either the given float or the limit
    // itself, with no arithmetic in between.
    EXPECT_EQ((m.*c.get)(), c.stored) << c.what;
  }

  CTarnMaterial m;
  // Each channel is clamped by itself: 1.5 becomes 1, -0.2 becomes 0, and 0.5 stays.
  m.FaceColor(CRGBf(1.5f, -0.2f, 0.5f));
  EXPECT_EQ(m.FaceColor(), CRGBf(1, 0, 0.5f));
  m.LineColor(CRGBf(-1, 2, 1));
  EXPECT_EQ(m.LineColor(), CRGBf(0, 1, 1));
  m.PointColor(CRGBf(0.2f, 9, -9));
  EXPECT_EQ(m.PointColor(), CRGBf(0.2f, 1, 0));
  // The colour setters of the lighting properties keep the colour as given.
  m.Diffuse(CRGBf(2, 0, 0));
  EXPECT_EQ(m.DiffuseClr()->Eval(nullptr), CRGBAf(2, 0, 0, 1));
}

TEST(Material, LightingEvaluation) {
  CTarnMaterial m;
  m.Ambient(CRGBf(0.4f, 0.8f, 1.0f));
  m.Ambient(0.5f);
  // The factor scales each channel: 0.5 * (0.4, 0.8, 1.0).
  EXPECT_EQ(m.AmbientEval(nullptr), CRGBf(0.2f, 0.4f, 0.5f));
  // The cast is needed because a bare nullptr fits the colour overload as well as the factor one.
  m.Ambient(static_cast<const CTarnScalarSpec*>(nullptr));  // no factor: the colour alone
  EXPECT_EQ(m.AmbientEval(nullptr), CRGBf(0.4f, 0.8f, 1.0f));
  m.Diffuse(static_cast<const CTarnColorSpec*>(nullptr));  // no colour: black, whatever the factor
  EXPECT_EQ(m.DiffuseEval(nullptr), CRGBf());
  m.Specular(CRGBf(1, 1, 1));
  m.Specular(3.0f);  // not clamped
  EXPECT_EQ(m.SpecularEval(nullptr), CRGBf(3, 3, 3));
  m.Emission(CRGBf(0.5f, 0, 0));
  // The emission factor was not set, so the colour counts in full.
  EXPECT_EQ(m.EmissionEval(nullptr), CRGBf(0.5f, 0, 0));
  m.SpecularBeta(static_cast<const CTarnScalarSpec*>(nullptr));
  EXPECT_EQ(m.SpecularBetaEval(nullptr), 0.0f);

  // With both specs a channel is 1 - a * (1 - f): for f = 0.2 and a = 0.5 that is 1 - 0.5 * 0.8 =
  // 0.6. Attenuation also clamps the result to 0 to 1, a colour alone is passed on unclamped, and
  // attenuation without a colour leaves white.
  struct FilterCase {
    const char* what;
    bool color;
    CRGBf filter;
    bool atten;
    float a;
    CRGBf expected;
  } filters[] = {
      {"colour and attenuation", true, {0.2f, 0.4f, 0.6f}, true, 0.5f, {0.6f, 0.7f, 0.8f}},
      {"colour alone, unclamped", true, {1.5f, -0.5f, 0.5f}, false, 0, {1.5f, -0.5f, 0.5f}},
      {"attenuation clamps", true, {1.5f, -0.5f, 0.5f}, true, 1.0f, {1.0f, 0.0f, 0.5f}},
      {"attenuation alone", false, {}, true, 0.25f, {1, 1, 1}},
      {"full attenuation", true, {0.2f, 0.4f, 0.6f}, true, 1.0f, {0.2f, 0.4f, 0.6f}},
  };
  for (const auto& c : filters) {
    CTarnMaterial f;
    // What a case does not set stays a null spec, which is different from a black filter or an
    // attenuation of 0.
    if (c.color) f.Filter(c.filter);
    if (c.atten) f.FilterAtten(c.a);
    const CRGBf got = f.FilterEval(nullptr);
    // Compared with a tolerance, as the blend is computed in floats and need not hit the decimal
    // values exactly.
    EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.what;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.what;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.what;
  }
}

TEST(Material, SpecSettersKeepTheirOwnClone) {
  CTarnMaterial m;
  CTarnColorConst given(0.1f, 0.2f, 0.3f);
  m.Ambient(&given);
  ASSERT_NE(m.AmbientClr(), nullptr);
  EXPECT_NE(m.AmbientClr(), &given);
  // Changing the caller's spec afterwards must not reach the material, which holds a clone. It
  // also means that a spec on the stack, like this one, can be passed in.
  given.Value(CRGBAf(1, 1, 1, 1));
  EXPECT_EQ(m.AmbientClr()->Eval(nullptr), CRGBAf(0.1f, 0.2f, 0.3f, 1));

  // A placeholder spec is kept as what it is.
  CTarnColorMapped mapped;
  m.Filter(&mapped);
  ASSERT_NE(m.Filter(), nullptr);
  // The kind is checked, not just the presence: the setter must not turn the mapped spec into a
  // constant.
  EXPECT_TRUE(m.Filter()->IsKindOf(RUNTIME_CLASS(CTarnColorMapped)));

  // A material given its own spec keeps it.
  m.Ambient(m.AmbientClr());
  // The argument was the very object being replaced, so the setter has to secure the new value
  // before it lets go of the old one.
  ASSERT_NE(m.AmbientClr(), nullptr);
  EXPECT_EQ(m.AmbientClr()->Eval(nullptr), CRGBAf(0.1f, 0.2f, 0.3f, 1));
}

TEST(Material, CopyTakesExactlyTheMaskedProperties) {
  const struct {
    DWORD bit;
    Property property;
  } bits[] = {
      {0x80000000, kName},        {0x00000001, kFaceColor},   {0x00000002, kFaceStyle},  {0x00000010, kLineColor},
      {0x00000020, kLineStyle},   {0x00000040, kLineWidth},   {0x00000400, kPointColor}, {0x00000800, kPointSize},
      {0x00001000, kAmbClr},      {0x00002000, kAmbSlr},      {0x00004000, kDifClr},     {0x00008000, kDifSlr},
      {0x00010000, kSpcClr},      {0x00020000, kSpcSlr},      {0x00040000, kSpcBeta},    {0x00080000, kEditFlags},
      {0x00100000, kFilter},      {0x00200000, kFilterAtten}, {0x00400000, kIndexOfRef}, {0x00800000, kCoeffOfExt},
      {0x01000000, kPseudoTrans}, {0x02000000, kTransparent},
  };
  CTarnMaterial src;
  MakeDistinct(src);
  const std::vector<std::string> from = View(src);
  const std::vector<std::string> untouched = View(CTarnMaterial());
  // The test rests on this: a property equal in both materials could not show whether it was
  // copied. The ASSERT stops the test before such a result is trusted.
  for (int p = 0; p < kPropertyCount; ++p) ASSERT_NE(from[p], untouched[p]) << "property " << p;

  DWORD all = 0;
  for (const auto& b : bits) {
    // A new target for each bit, so that nothing copied for an earlier bit is still there.
    CTarnMaterial m;
    m.Copy(src, b.bit);
    // Starting from the default view and replacing one entry checks both ways: the chosen property
    // arrives and the others stay as they were.
    std::vector<std::string> expected = untouched;
    expected[b.property] = from[b.property];
    EXPECT_EQ(View(m), expected) << std::hex << b.bit;
    all |= b.bit;
  }

  // Every bit at once, and assignment: all but the emission specs and Flags.
  std::vector<std::string> expected = from;
  // These three have no mask bit in the table, so a copy leaves the target's own values in place.
  expected[kEmsClr] = untouched[kEmsClr];
  expected[kEmsSlr] = untouched[kEmsSlr];
  expected[kFlags] = untouched[kFlags];
  CTarnMaterial byMask;
  byMask.Copy(src, all);
  EXPECT_EQ(View(byMask), expected);
  CTarnMaterial assigned;
  assigned = src;
  EXPECT_EQ(View(assigned), expected);
  std::unique_ptr<CTarnObj> clone(src.Clone());
  ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CTarnMaterial)));
  EXPECT_EQ(View(static_cast<CTarnMaterial&>(*clone)), expected);
  // A clone starts with no references, so the caller owns it and the unique_ptr may delete it.
  EXPECT_EQ(clone->TarnRefCt(), 0);

  // Bits that select nothing change nothing.
  CTarnMaterial none;
  // The table adds up to 0x83FFFC73, so the mask passed here is 0x7C00038C.
  none.Copy(src, ~all);
  EXPECT_EQ(View(none), untouched);

  // Assignment to itself keeps everything.
  CTarnMaterial self;
  MakeDistinct(self);
  CTarnMaterial& alias = self;
  self = alias;
  // Compared with the full view, emission and Flags included: an assignment that cleared the
  // target before copying would lose them here.
  EXPECT_EQ(View(self), from);
}

// Writes the material's record and reads it back through the family reader.
std::unique_ptr<CTarnMaterial> RoundTrip(const CTarnMaterial& m, Bytes* written = nullptr) {
  const Bytes bytes = Record(m);
  // Handed out before reading, so a caller can look at the bytes even if no material comes back.
  if (written) *written = bytes;
  Reading r(bytes);
  std::unique_ptr<CTarnMaterial> read(CTarnMaterial::TReadObj(r.ar));
  // The reader must stop exactly at the end of the record, or whatever follows it in a real
  // archive would be read from the wrong place.
  EXPECT_EQ(r.ar.Tell(), bytes.size());
  return read;
}

TEST(Material, ArchiveRoundTripIsBitForBit) {
  CTarnMaterial m;
  MakeDistinct(m);
  Bytes bytes;
  auto read = RoundTrip(m, &bytes);
  ASSERT_NE(read, nullptr);
  // Flags and EditFlags are not stored.
  std::vector<std::string> expected = View(m);
  expected[kFlags] = "0";
  expected[kEditFlags] = "0";
  EXPECT_EQ(View(*read), expected);
  // The reader keeps the written identity as ResolveID, while its own Identity is a new one.
  EXPECT_EQ(read->ResolveID(), m.Identity());
  // Written again, the read material gives the same bytes but its own identity.
  Bytes again = Record(*read);
  // The sizes must agree first, since the steps below index both buffers at the same offset.
  ASSERT_EQ(again.size(), bytes.size());
  // The offset moves with the length of the name, at twelve bytes a character with the terminator
  // counted. For this name of eight characters it is 20 + 12 + 2 + 2 + 108 + 2 = 146.
  const std::size_t identityAt = 20 + 12 + 2 + 2 + 12 * (std::wcslen(m.Name()) + 1) + 2;
  EXPECT_EQ(tarn_test::DwordAt(bytes, identityAt), m.Identity());
  EXPECT_EQ(tarn_test::DwordAt(again, identityAt), read->Identity());
  // The four identity bytes are the one expected difference. Once they are made equal the buffers
  // can be compared as a whole.
  std::memcpy(&again[identityAt], &bytes[identityAt], 4);
  EXPECT_EQ(again, bytes);

  // The body's own record follows the name part.
  const DWORD nameEnd = tarn_test::DwordAt(bytes, 20 + 8);
  // The end of the name part is stored as an offset from the start of the buffer, so it can be
  // used directly as the position of the table that follows.
  EXPECT_EQ(tarn_test::DwordAt(bytes, nameEnd), CSaveTable::kMagic);
  EXPECT_EQ(tarn_test::DwordAt(bytes, nameEnd + 4), 0x7cu);
  WORD firstCode = 0;
  // Copied instead of read through a cast pointer, as the position need not be aligned for a WORD.
  std::memcpy(&firstCode, &bytes[nameEnd + 12], 2);
  EXPECT_EQ(firstCode, 0x0201);
}

TEST(Material, AbsentSpecsKeepTheReadersSpecs) {
  // A null ambient colour is stored as absent, so a fresh material keeps its default.
  CTarnMaterial m;
  m.Ambient(static_cast<const CTarnColorSpec*>(nullptr));
  m.Emission(CRGBf(0.1f, 0.2f, 0.3f));
  auto read = RoundTrip(m);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->AmbientClr(), nullptr);
  // The grey comes from the constructor of the material that was read into, not from the archive:
  // the null spec itself cannot be told from one that was not written.
  EXPECT_EQ(read->AmbientClr()->Eval(nullptr), CRGBAf(0.5f, 0.5f, 0.5f, 1));
  ASSERT_NE(read->EmissionClr(), nullptr);  // the body does carry the emission
  EXPECT_EQ(read->EmissionClr()->Eval(nullptr), CRGBAf(0.1f, 0.2f, 0.3f, 1));

  // Read into a material that has specs of its own, absent entries keep them.
  const Bytes body = tarn_test::Write([&](CArchive& ar) { m.ToArchive(ar); });
  CTarnMaterial target;
  // 0.9 differs from the default 0.5, so the check below separates keeping the target's spec from
  // resetting it to the default.
  target.Ambient(CRGBf(0.9f, 0.9f, 0.9f));
  Reading r(body);
  target.FromArchive(r.ar);
  EXPECT_EQ(target.AmbientClr()->Eval(nullptr), CRGBAf(0.9f, 0.9f, 0.9f, 1));
}

// An application's material, of a class that a reader does not have.
class AppMaterial : public CTarnMaterial {
 public:
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
  CTarnObj* Clone() const override {
    auto* copy = new AppMaterial;
    // Copies into the same class, so the clone still reports the application's GUID. What Copy
    // leaves out, emission and Flags, is missing from the clone as well.
    copy->Copy(*this, kCopyAll);
    return copy;
  }
};

// An application's colour spec, held by a material.
class AppColor : public CTarnColorSpec {
 public:
  // The alpha of 0.5 is there to be lost: the constant colour read back in its place has alpha 1.
  CRGBAf Eval(const EvalLocation*) const override { return {0.25f, 0.5f, 0.75f, 0.5f}; }
  // Writes no data, so a reader can get the colour only from the fallback constant.
  void ToArchive(CArchive&) const override {}
  void FromArchive(CArchive&) override {}
  // There is no state to copy, so a new object is already equal. The material's setter depends on
  // this override to keep the application's class.
  CTarnObj* Clone() const override { return new AppColor; }
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
};

TEST(Material, ApplicationSubclassIsReadAsItsFallback) {
  AppMaterial app;
  MakeDistinct(app);
  const Bytes bytes = Record(app);
  EXPECT_TRUE(tarn_test::SameGuid(bytes.data(), tarn_test::kAppGuid));
  // The DWORD behind the GUID gives the end of the first record. Being below the size of the
  // buffer, it shows that a second record follows, the one under the library's own GUID.
  const DWORD firstEnd = tarn_test::DwordAt(bytes, 16);
  ASSERT_LT(firstEnd, bytes.size());
  EXPECT_TRUE(tarn_test::SameGuid(&bytes[firstEnd], CLSID_TarnMaterial));

  Reading r(bytes);
  std::unique_ptr<CTarnMaterial> read(CTarnMaterial::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  // Compares the class itself, where IsKindOf would also accept a derived one.
  EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CTarnMaterial));
  // Both records are consumed, the unknown one as well as its fallback.
  EXPECT_EQ(r.ar.Tell(), bytes.size());
  EXPECT_EQ(read->ResolveID(), app.Identity());  // references resolve to the material itself
  // The fallback carries what a copy carries: no emission.
  std::vector<std::string> expected = View(app);
  expected[kEmsClr] = "none";
  expected[kEmsSlr] = "none";
  expected[kFlags] = "0";
  expected[kEditFlags] = "0";
  EXPECT_EQ(View(*read), expected);

  // A library material writes no fallback.
  const Bytes plain = Record(*read);
  // The first record ends where the buffer ends, so nothing was added behind it.
  EXPECT_EQ(tarn_test::DwordAt(plain, 16), plain.size());
}

TEST(Material, ApplicationSpecInsideAMaterialIsReadAsItsFallback) {
  CTarnMaterial m;
  AppColor spec;
  m.Diffuse(&spec);
  ASSERT_NE(m.DiffuseClr(), nullptr);
  // The clone inside the material is still the application's class. The change to a constant
  // happens on the way through the archive.
  EXPECT_EQ(m.DiffuseClr()->Guid().Data1, tarn_test::kAppGuid.Data1);
  auto read = RoundTrip(m);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->DiffuseClr(), nullptr);
  EXPECT_TRUE(read->DiffuseClr()->IsKindOf(RUNTIME_CLASS(CTarnColorConst)));
  // The three channels survive, but the alpha of 0.5 comes back as 1.
  EXPECT_EQ(read->DiffuseClr()->Eval(nullptr), CRGBAf(0.25f, 0.5f, 0.75f, 1));
}

TEST(Material, DamagedBodyLeavesTheMaterialAsItWas) {
  CTarnMaterial written;
  MakeDistinct(written);
  const Bytes body = tarn_test::Write([&](CArchive& ar) { written.ToArchive(ar); });
  // Cut short at several places: inside the name part, inside the fields,
  // inside a spec record.
  for (std::size_t keep : {std::size_t{10}, body.size() / 3, body.size() / 2, body.size() - 3}) {
    Bytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(keep));
    CTarnMaterial target;
    target.Name(L"kept");
    // The name and this number differ from those of the written material, so a partial read that
    // had already stored either would show.
    target.ResolveID(77);
    const std::vector<std::string> before = View(target);
    Reading r(cut);
    EXPECT_ANY_THROW(target.FromArchive(r.ar)) << keep;
    // The throw alone is not enough: a read that fails late, three bytes before the end, must not
    // have changed a single property.
    EXPECT_EQ(View(target), before) << keep;
    EXPECT_EQ(target.ResolveID(), 77u);
    // The archive is put back to where the read began, not left at the point of failure.
    EXPECT_EQ(r.ar.Tell(), 0u);
  }
}

TEST(Material, WrongDirectionIsACallerError) {
  // Must exist before the faulty call, since it collects the assertion that the call raises.
  plat::AssertCapture cap;
  CMemFile file;
  CArchive load(&file, CArchive::load);
  const CTarnMaterial m;
  // A loading archive given to the writing method has to be reported twice over: as one assertion,
  // counted below, and as an exception.
  EXPECT_THROW(m.ToArchive(load), CArchiveException);
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "material");
}

}  // namespace
