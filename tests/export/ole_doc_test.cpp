// The OLE server document and its item: persistence between the markers
// with the skip rules, the new document's camera adjustment, automation, and
// the container stand-in: extent, zoom, change notices and a presentation
// drawn with the OLE camera.
#include <gtest/gtest.h>

#include <cstring>

#include "../common/automation.h"
#include "export_fixture.h"
#include "plat/olecontainer.h"
#include "tarn/save_tbl.h"

namespace export_test {
IMPLEMENT_DYNCREATE(ExportView, CTarnView)
}  // namespace export_test

namespace {

using export_test::kBackground;
using export_test::ImageSize;
using export_test::kGreen;
using export_test::Near;

class OleDoc : public export_test::Scene<export_test::SquareServerDoc> {
 protected:
  // The document's archive in memory.
  std::vector<BYTE> Store(CTarnOleServerDoc& d) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      d.Serialize(ar);
      ar.Close();
    }
    const auto size = static_cast<std::size_t>(file.GetLength());
    return std::vector<BYTE>(file.Data(), file.Data() + size);
  }
  // The picture of a presentation played into a bitmap of w x h.
  std::vector<COLORREF> Play(HENHMETAFILE picture, int w, int h) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT rect{0, 0, w, h};
    EXPECT_TRUE(PlayEnhMetaFile(dc, picture, &rect));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
  }
  // The mean column of the green pixels (-1 when there are none).
  static double GreenColumn(const std::vector<COLORREF>& pixels, int w) {
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (Near(pixels[i], kGreen)) {
        sum += static_cast<double>(i % static_cast<std::size_t>(w));
        ++count;
      }
    }
    return count ? sum / count : -1.0;
  }
};

}  // namespace

TEST_F(OleDoc, SerializeWritesTheEnvironmentBetweenTheMarkersAndReadsItBack) {
  doc.RE()->Background(CRGBf(0.5f, 0.25f, 0.75f), FALSE, nullptr);
  doc.SetModifiedFlag(FALSE);
  const std::vector<BYTE> bytes = Store(doc);
  // Saving is no change, and the view's camera went with the document.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.RE()->OleCamera()->Target().x, view->CameraCurrent()->Target().x);
  DWORD first = 0;
  std::memcpy(&first, bytes.data() + 4, 4);
  EXPECT_EQ(first, CTarnOleServerDoc::kEnvStart);

  export_test::SquareServerDoc copy;
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  copy.Serialize(ar);
  EXPECT_EQ(ar.Tell(), bytes.size()) << "the end marker is read";
  EXPECT_FLOAT_EQ(copy.RE()->Background()->g, 0.25f);
}

TEST_F(OleDoc, LoadingSkipsUnknownRecordsToTheEndMarkerAndIgnoresOtherStreams) {
  // The environment, an extra record before the end marker, then a sentinel.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << CSaveTable(CTarnOleServerDoc::kEnvStart, 0, nullptr);
    doc.RE()->Background(CRGBf(0.1f, 0.2f, 0.3f), FALSE, nullptr);
    doc.RE()->Serialize(ar);
    ar << CSaveTable(0x80000777, 0, nullptr);
    ar << CSaveTable(CTarnOleServerDoc::kEnvEnd, 0, nullptr);
    ar << DWORD{0xC0FFEE};
    ar.Close();
  }
  export_test::SquareServerDoc copy;
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    copy.Serialize(ar);
    DWORD sentinel = 0;
    ar >> sentinel;
    EXPECT_EQ(sentinel, 0xC0FFEEu);
  }
  EXPECT_FLOAT_EQ(copy.RE()->Background()->b, 0.3f);

  // An archive that does not start with the marker: nothing is read, nothing fails.
  CMemFile other;
  {
    CArchive ar(&other, CArchive::store);
    ar << CSaveTable(0x80000450, 0, nullptr);
    ar.Close();
  }
  other.SeekToBegin();
  export_test::SquareServerDoc untouched;
  const CRGBf before = *untouched.RE()->Background();
  CArchive ar(&other, CArchive::load);
  untouched.Serialize(ar);
  EXPECT_EQ(ar.Tell(), 0u);
  EXPECT_EQ(untouched.RE()->Background()->r, before.r);
}

