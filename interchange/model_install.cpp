// The model's materials, lights and cameras made into the environment's
// members: the material mapping the header states, lights placed at their
// nodes (or the two default lights), and cameras in the scene's frame.
#include "tarn/interchange.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "model_impl.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/rendenv.h"

namespace tarn_interchange {

namespace {

// MapMaterial clamps the exponent to this range whichever property it came from, so a stated
// shininess of 0 becomes 1.
constexpr float kMinShininess = 1.0f;
constexpr float kMaxShininess = 128.0f;

// The finite test has to come first because std::clamp hands NaN straight back. Infinity also
// becomes 0 here, not 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
CRGBf Rgb(const aiColor4D& c) { return CRGBf(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)); }

// A failed read leaves `out` as the caller set it, which is how MapMaterial's default grey
// survives.
bool GetColour(const aiMaterial& m, const char* key, unsigned type, unsigned index, aiColor4D& out) {
  return m.Get(key, type, index, out) == aiReturn_SUCCESS;
}
// Stricter than GetColour: a NaN or infinite value counts as a failure, but it has already been
// written to `out`. A caller that goes on to use the variable after a false return must restore
// its default or clean it.
bool GetFloat(const aiMaterial& m, const char* key, unsigned type, unsigned index, float& out) {
  return m.Get(key, type, index, out) == aiReturn_SUCCESS && std::isfinite(out);
}

// Unnamed materials are told apart by their index. Duplicate names may leave here; AdoptMaterial
// resolves them.
std::string MaterialName(const aiMaterial& m, unsigned index) {
  aiString name;
  if (m.Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS && name.length > 0) return name.C_Str();
  return "model material " + std::to_string(index);
}

// The lit material that a model material maps to (the header's table).
CTarnMaterial* MapMaterial(const aiMaterial& m) {
  // The caller owns the result until AdoptMaterial either hands it to the environment or deletes
  // it.
  auto* out = new CTarnMaterial;
  aiColor4D base(0.6f, 0.6f, 0.6f, 1.0f);
  // Remembered beyond this colour: it also selects the metallic specular rule and lets the base
  // colour's alpha count as opacity.
  const bool pbr = GetColour(m, AI_MATKEY_BASE_COLOR, base);
  if (!pbr) GetColour(m, AI_MATKEY_COLOR_DIFFUSE, base);
  float metallic = 0.0f;
  const bool hasMetallic = GetFloat(m, AI_MATKEY_METALLIC_FACTOR, metallic);
  // Also turns a non-finite factor, left behind by a failed GetFloat, into 0.
  metallic = Clamp01(metallic);
  CRGBf diffuse = Rgb(base);
  const CRGBf baseRgb = diffuse;
  // The more metallic a surface is, the less it scatters: a channel of 0.8 at metallic 0.75 leaves
  // 0.2. The undimmed colour stays in baseRgb because the specular rule below needs it.
  if (hasMetallic) diffuse = CRGBf(diffuse.r * (1 - metallic), diffuse.g * (1 - metallic), diffuse.b * (1 - metallic));

  CRGBf specular(0.0f, 0.0f, 0.0f);
  aiColor4D spec;
  float strength = 1.0f;
  // A stated specular colour wins over the one derived from metallic.
  if (GetColour(m, AI_MATKEY_COLOR_SPECULAR, spec)) {
    GetFloat(m, AI_MATKEY_SHININESS_STRENGTH, strength);
    spec.r *= strength;
    spec.g *= strength;
    spec.b *= strength;
    specular = Rgb(spec);
  } else if (pbr || hasMetallic) {
    // Blends from the 0.04 reflectance of a non-metal to the base colour of a full metal. For c =
    // 0.8 and metallic 0.5 this gives 0.04 + 0.76 * 0.5 = 0.42.
    auto f0 = [&](float c) { return 0.04f + (c - 0.04f) * metallic; };
    specular = CRGBf(f0(baseRgb.r), f0(baseRgb.g), f0(baseRgb.b));
  }

  float shininess = 30.0f;
  float roughness = 0.0f;
  if (!GetFloat(m, AI_MATKEY_SHININESS, shininess)) {
    // Set again because the failed read may have left a non-finite value here.
    shininess = 30.0f;
    if (GetFloat(m, AI_MATKEY_ROUGHNESS_FACTOR, roughness)) {
      // The floor keeps the division finite at roughness 0. Roughness 0.5 gives 2 / 0.0625 - 2 =
      // 30, the same as the default; roughness 1 gives 0, which the clamp raises to 1, and
      // anything below about 0.35 ends at the upper limit of 128.
      const float r = std::max(roughness, 0.05f);
      shininess = 2.0f / (r * r * r * r) - 2.0f;
    }
  }
  shininess = std::clamp(shininess, kMinShininess, kMaxShininess);

  CRGBf emission(0.0f, 0.0f, 0.0f);
  aiColor4D emissive;
  if (GetColour(m, AI_MATKEY_COLOR_EMISSIVE, emissive)) {
    float intensity = 1.0f;
    if (GetFloat(m, AI_MATKEY_EMISSIVE_INTENSITY, intensity)) {
      emissive.r *= intensity;
      emissive.g *= intensity;
      emissive.b *= intensity;
    }
    // Each channel is clipped separately, so a strong intensity can shift the hue: (1, 0.5, 0) at
    // intensity 2 becomes (1, 1, 0).
    emission = Rgb(emissive);
  }

  float opacity = 1.0f;
  if (!GetFloat(m, AI_MATKEY_OPACITY, opacity)) opacity = 1.0f;
  // The lower of the two opacities wins. The alpha of a plain diffuse colour is ignored, since pbr
  // is false for it.
  if (pbr && base.a < 1.0f) opacity = std::min(opacity, base.a);
  opacity = Clamp01(opacity);

  out->FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit | CTarnMaterial::kFacesSmooth);
  out->FaceColor(diffuse);
  out->LineColor(diffuse);
  out->PointColor(diffuse);
  out->Ambient(diffuse);
  out->Ambient(1.0f);
  out->Diffuse(diffuse);
  out->Diffuse(1.0f);
  out->Specular(specular);
  out->Specular(1.0f);
  out->SpecularBeta(shininess);
  out->Emission(emission);
  out->Emission(1.0f);
  if (opacity < 1.0f) {
    out->IsTransparent(TRUE);
    out->PseudoTrans(opacity);
  }
  return out;
}

