// The export tests' application: an OLE server document (and a plain one)
// whose OnDraw draws a green square around the origin, each shown in a view
// on a headless frame, with a registry of the test's own that names both
// device modules the build made, the standard picture formats and the 3D
// data's class.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "plat/frame.h"
#include "plat/headless.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/material.h"
#include "tarn/ole_srvr.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/view.h"

#if !defined(TARN_TGL_RDEV) || !defined(TARN_TCF_RDEV) || !defined(TARNVIEW)
#error "the test target names the device modules and the program the build made"
#endif

namespace export_test {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr float kSquareHalf = 0.5f;  // the square's half size, in world units, around the origin

// The registry of the test: the two devices, the picture formats, the 3D data.
class Registry {
 public:
  explicit Registry(bool withDevices = true, bool with3d = true) : file_("export-registry") {
    if (const char* old = std::getenv("TARN_REGISTRY")) old_ = old;
    std::ofstream out(file_.path());
    if (withDevices) {
      out << "CLSID\\{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32 = " << TARN_TGL_RDEV << "\n";
      out << "CLSID\\{FA5AA9A5-4D93-11CE-B3AE-F4DCDBAE2A33}\\InprocServer32 = " << TARN_TCF_RDEV << "\n";
    }
    out << "StaticEnhancedMetafile = Picture (Enhanced Metafile)\n";
    out << "StaticDib = Device Independent Bitmap\n";
    if (with3d) {
      out << "T3dview.Document = T3dview Document\n";
      out << "CLSID\\{FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33} = T3dview Document\n";
    }
    ::setenv("TARN_REGISTRY", file_.c_str(), 1);
  }
  ~Registry() {
    if (old_) {
      ::setenv("TARN_REGISTRY", old_->c_str(), 1);
    } else {
      ::unsetenv("TARN_REGISTRY");
    }
  }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

 private:
  tarn_test::TempPath file_;
  std::optional<std::string> old_;
};

// Draws the green square of the scene.
inline void DrawSquare(IRenderDevX* device, const CTarnMaterial& green) {
  // Just above the grid's plane y = 0, which the default camera looks at
  // from above (from y < 0).
  constexpr float y = -0.05f;
  const CPoint3f p[4] = {{-kSquareHalf, y, -kSquareHalf}, {kSquareHalf, y, -kSquareHalf},
                         {kSquareHalf, y, kSquareHalf},   {-kSquareHalf, y, kSquareHalf}};
  const CPoint3f* points[4] = {&p[0], &p[1], &p[2], &p[3]};
  device->PushMaterial(&green);
  device->Polygon(4, points, nullptr, nullptr, nullptr);
  device->PopMaterial();
}

inline void MakeGreen(CTarnMaterial& green) {
  green.FaceStyle(CTarnMaterial::kFacesFilled);
  green.FaceColor(CRGBf(0, 1, 0));
}

class SquareServerDoc : public CTarnOleServerDoc {
 public:
  SquareServerDoc() {
    m_bAutoDelete = FALSE;
    MakeGreen(green);
    RE()->Background(CRGBf(0.2f, 0.4f, 0.6f), FALSE, nullptr);
  }
  void OnDraw(IRenderDevX* device, CTarnView*) const override { DrawSquare(device, green); }
  COleServerItem* OnGetEmbeddedItem() override { return new CTarnOleServerItem(this); }
  CTarnMaterial green;
};

class SquareDoc : public CTarnDoc {
 public:
  SquareDoc() {
    m_bAutoDelete = FALSE;
    MakeGreen(green);
    RE()->Background(CRGBf(0.2f, 0.4f, 0.6f), FALSE, nullptr);
  }
  void OnDraw(IRenderDevX* device, CTarnView*) const override { DrawSquare(device, green); }
  CTarnMaterial green;
};

// The view's protected exports, for the tests.
class ExportView : public CTarnView {
  DECLARE_DYNCREATE(ExportView)

 public:
  using CTarnView::Copy3DMetaToClipboard;
  using CTarnView::CopyBitmapToClipboard;
  using CTarnView::CopyMetaToClipboard;
  using CTarnView::DoCopySpecial;
  using CTarnView::DoSaveSpecial;
  using CTarnView::DrawToBitmap;
  using CTarnView::DrawToMeta;
  using CTarnView::Save3DMetaToFile;
  using CTarnView::SaveBitmapToFile;
  using CTarnView::SaveMetaToFile;
};

// A document of type Doc shown in an ExportView of kWidth x kHeight.
template <class Doc>
class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    TarnConfig->Dpi(100);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(ExportView);
    context.m_pCurrentDoc = &doc;
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "export", WS_OVERLAPPEDWINDOW, CRect(0, 0, kWidth, kHeight), nullptr, &context));
    frame->InitialUpdateFrame(&doc, FALSE);
    view = dynamic_cast<ExportView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    plat::headless::Reset();
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    plat::headless::Reset();
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : plat::headless::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  Registry registry;
  plat::headless::Scope headless;
  Doc doc;
  CFrameWnd* frame = nullptr;
  ExportView* view = nullptr;
};

// Runs a command and returns its exit status and standard output.
inline int RunCommand(const std::string& command, std::string* output) {
  const std::string out = std::string(std::getenv("TARN_TEST_DIR") ? std::getenv("TARN_TEST_DIR") : "/tmp") +
                          "/export-command-output.txt";
  const int status = std::system((command + " > " + out + " 2>&1").c_str());
  if (output) {
    std::ifstream in(out);
    output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return status;
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline const COLORREF kBackground = RGB(51, 102, 153);

// ImageMagick's text of a pixel ("srgb(1,2,3)", "srgba(1,2,3,1)" or a colour
// name for the two the tests look for) as a colour; CLR_INVALID otherwise.
inline COLORREF PixelColour(const std::string& text) {
  if (text == "lime") return RGB(0, 255, 0);
  if (text == "black") return RGB(0, 0, 0);
  int r = 0, g = 0, b = 0;
  if (std::sscanf(text.c_str(), "srgb(%d,%d,%d", &r, &g, &b) == 3 || std::sscanf(text.c_str(), "srgba(%d,%d,%d", &r, &g, &b) == 3)
    return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
  return CLR_INVALID;
}
inline const COLORREF kGreen = RGB(0, 255, 0);

// The size of the first raster image of a metafile ({0, 0} when it has none).
inline SIZE ImageSize(HENHMETAFILE picture) {
  std::vector<BYTE> b(GetEnhMetaFileBits(picture, 0, nullptr));
  GetEnhMetaFileBits(picture, static_cast<UINT>(b.size()), b.data());
  DWORD at = 0;
  if (b.size() >= 8) std::memcpy(&at, b.data() + 4, 4);
  while (at + 8 <= b.size()) {
    DWORD type, length;
    std::memcpy(&type, b.data() + at, 4);
    std::memcpy(&length, b.data() + at + 4, 4);
    if (type == EMR_STRETCHDIBITS && at + 92 <= b.size()) {
      LONG w, h;
      std::memcpy(&w, b.data() + at + 84, 4);
      std::memcpy(&h, b.data() + at + 88, 4);
      return {w, h};
    }
    if (length < 8) break;  // a damaged record ends the search
    at += length;
  }
  return {0, 0};
}

}  // namespace export_test
