// CMemFile: a file in memory.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plat/debug.h"
#include "plat/file.h"

// Keeps the contents in one contiguous block that is either allocated here or lent by the caller
// through Attach, with ownsData_ telling which. Writing and lengthening grow the block through
// Reserve, which may move it. Operations that could move or drop the block first take back an
// archive's loan, since the loan points straight into it.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : growBytes_(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : growBytes_(growBytes) {
  Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() { Release(); }

void CMemFile::Release() {
  TakeBack();
  if (ownsData_) std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = pos_ = 0;
  ownsData_ = true;
}

// The caller keeps ownership of buffer and must keep it alive while it is in use. With growBytes 0
// the file cannot outgrow it; otherwise growth copies the contents to an owned block and leaves
// the caller's buffer behind.
void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
  TakeBack();
  Release();
  data_ = buffer;
  size_ = capacity_ = buffer ? size : 0;
  growBytes_ = growBytes;
  ownsData_ = false;
}

// The caller receives the block and with it the duty to release it, using std::free if it was
// allocated here. The object is left empty and able to grow again.
BYTE* CMemFile::Detach() {
  TakeBack();
  BYTE* data = data_;
  data_ = nullptr;
  size_ = capacity_ = pos_ = 0;
  ownsData_ = true;
  if (growBytes_ == 0) growBytes_ = 1024;
  return data;
}

void CMemFile::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  if (growBytes_ == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC);
  // Grows in steps of growBytes_, and at least doubles, so that appending stays linear.
  std::size_t grown = (capacity + growBytes_ - 1) / growBytes_ * growBytes_;
  grown = std::max(grown, capacity_ * 2);
  BYTE* fresh = static_cast<BYTE*>(std::malloc(grown));
  // The old block is still untouched here, so a failed allocation loses no data.
  if (!fresh) AfxThrowMemoryException();
  if (size_) std::memcpy(fresh, data_, size_);
  if (ownsData_) std::free(data_);
  data_ = fresh;
  capacity_ = grown;
  ownsData_ = true;
}

BOOL CMemFile::Open(const char*, UINT, CFileException* error) {
  ASSERT(!"a memory file has no path to open");
  if (error) *error = CFileException(CFileException::generic);
  return FALSE;
}

// Closing discards the contents, so they must be read or detached beforehand.
void CMemFile::Close() { Release(); }

void CMemFile::Abort() { Release(); }

UINT CMemFile::Read(void* buffer, UINT count) {
  TakeBack();
  if (pos_ >= size_) return 0;
  const std::size_t k = std::min<std::size_t>(count, size_ - pos_);
  std::memcpy(buffer, data_ + pos_, k);
  pos_ += k;
  return static_cast<UINT>(k);
}

void CMemFile::Write(const void* buffer, UINT count) {
  TakeBack();
  // Leaves before Reserve, so an empty write past the end does not grow the block.
  if (count == 0) return;
  Reserve(pos_ + count);
  // Fills the gap left by a seek past the end: with size_ 10 and pos_ 15, bytes 10 to 14 become
  // zero.
  if (pos_ > size_) std::memset(data_ + size_, 0, pos_ - size_);
  std::memcpy(data_ + pos_, buffer, count);
  pos_ += count;
  size_ = std::max(size_, pos_);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  TakeBack();
  LONGLONG base = 0;
  switch (from) {
    case begin: base = 0; break;
    case current: base = static_cast<LONGLONG>(pos_); break;
    case end: base = static_cast<LONGLONG>(size_); break;
    default:
      ASSERT(from <= end);
      AfxThrowFileException(CFileException::badSeek, EINVAL);
  }
  const LONGLONG target = base + offset;
  if (target < 0) AfxThrowFileException(CFileException::badSeek, EINVAL);
  pos_ = static_cast<std::size_t>(target);
  return pos_;
}

// Shrinking keeps the block and the position, so pos_ may end up past the end, where Read returns
// 0.
void CMemFile::SetLength(ULONGLONG length) {
  TakeBack();
  const auto n = static_cast<std::size_t>(length);
  Reserve(n);
  if (n > size_) std::memset(data_ + size_, 0, n - size_);
  size_ = n;
}

// The minimum can be ignored because everything from pos_ to the end is contiguous and lent at
// once.
const BYTE* CMemFile::Lend(CArchive* borrower, std::size_t, const BYTE** lentEnd) {
  TakeBack();
  if (pos_ >= size_) return nullptr;
  *lentEnd = data_ + size_;
  return StartLoan(borrower, data_ + pos_, pos_);
}
