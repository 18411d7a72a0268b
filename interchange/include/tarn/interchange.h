// Model interchange: models that other programs made, read through Assimp and
// drawn into any render device (so recorded as T3D by the recording device or
// drawn by the OpenGL device), and T3D pictures written as glTF 2 (.gltf,
// .glb), OBJ, PLY and STL through Assimp.
//
//   CTarnModel model;
//   if (!model.Read(path, problem)) ...            // one line: the reason
//   model.Install(env);                            // materials, lights, cameras
//   model.FrameCamera(camera, aspect);             // a camera that sees it all
//   model.DrawPicture(device, camera, env);        // one whole update
//
//   TarnModelExport(db, "out.glb", problem);       // a resolved T3D database
//
// How a model becomes drawing calls:
// - Every node of the model's hierarchy is one PushXfm / ConcatXfm(its
//   transform) / PopXfm bracket, its children inside it, so the device
//   concatenates the transforms. The scene's coordinates are the model's own:
//   Assimp's right-handed, y-up frame, which AxisMap() shows unmirrored
//   (x to the right, y up, looking along -z at plan and elevation 0).
// - Every mesh a node draws is one section, BeginSection(key, mesh index,
//   vertices of the mesh, faces of the mesh, faces dropped), in its material.
//   A face of three or more corners is one Polygon with per-vertex normals
//   (and colours where the mesh has them), of two corners a Polyline, of one
//   corner a Points call. A concave face is cut into triangles, drawn as
//   Polygon calls inside BeginGroup("face") / EndGroup("face"), since the
//   devices fill only convex polygons right. A mesh of vertices without faces (a point cloud)
//   is drawn in Points calls of its vertices, at most 65535 (what a T3D
//   record holds) in each. A face of more than 65535 corners, a face whose corners lie on a line or a point, that
//   refers to a vertex the mesh lacks, or touches a coordinate that is not
//   finite, is dropped and counted.
// - A mesh without usable normals (missing, zero or not finite) gets them: each vertex the area-weighted mean of
//   the normals of the faces that use it, so a model that gives each face its
//   own vertices comes out flat and one that shares them comes out smooth.
// - Materials become CTarnMaterial members of the environment, named after
//   the model's (made unique). The mapping:
//     diffuse   the base colour where the material has one (PBR), else its
//               diffuse colour, else (0.6, 0.6, 0.6); the face, line and
//               point colours are the same colour. With metallic factor m
//               the diffuse colour is scaled by (1 - m).
//     specular  the specular colour (times the shininess strength) where the
//               material has one; a PBR material gets 0.04 mixed toward its
//               base colour by m (the reflectance at normal incidence).
//     shininess the material's exponent where it has one; a PBR roughness r
//               gives 2 / max(r, 0.05)^4 - 2; both clamped to [1, 128].
//     emission  the emissive colour (times the emissive intensity).
//     opacity   below 1: transparent, with the opacity as pseudo-transparency.
//     ambient   the diffuse colour. All factors are 1.
//   Faces are filled, lit and smooth-shaded; a mesh with vertex colours is
//   drawn in an unlit variant of its material, so that the colours show.
//   A mesh whose material is missing gets the environment's "default".
// - The model's lights become lights of the environment (ambient,
//   directional, point and spot) switched on at their nodes; a model without
//   lights gets an ambient fill and a directional key light. Its cameras
//   become cameras of the environment.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "tarn/camera.h"
#include "tarn/geometry.h"
#include "tarn/interchange_export.h"

class CTarnRenderEnv;
class IRenderDevX;

// Called with the share done (0 to 1) of a long read or write.
using TarnModelProgress = std::function<void(float done)>;

// What an imported model holds and what its drawing calls are.
struct INTERCHANGE_API TarnModelCounts {
  std::size_t meshes = 0;
  std::size_t vertices = 0;  // the vertices of all meshes, as the model has them
  std::size_t faces = 0;     // the faces of all meshes, as the model has them
  std::size_t polygons = 0;  // Polygon calls per drawing of the whole scene
  std::size_t polylines = 0;
  std::size_t points = 0;
  std::size_t dropped = 0;          // faces dropped (degenerate or invalid)
  std::size_t split = 0;            // concave faces drawn as triangles
  std::size_t normalsComputed = 0;  // meshes whose normals were computed
  std::size_t materials = 0;
  std::size_t lights = 0;   // lights of the model
  std::size_t cameras = 0;  // cameras of the model
};

