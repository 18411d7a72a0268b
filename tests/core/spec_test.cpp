// Scalar and colour specifications: evaluation, clones, the object records
// with their bodies, the fallback constant of application classes, and the
// clamping colour value objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "archive_bytes.h"
#include "tarn/material.h"

namespace {

using tarn_test::Bytes;
using tarn_test::Reading;
using tarn_test::Record;

// Every kind is evaluated with and without a location and must give the same result, so callers
// may pass null. The mapped and composite kinds, freshly made, evaluate like the default constant
// of their family: 1 with alpha 1 for scalars, black with alpha 1 for colours.
TEST(Spec, EvaluationOfEveryKind) {
  struct ScalarCase {
    const char* what;
    std::unique_ptr<CTarnScalarSpec> spec;
    FloatAlpha expected;
  } scalars[] = {
      {"default constant", std::make_unique<CTarnScalarConst>(), {1.0f, 1.0f}},
      {"constant of a value", std::make_unique<CTarnScalarConst>(0.25f), {0.25f, 1.0f}},
      {"constant with alpha", std::make_unique<CTarnScalarConst>(-3.0f, 0.5f), {-3.0f, 0.5f}},
      {"mapped", std::make_unique<CTarnScalarMapped>(), {1.0f, 1.0f}},
      {"composite", std::make_unique<CTarnScalarComposite>(), {1.0f, 1.0f}},
  };
  EvalLocation somewhere{CPoint3f(1, 2, 3), CUnitV3f(0, 0, 1)};
  for (const auto& c : scalars) {
    EXPECT_EQ(c.spec->Eval(nullptr), c.expected) << c.what;
    EXPECT_EQ(c.spec->Eval(&somewhere), c.expected) << c.what;
  }

  // A constant spec keeps components outside 0 to 1, such as 1.5 and -1, unlike the property
  // setters of the colour value objects.
  struct ColorCase {
    const char* what;
    std::unique_ptr<CTarnColorSpec> spec;
    CRGBAf expected;
  } colors[] = {
      {"default constant", std::make_unique<CTarnColorConst>(), {0, 0, 0, 1}},
      {"constant of three floats", std::make_unique<CTarnColorConst>(0.2f, 0.4f, 0.6f), {0.2f, 0.4f, 0.6f, 1}},
      {"constant of a colour", std::make_unique<CTarnColorConst>(CRGBf(1.5f, -1, 0)), {1.5f, -1, 0, 1}},
      {"mapped", std::make_unique<CTarnColorMapped>(), {0, 0, 0, 1}},
      {"composite", std::make_unique<CTarnColorComposite>(), {0, 0, 0, 1}},
  };
  for (const auto& c : colors) {
    EXPECT_EQ(c.spec->Eval(nullptr), c.expected) << c.what;
    EXPECT_EQ(c.spec->Eval(&somewhere), c.expected) << c.what;
  }
  // Narrowing to three components drops alpha without scaling the others by it.
  EXPECT_EQ(CRGBf(CRGBAf(0.1f, 0.2f, 0.3f, 0.4f)), CRGBf(0.1f, 0.2f, 0.3f));
}

TEST(Spec, ClonesAreNewObjectsOfTheSameKind) {
  CTarnScalarConst scalar(0.3f, 0.7f);
  // The source gets a reference first, so that a clone which wrongly copied the count would show 1
  // and not 0.
  scalar.TarnAddRef();
  std::unique_ptr<CTarnObj> scalarCopy(scalar.Clone());
  ASSERT_TRUE(scalarCopy->IsKindOf(RUNTIME_CLASS(CTarnScalarConst)));
  EXPECT_EQ(static_cast<CTarnScalarConst&>(*scalarCopy).Value(), (FloatAlpha{0.3f, 0.7f}));
  EXPECT_EQ(scalarCopy->TarnRefCt(), 0);  // fresh counts
  EXPECT_NE(scalarCopy->Identity(), scalar.Identity());
  // The count goes back to its starting value before the stack object is destroyed.
  scalar.TarnRelease();

  CTarnColorConst color(0.2f, 0.4f, 0.6f);
  std::unique_ptr<CTarnObj> colorCopy(color.Clone());
  EXPECT_EQ(static_cast<CTarnColorConst&>(*colorCopy).Value(), CRGBAf(0.2f, 0.4f, 0.6f, 1));

  // The placeholder kinds clone to their own kind, so an owner keeps them.
  const std::unique_ptr<CTarnObj> placeholders[] = {
      std::make_unique<CTarnScalarMapped>(), std::make_unique<CTarnScalarComposite>(),
      std::make_unique<CTarnColorMapped>(), std::make_unique<CTarnColorComposite>()};
  for (const auto& p : placeholders) {
    std::unique_ptr<CTarnObj> copy(p->Clone());
    ASSERT_NE(copy, nullptr);
    // The exact class is compared, because a clone that fell back to a constant would still
    // evaluate to the same value.
    EXPECT_EQ(copy->GetRuntimeClass(), p->GetRuntimeClass());
  }

  // A composite's clone carries clones of its parts and its combine code.
  CTarnScalarComposite composite;
  CTarnScalarConst part(4.0f);
  composite.PartA(&part);
  composite.Combine(0x0202);
  std::unique_ptr<CTarnObj> copy(composite.Clone());
  const auto& c = static_cast<const CTarnScalarComposite&>(*copy);
  ASSERT_NE(c.PartA(), nullptr);
  // Different addresses show a deep copy: the clone does not share its part with the source.
  EXPECT_NE(c.PartA(), composite.PartA());
  EXPECT_EQ(c.PartA()->Eval(nullptr).value, 4.0f);
  // A part that was never set stays null in the clone; no default is put in its place.
  EXPECT_EQ(c.PartB(), nullptr);
  EXPECT_EQ(c.Combine(), 0x0202);
}

TEST(Spec, AssignmentCopiesTheValueOfConstants) {
  CTarnScalarConst a(2.0f, 0.5f);
  CTarnScalarConst b;
  b = a;
  EXPECT_EQ(b.Value(), a.Value());
  CTarnColorConst c(0.1f, 0.2f, 0.3f);
  CTarnColorConst d;
  d = c;
  EXPECT_EQ(d.Value(), c.Value());
}

TEST(Spec, ConstantRecordsHoldTheirValuesBitForBit) {
  // These values expose a lossy round trip: -0.0 equals 0.0 and NaN equals nothing under ==, so
  // the checks below compare bits instead.
  const float odd[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), 3.4e38f,
                       std::numeric_limits<float>::quiet_NaN()};
  for (float v : odd) {
    // The negated alpha differs from the value at least in its sign bit, so swapped fields would
    // be noticed even for zero and NaN.
    CTarnScalarConst scalar(v, -v);
    const Bytes bytes = Record(scalar);
    // The header takes 20 bytes, a 16-byte class id and a 4-byte length, and the two floats add 8.
    ASSERT_EQ(bytes.size(), 28u);  // header and two floats
    EXPECT_TRUE(tarn_test::SameGuid(bytes.data(), CLSID_TarnScalarConst));
    // The length follows the id at offset 16 and counts the whole record, header included.
    EXPECT_EQ(tarn_test::DwordAt(bytes, 16), 28u);
    Reading r(bytes);
    std::unique_ptr<CTarnScalarSpec> read(CTarnScalarSpec::TReadObj(r.ar));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsKindOf(RUNTIME_CLASS(CTarnScalarConst)));
    EXPECT_TRUE(tarn_test::SameBits(read->Eval(nullptr).value, v));
    EXPECT_TRUE(tarn_test::SameBits(read->Eval(nullptr).alpha, -v));
    // Writing the object again must give the same bytes, which covers the header as well as the
    // values.
    EXPECT_EQ(Record(*read), bytes);
    EXPECT_EQ(r.ar.Tell(), bytes.size());
  }

  CTarnColorConst color;
  // The three-float constructor fixes alpha at 1, so the setter is needed to test a stored alpha
  // of 0.25.
  color.Value(CRGBAf(0.1f, -0.0f, 0.7f, 0.25f));
  const Bytes bytes = Record(color);
  // Four floats add 16 bytes to the 20-byte header.
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_TRUE(tarn_test::SameGuid(bytes.data(), CLSID_TarnColorConst));
  Reading r(bytes);
  std::unique_ptr<CTarnColorSpec> read(CTarnColorSpec::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  // Comparing bytes also catches a lost sign on the -0.0 green, which comparing colours would let
  // pass.
  EXPECT_EQ(Record(*read), bytes);
  EXPECT_EQ(read->Eval(nullptr).a, 0.25f);
}

