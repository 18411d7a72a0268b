// Writing T3D pictures as models: the database played into a collector
// device that gathers the polygons, lines and points it draws, placed by the
// transforms and turned into the formats' frame, into one mesh per material
// and kind of primitive; the meshes and materials made into an Assimp scene
// and written through Assimp's exporter into a directory beside the target,
// then renamed into place.
#include "tarn/interchange.h"

#include <assimp/Exporter.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/scene.h>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tarn/camera.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/t3d_db.h"

namespace tarn_interchange {

namespace {

// Exports run as one pass: TarnModelExport picks the format from the name, lets T3dDbDraw call a
// CollectorDevice, turns the gathered meshes and materials into an aiScene, and hands that to
// WriteScene. Inside the device, calls that change transforms, axes or materials only move stacks,
// and each drawn primitive reads the tops of those stacks and stores finished coordinates, so
// nothing needs placing later. Materials are known by their position in one growing list, and that
// number runs unchanged from the material stack through the mesh builders to the scene. The kind
// values are used as numbers too: they complete the key of a mesh builder and pick its name.
enum PrimitiveKind { kPolygons = 0, kLines = 1, kPoints = 2 };

// One vertex as the meshes share it: exact position, normal and colour.
struct Vertex {
  // Nine floats and no padding, which the byte comparison below and the byte hash both depend on;
  // a member that brings padding would make equal vertices differ.
  float p[3];
  float n[3];
  float c[3];
  bool operator==(const Vertex& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
struct VertexHash {
  // Hashes the same bytes that operator== compares, so equal vertices get equal hashes. A change
  // to one of the two needs the same change in the other.
  std::size_t operator()(const Vertex& v) const {
    std::size_t h = 1469598103934665603ull;
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    for (std::size_t i = 0; i < sizeof v; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
  }
};

// Gathers one mesh for one material and one kind. Faces hold positions in `vertices`, and `index`
// maps a vertex back to its position; vertices are only appended, so positions already stored in
// faces stay right.
struct MeshBuilder {
  int material = 0;
  PrimitiveKind kind = kPolygons;
  bool normals = false;
  bool colours = false;
  std::vector<Vertex> vertices;
  std::vector<std::vector<unsigned>> faces;
  std::unordered_map<Vertex, unsigned, VertexHash> index;

  // Returns the position of an equal vertex, or appends this one. Vertices merge only when
  // position, normal and colour all agree: a cube drawn as six polygons with flat normals keeps 24
  // vertices, since each of its 8 corners meets three different normals.
  unsigned Add(Vertex v) {
    // -0 and +0 are one value: adding +0 turns the one into the other.
    for (float* f : {v.p, v.n, v.c}) {
      // This has to come before the lookup, because -0 and +0 compare equal as floats but differ
      // in their bytes.
      for (int i = 0; i < 3; ++i) f[i] += 0.0f;
    }
    auto [it, inserted] = index.try_emplace(v, static_cast<unsigned>(vertices.size()));
    if (inserted) vertices.push_back(v);
    return it->second;
  }
};

// A material reduced to plain values, so that building the scene no longer needs the picture's
// material objects. The initial values are those of the \"default\" material, which changes only
// the name.
struct MaterialRecord {
  std::string name;
  CRGBf diffuse{0.6f, 0.6f, 0.6f};
  CRGBf specular{0.0f, 0.0f, 0.0f};
  CRGBf emission{0.0f, 0.0f, 0.0f};
  CRGBf lineColour{0.0f, 0.0f, 0.0f};
  CRGBf pointColour{0.0f, 0.0f, 0.0f};
  float shininess = 30.0f;
  float opacity = 1.0f;
};

// Anything not finite becomes 0, infinity included; std::clamp alone would let a NaN through into
// the written file.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
CRGBf Clamp(const CRGBf& c) { return CRGBf(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)); }

// Encodes the text as UTF-8 of up to three bytes and puts one '_' for each value from 0x10000 up.
// A null pointer gives an empty string. For example 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29
// = 0xA9.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (const wchar_t* c = text; c && *c; ++c) {
    const auto u = static_cast<unsigned long>(*c);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += '_';
    }
  }
  return out;
}

// The 3x3 part of a row-vector transform, its determinant, and the inverse
// transpose that carries normals.
struct Linear {
  float m[3][3];
  // The caller needs only the sign: a negative determinant means that the transform mirrors, which
  // reverses the turning sense of polygons.
  float Det() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  }
};

