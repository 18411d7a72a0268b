// The PNG encoder of tarnview's pictures, over libpng's full interface (the
// simplified one chooses neither the zlib level nor the filters).
#include "png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>

namespace tarnview {
namespace {

struct Sink {
  std::vector<BYTE>* bytes;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  try {
    sink->bytes->insert(sink->bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory for the PNG image");
  }
}

void FlushBytes(png_structp) {}

// The failure's text, kept until the longjmp has left libpng.
void KeepError(png_structp png, png_const_charp message) {
  auto* text = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(text, 128, "%s", message ? message : "the PNG image could not be encoded");
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The encoding proper. Nothing here owns memory that a longjmp would leave
// behind: libpng's structures are destroyed by the caller.
bool Encode(png_structp png, png_infop info, const BYTE* rgb, int width, int height, Sink* sink, int level,
            int filters) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, WriteBytes, FlushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  png_write_info(png, info);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgb + rowBytes * static_cast<size_t>(y)));
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(const BYTE* rgb, int width, int height, std::vector<BYTE>& out, std::string& problem, int level,
               int filters) {
  out.clear();
  if (width <= 0 || height <= 0 || !rgb) {
    problem = "a PNG image needs at least one pixel";
    return false;
  }
  char error[128] = "the PNG image could not be encoded";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    problem = "out of memory for the PNG image";
    return false;
  }
  Sink sink{&out};
  const bool done = Encode(png, info, rgb, width, height, &sink, level, filters);
  png_destroy_write_struct(&png, &info);
  if (!done) {
    out.clear();
    problem = error;
  }
  return done;
}

}  // namespace tarnview
