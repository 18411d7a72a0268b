// Drawing a model: its lights at their places, then the node hierarchy as
// nested transform brackets, each mesh a section of polygons, polylines and
// points in its material; the framing camera and the whole picture.
#include "tarn/interchange.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model_impl.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"

namespace tarn_interchange {

namespace {

// Assimp's matrices act on column vectors, the devices' on row vectors.
CXfm4x4f ToXfm(const aiMatrix4x4& m) {
  // Each row of the result is one column of the Assimp matrix, so the translation in a4, b4, c4
  // moves to the last row. A shift by 5 along x has m.a4 = 5 and gives x[3] = (5, 0, 0, 1).
  CXfm4x4f x;
  x[0] = CPoint4f(m.a1, m.b1, m.c1, m.d1);
  x[1] = CPoint4f(m.a2, m.b2, m.c2, m.d2);
  x[2] = CPoint4f(m.a3, m.b3, m.c3, m.d3);
  x[3] = CPoint4f(m.a4, m.b4, m.c4, m.d4);
  return x;
}

// Assimp compares with a small tolerance, so a transform that barely differs from identity is also
// drawn without a bracket.
bool IsIdentity(const aiMatrix4x4& m) { return m.IsIdentity(); }

// The corners of one face, copied into the devices' types, with the arrays
// of pointers the calls take. Kept between faces so that their storage is reused.
class FaceBuffers {
 public:
  // Looks up n vertices by index without a range check, so the face must have passed ClassifyFace
  // first. Every call overwrites the last one, and the pointers handed out hold only until the
  // next Fill.
  void Fill(const aiMesh& mesh, const unsigned* indices, unsigned n) {
    points_.resize(n);
    normals_.resize(mesh.mNormals ? n : 0);
    colours_.resize(mesh.HasVertexColors(0) ? n : 0);
    for (unsigned i = 0; i < n; ++i) {
      const unsigned v = indices[i];
      const aiVector3D& p = mesh.mVertices[v];
      points_[i] = CPoint3f(p.x, p.y, p.z);
      if (mesh.mNormals) {
        const aiVector3D& q = mesh.mNormals[v];
        // A normal that is not finite becomes (0, 0, 1), so the device still gets one normal per
        // corner.
        normals_[i] = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) ? CUnitV3f(q.x, q.y, q.z)
                                                                                     : CUnitV3f(0, 0, 1);
      }
      if (mesh.HasVertexColors(0)) {
        const aiColor4D& c = mesh.mColors[0][v];
        // Components are forced into 0 to 1: 1.7 becomes 1, and NaN becomes 0, which clamp alone
        // would let through. Alpha is not passed on.
        auto unit = [](float x) { return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f; };
        colours_[i] = CRGBf(unit(c.r), unit(c.g), unit(c.b));
      }
    }
    // The addresses are taken only after the value vectors have their final size, because a resize
    // may move their storage.
    pointPtrs_.resize(n);
    normalPtrs_.resize(normals_.size());
    colourPtrs_.resize(colours_.size());
    for (unsigned i = 0; i < n; ++i) pointPtrs_[i] = &points_[i];
    for (std::size_t i = 0; i < normals_.size(); ++i) normalPtrs_[i] = &normals_[i];
    for (std::size_t i = 0; i < colours_.size(); ++i) colourPtrs_[i] = &colours_[i];
  }
  int Count() const { return static_cast<int>(points_.size()); }
  const CPoint3f* const* Points() const { return pointPtrs_.data(); }
  // Null says the mesh has no normals; data() of an empty vector need not be null.
  const CUnitV3f* const* Normals() const { return normalPtrs_.empty() ? nullptr : normalPtrs_.data(); }
  const CRGBf* const* Colours() const { return colourPtrs_.empty() ? nullptr : colourPtrs_.data(); }

 private:
  std::vector<CPoint3f> points_;
  std::vector<CUnitV3f> normals_;
  std::vector<CRGBf> colours_;
  std::vector<const CPoint3f*> pointPtrs_;
  std::vector<const CUnitV3f*> normalPtrs_;
  std::vector<const CRGBf*> colourPtrs_;
};

class SceneDrawer {
 public:
  SceneDrawer(CTarnModel::Impl& impl, IRenderDevX* device, const TarnModelProgress& progress)
      : impl_(impl), d_(device), progress_(progress) {
    // The extra 1 per mesh lets a mesh without faces advance the progress too, and keeps the total
    // above zero as soon as there is a mesh.
    for (unsigned m = 0; m < impl.scene->mNumMeshes; ++m) total_ += impl.scene->mMeshes[m]->mNumFaces + 1;
  }

  void Lights() {
    for (const PlacedLight& placed : impl_.lights) {
      const bool moved = !IsIdentity(placed.place);
      if (moved) {
        d_->PushXfm();
        const CXfm4x4f place = ToXfm(placed.place);
        d_->ConcatXfm(&place);
      }
      // The light is added while its transform is in force, and the pop afterwards keeps that
      // transform away from later lights and the nodes.
      d_->AddLight(placed.light);
      if (moved) d_->PopXfm();
    }
  }

