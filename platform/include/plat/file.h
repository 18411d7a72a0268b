// CFile, a seekable file over a POSIX descriptor, and CMemFile, a growable file
// in memory.
//
// CFile keeps a window of the file in memory. Reads, writes and seeks inside
// the window are memory copies; the window reaches the disk in large writes
// when it moves or the file is flushed or closed. This is what makes the
// record writers' pattern (flush, seek back, patch a header, seek forward)
// cheap.
#pragma once

#include <memory>
#include <string>

#include "plat/cstring.h"
#include "plat/except.h"
#include "plat/export.h"
#include "plat/object.h"

class CArchive;

class PLAT_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };
  static constexpr int hFileNull = -1;

  CFile();
  // Opens the file; throws CFileException on failure.
  CFile(const char* path, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens the file; FALSE (and the cause in `error`, when given) on failure.
  virtual BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr);
  // Takes over an open descriptor (closed with the file) under the name
  // `path`, as if opened with `openFlags`; FALSE when it is no open descriptor
  // of a regular file, which stays the caller's.
  BOOL Adopt(int fd, const char* path, UINT openFlags, CFileException* error = nullptr);
  virtual void Close();
  // Closes without throwing, whatever state the file is in.
  virtual void Abort();
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  // Moves the position; a position before the start throws CFileException::badSeek
  // and leaves the position unchanged. Returns the new position.
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual void Flush();
  BOOL IsOpen() const { return m_hFile != hFileNull; }
  const CString& GetFilePath() const { return path_; }

  int m_hFile = hFileNull;

  // Bytes of file held in memory at once.
  static constexpr std::size_t kWindowSize = 1u << 20;

 protected:
  friend class CArchive;
  void CheckOpen() const;

  // A loading archive reads in place from what the file holds in memory: the
  // file lends it the bytes from its position to the end of that memory (at
  // least `minimum` of them when the file has as many), or returns null when
  // it has none to lend. While they are lent the file's position is where the
  // archive's cursor stands in them, so the two never differ; any other use
  // of the file first takes them back. A class that reads from somewhere else
  // lends nothing.
  virtual const BYTE* Lend(CArchive* borrower, std::size_t minimum, const BYTE** lentEnd);
  // Records a loan of the bytes from `begin`, which lie at `position`.
  const BYTE* StartLoan(CArchive* borrower, const BYTE* first, ULONGLONG position);
  // Ends a loan, if there is one, and puts the position where the borrower stood.
  void TakeBack();
  bool IsLent() const { return borrower_ != nullptr; }
  ULONGLONG LentPosition() const;

 private:
  [[noreturn]] void ThrowOsError(int osError) const;
  void FlushWindow();
  void MoveWindowTo(ULONGLONG position);
  void MarkDirty(std::size_t lo, std::size_t hi);
  std::size_t WindowOffset() const { return static_cast<std::size_t>(pos_ - winStart_); }

  CString path_;
  UINT flags_ = 0;
  std::unique_ptr<BYTE[]> window_;
  ULONGLONG winStart_ = 0;   // file position of window_[0]
  std::size_t winLen_ = 0;   // valid bytes in the window
  std::size_t dirtyLo_ = 0;  // dirty byte range [dirtyLo_, dirtyHi_) of the window
  std::size_t dirtyHi_ = 0;
  ULONGLONG pos_ = 0;        // the file's logical position
  ULONGLONG diskLen_ = 0;    // the length of the file on disk
  // The loan to a loading archive, while there is one.
  CArchive* borrower_ = nullptr;
  const BYTE* loanBase_ = nullptr;  // the first byte lent
  ULONGLONG loanStart_ = 0;         // its position in the file
};

class PLAT_API CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  // A growable file that allocates in steps of `growBytes`.
  explicit CMemFile(UINT growBytes = 1024);
  // A file over the caller's buffer, `size` bytes long: `growBytes` 0 keeps it
  // fixed in size (a write beyond it throws CFileException::diskFull);
  // otherwise the file moves into memory of its own when it must grow, and the
  // caller's buffer (still the caller's) is no longer used.
  CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
  // Hands the contents to the caller (allocated with malloc, to be freed with
  // free, or the caller's own attached buffer) and empties the file.
  BYTE* Detach();

  BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr) override;
  void Close() override;
  void Abort() override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return IsLent() ? LentPosition() : pos_; }
  ULONGLONG GetLength() const override { return size_; }
  void SetLength(ULONGLONG length) override;
  void Flush() override {}

  // The contents (for tests and the clipboard).
  const BYTE* Data() const { return data_; }

 protected:
  const BYTE* Lend(CArchive* borrower, std::size_t minimum, const BYTE** lentEnd) override;

 private:
  void Reserve(std::size_t capacity);
  void Release();

  BYTE* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;
  UINT growBytes_;
  bool ownsData_ = true;
};