// With no body, the class id alone must bring back the right kind. The length field still counts
// the header, so it holds 20 and not 0.
TEST(Spec, PlaceholderRecordsAreTheHeaderAlone) {
  struct Case {
    std::unique_ptr<CTarnObj> spec;
    const GUID* guid;
    bool scalar;
  } cases[] = {
      {std::make_unique<CTarnScalarMapped>(), &CLSID_TarnScalarMapped, true},
      {std::make_unique<CTarnScalarComposite>(), &CLSID_TarnScalarComposite, true},
      {std::make_unique<CTarnColorMapped>(), &CLSID_TarnColorMapped, false},
      {std::make_unique<CTarnColorComposite>(), &CLSID_TarnColorComposite, false},
  };
  for (const auto& c : cases) {
    const Bytes bytes = Record(*c.spec);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_TRUE(tarn_test::SameGuid(bytes.data(), *c.guid));
    EXPECT_EQ(tarn_test::DwordAt(bytes, 16), 20u);
    Reading r(bytes);
    // Each family has its own reader with its own return type; the casts give both branches the
    // common base pointer that the conditional operator needs.
    std::unique_ptr<CTarnObj> read(c.scalar ? static_cast<CTarnObj*>(CTarnScalarSpec::TReadObj(r.ar))
                                            : static_cast<CTarnObj*>(CTarnColorSpec::TReadObj(r.ar)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRuntimeClass(), c.spec->GetRuntimeClass());
  }
}

// Application specs, of classes a reader does not have.
class AppScalar : public CTarnScalarSpec {
 public:
  // Eval is the only source of the numbers found later in the fallback constant, since the body
  // written below does not contain them.
  FloatAlpha Eval(const EvalLocation*) const override { return {0.3f, 0.7f}; }
  void ToArchive(CArchive& ar) const override { ar << DWORD{0xFEEDFACE}; }
  // Reads the same 4 bytes that ToArchive writes, so the archive would end up just past the body.
  void FromArchive(CArchive& ar) override {
    DWORD ignored;
    ar >> ignored;
  }
  CTarnObj* Clone() const override { return new AppScalar; }
  // This id is not among those the spec readers know, which is what sends them to the fallback
  // record.
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
};

class AppColor : public CTarnColorSpec {
 public:
  // Alpha is 0.5 here so that the test can tell whether the fallback kept it or replaced it with
  // 1.
  CRGBAf Eval(const EvalLocation*) const override { return {0.1f, 0.2f, 0.3f, 0.5f}; }
  void ToArchive(CArchive& ar) const override { ar << DWORD{0xFEEDFACE}; }
  void FromArchive(CArchive& ar) override {
    DWORD ignored;
    ar >> ignored;
  }
  CTarnObj* Clone() const override { return new AppColor; }
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
};

// The writer puts a constant holding the spec's evaluated value behind the application's own
// record. A reader that does not know the first class id skips that record by its length and
// returns the constant, so the value survives although the class does not.
TEST(Spec, ApplicationSpecsAreFollowedByAFallbackConstant) {
  {
    const Bytes bytes = Record(AppScalar());
    // The application's record (header and 4 bytes), then a scalar constant.
    ASSERT_EQ(bytes.size(), 24u + 28u);
    EXPECT_TRUE(tarn_test::SameGuid(bytes.data(), tarn_test::kAppGuid));
    EXPECT_EQ(tarn_test::DwordAt(bytes, 16), 24u);
    // The fallback starts at offset 24, right behind the 20-byte header and 4-byte body.
    EXPECT_TRUE(tarn_test::SameGuid(&bytes[24], CLSID_TarnScalarConst));
    Reading r(bytes);
    std::unique_ptr<CTarnScalarSpec> read(CTarnScalarSpec::TReadObj(r.ar));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsKindOf(RUNTIME_CLASS(CTarnScalarConst)));
    // The scalar fallback keeps alpha, here 0.7, whereas the colour fallback below does not.
    EXPECT_EQ(read->Eval(nullptr), (FloatAlpha{0.3f, 0.7f}));
    // All 52 bytes are consumed, so whatever follows in an archive would be read from the right
    // place.
    EXPECT_EQ(r.ar.Tell(), bytes.size());
  }
  {
    const Bytes bytes = Record(AppColor());
    // The colour constant takes 36 bytes, so the pair fills 60.
    ASSERT_EQ(bytes.size(), 24u + 36u);
    Reading r(bytes);
    std::unique_ptr<CTarnColorSpec> read(CTarnColorSpec::TReadObj(r.ar));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsKindOf(RUNTIME_CLASS(CTarnColorConst)));
    EXPECT_EQ(read->Eval(nullptr), CRGBAf(0.1f, 0.2f, 0.3f, 1.0f));  // the fallback's alpha is 1
    EXPECT_EQ(r.ar.Tell(), bytes.size());
  }
}

