// tarnview export: a T3D file written as glTF 2 (text and binary), OBJ, PLY
// and STL, read back by Assimp's own tool with the counts of meshes, faces
// and vertices the export made; a glTF round trip that renders the same
// picture; and refused exports that leave an earlier file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "interchange_support.h"

namespace {

using namespace interchange_test;

// The T3D file of a model, imported once for the tests of this file.
class Export : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    t3d_ = new TempPath("export-source.t3d");
    const ProgramRun run =
        Tarnview("import " + Quote(Model("OBJ/spider.obj")) + " -o " + Quote(t3d_->c_str()) + " --size 320x240");
    ASSERT_EQ(run.code, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete t3d_;
    t3d_ = nullptr;
  }
  static const char* Source() { return t3d_->c_str(); }

 private:
  static TempPath* t3d_;
};
TempPath* Export::t3d_ = nullptr;

TEST_F(Export, EachFormatReadsBackWithItsCounts) {
  // What the spider's T3D file holds: 1368 polygons (the OBJ's faces), all
  // triangles or quads, in 19 materials; the counts below follow from them.
  CTarnRenderEnv env;
  CountingDevice calls;
  ASSERT_TRUE(PlayT3d(Source(), calls, env));
  ASSERT_GT(calls.polygons, 0);
  struct Case {
    const char* ext;
    bool oneMesh;       // the format holds one mesh
    bool triangles;     // polygons become triangle fans
    bool unshared;      // Assimp's reader gives each face its own vertices
  } cases[] = {
      {"gltf", false, true, false}, {"glb", false, true, false}, {"obj", false, false, true},
      {"ply", true, false, false},  {"stl", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    TempPath out(std::string("export.") + c.ext);
    const ProgramRun run = Tarnview("export " + Quote(Source()) + " -o " + Quote(out.c_str()));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const AssimpInfo info = Info(out.c_str());
    ASSERT_TRUE(info.read);
    const long faces = c.triangles ? calls.corners - 2 * calls.polygons : calls.polygons;
    EXPECT_EQ(info.faces, faces);
    if (c.unshared) {
      EXPECT_EQ(info.vertices, c.triangles ? 3 * faces : calls.corners);
    } else {
      // Vertices shared where position, normal and colour agree: fewer than
      // the corners (the exact counts are checked in the library's tests).
      EXPECT_GT(info.vertices, 0);
      EXPECT_LT(info.vertices, calls.corners);
    }
    if (c.oneMesh) {
      EXPECT_EQ(info.meshes, 1);
    } else {
      EXPECT_GT(info.meshes, 1);
    }
  }
  std::filesystem::remove(std::filesystem::path(TempPath("export.bin").c_str()));
  std::filesystem::remove(std::filesystem::path(TempPath("export.mtl").c_str()));
}

TEST_F(Export, AGltfRoundTripRendersTheSamePicture) {
  TempPath glb("roundtrip.glb"), back("roundtrip.t3d"), first("first.bmp"), second("second.bmp");
  ASSERT_EQ(Tarnview("export " + Quote(Source()) + " -o " + Quote(glb.c_str())).code, 0);
  ASSERT_EQ(Tarnview("import " + Quote(glb.c_str()) + " -o " + Quote(back.c_str()) + " --size 320x240").code, 0);
  ASSERT_EQ(Tarnview("render " + Quote(Source()) + " -o " + Quote(first.c_str()) + " --size 320x240").code, 0);
  ASSERT_EQ(Tarnview("render " + Quote(back.c_str()) + " -o " + Quote(second.c_str()) + " --size 320x240").code, 0);
  const Picture a = ReadBitmap(first.c_str());
  const Picture b = ReadBitmap(second.c_str());
  ASSERT_GT(Coverage(a), 0.05);
  EXPECT_NEAR(Coverage(a), Coverage(b), 0.002) << "the same silhouette";
  EXPECT_LT(Difference(a, b, 12), 0.01) << "the same shading, within a small tolerance";
}

TEST_F(Export, RefusedExportsLeaveTheEarlierFile) {
  TempPath notT3d("not-a-picture.t3d"), kept("kept.glb"), unknown("kept.xyz");
  { std::ofstream(notT3d.path()) << "no stream"; }
  const std::string earlier = "an earlier file";
  struct Case {
    std::string arguments;
    std::string target;
    std::string names;
  } cases[] = {
      {"export " + Quote(notT3d.c_str()) + " -o " + Quote(kept.c_str()), kept.c_str(), notT3d.c_str()},
      {"export " + Quote(Source()) + " -o " + Quote(unknown.c_str()), unknown.c_str(), unknown.c_str()},
      {"export " + Quote(Source()) + " -o /nonexistent/dir/out.glb", "", "/nonexistent/dir/out.glb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    if (!c.target.empty()) std::ofstream(c.target) << earlier;
    const ProgramRun run = Tarnview(c.arguments);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
    if (!c.target.empty()) {
      EXPECT_EQ(ReadText(c.target), earlier);
    }
  }
}

// Progress goes to stderr only when it is a terminal: through script(1),
// which gives the program a terminal, the import and the export show their
// share done and clear the line afterwards; into a file they say nothing.
TEST_F(Export, ProgressShowsOnATerminalOnly) {
  if (interchange_test::Run("command -v script").code != 0) GTEST_SKIP() << "script(1) is not installed";
  TempPath t3d("progress.t3d"), glb("progress.glb");
  const std::string registry = std::string("TARN_REGISTRY=") + Quote(TARN_BUILD_REGISTRY) + " ";
  const std::string import = registry + Quote(TARNVIEW) + " import " + Quote(Model("OBJ/spider.obj")) + " -o " +
                             Quote(t3d.c_str());
  const ProgramRun terminal = interchange_test::Run("script -qec " + Quote(import) + " /dev/null");
  ASSERT_EQ(terminal.code, 0) << terminal.out;
  EXPECT_NE(terminal.out.find("reading"), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find("recording"), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find("100%"), std::string::npos) << terminal.out;
  const ProgramRun file = Tarnview("export " + Quote(t3d.c_str()) + " -o " + Quote(glb.c_str()));
  EXPECT_EQ(file.code, 0);
  EXPECT_EQ(file.err.find('%'), std::string::npos) << file.err;
}

}  // namespace
