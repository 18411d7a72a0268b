// The view's exports to files: the bitmap file of the picture at screen
// resolution, the enhanced metafile file and the T3D file. Each file is
// written beside its target and renamed into place only when complete.
#include "tarn/view.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../file_out.h"
#include "bmp_file.h"
#include "plat/file.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "tarn/config.h"
#include "tarn/rendenv.h"
#include "view_doc.h"

namespace {

// Both picture exports draw the view's current camera afresh instead of copying the window: the
// bitmap at the client size, the metafile at the document's OLE size with the camera refitted to
// that shape. The T3D export instead puts the view's camera and grid into the render environment
// while the OLE server document records, then puts the old ones back. Tell gives the user the
// reason for a failure found on the way; a null path just returns FALSE.
void Tell(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK); }

}  // namespace

BOOL CTarnView::SaveBitmapToFile(const char* path) {
  if (!path) return FALSE;
  CClientDC dc(this);
  CBitmap bitmap;
  const CSize client = clientSize_;
  if (!dc.m_hDC || !bitmap.CreateCompatibleBitmap(&dc, client.cx, client.cy) ||
      !DrawToBitmap(&dc, bitmap, CRect(0, 0, client.cx, client.cy), cameraCurrent_, ScreenPixelsPerPoint))
    return FALSE;
  BITMAP description{};
  if (!bitmap.GetBitmap(&description)) {
    Tell("Cannot get bitmap object");
    return FALSE;
  }
  tarn::BitmapFileLayout layout;
  // The format is read back from the bitmap because CreateCompatibleBitmap takes it from the
  // screen. One plane of 32 bits, for example, gives a depth of 32.
  if (!tarn::LayoutBitmapFile(description.bmWidth, description.bmHeight,
                              description.bmPlanes * description.bmBitsPixel, &layout)) {
    Tell("cannot allocate bitmapinfoheader");
    return FALSE;
  }
  // The info header with its colour table, zero-filled, and the pixels.
  std::vector<BYTE> info;
  std::vector<BYTE> pixels;
  try {
    // Each colour table entry takes 4 bytes: 256 colours need 40 + 1024 = 1064 bytes, and a layout
    // without colours needs the header alone.
    info.assign(sizeof(BITMAPINFOHEADER) + 4u * layout.colours, 0);
  } catch (const std::bad_alloc&) {
    Tell("cannot allocate bitmapinfoheader");
    return FALSE;
  }
  try {
    pixels.assign(layout.pixelBytes, 0);
  } catch (const std::bad_alloc&) {
    Tell("cannot allocate bitmap data array");
    return FALSE;
  }
  const BITMAPINFOHEADER header = tarn::BitmapInfoHeader(description.bmWidth, description.bmHeight, layout);
  std::memcpy(info.data(), &header, sizeof header);
  // GetDIBits reads the wanted format from the header in info, so the header must be copied in
  // first. It also fills the colour table behind the header, which the second copy below leaves
  // alone.
  if (GetDIBits(dc.m_hDC, bitmap, 0, static_cast<UINT>(description.bmHeight), pixels.data(),
                reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS) == 0) {
    Tell("GetDIBits error");
    return FALSE;
  }
  // GetDIBits completes the header; the file keeps the layout's fields.
  std::memcpy(info.data(), &header, sizeof header);
  const BITMAPFILEHEADER fileHeader = tarn::BitmapFileHeader(layout);
  std::string error;
  const bool written = tarn::ReplaceFile(
      path,
      [&](CFile& file, std::string&) {
        file.Write(&fileHeader, sizeof fileHeader);
        file.Write(info.data(), static_cast<UINT>(info.size()));
        // The pixels go out in pieces of at most 65535 bytes: 150000 bytes are written as 65535,
        // 65535 and 18930.
        for (std::size_t at = 0; at < pixels.size(); at += 65535)
          file.Write(pixels.data() + at, static_cast<UINT>(std::min<std::size_t>(65535, pixels.size() - at)));
        return true;
      },
      &error);
  if (!written) {
    Tell(std::string("error opening file ") + path + ": " + error);
    return FALSE;
  }
  return TRUE;
}

BOOL CTarnView::SaveMetaToFile(const char* path) {
  CTarnRenderEnv* env = RenderEnv();
  if (!path || !env) return FALSE;
  CClientDC reference(this);
  const CSize size = *env->OleSize();
  // The frame is in hundredths of a millimetre, the unit CreateEnhanced expects.
  const CRect frame(0, 0, size.cx, size.cy);
  CMetaFileDC meta;
  if (!reference.m_hDC || !meta.CreateEnhanced(&reference, path, &frame, "TARN metafile")) {
    Tell(std::string("Cannot initialize a metafile: ") + path);
    return FALSE;
  }
  CTarnCamera camera = cameraCurrent_;
  const float aspect = static_cast<float>(size.cy) / static_cast<float>(size.cx);
  // This must run before the new aspect is set, because it reads the old one. Width 4 at aspect
  // 0.75 becomes width 6 at aspect 0.5, and the height stays 3.
  if (HoldsHeight()) camera.Width(camera.Width() * camera.Aspect() / aspect);
  camera.Aspect(aspect);
  // Converts hundredths of a millimetre to device pixels: 10000 units on a device 1920 pixels and
  // 480 mm wide give 400. A device that reports no millimetres gives 0 instead of a division by
  // zero.
  const auto pixels = [](long long himetric, int devicePixels, int millimetres) {
    return millimetres > 0 ? static_cast<int>(himetric * devicePixels / (millimetres * 100LL)) : 0;
  };
  const CRect rect(0, 0, pixels(size.cx, reference.GetDeviceCaps(HORZRES), reference.GetDeviceCaps(HORZSIZE)),
                   pixels(size.cy, reference.GetDeviceCaps(VERTRES), reference.GetDeviceCaps(VERTSIZE)));
  if (!DrawToMeta(&meta, rect, camera)) {
    // `meta` is discarded: nothing replaces the file.
    Tell(std::string("The metafile ") + path + " was not written: the picture could not be drawn.");
    return FALSE;
  }
  HENHMETAFILE picture = meta.CloseEnhanced();
  if (!picture) {
    Tell(std::string("The metafile was not written: ") + plat::LastMetafileError());
    return FALSE;
  }
  // This frees only the handle; the metafile on disk stays.
  DeleteEnhMetaFile(picture);
  return TRUE;
}

BOOL CTarnView::Save3DMetaToFile(const char* path) {
  CTarnRenderEnv* env = RenderEnv();
  CTarnOleServerDoc* doc = OleDoc();
  if (!path || !env || !doc) return FALSE;  // only the OLE server document records T3D
  const CTarnCamera oleCamera = *env->OleCamera();
  CTarnGrid oleGrid;
  oleGrid = *env->OleGrid();
  env->OleCamera(cameraCurrent_, FALSE, nullptr);
  env->OleGrid(grid_, FALSE, nullptr);
  BOOL written = FALSE;
  // An exception must not leave the view's camera and grid in the document's environment, so they
  // are put back before it travels on.
  try {
    written = doc->ArchiveT3d(path, this);
  } catch (...) {
    env->RestoreOleCamera(oleCamera);
    env->OleGrid(oleGrid, FALSE, nullptr);
    throw;
  }
  // The OLE camera and grid lent to the recording are put back as they were.
  env->RestoreOleCamera(oleCamera);
  env->OleGrid(oleGrid, FALSE, nullptr);
  return written;
}
