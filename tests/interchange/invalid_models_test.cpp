// Every file of the package's invalid/ folder through tarnview import: the
// one-line message naming the file with exit code 2 and no T3D file left
// behind (an earlier file at the place kept as it was), or, for the model
// that names a material it does not have, an import with the default
// material. OutOfMemory.off declares more vertices than memory holds and is
// refused from its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "interchange_support.h"
#include "tarn/material.h"

namespace {

using namespace interchange_test;

TEST(InvalidModels, EachIsRefusedInOneLineOrImportsWithTheDefaultMaterial) {
  const std::filesystem::path folder = Model("invalid");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 15u) << "the package's invalid/ folder";
  TempPath t3d("invalid.t3d");
  const std::string earlier = "an earlier file";
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    { std::ofstream(t3d.path()) << earlier; }
    const ProgramRun run = Tarnview("import " + Quote(file.string()) + " -o " + Quote(t3d.c_str()));
    if (file.filename() == "malformed2.obj") {
      ASSERT_EQ(run.code, 0) << run.err;
      CTarnRenderEnv env;
      CountingDevice calls;
      ASSERT_TRUE(PlayT3d(t3d.c_str(), calls, env));
      EXPECT_EQ(calls.polygons, 5) << "the five faces with corners";
      EXPECT_GE(calls.materials, 1) << "drawn in a material";
      continue;
    }
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("tarnview: " + file.string() + ": ", 0), 0u) << run.err;
    EXPECT_EQ(ReadText(t3d.c_str()), earlier) << "the earlier file is kept";
  }
  std::size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(t3d.path().parent_path())) {
    left += entry.path().filename().string().rfind("invalid.t3d.", 0) == 0;
  }
  EXPECT_EQ(left, 0u) << "no temporary file left beside the target";
}

TEST(InvalidModels, OutOfMemoryOffIsRefusedFromItsHeader) {
  const ProgramRun run = Tarnview("import " + Quote(Model("invalid/OutOfMemory.off")) + " -o /dev/null");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("declares 353535235358 vertices"), std::string::npos) << run.err;
}

}  // namespace
