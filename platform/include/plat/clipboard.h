// The clipboard: emptied and filled by its owner, read by anyone. Formats
// are named ("Embed Source", "Object Descriptor", a MIME type); pictures go
// by their own entry. On the headless backend the clipboard lives in the
// process; the GUI backend uses the desktop's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plat/backend.h"

namespace plat {

void EmptyClipboard();
// FALSE for an empty format name.
BOOL SetClipboardBytes(const std::string& format, const std::vector<BYTE>& bytes);
// A picture of a bitmap (HBITMAP of 24 or 32 bits); FALSE for anything else.
BOOL SetClipboardBitmap(HBITMAP bitmap);
BOOL SetClipboardImage(const ClipboardImage& image);
std::optional<std::vector<BYTE>> GetClipboardBytes(const std::string& format);
std::optional<ClipboardImage> GetClipboardImage();
// The formats on the clipboard now ("image" for a picture).
std::vector<std::string> ClipboardFormats();

}  // namespace plat
