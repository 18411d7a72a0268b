// Enhanced metafiles: the bytes of the header, the mapping records, the
// raster image and the end record; playback; refused damaged metafiles;
// files written only whole; and a file that another program converts.
#include "plat/metafile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "plat/headless.h"

namespace {

// The test's own temporary directory.
std::filesystem::path TestDir() {
  const char* dir = std::getenv("TARN_TEST_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

DWORD At32(const std::vector<BYTE>& b, std::size_t at) {
  DWORD v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

std::vector<BYTE> Bits(HENHMETAFILE m) {
  std::vector<BYTE> bytes(GetEnhMetaFileBits(m, 0, nullptr));
  EXPECT_EQ(GetEnhMetaFileBits(m, static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
  return bytes;
}

class MetafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reference = plat::CreatePrinterDC(1000, 1000, 100);  // 254 mm square
    source = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(3, 2, 1, 24, nullptr);
    old = SelectObject(source, bitmap);
    // Top row red, green, blue; bottom row white, black, grey.
    const COLORREF colours[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                    {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(source, x, y, colours[y][x]);
  }
  void TearDown() override {
    SelectObject(source, old);
    DeleteObject(bitmap);
    DeleteDC(source);
    DeleteDC(reference);
  }
  // The picture: anisotropic mapping (window 3 x 2, viewport 300 x 200) and the bitmap at (0, 0, 3, 2).
  HENHMETAFILE Record(const char* path) {
    const RECT frame{0, 0, 7620, 5080};  // 3 x 2 inches
    HDC meta = CreateEnhMetaFile(reference, path, &frame, "TARN metafile");
    EXPECT_NE(meta, nullptr);
    if (!meta) return nullptr;
    SetMapMode(meta, MM_ANISOTROPIC);
    SetViewportOrgEx(meta, 0, 0, nullptr);
    SetViewportExtEx(meta, 300, 200, nullptr);
    SetWindowOrgEx(meta, 0, 0, nullptr);
    SetWindowExtEx(meta, 3, 2, nullptr);
    EXPECT_TRUE(BitBlt(meta, 0, 0, 3, 2, source, 0, 0, SRCCOPY));
    return CloseEnhMetaFile(meta);
  }

  plat::headless::Scope headless;
  HDC reference = nullptr;
  HDC source = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

}  // namespace

TEST_F(MetafileTest, BytesOfHeaderRecordsAndEnd) {
  HENHMETAFILE m = Record(nullptr);
  ASSERT_NE(m, nullptr);
  const std::vector<BYTE> b = Bits(m);
  DeleteEnhMetaFile(m);

  // Header: 108 bytes and the description "TARN metafile\0\0" (15 units, 32 bytes padded).
  const DWORD headerSize = 108 + 32;
  EXPECT_EQ(At32(b, 0), EMR_HEADER);
  EXPECT_EQ(At32(b, 4), headerSize);
  EXPECT_EQ(std::vector<DWORD>({At32(b, 8), At32(b, 12), At32(b, 16), At32(b, 20)}),
            (std::vector<DWORD>{0, 0, 299, 199}));  // bounds: device pixels, inclusive
  EXPECT_EQ(std::vector<DWORD>({At32(b, 24), At32(b, 28), At32(b, 32), At32(b, 36)}),
            (std::vector<DWORD>{0, 0, 7620, 5080}));
  EXPECT_EQ(At32(b, 40), 0x464D4520u);
  EXPECT_EQ(At32(b, 44), 0x00010000u);
  EXPECT_EQ(At32(b, 48), b.size());
  EXPECT_EQ(At32(b, 52), 8u);  // header, 5 mapping records, the image, the end
  EXPECT_EQ(At32(b, 56), 1u);  // one handle, no reserved bits
  EXPECT_EQ(At32(b, 60), 15u);
  EXPECT_EQ(At32(b, 64), 108u);
  EXPECT_EQ(std::vector<DWORD>({At32(b, 72), At32(b, 76), At32(b, 80), At32(b, 84)}),
            (std::vector<DWORD>{1000, 1000, 254, 254}));
  const std::u16string description(reinterpret_cast<const char16_t*>(b.data() + 108), 15);
  EXPECT_EQ(description, std::u16string(u"TARN metafile\0\0", 15));

  // The mapping records, in the order they were made.
  std::size_t at = headerSize;
  const std::vector<std::vector<DWORD>> mapping = {
      {EMR_SETMAPMODE, 12, MM_ANISOTROPIC}, {EMR_SETVIEWPORTORGEX, 16, 0, 0}, {EMR_SETVIEWPORTEXTEX, 16, 300, 200},
      {EMR_SETWINDOWORGEX, 16, 0, 0},       {EMR_SETWINDOWEXTEX, 16, 3, 2}};
  for (const auto& record : mapping) {
    for (std::size_t i = 0; i < record.size(); ++i) EXPECT_EQ(At32(b, at + 4 * i), record[i]) << "record at " << at;
    at += record[1];
  }
  // The raster image: 80 fixed bytes, a 40-byte info header, 2 rows of 12 bytes (9 of pixels, 3 of padding).
  EXPECT_EQ(At32(b, at), EMR_STRETCHDIBITS);
  EXPECT_EQ(At32(b, at + 4), 80u + 40u + 24u);
  const std::vector<DWORD> fields = {0, 0, 0, 0, 3, 2, 80, 40, 120, 24, DIB_RGB_COLORS, SRCCOPY, 3, 2};
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(At32(b, at + 24 + 4 * i), fields[i]) << "field " << i;
  EXPECT_EQ(At32(b, at + 80), 40u);
  EXPECT_EQ(At32(b, at + 84), 3u);
  EXPECT_EQ(At32(b, at + 88), 2u);  // positive: bottom-up
  EXPECT_EQ(At32(b, at + 92), 1u | (24u << 16));
  const std::vector<BYTE> pixels(b.begin() + static_cast<long>(at + 120), b.begin() + static_cast<long>(at + 144));
  EXPECT_EQ(pixels, (std::vector<BYTE>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0,  // bottom row first
                                       0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
  at += 144;
  // The end record, last.
  EXPECT_EQ(std::vector<DWORD>({At32(b, at), At32(b, at + 4), At32(b, at + 8), At32(b, at + 12), At32(b, at + 16)}),
            (std::vector<DWORD>{EMR_EOF, 20, 0, 16, 20}));
  EXPECT_EQ(at + 20, b.size());
}

TEST_F(MetafileTest, PlaybackStretchesThePictureIntoTheRectangle) {
  HENHMETAFILE m = Record(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateBitmap(30, 20, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(target, picture);
  const RECT rect{0, 0, 30, 20};
  ASSERT_TRUE(PlayEnhMetaFile(target, m, &rect));
  EXPECT_EQ(GetPixel(target, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(target, 15, 5), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(target, 25, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(target, 25, 15), RGB(128, 128, 128));
  SelectObject(target, previous);
  DeleteObject(picture);
  DeleteDC(target);
  DeleteEnhMetaFile(m);
}

TEST_F(MetafileTest, DamagedMetafilesAreRefused) {
  HENHMETAFILE m = Record(nullptr);
  const std::vector<BYTE> good = Bits(m);
  DeleteEnhMetaFile(m);
  auto changed = [&](std::size_t at, DWORD value) {
    std::vector<BYTE> b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  const std::vector<std::vector<BYTE>> damaged = {
      std::vector<BYTE>(good.begin(), good.end() - 20),  // no end record (and a wrong size)
      changed(40, 0),                                     // signature
      changed(48, static_cast<DWORD>(good.size() + 4)),   // file size
      changed(140 + 4, 0x7FFFFFF0),                       // a record reaching beyond the file
      changed(140 + 4, 6),                                // a record shorter than its header
  };
  for (const auto& bytes : damaged) EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()), nullptr);
  HENHMETAFILE back = SetEnhMetaFileBits(static_cast<UINT>(good.size()), good.data());
  EXPECT_NE(back, nullptr);
  DeleteEnhMetaFile(back);
}

TEST_F(MetafileTest, FileIsWrittenWholeOrNotAtAll) {
  const auto dir = TestDir() / "tarn_metafile_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "picture.emf").string();
  HENHMETAFILE m = Record(path.c_str());
  ASSERT_NE(m, nullptr);
  HENHMETAFILE read = GetEnhMetaFile(path.c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Bits(read), Bits(m));
  DeleteEnhMetaFile(read);
  DeleteEnhMetaFile(m);

  // A directory that cannot take the file: refused at the start.
  EXPECT_EQ(CreateEnhMetaFile(reference, (dir / "missing" / "x.emf").c_str(), nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateEnhMetaFile(reference, dir.c_str(), nullptr, nullptr), nullptr);
  // The directory gone by the time the file is written: no metafile, the reason names the file.
  const auto gone = dir / "gone";
  std::filesystem::create_directories(gone);
  HDC meta = CreateEnhMetaFile(reference, (gone / "late.emf").c_str(), nullptr, nullptr);
  ASSERT_NE(meta, nullptr);
  std::filesystem::remove(gone);
  EXPECT_EQ(CloseEnhMetaFile(meta), nullptr);
  EXPECT_NE(plat::LastMetafileError().find("late.emf"), std::string::npos);
  // A discarded metafile DC writes nothing over the earlier file.
  const auto before = std::filesystem::file_size(path);
  {
    CMetaFileDC discarded;
    CDC ref;
    ref.m_hDC = ref.m_hAttribDC = reference;
    ASSERT_TRUE(discarded.CreateEnhanced(&ref, path.c_str(), nullptr, nullptr));
    ref.m_hDC = ref.m_hAttribDC = nullptr;
  }
  EXPECT_EQ(std::filesystem::file_size(path), before);
  std::filesystem::remove_all(dir);
}

TEST_F(MetafileTest, LibreOfficeConvertsTheFileToThePicture) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0 || std::system("command -v identify >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice or identify missing";
  const auto dir = TestDir() / "tarn_metafile_soffice";
  std::filesystem::create_directories(dir);
  const std::string emf = (dir / "picture.emf").string();
  HENHMETAFILE m = Record(emf.c_str());
  ASSERT_NE(m, nullptr);
  DeleteEnhMetaFile(m);
  const std::string command = "cd " + dir.string() + " && timeout 120 soffice -env:UserInstallation=file://" +
                              dir.string() + "/profile --headless --convert-to png --outdir " + dir.string() + " " +
                              emf + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string png = (dir / "picture.png").string();
  ASSERT_TRUE(std::filesystem::exists(png));
  // LibreOffice puts the picture on a page: find it (the box of what is not
  // white) and look into it: 3 x 2 inches, red at the left of the top row,
  // blue at its right.
  const auto run = [&](const std::string& format) {
    const std::string out = (dir / "probe.txt").string();
    if (std::system(("identify -format '" + format + "' " + png + " > " + out).c_str()) != 0) return std::string();
    std::ifstream in(out);
    std::string text;
    std::getline(in, text);
    return text;
  };
  int w = 0, h = 0, x = 0, y = 0;
  ASSERT_EQ(std::sscanf(run("%@").c_str(), "%dx%d+%d+%d", &w, &h, &x, &y), 4);
  EXPECT_NEAR(static_cast<double>(w) / h, 1.5, 0.05);
  const auto pixel = [&](int px, int py) { return run("%[pixel:p{" + std::to_string(px) + "," + std::to_string(py) + "}]"); };
  EXPECT_EQ(pixel(x + w / 12, y + h / 8), "srgba(255,0,0,1)");
  EXPECT_EQ(pixel(x + 11 * w / 12, y + h / 8), "srgba(0,0,255,1)");
  if (HasFailure()) return;  // the files stay for a look
  std::filesystem::remove_all(dir);
}
