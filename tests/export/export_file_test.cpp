// The exports to files through the real devices: the bitmap file (its
// layout, and ImageMagick reading the view's pixels from it), the enhanced
// metafile (LibreOffice converting it to the picture), the T3D file
// (tarnview dump listing it, and its replay drawing the same picture), and
// failed exports that leave an existing file as it was.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../core/view/bmp_file.h"
#include "export_fixture.h"
#include "tarn/t3d_db.h"
#include "tarn/t3d_stream.h"

namespace {

using export_test::kBackground;
using export_test::kGreen;
using export_test::Near;
using export_test::RunCommand;

std::vector<BYTE> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class T>
T At(const std::vector<BYTE>& b, std::size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

class ExportFiles : public export_test::Scene<export_test::SquareServerDoc> {
 protected:
  void SetUp() override {
    Scene::SetUp();
    dir = std::filesystem::path(std::getenv("TARN_TEST_DIR") ? std::getenv("TARN_TEST_DIR") : "/tmp") / "exports";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Scene::TearDown();
  }
  // The view's own picture, as a window paints it.
  COLORREF ViewPixel(int x, int y) {
    view->RefreshView(TRUE);
    CClientDC dc(view);
    return dc.GetPixel(x, y);
  }
  std::string Identify(const std::filesystem::path& file, const std::string& format) {
    std::string out;
    EXPECT_EQ(RunCommand("identify -format '" + format + "' '" + file.string() + "'", &out), 0) << out;
    return out;
  }
  std::filesystem::path dir;
};

}  // namespace

TEST(BitmapFileLayout, BitCountsColourTablesAndRows) {
  struct Case {
    LONG width;
    int bits;
    WORD bitCount;
    DWORD colours;
    DWORD stride;
    DWORD offset;
  };
  const Case cases[] = {
      {3, 24, 24, 0, 12, 54},     // 9 bytes of pixels and 3 of padding, no colour table
      {3, 32, 32, 0, 12, 54},
      {10, 8, 8, 256, 12, 1078},  // a 256-entry table
      {10, 16, 16, 0, 20, 54},    // a 16-bit picture has no colour table
      {10, 15, 16, 0, 20, 54},
      {10, 1, 1, 2, 4, 62},
      {10, 3, 4, 16, 8, 118},
  };
  for (const Case& c : cases) {
    tarn::BitmapFileLayout l;
    ASSERT_TRUE(tarn::LayoutBitmapFile(c.width, 5, c.bits, &l)) << c.bits;
    EXPECT_EQ(l.bitCount, c.bitCount) << c.bits;
    EXPECT_EQ(l.colours, c.colours) << c.bits;
    EXPECT_EQ(l.stride, c.stride) << c.bits;
    EXPECT_EQ(l.pixelOffset, c.offset) << c.bits;
    EXPECT_EQ(l.fileSize, c.offset + 5 * c.stride) << c.bits;
  }
  tarn::BitmapFileLayout l;
  EXPECT_FALSE(tarn::LayoutBitmapFile(0, 5, 24, &l));
  EXPECT_FALSE(tarn::LayoutBitmapFile(100000, 100000, 32, &l)) << "beyond the format's 32-bit sizes";
}

TEST_F(ExportFiles, BitmapFileHoldsTheViewsPixels) {
  const auto path = dir / "view.bmp";
  ASSERT_TRUE(view->SaveBitmapToFile(path.c_str()));
  EXPECT_TRUE(MessageTexts().empty());
  const std::vector<BYTE> b = ReadAll(path);
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(At<WORD>(b, 0), 0x4D42);
  EXPECT_EQ(At<DWORD>(b, 2), b.size());
  EXPECT_EQ(At<DWORD>(b, 10), 54u);
  EXPECT_EQ(At<DWORD>(b, 14), 40u);
  EXPECT_EQ(At<LONG>(b, 18), export_test::kWidth);
  EXPECT_EQ(At<LONG>(b, 22), export_test::kHeight);
  EXPECT_EQ(At<WORD>(b, 28), 32);
  EXPECT_EQ(At<DWORD>(b, 34), 4u * export_test::kWidth * export_test::kHeight);
  EXPECT_EQ(At<DWORD>(b, 46), 0u);
  EXPECT_EQ(Identify(path, "%w %h"), "96 64");
  // ImageMagick reads the view's pixels: the square at the centre, the background at a corner.
  using export_test::PixelColour;
  // A pixel of the square (off the grid's lines), and others.
  POINT square{-1, -1};
  view->RefreshView(TRUE);
  {
    CClientDC dc(view);
    for (int y = 0; y < export_test::kHeight && square.x < 0; ++y)
      for (int x = 0; x < export_test::kWidth && square.x < 0; ++x)
        if (Near(dc.GetPixel(x, y), kGreen)) square = {x + 1, y + 1};
  }
  ASSERT_GE(square.x, 0) << "the view shows the square";
  for (const POINT p : {square, POINT{2, 2}, POINT{90, 60}, POINT{30, 40}})
    EXPECT_EQ(PixelColour(Identify(path, "%[pixel:p{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}]")),
              ViewPixel(p.x, p.y))
        << p.x << "," << p.y;
}

TEST_F(ExportFiles, MetafileFileShowsThePictureInLibreOffice) {
  if (RunCommand("command -v soffice", nullptr) != 0) GTEST_SKIP() << "soffice missing";
  const auto path = dir / "view.emf";
  doc.RE()->OleSize(CSize(5080, 2540), FALSE, nullptr);  // 2 x 1 inches
  ASSERT_TRUE(view->SaveMetaToFile(path.c_str()));
  EXPECT_TRUE(MessageTexts().empty());
  HENHMETAFILE read = GetEnhMetaFile(path.c_str());
  ASSERT_NE(read, nullptr);
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(read, sizeof header, &header);
  EXPECT_EQ(header.rclFrame.right, 5080);
  EXPECT_EQ(header.rclFrame.bottom, 2540);
  DeleteEnhMetaFile(read);
  std::string out;
  ASSERT_EQ(RunCommand("cd '" + dir.string() + "' && timeout 120 soffice -env:UserInstallation=file://" + dir.string() +
                    "/profile --headless --convert-to png '" + path.string() + "'",
                &out),
            0)
      << out;
  const auto png = dir / "view.png";
  int w = 0, h = 0, x = 0, y = 0;
  ASSERT_EQ(std::sscanf(Identify(png, "%@").c_str(), "%dx%d+%d+%d", &w, &h, &x, &y), 4);
  EXPECT_NEAR(static_cast<double>(w) / h, 2.0, 0.1);
  using export_test::PixelColour;
  // Inside the square (a fifth of the width around the centre), off the grid's lines through it.
  int green = 0;
  for (const auto& [fx, fy] : {std::pair{0.52, 0.45}, std::pair{0.48, 0.55}, std::pair{0.53, 0.56}}) {
    const COLORREF c = PixelColour(Identify(png, "%[pixel:p{" + std::to_string(x + static_cast<int>(fx * w)) + "," +
                                                     std::to_string(y + static_cast<int>(fy * h)) + "}]"));
    green += Near(c, kGreen, 8) ? 1 : 0;
  }
  EXPECT_GE(green, 2);
  EXPECT_TRUE(Near(PixelColour(Identify(png, "%[pixel:p{" + std::to_string(x + 2) + "," + std::to_string(y + 2) + "}]")),
                   kBackground, 8));
}

TEST_F(ExportFiles, T3dFileIsListedByTarnviewAndReplaysToTheSamePicture) {
  const auto path = dir / "view.t3d";
  const CTarnCamera oleBefore = *doc.RE()->OleCamera();
  ASSERT_TRUE(view->Save3DMetaToFile(path.c_str()));
  EXPECT_TRUE(oleBefore == *doc.RE()->OleCamera()) << "the OLE camera is put back exactly";
  std::string listing;
  ASSERT_EQ(RunCommand(std::string("'") + TARNVIEW + "' dump '" + path.string() + "'", &listing), 0) << listing;
  EXPECT_NE(listing.find("Polygon"), std::string::npos) << listing;

  // The stream replayed into a bitmap device of the view's size draws what the view's export draws.
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  void* db = T3dDbRead(ar);
  ASSERT_NE(db, nullptr);
  DWORD id = 0;
  ASSERT_TRUE(CSaveTable::GetId(ar, id));
  EXPECT_EQ(id, t3d::kEnvStart);
  CTarnRenderEnv env;
  CSaveTable::Skip(ar);
  env.Serialize(ar);
  T3dDbResolve(db, &env);
  const auto draw = [&](bool replay) {
    CClientDC dc(view);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, export_test::kWidth, export_test::kHeight);
    if (replay) {
      IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0);
      RenderDevAttach a;
      a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP | RDX_ATTACH_DC;
      a.kind = RDX_KIND_BITMAP;
      a.dc = &dc;
      a.bitmap = bitmap;
      device->Attach(&a);
      const RECT viewport{0, 0, export_test::kWidth, export_test::kHeight};
      device->Viewport(&viewport);
      T3dDbDraw(db, device, T3D_DRAW_NO_VIEWPORT);
      device->Release();
    } else {
      view->DrawToBitmap(&dc, bitmap, CRect(0, 0, export_test::kWidth, export_test::kHeight), *view->CameraCurrent(),
                         1.0f);
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    HGDIOBJ old = memory.SelectObject(&bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < export_test::kHeight; y += 4)
      for (int x = 0; x < export_test::kWidth; x += 4) pixels.push_back(memory.GetPixel(x, y));
    memory.SelectObject(old);
    return pixels;
  };
  const std::vector<COLORREF> replayed = draw(true);
  const std::vector<COLORREF> drawn = draw(false);
  T3dDbDelete(db);
  // The stream holds the document's drawing without the view's grid: the
  // square covers the same pixels, the rest is the background or the grid.
  int squareDiffers = 0;
  int otherDiffers = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const bool gridDrawn = !Near(drawn[i], kGreen) && !Near(drawn[i], kBackground);
    if (!gridDrawn && Near(replayed[i], kGreen) != Near(drawn[i], kGreen)) ++squareDiffers;
    if (!Near(replayed[i], kGreen) && !Near(replayed[i], kBackground)) ++otherDiffers;
  }
  EXPECT_LE(squareDiffers, 1);
  EXPECT_EQ(otherDiffers, 0);
  EXPECT_GT(std::count_if(replayed.begin(), replayed.end(), [](COLORREF c) { return Near(c, kGreen); }), 3);
}

