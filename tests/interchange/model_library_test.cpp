// The interchange library in the process: small models written by the tests
// (faces that must be dropped, normals computed flat or smooth, the material
// mapping, headers that declare more than their file holds), a refused read
// that leaves the model as it was, and exports whose counts Assimp's tool
// reads back.
#include <gtest/gtest.h>

#include <cmath>

#include "../common/recording_device.h"
#include "interchange_support.h"
#include "tarn/config.h"
#include "tarn/interchange.h"
#include "tarn/material.h"

namespace {

using namespace interchange_test;

void WriteText(const TempPath& path, const std::string& text) { std::ofstream(path.path(), std::ios::binary) << text; }

// Records the model's picture through the recording device into `file`,
// followed by the environment, as an exported T3D file.
void Record(CTarnModel& model, CTarnRenderEnv& env, CMemFile& file) {
  tarn_test::RecordingDeviceRegistry registry;
  CArchive ar(&file, CArchive::store);
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
  ASSERT_NE(device, nullptr);
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV;
  attach.kind = RDX_KIND_ARCHIVE;
  attach.archive = &ar;
  attach.env = &env;
  ASSERT_EQ(device->Attach(&attach), S_OK);
  const RECT viewport{0, 0, 64, 48};
  device->Viewport(&viewport);
  CTarnCamera camera;
  model.FrameCamera(camera, 0.75f);
  model.DrawPicture(device, camera, env);
  device->Release();
  ar << CSaveTable(t3d::kEnvStart, 0, nullptr);
  env.Serialize(ar);
  ar << CSaveTable(t3d::kEnvEnd, 0, nullptr);
  ar.Close();
}

// The recorded picture read back with the environment after it, and played
// into a counting device.
struct Played {
  CTarnRenderEnv env;
  CountingDevice calls;
  void* db = nullptr;
  ~Played() { T3dDbDelete(db); }
};

void Play(CMemFile& file, Played& played) {
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  played.db = T3dDbRead(ar);
  ASSERT_NE(played.db, nullptr);
  DWORD id = 0;
  ASSERT_TRUE(CSaveTable::GetId(ar, id) && id == t3d::kEnvStart);
  CSaveTable::Skip(ar);
  played.env.Serialize(ar);
  T3dDbResolve(played.db, &played.env);
  T3dDbDraw(played.db, &played.calls, 0);
}

// A square, a sliver (three corners on a line), a face with a corner the file
// does not have is refused by the OBJ reader, so: a face whose corners
// coincide, a line and a point.
const char* kFaces =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 3 0 0\n"
    "f 1 2 3 4\n"      // a square
    "f 1 2 5\n"        // corners on a line: no area
    "f 2 2 2\n"        // one corner three times
    "l 1 3\n"          // a line
    "p 4\n";           // a point

TEST(ModelLibrary, DegenerateFacesAreDroppedAndCountedLinesAndPointsKept) {
  TempPath obj("faces.obj");
  WriteText(obj, kFaces);
  CTarnRenderEnv env;  // outlives the model, which holds references to its members
  CTarnModel model;
  std::string problem;
  ASSERT_TRUE(model.Read(obj.c_str(), problem)) << problem;
  const TarnModelCounts& c = model.Counts();
  EXPECT_EQ(c.faces, 5u);
  EXPECT_EQ(c.polygons, 1u);
  EXPECT_EQ(c.polylines, 1u);
  EXPECT_EQ(c.points, 1u);
  EXPECT_EQ(c.dropped, 2u);
  EXPECT_GE(c.normalsComputed, 1u);
  CPoint3f lo, hi;
  ASSERT_TRUE(model.Bounds(lo, hi));
  EXPECT_EQ(lo, CPoint3f(0, 0, 0));
  EXPECT_EQ(hi, CPoint3f(2, 1, 0)) << "the vertex no face uses is not the model's";

  ASSERT_TRUE(model.Install(env));
  CMemFile file;
  Record(model, env, file);
  Played played;
  Play(file, played);
  EXPECT_EQ(played.calls.polygons, 1);
  EXPECT_EQ(played.calls.polylines, 1);
  EXPECT_EQ(played.calls.points, 1);
  EXPECT_EQ(played.calls.sectionDropped, 2);
  EXPECT_EQ(played.calls.lights, 2) << "the default fill and key lights";
}

// Normals: computed from the faces that share each vertex, so two triangles
// folded along a shared edge get the mean on that edge when they share its
// vertices (OFF shares them), and each its own normal when they do not (the
// OBJ reader gives each face its own vertices).
struct NormalCase {
  const char* name;
  const char* obj;
  bool smooth;  // the shared edge's corners get the mean normal
};

TEST(ModelLibrary, MissingNormalsAreFlatForOwnVerticesAndSmoothForShared) {
  const NormalCase cases[] = {
      {"normals.off", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 1 2\n3 0 3 1\n", true},
      {"normals.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 4 2\n", false},
  };
  for (const NormalCase& nc : cases) {
    SCOPED_TRACE(nc.name);
    TempPath obj(nc.name);
    WriteText(obj, nc.obj);
    CTarnRenderEnv env;
    CTarnModel model;
    std::string problem;
    ASSERT_TRUE(model.Read(obj.c_str(), problem)) << problem;
    model.Install(env);
    // The normals the first triangle's first corner (the origin) is drawn with.
    struct FirstNormal : CountingDevice {
      CUnitV3f first{0, 0, 0};
      HRESULT Polygon(int count, const CPoint3f* const* p, const CRGBf* const* c, const CUnitV3f* const* n,
                      const CPoint3f* const* e) override {
        if (polygons == 0 && n && n[0]) first = *n[0];
        return CountingDevice::Polygon(count, p, c, n, e);
      }
    } device;
    DWORD key = 0;
    device.BeginDraw(&key);
    model.DrawContent(&device);
    const float third = 1.0f / std::sqrt(2.0f);
    if (nc.smooth) {
      EXPECT_NEAR(device.first.x, 0.0f, 1e-5f);
      EXPECT_NEAR(std::fabs(device.first.y), third, 1e-5f);
      EXPECT_NEAR(std::fabs(device.first.z), third, 1e-5f);
    } else {
      EXPECT_NEAR(std::fabs(device.first.z), 1.0f, 1e-5f) << "the triangle's own normal";
    }
  }
}

// A concave face (an L of area 3) is drawn as four triangles inside one
// "face" group, which cover the L and not the missing square; a convex
// quad stays one polygon.
TEST(ModelLibrary, ConcaveFacesAreCutIntoTrianglesThatCoverThem) {
  TempPath obj("concave.obj");
  WriteText(obj,
            "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nv 5 0 0\nv 6 0 0\nv 6 1 0\nv 5 1 0\n"
            "f 3 4 5 6 1 2\nf 7 8 9 10\n");  // a fan from the first corner would cover the square
  CTarnModel model;
  std::string problem;
  ASSERT_TRUE(model.Read(obj.c_str(), problem)) << problem;
  EXPECT_EQ(model.Counts().split, 1u);
  EXPECT_EQ(model.Counts().polygons, 5u) << "four triangles and the quad";
  struct Triangles : CountingDevice {
    int inGroup = 0;
    double area = 0;
    bool overMissingSquare = false;
    HRESULT BeginGroup(const wchar_t* name) override { return ++inGroup, CountingDevice::BeginGroup(name); }
    HRESULT EndGroup(const wchar_t* name) override { return --inGroup, CountingDevice::EndGroup(name); }
    HRESULT Polygon(int count, const CPoint3f* const* p, const CRGBf* const* c, const CUnitV3f* const* n,
                    const CPoint3f* const* e) override {
      if (inGroup) {
        EXPECT_EQ(count, 3);
        const CPoint3f &a = *p[0], &b = *p[1], &d = *p[2];
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
        const float cx = (a.x + b.x + d.x) / 3, cy = (a.y + b.y + d.y) / 3;
        overMissingSquare = overMissingSquare || (cx > 1 && cy > 1);
      }
      return CountingDevice::Polygon(count, p, c, n, e);
    }
  } device;
  DWORD key = 0;
  device.BeginDraw(&key);
  model.DrawContent(&device);
  EXPECT_EQ(device.allPolygons, 5);
  EXPECT_EQ(device.polygons, 2) << "two faces";
  EXPECT_EQ(device.splitFaces, 1);
  EXPECT_NEAR(device.area, 3.0, 1e-5);
  EXPECT_FALSE(device.overMissingSquare);
}

TEST(ModelLibrary, MaterialsMapPhongAndPbrValues) {
  TempPath obj("material.obj"), mtl("material.mtl");
  WriteText(mtl,
            "newmtl shiny\nKd 0.8 0.2 0.1\nKs 0.5 0.5 0.5\nNs 64\nKe 0.1 0.0 0.0\nd 0.5\n"
            "newmtl plain\nKd 0.1 0.9 0.1\n");
  WriteText(obj,
            "mtllib material.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
            "usemtl shiny\nf 1 2 3\nusemtl plain\nf 1 3 4\n");
  CTarnRenderEnv env;
  CTarnModel model;
  std::string problem;
  ASSERT_TRUE(model.Read(obj.c_str(), problem)) << problem;
  ASSERT_TRUE(model.Install(env));
  const CTarnMaterial* shiny = env.MaterialGet(CString("shiny"));
  ASSERT_NE(shiny, nullptr);
  EXPECT_EQ(shiny->DiffuseEval(nullptr), CRGBf(0.8f, 0.2f, 0.1f));
  EXPECT_EQ(shiny->AmbientEval(nullptr), CRGBf(0.8f, 0.2f, 0.1f));
  EXPECT_EQ(shiny->SpecularEval(nullptr), CRGBf(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(shiny->SpecularBetaEval(nullptr), 64.0f);
  EXPECT_EQ(shiny->EmissionEval(nullptr), CRGBf(0.1f, 0.0f, 0.0f));
  EXPECT_TRUE(shiny->IsTransparent());
  EXPECT_FLOAT_EQ(shiny->PseudoTrans(), 0.5f);
  EXPECT_EQ(shiny->FaceStyle(), CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit | CTarnMaterial::kFacesSmooth);
  EXPECT_EQ(shiny->FaceColor(), CRGBf(0.8f, 0.2f, 0.1f));
  shiny->TarnRelease();
  const CTarnMaterial* plain = env.MaterialGet(CString("plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->IsTransparent());
  plain->TarnRelease();

  // A second install into the same environment makes the names unique.
  CTarnModel again;
  ASSERT_TRUE(again.Read(obj.c_str(), problem));
  again.Install(env);
  const CTarnMaterial* second = env.MaterialGet(CString("shiny 2"));
  EXPECT_NE(second, nullptr);
  if (second) second->TarnRelease();
}

TEST(ModelLibrary, HeadersDeclaringMoreThanTheFileHoldsAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    bool refused;
    const char* says;
  } cases[] = {
      {"off.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", false, ""},
      {"off-faces.off", "OFF\n3 900000000 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", true,
       "declares 900000000 faces, more than the file's"},
      {"off-digits.off", "OFF\n3 1234567890123456789012 0\n0 0 0\n", true, "not numbers"},
      {"off-comment.off", "# made by hand\nOFF\n# counts\n99999999999 1 0\n", true, "99999999999 vertices"},
      {"ply.ply",
       "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
       "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
       false, ""},
      {"ply-vertex.ply",
       "ply\nformat ascii 1.0\nelement vertex 900000000\nproperty float x\nproperty float y\nproperty float z\n"
       "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
       true, "900000000 \"vertex\" elements"},
      {"ply-binary.ply",
       "ply\nformat binary_little_endian 1.0\nelement vertex 40\nproperty float x\nproperty float y\n"
       "property float z\nend_header\n",
       true, "40 \"vertex\" elements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempPath path(c.name);
    WriteText(path, c.text);
    CTarnModel model;
    std::string problem;
    const bool read = model.Read(path.c_str(), problem);
    if (c.refused) {
      EXPECT_FALSE(read);
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    } else {
      EXPECT_TRUE(read) << problem;
    }
  }
}

TEST(ModelLibrary, ARefusedReadLeavesTheModelAsItWas) {
  TempPath good("good.obj"), empty("empty.obj"), lines("nothing.obj");
  WriteText(good, kFaces);
  WriteText(empty, "");
  WriteText(lines, "v 0 0 0\nv 1 0 0\nf 1 1 1\n");
  CTarnModel model;
  std::string problem;
  ASSERT_TRUE(model.Read(good.c_str(), problem));
  const TarnModelCounts before = model.Counts();
  for (const TempPath* bad : {&empty, &lines}) {
    SCOPED_TRACE(bad->c_str());
    problem.clear();
    EXPECT_FALSE(model.Read(bad->c_str(), problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    EXPECT_EQ(model.Counts().faces, before.faces);
    EXPECT_EQ(model.Counts().polygons, before.polygons);
    EXPECT_FALSE(model.IsEmpty());
  }
}

TEST(ModelLibrary, ExportCountsAreWhatAssimpReadsBack) {
  CTarnRenderEnv env;
  CTarnModel model;
  std::string problem;
  ASSERT_TRUE(model.Read(Model("OBJ/spider.obj"), problem)) << problem;
  model.Install(env);
  CMemFile file;
  Record(model, env, file);
  Played played;
  Play(file, played);
  // Vertices: the OBJ and STL readers give every face its own; PLY keeps
  // the ones the export shared; Assimp's glTF writer shares some more.
  enum Vertices { kCorners, kShared, kAtMostShared };
  struct Case {
    const char* name;
    Vertices vertices;
    bool oneMesh;
  } cases[] = {{"counts.gltf", kAtMostShared, false}, {"counts.glb", kAtMostShared, false},
               {"counts.obj", kCorners, false},       {"counts.ply", kShared, true},
               {"counts.stl", kCorners, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempPath out(c.name);
    TarnExportCounts counts;
    ASSERT_TRUE(TarnModelExport(played.db, out.c_str(), problem, &counts)) << problem;
    const AssimpInfo info = Info(out.c_str());
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.faces, static_cast<long>(counts.faces));
    switch (c.vertices) {
      case kCorners: EXPECT_EQ(info.vertices, static_cast<long>(counts.corners)); break;
      case kShared: EXPECT_EQ(info.vertices, static_cast<long>(counts.vertices)); break;
      case kAtMostShared:
        EXPECT_LE(info.vertices, static_cast<long>(counts.vertices));
        EXPECT_GT(info.vertices, static_cast<long>(counts.vertices) / 2);
        break;
    }
    EXPECT_LT(counts.vertices, counts.corners) << "vertices shared";
    EXPECT_EQ(info.meshes, c.oneMesh ? 1 : static_cast<long>(counts.meshes));
  }
}

// The exported coordinates are the scene's as the recorded axis map shows
// them, in the formats' y-up frame: with the map that takes the camera's
// (x, y, z) to the scene's (x, z, -y), a scene point (x, y, z) is written as
// (x, y, -z).
TEST(ModelLibrary, ExportTurnsTheSceneByTheRecordedAxisMap) {
  tarn_test::RecordingDeviceRegistry registry;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
    ASSERT_NE(device, nullptr);
    RenderDevAttach attach;
    attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE;
    attach.kind = RDX_KIND_ARCHIVE;
    attach.archive = &ar;
    ASSERT_EQ(device->Attach(&attach), S_OK);
    const RECT viewport{0, 0, 64, 48};
    device->Viewport(&viewport);
    DWORD update = 0, draw = 0;
    ASSERT_EQ(device->BeginUpdate(&update, 1, 1, 0), S_OK);
    const CUnitV3f map[3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    CTarnCamera camera;
    device->Camera(&camera, map);
    ASSERT_EQ(device->BeginDraw(&draw), S_OK);
    const CPoint3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 3}};
    const CPoint3f* points[3] = {&p[0], &p[1], &p[2]};
    device->Polygon(3, points, nullptr, nullptr, nullptr);
    device->EndDraw(draw);
    device->EndUpdate(update);
    device->Release();
    ar.Close();
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  void* db = T3dDbRead(ar);
  ASSERT_NE(db, nullptr);
  TempPath out("turned.ply");
  std::string problem;
  EXPECT_TRUE(TarnModelExport(db, out.c_str(), problem)) << problem;
  T3dDbDelete(db);
  CTarnModel model;
  ASSERT_TRUE(model.Read(out.c_str(), problem)) << problem;
  CPoint3f lo, hi;
  ASSERT_TRUE(model.Bounds(lo, hi));
  EXPECT_EQ(lo, CPoint3f(0, 0, -3));
  EXPECT_EQ(hi, CPoint3f(1, 2, 0));
}

}  // namespace