// The device that collects what a picture draws. It keeps the transform
// stack and the current material as a drawing device does and checks only
// what keeps it sound (a pop of the last frame or material is refused).
class CollectorDevice final : public CRenderDevNull {
 public:
  // Append-only: the position of a record is the material's number on the stack, in the builders
  // and in the scene, so records must not be removed or reordered.
  std::vector<MaterialRecord> materials;
  std::vector<MeshBuilder> meshes;

  WORD DeviceKinds() override { return RDX_KIND_ARCHIVE; }
  HRESULT Specific(DWORD, void*) override { return ITF_E_INVALIDSPEC; }
  // Resets the three stacks to one entry each, and keeps the materials and meshes gathered so far.
  // Other methods also call it with a null key when they find their stack empty. As the stacks are
  // filled together and the pops keep the last entry, an empty one means that drawing has not
  // begun.
  HRESULT BeginDraw(DWORD* key) override {
    if (key) *key = 2;
    xfms_.assign(1, CXfm4x4f());
    axes_.assign(1, AxesOf(axisMap_));
    materialStack_.assign(1, DefaultMaterial());
    return S_OK;
  }
  HRESULT BeginUpdate(DWORD* key, WORD, WORD, WORD) override {
    if (key) *key = 1;
    return S_OK;
  }
  // Keeps only the axis map, which Placement reads for each primitive; the camera itself is not
  // used. Without a map the former one stays.
  HRESULT Camera(const CTarnCamera*, const CUnitV3f* axisMap) override {
    if (axisMap) std::copy(axisMap, axisMap + 3, axisMap_);
    return S_OK;
  }
  HRESULT BeginSection(DWORD* key, DWORD, DWORD, DWORD, DWORD) override {
    if (key) *key = ++sections_;
    return S_OK;
  }
  // Pushes a frame even when `axes` is null, so that a PopXfm always matches it. With axes given,
  // the transform first gets the transpose of the current axes, which undoes them as long as they
  // are orthonormal, and then the new ones; the new axes replace the old instead of adding to
  // them.
  HRESULT PushAxes(const CUnitV3f* axes, WORD) override {
    PushXfm();
    if (axes) {
      CXfm4x4f back = axes_.back();
      back.Transpose();
      const CXfm4x4f next = AxesOf(axes);
      xfms_.back().Concatenate(back);
      xfms_.back().Concatenate(next);
      axes_.back() = next;
    }
    return S_OK;
  }
  // Copies both tops. xfms_ and axes_ must grow and shrink together, since PopXfm checks the size
  // of xfms_ alone before it pops both.
  HRESULT PushXfm() override {
    if (xfms_.empty()) BeginDraw(nullptr);
    xfms_.push_back(xfms_.back());
    axes_.push_back(axes_.back());
    return S_OK;
  }
  HRESULT PopXfm() override {
    if (xfms_.size() <= 1) return E_FAIL;
    xfms_.pop_back();
    axes_.pop_back();
    return S_OK;
  }
  HRESULT ConcatXfm(const CXfm4x4f* m) override {
    if (!m) return E_POINTER;
    if (xfms_.empty()) BeginDraw(nullptr);
    xfms_.back().Concatenate(*m);
    return S_OK;
  }
  // Replaces the whole top transform, including what outer frames contributed; a later PopXfm
  // brings the outer one back.
  HRESULT SetXfm(const CXfm4x4f* m) override {
    if (!m) return E_POINTER;
    if (xfms_.empty()) BeginDraw(nullptr);
    xfms_.back() = *m;
    return S_OK;
  }
  // A null material repeats the current one, so that every successful push still has an entry for
  // PopMaterial to remove.
  HRESULT PushMaterial(const CTarnMaterial* m) override {
    if (materialStack_.empty()) BeginDraw(nullptr);
    materialStack_.push_back(m ? MaterialIndex(m) : materialStack_.back());
    return S_OK;
  }
  HRESULT PopMaterial() override {
    if (materialStack_.size() <= 1) return E_FAIL;
    materialStack_.pop_back();
    return S_OK;
  }
  // A null material leaves the current one as it is.
  HRESULT SetMaterial(const CTarnMaterial* m) override {
    if (materialStack_.empty()) BeginDraw(nullptr);
    if (m) materialStack_.back() = MaterialIndex(m);
    return S_OK;
  }
  // Each point becomes a primitive of its own, with the colour array moved along to match. A
  // missing colour therefore affects just that point, and the first null point ends the loop with
  // the earlier points kept.
  HRESULT Points(int count, const CPoint3f* const* points, const CRGBf* const* colours) override {
    for (int i = 0; i < count && points; ++i) {
      if (!points[i]) break;
      Primitive(kPoints, 1, points + i, colours && i < count ? Tail(colours, count, i) : nullptr, nullptr);
    }
    return S_OK;
  }
  HRESULT Lines(int, const CLine3f* const*) override { return S_OK; }  // unbounded: no place in a model
  HRESULT Grid(const CTarnGrid*, float, const CTarnMaterial*, const CTarnMaterial*, const CTarnMaterial*) override {
    return S_OK;  // the viewer's aid, not part of the model
  }
  HRESULT Polyline(int count, const CPoint3f* const* points, const CRGBf* const* colours) override {
    if (count >= 2 && points) Primitive(kLines, count, points, colours, nullptr);
    return S_OK;
  }
  HRESULT Polygon(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                  const CUnitV3f* const* normals, const CPoint3f* const*) override {
    if (count >= 3 && points) Primitive(kPolygons, count, points, colours, normals);
    return S_OK;
  }
  HRESULT Polygon2(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                   const CUnitV3f* const* normals, const CPoint3f* const* extra) override {
    return Polygon(count, points, colours, normals, extra);
  }
  HRESULT Mesh(int, int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
               const CPoint3f* const*) override {
    return E_NOTIMPL;
  }

