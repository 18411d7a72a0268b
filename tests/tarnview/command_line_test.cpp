// tarnview's command line and outputs, run as a program in a directory of
// the test's own: usage and help, every refused command line with its one
// line and exit code 1 and nothing written; outputs that cannot be turned
// against the user (planted names, devices, directories, both targets
// checked first), standard input and output; damaged and hostile T3D files
// played with TARN_ASSERT_ABORT=1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "tarn/geometry.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

namespace {

namespace fs = std::filesystem;
using namespace t3d;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// A directory of the test's own in which tarnview runs.
class TarnviewRun : public ::testing::Test {
 protected:
  TarnviewRun() : dir_("tarnview-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
  }
  ~TarnviewRun() override { fs::remove_all(dir_.path()); }

  fs::path In(const std::string& name) const { return dir_.path() / name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs `tarnview ARGUMENTS` in the directory through the shell (so that
  // arguments may carry redirections), with the build's registry; `feed` is
  // a command whose output is piped in.
  ProgramRun Run(const std::string& arguments, const std::string& environment = "", const std::string& feed = "") const {
    const fs::path out = dir_.path().parent_path() / (dir_.path().filename().string() + ".out");
    const fs::path err = dir_.path().parent_path() / (dir_.path().filename().string() + ".err");
    const std::string command = "cd '" + dir_.path().string() + "' && " + (feed.empty() ? "" : feed + " | ") +
                                "TARN_REGISTRY='" + TARN_BUILD_REGISTRY + "' " +
                                environment + " '" + TARNVIEW + "' " + arguments + " >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

 private:
  tarn_test::TempPath dir_;
};

TEST_F(TarnviewRun, HelpGoesToStandardOutputAndEveryWrongCommandLineIsNamedInOneLine) {
  for (const char* help : {"--help", "-h", "help", "render --help", "demo -o x.png -h"}) {
    SCOPED_TRACE(help);
    const ProgramRun run = Run(help);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("usage: tarnview demo", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Exit codes: 0 done, 1 wrong command line, 2 bad input or failed output"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
  const ProgramRun bare = Run("");
  EXPECT_EQ(bare.code, 1);
  EXPECT_EQ(bare.err.rfind("usage: tarnview demo", 0), 0u) << "no command: the usage, on standard error";

  const struct {
    const char* arguments;
    const char* message;
  } wrong[] = {
      {"frobnicate", "unknown command 'frobnicate'"},
      {"--frob", "unknown option '--frob' before the command"},
      {"demo --frob", "unknown option '--frob'"},
      {"demo -x", "unknown option '-x'"},
      {"render", "render: missing FILE.t3d"},
      {"render x.t3d", "render: missing -o PICTURE"},
      {"dump", "dump: missing FILE.t3d"},
      {"dump a.t3d b.t3d", "dump: unexpected argument 'b.t3d'"},
      {"demo extra", "demo: unexpected argument 'extra'"},
      {"render x.t3d -o a.png --t3d b.t3d", "render takes no option --t3d"},
      {"dump x.t3d --size 4x4", "dump takes no option --size"},
      {"demo -o", "-o needs a value (PICTURE)"},
      {"demo -o ''", "-o: the file name is empty"},
      {"demo --t3d ''", "--t3d: the file name is empty"},
      {"demo --t3d=", "--t3d: the file name is empty"},
      {"demo -o a.png -o b.png", "-o is given more than once"},
      {"demo --size 8x8 --size=9x9", "--size is given more than once"},
      {"demo -o same.png --t3d same.png", "-o and --t3d name the same file"},
      {"demo -o - --t3d /dev/stdout", "-o and --t3d name the same file"},
      {"demo --size 4294967297x3", "--size '4294967297x3': expected WIDTHxHEIGHT"},
      {"demo --size +64x+48", "--size '+64x+48': expected"},
      {"demo --size ' 64x48'", "--size ' 64x48': expected"},
      {"demo --size 64x48x", "--size '64x48x': expected"},
      {"demo --size 0x10", "--size '0x10': expected"},
      {"demo --size 8193x10", "--size '8193x10': expected"},
      {"demo --size 10X10", "--size '10X10': expected"},
      {"demo --size 0x1p3x2", "--size '0x1p3x2': expected"},
  };
  for (const auto& w : wrong) {
    SCOPED_TRACE(w.arguments);
    const ProgramRun run = Run(w.arguments);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind("tarnview: " + std::string(w.message), 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Names().empty()) << "nothing written for a wrong command line";
  }

  // The limits themselves, and the --option=value form, are taken.
  ASSERT_EQ(Run("demo -o wide.bmp --size=8192x1").code, 0);
  const std::string bmp = ReadAll(In("wide.bmp"));
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(static_cast<unsigned char>(bmp[18]) | (static_cast<unsigned char>(bmp[19]) << 8), 8192);
}

TEST_F(TarnviewRun, OutputsAreNeverTurnedAgainstTheUser) {
  // A link planted at the name writers once used for their temporary, and a
  // user's own file of that pattern: neither is followed nor removed.
  std::ofstream(In("victim")) << "keep me";
  fs::create_symlink(In("victim"), In("out.png.part"));
  std::ofstream(In("x.bmp.part")) << "mine";
  ASSERT_EQ(Run("demo -o out.png --size 8x8").code, 0);
  ASSERT_EQ(Run("demo -o x.bmp --size 8x8").code, 0);
  EXPECT_EQ(ReadAll(In("victim")), "keep me");
  EXPECT_EQ(ReadAll(In("x.bmp.part")), "mine");
  EXPECT_EQ(Names(), (std::vector<std::string>{"out.png", "out.png.part", "victim", "x.bmp", "x.bmp.part"}));

  // Both targets are checked before either is written: the picture keeps
  // its old content when the recording cannot be made.
  std::ofstream(In("ok.png")) << "old picture";
  ProgramRun run = Run("demo -o ok.png --t3d /nonexistent/x.t3d --size 8x8");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "tarnview: /nonexistent/x.t3d: cannot be written: /nonexistent: No such file or directory\n");
  EXPECT_EQ(ReadAll(In("ok.png")), "old picture");

  // A device is written, never replaced; a full one names its reason; a
  // directory is refused.
  run = Run("demo -o /dev/null --size 8x8");
  EXPECT_EQ(run.code, 0) << run.err;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  run = Run("demo -o /dev/full --size 8x8");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "tarnview: /dev/full: cannot be written: No space left on device\n");
  fs::create_directories(In("pictures"));
  run = Run("demo -o pictures --size 8x8");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "tarnview: pictures: is a directory\n");
  EXPECT_TRUE(fs::is_empty(In("pictures")));
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }), 0)
      << "no temporary left behind";
}

