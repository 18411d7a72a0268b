// Materials: the scalar and colour specifications that say how one property
// of a material or light gets its value, the two small colour value objects
// of the automation interface (CTarnRGB, CTarnRGBA), and CTarnMaterial, which
// describes how faces, lines and points look, unlit and lit.
//
// A specification ("spec") belongs to the material or light that holds it.
// Owners take copies through Clone, never the caller's object, and delete
// their specs when they are replaced and when the owner dies.
#pragma once

#include <memory>

#include "plat/cmdtarget.h"
#include "tarn/export.h"
#include "tarn/geometry.h"
#include "tarn/tarn_obj.h"

// A number with an alpha.
struct TARN_API FloatAlpha {
  float value = 0.0f;
  float alpha = 0.0f;
  bool operator==(const FloatAlpha&) const = default;
};

// An RGBA colour, each channel nominally 0..1 (not clamped). Default (0, 0, 0, 1).
class TARN_API CRGBAf {
 public:
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr CRGBAf() = default;
  constexpr CRGBAf(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  // The colour with alpha 1.
  constexpr explicit CRGBAf(const CRGBf& c) : r(c.r), g(c.g), b(c.b), a(1.0f) {}

  // The colour without its alpha.
  constexpr operator CRGBf() const { return CRGBf(r, g, b); }

  bool operator==(const CRGBAf&) const = default;
};

// Where a property is evaluated. The specs of the library do not read it, and
// the library's callers pass none (a null pointer); it is there for the specs
// of applications.
struct TARN_API EvalLocation {
  CPoint3f point;   // the point being shaded, in world coordinates
  CUnitV3f normal;  // the surface normal there
};

// ---------------------------------------------------------------------------
// Scalar specifications

// The family base of the scalar specs. Its object record is followed by a
// fallback constant holding Eval(null) when the object is of a class the
// library does not define, so that readers without that class get its value.
class TARN_API CTarnScalarSpec : public CTarnObj {
  DECLARE_DYNAMIC(CTarnScalarSpec)
 public:
  virtual FloatAlpha Eval(const EvalLocation* where) const = 0;

  void TWriteObj(CArchive& ar) const override;
  // Reads one object record of the family; null when nothing was created.
  static CTarnScalarSpec* TReadObj(CArchive& ar);

 protected:
  CTarnScalarSpec() = default;
};

// A stored value with its alpha. Body: value and alpha, two 4-byte floats.
class TARN_API CTarnScalarConst : public CTarnScalarSpec {
  DECLARE_DYNCREATE(CTarnScalarConst)
 public:
  static constexpr const char* kProgId = "Tarn.SlrConst";

  // (1, 1); (v, 1); (v, a).
  CTarnScalarConst() = default;
  explicit CTarnScalarConst(float v) : value_{v, 1.0f} {}
  CTarnScalarConst(float v, float a) : value_{v, a} {}
  CTarnScalarConst& operator=(const CTarnScalarConst& other);

  const FloatAlpha& Value() const { return value_; }
  void Value(const FloatAlpha& v) { value_ = v; }

  // The value, wherever it is evaluated.
  FloatAlpha Eval(const EvalLocation* where) const override;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnScalarConst; }

 private:
  FloatAlpha value_{1.0f, 1.0f};
};

// A placeholder for a value mapped from the place of evaluation; it evaluates
// to (1, 1). Its body is empty.
class TARN_API CTarnScalarMapped : public CTarnScalarSpec {
  DECLARE_DYNCREATE(CTarnScalarMapped)
 public:
  static constexpr const char* kProgId = "Tarn.SlrMapped";

  CTarnScalarMapped() = default;
  CTarnScalarMapped& operator=(const CTarnScalarMapped&) { return *this; }  // nothing to copy

  FloatAlpha Eval(const EvalLocation* where) const override;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  // A new mapped spec.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnScalarMapped; }
};

// A placeholder for a combination of two scalar specs; it evaluates to (1, 1).
// It owns its two parts (null by default) and keeps a combine code (0x0101 by
// default) that nothing interprets. Its body is empty, so the parts are not
// archived.
class TARN_API CTarnScalarComposite : public CTarnScalarSpec {
  DECLARE_DYNCREATE(CTarnScalarComposite)
 public:
  static constexpr const char* kProgId = "Tarn.SlrComposite";