TEST(Spec, ARecordOfTheOtherFamilyIsRefused) {
  // Read as a scalar spec, a colour record is of a class the family lacks
  // and has no fallback behind it.
  const Bytes bytes = Record(CTarnColorConst(1, 2, 3));
  Reading r(bytes);
  EXPECT_THROW(CTarnScalarSpec::TReadObj(r.ar), CArchiveException);
  // The failed read leaves the archive at the start of the record, not somewhere inside it.
  EXPECT_EQ(r.ar.Tell(), 0u);
}

// Each misuse must both report an assertion and throw. The reports add up in one capture, so the
// later checks depend on the order of the calls.
TEST(Spec, WrongDirectionIsACallerErrorAndAGenericArchiveError) {
  // The capture has to exist before the first misuse so that it collects the report.
  plat::AssertCapture cap;
  CMemFile file;
  CArchive load(&file, CArchive::load);
  CTarnScalarConst scalar;
  // EXPECT_THROW would check only the type; the explicit catch gives access to the cause.
  try {
    scalar.ToArchive(load);
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::generic);
  }
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "slr_spec");

  CMemFile other;
  CArchive store(&other, CArchive::store);
  CTarnColorMapped mapped;
  EXPECT_THROW(mapped.FromArchive(store), CArchiveException);
  EXPECT_THROW(CTarnColorSpec::TReadObj(store), CArchiveException);
  // The two colour calls add one report each to the scalar one; index 1 below is therefore the
  // FromArchive call.
  ASSERT_EQ(cap.Count(), 3u);
  EXPECT_EQ(cap.Reports()[1].file, "clr_spec");
}

