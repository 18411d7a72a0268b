// tarnview's inputs: regular files read in place, everything else (standard
// input from a pipe, FIFOs, devices) read into memory first.
#include "input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnview {

namespace {

// Reads the descriptor to its end into a memory file; null with the reason.
std::unique_ptr<CFile> ReadAll(int fd, std::string& problem) {
  auto memory = std::make_unique<CMemFile>(1u << 20);
  BYTE buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::string("cannot be read: ") + std::strerror(errno);
      return nullptr;
    }
    if (n == 0) break;
    if (memory->GetLength() + static_cast<ULONGLONG>(n) > kMaxStreamedInput) {
      problem = "is longer than the 1 GiB read from a pipe or device";
      return nullptr;
    }
    memory->Write(buffer, static_cast<UINT>(n));
  }
  memory->SeekToBegin();
  return memory;
}

}  // namespace

std::unique_ptr<CFile> OpenInput(const std::string& path, std::string& problem) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? ::dup(STDIN_FILENO) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = std::string("cannot be opened: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    problem = S_ISDIR(st.st_mode) ? "is a directory" : std::string("cannot be opened: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  if (S_ISREG(st.st_mode)) {
    auto file = std::make_unique<CFile>();
    CFileException error;
    if (file->Adopt(fd, standardInput ? "standard input" : path.c_str(), CFile::modeRead, &error)) return file;
    ::close(fd);
    problem = "cannot be opened: " + error.GetErrorMessage();
    return nullptr;
  }
  std::unique_ptr<CFile> memory = ReadAll(fd, problem);
  ::close(fd);
  return memory;
}

}  // namespace tarnview