// Adopts `material` under a unique name made from `base`; the adopted member
// with one reference for the model, or null (the material deleted).
const CTarnMaterial* AdoptMaterial(CTarnRenderEnv& env, CTarnMaterial* material, const std::string& base) {
  // The lookup returns a counted reference, so the probe must release it before answering or each
  // name tried would leak one.
  const std::string name = UniqueName(base, [&](const std::string& n) {
    const CTarnMaterial* held = env.MaterialGet(CString(n.c_str()));
    if (held) held->TarnRelease();
    return held != nullptr;
  });
  material->Name(name.c_str());
  const CTarnMaterial* adopted = env.MaterialNew(material);
  if (!adopted) {
    delete material;
    return nullptr;
  }
  // This reference is the one that Impl::Release gives back.
  adopted->TarnAddRef();
  return adopted;
}

// Whether any mesh with vertex colours uses material `index`.
bool ColouredMeshUses(const aiScene& scene, unsigned index) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    if (mesh.mMaterialIndex == index && mesh.HasVertexColors(0)) return true;
  }
  return false;
}

// NaN lengths fail the first comparison, so zero, NaN and infinite vectors all yield the fallback.
aiVector3D Unit(const aiVector3D& v, const aiVector3D& fallback) {
  const float length = v.Length();
  return length > 0.0f && std::isfinite(length) ? v / length : fallback;
}