  CTarnScalarComposite() = default;
  ~CTarnScalarComposite() override;
  CTarnScalarComposite& operator=(const CTarnScalarComposite&) { return *this; }  // nothing is copied

  // The parts; the setters keep a clone of a non-null part (null leaves none).
  const CTarnScalarSpec* PartA() const { return partA_.get(); }
  const CTarnScalarSpec* PartB() const { return partB_.get(); }
  void PartA(const CTarnScalarSpec* part);
  void PartB(const CTarnScalarSpec* part);
  WORD Combine() const { return combine_; }
  void Combine(WORD code) { combine_ = code; }

  FloatAlpha Eval(const EvalLocation* where) const override;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  // A new composite with clones of the parts and the same combine code.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnScalarComposite; }

 private:
  std::unique_ptr<CTarnScalarSpec> partA_;
  std::unique_ptr<CTarnScalarSpec> partB_;
  WORD combine_ = 0x0101;
};

// ---------------------------------------------------------------------------
// Colour specifications

// The family base of the colour specs. Its object record is followed by a
// fallback constant holding the colour of Eval(null) with alpha 1 when the
// object is of a class the library does not define.
class TARN_API CTarnColorSpec : public CTarnObj {
  DECLARE_DYNAMIC(CTarnColorSpec)
 public:
  virtual CRGBAf Eval(const EvalLocation* where) const = 0;

  void TWriteObj(CArchive& ar) const override;
  // Reads one object record of the family; null when nothing was created.
  static CTarnColorSpec* TReadObj(CArchive& ar);

 protected:
  CTarnColorSpec() = default;
};

// A stored colour. Body: red, green, blue, alpha, four 4-byte floats.
class TARN_API CTarnColorConst : public CTarnColorSpec {
  DECLARE_DYNCREATE(CTarnColorConst)
 public:
  static constexpr const char* kProgId = "Tarn.ClrConst";

  // (0, 0, 0, 1); the colour with alpha 1; (r, g, b, 1).
  CTarnColorConst() = default;
  explicit CTarnColorConst(const CRGBf& c) : value_(c) {}
  CTarnColorConst(float r, float g, float b) : value_(r, g, b, 1.0f) {}
  CTarnColorConst& operator=(const CTarnColorConst& other);

  const CRGBAf& Value() const { return value_; }
  void Value(const CRGBAf& v) { value_ = v; }

  // The colour, wherever it is evaluated.
  CRGBAf Eval(const EvalLocation* where) const override;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnColorConst; }

 private:
  CRGBAf value_;
};

// A placeholder for a colour mapped from the place of evaluation; it evaluates
// to (0, 0, 0, 1). Its body is empty.
class TARN_API CTarnColorMapped : public CTarnColorSpec {
  DECLARE_DYNCREATE(CTarnColorMapped)
 public:
  static constexpr const char* kProgId = "Tarn.ClrMapped";

  CTarnColorMapped() = default;
  CTarnColorMapped& operator=(const CTarnColorMapped&) { return *this; }  // nothing to copy

  CRGBAf Eval(const EvalLocation* where) const override;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  // A new mapped spec.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnColorMapped; }
};

// A placeholder for a combination of two colour specs; it evaluates to
// (0, 0, 0, 1). Parts and combine code as for CTarnScalarComposite.
class TARN_API CTarnColorComposite : public CTarnColorSpec {
  DECLARE_DYNCREATE(CTarnColorComposite)
 public:
  static constexpr const char* kProgId = "Tarn.ClrComposite";

  CTarnColorComposite() = default;
  ~CTarnColorComposite() override;
  CTarnColorComposite& operator=(const CTarnColorComposite&) { return *this; }  // nothing is copied

  const CTarnColorSpec* PartA() const { return partA_.get(); }
  const CTarnColorSpec* PartB() const { return partB_.get(); }
  void PartA(const CTarnColorSpec* part);
  void PartB(const CTarnColorSpec* part);
  WORD Combine() const { return combine_; }
  void Combine(WORD code) { combine_ = code; }

  CRGBAf Eval(const EvalLocation* where) const override;
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  // A new composite with clones of the parts and the same combine code.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnColorComposite; }

 private:
  std::unique_ptr<CTarnColorSpec> partA_;
  std::unique_ptr<CTarnColorSpec> partB_;
  WORD combine_ = 0x0101;
};

// ---------------------------------------------------------------------------
// Colour value objects of the automation interface

