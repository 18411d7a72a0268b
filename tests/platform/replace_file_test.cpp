// Replacing files: what each kind of target becomes, the names planted where
// a writer once put its temporary, the failures (unwritable directory, a
// full disk, a file size limit, a writer that throws) with their reasons and
// the untouched target, and a run killed in the middle.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "plat/replace_file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in `dir`, hidden ones counted apart.
struct Listing {
  int visible = 0;
  int hidden = 0;
};
Listing List(const fs::path& dir) {
  Listing l;
  for (const auto& e : fs::directory_iterator(dir)) ++(e.path().filename().string()[0] == '.' ? l.hidden : l.visible);
  return l;
}

bool Replace(const std::string& path, const std::string& text, std::string* error) {
  return plat::ReplaceFile(
      path, [&](CFile& f) { f.Write(text.data(), static_cast<UINT>(text.size())); }, error);
}

// A fresh directory of the test's own.
class ReplaceFileTest : public ::testing::Test {
 protected:
  ReplaceFileTest() : dir_("replace-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_.path());
  }
  ~ReplaceFileTest() override { fs::remove_all(dir_.path()); }
  fs::path In(const std::string& name) const { return dir_.path() / name; }
  const fs::path& Dir() const { return dir_.path(); }

 private:
  tarn_test::TempPath dir_;
};

// Runs `body` in a child process and hands back what it returned (through a
// pipe) and how the child ended.
struct ChildRun {
  std::string said;
  int exitCode = -1;
  int signal = 0;
};
ChildRun InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string said = body();
    if (::write(fds[1], said.data(), said.size()) < 0) _exit(3);
    _exit(0);
  }
  ::close(fds[1]);
  ChildRun run;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) run.said.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

TEST_F(ReplaceFileTest, EachKindOfTargetIsReplacedOrWrittenAsItsKindWants) {
  const mode_t oldMask = ::umask(022);
  // A new file: the umask's mode.
  std::string error;
  ASSERT_TRUE(Replace(In("new.bin").string(), "new", &error)) << error;
  EXPECT_EQ(ReadAll(In("new.bin")), "new");
  EXPECT_EQ(fs::status(In("new.bin")).permissions(), fs::perms(0644));

  // An existing file: its content replaced, its own mode kept.
  WriteAll(In("old.bin"), "old content");
  fs::permissions(In("old.bin"), fs::perms(0600));
  ASSERT_TRUE(Replace(In("old.bin").string(), "fresh", &error)) << error;
  EXPECT_EQ(ReadAll(In("old.bin")), "fresh");
  EXPECT_EQ(fs::status(In("old.bin")).permissions(), fs::perms(0600));

  // A link: the link is replaced, what it pointed to is left alone.
  WriteAll(In("victim.bin"), "victim");
  fs::create_symlink(In("victim.bin"), In("link.bin"));
  ASSERT_TRUE(Replace(In("link.bin").string(), "through the link", &error)) << error;
  EXPECT_FALSE(fs::is_symlink(In("link.bin")));
  EXPECT_EQ(ReadAll(In("link.bin")), "through the link");
  EXPECT_EQ(ReadAll(In("victim.bin")), "victim");

  // A directory: refused and untouched.
  fs::create_directories(In("dir.bin") / "inside");
  EXPECT_FALSE(Replace(In("dir.bin").string(), "x", &error));
  EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(In("dir.bin") / "inside"));

  // A device node: written directly, still the device afterwards.
  ASSERT_TRUE(Replace("/dev/null", "into the void", &error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A FIFO: the bytes arrive at its reader, and it stays a FIFO.
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0600), 0);
  const int reader = ::open(In("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(Replace(In("fifo").string(), "piped", &error)) << error;
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "piped");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(In("fifo")));

  EXPECT_EQ(List(Dir()).hidden, 0) << "no temporary left behind";
  ::umask(oldMask);
}

