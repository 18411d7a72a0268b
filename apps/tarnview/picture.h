// Pictures of tarnview: a bitmap drawn through the OpenGL bitmap device, and
// the writers of its file, a bitmap file (.bmp) or a PNG image (.png).
#pragma once

#include <functional>
#include <string>

#include "plat/gdi.h"
#include "tarn/renddevx.h"

namespace tarnview {

// The size of the pictures, in pixels.
struct PictureSize {
  int width = 640;
  int height = 480;
};

// Parses "WxH" (each 1 to 8192); false for anything else.
bool ParseSize(const char* text, PictureSize& size);

// A bitmap compatible with the screen, of `size`, into which `draw` draws
// through an OpenGL device attached to it (viewport set, the caller makes
// the update). Returns the bitmap (the caller deletes it), or null with the
// reason in `problem`.
HBITMAP DrawToBitmap(const PictureSize& size, const std::function<void(IRenderDevX*)>& draw, std::string& problem);

// Writes the bitmap to `path`: a PNG image when the name ends in ".png"
// (any case), else a bitmap file with its 14-byte file header, the 40-byte
// info header (with its colour table below 24 bits) and the rows bottom-up.
// The file is written beside and renamed into place. False with the reason
// in `problem`.
bool WritePicture(HBITMAP bitmap, const std::string& path, std::string& problem);

}  // namespace tarnview