// An RGB colour handed across the automation interface. The properties "red",
// "green" and "blue" (in that dispatch order) read the stored component and
// clamp what is written to 0..1. Like every automation object it holds the
// application lock for its lifetime.
class TARN_API CTarnRGB : public CCmdTarget {
  DECLARE_DYNCREATE(CTarnRGB)
 public:
  static constexpr const char* kProgId = "Tarn.RGB";

  // (0, 0, 0), or the colour given, stored as it is.
  CTarnRGB();
  explicit CTarnRGB(const CRGBf& value);
  ~CTarnRGB() override;
  CTarnRGB(const CTarnRGB&) = delete;
  CTarnRGB& operator=(const CTarnRGB&) = delete;

  const CRGBf& Value() const { return value_; }

  // A new object holding `value`, as the dispatch interface that a property
  // getter returns: the caller receives the only reference. Throws
  // CMemoryException when it cannot be made.
  static LPDISPATCH NewDispatch(const CRGBf& value);
  // The colour held by the object behind `dispatch`; false (and `value`
  // untouched) for a null, foreign or other object.
  static bool FromDispatch(LPDISPATCH dispatch, CRGBf& value);

  float GetRed() const { return value_.r; }
  void SetRed(float v);
  float GetGreen() const { return value_.g; }
  void SetGreen(float v);
  float GetBlue() const { return value_.b; }
  void SetBlue(float v);

  DECLARE_DISPATCH_MAP()

 private:
  CRGBf value_;
};

// An RGBA colour handed across the automation interface: "red", "green",
// "blue" and "alpha", clamped to 0..1 when written.
class TARN_API CTarnRGBA : public CCmdTarget {
  DECLARE_DYNCREATE(CTarnRGBA)
 public:
  static constexpr const char* kProgId = "Tarn.RGBA";

  // (0, 0, 0, 1), or the colour given, stored as it is.
  CTarnRGBA();
  explicit CTarnRGBA(const CRGBAf& value);
  ~CTarnRGBA() override;
  CTarnRGBA(const CTarnRGBA&) = delete;
  CTarnRGBA& operator=(const CTarnRGBA&) = delete;

  const CRGBAf& Value() const { return value_; }

  // As CTarnRGB's.
  static LPDISPATCH NewDispatch(const CRGBAf& value);
  static bool FromDispatch(LPDISPATCH dispatch, CRGBAf& value);

  float GetRed() const { return value_.r; }
  void SetRed(float v);
  float GetGreen() const { return value_.g; }
  void SetGreen(float v);
  float GetBlue() const { return value_.b; }
  void SetBlue(float v);
  float GetAlpha() const { return value_.a; }
  void SetAlpha(float v);

  DECLARE_DISPATCH_MAP()

 private:
  CRGBAf value_;
};

// The value clamped to 0..1: below 0 gives 0, above 1 gives 1.
TARN_API float TarnClampUnit(float v);
// Each component clamped to 0..1.
TARN_API CRGBf TarnClampUnit(const CRGBf& c);

// ---------------------------------------------------------------------------
// Material

// How a surface, its edges and its vertices look. Each lighting property is a
// colour spec scaled by a scalar spec (the factor); either may be absent.
class TARN_API CTarnMaterial : public CTarnNamedObj {
  DECLARE_SERIAL(CTarnMaterial)
 public:
  static constexpr const char* kProgId = "Tarn.Material";
  static constexpr DWORD kBodyId = 0x7c;

  // FaceStyle bits, read by render devices.
  enum FaceStyleBits : WORD {
    kFacesLit = 0x0001,
    kFacesSmooth = 0x0002,
    kFacesFilled = 0x0010,
    kFaceEdges = 0x0020,
    kFacePoints = 0x0040,
    kBackFacesCulled = 0x0080,
  };
  // LineStyle bits.
  enum LineStyleBits : WORD { kLinesLit = 0x0001, kLinesSmooth = 0x0002 };