// A frame (columns: x along `along`, y near `up`, z = x cross y) at `origin`.
aiMatrix4x4 Frame(const aiVector3D& origin, const aiVector3D& along, const aiVector3D& up) {
  const aiVector3D x = Unit(along, aiVector3D(0, 0, -1));
  // Takes out the part of `up` that lies along x, leaving y perpendicular to it.
  aiVector3D y = up - x * (up * x);
  // Nothing is left when `up` is zero or parallel to x, so a world axis stands in: Y, or X when x
  // itself is nearly vertical. With along (0, -1, 0) and up (0, 1, 0) the difference is zero and y
  // becomes (1, 0, 0).
  if (y.Length() < 1e-5f) y = std::fabs(x.y) < 0.9f ? aiVector3D(0, 1, 0) - x * x.y : aiVector3D(1, 0, 0) - x * x.x;
  y = Unit(y, aiVector3D(0, 1, 0));
  const aiVector3D z = x ^ y;
  // The constructor takes its values row by row, so each axis is spread over three rows to form a
  // column.
  return aiMatrix4x4(x.x, y.x, z.x, origin.x, x.y, y.y, z.y, origin.y, x.z, y.z, z.z, origin.z, 0, 0, 0, 1);
}

// Assimp ties lights and cameras to nodes by name alone. Without a matching node the result is the
// identity, and the object's own position is taken as a scene position.
aiMatrix4x4 NodeTransform(const aiScene& scene, const aiString& name) {
  const aiNode* node = scene.mRootNode ? scene.mRootNode->FindNode(name) : nullptr;
  return node ? WorldTransform(node) : aiMatrix4x4();
}

CTarnLight* MapLight(const aiLight& l) {
  auto* out = new CTarnLight;
  switch (l.mType) {
    case aiLightSource_AMBIENT: out->Type(CTarnLight::kAmbient); break;
    case aiLightSource_POINT: out->Type(CTarnLight::kLocal); break;
    case aiLightSource_SPOT: out->Type(CTarnLight::kSpot); break;
    default: out->Type(CTarnLight::kDirectional); break;
  }
  aiColor3D c = l.mType == aiLightSource_AMBIENT ? l.mColorAmbient : l.mColorDiffuse;
  if (l.mType == aiLightSource_AMBIENT && c.IsBlack()) c = l.mColorDiffuse;
  const float peak = std::max({c.r, c.g, c.b});
  // Scaling by the peak keeps the hue where clipping would not: (4, 2, 1) becomes (1, 0.5, 0.25).
  if (peak > 1.0f && std::isfinite(peak)) c = c * (1.0f / peak);
  out->Intensity(CRGBf(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)));
  if (std::isfinite(l.mAttenuationLinear)) out->LinearAtten(l.mAttenuationLinear);
  if (std::isfinite(l.mAttenuationQuadratic)) out->QuadraticAtten(l.mAttenuationQuadratic);
  if (l.mType == aiLightSource_SPOT) {
    // Assimp's cone angles are whole angles; the light's cutoff is a half angle.
    const float inner = std::isfinite(l.mAngleInnerCone) ? l.mAngleInnerCone : 0.0f;
    // An outer cone smaller than the inner one is raised to it, so the fade below cannot be
    // negative.
    const float outer = std::isfinite(l.mAngleOuterCone) ? std::max(l.mAngleOuterCone, inner) : inner;
    out->SpotCutoff(CAngle(1, inner / 2.0f));
    out->SpotFade(CAngle(1, outer - inner));
  }
  return out;
}

// Follows the same ownership rules as AdoptMaterial, with names checked against the environment's
// lights.
const CTarnLight* AdoptLight(CTarnRenderEnv& env, CTarnLight* light, const std::string& base) {
  const std::string name = UniqueName(base, [&](const std::string& n) {
    const CTarnLight* held = env.LightGet(CString(n.c_str()));
    if (held) held->TarnRelease();
    return held != nullptr;
  });
  light->Name(name.c_str());
  const CTarnLight* adopted = env.LightNew(light);
  if (!adopted) {
    delete light;
    return nullptr;
  }
  adopted->TarnAddRef();
  return adopted;
}

// The camera frame vectors of a scene direction: the axis map is its own inverse.
CPoint3f ToCameraFrame(const aiVector3D& v) {
  // With the rows of AxisMap this takes (x, y, z) to (x, -z, -y), so scene up (0, 1, 0) becomes
  // (0, 0, -1) in the camera's frame.
  const CUnitV3f* map = CTarnModel::AxisMap();
  return CPoint3f(v.x * map[0].x + v.y * map[1].x + v.z * map[2].x, v.x * map[0].y + v.y * map[1].y + v.z * map[2].y,
                  v.x * map[0].z + v.y * map[1].z + v.z * map[2].z);
}

}  // namespace

