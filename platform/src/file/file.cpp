// CFile: a seekable file over a POSIX descriptor, with a window of the file
// kept in memory.
#include "plat/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "plat/archive.h"
#include "plat/debug.h"

// Apart from large reads, data passes through one in-memory window that is loaded with pread and
// written back with pwrite, so the descriptor's own offset plays no part and pos_ is the position
// that counts. Changed bytes are tracked as a single range and reach the file when the window
// moves, is flushed or the file is closed. A loading archive can borrow the window's bytes and
// advance its own cursor through them, and until the loan ends the true position lies with the
// archive. Reading, writing, seeking and resizing therefore call TakeBack before they use pos_ or
// the window.
IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() = default;

CFile::CFile(const char* path, UINT openFlags) {
  CFileException error;
  if (!Open(path, openFlags, &error)) throw error;
}

// Goes through Abort because a destructor should not throw. A failed last write goes unreported
// here, so a caller who must know about it calls Close first.
CFile::~CFile() {
  if (IsOpen()) Abort();
}

// The error argument may be null. No member changes until the descriptor has passed the checks
// below, so a failed call leaves the object as it was.
BOOL CFile::Open(const char* path, UINT openFlags, CFileException* error) {
  ASSERT(!IsOpen());
  ASSERT(path != nullptr);
  if (IsOpen() || !path) {
    if (error) *error = CFileException(CFileException::generic, -1, path ? path : "");
    return FALSE;
  }
  // Writers read back into the window too, so any write access opens read-write.
  int oflags = O_CLOEXEC;
  oflags |= (openFlags & (modeWrite | modeReadWrite)) ? O_RDWR : O_RDONLY;
  if (openFlags & modeCreate) {
    oflags |= O_CREAT;
    if (!(openFlags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  int fd = ::open(path, oflags, 0666);
  int osError = errno;
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) != 0) {
    osError = errno;
    ::close(fd);
    fd = -1;
  } else if (fd >= 0 && S_ISDIR(st.st_mode)) {
    // The system lets a directory be opened for reading, so it is turned away here and not at the
    // first read.
    osError = EISDIR;
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    if (error) *error = CFileException(CFileException::OsErrorToException(osError), osError, path);
    return FALSE;
  }
  m_hFile = fd;
  path_ = path;
  flags_ = openFlags;
  pos_ = 0;
  // A window kept from a file this object had open before says nothing about
  // this one; the first access loads it afresh.
  window_.reset();
  winStart_ = 0;
  winLen_ = 0;
  dirtyLo_ = dirtyHi_ = 0;
  diskLen_ = static_cast<ULONGLONG>(st.st_size);
  return TRUE;
}

// Takes over a descriptor opened elsewhere, provided it is a regular file. Ownership passes on
// success; when this returns FALSE the caller still has to close fd.
BOOL CFile::Adopt(int fd, const char* path, UINT openFlags, CFileException* error) {
  ASSERT(!IsOpen());
  struct stat st {};
  const int osError = IsOpen() ? EBUSY : ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
  if (osError != 0) {
    if (error) *error = CFileException(CFileException::OsErrorToException(osError), osError, path ? path : "");
    return FALSE;
  }
  m_hFile = fd;
  path_ = path ? path : "";
  flags_ = openFlags;
  pos_ = 0;
  window_.reset();
  winStart_ = 0;
  winLen_ = 0;
  dirtyLo_ = dirtyHi_ = 0;
  diskLen_ = static_cast<ULONGLONG>(st.st_size);
  return TRUE;
}

void CFile::CheckOpen() const {
  ASSERT(IsOpen());
  if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, path_.c_str());
}

void CFile::ThrowOsError(int osError) const {
  AfxThrowFileException(CFileException::OsErrorToException(osError), osError, path_.c_str());
}

