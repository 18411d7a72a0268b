// Models nobody here made, from Debian's assimp-testmodels, run through
// tarnview: each imported into a T3D file that tarnview dump lists, whose
// sections hold the counts Assimp's own tool reports and whose calls draw
// every face that is not dropped, and which renders to a picture whose
// silhouette covers the expected share of the frame, the same picture as the
// model rendered straight.
#include <gtest/gtest.h>

#include "interchange_support.h"

namespace {

using namespace interchange_test;

struct RealModel {
  const char* file;
  const char* what;
  double minCoverage;  // the share of a 320x240 frame its silhouette covers
  double maxCoverage;
};

const RealModel kModels[] = {
    {"OBJ/spider.obj", "OBJ with materials", 0.10, 0.40},
    {"STL/Spider_binary.stl", "binary STL", 0.10, 0.40},
    {"STL/Spider_ascii.stl", "ASCII STL", 0.10, 0.40},
    {"PLY/float-color.ply", "PLY with vertex colours", 0.05, 0.30},
    {"glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", "glTF 2 binary with a node hierarchy", 0.20, 0.55},
    {"Collada/duck.dae", "COLLADA", 0.20, 0.55},
};

void PrintTo(const RealModel& m, std::ostream* out) { *out << m.file << " (" << m.what << ")"; }

class RealModels : public ::testing::TestWithParam<RealModel> {};

TEST_P(RealModels, ImportKeepsTheCountsAndRendersTheSilhouette) {
  const RealModel& m = GetParam();
  const std::string model = Model(m.file);
  TempPath t3d("model.t3d"), fromT3d("from-t3d.bmp"), direct("direct.bmp");

  const ProgramRun imported = Tarnview("import " + Quote(model) + " -o " + Quote(t3d.c_str()) + " --size 320x240");
  ASSERT_EQ(imported.code, 0) << imported.err;
  const ProgramRun dumped = Tarnview("dump " + Quote(t3d.c_str()));
  EXPECT_EQ(dumped.code, 0) << dumped.err;
  EXPECT_NE(dumped.out.find("BeginSection"), std::string::npos);

  // The sections record the model's counts; the calls draw what was kept.
  const AssimpInfo info = Info(model);
  ASSERT_TRUE(info.read);
  CTarnRenderEnv env;
  CountingDevice calls;
  ASSERT_TRUE(PlayT3d(t3d.c_str(), calls, env));
  EXPECT_EQ(calls.sectionVertices, info.vertices);
  EXPECT_EQ(calls.sectionFaces, info.faces);
  EXPECT_EQ(calls.polygons + calls.polylines + calls.points + calls.sectionDropped, info.faces);
  EXPECT_EQ(calls.pushes, calls.pops);
  EXPECT_GE(calls.lights, 1);

  ASSERT_EQ(Tarnview("render " + Quote(t3d.c_str()) + " -o " + Quote(fromT3d.c_str()) + " --size 320x240").code, 0);
  const Picture picture = ReadBitmap(fromT3d.c_str());
  ASSERT_EQ(picture.width, 320);
  const double coverage = Coverage(picture);
  EXPECT_GE(coverage, m.minCoverage);
  EXPECT_LE(coverage, m.maxCoverage);
  // The frame's border stays background: the camera frames the whole model.
  for (int x = 0; x < picture.width; x += 7) {
    for (int y : {0, picture.height - 1}) {
      const unsigned char* c = picture.At(x, y);
      const unsigned char* bg = picture.At(0, 0);
      EXPECT_TRUE(c[0] == bg[0] && c[1] == bg[1] && c[2] == bg[2]) << "pixel " << x << "," << y;
    }
  }

  const ProgramRun rendered = Tarnview("render " + Quote(model) + " -o " + Quote(direct.c_str()) + " --size 320x240");
  ASSERT_EQ(rendered.code, 0) << rendered.err;
  EXPECT_EQ(Difference(ReadBitmap(direct.c_str()), picture, 0), 0.0) << "the model drawn straight looks the same";
}

INSTANTIATE_TEST_SUITE_P(AssimpTestModels, RealModels, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<RealModel>& param) {
                           std::string name = param.param.file;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