// Tries "base", then "base 2", "base 3" and so on. The loop ends only when `taken` returns false.
std::string UniqueName(const std::string& base, const std::function<bool(const std::string&)>& taken) {
  if (!taken(base)) return base;
  for (int n = 2;; ++n) {
    std::string name = base + " " + std::to_string(n);
    if (!taken(name)) return name;
  }
}

// Makes the variant once and keeps it in the pair. If adoption fails, pair.unlit stays null and
// the next call tries again.
const CTarnMaterial* UnlitVariant(MaterialPair& pair, CTarnRenderEnv& env) {
  if (pair.unlit || !pair.lit) return pair.unlit;
  auto* unlit = static_cast<CTarnMaterial*>(pair.lit->Clone());
  // The same style as MapMaterial sets, less kFacesLit.
  unlit->FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesSmooth);
  std::string base;
  for (const wchar_t* c = pair.lit->Name(); c && *c; ++c) base += static_cast<char>(*c < 128 ? *c : '_');
  pair.unlit = AdoptMaterial(env, unlit, base + " (vertex colours)");
  return pair.unlit;
}

// Needs a scene that has been read. Release must run before a second install, because the fallback
// and the pairs are overwritten here without being released. Entries keep the scene's material
// order, and `lit` is null where adoption failed.
void InstallMaterials(CTarnModel::Impl& impl, CTarnRenderEnv& env) {
  const aiScene& scene = *impl.scene;
  impl.fallback = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
  impl.materials.assign(scene.mNumMaterials, MaterialPair{});
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    MaterialPair& pair = impl.materials[i];
    pair.lit = AdoptMaterial(env, MapMaterial(*scene.mMaterials[i]), MaterialName(*scene.mMaterials[i], i));
    if (ColouredMeshUses(scene, i)) UnlitVariant(pair, env);
  }
}

void InstallLights(CTarnModel::Impl& impl, CTarnRenderEnv& env) {
  const aiScene& scene = *impl.scene;
  for (unsigned i = 0; i < scene.mNumLights; ++i) {
    const aiLight& l = *scene.mLights[i];
    if (l.mType == aiLightSource_UNDEFINED || l.mType == aiLightSource_AREA) continue;
    const std::string base = l.mName.length ? l.mName.C_Str() : "model light " + std::to_string(i);
    const CTarnLight* light = AdoptLight(env, MapLight(l), base);
    if (!light) continue;
    // Position and direction are local to the node, so the light's frame is applied first and the
    // node's transform after it. The list takes over the reference from AdoptLight.
    impl.lights.push_back({light, NodeTransform(scene, l.mName) * Frame(l.mPosition, l.mDirection, l.mUp)});
  }
  // Tests what was installed, not mNumLights: a scene with only area lights still gets the
  // defaults.
  if (!impl.lights.empty()) return;
  // No light of its own: a soft fill and a key light from the upper front right.
  auto* fill = new CTarnLight;
  fill->Type(CTarnLight::kAmbient);
  fill->Intensity(CRGBf(0.3f, 0.3f, 0.3f));
  if (const CTarnLight* light = AdoptLight(env, fill, "model fill")) impl.lights.push_back({light, aiMatrix4x4()});
  auto* key = new CTarnLight;
  key->Type(CTarnLight::kDirectional);
  key->Intensity(CRGBf(0.85f, 0.85f, 0.85f));
  if (const CTarnLight* light = AdoptLight(env, key, "model key")) {
    impl.lights.push_back({light, Frame(aiVector3D(0, 0, 0), aiVector3D(-0.4f, -0.6f, -0.7f), aiVector3D(0, 1, 0))});
  }
}

