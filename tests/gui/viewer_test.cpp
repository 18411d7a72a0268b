// tarnview's viewer: the demo's T3D file opened in the viewer on the desktop,
// its first frame compared with the bitmap device's picture of the same file,
// then an orbit with the middle button, a wheel zoom and the camera dialog
// from the menu, each checked on screenshots; and, on the headless backend,
// files that cannot be opened and files dropped onto the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_fixture.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/resource.h"
#include "view.h"

namespace {

std::string TestDir() { return std::getenv("TARN_TEST_DIR"); }

// The demo's T3D file, written once by the program the build made.
const std::string& DemoFile() {
  static const std::string path = [] {
    const std::string t3d = TestDir() + "/demo.t3d";
    const std::string command = std::string(TARNVIEW) + " demo -o " + TestDir() + "/demo.png --t3d " + t3d;
    return gui_test::Run(command) == 0 ? t3d : std::string();
  }();
  return path;
}

// A bitmap file's pixels (0x00RRGGBB, rows top-down); empty when it is not
// a 24- or 32-bit bitmap file of that size.
std::vector<std::uint32_t> ReadBitmapFile(const std::string& path, int width, int height) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return {};
  const int bits = bytes[28];
  if (static_cast<int>(u32(18)) != width || static_cast<int>(u32(22)) != height || (bits != 24 && bits != 32)) return {};
  const std::size_t stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) / 8 + 3) / 4 * 4;
  const std::size_t offset = u32(10);
  if (bytes.size() < offset + stride * static_cast<std::size_t>(height)) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &bytes[offset + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x * bits / 8)];
      pixels.push_back(static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0]);
    }
  return pixels;
}

// The share of pixels of which a channel differs by more than `tolerance`.
double Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance = 48) {
  if (a.size() != b.size() || a.empty()) return 1.0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      if (d > tolerance || d < -tolerance) {
        ++differing;
        break;
      }
    }
  return static_cast<double>(differing) / static_cast<double>(a.size());
}

std::string Move(long x, long y) { return "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y); }

// The viewer with the demo open, its view on screen.
class GuiViewerDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gui_test::Available()) GTEST_SKIP() << "no display for the GUI backend";
#if defined(__SANITIZE_ADDRESS__)
    // With the viewer's windows up, the leak check finds one 32-byte block
    // allocated from code outside any module (a toolkit plugin or driver
    // code unloaded by exit), which it can neither name nor tell from ours;
    // the normal build runs these tests.
    GTEST_SKIP() << "the leak check cannot place an allocation of the desktop's plugins";
#endif
    ASSERT_FALSE(DemoFile().empty());
    app = std::make_unique<tarnview::ViewerApp>(DemoFile(), tarnview::PictureSize{320, 240});
    ASSERT_TRUE(app->InitInstance());
    view = dynamic_cast<CTarnView*>(app->Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(gui_test::WaitFor([&] { return !plat::gui::ScreenRect(view->m_hWnd).IsRectEmpty(); }, 5));
    rect = plat::gui::ScreenRect(view->m_hWnd);
  }
  void TearDown() override {
    if (app && app->Frame()) app->Frame()->DestroyWindow();
    app.reset();
  }
  // The first frame once it is the bitmap device's picture (or the last try).
  // The display's Mesa and OSMesa rasterize lines and points a little
  // differently: up to 4% of the pixels may differ by more than 48 levels.
  static constexpr double kTolerated = 0.04;
  std::vector<std::uint32_t> FirstFrame(const std::vector<std::uint32_t>& expected) const {
    return gui_test::ScreenshotWhen(rect, [&](const std::vector<std::uint32_t>& s) { return Differing(s, expected) < kTolerated; });
  }
  // The bitmap device's picture of the demo at the view's size.
  std::vector<std::uint32_t> Reference() const {
    const CSize size = view->ClientSize();
    const std::string reference = TestDir() + "/reference.bmp";
    if (gui_test::Run(std::string(TARNVIEW) + " render " + DemoFile() + " -o " + reference + " --size " +
                      std::to_string(size.cx) + "x" + std::to_string(size.cy)) != 0)
      return {};
    return ReadBitmapFile(reference, size.cx, size.cy);
  }

  std::unique_ptr<tarnview::ViewerApp> app;
  CTarnView* view = nullptr;
  CRect rect;
};

TEST_F(GuiViewerDesktop, FirstFrameIsTheBitmapDevicesPicture) {
  const CSize size = view->ClientSize();
  ASSERT_EQ(rect.Width(), size.cx);
  ASSERT_EQ(rect.Height(), size.cy);
  const std::vector<std::uint32_t> expected = Reference();
  ASSERT_FALSE(expected.empty());
  EXPECT_LT(Differing(FirstFrame(expected), expected), kTolerated);
}

