// Reading a model: the declared counts checked, the file imported through
// Assimp and validated, faces classified and counted, missing normals
// computed, and the box of the placed vertices found.
#include "tarn/interchange.h"

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

#include "model_impl.h"
#include "tarn/light.h"
#include "tarn/material.h"

namespace tarn_interchange {

namespace {

// The most vertices that one model may hold in all.
constexpr std::size_t kMaxModelElements = std::size_t{1} << 31;

class ProgressRelay : public Assimp::ProgressHandler {
 public:
  explicit ProgressRelay(const TarnModelProgress& progress) : progress_(progress) {}
  bool Update(float percentage) override {
    if (progress_ && percentage >= 0.0f) progress_(percentage > 1.0f ? 1.0f : percentage);
    return true;
  }

 private:
  const TarnModelProgress& progress_;
};

// Per mesh: the faces of each kind, then the faces split into triangles and
// the triangles they add.
constexpr int kSplitFaces = 4;
constexpr int kExtraTriangles = 5;
using FaceTally = std::array<std::size_t, 6>;

bool Finite(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

aiVector3D Newell(const aiMesh& mesh, const aiFace& face) {
  aiVector3D n(0, 0, 0);
  for (unsigned i = 0; i < face.mNumIndices; ++i) {
    const aiVector3D& a = mesh.mVertices[face.mIndices[i]];
    const aiVector3D& b = mesh.mVertices[face.mIndices[(i + 1) % face.mNumIndices]];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

namespace {

// Gives each vertex the area-weighted mean of the normals of the faces that use it.
void ComputeNormals(aiMesh& mesh) {
  auto* normals = new aiVector3D[mesh.mNumVertices];  // zeroed by its constructor
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (ClassifyFace(mesh, face) != FaceKind::kPolygon) continue;
    const aiVector3D n = Newell(mesh, face);
    for (unsigned i = 0; i < face.mNumIndices; ++i) normals[face.mIndices[i]] += n;
  }
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    const float length = normals[v].Length();
    normals[v] = length > 0.0f && std::isfinite(length) ? normals[v] / length : aiVector3D(0, 0, 1);
  }
  mesh.mNormals = normals;
}

// Normals that cannot light anything: missing, zero or not finite.
bool NormalsUnusable(const aiMesh& mesh) {
  if (!mesh.mNormals) return true;
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    const float length = mesh.mNormals[v].SquareLength();
    if (!(length > 1e-12f) || !std::isfinite(length)) return true;
  }
  return false;
}

bool MeshHasPolygons(const aiMesh& mesh) { return (mesh.mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON)) != 0; }

void GrowBox(CTarnModel::Impl& impl, const aiVector3D& p) {
  if (!Finite(p)) return;
  if (!impl.hasBounds) {
    impl.min = impl.max = p;
    impl.hasBounds = true;
    return;
  }
  impl.min.x = std::min(impl.min.x, p.x);
  impl.min.y = std::min(impl.min.y, p.y);
  impl.min.z = std::min(impl.min.z, p.z);
  impl.max.x = std::max(impl.max.x, p.x);
  impl.max.y = std::max(impl.max.y, p.y);
  impl.max.z = std::max(impl.max.z, p.z);
}

// Walks the hierarchy: the box of every placed vertex and the calls of
// every placed face. False when a node refers to a mesh the scene lacks.
bool WalkNodes(CTarnModel::Impl& impl, const aiNode* node, const aiMatrix4x4& parent, unsigned depth,
               const std::vector<FaceTally>& kinds, std::string& problem) {
  if (depth > 1000) {
    problem = "the node hierarchy is more than 1000 levels deep";
    return false;
  }
  const aiMatrix4x4 world = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i) {
    const unsigned m = node->mMeshes ? node->mMeshes[i] : impl.scene->mNumMeshes;
    if (m >= impl.scene->mNumMeshes) {
      problem = "a node refers to a mesh the model does not have";
      return false;
    }
    const aiMesh& mesh = *impl.scene->mMeshes[m];
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) GrowBox(impl, world * mesh.mVertices[v]);
    impl.counts.points += kinds[m][static_cast<int>(FaceKind::kPoint)];
    impl.counts.polylines += kinds[m][static_cast<int>(FaceKind::kLine)];
    impl.counts.polygons += kinds[m][static_cast<int>(FaceKind::kPolygon)] + kinds[m][kExtraTriangles];
    impl.counts.split += kinds[m][kSplitFaces];
  }
  for (unsigned c = 0; c < node->mNumChildren; ++c) {
    if (!node->mChildren || !node->mChildren[c]) {
      problem = "a node of the hierarchy is missing";
      return false;
    }
    if (!WalkNodes(impl, node->mChildren[c], world, depth + 1, kinds, problem)) return false;
  }
  return true;
}

