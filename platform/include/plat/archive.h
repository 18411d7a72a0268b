// CArchive: typed, buffered reading or writing of a CFile.
//
// A storing archive keeps its own buffer. A loading archive reads in place
// from the bytes the file holds in memory (its window, or a memory file's
// contents), which the file lends it: the file's position is then always the
// archive's logical position. Over a file that lends nothing it reads ahead
// into a buffer of its own. Flush makes the underlying file's position equal
// to the archive's logical position in both directions: a storing archive
// writes out what it holds, a loading archive gives back what it was lent or
// seeks the file back over what it has read ahead and forgets it. The record
// writers rely on this when they write directly on the file and seek it.
#pragma once

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "plat/cstring.h"
#include "plat/except.h"
#include "plat/export.h"
#include "plat/file.h"
#include "plat/guid.h"
#include "plat/object.h"
#include "plat/rect.h"

static_assert(std::endian::native == std::endian::little,
              "archives are little-endian and written as the bytes of the values");

class PLAT_API CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
  // A storing archive that was not closed is flushed (errors are swallowed);
  // use Close to see them.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return (mode_ & load) == 0; }
  CFile* GetFile() const { return file_; }

  // Reads up to `count` bytes; fewer only at the end of the file.
  UINT Read(void* buffer, UINT count) {
    if (count <= static_cast<std::size_t>(end_ - cur_) && file_ && IsLoading()) {
      std::memcpy(buffer, cur_, count);
      cur_ += count;
      return count;
    }
    return ReadThroughBuffer(buffer, count);
  }
  // Loading: the next `count` bytes without consuming them, read ahead into
  // the archive's buffer as needed. Null when fewer are left in the file or
  // `count` is more than the archive can hold at once (what the file lends,
  // or the archive's own buffer over a file that lends nothing). Valid until the next operation on the
  // archive.
  const BYTE* Peek(UINT count) {
    if (count <= static_cast<std::size_t>(end_ - cur_) && file_ && IsLoading()) return cur_;
    return PeekThroughBuffer(count);
  }
  // Loading: consumes `count` bytes that Peek has shown.
  void Consume(UINT count) {
    if (count <= static_cast<std::size_t>(end_ - cur_)) {
      cur_ += count;
      return;
    }
    ConsumeTooMuch(count);
  }
  void Write(const void* buffer, UINT count);
  void Flush();
  // The archive's logical position in the file: the file's position plus what
  // is buffered for writing, or minus what was read ahead.
  ULONGLONG Tell() const;
  // Moves the logical position. A loading archive moves inside what it has
  // read ahead when it can; otherwise the archive is flushed and the file sought.
  void SeekTo(ULONGLONG position);
  // Flushes and detaches from the file (the file stays open).
  void Close();
  // Detaches without flushing or throwing.
  void Abort();

  CArchive& operator<<(BYTE v) { return WriteValue(v); }
  CArchive& operator<<(WORD v) { return WriteValue(v); }
  CArchive& operator<<(DWORD v) { return WriteValue(v); }
  CArchive& operator<<(LONG v) { return WriteValue(v); }
  CArchive& operator<<(short v) { return WriteValue(v); }
  CArchive& operator<<(char v) { return WriteValue(v); }
  CArchive& operator<<(float v) { return WriteValue(v); }
  CArchive& operator<<(double v) { return WriteValue(v); }
  CArchive& operator<<(const CString& s);
  CArchive& operator<<(const RECT& r);
  CArchive& operator<<(POINT p);
  CArchive& operator<<(SIZE s);
  CArchive& operator<<(const CObject* object) { WriteObject(object); return *this; }

  CArchive& operator>>(BYTE& v) { return ReadValue(v); }
  CArchive& operator>>(WORD& v) { return ReadValue(v); }
  CArchive& operator>>(DWORD& v) { return ReadValue(v); }
  CArchive& operator>>(LONG& v) { return ReadValue(v); }
  CArchive& operator>>(short& v) { return ReadValue(v); }
  CArchive& operator>>(char& v) { return ReadValue(v); }
  CArchive& operator>>(float& v) { return ReadValue(v); }
  CArchive& operator>>(double& v) { return ReadValue(v); }
  CArchive& operator>>(CString& s);
  CArchive& operator>>(RECT& r);
  CArchive& operator>>(POINT& p);
  CArchive& operator>>(SIZE& s);

  // Objects with a runtime class, written with their class (name and schema)
  // the first time a class appears, and as back-references when the same
  // object is written again. Null is written and read as null.
  void WriteObject(const CObject* object);
  // Reads an object, which must be of `expected` (or derived from it) when
  // that is given; otherwise CArchiveException::badClass. A schema other than
  // the class's own is CArchiveException::badSchema.
  CObject* ReadObject(const CRuntimeClass* expected);

  // The schema of the object being read (for Serialize of versioned classes).
  UINT GetObjectSchema() const { return schema_; }

  // True the first time `clsid` is named to this archive: readers that meet
  // many objects of a class they cannot create tell the user once per class
  // and per read.
  bool FirstNoticeOf(const GUID& clsid);

 private:
  friend class CFile;
  template <class T>
  CArchive& WriteValue(T v) {
    if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly, FileName());
    if (sizeof(T) <= static_cast<std::size_t>(end_ - cur_)) {
      std::memcpy(cur_, &v, sizeof(T));
      cur_ += sizeof(T);
      return *this;
    }
    Write(&v, sizeof(T));
    return *this;
  }
  template <class T>
  CArchive& ReadValue(T& v) {
    if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
    if (sizeof(T) <= static_cast<std::size_t>(end_ - cur_)) {
      std::memcpy(&v, cur_, sizeof(T));
      cur_ += sizeof(T);
      return *this;
    }
    T tmp;
    if (Read(&tmp, sizeof(T)) != sizeof(T))
      AfxThrowArchiveException(CArchiveException::endOfFile, FileName());
    v = tmp;
    return *this;
  }
  void CheckAttached() const;
  UINT ReadThroughBuffer(void* buffer, UINT count);
  const BYTE* PeekThroughBuffer(UINT count);
  void ConsumeTooMuch(UINT count);
  void FillBuffer();
  // Reads in place from bytes the file lends (at least `minimum` when the file
  // has them); false when it lends none.
  bool Borrow(std::size_t minimum);
  // Gives back what the file lent, if anything.
  void EndLoan();
  // Called by the file when it takes its bytes back.
  void LoanTakenBack();
  const char* FileName() const;
  void WriteCount(DWORD count);
  DWORD ReadCount();

  CFile* file_;
  UINT mode_;
  std::unique_ptr<BYTE[]> owned_;
  BYTE* buf_;
  std::size_t bufSize_;
  BYTE* cur_;  // next byte to read or write
  BYTE* end_;  // storing: end of the buffer; loading: end of the data read ahead
  // Loading, while data is read ahead (end_ != buf_): the file's position at
  // end_. The file is not moved under an archive that holds read-ahead data.
  ULONGLONG readEnd_ = 0;
  // Loading from bytes the file lent: cur_ and end_ point into them.
  bool lent_ = false;
  const BYTE* lentBase_ = nullptr;  // the first byte lent
  ULONGLONG lentStart_ = 0;         // its position in the file
  UINT schema_ = 0xFFFF;
  // Classes and objects written or read so far, indexed by their tags.
  std::vector<const CRuntimeClass*> classes_;
  std::vector<const CObject*> objects_;
  std::vector<GUID> noticed_;  // classes named to FirstNoticeOf
};
