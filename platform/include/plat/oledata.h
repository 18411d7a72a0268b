// OLE data transfer: clipboard formats, storage mediums (STGMEDIUM), the
// object descriptor of the standard layout, and COleDataSource, which offers
// data in several formats and puts itself on the clipboard.
#pragma once

#include <vector>

#include "plat/cmdtarget.h"
#include "plat/export.h"
#include "plat/global.h"
#include "plat/guid.h"
#include "plat/rect.h"
#include "plat/storage.h"
#include "plat/uidefs.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

using CLIPFORMAT = WORD;

// Standard clipboard formats.
constexpr CLIPFORMAT CF_TEXT = 1;
constexpr CLIPFORMAT CF_BITMAP = 2;
constexpr CLIPFORMAT CF_METAFILEPICT = 3;
constexpr CLIPFORMAT CF_DIB = 8;
constexpr CLIPFORMAT CF_ENHMETAFILE = 14;

// Medium types.
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;
constexpr DWORD TYMED_ISTORAGE = 8;
constexpr DWORD TYMED_GDI = 16;
constexpr DWORD TYMED_MFPICT = 32;
constexpr DWORD TYMED_ENHMF = 64;

// Aspects.
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD DVASPECT_THUMBNAIL = 2;
constexpr DWORD DVASPECT_ICON = 4;
constexpr DWORD DVASPECT_DOCPRINT = 8;
using DVASPECT = DWORD;

// Data in one of the medium types; pUnkForRelease, when set, is released
// instead of freeing the data.
struct PLAT_API STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HBITMAP hBitmap;
    HENHMETAFILE hEnhMetaFile;
    HGLOBAL hGlobal;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(nullptr) {}
};
using LPSTGMEDIUM = STGMEDIUM*;

// Frees what the medium holds (or releases pUnkForRelease) and empties it.
PLAT_API void ReleaseStgMedium(STGMEDIUM* medium);

struct PLAT_API FORMATETC {
  CLIPFORMAT cfFormat = 0;
  void* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

// The object descriptor: 52 bytes, then the strings it points to by their
// offsets from its start (UTF-16, each with its terminator; offset 0 when
// there is none).
struct PLAT_API OBJECTDESCRIPTOR {
  DWORD cbSize;
  CLSID clsid;
  DWORD dwDrawAspect;
  SIZEL sizel;
  POINTL pointl;
  DWORD dwStatus;
  DWORD dwFullUserTypeName;
  DWORD dwSrcOfCopy;
};
static_assert(sizeof(OBJECTDESCRIPTOR) == 52);

// OLEMISC status bits used by items.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x00000001;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x00000010;

namespace plat {
// An object descriptor in a new global block: the fixed part, then the full
// user type name and the source of copy (either may be empty: offset 0).
// Null when the memory cannot be had.
PLAT_API HGLOBAL MakeObjectDescriptor(const CLSID& clsid, DWORD aspect, SIZEL size, POINTL point, DWORD status,
                             const std::wstring& fullUserTypeName, const std::wstring& sourceOfCopy);
// Reads back the strings of a descriptor held in a block; false when the
// block is not a descriptor whose offsets and size stay inside it.
PLAT_API bool ReadObjectDescriptor(HGLOBAL block, OBJECTDESCRIPTOR* fixed, std::wstring* fullUserTypeName,
                          std::wstring* sourceOfCopy);
}  // namespace plat

// Offers data in several formats. Put on the clipboard with SetClipboard, it
// belongs to the clipboard (which releases it when emptied); otherwise its
// maker deletes it (InternalRelease) and the data it holds is freed.
class PLAT_API COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)

 public:
  COleDataSource();
  ~COleDataSource() override;

  // Takes over `medium` (its data belongs to the source from now on) under
  // `format`; the format's earlier data is freed.
  void CacheData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc = nullptr);
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, FORMATETC* formatEtc = nullptr);
  // Empties the source.
  void Empty();
  // Puts the source on the clipboard (in place of what was there); the
  // clipboard owns it then. FALSE, the source still its maker's, when the
  // clipboard cannot be had.
  BOOL SetClipboard();

  // What it offers: the formats in the order they were cached.
  std::vector<CLIPFORMAT> Formats() const;
  // A copy of the data of `format` (a new block, another reference on a
  // storage or stream, a copy of a bitmap or metafile); FALSE when the
  // format is not offered.
  BOOL GetData(CLIPFORMAT format, STGMEDIUM* medium) const;

 private:
  struct Entry {
    CLIPFORMAT format;
    FORMATETC etc;
    STGMEDIUM medium;
  };
  std::vector<Entry> entries_;
};

// A copy of a medium's data (see COleDataSource::GetData); FALSE for a medium
// that cannot be copied.
PLAT_API BOOL CopyStgMedium(const STGMEDIUM& from, STGMEDIUM* to);
