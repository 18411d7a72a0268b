// The registry file: a missing file is empty, comments and malformed lines
// are ignored, keys compare without case, edits show at once, the
// handle-based calls read the same file with their buffer rules, and the
// installed file lies under the user's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "../common/temp_file.h"
#include "com_support.h"
#include "plat/afx.h"

namespace {

using tarn_test::ScopedRegistry;

// Checks the text-file registry through the plat calls, which take a whole key path, and the
// Windows-style calls, which work from key handles. Output variables often start from a marker, so
// a failed lookup can be seen to write nothing. No reload call stands between an edit and the next
// query: the query itself has to notice the change. The last two tests change TARN_REGISTRY and
// HOME for the whole process and restore them at the end, so only non-fatal checks may stand in
// between, as a fatal one would return before the restore.
TEST(Registry, MissingFileIsAnEmptyRegistry) {
  std::remove(plat::RegistryPath().c_str());
  CString value = "untouched";
  EXPECT_FALSE(plat::RegQueryValue("Tarn\\IRenderDev\\CWnd", value));
  EXPECT_EQ(value, "untouched");
  EXPECT_FALSE(plat::RegKeyExists("CLSID"));
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  char buffer[8] = "x";
  LONG size = sizeof buffer;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "CLSID", buffer, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_STREQ(buffer, "x");
}

TEST(Registry, LinesCommentsAndMalformedLines) {
  // The text opens with a UTF-8 byte order mark and mixes CRLF with LF line ends; neither the mark
  // nor the "\r" may end up in a key or value.
  const ScopedRegistry registry(
      "\xEF\xBB\xBF# the device classes\n"
      "Tarn\\IRenderDev\\CWnd = {FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}\r\n"
      "\n"
      "   # an indented comment = not a key\n"
      "HKEY_CLASSES_ROOT\\Tarn\\IRenderDev\\CDC={FA5AA9A5-4D93-11CE-B3AE-F4DCDBAE2A33}\n"
      "CLSID\\{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32 =   /opt/tarn/lib/tgl_rdev.so  \n"
      "CLSID\\{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33} = Tarn OpenGL device\n"
      "Tarn.Camera\\CLSID = {F4EA5FC0-9FA0-11CE-AAAA-0000C0DD3475}\n"
      "Empty\\Value =\n"
      "a line without an equals sign\n"
      " = a value without a key\n"
      "Bad\\\\Component = x\n"
      "\\Leading = x\n"
      "Trailing\\ = x\n"
      "Twice = first\n"
      "twice = second\n");
  // The HKEY_CLASSES_ROOT prefix is optional both in the file and in the query. A key with an
  // empty component is dropped whole, so neither Bad nor Leading comes into being. Twice and twice
  // are one key, and the later line wins.
  const struct {
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"Tarn\\IRenderDev\\CWnd", true, "{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}"},
      {"tarn\\irenderdev\\cwnd", true, "{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}"},
      {"Tarn\\IRenderDev\\CDC", true, "{FA5AA9A5-4D93-11CE-B3AE-F4DCDBAE2A33}"},
      {"HKEY_CLASSES_ROOT\\Tarn\\IRenderDev\\CDC", true, "{FA5AA9A5-4D93-11CE-B3AE-F4DCDBAE2A33}"},
      {"CLSID\\{fa5aa9a4-4d93-11ce-b3ae-f4dcdbae2a33}\\InprocServer32", true, "/opt/tarn/lib/tgl_rdev.so"},
      {"CLSID\\{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}", true, "Tarn OpenGL device"},
      {"Tarn.Camera\\CLSID", true, "{F4EA5FC0-9FA0-11CE-AAAA-0000C0DD3475}"},
      {"Empty\\Value", true, ""},
      {"Tarn\\IRenderDev", true, ""},  // exists through the keys below it
      {"Tarn\\IRenderDev\\CArchive", false, nullptr},
      {"Twice", true, "second"},
      {"Bad\\\\Component", false, nullptr},
      {"Bad", false, nullptr},
      {"\\Leading", false, nullptr},
      {"Leading", false, nullptr},
      {"Trailing", false, nullptr},
      {"a line without an equals sign", false, nullptr},
      {"# an indented comment", false, nullptr},
      {"", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CString value = "untouched";
    EXPECT_EQ(plat::RegQueryValue(c.key, value), c.found);
    // Rows that are not found carry a null value, which this choice never reads; they expect the
    // marker to survive instead.
    EXPECT_EQ(value, c.found ? c.value : "untouched");
    // Both calls must agree, including for Tarn\IRenderDev, which has no line of its own and reads
    // as an empty string.
    EXPECT_EQ(plat::RegKeyExists(c.key), c.found);
  }
}

TEST(Registry, EditsShowAtOnce) {
  const ScopedRegistry registry("Tarn\\IRenderDev\\CWnd = {00000000-0000-0000-0000-000000000001}\n");
  CString value;
  ASSERT_TRUE(plat::RegQueryValue("Tarn\\IRenderDev\\CWnd", value));
  EXPECT_EQ(value, "{00000000-0000-0000-0000-000000000001}");
  // The new text has the same length as the old and follows it at once, so a check by file size or
  // a coarse modification time would miss the edit.
  registry.Write("Tarn\\IRenderDev\\CWnd = {00000000-0000-0000-0000-000000000002}\n");
  ASSERT_TRUE(plat::RegQueryValue("Tarn\\IRenderDev\\CWnd", value));
  EXPECT_EQ(value, "{00000000-0000-0000-0000-000000000002}");
  std::remove(plat::RegistryPath().c_str());
  // Once the file is gone its old contents must go too, not live on from the previous read.
  EXPECT_FALSE(plat::RegQueryValue("Tarn\\IRenderDev\\CWnd", value));
}

TEST(Registry, KeyHandleCallsReadTheSameFile) {
  const ScopedRegistry registry(
      "CLSID\\{FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33} = 3D Viewer Document\n"
      "CLSID\\{FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32 = /lib/x.so\n");
  HKEY clsid = nullptr;
  // No line names CLSID itself; it opens because keys lie below it. The subkeys in the calls that
  // follow are relative to this handle.
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID", &clsid), ERROR_SUCCESS);
  ASSERT_NE(clsid, nullptr);

  char text[256];
  // Goes in as the buffer's capacity and comes back as the bytes the value needs, terminator
  // included, so it has to be set again before each call.
  LONG size = sizeof text;
  EXPECT_EQ(RegQueryValue(clsid, "{FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33}", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "3D Viewer Document");
  // "3D Viewer Document" has 18 characters, plus 1 for the terminator.
  EXPECT_EQ(size, 19);

  // The key itself has no value: it reads as "".
  size = sizeof text;
  // A null subkey asks for the value of the handle's own key.
  EXPECT_EQ(RegQueryValue(clsid, nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(size, 1);

  // Sizes: asked for, and a buffer one byte short.
  size = 0;
  // With a null buffer the call only reports the size, and succeeds although the capacity passed
  // in is 0.
  EXPECT_EQ(RegQueryValue(clsid, "{FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32", nullptr, &size),
            ERROR_SUCCESS);
  // "/lib/x.so" has 9 characters, plus 1 for the terminator.
  EXPECT_EQ(size, 10);
  // Room for the 9 characters but not for the terminator, the smallest shortage that must be
  // refused.
  char shortBuffer[9];
  std::memset(shortBuffer, '#', sizeof shortBuffer);
  size = sizeof shortBuffer;
  EXPECT_EQ(RegQueryValue(clsid, "{FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32", shortBuffer, &size),
            ERROR_MORE_DATA);
  // The full size is reported on this failure too, so a caller can retry with a buffer of 10
  // bytes.
  EXPECT_EQ(size, 10);
  // The filler is still in place: the value is not copied in part.
  EXPECT_EQ(shortBuffer[0], '#');

  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKey(clsid, "{00000000-0000-0000-0000-000000000000}", &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(RegCloseKey(clsid), ERROR_SUCCESS);
}

TEST(Registry, WithoutTheVariableTheUserConfigurationIsRead) {
  const std::string saved = plat::RegistryPath();
  const char* home = std::getenv("HOME");
  // Copied because setenv may invalidate the text getenv pointed to. Later code only compares home
  // with null, to tell an unset HOME from an empty one.
  const std::string savedHome = home ? home : "";
  ::unsetenv("TARN_REGISTRY");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(plat::RegistryPath(), "/home/someone/.config/tarn/registry");
  ::setenv("TARN_REGISTRY", saved.c_str(), 1);
  if (home) {
    ::setenv("HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(plat::RegistryPath(), saved);
}

// The file the install writes beside the modules sits in the platform
// library's directory; the user's lines win over it, and TARN_REGISTRY
// replaces both.
TEST(Registry, TheInstalledFileUnderTheUsersAndNeitherWithTheVariable) {
  Dl_info info{};
  // dladdr finds the loaded module that holds this function's address, which gives the platform
  // library's own file. It returns 0 on failure.
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(&plat::RegistryPath), &info), 0);
  // The loader may report a path relative to the working directory, which would not match the
  // installed path below.
  const std::filesystem::path library = std::filesystem::absolute(info.dli_fname);
  const std::filesystem::path installed = plat::InstalledRegistryPath();
  ASSERT_EQ(installed, library.parent_path() / "tarn" / "registry");
  // The test writes this file and deletes it afterwards, so it stops before harming one that a
  // real install put there.
  ASSERT_FALSE(std::filesystem::exists(installed)) << "a registry file is already installed at " << installed;

  const tarn_test::TempPath home("registry_home");
  std::filesystem::create_directories(installed.parent_path());
  std::filesystem::create_directories(home.path() / ".config" / "tarn");
  // Set up before the file is written, so cleanup also runs when the test returns early. Removing
  // the parent directory fails if it holds anything else, and that error is dropped on purpose so
  // other files stay.
  struct Removal {
    std::filesystem::path file;
    ~Removal() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      std::filesystem::remove(file.parent_path(), ignored);
    }
  } removeInstalled{installed};
  const auto write = [](const std::filesystem::path& file, const char* text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  };
  // With the user's file on the next line this covers each overlap: A is in both, B only in the
  // user's, C only in the installed one.
  write(installed, "A = installed\nC = installed\n");
  write(home.path() / ".config" / "tarn" / "registry", "A = user\nB = user\n");

  const std::string saved = plat::RegistryPath();
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::unsetenv("TARN_REGISTRY");
  ::setenv("HOME", home.c_str(), 1);
  struct Case {
    const char* key;
    const char* value;  // null: no such key
  };
  const auto check = [](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      CString value;
      // A null expected value means the lookup must fail; otherwise it must succeed and the text
      // is compared as well.
      EXPECT_EQ(plat::RegQueryValue(c.key, value), c.value != nullptr) << c.key;
      if (c.value) {
        EXPECT_EQ(value, c.value) << c.key;
      }
    }
  };
  check({{"A", "user"}, {"B", "user"}, {"C", "installed"}});
  ::setenv("TARN_REGISTRY", (home.path() / "only").c_str(), 1);
  write(home.path() / "only", "D = only\n");
  // A is in both of the other files and C only in the installed one, so their absence shows that
  // neither is read while the variable is set.
  check({{"A", nullptr}, {"C", nullptr}, {"D", "only"}});

  std::filesystem::remove(home.path() / ".config" / "tarn" / "registry");
  std::filesystem::remove(home.path() / "only");
  std::filesystem::remove_all(home.path());
  ::setenv("TARN_REGISTRY", saved.c_str(), 1);
  if (oldHome) {
    ::setenv("HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

}  // namespace
