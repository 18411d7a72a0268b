// Structured storage: compound files (the OLE2 compound document format,
// read and written through libgsf) behind the storage, stream and lock-bytes
// interfaces, and COleStreamFile, a CFile over a stream so that archives can
// be built on one.
//
// A storage made on a lock-bytes object keeps its tree (class identifier,
// streams, sub-storages) in memory; Commit of the root storage, and its last
// Release when it was opened for writing, write the whole compound file into
// the lock bytes. Opening a storage on lock bytes reads and checks the whole
// file first: a damaged file is refused (STG_E_INVALIDHEADER,
// STG_E_FILEALREADYEXISTS is never used) and nothing is opened.
#pragma once

#include <string>
#include <vector>

#include "plat/export.h"
#include "plat/file.h"
#include "plat/global.h"
#include "plat/guid.h"
#include "plat/unknwn.h"

extern PLAT_API const IID IID_ISequentialStream;
extern PLAT_API const IID IID_IStream;
extern PLAT_API const IID IID_IStorage;
extern PLAT_API const IID IID_ILockBytes;

// Access modes (the bits that matter here).
constexpr DWORD STGM_READ = 0x00000000;
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_DIRECT = 0x00000000;
constexpr DWORD STGM_TRANSACTED = 0x00010000;
constexpr DWORD STGM_CREATE = 0x00001000;
constexpr DWORD STGM_FAILIFTHERE = 0x00000000;

constexpr DWORD STGC_DEFAULT = 0;
constexpr DWORD STGC_OVERWRITE = 1;
constexpr DWORD STGC_ONLYIFCURRENT = 2;

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

constexpr DWORD STGTY_STORAGE = 1;
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STGTY_LOCKBYTES = 3;

constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;

constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008u);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050u);
constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057u);
constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FBu);
constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FCu);
constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FFu);

// What Stat tells. Names are never given (as with STATFLAG_NONAME).
struct PLAT_API STATSTG {
  LPOLESTR pwcsName = nullptr;
  DWORD type = 0;
  ULONGLONG cbSize = 0;
  DWORD grfMode = 0;
  CLSID clsid{};
};

class PLAT_API ISequentialStream : public IUnknown {
 public:
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;

 protected:
  ~ISequentialStream() override = default;
};

class PLAT_API IStream : public ISequentialStream {
 public:
  // A position before the start is STG_E_INVALIDFUNCTION, position unchanged.
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) = 0;
  virtual HRESULT SetSize(ULONGLONG size) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  ~IStream() override = default;
};

class PLAT_API ILockBytes : public IUnknown {
 public:
  virtual HRESULT ReadAt(ULONGLONG offset, void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT WriteAt(ULONGLONG offset, const void* buffer, ULONG count, ULONG* written) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT SetSize(ULONGLONG size) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  ~ILockBytes() override = default;
};

class PLAT_API IStorage : public IUnknown {
 public:
  // A new stream (STGM_CREATE replaces one of that name; without it an
  // existing element is STG_E_FILEALREADYEXISTS). Names are 1 to 31
  // characters without '/', '\\', ':' or '!' (else STG_E_INVALIDNAME).
  virtual HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  virtual HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  virtual HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, void* exclude,
                              DWORD reserved, IStorage** storage) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  // The names of the storage's elements, in the order they were made or read.
  virtual HRESULT ElementNames(std::vector<std::wstring>* names) = 0;

 protected:
  ~IStorage() override = default;
};

using LPSTREAM = IStream*;
using LPSTORAGE = IStorage*;
using LPLOCKBYTES = ILockBytes*;

// Lock bytes on a global memory block (a new one when `block` is null). With
// `deleteOnRelease` the block is freed with the object.
PLAT_API HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** lockBytes);
// The block under lock bytes made by CreateILockBytesOnHGlobal.
PLAT_API HRESULT GetHGlobalFromILockBytes(ILockBytes* lockBytes, HGLOBAL* block);
// A new, empty compound file on the lock bytes.
PLAT_API HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD reserved, IStorage** storage);
// The compound file held by the lock bytes; STG_E_INVALIDHEADER when they do
// not hold one that reads whole.
PLAT_API HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage* priority, DWORD mode, void* exclude,
                                   DWORD reserved, IStorage** storage);
PLAT_API HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid);

namespace plat {
// The compound file a storage of this platform holds now (what its Commit
// would write), for files and for other readers; E_INVALIDARG for a storage
// of another kind.
PLAT_API HRESULT CompoundFileBytes(IStorage* storage, std::vector<BYTE>* bytes);
}  // namespace plat
PLAT_API HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);

// A CFile over a stream, for archives. Failures of the stream are thrown as
// CFileException.
class PLAT_API COleStreamFile : public CFile {
  DECLARE_DYNAMIC(COleStreamFile)
 public:
  // Takes a reference on `stream` (when given).
  explicit COleStreamFile(IStream* stream = nullptr);
  ~COleStreamFile() override;

  void Attach(IStream* stream);
  // Gives up the stream (and the reference) without releasing it.
  IStream* Detach();
  IStream* GetStream() const { return stream_; }
  // A new stream of the storage (create, read-write, exclusive); FALSE with
  // the cause in `error` when it cannot be made.
  BOOL CreateStream(IStorage* storage, LPCSTR name, DWORD mode, CFileException* error = nullptr);
  BOOL OpenStream(IStorage* storage, LPCSTR name, DWORD mode, CFileException* error = nullptr);

  void Close() override;
  void Abort() override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG length) override;
  void Flush() override;

 protected:
  // A stream is read through Read: nothing is lent.
  const BYTE* Lend(CArchive*, std::size_t, const BYTE**) override { return nullptr; }

 private:
  void CheckStream() const;
  IStream* stream_ = nullptr;
};