// The scene's arrays are where their counts say (Assimp's readers leave the
// checks of indices to the caller): false with the reason otherwise.
bool CheckArrays(const aiScene& scene, std::string& problem) {
  if (scene.mNumMeshes && !scene.mMeshes) return problem = "the model's mesh list is missing", false;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (!mesh || (mesh->mNumVertices && !mesh->mVertices) || (mesh->mNumFaces && !mesh->mFaces)) {
      problem = "mesh " + std::to_string(m) + " lacks its vertices or faces";
      return false;
    }
  }
  if (scene.mNumMaterials && !scene.mMaterials) return problem = "the model's material list is missing", false;
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    if (!scene.mMaterials[i]) return problem = "material " + std::to_string(i) + " is missing", false;
  }
  for (unsigned i = 0; i < scene.mNumLights; ++i) {
    if (!scene.mLights || !scene.mLights[i]) return problem = "light " + std::to_string(i) + " is missing", false;
  }
  for (unsigned i = 0; i < scene.mNumCameras; ++i) {
    if (!scene.mCameras || !scene.mCameras[i]) return problem = "camera " + std::to_string(i) + " is missing", false;
  }
  return true;
}

// The counts of the meshes; false when they are beyond what the calls take.
bool CountMeshes(CTarnModel::Impl& impl, std::vector<FaceTally>& kinds, std::string& problem) {
  const aiScene& scene = *impl.scene;
  kinds.assign(scene.mNumMeshes, FaceTally{});
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    aiMesh& mesh = *scene.mMeshes[m];
    impl.counts.vertices += mesh.mNumVertices;
    impl.counts.faces += mesh.mNumFaces;
    if (impl.counts.vertices > kMaxModelElements || impl.counts.faces > kMaxModelElements) {
      problem = "the model has more than 2^31 vertices or faces";
      return false;
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      const FaceKind kind = ClassifyFace(mesh, face);
      ++kinds[m][static_cast<int>(kind)];
      if (kind == FaceKind::kPolygon && face.mNumIndices > 3 && !IsConvex(mesh, face)) {
        ++kinds[m][kSplitFaces];
        kinds[m][kExtraTriangles] += face.mNumIndices - 3;  // n - 2 triangles for one face
      }
    }
    // A mesh of vertices only (a point cloud) is drawn in Points calls of at
    // most kMaxCallVertices each.
    if (mesh.mNumFaces == 0 && mesh.mNumVertices > 0) {
      kinds[m][static_cast<int>(FaceKind::kPoint)] = (mesh.mNumVertices + kMaxCallVertices - 1) / kMaxCallVertices;
    }
    impl.counts.dropped += kinds[m][static_cast<int>(FaceKind::kDropped)];
    if (MeshHasPolygons(mesh) && NormalsUnusable(mesh)) {
      delete[] mesh.mNormals;
      mesh.mNormals = nullptr;
      ComputeNormals(mesh);
      ++impl.counts.normalsComputed;
    }
  }
  impl.counts.meshes = scene.mNumMeshes;
  impl.counts.materials = scene.mNumMaterials;
  impl.counts.lights = scene.mNumLights;
  impl.counts.cameras = scene.mNumCameras;
  return true;
}

// Assimp's message, on one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? std::string("the model could not be read") : text;
}

}  // namespace

bool IsConvex(const aiMesh& mesh, const aiFace& face) {
  const aiVector3D n = Newell(mesh, face);
  const unsigned count = face.mNumIndices;
  for (unsigned i = 0; i < count; ++i) {
    const aiVector3D& a = mesh.mVertices[face.mIndices[i]];
    const aiVector3D& b = mesh.mVertices[face.mIndices[(i + 1) % count]];
    const aiVector3D& c = mesh.mVertices[face.mIndices[(i + 2) % count]];
    if (((b - a) ^ (c - b)) * n < 0.0f) return false;
  }
  return true;
}

