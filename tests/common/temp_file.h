// A file path in the test's temporary directory, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarn_test {

// Names a path under TARN_TEST_DIR, or the system's temporary directory when that is unset, and
// removes what is there on construction and destruction; creating the file is left to the user.
class TempPath {
 public:
  explicit TempPath(const std::string& name) {
    const char* dir = std::getenv("TARN_TEST_DIR");
    path_ = (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / name;
    std::filesystem::remove(path_);
  }
  ~TempPath() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;
  // The pointer lasts until the next c_str() call or this object's end.
  const char* c_str() const { return str_ = path_.string(), str_.c_str(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  mutable std::string str_;
};

}  // namespace tarn_test