class INTERCHANGE_API CTarnModel {
 public:
  CTarnModel();
  ~CTarnModel();
  CTarnModel(const CTarnModel&) = delete;
  CTarnModel& operator=(const CTarnModel&) = delete;

  // Reads the model file at `path` through Assimp. False, with a one-line
  // reason in `problem` (Assimp's own where it refused the file), when the
  // file cannot be read, holds nothing to draw, declares more elements than
  // the file can hold, or has counts beyond what the drawing calls take; the
  // model is then as it was before. `progress` (may be empty) hears of the
  // read's progress.
  bool Read(const std::string& path, std::string& problem, const TarnModelProgress& progress = {});
  bool IsEmpty() const;

  // The counts of the model read (all 0 before a read).
  const TarnModelCounts& Counts() const;

  // The box around every finite vertex, with the node transforms applied.
  // False (and the box untouched) when there is none.
  bool Bounds(CPoint3f& min, CPoint3f& max) const;

  // Puts the model's materials, lights and cameras into `env` (names made
  // unique against its members) and sets its axis map to AxisMap(). Call once
  // per environment before drawing with it; the model keeps no reference to
  // it afterwards beyond the materials and lights it draws with, which it
  // releases when it is destroyed or installed again.
  bool Install(CTarnRenderEnv& env);

  // Makes `camera` a perspective look-at camera that sees the whole model
  // from the front, a little from the right and above, in a picture of
  // `aspect` (height divided by width).
  void FrameCamera(CTarnCamera& camera, float aspect) const;

  // The model's content: its lights, then its node hierarchy. In a draw,
  // after Install. `progress` (may be empty) hears of the share of the
  // model's faces drawn.
  void DrawContent(IRenderDevX* device, const TarnModelProgress& progress = {});

  // One whole picture: Options, BeginUpdate, Clear with the environment's
  // background, Camera, BeginDraw, the default material, the content,
  // EndDraw, EndUpdate. After Install with `env`.
  void DrawPicture(IRenderDevX* device, const CTarnCamera& camera, const CTarnRenderEnv& env,
                   const TarnModelProgress& progress = {});

  // The axis map under which the model's right-handed, y-up coordinates are
  // seen unmirrored: (1, 0, 0), (0, 0, -1), (0, -1, 0).
  static const CUnitV3f* AxisMap();

  // The inside, known to the library's own sources only.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// ---- Export

enum class TarnModelFormat { kUnknown, kGltf, kGlb, kObj, kPly, kStl };

// The format a file name asks for by its extension (any case): .gltf, .glb,
// .obj, .ply, .stl; kUnknown for any other.
INTERCHANGE_API TarnModelFormat TarnModelFormatOf(const std::string& path);

// What an export wrote.
struct INTERCHANGE_API TarnExportCounts {
  std::size_t meshes = 0;
  std::size_t vertices = 0;  // shared where position, normal and colour agree
  std::size_t faces = 0;
  std::size_t corners = 0;  // the vertex references of all faces
  std::size_t materials = 0;
};

// Plays the T3D database `db` (read and resolved) into a collector and writes
// what it drew as a model file at `path`, in the format its extension names:
// one mesh per material and kind of primitive (polygons, lines, points), the
// vertices shared where position, normal and colour agree, the transforms
// applied to the vertices, each material with the colours the importer reads
// back (see above; glTF's metallic-roughness materials carry no specular
// colour), polygons split into triangle fans for glTF and STL, and the coordinates turned by the recorded axis map into
// the right-handed, y-up frame of the formats. STL holds polygons only (as
// triangles). The file and the files beside it that the format needs (.bin of
// .gltf, .mtl of .obj) are written beside their places and renamed into them,
// so a failed export leaves any earlier file as it was. False with a
// one-line reason (nothing drawn, an unknown extension, Assimp's reason, the
// system's reason for a failed write).
INTERCHANGE_API bool TarnModelExport(void* db, const std::string& path, std::string& problem,
                                     TarnExportCounts* counts = nullptr, const TarnModelProgress& progress = {});