// Loops because pwrite may take fewer bytes than asked. With winStart_ 1000 and a dirty range from
// 20 to 50, it writes 30 bytes at offset 1020, and diskLen_ becomes at least 1050.
void CFile::FlushWindow() {
  if (dirtyHi_ <= dirtyLo_) return;
  std::size_t done = dirtyLo_;
  while (done < dirtyHi_) {
    ssize_t n = ::pwrite(m_hFile, window_.get() + done, dirtyHi_ - done,
                         static_cast<off_t>(winStart_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      dirtyLo_ = done;  // what was written stays written; the rest stays dirty
      ThrowOsError(n < 0 ? errno : ENOSPC);
    }
    done += static_cast<std::size_t>(n);
  }
  diskLen_ = std::max<ULONGLONG>(diskLen_, winStart_ + dirtyHi_);
  dirtyLo_ = dirtyHi_ = 0;
}

// One range covers old and new changes: 10 to 20 followed by 40 to 50 becomes 10 to 50. The bytes
// between are written again with what the window holds, so they must be valid, which is why Write
// fills gaps before it marks them.
void CFile::MarkDirty(std::size_t lo, std::size_t hi) {
  if (dirtyHi_ <= dirtyLo_) {
    dirtyLo_ = lo;
    dirtyHi_ = hi;
  } else {
    dirtyLo_ = std::min(dirtyLo_, lo);
    dirtyHi_ = std::max(dirtyHi_, hi);
  }
}

void CFile::MoveWindowTo(ULONGLONG position) {
  // Must come first, since the load below overwrites the old contents. If it throws, the window
  // stays where it was with its unwritten bytes still marked.
  FlushWindow();
  if (!window_) window_ = plat::Allocate([] { return std::make_unique<BYTE[]>(kWindowSize); });
  winStart_ = position;
  winLen_ = 0;
  if (position >= diskLen_) return;
  const std::size_t want = static_cast<std::size_t>(std::min<ULONGLONG>(kWindowSize, diskLen_ - position));
  while (winLen_ < want) {
    ssize_t n = ::pread(m_hFile, window_.get() + winLen_, want - winLen_, static_cast<off_t>(position + winLen_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowOsError(errno);
    if (n == 0) break;
    winLen_ += static_cast<std::size_t>(n);
  }
}

UINT CFile::Read(void* buffer, UINT count) {
  CheckOpen();
  TakeBack();
  auto* out = static_cast<BYTE*>(buffer);
  UINT total = 0;
  while (total < count) {
    const bool inWindow = pos_ >= winStart_ && pos_ < winStart_ + winLen_;
    if (!inWindow) {
      if (pos_ >= GetLength()) break;
      if (count - total >= kWindowSize) {
        // A large read goes straight to the disk, after the window is written out.
        FlushWindow();
        ssize_t n = ::pread(m_hFile, out + total, count - total, static_cast<off_t>(pos_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowOsError(errno);
        if (n == 0) break;
        total += static_cast<UINT>(n);
        pos_ += static_cast<ULONGLONG>(n);
        continue;
      }
      MoveWindowTo(pos_);
      // The length promised data but none came, as when another process has shortened the file.
      // Without this stop the loop would not end.
      if (winLen_ == 0) break;
    }
    const std::size_t off = WindowOffset();
    const std::size_t k = std::min<std::size_t>(count - total, winLen_ - off);
    std::memcpy(out + total, window_.get() + off, k);
    total += static_cast<UINT>(k);
    pos_ += k;
  }
  return total;
}

void CFile::Write(const void* buffer, UINT count) {
  CheckOpen();
  TakeBack();
  if (!(flags_ & (modeWrite | modeReadWrite)))
    AfxThrowFileException(CFileException::accessDenied, EBADF, path_.c_str());
  const auto* in = static_cast<const BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    // Unlike Read, which needs a byte already loaded, a write may start anywhere within the
    // window's full size, even beyond winLen_.
    if (!window_ || pos_ < winStart_ || pos_ - winStart_ >= kWindowSize) MoveWindowTo(pos_);
    const std::size_t off = WindowOffset();
    if (off > winLen_) {
      // A window shorter than its size ends where the file ends, so a seek
      // past the end inside it leaves a gap that reads as zeros.
      std::memset(window_.get() + winLen_, 0, off - winLen_);
      MarkDirty(winLen_, off);
      winLen_ = off;
    }
    const std::size_t k = std::min<std::size_t>(count - done, kWindowSize - off);
    std::memcpy(window_.get() + off, in + done, k);
    MarkDirty(off, off + k);
    winLen_ = std::max(winLen_, off + k);
    done += static_cast<UINT>(k);
    pos_ += k;
  }
}

// A target past the end is accepted and does not lengthen the file; a later Write does. A negative
// target throws and leaves pos_ unchanged.
ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  CheckOpen();
  TakeBack();
  LONGLONG base = 0;
  switch (from) {
    case begin: base = 0; break;
    case current: base = static_cast<LONGLONG>(pos_); break;
    case end: base = static_cast<LONGLONG>(GetLength()); break;
    default:
      ASSERT(from <= end);
      AfxThrowFileException(CFileException::badSeek, EINVAL, path_.c_str());
  }
  const LONGLONG target = base + offset;
  if (target < 0) AfxThrowFileException(CFileException::badSeek, EINVAL, path_.c_str());
  pos_ = static_cast<ULONGLONG>(target);
  return pos_;
}

ULONGLONG CFile::GetPosition() const {
  CheckOpen();
  return IsLent() ? LentPosition() : pos_;
}

ULONGLONG CFile::GetLength() const {
  CheckOpen();
  // The window can hold appended bytes not yet on disk: with diskLen_ 100 and a window at 80
  // holding 50 bytes, the length is 130.
  return std::max<ULONGLONG>(diskLen_, winStart_ + winLen_);
}

void CFile::SetLength(ULONGLONG length) {
  CheckOpen();
  TakeBack();
  // Dirty bytes beyond the new end would lengthen the file again if they were written after the
  // truncation.
  FlushWindow();
  if (::ftruncate(m_hFile, static_cast<off_t>(length)) != 0) ThrowOsError(errno);
  diskLen_ = length;
  // An empty window at the new end: the next access away from it reloads.
  winStart_ = length;
  winLen_ = 0;
}

void CFile::Flush() {
  CheckOpen();
  TakeBack();
  FlushWindow();
}

void CFile::Close() {
  if (!IsOpen()) return;
  // Has to run while the handle is still set, because the Seek inside it checks that the file is
  // open.
  TakeBack();
  int fd = m_hFile;
  try {
    FlushWindow();
  } catch (...) {
    ::close(fd);
    // The object counts as closed even when the last write failed, so a second Close does nothing.
    m_hFile = hFileNull;
    throw;
  }
  m_hFile = hFileNull;
  // Linux releases the descriptor even when close reports EINTR, so that case is neither an error
  // nor a reason to call close again.
  if (::close(fd) != 0 && errno != EINTR) ThrowOsError(errno);
}

// Pending bytes are still written if possible; the difference from Close is that failures are
// swallowed.
void CFile::Abort() {
  if (!IsOpen()) return;
  TakeBack();
  try {
    FlushWindow();
  } catch (...) {
    // Abort reports nothing; what could not be written is lost with the file.
  }
  ::close(m_hFile);
  m_hFile = hFileNull;
  dirtyLo_ = dirtyHi_ = 0;
}

// ---------------------------------------------------------------------------
// Loans to loading archives

const BYTE* CFile::Lend(CArchive* borrower, std::size_t minimum, const BYTE** lentEnd) {
  CheckOpen();
  TakeBack();
  const bool inWindow = window_ && pos_ >= winStart_ && pos_ < winStart_ + winLen_;
  const ULONGLONG length = GetLength();
  if (pos_ >= length) return nullptr;
  // The request is cut to what the file still has. At position 90 with a window covering 0 to 100,
  // a minimum of 20 reloads the window at 90 if the file is longer; if the file ends at 100,
  // wanted is 10 and the window stays.
  const ULONGLONG wanted = std::min<ULONGLONG>(std::max<std::size_t>(minimum, 1), length - pos_);
  if (!inWindow || winStart_ + winLen_ - pos_ < wanted) MoveWindowTo(pos_);
  if (winLen_ == 0) return nullptr;
  *lentEnd = window_.get() + winLen_;
  return StartLoan(borrower, window_.get() + WindowOffset(), pos_);
}

const BYTE* CFile::StartLoan(CArchive* borrower, const BYTE* first, ULONGLONG position) {
  borrower_ = borrower;
  loanBase_ = first;
  loanStart_ = position;
  return first;
}

ULONGLONG CFile::LentPosition() const { return loanStart_ + static_cast<ULONGLONG>(borrower_->cur_ - loanBase_); }

// The position is worked out first, because LoanTakenBack resets the archive's cursor. borrower_
// is cleared before Seek, which calls TakeBack itself and would otherwise recurse.
void CFile::TakeBack() {
  if (!borrower_) return;
  const ULONGLONG at = LentPosition();
  CArchive* borrower = borrower_;
  borrower_ = nullptr;
  borrower->LoanTakenBack();
  Seek(static_cast<LONGLONG>(at), begin);
}