void InstallCameras(const CTarnModel::Impl& impl, CTarnRenderEnv& env) {
  const aiScene& scene = *impl.scene;
  aiVector3D centre(0, 0, 0);
  float radius = 1.0f;
  if (impl.hasBounds) {
    centre = (impl.min + impl.max) * 0.5f;
    // The floor keeps a single-point model from giving a zero radius, on which the fallback
    // distance and clip planes depend.
    radius = std::max((impl.max - impl.min).Length() * 0.5f, 1e-3f);
  }
  for (unsigned i = 0; i < scene.mNumCameras; ++i) {
    const aiCamera& c = *scene.mCameras[i];
    const aiMatrix4x4 world = NodeTransform(scene, c.mName);
    // Only the 3x3 part is applied to directions, since they must not pick up the node's
    // translation.
    aiMatrix3x3 turn(world);
    const aiVector3D eye = world * c.mPosition;
    const aiVector3D look = Unit(turn * c.mLookAt, aiVector3D(0, 0, -1));
    const aiVector3D up = Unit(turn * c.mUp, aiVector3D(0, 1, 0));
    if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) continue;
    // The target: where the view direction passes the model's centre.
    float distance = (centre - eye) * look;
    // Written as a negation so that NaN is caught along with a centre beside or behind the eye. An
    // eye at z = 10 looking down -Z at the origin gets 10; looking the other way gives -10, so
    // three radii are used.
    if (!(distance > 1e-3f * radius)) distance = 3.0f * radius;
    auto* camera = new CTarnCamera;
    const bool ortho = c.mOrthographicWidth > 0.0f;
    camera->CamType(ortho ? 0x00010000u : 0x00000040u);  // look-at, orthographic or perspective
    const CPoint3f d = ToCameraFrame(look);
    const CPoint3f u = ToCameraFrame(up);
    const CPoint3f target = ToCameraFrame(eye + look * distance);
    // Rounding can push a unit vector's component just past 1, where asin would return NaN.
    const float elevation = std::asin(std::clamp(d.z, -1.0f, 1.0f));
    const float plan = std::atan2(d.x, d.y);
    // Roll: the up vector against the unrolled up and side vectors.
    const float sP = std::sin(plan), cP = std::cos(plan), sE = std::sin(elevation), cE = std::cos(elevation);
    // For a view along scene -Z, d is (0, 1, 0), so plan and elevation are 0 and up0 is (0, 0,
    // -1). Scene up maps to that same vector, and the roll comes out as 0.
    const CUnitV3f up0(sE * sP, sE * cP, -cE);
    const CUnitV3f side0(cP, -sP, 0.0f);
    const float roll = std::atan2(u.x * side0.x + u.y * side0.y + u.z * side0.z, u.x * up0.x + u.y * up0.y + u.z * up0.z);
    camera->Target(target);
    camera->Plan(CAngle(1, plan));
    camera->Elevation(CAngle(1, elevation));
    camera->Roll(CAngle(1, roll));
    const float fov = std::isfinite(c.mHorizontalFOV) && c.mHorizontalFOV > 0.0f ? c.mHorizontalFOV : 0.785f;
    const float width = ortho ? 2.0f * c.mOrthographicWidth : 2.0f * distance * std::tan(fov / 2.0f);
    // Assimp measures clip planes from the eye, while these are offsets from the target: a near
    // plane of 0.1 at distance 10 becomes -9.9.
    camera->Hither(std::isfinite(c.mClipPlaneNear) ? c.mClipPlaneNear - distance : -radius);
    camera->Yon(std::isfinite(c.mClipPlaneFar) ? std::min(c.mClipPlaneFar - distance, 1e6f) : radius);
    // The second pass sets each value again with the other already in place.
    for (int pass = 0; pass < 2; ++pass) {
      camera->Width(width);
      camera->EyeDistance(distance);
    }
    // Assimp's aspect is width over height and 0 when unstated; the reciprocal turns 16:9 into
    // 0.5625.
    if (c.mAspect > 0.0f && std::isfinite(c.mAspect)) camera->Aspect(1.0f / c.mAspect);
    const std::string base = c.mName.length ? c.mName.C_Str() : "model camera " + std::to_string(i);
    camera->Name(UniqueName(base, [&](const std::string& n) {
                   const CTarnCamera* held = env.CameraGet(CString(n.c_str()));
                   if (held) held->TarnRelease();
                   return held != nullptr;
                 }).c_str());
    // Unlike materials and lights, the model keeps no reference to its cameras.
    if (!env.CameraNew(camera)) delete camera;
  }
}

}  // namespace tarn_interchange
