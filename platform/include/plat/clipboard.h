// The clipboard, in two layers.
//
// The desktop's clipboard (namespace plat, first part): emptied and filled
// by its owner, read by anyone. Formats are named ("Embed Source",
// "Object Descriptor", a MIME type); pictures go by their own entry. On the
// headless backend it lives in the process; the GUI backend uses the
// desktop's.
//
// The system's clipboard calls (second part): formats registered by name,
// and the data put there between OpenClipboard and CloseClipboard. It holds
// handles by format: a bitmap (CF_BITMAP), an enhanced metafile
// (CF_ENHMETAFILE) or a global block (every other format), and owns them
// once handed over; or one data source (COleDataSource::SetClipboard) that
// offers its formats. The backend is asked whether it may be opened and
// whether data may be handed over (a desktop clipboard may refuse); when its
// contents changed they are put on the desktop's clipboard: a bitmap as its
// picture, an enhanced metafile as "image/emf", each registered format under
// its name, a storage as its compound file, and the T3D stream of an
// "Embed Source" also as "application/x-t3d".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plat/backend.h"
#include "plat/export.h"
#include "plat/oledata.h"

namespace plat {

PLAT_API void EmptyClipboard();
// FALSE for an empty format name.
PLAT_API BOOL SetClipboardBytes(const std::string& format, const std::vector<BYTE>& bytes);
// A picture of a bitmap (HBITMAP of 24 or 32 bits); FALSE for anything else.
PLAT_API BOOL SetClipboardBitmap(HBITMAP bitmap);
PLAT_API BOOL SetClipboardImage(const ClipboardImage& image);
PLAT_API std::optional<std::vector<BYTE>> GetClipboardBytes(const std::string& format);
PLAT_API std::optional<ClipboardImage> GetClipboardImage();
// The formats on the clipboard now ("image" for a picture).
PLAT_API std::vector<std::string> ClipboardFormats();

}  // namespace plat

using HANDLE = void*;

// The format registered under the name (names compare without regard to
// ASCII case); the same name gives the same number, from 0xC000 up. 0 for an
// empty name.
PLAT_API UINT RegisterClipboardFormat(LPCSTR name);
// The name of a registered format into `buffer` (bounded; the characters
// copied), 0 for a standard or unknown format.
PLAT_API int GetClipboardFormatName(UINT format, LPSTR buffer, int size);

// FALSE when the clipboard is open already or the backend refuses it.
PLAT_API BOOL OpenClipboard(HWND owner);
PLAT_API BOOL CloseClipboard();
// Frees what the clipboard holds. The clipboard must be open.
PLAT_API BOOL EmptyClipboard();
// Hands the data over (the clipboard owns it then); null, the data still the
// caller's, when the clipboard is not open, the handle is not of the
// format's kind, or the backend refuses it.
PLAT_API HANDLE SetClipboardData(UINT format, HANDLE data);
// The data of a format (still the clipboard's); null when absent. The
// clipboard must be open.
PLAT_API HANDLE GetClipboardData(UINT format);
PLAT_API BOOL IsClipboardFormatAvailable(UINT format);
PLAT_API int CountClipboardFormats();

namespace plat {
// The formats offered now, in order.
PLAT_API std::vector<UINT> ClipboardFormatIds();
// A copy of the data of a format as a medium (for data-source formats such
// as "Embed Source" as well); FALSE when absent. The caller releases it.
PLAT_API BOOL GetClipboardMedium(UINT format, STGMEDIUM* medium);
// Empties the clipboard whatever its state (tests, shut-down).
PLAT_API void ResetClipboard();
}  // namespace plat