  // Children are visited before the pop, so they inherit this node's transform. Push and pop hang
  // on the same flag and must stay paired, or every later sibling would be misplaced.
  void Node(const aiNode* node, unsigned depth) {
    if (depth > 1000) return;  // refused when the model was read
    const bool moved = !IsIdentity(node->mTransformation);
    if (moved) {
      d_->PushXfm();
      const CXfm4x4f local = ToXfm(node->mTransformation);
      d_->ConcatXfm(&local);
    }
    for (unsigned i = 0; i < node->mNumMeshes; ++i) Mesh(node->mMeshes[i]);  // checked when read
    for (unsigned c = 0; c < node->mNumChildren; ++c) Node(node->mChildren[c], depth + 1);
    if (moved) d_->PopXfm();
  }

 private:
  const CTarnMaterial* MaterialOf(const aiMesh& mesh) const {
    // An index beyond the installed materials, or a pair with no material in it, ends at the
    // fallback. Vertex colours choose the unlit variant only if there is one.
    if (mesh.mMaterialIndex >= impl_.materials.size()) return impl_.fallback;
    const MaterialPair& pair = impl_.materials[mesh.mMaterialIndex];
    const CTarnMaterial* m = mesh.HasVertexColors(0) && pair.unlit ? pair.unlit : pair.lit;
    return m ? m : impl_.fallback;
  }

  void Mesh(unsigned index) {
    const aiMesh& mesh = *impl_.scene->mMeshes[index];
    // BeginSection takes the dropped count before any face is drawn, hence this separate counting
    // pass. Both passes must classify alike, or the recorded count would not match what is drawn.
    DWORD dropped = 0;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      if (ClassifyFace(mesh, mesh.mFaces[f]) == FaceKind::kDropped) ++dropped;
    }
    DWORD section = 0;
    d_->BeginSection(&section, index, mesh.mNumVertices, mesh.mNumFaces, dropped);
    d_->PushMaterial(MaterialOf(mesh));
    if (mesh.mNumFaces == 0) PointCloud(mesh);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      const FaceKind kind = ClassifyFace(mesh, face);
      if (kind == FaceKind::kDropped) continue;
      buffers_.Fill(mesh, face.mIndices, face.mNumIndices);
      switch (kind) {
        case FaceKind::kPoint: d_->Points(1, buffers_.Points(), buffers_.Colours()); break;
        case FaceKind::kLine: d_->Polyline(2, buffers_.Points(), buffers_.Colours()); break;
        default:
          // A triangle cannot be concave, so the convexity test is run only from four corners up.
          if (face.mNumIndices > 3 && !IsConvex(mesh, face)) {
            Pieces(mesh, face);
          } else {
            d_->Polygon(buffers_.Count(), buffers_.Points(), buffers_.Colours(), buffers_.Normals(), nullptr);
          }
          break;
      }
    }
    d_->PopMaterial();
    d_->EndSection(section);
    // Meshes drawn by several nodes count each time; the share stops at 1.
    done_ += mesh.mNumFaces + 1;
    // With meshes of 10 and 0 faces the total is 12, and the first mesh reports 11/12. Were that
    // mesh used by two nodes, the sum would reach 22 and the report would be held at 1.
    if (progress_ && total_ > 0) progress_(std::min(1.0f, static_cast<float>(done_) / static_cast<float>(total_)));
  }

  // A concave face as triangles, bracketed as one thing: the face.
  void Pieces(const aiMesh& mesh, const aiFace& face) {
    // Triangulate returns positions within the face, not vertex numbers, so they go through
    // mIndices: for a face 7, 9, 12, 4 the corners 0, 1, 2 mean vertices 7, 9, 12.
    const std::vector<unsigned> corners = Triangulate(mesh, face);
    d_->BeginGroup(L"face");
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
      const unsigned indices[3] = {face.mIndices[corners[t]], face.mIndices[corners[t + 1]], face.mIndices[corners[t + 2]]};
      // This reuses the buffers that Mesh filled with the whole face, which is no longer needed
      // once the face is drawn in pieces.
      buffers_.Fill(mesh, indices, 3);
      d_->Polygon(3, buffers_.Points(), buffers_.Colours(), buffers_.Normals(), nullptr);
    }
    d_->EndGroup(L"face");
  }

  // The finite vertices of a mesh without faces, in one Points call.
  void PointCloud(const aiMesh& mesh) {
    std::vector<CPoint3f> points;
    std::vector<CRGBf> colours;
    points.reserve(mesh.mNumVertices);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      const aiVector3D& p = mesh.mVertices[v];
      // Skipping the whole vertex, colour included, keeps the two arrays in step.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
      points.emplace_back(p.x, p.y, p.z);
      if (mesh.HasVertexColors(0)) {
        const aiColor4D& c = mesh.mColors[0][v];
        auto unit = [](float x) { return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f; };
        colours.emplace_back(unit(c.r), unit(c.g), unit(c.b));
      }
    }
    // Pointers are gathered once both vectors are complete, since growing colours may move its
    // elements.
    std::vector<const CPoint3f*> pointPtrs(points.size());
    std::vector<const CRGBf*> colourPtrs(colours.size());
    for (std::size_t i = 0; i < points.size(); ++i) pointPtrs[i] = &points[i];
    for (std::size_t i = 0; i < colours.size(); ++i) colourPtrs[i] = &colours[i];
    // Large clouds are split at the limit of one call: with 65535 per call, 100000 points go out
    // as 65535 and then 34465. If no vertex is finite, no call is made.
    for (std::size_t at = 0; at < points.size(); at += kMaxCallVertices) {
      const std::size_t n = std::min<std::size_t>(kMaxCallVertices, points.size() - at);
      d_->Points(static_cast<int>(n), pointPtrs.data() + at, colourPtrs.empty() ? nullptr : colourPtrs.data() + at);
    }
  }

  CTarnModel::Impl& impl_;
  IRenderDevX* d_;
  // Held by reference, so the caller's function must outlive the drawer.
  const TarnModelProgress& progress_;
  double total_ = 0;
  double done_ = 0;
  FaceBuffers buffers_;
};

}  // namespace

}  // namespace tarn_interchange