  // Whether polygons are split into triangle fans (for the formats that take
  // triangles only).
  bool triangles = false;
  // Whether lines and points are left out (for STL).
  bool facesOnly = false;

 private:
  // The axes become the first three rows, so a row vector (x, y, z) maps to x times the first axis
  // plus y times the second plus z times the third.
  static CXfm4x4f AxesOf(const CUnitV3f* axes) {
    CXfm4x4f m;
    for (int i = 0; i < 3; ++i) m[i] = CPoint4f(axes[i].x, axes[i].y, axes[i].z, 0.0f);
    return m;
  }

  static const CRGBf* const* Tail(const CRGBf* const* colours, int, int i) { return colours + i; }

  // Makes the record on first use and hands out the same number afterwards, however many times
  // drawing begins.
  int DefaultMaterial() {
    if (defaultIndex_ < 0) {
      defaultIndex_ = static_cast<int>(materials.size());
      MaterialRecord r;
      r.name = "default";
      materials.push_back(r);
    }
    return defaultIndex_;
  }

  // Materials are told apart by address, and each is read once, when first seen: later changes to
  // the same object do not reach its record. The number is taken before the record is appended, so
  // it is the position the record then gets.
  int MaterialIndex(const CTarnMaterial* m) {
    auto [it, inserted] = materialIndex_.try_emplace(m, static_cast<int>(materials.size()));
    if (!inserted) return it->second;
    MaterialRecord r;
    r.name = Narrow(m->Name());
    // The number in the name is the record's own position, as the record has not been appended
    // yet.
    if (r.name.empty()) r.name = "material " + std::to_string(materials.size());
    r.diffuse = Clamp(m->DiffuseEval(nullptr));
    r.specular = Clamp(m->SpecularEval(nullptr));
    r.emission = Clamp(m->EmissionEval(nullptr));
    r.lineColour = Clamp(m->LineColor());
    r.pointColour = Clamp(m->PointColor());
    // Materials drawn unlit show their face colour.
    if (!(m->FaceStyle() & CTarnMaterial::kFacesLit)) r.diffuse = Clamp(m->FaceColor());
    r.shininess = std::clamp(m->SpecularBetaEval(nullptr), 1.0f, 128.0f);
    r.opacity = m->IsTransparent() ? Clamp01(m->PseudoTrans()) : 1.0f;
    materials.push_back(r);
    return it->second;
  }

