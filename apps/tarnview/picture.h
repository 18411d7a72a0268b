// Pictures of tarnview: a bitmap drawn through the OpenGL bitmap device, and
// the writers of its file, a bitmap file (.bmp) or a PNG image (.png).
#pragma once

#include <functional>
#include <string>

#include "plat/file.h"
#include "plat/gdi.h"
#include "tarn/renddevx.h"

namespace tarnview {

// The size of the pictures, in pixels.
struct PictureSize {
  int width = 640;
  int height = 480;
};

// A bitmap compatible with the screen, of `size`, into which `draw` draws
// through an OpenGL device attached to it (viewport set, the caller makes
// the update). Returns the bitmap (the caller deletes it), or null with the
// reason in `problem`.
HBITMAP DrawToBitmap(const PictureSize& size, const std::function<void(IRenderDevX*)>& draw, std::string& problem);

// Whether a picture of this file name is a PNG image (the name ends in
// ".png", any case); other names get bitmap files.
bool IsPngName(const std::string& path);

// Writes the bitmap into `out`: a PNG image, or a bitmap file with its
// 14-byte file header, the 40-byte info header and the rows bottom-up
// (24 or 32 bits per pixel). False with the reason in `problem`; a failed
// write of the file raises CFileException.
bool WritePicture(HBITMAP bitmap, bool png, CFile& out, std::string& problem);

}  // namespace tarnview
