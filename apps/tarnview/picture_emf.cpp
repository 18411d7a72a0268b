// tarnview's enhanced metafile pictures: the picture as one raster image at
// the configured resolution, as the view's metafile export lays it out.
#include "picture.h"

#include <vector>

#include "plat/metafile.h"
#include "tarn/config.h"

namespace tarnview {

bool WriteEmf(CFile& out, HBITMAP bitmap, const BITMAP& bm, std::string& problem) {
  // Without a configuration the picture is laid out at 100 dots per inch.
  const int dpi = TarnConfig ? TarnConfig->Dpi() : 100;
  HDC screen = GetDC(nullptr);
  const int hres = GetDeviceCaps(screen, HORZRES);
  const int vres = GetDeviceCaps(screen, VERTRES);
  const int hsize = GetDeviceCaps(screen, HORZSIZE);
  const int vsize = GetDeviceCaps(screen, VERTSIZE);
  // The picture's size in hundredths of a millimetre at the resolution.
  const RECT frame{0, 0, static_cast<LONG>(bm.bmWidth * 2540LL / dpi), static_cast<LONG>(bm.bmHeight * 2540LL / dpi)};
  HDC meta = CreateEnhMetaFile(screen, nullptr, &frame, "TARN metafile");
  ReleaseDC(nullptr, screen);
  if (!meta || hsize <= 0 || vsize <= 0) {
    // A metafile context is ended by closing it, which yields the handle that can then be deleted.
    // The size test guards the divisions below.
    if (meta) DeleteEnhMetaFile(CloseEnhMetaFile(meta));
    problem = "the metafile could not be started";
    return false;
  }
  // The extents set below take effect only in a mapping mode that lets them be chosen, so the mode
  // comes first.
  SetMapMode(meta, MM_ANISOTROPIC);
  SetViewportOrgEx(meta, 0, 0, nullptr);
  // Converts the frame to reference device pixels. At 100 dpi, 640 pixels are 16256 hundredths of
  // a millimetre; on a screen of 1440 pixels over 508 mm that is 16256 * 1440 / 50800, cut to 460.
  SetViewportExtEx(meta, static_cast<int>(frame.right * static_cast<long long>(hres) / (hsize * 100LL)),
                   static_cast<int>(frame.bottom * static_cast<long long>(vres) / (vsize * 100LL)), nullptr);
  SetWindowOrgEx(meta, 0, 0, nullptr);
  // One logical unit is one bitmap pixel, so the copy below uses pixel sizes and the mapping
  // scales it to the frame.
  SetWindowExtEx(meta, bm.bmWidth, bm.bmHeight, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  const BOOL copied = BitBlt(meta, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  // Closed before the copy's result is checked, so that the context is freed on either path.
  HENHMETAFILE picture = CloseEnhMetaFile(meta);
  if (!copied || !picture) {
    if (picture) DeleteEnhMetaFile(picture);
    problem = "the metafile could not be made";
    return false;
  }
  // The first call, without a buffer, only returns the size needed; the second fills the bytes.
  std::vector<BYTE> bytes(GetEnhMetaFileBits(picture, 0, nullptr));
  GetEnhMetaFileBits(picture, static_cast<UINT>(bytes.size()), bytes.data());
  DeleteEnhMetaFile(picture);
  out.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  return true;
}

}  // namespace tarnview