  // The transform from the picture's scene into the formats' frame: the
  // current transform, then the inverse of the recorded axis map (which
  // takes the camera's frame into the scene) back into the camera's frame,
  // then the model frame's axis map out of it, so that the formats' frame is
  // seen as the picture was.
  CXfm4x4f Placement() const {
    CXfm4x4f back = AxesOf(axisMap_);
    // For orthonormal axes the transpose is the inverse, so it stands in when the inversion fails.
    if (!back.Invert()) back.Transpose();
    // With row vectors the product applies from left to right: the current transform, then `back`,
    // then the model's axis map.
    return xfms_.back() * (back * AxesOf(CTarnModel::AxisMap()));
  }

  // Finds or creates the mesh of the current material and this kind. The reference points into
  // `meshes` and holds only until another builder is appended, so use it before calling this
  // again.
  MeshBuilder& Builder(PrimitiveKind kind) {
    const int material = materialStack_.back();
    // Three kinds per material keep the keys distinct: the lines of material 2 get 2 * 3 + 1 = 7,
    // and its points get 8.
    const std::size_t key = static_cast<std::size_t>(material) * 3 + kind;
    auto [it, inserted] = builderIndex_.try_emplace(key, meshes.size());
    if (inserted) {
      meshes.emplace_back();
      meshes.back().material = material;
      meshes.back().kind = kind;
    }
    return meshes[it->second];
  }

  // The one way into the meshes for everything drawn. It places the corners, gives each a normal
  // and a colour, merges equal vertices through MeshBuilder::Add and stores the resulting faces.
  // Callers ensure that `points` is not null and that `count` suits the kind; `colours` and
  // `normals` may be null or end early at a null entry.
  void Primitive(PrimitiveKind kind, int count, const CPoint3f* const* points, const CRGBf* const* colours,
                 const CUnitV3f* const* normals) {
    if (facesOnly && kind != kPolygons) return;
    // Needed before Placement and the material lookup, which both read the top of a stack.
    if (materialStack_.empty()) BeginDraw(nullptr);
    const CXfm4x4f place = Placement();
    Linear linear{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) linear.m[r][c] = place[r][c];
    }
    const bool mirrored = linear.Det() < 0.0f;
    CXfm4x4f normalXfm = place;
    // Clears the translation, as normals are directions. The inversion and transpose that follow
    // keep normals at right angles to their faces when the scale is uneven: for a scale of (2, 1,
    // 1) the result scales by (0.5, 1, 1).
    normalXfm[3] = CPoint4f(0, 0, 0, 1);
    const bool invertible = normalXfm.Invert() != 0;
    normalXfm.Transpose();

    // The leading non-null entries of each optional array.
    int colourCount = 0;
    while (colours && colourCount < count && colours[colourCount]) ++colourCount;
    // Normals are used up to the first null entry; the corners after it get the face normal, even
    // if later entries are present.
    int normalCount = 0;
    while (normals && normalCount < count && normals[normalCount]) ++normalCount;
    int pointCount = 0;
    while (pointCount < count && points[pointCount]) ++pointCount;
    // Returning before Builder is called means that a refused primitive leaves no empty mesh
    // behind.
    if (pointCount < count) return;  // a caller error: no such primitive

    const MaterialRecord& material = materials[static_cast<std::size_t>(materialStack_.back())];
    // The colour for corners without one of their own, chosen by kind because a material keeps
    // separate colours for faces, lines and points.
    const CRGBf fallback = kind == kPolygons ? material.diffuse : kind == kLines ? material.lineColour
                                                                                 : material.pointColour;
    // A face normal for corners without a normal of their own.
    CUnitV3f faceNormal(0, 0, 1);
    // Worked out from the untransformed points, so that it goes through normalXfm below just as
    // given normals do. When no normal can be found, +z takes its place.
    if (kind == kPolygons && normalCount < count) {
      std::vector<CPoint3f*> corners(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) corners[static_cast<std::size_t>(i)] = const_cast<CPoint3f*>(points[i]);
      if (!faceNormal.Polygon(count, corners.data())) faceNormal = CUnitV3f(0, 0, 1);
    }

