// Files written beside their place and renamed into it, so that a failed
// write leaves the earlier file as it was.
#include "tarn/interchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool TarnReplaceFile(const std::string& path, const void* data, std::size_t size, std::string& problem) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    problem = std::string("cannot be written: ") + std::strerror(errno);
    return false;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = std::string("cannot be written: ") + std::strerror(n < 0 ? errno : ENOSPC);
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The permissions a newly created file would get, not mkstemp's 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0) {
    problem = std::string("cannot be written: ") + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    problem = std::string("cannot be replaced: ") + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
