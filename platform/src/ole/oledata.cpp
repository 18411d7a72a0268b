// Storage mediums, object descriptors and COleDataSource.
#include "plat/oledata.h"

#include <cstring>

#include "plat/clipboard.h"
#include "plat/gdi.h"
#include "plat/metafile.h"
#include "plat/text.h"

// Manages the ownership of storage mediums and packs object descriptors into global memory blocks.
// A COleDataSource keeps one medium per clipboard format: CacheData takes the medium over from the
// caller, GetData hands out a copy made by CopyStgMedium, and Empty gives everything back through
// ReleaseStgMedium. Descriptors are written and read as one block, with a fixed structure first
// and the two optional strings behind it, found by byte offsets.
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // With pUnkForRelease set, the content belongs to that object, so releasing it replaces freeing
  // the handle here.
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL: GlobalFree(medium->hGlobal); break;
      case TYMED_GDI: DeleteObject(medium->hBitmap); break;
      case TYMED_ENHMF: DeleteEnhMetaFile(medium->hEnhMetaFile); break;
      case TYMED_ISTORAGE:
        if (medium->pstg) medium->pstg->Release();
        break;
      case TYMED_ISTREAM:
        if (medium->pstm) medium->pstm->Release();
        break;
      default: break;
    }
  }
  *medium = STGMEDIUM{};
}

namespace {

// Copies the pixels by selecting both bitmaps into memory DCs and blitting. The result has the
// source's size and depth and belongs to the caller; null means failure.
HBITMAP CopyBitmap(HBITMAP source) {
  BITMAP info{};
  if (!GetObject(source, sizeof info, &info)) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HBITMAP copy = CreateBitmap(info.bmWidth, info.bmHeight, 1, info.bmBitsPixel, nullptr);
  if (copy && from && to) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    // A null previous object means the bitmap did not go into its DC, so nothing could be copied.
    if (!oldFrom || !oldTo) {
      DeleteObject(copy);
      copy = nullptr;
    } else {
      BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    }
    // The previous objects go back before the DCs are deleted, so neither bitmap stays selected in
    // a DC that is gone.
    if (oldFrom) SelectObject(from, oldFrom);
    if (oldTo) SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  return copy;
}

}  // namespace

// Blocks, bitmaps and metafiles are duplicated, while storages and streams are shared through one
// more reference. The target is written on success alone, and the caller then has to release it
// with ReleaseStgMedium.
BOOL CopyStgMedium(const STGMEDIUM& from, STGMEDIUM* to) {
  if (!to) return FALSE;
  STGMEDIUM copy;
  copy.tymed = from.tymed;
  switch (from.tymed) {
    case TYMED_HGLOBAL: {
      const std::size_t size = GlobalSize(from.hGlobal);
      // GlobalSize answers 0 for an empty block and for a dead handle alike, so the handle itself
      // has to be checked.
      if (!plat::IsGlobal(from.hGlobal)) return FALSE;
      const void* bytes = GlobalLock(from.hGlobal);
      copy.hGlobal = plat::GlobalFromBytes(bytes, size);
      GlobalUnlock(from.hGlobal);
      if (!copy.hGlobal) return FALSE;
      break;
    }
    case TYMED_GDI:
      copy.hBitmap = CopyBitmap(from.hBitmap);
      if (!copy.hBitmap) return FALSE;
      break;
    case TYMED_ENHMF:
      copy.hEnhMetaFile = CopyEnhMetaFile(from.hEnhMetaFile, nullptr);
      if (!copy.hEnhMetaFile) return FALSE;
      break;
    case TYMED_ISTORAGE:
      if (!from.pstg) return FALSE;
      copy.pstg = from.pstg;
      copy.pstg->AddRef();
      break;
    case TYMED_ISTREAM:
      if (!from.pstm) return FALSE;
      copy.pstm = from.pstm;
      copy.pstm->AddRef();
      break;
    default: return FALSE;
  }
  *to = copy;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Object descriptors

namespace plat {

// The offsets count from the start of the block, and 0 stands for an absent string. The caller
// owns the returned block.
HGLOBAL MakeObjectDescriptor(const CLSID& clsid, DWORD aspect, SIZEL size, POINTL point, DWORD status,
                             const std::wstring& fullUserTypeName, const std::wstring& sourceOfCopy) {
  const std::u16string type = WideToUtf16(fullUserTypeName);
  const std::u16string source = WideToUtf16(sourceOfCopy);
  // Two bytes per unit plus a terminator: a type name of 3 units takes 8 bytes, so the source
  // string then starts at sizeof(OBJECTDESCRIPTOR) + 8.
  const std::size_t typeBytes = type.empty() ? 0 : (type.size() + 1) * 2;
  const std::size_t sourceBytes = source.empty() ? 0 : (source.size() + 1) * 2;
  const std::size_t total = sizeof(OBJECTDESCRIPTOR) + typeBytes + sourceBytes;
  // GlobalAlloc fills the block with zeros, and the string terminators rely on that.
  HGLOBAL block = GlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE, total);
  if (!block) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  OBJECTDESCRIPTOR d{};
  d.cbSize = static_cast<DWORD>(total);
  d.clsid = clsid;
  d.dwDrawAspect = aspect;
  d.sizel = size;
  d.pointl = point;
  d.dwStatus = status;
  d.dwFullUserTypeName = typeBytes ? static_cast<DWORD>(sizeof(OBJECTDESCRIPTOR)) : 0;
  d.dwSrcOfCopy = sourceBytes ? static_cast<DWORD>(sizeof(OBJECTDESCRIPTOR) + typeBytes) : 0;
  std::memcpy(bytes, &d, sizeof d);
  // Little-endian UTF-16 units, the terminators left zero.
  if (typeBytes) std::memcpy(bytes + d.dwFullUserTypeName, type.data(), type.size() * 2);
  if (sourceBytes) std::memcpy(bytes + d.dwSrcOfCopy, source.data(), source.size() * 2);
  GlobalUnlock(block);
  return block;
}

namespace {
// A terminated UTF-16 string at `offset` inside `size` bytes.
bool ReadUtf16(const BYTE* bytes, std::size_t size, DWORD offset, std::wstring* out) {
  out->clear();
  if (offset == 0) return true;
  // A string may not overlap the fixed part or start outside the descriptor.
  if (offset < sizeof(OBJECTDESCRIPTOR) || offset >= size) return false;
  std::u16string units;
  // Both bytes of a unit have to lie inside the size, so an odd last byte is never read.
  for (std::size_t at = offset; at + 1 < size; at += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0) {
      *out = Utf16ToWide(units);
      return true;
    }
    units.push_back(unit);
  }
  return false;  // no terminator inside the block
}
}  // namespace

