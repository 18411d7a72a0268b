// CFileReplacement: a file replaced through a hidden temporary beside it, or
// a device, FIFO or standard output written directly.
#include "plat/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plat/except.h"

namespace plat {
namespace {

// Output goes to a CFile that stands between the writer and the target, so the target is untouched
// until Commit. For a regular file, a link or a new name that is a temporary in the same
// directory, synced and then renamed over the target; for a device, FIFO or standard output it is
// a memory file copied out at the end. The order is Begin, writing through File, then Commit.
// Failures inside these steps pass through Fail, which records the message and lets Abandon remove
// what was left.
constexpr int kNameAttempts = 64;

std::string OsText(int osError) { return std::strerror(osError); }

// The directory part ("." when there is none) and the last component.
void SplitPath(const std::string& path, std::string& directory, std::string& base) {
  // Splits "a/b" into "a" and "b", "/b" into "/" and "b", and a plain "b" into "." and "b".
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    directory = ".";
    base = path;
  } else {
    directory = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// Six characters of a temporary's name.
std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6] = {};
  // If the system gives too few random bytes, process id and a counter stand in. Such names may
  // collide, which BeginTemporary handles by trying another.
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    const unsigned mix = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mix >> (i * 5));
  }
  std::string suffix;
  // The array's size includes the closing NUL, hence the minus one: 62 letters remain, and a byte
  // of 200 picks index 14, the letter o.
  for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

bool WriteAll(int fd, const BYTE* data, std::size_t size, int& osError) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      osError = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string FailureReason(const CException& e) {
  // The system's own text is preferred, but only for a positive code, since a CFileException may
  // carry -1 when no system call failed.
  if (const auto* file = dynamic_cast<const CFileException*>(&e); file && file->m_lOsError > 0)
    return OsText(static_cast<int>(file->m_lOsError));
  return e.what();
}

// Compares spellings only. Begin asks this before it looks at the path, because /dev/stdout is
// usually a link and would otherwise be replaced like one.
bool IsStandardOutput(const std::string& path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1";
}

CFileReplacement::CFileReplacement(std::string path) : path_(std::move(path)) {}

CFileReplacement::~CFileReplacement() { Abandon(); }

// A zero osError means that what is already the whole message. Abandon leaves error_ alone, so the
// text outlives the cleanup.
bool CFileReplacement::Fail(const std::string& what, int osError) {
  error_ = osError ? what + ": " + OsText(osError) : what;
  Abandon();
  return false;
}

CFile& CFileReplacement::File() {
  if (!file_) AfxThrowFileException(CFileException::invalidFile, EBADF, path_.c_str());
  return *file_;
}

bool CFileReplacement::Begin() {
  // Drops an unfinished earlier attempt, so Begin may be called again on the same object.
  Abandon();
  error_.clear();
  if (path_.empty()) return Fail("no file name given", 0);
  if (IsStandardOutput(path_)) return BeginDirect(STDOUT_FILENO);
  if (path_.back() == '/') return Fail("cannot be written", EISDIR);
  std::string directory, base;
  SplitPath(path_, directory, base);
  struct stat target {};
  // lstat looks at a link itself and not at what it points to, so the link is what gets replaced
  // and its target file stays as it is.
  if (::lstat(path_.c_str(), &target) != 0) {
    if (errno != ENOENT) return Fail("cannot be written", errno);
    return BeginTemporary(directory, base, -1);
  }
  if (S_ISREG(target.st_mode)) return BeginTemporary(directory, base, static_cast<int>(target.st_mode & 0777));
  if (S_ISLNK(target.st_mode)) return BeginTemporary(directory, base, -1);
  if (S_ISDIR(target.st_mode)) return Fail("is a directory", 0);
  if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)) {
    // Opening a FIFO for writing waits until a reader has it open. O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail("cannot be written", errno);
    // Standard output takes the same path without this flag, which is why it is left open
    // afterwards.
    ownsDirectFd_ = true;
    return BeginDirect(fd);
  }
  return Fail(S_ISBLK(target.st_mode) ? "is a block device, which is not written" : "is a socket, which is not written",
              0);
}

