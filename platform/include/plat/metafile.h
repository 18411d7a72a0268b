// Enhanced metafiles: a metafile DC records what is drawn into it (the
// mapping mode, the window and viewport origins and extents, and the raster
// images that BitBlt and StretchBlt put there, as EMR_STRETCHDIBITS records)
// and closing it gives a real enhanced metafile (.emf): the 108-byte header
// with its description, the records and the end record, little-endian, as
// other programs read it. A metafile made on a file is written there when it
// is closed, beside the file and renamed into place, so that a failure leaves
// an existing file as it was.
//
// A metafile DC answers questions (GetDeviceCaps) as its reference device
// does, and is its own attribute DC: setting its mapping does not touch the
// reference.
#pragma once

#include <string>
#include <vector>

#include "plat/export.h"
#include "plat/gdi.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

// Record types written and read.
constexpr DWORD EMR_HEADER = 1;
constexpr DWORD EMR_SETWINDOWEXTEX = 9;
constexpr DWORD EMR_SETWINDOWORGEX = 10;
constexpr DWORD EMR_SETVIEWPORTEXTEX = 11;
constexpr DWORD EMR_SETVIEWPORTORGEX = 12;
constexpr DWORD EMR_EOF = 14;
constexpr DWORD EMR_SETMAPMODE = 17;
constexpr DWORD EMR_STRETCHDIBITS = 81;
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"
constexpr DWORD OBJ_ENHMETADC = 12;

// The fixed part of the header (108 bytes), as stored.
struct PLAT_API ENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECTL rclBounds;  // inclusive, device pixels of the reference device
  RECTL rclFrame;   // inclusive, hundredths of a millimetre
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;  // UTF-16 units, terminators included
  DWORD offDescription;
  DWORD nPalEntries;
  SIZEL szlDevice;       // the reference device in pixels
  SIZEL szlMillimeters;  // and in millimetres
  DWORD cbPixelFormat;
  DWORD offPixelFormat;
  DWORD bOpenGL;
  SIZEL szlMicrometers;
};
static_assert(sizeof(ENHMETAHEADER) == 108);

// A metafile DC on the reference device (the screen when null). `frame`, in
// hundredths of a millimetre, bounds the picture (null: the bounds of what is
// drawn). `description` is stored as "description\0\0". With a file name the
// file is written at CloseEnhMetaFile; null when its directory cannot be
// written or the reference is not a valid DC.
PLAT_API HDC CreateEnhMetaFile(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description);
// Ends the recording and deletes the DC. The metafile, or null when its file
// could not be written (the reason in plat::LastMetafileError()).
PLAT_API HENHMETAFILE CloseEnhMetaFile(HDC dc);
PLAT_API BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// The file's bytes: the size with a null buffer; 0 on failure or when
// `size` is too small.
PLAT_API UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer);
// A metafile from bytes; null unless they are a whole enhanced metafile
// (header, record sizes inside the data, the end record last).
PLAT_API HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// A metafile read from a file; null when it cannot be read or is not one.
PLAT_API HENHMETAFILE GetEnhMetaFile(LPCSTR fileName);
// A copy in memory (fileName null) or written to a file.
PLAT_API HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR fileName);
PLAT_API UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Draws the metafile's picture so that its frame fills `rect` (logical
// units of `dc`): the raster images it holds are stretched into place.
PLAT_API BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);

namespace plat {
// Whether the handle is a live metafile.
PLAT_API bool IsEnhMetaFile(HENHMETAFILE metafile);
// Why the last CloseEnhMetaFile or CopyEnhMetaFile to a file failed.
PLAT_API const std::string& LastMetafileError();
}  // namespace plat

class PLAT_API CMetaFileDC : public CDC {
  DECLARE_DYNAMIC(CMetaFileDC)

 public:
  CMetaFileDC() = default;
  // A metafile still open is discarded.
  ~CMetaFileDC() override;

  BOOL CreateEnhanced(CDC* reference, LPCSTR fileName, LPCRECT frame, LPCSTR description);
  // Ends the recording; the metafile (owned by the caller) or null.
  HENHMETAFILE CloseEnhanced();
};