    MeshBuilder& mesh = Builder(kind);
    if (kind == kPolygons) mesh.normals = true;
    // Lines and points carry their colours at the vertices: the formats'
    // materials have one colour, which the polygons of the material take.
    if (colourCount > 0 || kind != kPolygons) mesh.colours = true;
    // A member used as scratch space, so its storage is reused from one primitive to the next.
    // Every slot is overwritten below.
    corners_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      Vertex v{};
      CPoint3f p;
      place.Transform(&p, points[i], 1);
      v.p[0] = p.x;
      v.p[1] = p.y;
      v.p[2] = p.z;
      if (kind == kPolygons) {
        CUnitV3f n = i < normalCount ? *normals[i] : faceNormal;
        // With a transform that cannot be inverted, the normal keeps its untransformed direction.
        if (invertible) normalXfm.Transform(&n, &n, 1);
        // The inverse transpose does not keep lengths: a uniform scale of 2 halves them. A vector
        // that cannot be normalized is replaced by +z.
        if (!n.Normalize()) n = CUnitV3f(0, 0, 1);
        v.n[0] = n.x;
        v.n[1] = n.y;
        v.n[2] = n.z;
      }
      // The colour is stored even while the mesh has no colours switched on. A later polygon with
      // colours may switch them on for the whole mesh, and the earlier vertices then already hold
      // the right material colour.
      const CRGBf c = i < colourCount ? Clamp(*colours[i]) : fallback;
      v.c[0] = c.r;
      v.c[1] = c.g;
      v.c[2] = c.b;
      // A mirroring transform reverses the turning sense, so the corners are stored backwards to
      // keep it in step with the normals: of 4 corners, the first goes to slot 3 and the last to
      // slot 0.
      corners_[static_cast<std::size_t>(mirrored ? count - 1 - i : i)] = mesh.Add(v);
    }
    if (kind == kPolygons && triangles) {
      // A fan around the first corner makes count - 2 triangles: corners 0 1 2 3 give 0 1 2 and 0
      // 2 3. Each keeps the turning sense of the polygon.
      for (int i = 1; i + 1 < count; ++i) {
        mesh.faces.push_back({corners_[0], corners_[static_cast<std::size_t>(i)], corners_[static_cast<std::size_t>(i) + 1]});
      }
    } else if (kind == kLines) {
      // A polyline of 4 points becomes 3 segments, which share their inner vertices.
      for (int i = 0; i + 1 < count; ++i) {
        mesh.faces.push_back({corners_[static_cast<std::size_t>(i)], corners_[static_cast<std::size_t>(i) + 1]});
      }
    } else {
      // Reached by points, with a single corner, and by polygons kept whole.
      mesh.faces.push_back(corners_);
    }
  }

  // The identity map, used until Camera supplies another.
  CUnitV3f axisMap_[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<CXfm4x4f> xfms_;
  // The axes in force at each level of xfms_, kept so that PushAxes can undo them.
  std::vector<CXfm4x4f> axes_;
  // Positions in `materials`, not pointers.
  std::vector<int> materialStack_;
  int defaultIndex_ = -1;
  DWORD sections_ = 0;
  std::unordered_map<const CTarnMaterial*, int> materialIndex_;
  std::unordered_map<std::size_t, std::size_t> builderIndex_;
  std::vector<unsigned> corners_;
};

aiColor4D Colour4(const CRGBf& c, float a = 1.0f) { return aiColor4D(c.r, c.g, c.b, a); }