  // The bits of the copy mask (Flags and Copy).
  enum CopyBits : DWORD {
    kCopyName = 0x80000000,
    kCopyFaceColor = 0x00000001,
    kCopyFaceStyle = 0x00000002,
    kCopyLineColor = 0x00000010,
    kCopyLineStyle = 0x00000020,
    kCopyLineWidth = 0x00000040,
    kCopyPointColor = 0x00000400,
    kCopyPointSize = 0x00000800,
    kCopyAmbientClr = 0x00001000,
    kCopyAmbientSlr = 0x00002000,
    kCopyDiffuseClr = 0x00004000,
    kCopyDiffuseSlr = 0x00008000,
    kCopySpecularClr = 0x00010000,
    kCopySpecularSlr = 0x00020000,
    kCopySpecularBeta = 0x00040000,
    kCopyEditFlags = 0x00080000,
    kCopyFilter = 0x00100000,
    kCopyFilterAtten = 0x00200000,
    kCopyIndexOfRef = 0x00400000,
    kCopyCoeffOfExt = 0x00800000,
    kCopyPseudoTrans = 0x01000000,
    kCopyIsTransparent = 0x02000000,
  };
  static constexpr DWORD kCopyAll = 0xFFFFFFFF;

  // Face style 0x0030 (filled, edged), line style 0, face colour
  // (0.75, 0.75, 0.75), line and point colour black, line width and point
  // size 1, opaque, index of refraction 1, extinction 0, pseudo-transparency
  // 1; ambient and diffuse: colour (0.5, 0.5, 0.5) by 0.625; specular:
  // (0.5, 0.5, 0.5) by 0.5 with exponent 30; no emission, no filter. Flags 0.
  CTarnMaterial();
  ~CTarnMaterial() override;
  CTarnMaterial(const CTarnMaterial&) = delete;
  // Copy with every bit: everything but Flags and the emission specs.
  CTarnMaterial& operator=(const CTarnMaterial& other);

  // The copy mask that a material taken as the source of a Set passes on.
  DWORD Flags() const { return flags_; }
  void Flags(DWORD flags) { flags_ = flags; }

  // Drawing-style bits, stored as given.
  WORD FaceStyle() const { return faceStyle_; }
  void FaceStyle(WORD style) { faceStyle_ = style; }
  WORD LineStyle() const { return lineStyle_; }
  void LineStyle(WORD style) { lineStyle_ = style; }

  // Unlit colours; each component is clamped to 0..1.
  const CRGBf& FaceColor() const { return faceColor_; }
  void FaceColor(const CRGBf& c) { faceColor_ = TarnClampUnit(c); }
  const CRGBf& LineColor() const { return lineColor_; }
  void LineColor(const CRGBf& c) { lineColor_ = TarnClampUnit(c); }
  const CRGBf& PointColor() const { return pointColor_; }
  void PointColor(const CRGBf& c) { pointColor_ = TarnClampUnit(c); }

  // In device units; at least 0.25.
  float LineWidth() const { return lineWidth_; }
  void LineWidth(float w);
  float PointSize() const { return pointSize_; }
  void PointSize(float s);

  BOOL IsTransparent() const { return isTransparent_ != 0; }
  void IsTransparent(BOOL transparent) { isTransparent_ = transparent ? 1 : 0; }
  // Above 0.5; 0.5 or less stores 0.5.
  float IndexOfRef() const { return indexOfRef_; }
  void IndexOfRef(float v);
  // Clamped to 0..300.
  float CoeffOfExt() const { return coeffOfExt_; }
  void CoeffOfExt(float v);
  // Clamped to 0..1.
  float PseudoTrans() const { return pseudoTrans_; }
  void PseudoTrans(float v);

  // The specs (null where there is none). The colour setters put a colour
  // constant (alpha 1) in place of the property's spec, the float setters a scalar
  // constant (alpha 1); the pointer setters keep a clone of a non-null spec,
  // and null leaves no spec.
  const CTarnColorSpec* AmbientClr() const { return ambientClr_.get(); }
  const CTarnScalarSpec* AmbientSlr() const { return ambientSlr_.get(); }
  const CTarnColorSpec* DiffuseClr() const { return diffuseClr_.get(); }
  const CTarnScalarSpec* DiffuseSlr() const { return diffuseSlr_.get(); }
  const CTarnColorSpec* SpecularClr() const { return specularClr_.get(); }
  const CTarnScalarSpec* SpecularSlr() const { return specularSlr_.get(); }
  const CTarnScalarSpec* SpecularBeta() const { return specularBeta_.get(); }
  const CTarnColorSpec* EmissionClr() const { return emissionClr_.get(); }
  const CTarnScalarSpec* EmissionSlr() const { return emissionSlr_.get(); }
  const CTarnColorSpec* Filter() const { return filter_.get(); }
  const CTarnScalarSpec* FilterAtten() const { return filterAtten_.get(); }

