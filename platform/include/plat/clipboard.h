// The clipboard: emptied and filled by its owner, read by anyone. Formats
// are named ("Embed Source", "Object Descriptor", a MIME type); pictures go
// by their own entry. On the headless backend the clipboard lives in the
// process; the GUI backend uses the desktop's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plat/backend.h"
#include "plat/export.h"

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
