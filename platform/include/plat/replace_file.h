// Replacing a file: every writer that puts a whole file in place of another
// (pictures, T3D recordings, the profile, exports, documents) goes through
// CFileReplacement, so that a failed or interrupted write never destroys
// what was there and a planted name cannot redirect it.
//
//   plat::CFileReplacement out(path);
//   if (!out.Begin()) fail(out.Error());
//   ... write into out.File() (a CFile; throws CFileException on failure) ...
//   if (!out.Commit()) fail(out.Error());    // the destructor abandons otherwise
//
// The rules, by what the target is:
// - missing, a regular file, or a symbolic link (to anything): the content
//   goes to a new hidden temporary beside the target (".NAME.XXXXXX" in the
//   target's directory, created with O_CREAT|O_EXCL, so nothing planted at
//   its place is ever followed), which is renamed over the target at Commit.
//   A link is replaced itself; whatever it pointed to is left alone. A new
//   file gets the mode the umask leaves of 0666, a replaced regular file keeps
//   its permission bits. The temporary is removed on every failure path; a
//   killed run leaves at most one hidden temporary, which no later run uses.
// - "-", "/dev/stdout" or "/dev/fd/1": standard output.
// - an existing character device or FIFO (/dev/null, a named pipe): written
//   directly, never renamed over.
// - a directory, a block device or a socket: refused.
// Content for standard output, devices and FIFOs is kept in memory and
// written in one sequential pass at Commit, so writers may seek back and
// patch what they wrote as on a disk file.
//
// Every failure names its reason (the system's error text), prefixed by what
// was being done: "cannot be written: No space left on device".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "plat/export.h"
#include "plat/file.h"

namespace plat {

class PLAT_API CFileReplacement {
 public:
  explicit CFileReplacement(std::string path);
  // Abandons the replacement unless it was committed.
  ~CFileReplacement();
  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // Checks the target and opens what the content is written into. False with
  // the reason in Error(); nothing is created then.
  bool Begin();
  // The file to write into, valid between a successful Begin and Commit.
  CFile& File();
  // Puts the content in place: flushed to the disk and renamed over the
  // target, or written out to the device, FIFO or standard output. False
  // with the reason; the target is then as it was (a device or FIFO may have
  // taken part of the content).
  bool Commit();
  // Drops the content: the temporary is removed, the target untouched.
  void Abandon();

  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // Where the content goes while it is written (for tests): the temporary's
  // path, empty when the target is written directly.
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  enum class Mode { kNone, kTemporary, kDirect };
  bool Fail(const std::string& what, int osError);
  // `mode`: the permissions of the replaced file, -1 for a new one.
  bool BeginTemporary(const std::string& directory, const std::string& base, int mode);
  bool BeginDirect(int fd);
  bool CommitTemporary();
  bool CommitDirect();

  std::string path_;
  std::string temporary_;
  std::string error_;
  Mode mode_ = Mode::kNone;
  int directFd_ = -1;
  bool ownsDirectFd_ = false;
  std::unique_ptr<CFile> file_;
};

// Replaces `path` with what `write` writes into the file it is given. False
// with the reason in `error` (a CException thrown by `write` counts as a
// failure, its message the reason); the target is then as it was.
PLAT_API bool ReplaceFile(const std::string& path, const std::function<void(CFile&)>& write, std::string* error);

// The reason a failed write gives: the system's text of a file error's
// cause ("No space left on device"), else the exception's own text.
PLAT_API std::string FailureReason(const CException& e);

// Whether `path` names standard output ("-", "/dev/stdout", "/dev/fd/1").
PLAT_API bool IsStandardOutput(const std::string& path);

}  // namespace plat