TEST_F(GuiViewerDesktop, OrbitWheelAndCameraDialogChangeThePicture) {
  const std::vector<std::uint32_t> first = FirstFrame(Reference());
  ASSERT_FALSE(first.empty());
  // An orbit with the middle button turns the picture.
  const long cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  ASSERT_EQ(gui_test::Run(Move(cx, cy) + " && xdotool mousedown 2 && " + Move(cx + 60, cy + 10) +
                          " && xdotool mouseup 2"),
            0);
  const std::vector<std::uint32_t> orbited =
      gui_test::ScreenshotWhen(rect, [&](const std::vector<std::uint32_t>& s) { return Differing(s, first) > 0.05; });
  EXPECT_GT(Differing(orbited, first), 0.05) << "the middle-button drag left the picture as it was";

  // The wheel zooms.
  ASSERT_EQ(gui_test::Run(Move(cx, cy) + " && xdotool click 4 && xdotool click 4"), 0);
  const std::vector<std::uint32_t> zoomed =
      gui_test::ScreenshotWhen(rect, [&](const std::vector<std::uint32_t>& s) { return Differing(s, orbited) > 0.05; });
  EXPECT_GT(Differing(zoomed, orbited), 0.05) << "the wheel left the picture as it was";

  // The camera dialog from the menu: its controls on screen; a new view
  // width typed into the current camera's field and OK.
  std::vector<std::uint32_t> dialogShot;
  std::vector<std::uint32_t> fieldShot;
  bool shown = false;
  plat::gui::SetDialogShownHook([&](CDialog& dialog) {
    shown = true;
    dialogShot = gui_test::Screenshot(plat::gui::ScreenRect(dialog.m_hWnd));
    const CRect field = plat::gui::ScreenRect(::GetDlgItem(dialog.m_hWnd, IDC_TARN_CAM_WIDTH));
    fieldShot = gui_test::Screenshot(field);
    gui_test::Start(Move(field.left + 6, (field.top + field.bottom) / 2) +
                    " click 1 && xdotool key ctrl+a && xdotool type 40 && xdotool key Return");
  });
  ASSERT_EQ(gui_test::Run("xdotool key alt+c && xdotool key c"), 0);
  const bool ended = gui_test::WaitFor([&] { return shown && view->CameraCurrent()->Width() > 39.9f; }, 10);
  plat::gui::SetDialogShownHook(nullptr);
  ASSERT_TRUE(shown) << "the camera dialog did not open";
  EXPECT_TRUE(ended);
  EXPECT_NEAR(view->CameraCurrent()->Width(), 40.0f, 1e-3f);
  ASSERT_FALSE(dialogShot.empty());
  // The width field holds its number: light field, dark digits.
  ASSERT_FALSE(fieldShot.empty());
  EXPECT_NE(std::find(fieldShot.begin(), fieldShot.end(), 0xFFFFFFu), fieldShot.end());
  EXPECT_TRUE(std::any_of(fieldShot.begin(), fieldShot.end(), [](std::uint32_t p) { return (p & 0xFF) < 0x60; }));
  const std::vector<std::uint32_t> widened =
      gui_test::ScreenshotWhen(rect, [&](const std::vector<std::uint32_t>& s) { return Differing(s, zoomed) > 0.05; });
  EXPECT_GT(Differing(widened, zoomed), 0.05) << "the new view width left the picture as it was";

}

// On the headless backend: a file that cannot be opened is told in one line
// and the viewer goes on with what it has; files dropped onto the frame open
// in children of their own.
TEST(GuiViewer, RefusesBadFilesInOneLineAndOpensDroppedFiles) {
  ASSERT_FALSE(DemoFile().empty());
  plat::Backend* gui = plat::SetBackend(nullptr);
  const std::string bad = TestDir() + "/bad.t3d";
  { std::ofstream(bad) << "not a picture"; }
  const std::size_t before = plat::headless::MessageBoxes().size();
  {
    tarnview::ViewerApp app(bad, {160, 120});
    ASSERT_TRUE(app.InitInstance());
    const auto& boxes = plat::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text.rfind("bad.t3d: ", 0), 0u) << boxes.back().text;
    EXPECT_EQ(boxes.back().text.find('\n'), std::string::npos);
    // The viewer goes on with a new document.
    ASSERT_EQ(app.Frame()->Children().size(), 1u);

    const std::string missing = TestDir() + "/missing.t3d";
    ASSERT_TRUE(plat::PostDroppedFiles(app.Frame()->m_hWnd, {DemoFile(), missing}));
    app.Run();  // the headless backend ends the loop once the queue is empty
    EXPECT_EQ(app.Frame()->Children().size(), 2u);
    // Idle, the loop brought the status panes up to the active view's camera.
    EXPECT_EQ(app.Frame()->StatusBar().GetPaneText(1), "Persp");
    ASSERT_EQ(boxes.size(), before + 2);
    EXPECT_EQ(boxes.back().text, "missing.t3d: cannot be opened: No such file or directory");
    app.Frame()->DestroyWindow();
  }
  plat::SetBackend(gui);
}

// On the headless backend: Save records what the view shows with the
// environment, a file that opens again with the view's camera; a save that
// cannot be written is told and leaves the old file as it was.
TEST(GuiViewer, SavesWhatTheViewShowsAndOpensItAgain) {
  ASSERT_FALSE(DemoFile().empty());
  plat::Backend* gui = plat::SetBackend(nullptr);
  {
    tarnview::ViewerApp app(DemoFile(), {160, 120});
    ASSERT_TRUE(app.InitInstance());
    auto* doc = dynamic_cast<tarnview::ViewerDoc*>(app.Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    const CTarnView* view = doc->FirstView();
    ASSERT_NE(view, nullptr);
    const std::string saved = TestDir() + "/saved.t3d";
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_EQ(gui_test::Run(std::string(TARNVIEW) + " dump " + saved + " >/dev/null"), 0);
    tarnview::ViewerDoc copy;
    std::string problem;
    ASSERT_TRUE(copy.Load(saved, problem)) << problem;
    EXPECT_TRUE(copy.HasRecordedPicture());
    ASSERT_NE(copy.PictureCamera(), nullptr);
    EXPECT_TRUE(*copy.PictureCamera() == *view->CameraCurrent());

    std::ifstream before(saved, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    const std::size_t boxes = plat::headless::MessageBoxes().size();
    EXPECT_FALSE(doc->OnSaveDocument((TestDir() + "/no-such-dir/saved.t3d").c_str()));
    EXPECT_EQ(plat::headless::MessageBoxes().size(), boxes + 1);
    std::ifstream after(saved, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), kept);
    app.Frame()->DestroyWindow();
  }
  plat::SetBackend(gui);
}

}  // namespace
