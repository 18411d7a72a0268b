// COleStreamFile: a CFile over a stream of a storage, so that archives can
// read and write streams.
#include "plat/storage.h"

#include <cerrno>

#include "plat/text.h"

// Lets CFile-style calls run on an IStream by holding one counted reference and forwarding reads,
// writes, seeks and size changes to it. The stream comes in through Attach, directly or once
// CreateStream or OpenStream has got it from a storage. Opening reports failure by its return
// value and an optional error object, while failed reads, writes, seeks and size calls throw file
// exceptions. Those calls need an attached stream and check for it first.
IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

namespace {
[[noreturn]] void ThrowStreamError(HRESULT hr) {
  const int cause = hr == STG_E_INSUFFICIENTMEMORY || hr == E_OUTOFMEMORY ? CFileException::diskFull
                    : hr == STG_E_ACCESSDENIED                           ? CFileException::accessDenied
                    : hr == STG_E_FILENOTFOUND                           ? CFileException::fileNotFound
                                                                         : CFileException::generic;
  AfxThrowFileException(cause, hr);
}

// Unlike ThrowStreamError, this knows a bad name (badPath), since it serves the calls that take a
// stream name.
int CauseOf(HRESULT hr) {
  if (hr == STG_E_FILENOTFOUND) return CFileException::fileNotFound;
  if (hr == STG_E_ACCESSDENIED) return CFileException::accessDenied;
  if (hr == STG_E_INVALIDNAME) return CFileException::badPath;
  if (hr == STG_E_INSUFFICIENTMEMORY) return CFileException::diskFull;
  return CFileException::generic;
}
}  // namespace

COleStreamFile::COleStreamFile(IStream* stream) { Attach(stream); }

COleStreamFile::~COleStreamFile() { Abort(); }

// Adds a reference of its own, so the caller still has to release the one it holds. Null just
// detaches.
void COleStreamFile::Attach(IStream* stream) {
  if (stream_) stream_->Release();
  stream_ = stream;
  if (stream_) stream_->AddRef();
}

// The reference moves to the caller without a Release; the destructor then finds null and leaves
// the stream alone.
IStream* COleStreamFile::Detach() {
  IStream* stream = stream_;
  stream_ = nullptr;
  return stream;
}

BOOL COleStreamFile::CreateStream(IStorage* storage, LPCSTR name, DWORD mode, CFileException* error) {
  IStream* stream = nullptr;
  const std::wstring wide = plat::Utf8ToWide(name ? name : "");
  // A null storage becomes STG_E_INVALIDPOINTER, which CauseOf reports as generic.
  const HRESULT hr = storage ? storage->CreateStream(wide.c_str(), mode, 0, 0, &stream) : STG_E_INVALIDPOINTER;
  if (hr != S_OK) {
    if (error) *error = CFileException(CauseOf(hr), hr, name ? name : "");
    return FALSE;
  }
  Attach(stream);
  // Attach has added its own reference, so the one handed out by the storage is given up here;
  // without this the stream would leak.
  stream->Release();
  return TRUE;
}

BOOL COleStreamFile::OpenStream(IStorage* storage, LPCSTR name, DWORD mode, CFileException* error) {
  IStream* stream = nullptr;
  const std::wstring wide = plat::Utf8ToWide(name ? name : "");
  const HRESULT hr = storage ? storage->OpenStream(wide.c_str(), nullptr, mode, 0, &stream) : STG_E_INVALIDPOINTER;
  if (hr != S_OK) {
    if (error) *error = CFileException(CauseOf(hr), hr, name ? name : "");
    return FALSE;
  }
  Attach(stream);
  stream->Release();
  return TRUE;
}

void COleStreamFile::CheckStream() const {
  if (!stream_) AfxThrowFileException(CFileException::generic, EBADF);
}

void COleStreamFile::Close() {
  if (stream_) stream_->Release();
  // Clearing the pointer lets Close run twice, as when the destructor follows an explicit Close.
  stream_ = nullptr;
}

void COleStreamFile::Abort() { Close(); }

UINT COleStreamFile::Read(void* buffer, UINT count) {
  CheckStream();
  ULONG read = 0;
  if (const HRESULT hr = stream_->Read(buffer, count, &read); hr != S_OK) ThrowStreamError(hr);
  return read;
}

void COleStreamFile::Write(const void* buffer, UINT count) {
  CheckStream();
  ULONG written = 0;
  const HRESULT hr = stream_->Write(buffer, count, &written);
  if (hr != S_OK) ThrowStreamError(hr);
  // A stream may report success yet take fewer bytes; that counts as a full disk.
  if (written != count) AfxThrowFileException(CFileException::diskFull, ENOSPC);
}

ULONGLONG COleStreamFile::Seek(LONGLONG offset, UINT from) {
  CheckStream();
  ULONGLONG position = 0;
  if (stream_->Seek(offset, from, &position) != S_OK) AfxThrowFileException(CFileException::badSeek, EINVAL);
  return position;
}

ULONGLONG COleStreamFile::GetPosition() const {
  CheckStream();
  ULONGLONG position = 0;
  // Moving by zero from the current place reports the position without changing it.
  if (stream_->Seek(0, STREAM_SEEK_CUR, &position) != S_OK) ThrowStreamError(E_FAIL);
  return position;
}

ULONGLONG COleStreamFile::GetLength() const {
  CheckStream();
  STATSTG stat;
  // STATFLAG_NONAME leaves out the name, which would otherwise have to be freed here.
  if (const HRESULT hr = stream_->Stat(&stat, STATFLAG_NONAME); hr != S_OK) ThrowStreamError(hr);
  return stat.cbSize;
}

void COleStreamFile::SetLength(ULONGLONG length) {
  CheckStream();
  if (const HRESULT hr = stream_->SetSize(length); hr != S_OK) ThrowStreamError(hr);
}

void COleStreamFile::Flush() {
  if (stream_) stream_->Commit(STGC_DEFAULT);
}