// A material as the format holds it. glTF's metallic-roughness form gets no
// metal and the roughness whose exponent 2 / r^4 - 2 (as the importer reads
// it) is the shininess; it has no place for a specular colour. The other
// formats get the diffuse, specular and emissive colours and the exponent.
aiMaterial* MakeMaterial(const MaterialRecord& r, bool pbr) {
  auto* m = new aiMaterial;
  const aiString name(r.name);
  m->AddProperty(&name, AI_MATKEY_NAME);
  // Opacity travels twice, as the alpha of the diffuse colour and as a property of its own.
  const aiColor4D diffuse = Colour4(r.diffuse, r.opacity);
  m->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
  const aiColor4D emission = Colour4(r.emission);
  m->AddProperty(&emission, 1, AI_MATKEY_COLOR_EMISSIVE);
  m->AddProperty(&r.opacity, 1, AI_MATKEY_OPACITY);
  if (pbr) {
    m->AddProperty(&diffuse, 1, AI_MATKEY_BASE_COLOR);
    const float metallic = 0.0f;
    // Solves the exponent formula for r. The default shininess of 30 gives (2 / 32)^0.25 = 0.5,
    // and back again 2 / 0.5^4 - 2 = 30.
    const float roughness = std::pow(2.0f / (r.shininess + 2.0f), 0.25f);
    m->AddProperty(&metallic, 1, AI_MATKEY_METALLIC_FACTOR);
    m->AddProperty(&roughness, 1, AI_MATKEY_ROUGHNESS_FACTOR);
  } else {
    const aiColor4D specular = Colour4(r.specular);
    m->AddProperty(&specular, 1, AI_MATKEY_COLOR_SPECULAR);
    m->AddProperty(&r.shininess, 1, AI_MATKEY_SHININESS);
  }
  return m;
}

// Copies a builder into arrays made with new, which the aiMesh owns and frees with itself.
aiMesh* MakeMesh(const MeshBuilder& b) {
  auto* mesh = new aiMesh;
  mesh->mMaterialIndex = static_cast<unsigned>(b.material);
  // Points and lines have one fixed type. Polygons start from 0 and collect their types face by
  // face below, as one mesh may hold both triangles and larger polygons.
  mesh->mPrimitiveTypes = b.kind == kPoints ? aiPrimitiveType_POINT : b.kind == kLines ? aiPrimitiveType_LINE : 0;
  const auto n = static_cast<unsigned>(b.vertices.size());
  mesh->mNumVertices = n;
  mesh->mVertices = new aiVector3D[n];
  if (b.normals) mesh->mNormals = new aiVector3D[n];
  if (b.colours) mesh->mColors[0] = new aiColor4D[n];
  for (unsigned i = 0; i < n; ++i) {
    const Vertex& v = b.vertices[i];
    mesh->mVertices[i] = aiVector3D(v.p[0], v.p[1], v.p[2]);
    if (b.normals) mesh->mNormals[i] = aiVector3D(v.n[0], v.n[1], v.n[2]);
    if (b.colours) mesh->mColors[0][i] = aiColor4D(v.c[0], v.c[1], v.c[2], 1.0f);
  }
  mesh->mNumFaces = static_cast<unsigned>(b.faces.size());
  mesh->mFaces = new aiFace[mesh->mNumFaces];
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const std::vector<unsigned>& corners = b.faces[f];
    aiFace& face = mesh->mFaces[f];
    face.mNumIndices = static_cast<unsigned>(corners.size());
    face.mIndices = new unsigned[face.mNumIndices];
    std::copy(corners.begin(), corners.end(), face.mIndices);
    if (b.kind == kPolygons) {
      mesh->mPrimitiveTypes |= face.mNumIndices == 3 ? aiPrimitiveType_TRIANGLE : aiPrimitiveType_POLYGON;
    }
  }
  const char* kinds[] = {"faces", "lines", "points"};
  mesh->mName = aiString(std::string(kinds[b.kind]) + " " + std::to_string(b.material));
  return mesh;
}