TEST_F(ExportFiles, FailedExportsLeaveTheOldFileAndNameIt) {
  // No recording device: the T3D file is not replaced.
  const auto t3d = dir / "old.t3d";
  std::ofstream(t3d) << "old";
  const GUID nowhere = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
  TarnConfig->RenderDevClsid(CTarnConfig::archiveDevice, &nowhere);
  EXPECT_FALSE(view->Save3DMetaToFile(t3d.c_str()));
  TarnConfig->RenderDevClsid(CTarnConfig::archiveDevice, nullptr);
  EXPECT_EQ(ReadAll(t3d), (std::vector<BYTE>{'o', 'l', 'd'}));
  // The device's failure is reported, then the user is told, the file named.
  ASSERT_GE(MessageTexts().size(), 2u);
  EXPECT_EQ(MessageTexts().end()[-2], "Cannot get a 3D-archive renderer");
  EXPECT_EQ(MessageTexts().back(), "The T3D file " + t3d.string() + " was not written: the picture could not be recorded.");

  // No device-context device: the metafile is not replaced.
  plat::headless::Reset();
  const auto emf = dir / "old.emf";
  std::ofstream(emf) << "old";
  TarnConfig->RenderDevClsid(CTarnConfig::dcDevice, &nowhere);
  EXPECT_FALSE(view->SaveMetaToFile(emf.c_str()));
  TarnConfig->RenderDevClsid(CTarnConfig::dcDevice, nullptr);
  EXPECT_EQ(ReadAll(emf), (std::vector<BYTE>{'o', 'l', 'd'}));
  ASSERT_GE(MessageTexts().size(), 2u);
  EXPECT_EQ(MessageTexts().end()[-2], "Cannot get a metafile renderer");
  EXPECT_EQ(MessageTexts().back(), "The metafile " + emf.string() + " was not written: the picture could not be drawn.");

  // A directory that does not exist: refused, named.
  plat::headless::Reset();
  const auto missing = dir / "missing" / "x.bmp";
  EXPECT_FALSE(view->SaveBitmapToFile(missing.c_str()));
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_NE(MessageTexts()[0].find(missing.string()), std::string::npos) << MessageTexts()[0];
}

