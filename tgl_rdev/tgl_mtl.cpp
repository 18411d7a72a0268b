// The OpenGL device's material stack with the application of the current
// material, and the eight light slots.
#include "gl_dev.h"

#include <GL/gl.h>

#include <algorithm>
#include <cwchar>
#include <new>

#include "plat/except.h"

namespace tgl {
namespace {

void MaterialColour(GLenum which, const CRGBf& c) {
  const GLfloat v[4] = {c.r, c.g, c.b, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, which, v);
}

void LightColour(GLenum light, GLenum which, const CRGBf& c) {
  const GLfloat v[4] = {c.r, c.g, c.b, 1.0f};
  glLightfv(light, which, v);
}

// OpenGL transforms a light's position and spot direction by the modelview matrix current at this
// call, so the light stays where the frame stood when it was added. Later transforms do not move
// it.
void LightVector(GLenum light, GLenum which, float x, float y, float z, float w) {
  const GLfloat v[4] = {x, y, z, w};
  glLightfv(light, which, v);
}

// A material of the device's own, as the caller's was at the call.
std::shared_ptr<const CTarnMaterial> CopyOf(const CTarnMaterial& m) {
  auto copy = std::make_shared<CTarnMaterial>();
  *copy = m;
  return copy;
}

// Lights without a name are never the same light.
bool SameName(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Materials

void CGLDev::ResetMaterials() {
  // Only the stack is reset. OpenGL's state and the bottom entry's drawBits keep their old values
  // until ApplyMaterial runs.
  materials_.resize(1);
  MaterialEntry& bottom = materials_.front();
  bottom.blocked = bottom.locked = 0;
  bottom.material = std::make_shared<const CTarnMaterial>();
}

void CGLDev::ApplyMaterial() {
  // Passes still waiting in the batch belong to the previous material and must be drawn before the
  // state changes.
  FlushBatch();
  MaterialEntry& entry = materials_.back();
  const CTarnMaterial& m = entry.Material();
  glPointSize(m.PointSize() * scale_);
  glLineWidth(m.LineWidth() * scale_);
  MaterialColour(GL_AMBIENT, m.AmbientEval(nullptr));
  MaterialColour(GL_DIFFUSE, m.DiffuseEval(nullptr));
  MaterialColour(GL_SPECULAR, m.SpecularEval(nullptr));
  MaterialColour(GL_EMISSION, m.EmissionEval(nullptr));
  // OpenGL takes exponents from 0 to 128.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.SpecularBetaEval(nullptr), 0.0f, 128.0f));
  // A bit needs both the device option and the material's own style. With lighting on and
  // smoothing off, a material with lit, smooth faces gets kDrawLitFaces alone. Polyline and
  // Polygon read the result from the entry.
  WORD bits = 0;
  if (options_ & RDX_OPT_LIGHTING) {
    if (m.FaceStyle() & CTarnMaterial::kFacesLit) bits |= kDrawLitFaces;
    if (m.LineStyle() & CTarnMaterial::kLinesLit) bits |= kDrawLitLines;
  }
  if (options_ & RDX_OPT_SMOOTH) {
    if (m.FaceStyle() & CTarnMaterial::kFacesSmooth) bits |= kDrawSmoothFaces;
    if (m.LineStyle() & CTarnMaterial::kLinesSmooth) bits |= kDrawSmoothLines;
  }
  entry.drawBits = bits;
  // Culling would need the device's culling switch, which nothing turns on.
  glDisable(GL_CULL_FACE);
}

HRESULT CGLDev::PushMaterial(const CTarnMaterial* material) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  // Nothing is pushed in this case, so a caller may pop only after S_OK, as Grid does; otherwise
  // it would remove an entry that is not its own.
  if (materials_.back().blocked) return ITF_S_ISBLOCKED;
  // The bottom entry counts towards the limit, so one push fewer than RDX_MAX_MATERIAL_DEPTH fits.
  if (static_cast<int>(materials_.size()) >= RDX_MAX_MATERIAL_DEPTH) return E_OUTOFMEMORY;
  try {
    MaterialEntry entry;
    // A null material repeats the current one by sharing its pointer. The bits are copied along
    // because ApplyMaterial, which would work them out, is skipped for such a push.
    entry.material = material ? CopyOf(*material) : materials_.back().material;
    entry.drawBits = materials_.back().drawBits;
    // The entry is complete before it goes on the stack, so running out of memory leaves the stack
    // as it was.
    materials_.push_back(std::move(entry));
  } catch (const CMemoryException&) {
    return E_OUTOFMEMORY;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (material) ApplyMaterial();
  return S_OK;
}

HRESULT CGLDev::PopMaterial() {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (materials_.back().locked) return ITF_S_ISLOCKED;
  // The bottom entry must stay, as the other methods read materials_.back() without a test for an
  // empty stack.
  if (materials_.size() == 1) return E_FAIL;
  materials_.pop_back();
  // The uncovered material is sent again in full, which also works out its bits anew from the
  // options now in force.
  ApplyMaterial();
  return S_OK;
}

HRESULT CGLDev::SetMaterial(const CTarnMaterial* material) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  MaterialEntry& entry = materials_.back();
  if (entry.locked) return ITF_S_ISLOCKED;
  if (entry.blocked) return ITF_S_ISBLOCKED;
  if (!material) return E_POINTER;
  try {
    // The entry gets a new object; nothing is written through the old pointer, which an entry
    // below may share after a null push. If the copy fails, the old material stays in place.
    entry.material = CopyOf(*material);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  ApplyMaterial();
  return S_OK;
}

// ---------------------------------------------------------------------------
// Lights

void CGLDev::ResetLights() {
  // Waiting passes were meant to be lit by the lights that are about to go out.
  FlushBatch();
  lights_.resize(1);
  for (LightSlot& slot : lights_.front()->slots) slot.used = false;
  for (int i = 0; i < kLightSlots; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
}

HRESULT CGLDev::AddLight(const CTarnLight* light) {
  if (const HRESULT hr = NeedDraw(); hr != S_OK) return hr;
  if (!light) return E_POINTER;
  const WORD type = light->Type();
  // The type is tested before a slot is chosen, so a refused light neither takes a slot nor
  // replaces a light of the same name.
  if (type != CTarnLight::kAmbient && type != CTarnLight::kDirectional && type != CTarnLight::kLocal &&
      type != CTarnLight::kSpot) {
    return E_NOTIMPL;
  }
  LightSet& set = *lights_.front();
  // A light with a known name replaces the old one in its slot; otherwise the first free slot is
  // taken. With "key" in slot 0 and "fill" in slot 1, another "fill" goes to 1 and "rim" to 2.
  // When all slots are used, only a known name still succeeds.
  int slot = -1;
  for (int i = 0; i < kLightSlots && slot < 0; ++i)
    if (set.slots[i].used && SameName(set.slots[i].light.Name(), light->Name())) slot = i;
  for (int i = 0; i < kLightSlots && slot < 0; ++i)
    if (!set.slots[i].used) slot = i;
  if (slot < 0) return E_FAIL;
  FlushBatch();
  set.slots[slot].light = *light;
  set.slots[slot].used = true;

  const GLenum gl = static_cast<GLenum>(GL_LIGHT0 + slot);
  const CRGBf raw = light->IntensityEval(nullptr);
  const float dim = light->Dimmer();
  const CRGBf intensity(raw.r * dim, raw.g * dim, raw.b * dim);
  const CRGBf black(0, 0, 0);
  switch (type) {
    case CTarnLight::kAmbient:
      LightColour(gl, GL_DIFFUSE, black);
      LightColour(gl, GL_SPECULAR, black);
      glLightf(gl, GL_CONSTANT_ATTENUATION, 1.0f);
      LightColour(gl, GL_AMBIENT, intensity);
      break;
    // With w = 0 OpenGL reads the position as the direction towards the light, so light travelling
    // along +x is given as coming from (-1, 0, 0).
    case CTarnLight::kDirectional:
      // The light shines along its local +x axis.
      LightVector(gl, GL_POSITION, -1, 0, 0, 0);
      LightColour(gl, GL_AMBIENT, black);
      LightColour(gl, GL_DIFFUSE, intensity);
      LightColour(gl, GL_SPECULAR, intensity);
      glLightf(gl, GL_CONSTANT_ATTENUATION, 1.0f);
      break;
    default:  // local and spot
      // With w = 1 this is a real place, the origin of the current frame.
      LightVector(gl, GL_POSITION, 0, 0, 0, 1);
      LightColour(gl, GL_AMBIENT, black);
      LightColour(gl, GL_DIFFUSE, intensity);
      LightColour(gl, GL_SPECULAR, intensity);
      glLightf(gl, GL_CONSTANT_ATTENUATION, 1.0f);
      glLightf(gl, GL_LINEAR_ATTENUATION, light->LinearAtten());
      glLightf(gl, GL_QUADRATIC_ATTENUATION, light->QuadraticAtten());
      // 180 turns the cone off. It is set for local lights too, because the slot may have held a
      // spot before; a spot then overrides it below.
      glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
      if (type == CTarnLight::kSpot) {
        LightVector(gl, GL_SPOT_DIRECTION, 1, 0, 0, 0);
        // OpenGL takes cut-offs up to 90 degrees (or exactly 180).
        const float cutoff = light->SpotCutoff().Get(2) + light->SpotFade().Get(2) / 2.0f;
        // The cone reaches to the middle of the fade: a cutoff of 30 with a fade of 10 gives 35,
        // while 85 with 20 gives 95 and is held at 90.
        glLightf(gl, GL_SPOT_CUTOFF, std::clamp(cutoff, 0.0f, 90.0f));
        glLightf(gl, GL_SPOT_EXPONENT, std::clamp(light->SpotExp(), 0.0f, 128.0f));
      }
      break;
  }
  glEnable(gl);
  return S_OK;
}

HRESULT CGLDev::BeginLights() { return E_NOTIMPL; }
HRESULT CGLDev::EndLights() { return E_NOTIMPL; }
HRESULT CGLDev::LightTag(const wchar_t*) { return E_NOTIMPL; }

}  // namespace tgl
