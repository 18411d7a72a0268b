// CTarnLight: one light source of a scene: its kind (ambient, directional,
// local or spot), its colour, the spot cone, the dimmer and the distance
// attenuation. Colours and the area are held as owned specifications.
#pragma once

#include <memory>

#include "tarn/export.h"
#include "tarn/geometry.h"
#include "tarn/material.h"
#include "tarn/tarn_obj.h"

class TARN_API CTarnLight : public CTarnNamedObj {
  DECLARE_SERIAL(CTarnLight)
 public:
  static constexpr const char* kProgId = "Tarn.Light";
  static constexpr DWORD kBodyId = 0x80000407;

  // The kinds of light (Type).
  enum LightType : WORD { kAmbient = 1, kDirectional = 2, kLocal = 4, kSpot = 8 };

  // The bits of the copy mask (Flags and Copy).
  enum CopyBits : DWORD {
    kCopyType = 0x0001,
    kCopyName = 0x0002,
    kCopyReflection = 0x0004,
    kCopyIntensity = 0x0008,
    kCopySpotCutoff = 0x0010,
    kCopySpotFade = 0x0020,
    kCopySpotExp = 0x0040,
    kCopyLinearAtten = 0x0080,
    kCopyDimmer = 0x0800,
    kCopyQuadraticAtten = 0x1000,
    kCopyEditFlags = 0x2000,
    kCopyLuminIntens = 0x4000,
    kCopyArea = 0x8000,
  };
  static constexpr DWORD kCopyAll = 0xFFFFFFFF;

  // The Dialogue flags: the name read-only, the type read-only.
  enum DialogueFlags : DWORD { kDlgNameReadOnly = 0x0001, kDlgTypeReadOnly = 0x0008 };

  // Directional, white intensity (1, 1, 1, 1), no reflection, luminous
  // intensity or area, spot cutoff 90 degrees, fade 0 degrees, spot exponent 1,
  // dimmer 1, no attenuation. Flags 0.
  CTarnLight();
  ~CTarnLight() override;
  CTarnLight(const CTarnLight&) = delete;
  // Copy with every bit: everything but Flags.
  CTarnLight& operator=(const CTarnLight& other);

  // The copy mask that a light taken as the source of a Set passes on.
  DWORD Flags() const { return flags_; }
  void Flags(DWORD flags) { flags_ = flags; }

  // The plain values, stored as given (no range checks).
  WORD Type() const { return type_; }
  void Type(WORD type) { type_ = type; }
  const CAngle& SpotCutoff() const { return spotCutoff_; }
  void SpotCutoff(const CAngle& a) { spotCutoff_ = a; }
  const CAngle& SpotFade() const { return spotFade_; }
  void SpotFade(const CAngle& a) { spotFade_ = a; }
  float SpotExp() const { return spotExp_; }
  void SpotExp(float e) { spotExp_ = e; }
  float Dimmer() const { return dimmer_; }
  void Dimmer(float d) { dimmer_ = d; }
  float LinearAtten() const { return linearAtten_; }
  void LinearAtten(float a) { linearAtten_ = a; }
  float QuadraticAtten() const { return quadraticAtten_; }
  void QuadraticAtten(float a) { quadraticAtten_ = a; }

  // The specs (null where there is none). The colour and float setters put a
  // constant (alpha 1) in place of the property's spec; the pointer setters keep a clone
  // of a non-null spec, and null leaves no spec.
  const CTarnColorSpec* Reflection() const { return reflection_.get(); }
  const CTarnColorSpec* Intensity() const { return intensity_.get(); }
  const CTarnColorSpec* LuminIntens() const { return luminIntens_.get(); }
  const CTarnScalarSpec* Area() const { return area_.get(); }
  void Reflection(const CRGBf& c);
  void Reflection(const CTarnColorSpec* spec);
  void Intensity(const CRGBf& c);
  void Intensity(const CTarnColorSpec* spec);
  void LuminIntens(const CRGBf& c);
  void LuminIntens(const CTarnColorSpec* spec);
  void Area(float area);
  void Area(const CTarnScalarSpec* spec);

  // The colour of the intensity spec, black without one. The dimmer is not
  // applied: devices combine it themselves.
  CRGBf IntensityEval(const EvalLocation* where) const;
  // The colour of the luminous-intensity spec, black without one. (On a light
  // that is not const, call LuminIntensEval: a null argument would fit the
  // setter as well.)
  CRGBf LuminIntensEval(const EvalLocation* where) const;
  CRGBf LuminIntens(const EvalLocation* where) const { return LuminIntensEval(where); }
  // The area spec's value, 0 without one.
  float AreaEval(const EvalLocation* where) const;
  // Reflections are not computed: always black; neither argument is used.
  CRGBf ReflectionEval(const CLine3f* ray, float* t) const;

  // Copies from `src` exactly the properties whose bit is set in `flags`,
  // each through its setter. Flags is never copied.
  virtual void Copy(const CTarnLight& src, DWORD flags);

  // The name part, then record 0x80000407 (Flags and EditFlags are not
  // stored). A spec absent from the record leaves the light's spec as it is.
  // A record that cannot be read leaves the light as it was.
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  // A new light copied from this one with every bit.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnLight; }
  // The object record, followed for an application subclass by the record of
  // a plain light with this one's values.
  void TWriteObj(CArchive& ar) const override;
  // Reads one object record of the light family; null when nothing was created.
  static CTarnLight* TReadObj(CArchive& ar);

  // Lets the user edit the name, type, colour and dimmer in the light
  // properties dialog (kDlgNameReadOnly, kDlgTypeReadOnly restrict it); TRUE
  // when a change was confirmed, otherwise the light is left as it is.
  BOOL Dialogue(DWORD flags) override;

 private:
  DWORD flags_ = 0;
  WORD type_ = kDirectional;
  std::unique_ptr<CTarnColorSpec> reflection_;
  std::unique_ptr<CTarnColorSpec> intensity_;
  std::unique_ptr<CTarnColorSpec> luminIntens_;
  std::unique_ptr<CTarnScalarSpec> area_;
  CAngle spotCutoff_{CAngle::degrees, 90.0f};
  CAngle spotFade_;
  float spotExp_ = 1.0f;
  float dimmer_ = 1.0f;
  float linearAtten_ = 0.0f;
  float quadraticAtten_ = 0.0f;
};
