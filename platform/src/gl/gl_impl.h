// What the pixel formats and the rendering contexts of the OpenGL binding
// share. Private to the platform's OpenGL library.
#pragma once

#include "plat/wgl.h"

namespace plat::gl {

// Format `format` of the list (1-based), or nullptr.
const PIXELFORMATDESCRIPTOR* Descriptor(int format);
// True when the DC can take the format (drawing to windows for a window DC;
// to bitmaps of its colour bits for a memory or printer DC).
bool CanTake(HDC dc, int format);

}  // namespace plat::gl