TEST(ColorValue, PropertiesClampWhatIsWritten) {
  struct Case {
    float written;
    float stored;
  } cases[] = {{1.5f, 1.0f}, {-0.1f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}};
  using RgbSet = void (CTarnRGB::*)(float);
  using RgbGet = float (CTarnRGB::*)() const;
  const std::pair<RgbSet, RgbGet> rgb[] = {{&CTarnRGB::SetRed, &CTarnRGB::GetRed},
                                           {&CTarnRGB::SetGreen, &CTarnRGB::GetGreen},
                                           {&CTarnRGB::SetBlue, &CTarnRGB::GetBlue}};
  using RgbaSet = void (CTarnRGBA::*)(float);
  using RgbaGet = float (CTarnRGBA::*)() const;
  const std::pair<RgbaSet, RgbaGet> rgba[] = {{&CTarnRGBA::SetRed, &CTarnRGBA::GetRed},
                                              {&CTarnRGBA::SetGreen, &CTarnRGBA::GetGreen},
                                              {&CTarnRGBA::SetBlue, &CTarnRGBA::GetBlue},
                                              {&CTarnRGBA::SetAlpha, &CTarnRGBA::GetAlpha}};
  for (const auto& c : cases) {
    for (const auto& [set, get] : rgb) {
      // A new object for each write keeps an earlier component or value from affecting the result.
      CTarnRGB value;
      (value.*set)(c.written);
      EXPECT_EQ((value.*get)(), c.stored) << c.written;
    }
    for (const auto& [set, get] : rgba) {
      CTarnRGBA value;
      (value.*set)(c.written);
      EXPECT_EQ((value.*get)(), c.stored) << c.written;
    }
  }
  CTarnRGB rgbValue;
  rgbValue.SetGreen(0.5f);
  EXPECT_EQ(rgbValue.Value(), CRGBf(0, 0.5f, 0));  // the others stay
  // A default colour is opaque black: alpha starts at 1 while the other components start at 0.
  EXPECT_EQ(CTarnRGBA().Value(), CRGBAf(0, 0, 0, 1));
  EXPECT_EQ(CTarnRGB(CRGBf(2, 0, 0)).GetRed(), 2.0f);  // a held value is not clamped
}

}  // namespace
