// The replacement of a file by a complete new one, written beside it.
#include "file_out.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "plat/file.h"

namespace tarn {

bool ReplaceFile(const std::string& path, const std::function<bool(CFile&, std::string&)>& write,
                 std::string* error) {
  std::string reason;
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat target{};
  if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    if (error) *error = "it is a directory";
    return false;
  }
  std::string temp = dir + "/." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  temp.assign(name.data());
  bool ok = false;
  CFile file;
  CFileException openError;
  if (!file.Open(temp.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &openError)) {
    reason = openError.GetErrorMessage();
  } else {
    try {
      ok = write(file, reason);
      if (ok) {
        file.Flush();
        ::fsync(file.m_hFile);
        file.Close();
      }
    } catch (const CException& e) {
      reason = e.GetErrorMessage();
      ok = false;
    }
    if (!ok) file.Abort();
  }
  if (ok) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), S_ISREG(target.st_mode) ? (target.st_mode & 07777) : (0666 & ~mask));
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    reason = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    std::remove(temp.c_str());
    if (error) *error = reason.empty() ? "it could not be written" : reason;
  }
  return ok;
}

}  // namespace tarn