TEST_F(ExportFiles, FullDiskLeavesTheOldFile) {
  const auto small = dir / "small";
  std::filesystem::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=12k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  const auto path = small / "view.bmp";
  std::ofstream(path) << "old";
  // A bitmap of 96 x 64 x 4 bytes does not fit beside the old file.
  EXPECT_FALSE(view->SaveBitmapToFile(path.c_str()));
  EXPECT_EQ(ReadAll(path), (std::vector<BYTE>{'o', 'l', 'd'}));
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_NE(MessageTexts()[0].find("No space left on device"), std::string::npos) << MessageTexts()[0];
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(small), std::filesystem::directory_iterator()), 1)
      << "no temporary is left behind";
  ::umount(small.c_str());
}

TEST(TarnviewPictures, DemoWritesAnEnhancedMetafileAtTheConfiguredResolution) {
  export_test::Registry registry;
  const auto dir = std::filesystem::path(std::getenv("TARN_TEST_DIR") ? std::getenv("TARN_TEST_DIR") : "/tmp");
  const auto emf = dir / "demo.emf";
  std::string out;
  ASSERT_EQ(RunCommand(std::string("cd '") + dir.string() + "' && '" + TARNVIEW + "' demo -o demo.emf --size 160x120", &out),
            0)
      << out;
  HENHMETAFILE read = GetEnhMetaFile(emf.c_str());
  ASSERT_NE(read, nullptr);
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(read, sizeof header, &header);
  // The frame is the picture's size at the program's resolution.
  ASSERT_GT(header.rclFrame.right, 0);
  const int dpi = 160 * 2540 / header.rclFrame.right;
  EXPECT_GT(dpi, 10);
  EXPECT_EQ(header.rclFrame.bottom, 120 * 2540 / dpi);
  EXPECT_EQ(header.nRecords, 8u);  // header, mapping, one raster image, end
  DeleteEnhMetaFile(read);
  std::filesystem::remove(emf);
}
