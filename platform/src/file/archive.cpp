// CArchive: the buffered, typed archive over a CFile.
#include "plat/archive.h"

#include <algorithm>

#include "plat/debug.h"

namespace {
// Object tags of WriteObject/ReadObject.
enum : WORD {
  kTagNull = 0,
  kTagBackReference = 1,  // DWORD index of an object already in the archive (from 1)
  kTagKnownClass = 2,     // DWORD index of a class already in the archive (from 1), then the body
  kTagNewClass = 3,       // WORD schema, the class name as a string, then the body
};
constexpr std::size_t kMinBuffer = 64;
// Strings are read in pieces of at most this size, so that a length taken from
// a damaged file costs no more memory than the file holds.
constexpr std::size_t kStringPiece = 64 * 1024;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer) : file_(file), mode_(mode) {
  ASSERT(file != nullptr);
  bufSize_ = std::max<std::size_t>(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0, kMinBuffer);
  if (buffer && bufferSize >= static_cast<int>(kMinBuffer)) {
    buf_ = static_cast<BYTE*>(buffer);
  } else {
    owned_ = plat::Allocate([&] { return std::make_unique<BYTE[]>(bufSize_); });
    buf_ = owned_.get();
  }
  cur_ = buf_;
  end_ = IsStoring() ? buf_ + bufSize_ : buf_;
}

CArchive::~CArchive() {
  if (file_ && (mode_ & bNoFlushOnDelete)) EndLoan();
  if (!file_ || (mode_ & bNoFlushOnDelete)) return;
  try {
    Close();
  } catch (...) {
    // A destructor does not throw; Close reports errors to callers who want them.
  }
}

void CArchive::CheckAttached() const {
  ASSERT(file_ != nullptr);
  if (!file_) AfxThrowArchiveException(CArchiveException::generic);
}

const char* CArchive::FileName() const { return file_ ? file_->GetFilePath().c_str() : nullptr; }

bool CArchive::Borrow(std::size_t minimum) {
  const BYTE* end = nullptr;
  const BYTE* begin = file_->Lend(this, minimum, &end);
  if (!begin) return false;
  lent_ = true;
  lentBase_ = begin;
  lentStart_ = file_->loanStart_;
  // Loading never writes through the cursor.
  cur_ = const_cast<BYTE*>(begin);
  end_ = const_cast<BYTE*>(end);
  return true;
}

void CArchive::EndLoan() {
  if (lent_) file_->TakeBack();
}

void CArchive::LoanTakenBack() {
  lent_ = false;
  cur_ = end_ = buf_;
}

void CArchive::FillBuffer() {
  EndLoan();
  if (Borrow(1)) return;
  cur_ = end_ = buf_;
  const UINT n = file_->Read(buf_, static_cast<UINT>(bufSize_));
  end_ = buf_ + n;
  readEnd_ = file_->GetPosition();
}

UINT CArchive::ReadThroughBuffer(void* buffer, UINT count) {
  CheckAttached();
  if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
  auto* out = static_cast<BYTE*>(buffer);
  UINT total = 0;
  while (total < count) {
    if (cur_ == end_) {
      EndLoan();
      if (count - total >= bufSize_) {
        cur_ = end_ = buf_;
        const UINT n = file_->Read(out + total, count - total);
        total += n;
        break;
      }
      FillBuffer();
      if (cur_ == end_) break;
    }
    const std::size_t k = std::min<std::size_t>(count - total, static_cast<std::size_t>(end_ - cur_));
    std::memcpy(out + total, cur_, k);
    cur_ += k;
    total += static_cast<UINT>(k);
  }
  return total;
}

const BYTE* CArchive::PeekThroughBuffer(UINT count) {
  CheckAttached();
  if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
  if (count <= static_cast<std::size_t>(end_ - cur_)) return cur_;
  if (lent_ || cur_ == end_) {
    // Too few lent: ask the file for more from the same place.
    EndLoan();
    if (Borrow(count)) return count <= static_cast<std::size_t>(end_ - cur_) ? cur_ : nullptr;
  }
  if (count > bufSize_) return nullptr;
  // Keep what is left at the buffer's start and read the rest after it.
  const std::size_t kept = static_cast<std::size_t>(end_ - cur_);
  std::memmove(buf_, cur_, kept);
  cur_ = buf_;
  end_ = buf_ + kept;
  while (static_cast<std::size_t>(end_ - cur_) < count) {
    const UINT n = file_->Read(end_, static_cast<UINT>(bufSize_ - static_cast<std::size_t>(end_ - buf_)));
    if (n == 0) return nullptr;
    end_ += n;
    readEnd_ = file_->GetPosition();
  }
  return cur_;
}