  void Ambient(const CRGBf& c);
  void Ambient(float factor);
  void Ambient(const CTarnColorSpec* spec);
  void Ambient(const CTarnScalarSpec* spec);
  void Diffuse(const CRGBf& c);
  void Diffuse(float factor);
  void Diffuse(const CTarnColorSpec* spec);
  void Diffuse(const CTarnScalarSpec* spec);
  void Specular(const CRGBf& c);
  void Specular(float factor);
  void Specular(const CTarnColorSpec* spec);
  void Specular(const CTarnScalarSpec* spec);
  void Emission(const CRGBf& c);
  void Emission(float factor);
  void Emission(const CTarnColorSpec* spec);
  void Emission(const CTarnScalarSpec* spec);
  void SpecularBeta(float exponent);
  void SpecularBeta(const CTarnScalarSpec* spec);
  void Filter(const CRGBf& c);
  void Filter(const CTarnColorSpec* spec);
  void FilterAtten(float attenuation);
  void FilterAtten(const CTarnScalarSpec* spec);

  // The colour of a lighting property: the colour spec's red, green and blue
  // (black without one) times the factor's value (when there is a factor).
  // Not clamped.
  CRGBf AmbientEval(const EvalLocation* where) const;
  CRGBf DiffuseEval(const EvalLocation* where) const;
  CRGBf SpecularEval(const EvalLocation* where) const;
  CRGBf EmissionEval(const EvalLocation* where) const;
  // The specular exponent's value, 0 without a spec.
  float SpecularBetaEval(const EvalLocation* where) const;
  // The filter colour (white without a colour spec); with an attenuation a,
  // 1 - (1 - f) * a per component, clamped to 0..1.
  CRGBf FilterEval(const EvalLocation* where) const;

  // Copies from `src` exactly the properties whose bit is set in `flags`,
  // each through its setter. Flags and the emission specs are never copied.
  virtual void Copy(const CTarnMaterial& src, DWORD flags);

  // The name part, then record 0x7c with the fields and specs (Flags and
  // EditFlags are not stored). A spec absent from the record leaves the
  // material's spec as it is. A record that cannot be read leaves the
  // material as it was.
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  // A new material copied from this one with every bit.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnMaterial; }
  // The object record, followed for an application subclass by the record of
  // a plain material with this one's values.
  void TWriteObj(CArchive& ar) const override;
  // Reads one object record of the material family; null when nothing was created.
  static CTarnMaterial* TReadObj(CArchive& ar);

  // The flags of Dialogue: the name is shown read-only.
  enum DialogueFlags : DWORD { kDlgNameReadOnly = 0x0001 };
  // Runs the material properties dialog on the material (face and line
  // colour, diffuse and specular colour, a roughness from which the specular
  // exponent and the ambient, diffuse and specular factors are rebuilt, four
  // face-style switches, line width and point size; the name is shown only).
  // When the user confirms with at least one change the values are written
  // back through the setters (colour specs and factors become constants) and
  // the result is TRUE; otherwise nothing changes and the result is FALSE.
  BOOL Dialogue(DWORD flags) override;

 private:
  DWORD flags_ = 0;
  WORD faceStyle_ = kFacesFilled | kFaceEdges;
  WORD lineStyle_ = 0;
  CRGBf faceColor_{0.75f, 0.75f, 0.75f};
  CRGBf lineColor_;
  CRGBf pointColor_;
  float lineWidth_ = 1.0f;
  float pointSize_ = 1.0f;
  WORD isTransparent_ = 0;
  float indexOfRef_ = 1.0f;
  float coeffOfExt_ = 0.0f;
  float pseudoTrans_ = 1.0f;
  std::unique_ptr<CTarnColorSpec> ambientClr_;
  std::unique_ptr<CTarnScalarSpec> ambientSlr_;
  std::unique_ptr<CTarnColorSpec> diffuseClr_;
  std::unique_ptr<CTarnScalarSpec> diffuseSlr_;
  std::unique_ptr<CTarnColorSpec> specularClr_;
  std::unique_ptr<CTarnScalarSpec> specularSlr_;
  std::unique_ptr<CTarnScalarSpec> specularBeta_;
  std::unique_ptr<CTarnColorSpec> emissionClr_;
  std::unique_ptr<CTarnScalarSpec> emissionSlr_;
  std::unique_ptr<CTarnColorSpec> filter_;
  std::unique_ptr<CTarnScalarSpec> filterAtten_;
};