bool CFileReplacement::BeginTemporary(const std::string& directory, const std::string& base, int mode) {
  struct stat dir {};
  if (::stat(directory.c_str(), &dir) != 0) return Fail("cannot be written: " + directory, errno);
  if (!S_ISDIR(dir.st_mode)) return Fail("cannot be written: " + directory, ENOTDIR);
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temporary_ = (directory == "/" ? "" : directory) + "/." + base + "." + RandomSuffix();
    // O_EXCL: a name taken by anything, a planted link included, is never opened.
    fd = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int osError = errno;
    // Must be cleared before Fail: after EEXIST the name belongs to somebody else's file, which
    // Abandon would otherwise unlink.
    temporary_.clear();
    return Fail("cannot be written: no temporary file in " + directory, osError);
  }
  mode_ = Mode::kTemporary;
  // A replaced file keeps its permissions; a new one has what the umask left.
  if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    const int osError = errno;
    ::close(fd);
    return Fail("cannot be written", osError);
  }
  file_ = std::make_unique<CFile>();
  CFileException error;
  // On success the CFile owns fd and closes it; on failure it is still ours to close.
  if (!file_->Adopt(fd, temporary_.c_str(), CFile::modeReadWrite | CFile::modeCreate, &error)) {
    ::close(fd);
    return Fail("cannot be written", static_cast<int>(error.m_lOsError));
  }
  return true;
}

bool CFileReplacement::BeginDirect(int fd) {
  directFd_ = fd;
  mode_ = Mode::kDirect;
  // Output is gathered in memory, so a writer that fails halfway has sent nothing to the device.
  file_ = std::make_unique<CMemFile>(64 * 1024);
  return true;
}

bool CFileReplacement::Commit() {
  if (!file_) {
    // The reason of an earlier failure is kept in preference to this general one.
    if (error_.empty()) error_ = "cannot be written: nothing was begun";
    return false;
  }
  const bool done = mode_ == Mode::kTemporary ? CommitTemporary() : CommitDirect();
  if (!done) return false;
  file_.reset();
  mode_ = Mode::kNone;
  temporary_.clear();
  return true;
}

bool CFileReplacement::CommitTemporary() {
  try {
    // Flush moves the window to the system and fsync moves it to the disk. Both precede the
    // rename, or a crash could leave the target's name on incomplete data.
    file_->Flush();
    if (::fsync(file_->m_hFile) != 0) return Fail("cannot be written", errno);
    file_->Close();
  } catch (const CException& e) {
    return Fail("cannot be written: " + FailureReason(e), 0);
  }
  // The target may have changed since Begin: never rename over what is not
  // a regular file or a link.
  struct stat target {};
  if (::lstat(path_.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode))
    return Fail("cannot be replaced: it is no longer a regular file", 0);
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail("cannot be replaced", errno);
  temporary_.clear();
  // The rename itself reaches the disk with the directory.
  std::string directory, base;
  SplitPath(path_, directory, base);
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures here are ignored, since the target has already been replaced.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool CFileReplacement::CommitDirect() {
  // The cast holds because kDirect is set only in BeginDirect, together with a CMemFile.
  auto* memory = static_cast<CMemFile*>(file_.get());
  int osError = 0;
  if (!WriteAll(directFd_, memory->Data(), static_cast<std::size_t>(memory->GetLength()), osError))
    return Fail("cannot be written", osError);
  if (ownsDirectFd_) {
    const int fd = directFd_;
    // Forgotten before the close, so that Abandon, reached through Fail, does not close the same
    // descriptor twice.
    directFd_ = -1;
    ownsDirectFd_ = false;
    if (::close(fd) != 0 && errno != EINTR) return Fail("cannot be written", errno);
  }
  directFd_ = -1;
  return true;
}

// May be called at any stage and more than once; after a successful Commit it finds nothing left
// to undo.
void CFileReplacement::Abandon() {
  if (file_) file_->Abort();
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  if (ownsDirectFd_ && directFd_ >= 0) ::close(directFd_);
  directFd_ = -1;
  ownsDirectFd_ = false;
  mode_ = Mode::kNone;
}

// The callback may throw a CException to cancel, and the target then stays as it was. Other
// exceptions pass through to the caller, with the destructor of out doing the cleanup.
bool ReplaceFile(const std::string& path, const std::function<void(CFile&)>& write, std::string* error) {
  CFileReplacement out(path);
  bool done = out.Begin();
  if (done) {
    try {
      write(out.File());
      done = out.Commit();
    } catch (const CException& e) {
      out.Abandon();
      if (error) *error = "cannot be written: " + FailureReason(e);
      return false;
    }
  }
  if (!done && error) *error = out.Error();
  return done;
}

}  // namespace plat