TEST_F(ReplaceFileTest, NamesPlantedBesideTheTargetAreNeitherFollowedNorRemoved) {
  // A link at the name writers used to take for their temporary, and a
  // user's own file of that pattern.
  WriteAll(In("victim"), "keep me");
  fs::create_symlink(In("victim"), In("out.png.part"));
  WriteAll(In("x.bmp.part"), "mine");
  std::string error;
  ASSERT_TRUE(Replace(In("out.png").string(), "picture", &error)) << error;
  ASSERT_TRUE(Replace(In("x.bmp").string(), "bitmap", &error)) << error;
  EXPECT_EQ(ReadAll(In("victim")), "keep me");
  EXPECT_TRUE(fs::is_symlink(In("out.png.part")));
  EXPECT_EQ(ReadAll(In("x.bmp.part")), "mine");
  EXPECT_EQ(ReadAll(In("out.png")), "picture");

  // Two replacements of one target at once take temporaries of their own,
  // each a fresh regular file that only they opened.
  plat::CFileReplacement a(In("out.png").string()), b(In("out.png").string());
  ASSERT_TRUE(a.Begin());
  ASSERT_TRUE(b.Begin());
  EXPECT_NE(a.TemporaryPath(), b.TemporaryPath());
  for (const plat::CFileReplacement* r : {&a, &b}) {
    struct stat st {};
    ASSERT_EQ(::lstat(r->TemporaryPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(fs::path(r->TemporaryPath()).parent_path(), Dir());
    EXPECT_EQ(fs::path(r->TemporaryPath()).filename().string().rfind(".out.png.", 0), 0u);
  }
  b.Abandon();
  EXPECT_FALSE(fs::exists(b.TemporaryPath().empty() ? In("none") : fs::path(b.TemporaryPath())));
}

TEST_F(ReplaceFileTest, FailuresNameTheirReasonAndLeaveTheTargetAsItWas) {
  WriteAll(In("keep.bmp"), "previous picture");
  struct Case {
    const char* what;
    std::function<std::string()> run;  // in a child: the error, or "" on success
    const char* reason;
  } cases[] = {
      {"a file size limit",
       [&] {
         ::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{4096, 4096};
         ::setrlimit(RLIMIT_FSIZE, &limit);
         std::string error;
         return Replace(In("keep.bmp").string(), std::string(3 * CFile::kWindowSize, 'x'), &error) ? "" : error;
       },
       "File too large"},
      {"an unwritable directory",
       [&] {
         fs::permissions(Dir(), fs::perms(0555));
         // Root writes anywhere: the check runs as nobody.
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("no nobody");
         std::string error;
         return Replace(In("keep.bmp").string(), "new", &error) ? "" : error;
       },
       "Permission denied"},
      {"a writer that throws",
       [&] {
         std::string error;
         const bool done = plat::ReplaceFile(
             In("keep.bmp").string(),
             [](CFile& f) {
               f.Write("partial", 7);
               AfxThrowFileException(CFileException::diskFull, ENOSPC, "keep.bmp");
             },
             &error);
         return done ? "" : error;
       },
       "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildRun run = InChild(c.run);
    fs::permissions(Dir(), fs::perms(0755));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.said.find(c.reason), std::string::npos) << run.said;
    EXPECT_EQ(ReadAll(In("keep.bmp")), "previous picture");
    EXPECT_EQ(List(Dir()).hidden, 0);
    EXPECT_EQ(List(Dir()).visible, 1);
  }

  // A full device, written directly.
  std::string error;
  EXPECT_FALSE(Replace("/dev/full", "x", &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

TEST_F(ReplaceFileTest, RunKilledInTheMiddleLeavesTheTargetAndAtMostOneHiddenTemporary) {
  WriteAll(In("scene.t3d"), "the old recording");
  const ChildRun run = InChild([&] {
    plat::ReplaceFile(
        In("scene.t3d").string(),
        [](CFile& f) {
          const std::string half(2 * CFile::kWindowSize, 'n');
          f.Write(half.data(), static_cast<UINT>(half.size()));
          f.Flush();
          ::raise(SIGKILL);
        },
        nullptr);
    return std::string("not killed");
  });
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_EQ(ReadAll(In("scene.t3d")), "the old recording");
  EXPECT_LE(List(Dir()).hidden, 1);
  // The next run is not tripped by what the killed one left.
  std::string error;
  ASSERT_TRUE(Replace(In("scene.t3d").string(), "the new recording", &error)) << error;
  EXPECT_EQ(ReadAll(In("scene.t3d")), "the new recording");
  EXPECT_EQ(List(Dir()).visible, 1);
}

TEST_F(ReplaceFileTest, DashAndDevStdoutWriteStandardOutputEvenAfterSeekingBack) {
  for (const char* name : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(name);
    const std::string out = In("stdout.txt").string();
    const ChildRun run = InChild([&] {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, STDOUT_FILENO);
      ::close(fd);
      std::string error;
      const bool done = plat::ReplaceFile(
          name,
          [](CFile& f) {
            f.Write("xxxx body", 9);
            f.Seek(0, CFile::begin);
            f.Write("head", 4);  // a header patched after the body, as the record writers do
          },
          &error);
      return done ? std::string() : error;
    });
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(ReadAll(out), "head body");
    EXPECT_TRUE(fs::is_regular_file(out)) << "standard output's file was written, not replaced";
    fs::remove(out);
  }
  std::string error;
  EXPECT_FALSE(Replace("", "x", &error));
  EXPECT_NE(error.find("no file name"), std::string::npos);
}

}  // namespace