TEST_F(OleDoc, NewDocumentGivesTheViewsTheOleCameraAtTheirAspect) {
  const int hold = TarnConfig->CamHoldConstant();
  TarnConfig->CamHoldConstant(1);
  CTarnCamera ole = *doc.RE()->OleCamera();
  ole.Width(8.0f);
  doc.RE()->OleCamera(ole, FALSE, nullptr);
  const CTarnCamera fitted = *doc.RE()->OleCamera();
  const float viewAspect = view->CameraCurrent()->Aspect();
  ASSERT_TRUE(doc.OnNewDocument());
  // DeleteContents reset the OLE camera; the views took it at their own aspect.
  const CTarnCamera& reset = *doc.RE()->OleCamera();
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Aspect(), viewAspect);
  EXPECT_NEAR(view->CameraCurrent()->Width() * viewAspect, reset.Width() * reset.Aspect(), 1e-4);
  EXPECT_EQ(doc.SaveCurAsOleCam(), 1);
  EXPECT_FALSE(doc.IsModified());
  static_cast<void>(fitted);
  TarnConfig->CamHoldConstant(hold);
}

TEST_F(OleDoc, AutomationAndHooks) {
  IDispatch* d = doc.GetIDispatch(FALSE);
  VARIANT env = tarn_test::Get(d, L"RenderEnv");
  ASSERT_EQ(env.vt, VT_DISPATCH);
  EXPECT_EQ(CCmdTarget::FromIDispatch(env.pdispVal), doc.RE());
  env.pdispVal->Release();
  VARIANT active = tarn_test::Get(d, L"ActiveView");
  ASSERT_EQ(active.vt, VT_DISPATCH);
  EXPECT_EQ(CCmdTarget::FromIDispatch(active.pdispVal), view);
  active.pdispVal->Release();
  VARIANT same;
  VariantInit(&same);
  same.vt = VT_DISPATCH;
  same.pdispVal = doc.RE()->GetIDispatch(FALSE);
  EXPECT_EQ(tarn_test::Put(d, L"RenderEnv", same), DISP_E_EXCEPTION) << "read-only";
  doc.SetModifiedFlag(FALSE);
  doc.RefreshViews(TRUE);
  EXPECT_TRUE(doc.IsModified());
  doc.LinearOut(nullptr);
  EXPECT_EQ(doc.LinearOut(), &FloatOut);
}

TEST_F(OleDoc, ContainerSetsTheExtentAndHearsTheChanges) {
  plat::OleContainer container;
  ASSERT_TRUE(container.Embed(&doc));
  EXPECT_TRUE(doc.IsEmbedded());
  EXPECT_EQ(container.Extent(), CSize(10160, 10160));
  EXPECT_TRUE(container.SetExtent(CSize(5080, 2540)));
  EXPECT_EQ(*doc.RE()->OleSize(), CSize(5080, 2540));
  EXPECT_EQ(container.ChangeNotices(), 1);
  EXPECT_FALSE(container.SetExtent(CSize(0, 100)));
  EXPECT_EQ(container.Extent(), CSize(5080, 2540));
  doc.RE()->Background(CRGBf(1, 1, 1), FALSE, nullptr);
  EXPECT_EQ(container.ChangeNotices(), 2) << "an embedded document tells its container";

  // The native data round trip through a second document.
  IStorage* storage = container.Save();
  ASSERT_NE(storage, nullptr);
  CLSID clsid{};
  ReadClassStg(storage, &clsid);
  export_test::SquareServerDoc loaded;
  EXPECT_TRUE(plat::OleContainer::Load(&loaded, storage));
  EXPECT_EQ(*loaded.RE()->OleSize(), CSize(5080, 2540));
  storage->Release();
}

