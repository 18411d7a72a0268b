// tarnview demo and render, run as a program: the bitmap file's layout and
// background, the PNG image, the recorded T3D file replayed into the same
// picture, and the one-line messages of bad input.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "tarn/t3d_stream.h"

namespace {

using tarn_test::TempPath;

// All bytes of the file, unchanged by any text conversion. A file that cannot be opened gives an
// empty vector, so the tests check the size before they index into the result.
std::vector<unsigned char> ReadBytes(const TempPath& path) {
  std::ifstream in(path.path(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four bytes from `at`, lowest first, as one number; the caller makes sure that all four exist.
// The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
// otherwise be shifted into the sign bit of an int.
std::uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

struct ProgramRun {
  int code = -1;
  std::string err;
};

// Runs tarnview with the build's registry file, which names both device modules.
ProgramRun Tarnview(const std::string& arguments) {
  // The error stream alone is captured; whatever the program prints on its standard output goes to
  // the test's own output.
  TempPath err("tarnview-err");
  const std::string command = std::string("TARN_REGISTRY='") + TARN_BUILD_REGISTRY + "' '" + TARNVIEW + "' " +
                              arguments + " 2>'" + err.c_str() + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err.path());
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

TEST(TarnviewPicture, DemoWritesABitmapFileAPngImageAndAT3dFileThatRendersAlike) {
  TempPath bmp("demo.bmp"), png("demo.png"), t3d("demo.t3d"), replay("replay.png");
  ASSERT_EQ(Tarnview("demo -o '" + std::string(bmp.c_str()) + "' --size 33x20").code, 0);
  const std::vector<unsigned char> b = ReadBytes(bmp);
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  // Rows are padded to whole groups of 32 bits. For 33 pixels of 32 bits that is (1056 + 31) / 32
  // * 4 = 132 bytes, so no padding is added and the file has 54 + 132 * 20 = 2694 bytes.
  const std::uint32_t stride = (33 * 32 + 31) / 32 * 4;
  EXPECT_EQ(U32(b, 2), 54 + stride * 20);
  EXPECT_EQ(U32(b, 10), 54u);
  EXPECT_EQ(U32(b, 14), 40u);
  EXPECT_EQ(U32(b, 18), 33u);
  EXPECT_EQ(U32(b, 22), 20u);
  EXPECT_EQ(b[26] | (b[27] << 8), 1);
  EXPECT_EQ(b[28] | (b[29] << 8), 32) << "the screen's 32 bits";
  EXPECT_EQ(U32(b, 30), 0u);
  EXPECT_EQ(U32(b, 34), stride * 20);
  EXPECT_EQ(U32(b, 46), 0u) << "no colour table";
  ASSERT_EQ(b.size(), 54 + stride * 20);
  // The bottom-left pixel is the background (0.12, 0.14, 0.2).
  EXPECT_NEAR(b[54 + 2], 31, 1);
  // Pixels are stored blue, green, red: 0.14 * 255 = 35.7 gives 36 for green, and 0.2 * 255 = 51
  // for blue. The tolerance of 1 leaves the way of rounding open.
  EXPECT_NEAR(b[54 + 1], 36, 1);
  EXPECT_NEAR(b[54 + 0], 51, 1);

  // One run writes both the image and the recording, so the two come from the same picture. No
  // size is given here or to the replay, which must therefore arrive at the same size without
  // being told.
  ASSERT_EQ(Tarnview("demo -o '" + std::string(png.c_str()) + "' --t3d '" + t3d.c_str() + "'").code, 0);
  const std::vector<unsigned char> p = ReadBytes(png);
  ASSERT_GE(p.size(), 8u);
  EXPECT_EQ(std::memcmp(p.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  const std::vector<unsigned char> t = ReadBytes(t3d);
  ASSERT_GE(t.size(), 8u);
  // The record's id stands in bytes 4 to 7, which is why at least 8 bytes are asked for.
  EXPECT_EQ(U32(t, 4), t3d::kAttach) << "the stream's start record comes first";

  ASSERT_EQ(Tarnview("render '" + std::string(t3d.c_str()) + "' -o '" + replay.c_str() + "'").code, 0);
  // Whole files are compared, not pixels, so the PNG encoding must also be repeatable from run to
  // run.
  EXPECT_EQ(ReadBytes(replay), p) << "the replay draws the same picture";
}

// A PNG image read back by libpng holds, pixel for pixel, what the bitmap
// file of the same picture holds: the fast compression keeps a valid image.
TEST(TarnviewPicture, PngImageReadsBackAsTheBitmapFilesPixels) {
  TempPath bmp("demo.bmp"), png("demo.png");
  for (const char* size : {"33x20", "800x600"}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(Tarnview("demo -o '" + std::string(bmp.c_str()) + "' --size " + size).code, 0);
    ASSERT_EQ(Tarnview("demo -o '" + std::string(png.c_str()) + "' --size " + size).code, 0);
    const std::vector<unsigned char> b = ReadBytes(bmp);
    const std::vector<unsigned char> p = ReadBytes(png);
    ASSERT_GE(b.size(), 54u);
    png_image image{};
    // libpng wants the structure zeroed and its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, p.data(), p.size())) << image.message;
    // Chosen after the header is read and before the pixels are: it makes libpng deliver three
    // bytes per pixel, and the buffer size below is computed from it.
    image.format = PNG_FORMAT_RGB;
    const std::uint32_t w = U32(b, 18), h = U32(b, 22);
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows from the top down. This call also frees what
    // libpng holds for the image, so no separate clean-up follows.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    size_t differing = 0;
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        // In the 33x20 picture the top-left pixel lies in the file's last row, at 54 + 19 * 33 * 4
        // = 2562. Four-byte pixels need no row padding, so the width alone gives the row length.
        const unsigned char* fromBmp = &b[54 + ((h - 1 - y) * w + x) * 4];  // bottom-up blue, green, red
        const unsigned char* fromPng = &rgb[(y * w + x) * 3];
        // Adds at most one per pixel, however many of its channels differ.
        differing += fromPng[0] != fromBmp[2] || fromPng[1] != fromBmp[1] || fromPng[2] != fromBmp[0];
      }
    }
    EXPECT_EQ(differing, 0u);
  }
}

TEST(TarnviewPicture, BadInputEndsWithOneLineNamingTheFile) {
  TempPath notT3d("not.t3d"), out("out.png");
  {
    // The inner scope closes the file, so its text is on disk before the program reads it.
    std::ofstream junk(notT3d.path());
    junk << "this is no stream";
  }
  struct Case {
    std::string arguments;
    // Bad arguments end with 1, files that cannot be read or written with 2.
    int code;
    std::string names;
  } cases[] = {
      {"render '" + std::string(notT3d.c_str()) + "' -o '" + out.c_str() + "'", 2, notT3d.c_str()},
      {"render '/nonexistent/file.t3d' -o '" + std::string(out.c_str()) + "'", 2, "/nonexistent/file.t3d"},
      {"demo --size 0x10", 1, "--size"},
      {"demo -o /nonexistent/dir/demo.png", 2, "/nonexistent/dir/demo.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = Tarnview(c.arguments);
    EXPECT_EQ(run.code, c.code);
    EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // Opening for reading creates nothing, so a failure here shows that neither of the two render
  // runs left an output file behind.
  std::ifstream written(out.path());
  EXPECT_FALSE(written.good()) << "nothing written for bad input";
}

}  // namespace
