// The inside of CTarnModel: the Assimp scene it owns, the counts and box
// found when it was read, and the environment members it draws with; shared
// by the reader, the converters of materials, lights and cameras, and the
// drawing of the node hierarchy.
#pragma once

#include <assimp/scene.h>

#include <functional>
#include <string>
#include <vector>

#include "tarn/interchange.h"

class CTarnLight;
class CTarnMaterial;

namespace tarn_interchange {

// The most vertices one drawing call is given: the arrays of a T3D record
// hold at most 65535 values.
constexpr unsigned kMaxCallVertices = 0xFFFF;

// What one face of a mesh becomes.
enum class FaceKind { kDropped, kPoint, kLine, kPolygon };

// The kind of face `face` of `mesh`: a face that refers to a vertex the mesh
// lacks, touches a coordinate that is not finite, has more corners than one
// call takes, or (with three or more corners) spans no area is dropped.
FaceKind ClassifyFace(const aiMesh& mesh, const aiFace& face);

// Newell's vector of a face (its corners checked): its direction the face's
// normal, its length twice the face's area.
aiVector3D Newell(const aiMesh& mesh, const aiFace& face);

// Whether a polygon face (checked by ClassifyFace) turns the same way at
// every corner, seen along its normal: the devices fill only such polygons
// right.
bool IsConvex(const aiMesh& mesh, const aiFace& face);

// The corners of a concave face cut into triangles (ear clipping in the
// face's plane), as positions in the face: n - 2 triangles of 3 each.
std::vector<unsigned> Triangulate(const aiMesh& mesh, const aiFace& face);

// The lights the model draws, with the node transform that places each.
struct PlacedLight {
  const CTarnLight* light = nullptr;  // an environment member, one reference held
  aiMatrix4x4 place;                  // node transform times the light's own frame
};

// The two materials a model material becomes: the lit one, and the unlit
// one for meshes with vertex colours (made when first needed).
struct MaterialPair {
  const CTarnMaterial* lit = nullptr;
  const CTarnMaterial* unlit = nullptr;
};

}  // namespace tarn_interchange

struct CTarnModel::Impl {
  aiScene* scene = nullptr;  // owned (taken from the importer)
  TarnModelCounts counts;
  bool hasBounds = false;
  aiVector3D min, max;
  std::string path;

  // Set by Install; released by Release.
  std::vector<tarn_interchange::MaterialPair> materials;
  std::vector<tarn_interchange::PlacedLight> lights;
  const CTarnMaterial* fallback = nullptr;  // the environment's "default"

  ~Impl();
  void Release();
  void Clear();
};

namespace tarn_interchange {

// The world transform of every node, in the order of a depth-first walk.
aiMatrix4x4 WorldTransform(const aiNode* node);

// Installs materials (into impl.materials), lights and cameras of the scene.
void InstallMaterials(CTarnModel::Impl& impl, CTarnRenderEnv& env);
void InstallLights(CTarnModel::Impl& impl, CTarnRenderEnv& env);
void InstallCameras(const CTarnModel::Impl& impl, CTarnRenderEnv& env);

// The unlit variant of a model material, made and adopted by `env` on first use.
const CTarnMaterial* UnlitVariant(MaterialPair& pair, CTarnRenderEnv& env);

// A name not yet used by the environment's collection: `base` itself, or
// `base` followed by " 2", " 3", ...; `taken` says whether a name is in use.
std::string UniqueName(const std::string& base, const std::function<bool(const std::string&)>& taken);

// Refuses, with the reason, a file whose header declares more elements than
// the file can hold (text and binary PLY, OFF), before Assimp allocates room
// for them. True for every other file.
bool CheckDeclaredCounts(const std::string& path, std::string& problem);

}  // namespace tarn_interchange