// Builds the scene and owns everything in it through the returned pointer. The vertices are
// already placed, so one root node without a transform of its own carries all the meshes.
std::unique_ptr<aiScene> MakeScene(const CollectorDevice& collector, bool pbr) {
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode("picture");
  scene->mNumMaterials = static_cast<unsigned>(collector.materials.size());
  scene->mMaterials = new aiMaterial*[scene->mNumMaterials];
  // All materials are taken over, used or not, because the meshes refer to them by position.
  for (unsigned i = 0; i < scene->mNumMaterials; ++i) scene->mMaterials[i] = MakeMaterial(collector.materials[i], pbr);
  std::vector<const MeshBuilder*> used;
  for (const MeshBuilder& b : collector.meshes) {
    if (!b.faces.empty()) used.push_back(&b);
  }
  scene->mNumMeshes = static_cast<unsigned>(used.size());
  scene->mMeshes = new aiMesh*[scene->mNumMeshes];
  scene->mRootNode->mNumMeshes = scene->mNumMeshes;
  scene->mRootNode->mMeshes = new unsigned[scene->mNumMeshes];
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    scene->mMeshes[i] = MakeMesh(*used[i]);
    scene->mRootNode->mMeshes[i] = i;
  }
  return scene;
}

// The identifiers under which Assimp registers its exporters; \"plyb\" and \"stlb\" are the binary
// variants. The null for other values is not reached from TarnModelExport, which turns an unknown
// format away first.
const char* FormatId(TarnModelFormat format) {
  switch (format) {
    case TarnModelFormat::kGltf: return "gltf2";
    case TarnModelFormat::kGlb: return "glb2";
    case TarnModelFormat::kObj: return "obj";
    case TarnModelFormat::kPly: return "plyb";
    case TarnModelFormat::kStl: return "stlb";
    default: return nullptr;
  }
}

// Passes Assimp's progress on to the caller's function. It keeps a reference, so the function
// object must outlive it.
class ExportProgress : public Assimp::ProgressHandler {
 public:
  explicit ExportProgress(const TarnModelProgress& progress) : progress_(progress) {}
  bool Update(float percentage) override {
    // Negative values mean that the progress is not known and are skipped; values above 1 are cut
    // to 1. An empty function is allowed.
    if (progress_ && percentage >= 0.0f) progress_(std::min(percentage, 1.0f));
    // Returning true lets the export go on; the caller's function has no way to stop it.
    return true;
  }

 private:
  const TarnModelProgress& progress_;
};

// The files of a directory, the one named `main` last.
std::vector<std::string> FilesOf(const std::string& dir, const std::string& main) {
  std::vector<std::string> files;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && name != main) files.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(files.begin(), files.end());
  files.push_back(main);
  return files;
}

// Errors are dropped, so that a failed cleanup does not replace the result or the message already
// set.
void RemoveDirectory(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// Writes the scene with Assimp into a private directory beside `path` under
// the target's own name (so that the files refer to each other by their
// final names), then renames each file into place, the main file last.
bool WriteScene(const aiScene& scene, TarnModelFormat format, const std::string& path, std::string& problem,
                const TarnModelProgress& progress) {
  const std::filesystem::path target(path);
  // A bare file name has no parent path, so the current directory is used.
  const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : ".";
  const std::string name = target.filename().string();
  // Only regular files (or links, which are replaced themselves) are renamed
  // over; a device, a FIFO or a directory at the target is refused.
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
    problem = S_ISDIR(existing.st_mode) ? "is a directory" : "is not a regular file";
    return false;
  }
  // The directory lies in the target's own parent, so the later renames stay within one directory
  // tree and need no copying. The leading dot keeps it out of plain listings, and mkdtemp replaces
  // the six X in place, so `dir` then holds the real name.
  std::string dir = (parent / ("." + name + ".XXXXXX")).string();
  if (!::mkdtemp(dir.data())) {
    problem = std::string("cannot be written: ") + std::strerror(errno);
    return false;
  }
  Assimp::Exporter exporter;
  ExportProgress relay(progress);
  exporter.SetProgressHandler(&relay);
  const aiReturn result = exporter.Export(&scene, FormatId(format), dir + "/" + name);
  // The exporter must let go of `relay` here: `relay` is declared after it and so is destroyed
  // first, which would leave the exporter with a dangling pointer.
  exporter.SetProgressHandler(nullptr);
  if (result != aiReturn_SUCCESS) {
    problem = exporter.GetErrorString();
    if (problem.empty()) problem = "the model could not be written";
    // Keeps the message on one line.
    for (char& c : problem) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    RemoveDirectory(dir);
    return false;
  }
  struct stat st {};
  // A reported success is not enough, since FilesOf lists the main file whether or not it is
  // there.
  if (::stat((dir + "/" + name).c_str(), &st) != 0) {
    problem = "the exporter wrote no file";
    RemoveDirectory(dir);
    return false;
  }
  // The mask can only be read by setting it, so the second call puts the old one back. The files
  // then get the usual permissions: a mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const std::string& file : FilesOf(dir, name)) {
    const std::string from = dir + "/" + file;
    const std::string to = (parent / file).string();
    ::chmod(from.c_str(), 0666 & ~mask);
    // With the main file last, it appears under its final name only when the files it refers to
    // are already in place. A failed rename stops the loop, and the files not yet moved go away
    // with the directory.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      problem = to + " cannot be replaced: " + std::strerror(errno);
      RemoveDirectory(dir);
      return false;
    }
  }
  RemoveDirectory(dir);
  return true;
}

}  // namespace

}  // namespace tarn_interchange