// The outputs are written after all checks have passed, and each of them may be null.
bool ReadObjectDescriptor(HGLOBAL block, OBJECTDESCRIPTOR* fixed, std::wstring* fullUserTypeName,
                          std::wstring* sourceOfCopy) {
  const std::size_t size = GlobalSize(block);
  // This also refuses a dead handle, whose size is 0, before the block is locked.
  if (size < sizeof(OBJECTDESCRIPTOR)) return false;
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  OBJECTDESCRIPTOR d;
  std::memcpy(&d, bytes, sizeof d);
  std::wstring type;
  std::wstring source;
  // The block may be larger than the descriptor, so the strings are bounded by cbSize and not by
  // the block. The first test keeps cbSize itself inside the block.
  const bool ok = d.cbSize <= size && d.cbSize >= sizeof d && ReadUtf16(bytes, d.cbSize, d.dwFullUserTypeName, &type) &&
                  ReadUtf16(bytes, d.cbSize, d.dwSrcOfCopy, &source);
  GlobalUnlock(block);
  if (!ok) return false;
  if (fixed) *fixed = d;
  if (fullUserTypeName) *fullUserTypeName = type;
  if (sourceOfCopy) *sourceOfCopy = source;
  return true;
}

}  // namespace plat

// ---------------------------------------------------------------------------
// COleDataSource

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() { Empty(); }

// Replaces an earlier entry of the same format, releasing its medium. The caller's medium is
// blanked afterwards, so releasing it again does nothing.
void COleDataSource::CacheData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc) {
  if (!medium) return;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->format == format) {
      ReleaseStgMedium(&it->medium);
      entries_.erase(it);
      break;
    }
  }
  Entry e{format, formatEtc ? *formatEtc : FORMATETC{}, *medium};
  // The format and medium type actually cached win over whatever formatEtc says.
  e.etc.cfFormat = format;
  e.etc.tymed = medium->tymed;
  entries_.push_back(e);
  *medium = STGMEDIUM{};  // the source's now
}

// The block belongs to the data source from here on.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, FORMATETC* formatEtc) {
  STGMEDIUM medium;
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  CacheData(format, &medium, formatEtc);
}

void COleDataSource::Empty() {
  for (auto& e : entries_) ReleaseStgMedium(&e.medium);
  entries_.clear();
}

// The order is that of caching; a replaced format moves to the end.
std::vector<CLIPFORMAT> COleDataSource::Formats() const {
  std::vector<CLIPFORMAT> formats;
  for (const auto& e : entries_) formats.push_back(e.format);
  return formats;
}

// The caller releases the copy. For a storage or stream it is the same object with one more
// reference, so changes to it show in the cache.
BOOL COleDataSource::GetData(CLIPFORMAT format, STGMEDIUM* medium) const {
  for (const auto& e : entries_)
    if (e.format == format) return CopyStgMedium(e.medium, medium);
  return FALSE;
}