TEST_F(TarnviewRun, DashAndPipesAreStandardInputAndOutput) {
  ASSERT_EQ(Run("demo -o demo.bmp --t3d demo.t3d --size 16x12").code, 0);
  // The picture on standard output is the bitmap file the name would get.
  ProgramRun run = Run("demo -o - --size 16x12");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, ReadAll(In("demo.bmp")));
  // The recording read from a pipe and from a redirection, as from the file.
  const ProgramRun listed = Run("dump demo.t3d");
  ASSERT_EQ(listed.code, 0);
  run = Run("dump - < demo.t3d");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, listed.out);
  run = Run("dump /dev/stdin < demo.t3d");
  EXPECT_EQ(run.out, listed.out);
  // From a pipe, which cannot seek: read whole into memory, replayed, the
  // picture written to standard output.
  run = Run("render - -o - --size 16x12", "", "cat demo.t3d");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, ReadAll(In("demo.bmp"))) << "the replay draws the demo's picture";
  run = Run("dump -", "", "cat demo.t3d");
  EXPECT_EQ(run.out, listed.out);
}

// A T3D file written record by record.
void WriteStream(const fs::path& path, const std::function<void(CArchive&)>& write) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
  file.Close();
}

void Put(CArchive& ar, DWORD id, int times = 1) {
  for (int i = 0; i < times; ++i) ar << CSaveTable(id, 0, nullptr);
}