using namespace tarn_interchange;

// Goes by the text after the last dot, in either case: \"a.b.GLB\" is kGlb. A slash after that dot
// means that it belongs to a directory, so \"v1.obj/cup\" is unknown, as is a name that ends in a
// dot.
TarnModelFormat TarnModelFormatOf(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return TarnModelFormat::kUnknown;
  const char* ext = path.c_str() + dot + 1;
  if (::strcasecmp(ext, "gltf") == 0) return TarnModelFormat::kGltf;
  if (::strcasecmp(ext, "glb") == 0) return TarnModelFormat::kGlb;
  if (::strcasecmp(ext, "obj") == 0) return TarnModelFormat::kObj;
  if (::strcasecmp(ext, "ply") == 0) return TarnModelFormat::kPly;
  if (::strcasecmp(ext, "stl") == 0) return TarnModelFormat::kStl;
  return TarnModelFormat::kUnknown;
}

// Returns false with the reason in `problem`. `counts` may be null and is filled only on success.
bool TarnModelExport(void* db, const std::string& path, std::string& problem, TarnExportCounts* counts,
                     const TarnModelProgress& progress) {
  const TarnModelFormat format = TarnModelFormatOf(path);
  if (format == TarnModelFormat::kUnknown) {
    problem = "the name does not end in .gltf, .glb, .obj, .ply or .stl";
    return false;
  }
  if (!db) {
    problem = "there is no picture to write";
    return false;
  }
  CollectorDevice collector;
  // OBJ and PLY keep polygons whole; glTF, GLB and STL get triangles. Both switches must be set
  // before drawing, as the collector applies them while it gathers.
  collector.triangles = format != TarnModelFormat::kObj && format != TarnModelFormat::kPly;
  collector.facesOnly = format == TarnModelFormat::kStl;
  T3dDbDraw(db, &collector, 0);
  const bool gltf = format == TarnModelFormat::kGltf || format == TarnModelFormat::kGlb;
  std::unique_ptr<aiScene> scene = MakeScene(collector, gltf);
  // Checked before WriteScene, so an empty picture creates nothing on disk and leaves an existing
  // target alone.
  if (scene->mNumMeshes == 0) {
    problem = collector.facesOnly ? "the picture draws no polygons" : "the picture draws no polygons, lines or points";
    return false;
  }
  // The counts describe the scene as handed to Assimp, after fans are split: a single quad counts
  // as 1 face with 4 corners for OBJ, but as 2 faces with 6 corners for glTF.
  TarnExportCounts written;
  written.meshes = scene->mNumMeshes;
  written.materials = scene->mNumMaterials;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    written.vertices += scene->mMeshes[i]->mNumVertices;
    written.faces += scene->mMeshes[i]->mNumFaces;
    for (unsigned f = 0; f < scene->mMeshes[i]->mNumFaces; ++f) written.corners += scene->mMeshes[i]->mFaces[f].mNumIndices;
  }
  if (!WriteScene(*scene, format, path, problem, progress)) return false;
  if (counts) *counts = written;
  return true;
}