using namespace tarn_interchange;

bool CTarnModel::Install(CTarnRenderEnv& env) {
  if (!impl_->scene) return false;
  // The references from an earlier Install are given up before new materials and lights are put
  // in. Without a model the function has already returned, leaving the environment untouched.
  impl_->Release();
  env.AxisMap(AxisMap(), FALSE, nullptr);
  InstallMaterials(*impl_, env);
  InstallLights(*impl_, env);
  InstallCameras(*impl_, env);
  return true;
}

void CTarnModel::FrameCamera(CTarnCamera& camera, float aspect) const {
  aiVector3D centre(0, 0, 0);
  float radius = 1.0f;
  if (impl_->hasBounds) {
    centre = (impl_->min + impl_->max) * 0.5f;
    // Half the box's diagonal is the radius of the sphere around it: a box from -1 to 1 on each
    // axis gives about 1.73. A box shrunk to a point gives 0 and keeps the default of 1, so width
    // and distance never become zero.
    const float r = (impl_->max - impl_->min).Length() * 0.5f;
    if (r > 0.0f && std::isfinite(r)) radius = r;
  }
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 0.75f;
  // The box's centre in the camera's frame (the axis map is its own inverse).
  const CUnitV3f* map = AxisMap();
  // With the map's rows (1, 0, 0), (0, 0, -1), (0, -1, 0), a centre of (1, 2, 3) becomes the
  // target (1, -3, -2).
  const CPoint3f target(centre.x * map[0].x + centre.y * map[1].x + centre.z * map[2].x,
                        centre.x * map[0].y + centre.y * map[1].y + centre.z * map[2].y,
                        centre.x * map[0].z + centre.y * map[1].z + centre.z * map[2].z);
  camera.CamType(0x00000040);  // perspective, looking at the target
  camera.Target(target);
  camera.Plan(CAngle(2, -30.0f));
  camera.Elevation(CAngle(2, 20.0f));
  camera.Roll(CAngle(2, 0.0f));
  camera.Aspect(aspect);
  // The bounding sphere fills the narrower side of the picture, with a margin.
  const float width = 2.2f * radius * (aspect < 1.0f ? 1.0f : 1.0f / aspect);
  const float distance = 4.0f * radius;
  camera.Hither(-1.5f * radius);
  camera.Yon(1.5f * radius);
  // On the first pass a value may still be limited by the camera's previous setting of the other;
  // the second pass sets both again against the new ones.
  for (int pass = 0; pass < 2; ++pass) {  // each setter bounds the other
    camera.EyeDistance(distance);
    camera.Width(width);
  }
}

void CTarnModel::DrawContent(IRenderDevX* device, const TarnModelProgress& progress) {
  if (!impl_->scene || !device) return;
  // A fresh drawer for each call starts the progress at zero. Lights go first so that they are in
  // place before any mesh is drawn.
  SceneDrawer drawer(*impl_, device, progress);
  drawer.Lights();
  if (impl_->scene->mRootNode) drawer.Node(impl_->scene->mRootNode, 0);
}

void CTarnModel::DrawPicture(IRenderDevX* device, const CTarnCamera& camera, const CTarnRenderEnv& env,
                             const TarnModelProgress& progress) {
  if (!device) return;
  device->Options(env.RendererType());
  DWORD update = 0;
  // A failed BeginUpdate leaves nothing open, so returning here needs no EndUpdate.
  if (device->BeginUpdate(&update, 1, 1, 0) < 0) return;
  device->Clear(env.Background());
  device->Camera(&camera, env.AxisMap());
  DWORD draw = 0;
  // If BeginDraw fails, the content and EndDraw are skipped, but the update already begun is still
  // closed below.
  if (device->BeginDraw(&draw) >= 0) {
    const CTarnMaterial* object = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    device->SetMaterial(object);
    // Gives up the reference obtained from LocalMaterial, after the device has been handed the
    // material.
    if (object) object->TarnRelease();
    DrawContent(device, progress);
    device->EndDraw(draw);
  }
  device->EndUpdate(update);
}