TEST_F(TarnviewRun, DamagedFilesGetOneLineAndNoPictureAndHostileOnesNoAbort) {
  ASSERT_EQ(Run("demo -o demo.bmp --t3d demo.t3d --size 16x12").code, 0);
  const std::string demo = ReadAll(In("demo.t3d"));
  // Cut inside a record of the stream, in the middle of the file.
  std::ofstream(In("cut.t3d"), std::ios::binary) << demo.substr(0, demo.size() / 3);
  // A mesh with fewer points than rows x columns.
  WriteStream(In("mesh.t3d"), [](CArchive& ar) {
    Put(ar, kAttach);
    WORD rows = 40, columns = 40;
    CPoint3f points[3];
    CSaveArray desc{3, points};
    CSaveTable::Entry entries[] = {{EntryCode(kMesh, "rows"), &rows},
                                   {EntryCode(kMesh, "columns"), &columns},
                                   {EntryCode(kMesh, "points"), &desc}};
    ar << CSaveTable(kMesh, 3, entries);
    Put(ar, kDetach);
  });
  for (const char* name : {"cut.t3d", "mesh.t3d"}) {
    SCOPED_TRACE(name);
    const ProgramRun run = Run(std::string("render ") + name + " -o picture.png", "TARN_ASSERT_ABORT=1");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind(std::string("tarnview: ") + name + ": damaged: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" at offset "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no error"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(In("picture.png")));
  }
  EXPECT_EQ(Run("render mesh.t3d -o picture.png").err,
            "tarnview: mesh.t3d: damaged: record 0x80000557 Mesh at offset 14: malformed data\n");

  // Well-formed but hostile: more material pushes than the device's stack
  // holds, pops of what was never pushed, drawing outside the scene. Played
  // without a caller-error report, the refusals counted in one line.
  WriteStream(In("hostile.t3d"), [](CArchive& ar) {
    Put(ar, kAttach);
    Put(ar, kBeginUpdate);
    Put(ar, kBeginDraw);
    Put(ar, kPushMaterial, 5000);
    Put(ar, kEndDraw);
    const CPoint3f p(0, 0, 0);
    CSaveArray desc{1, const_cast<CPoint3f*>(&p)};
    CSaveTable::Entry entries[] = {{EntryCode(kPoints, "points"), &desc}};
    ar << CSaveTable(kPoints, 1, entries);
    Put(ar, kPopMaterial);
    Put(ar, kEndUpdate);
    Put(ar, kDetach);
  });
  ProgramRun run = Run("render hostile.t3d -o hostile.png --size 8x8", "TARN_ASSERT_ABORT=1");
  EXPECT_EQ(run.code, 0) << run.err;
  // 4095 pushes fit beside the scene's own material; the rest are refused.
  // The stream's content plays inside the view's own frame (its update and
  // scene brackets are not played), so the points after its EndDraw are drawn.
  EXPECT_EQ(run.err, "tarnview: hostile.t3d: the device refused 905 of the file's calls\n");
  EXPECT_TRUE(fs::exists(In("hostile.png")));

  // Pops of transforms never pushed, outside the scene and past its own frame.
  WriteStream(In("pops.t3d"), [](CArchive& ar) {
    Put(ar, kAttach);
    Put(ar, kBeginUpdate);
    Put(ar, kPopXfm, 3);
    Put(ar, kBeginDraw);
    Put(ar, kPopXfm, 3);
    Put(ar, kEndDraw);
    Put(ar, kEndUpdate);
    Put(ar, kDetach);
  });
  run = Run("render pops.t3d -o pops.png --size 8x8", "TARN_ASSERT_ABORT=1");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("caller error"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(In("pops.png")));
}

}  // namespace