TEST_F(OleDoc, PresentationIsDrawnWithTheOleCameraAtTheZoom) {
  plat::OleContainer container;
  ASSERT_TRUE(container.Embed(&doc));
  HENHMETAFILE picture = container.Presentation();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  const SIZE plain = ImageSize(picture);
  EXPECT_GT(plain.cx, 0);
  const std::vector<COLORREF> pixels = Play(picture, 100, 100);
  DeleteEnhMetaFile(picture);
  EXPECT_TRUE(Near(pixels[50 * 100 + 50], kGreen)) << "the square at the OLE camera's target";
  EXPECT_TRUE(Near(pixels[5 * 100 + 95], kBackground));
  const double centred = GreenColumn(pixels, 100);
  EXPECT_NEAR(centred, 49.5, 2.0);

  // The OLE camera moved to the right: the square moves to the left.
  CTarnCamera moved = *doc.RE()->OleCamera();
  const CUnitV3f side = moved.Side();
  const float shift = moved.Width() / 4;
  moved.Target(CPoint3f(moved.Target().x + shift * side.x, moved.Target().y + shift * side.y,
                        moved.Target().z + shift * side.z));
  doc.RE()->OleCamera(moved, FALSE, nullptr);
  picture = container.Presentation();
  EXPECT_NEAR(GreenColumn(Play(picture, 100, 100), 100), 25.0, 3.0);
  DeleteEnhMetaFile(picture);

  // Zoom 2:1 doubles the pixel rectangle of the presentation.
  container.SetZoom(CSize(2, 2), CSize(1, 1));
  picture = container.Presentation();
  const SIZE zoomed = ImageSize(picture);
  DeleteEnhMetaFile(picture);
  EXPECT_NEAR(zoomed.cx, 2 * plain.cx, 1);  // integer arithmetic rounds each once
  EXPECT_NEAR(zoomed.cy, 2 * plain.cy, 1);
}

TEST_F(OleDoc, PresentationWithoutADcDeviceTellsTheUser) {
  plat::OleContainer container;
  ASSERT_TRUE(container.Embed(&doc));
  const GUID nowhere = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  TarnConfig->RenderDevClsid(CTarnConfig::dcDevice, &nowhere);
  EXPECT_EQ(container.Presentation(), nullptr);
  TarnConfig->RenderDevClsid(CTarnConfig::dcDevice, nullptr);
  ASSERT_FALSE(plat::headless::MessageBoxes().empty());
  const auto& box = plat::headless::MessageBoxes().back();
  EXPECT_EQ(box.text,
            "Unable to create a DC rendering device.  Check the system registry to make sure a DC rendering device "
            "is registered.");
  EXPECT_EQ(box.helpId, 50117u);
}

TEST_F(OleDoc, InPlaceViewsTakeTheirAspectFromTheExtentAtTheZoom) {
  // Out of place the window's shape counts: 96 x 64 gives 2/3.
  EXPECT_NEAR(view->Aspect(), 64.0f / 96.0f, 1e-3);
  doc.RE()->OleSize(CSize(10000, 2500), FALSE, nullptr);
  doc.SetInPlaceActive(TRUE);
  doc.SetZoomFactor(CSize(1, 2), CSize(1, 1));  // the container shows it twice as high
  view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(96, 64));
  EXPECT_NEAR(view->Aspect(), 0.5f, 1e-4);
  // A finished camera change in a shown view is told to the container.
  frame->ShowWindow(SW_SHOW);
  plat::OleContainer container;
  ASSERT_TRUE(container.Embed(&doc));
  doc.SetInPlaceActive(TRUE);
  const int before = container.ChangeNotices();
  CTarnCamera moved = *view->CameraCurrent();
  moved.Width(moved.Width() * 2);
  view->CameraCurrent(&moved, FALSE);
  EXPECT_GT(container.ChangeNotices(), before);
  // The OLE camera is the view's, fitted to the extent (with the height kept when the configuration says so).
  const CTarnCamera& ole = *doc.RE()->OleCamera();
  const CTarnCamera& current = *view->CameraCurrent();
  if (TarnConfig->CamHoldConstant() == 1) {
    EXPECT_FLOAT_EQ(ole.Width() * ole.Aspect(), current.Width() * current.Aspect());
  } else {
    EXPECT_FLOAT_EQ(ole.Width(), current.Width());
  }
}
