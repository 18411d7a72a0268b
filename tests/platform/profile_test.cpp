// The application profile: INI files read and written by integer and string
// entries, kept lines, refused names, and failed writes that leave the old file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../common/temp_file.h"
#include "plat/afx.h"

namespace {

// Checks the application profile from two sides: the values CWinApp reads back and the exact bytes
// of the INI file. Comparing the whole text shows a lost, moved or reformatted line that a value
// check would miss. The file helpers open in binary mode so that line ends reach the comparison
// unchanged, and ReadAll gives an empty string for a file it cannot open.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}

int FilesIn(const std::filesystem::path& dir) {
  int n = 0;
  // The iterator leaves out "." and ".." but includes hidden names, and does not descend into
  // subdirectories.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(Profile, IntegerRoundTripsThroughTheApplication) {
  tarn_test::TempPath file("profile-roundtrip.ini");
  CWinApp app("Profile Test");
  app.SetProfilePath(file.c_str());
  EXPECT_EQ(app.ProfilePath(), file.path().string());

  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "dpi", 200)), 200) << "missing file: the default";
  struct Entry {
    const char* section;
    const char* key;
    int value;
  };
  // The third entry shares only its key with the first, so sections must keep them apart. The
  // fourth returns to TarnConfig after Other exists, and the fifth repeats the first with a new
  // value.
  const Entry entries[] = {{"TarnConfig", "updateMin", 5}, {"TarnConfig", "updateMax", 15},
                           {"Other", "updateMin", -7},     {"TarnConfig", "dpi", 2147483647},
                           {"TarnConfig", "updateMin", 6}};
  for (const Entry& e : entries) EXPECT_TRUE(app.WriteProfileInt(e.section, e.key, e.value));
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "updateMin", 0)), 6) << "rewritten in place";
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("tarnconfig", "UPDATEMAX", 0)), 15) << "names ignore case";
  // In MFC GetProfileInt returns an unsigned value, where -7 appears as 4294967289; the cast
  // brings the sign back.
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Other", "updateMin", 0)), -7);
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "dpi", 0)), 2147483647);
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "holdConstant", 1)), 1);
  // dpi was written after [Other] existed, yet it joins its own section ahead of the blank line.
  // updateMin keeps its first position with the value 6.
  EXPECT_EQ(ReadAll(file.path()), "[TarnConfig]\nupdateMin=6\nupdateMax=15\ndpi=2147483647\n\n[Other]\nupdateMin=-7\n");

  EXPECT_TRUE(app.WriteProfileString("Names", "title", "Grüße"));
  EXPECT_EQ(app.GetProfileString("Names", "title"), "Grüße");
  EXPECT_EQ(app.GetProfileString("Names", "none", "fallback"), "fallback");
}

TEST(Profile, ReadsHandWrittenFilesAndKeepsTheirOtherLines) {
  tarn_test::TempPath file("profile-hand.ini");
  WriteAll(file.path(), "; settings\n[TarnConfig]\n  anglePlaces = 50 \nfloatPlaces=x3\nangleType=\n\n[Later]\nk=1\n");
  CWinApp app("Profile Test");
  app.SetProfilePath(file.c_str());
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "anglePlaces", 2)), 50);
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "floatPlaces", 3)), 3) << "not a number: the default";
  // An empty value counts as no number, so the default 2 is returned and not 0.
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "angleType", 2)), 2);
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("TarnConfig", "k", 9)), 9) << "k belongs to another section";

  EXPECT_TRUE(app.WriteProfileInt("TarnConfig", "dpi", 300));
  // The new entry follows the last line of its section, before the blank line. The spaces around
  // "anglePlaces = 50" stay, though reading ignores them.
  EXPECT_EQ(ReadAll(file.path()),
            "; settings\n[TarnConfig]\n  anglePlaces = 50 \nfloatPlaces=x3\nangleType=\ndpi=300\n\n[Later]\nk=1\n");
}

TEST(Profile, RefusedWritesLeaveTheFileAsItWas) {
  tarn_test::TempPath file("profile-refused.ini");
  const std::string before = "[A]\nx=1\n";
  WriteAll(file.path(), before);
  // Each row breaks one rule of the line format: a line break in the value, "=" in the key, "]" in
  // the section, an empty section, a blank key. Written out, the key "a=b" would give "a=b=1",
  // which can be read as key a.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {{"A", "x", "two\nlines"}, {"A", "a=b", "1"}, {"A]", "x", "1"}, {"", "x", "1"}, {"A", " ", "1"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.section) + "/" + r.key);
    EXPECT_FALSE(plat::WriteIniValue(file.c_str(), r.section, r.key, r.value));
    EXPECT_EQ(ReadAll(file.path()), before);
  }
}

TEST(Profile, FailedWriteLeavesNoTemporaryFileBehind) {
  // The profile path names a directory: the new file cannot be renamed over it.
  tarn_test::TempPath dir("profile-dir");
  std::filesystem::create_directories(dir.path() / "profile.ini");
  std::filesystem::path target = dir.path() / "profile.ini";
  EXPECT_FALSE(plat::WriteIniValue(target.string(), "A", "x", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  // The one entry is the profile.ini directory itself; a leftover temporary would make it 2.
  EXPECT_EQ(FilesIn(dir.path()), 1);
  std::filesystem::remove_all(dir.path());
}

TEST(Profile, DefaultProfileIsTheTestProfile) {
  CWinApp app("Profile Test");
  const char* env = std::getenv("TARN_PROFILE");
  // The test run has to set TARN_PROFILE. Stopping here keeps the comparison below from reading a
  // null string.
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(app.ProfilePath(), env);
  EXPECT_STREQ(AfxGetAppName(), "Profile Test");
  EXPECT_EQ(AfxGetApp(), &app);
}

}  // namespace