// More than Peek has shown: a caller error; what is there is consumed.
void CArchive::ConsumeTooMuch(UINT count) {
  ASSERT(count <= static_cast<std::size_t>(end_ - cur_));
  cur_ = end_;
}

void CArchive::Write(const void* buffer, UINT count) {
  CheckAttached();
  if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly, FileName());
  const auto* in = static_cast<const BYTE*>(buffer);
  if (count <= static_cast<std::size_t>(end_ - cur_)) {
    std::memcpy(cur_, in, count);
    cur_ += count;
    return;
  }
  Flush();
  if (count >= bufSize_) {
    file_->Write(in, count);
    return;
  }
  std::memcpy(cur_, in, count);
  cur_ += count;
}

void CArchive::Flush() {
  CheckAttached();
  if (IsStoring()) {
    if (cur_ != buf_) {
      const auto n = static_cast<UINT>(cur_ - buf_);
      cur_ = buf_;
      file_->Write(buf_, n);
    }
  } else if (lent_) {
    EndLoan();
  } else {
    if (cur_ != end_) file_->Seek(-static_cast<LONGLONG>(end_ - cur_), CFile::current);
    cur_ = end_ = buf_;
  }
}

ULONGLONG CArchive::Tell() const {
  CheckAttached();
  if (lent_) return lentStart_ + static_cast<ULONGLONG>(cur_ - lentBase_);
  if (IsLoading() && end_ != buf_) return readEnd_ - static_cast<ULONGLONG>(end_ - cur_);
  const ULONGLONG filePos = file_->GetPosition();
  return IsStoring() ? filePos + static_cast<ULONGLONG>(cur_ - buf_) : filePos;
}

void CArchive::SeekTo(ULONGLONG position) {
  CheckAttached();
  if (lent_ && position >= lentStart_ && position - lentStart_ <= static_cast<ULONGLONG>(end_ - lentBase_)) {
    cur_ = const_cast<BYTE*>(lentBase_) + (position - lentStart_);
    return;
  }
  if (!lent_ && IsLoading() && end_ != buf_) {
    const ULONGLONG bufferEnd = readEnd_;
    const ULONGLONG bufferStart = bufferEnd - static_cast<ULONGLONG>(end_ - buf_);
    if (position >= bufferStart && position <= bufferEnd) {
      cur_ = buf_ + (position - bufferStart);
      return;
    }
  }
  Flush();
  file_->Seek(static_cast<LONGLONG>(position), CFile::begin);
}

void CArchive::Close() {
  if (!file_) return;
  Flush();
  file_ = nullptr;
}

void CArchive::Abort() {
  if (file_) EndLoan();
  file_ = nullptr;
}

// Strings: the length in bytes as a BYTE below 0xFF, else 0xFF and a WORD below
// 0xFFFF, else 0xFF, 0xFFFF and a DWORD; then the UTF-8 bytes.
CArchive& CArchive::operator<<(const CString& s) {
  WriteCount(static_cast<DWORD>(s.GetLength()));
  Write(s.c_str(), static_cast<UINT>(s.GetLength()));
  return *this;
}

void CArchive::WriteCount(DWORD count) {
  if (count < 0xFF) {
    *this << static_cast<BYTE>(count);
  } else if (count < 0xFFFF) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(count);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << count;
  }
}

DWORD CArchive::ReadCount() {
  BYTE b = 0;
  *this >> b;
  if (b < 0xFF) return b;
  WORD w = 0;
  *this >> w;
  if (w < 0xFFFF) return w;
  DWORD d = 0;
  *this >> d;
  return d;
}

CArchive& CArchive::operator>>(CString& s) {
  const DWORD length = ReadCount();
  std::string text;
  std::size_t done = 0;
  while (done < length) {
    const std::size_t piece = std::min<std::size_t>(length - done, kStringPiece);
    plat::Allocate([&] {
      text.resize(done + piece);
      return 0;
    });
    if (Read(text.data() + done, static_cast<UINT>(piece)) != piece)
      AfxThrowArchiveException(CArchiveException::endOfFile, FileName());
    done += piece;
  }
  s = CString(std::move(text));
  return *this;
}