FaceKind ClassifyFace(const aiMesh& mesh, const aiFace& face) {
  if (face.mNumIndices == 0 || !face.mIndices) return FaceKind::kDropped;
  if (face.mNumIndices > kMaxCallVertices) return FaceKind::kDropped;
  for (unsigned i = 0; i < face.mNumIndices; ++i) {
    if (face.mIndices[i] >= mesh.mNumVertices || !Finite(mesh.mVertices[face.mIndices[i]])) return FaceKind::kDropped;
  }
  if (face.mNumIndices == 1) return FaceKind::kPoint;
  if (face.mNumIndices == 2) return FaceKind::kLine;
  // No area: the Newell vector vanishes against the face's own size.
  float longest = 0.0f;
  for (unsigned i = 0; i < face.mNumIndices; ++i) {
    const aiVector3D d = mesh.mVertices[face.mIndices[i]] - mesh.mVertices[face.mIndices[(i + 1) % face.mNumIndices]];
    longest = std::max(longest, d.SquareLength());
  }
  const float area2 = Newell(mesh, face).Length();
  if (!(longest > 0.0f) || !(area2 > 1e-6f * longest)) return FaceKind::kDropped;
  return FaceKind::kPolygon;
}

aiMatrix4x4 WorldTransform(const aiNode* node) {
  aiMatrix4x4 world;
  for (const aiNode* n = node; n; n = n->mParent) world = n->mTransformation * world;
  return world;
}

}  // namespace tarn_interchange

using namespace tarn_interchange;

CTarnModel::Impl::~Impl() { Clear(); }

void CTarnModel::Impl::Release() {
  for (MaterialPair& pair : materials) {
    if (pair.lit) pair.lit->TarnRelease();
    if (pair.unlit) pair.unlit->TarnRelease();
  }
  materials.clear();
  for (PlacedLight& placed : lights) placed.light->TarnRelease();
  lights.clear();
  if (fallback) fallback->TarnRelease();
  fallback = nullptr;
}

void CTarnModel::Impl::Clear() {
  Release();
  delete scene;
  scene = nullptr;
  counts = TarnModelCounts{};
  hasBounds = false;
}

CTarnModel::CTarnModel() : impl_(std::make_unique<Impl>()) {}
CTarnModel::~CTarnModel() = default;

bool CTarnModel::Read(const std::string& path, std::string& problem, const TarnModelProgress& progress) {
  if (!CheckDeclaredCounts(path, problem)) return false;
  Assimp::Importer importer;
  ProgressRelay relay(progress);
  importer.SetProgressHandler(&relay);
  // Faces stay as the file has them, with no post-processing: the indices
  // are checked here, face by face, so that point clouds (vertices without
  // faces, which Assimp's validation refuses) can be drawn too.
  const aiScene* read = importer.ReadFile(path, 0);
  importer.SetProgressHandler(nullptr);  // the importer forgets the relay
  if (!read) {
    problem = OneLine(importer.GetErrorString());
    return false;
  }
  auto next = std::make_unique<Impl>();
  next->scene = importer.GetOrphanedScene();
  next->path = path;
  std::vector<FaceTally> kinds;
  if (!CheckArrays(*next->scene, problem) || !CountMeshes(*next, kinds, problem)) return false;
  if (!next->scene->mRootNode) {
    problem = "the model has no node hierarchy";
    return false;
  }
  if (!WalkNodes(*next, next->scene->mRootNode, aiMatrix4x4(), 0, kinds, problem)) return false;
  if (next->counts.polygons + next->counts.polylines + next->counts.points == 0) {
    problem = next->counts.faces == 0 ? "the model holds nothing to draw (no faces, lines or points)"
                                      : "every face of the model is degenerate or invalid";
    return false;
  }
  impl_ = std::move(next);
  return true;
}

bool CTarnModel::IsEmpty() const { return !impl_->scene; }

const TarnModelCounts& CTarnModel::Counts() const { return impl_->counts; }

bool CTarnModel::Bounds(CPoint3f& min, CPoint3f& max) const {
  if (!impl_->hasBounds) return false;
  min = CPoint3f(impl_->min.x, impl_->min.y, impl_->min.z);
  max = CPoint3f(impl_->max.x, impl_->max.y, impl_->max.z);
  return true;
}

const CUnitV3f* CTarnModel::AxisMap() {
  static const CUnitV3f kYUp[3] = {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
  return kYUp;
}