CArchive& CArchive::operator<<(const RECT& r) { return *this << r.left << r.top << r.right << r.bottom; }
CArchive& CArchive::operator<<(POINT p) { return *this << p.x << p.y; }
CArchive& CArchive::operator<<(SIZE s) { return *this << s.cx << s.cy; }
// Read whole before they are stored, so that a read cut short leaves the value as it was.
CArchive& CArchive::operator>>(RECT& r) {
  RECT read{};
  *this >> read.left >> read.top >> read.right >> read.bottom;
  r = read;
  return *this;
}
CArchive& CArchive::operator>>(POINT& p) {
  POINT read{};
  *this >> read.x >> read.y;
  p = read;
  return *this;
}
CArchive& CArchive::operator>>(SIZE& s) {
  SIZE read{};
  *this >> read.cx >> read.cy;
  s = read;
  return *this;
}

void CArchive::WriteObject(const CObject* object) {
  if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly, FileName());
  if (!object) {
    *this << static_cast<WORD>(kTagNull);
    return;
  }
  auto known = std::find(objects_.begin(), objects_.end(), object);
  if (known != objects_.end()) {
    *this << static_cast<WORD>(kTagBackReference) << static_cast<DWORD>(known - objects_.begin() + 1);
    return;
  }
  const CRuntimeClass* cls = object->GetRuntimeClass();
  ASSERT(object->IsSerializable());
  if (!object->IsSerializable()) AfxThrowArchiveException(CArchiveException::badClass, FileName());
  auto seen = std::find(classes_.begin(), classes_.end(), cls);
  if (seen != classes_.end()) {
    *this << static_cast<WORD>(kTagKnownClass) << static_cast<DWORD>(seen - classes_.begin() + 1);
  } else {
    *this << static_cast<WORD>(kTagNewClass) << static_cast<WORD>(cls->m_wSchema)
          << CString(cls->m_lpszClassName);
    classes_.push_back(cls);
  }
  objects_.push_back(object);
  const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
  WORD tag = 0;
  *this >> tag;
  if (tag == kTagNull) return nullptr;
  if (tag == kTagBackReference) {
    DWORD index = 0;
    *this >> index;
    if (index == 0 || index > objects_.size() || !objects_[index - 1])
      AfxThrowArchiveException(CArchiveException::badIndex, FileName());
    auto* object = const_cast<CObject*>(objects_[index - 1]);
    if (expected && !object->IsKindOf(expected)) AfxThrowArchiveException(CArchiveException::badClass, FileName());
    return object;
  }
  const CRuntimeClass* cls = nullptr;
  if (tag == kTagKnownClass) {
    DWORD index = 0;
    *this >> index;
    if (index == 0 || index > classes_.size()) AfxThrowArchiveException(CArchiveException::badIndex, FileName());
    cls = classes_[index - 1];
  } else if (tag == kTagNewClass) {
    WORD schema = 0;
    CString name;
    *this >> schema >> name;
    cls = CRuntimeClass::FromName(name);
    if (!cls) AfxThrowArchiveException(CArchiveException::badClass, FileName());
    if (cls->m_wSchema != schema) AfxThrowArchiveException(CArchiveException::badSchema, FileName());
    classes_.push_back(cls);
  } else {
    AfxThrowArchiveException(CArchiveException::badIndex, FileName());
  }
  if (expected && !cls->IsDerivedFrom(expected)) AfxThrowArchiveException(CArchiveException::badClass, FileName());
  CObject* object = cls->CreateObject();
  if (!object) AfxThrowArchiveException(CArchiveException::badClass, FileName());
  const std::size_t slot = objects_.size();
  objects_.push_back(object);
  schema_ = cls->m_wSchema;
  try {
    object->Serialize(*this);
  } catch (...) {
    // The object and every object read inside it were created by this read,
    // and nothing outside it holds them: forget them and delete them, newest
    // first. (Classes whose Serialize reads other objects do not delete them
    // in their destructors; whoever holds the graph does, as with the
    // platform's collections.)
    for (std::size_t i = objects_.size(); i-- > slot;) delete objects_[i];
    objects_.resize(slot);
    throw;
  }
  return object;
}

bool CArchive::FirstNoticeOf(const GUID& clsid) {
  if (std::find(noticed_.begin(), noticed_.end(), clsid) != noticed_.end()) return false;
  plat::Allocate([&] {
    noticed_.push_back(clsid);
    return 0;
  });
  return true;
}
