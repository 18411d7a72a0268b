// The view's copies to the clipboard: the bitmap, the enhanced metafile that
// carries one raster image at the export resolution, and the 3D metafile
// with the "Embed Source" and "Object Descriptor" data.
#include "tarn/view.h"

#include <string>

#include "plat/app.h"
#include "plat/clipboard.h"
#include "plat/com.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/registry.h"
#include "plat/storage.h"
#include "plat/text.h"
#include "tarn/config.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"
#include "view_doc.h"

// {FA5AA9F0-4D93-11CE-B3AE-F4DCDBAE2A33}: the viewer application's document class.
const CLSID CTarnView::kT3dClassId = {0xFA5AA9F0, 0x4D93, 0x11CE, {0xB3, 0xAE, 0xF4, 0xDC, 0xDB, 0xAE, 0x2A, 0x33}};

namespace {

// Shows one of the clipboard's messages (OK only).
void Tell(UINT id) { AfxMessageBox(id, MB_OK); }

// Hands a handle to the clipboard; the messages of a refusal are shown.
// True when the clipboard owns the data now.
bool HandOver(HWND owner, UINT format, HANDLE data) {
  if (!OpenClipboard(owner)) {
    Tell(IDS_TARN_CLIPBOARD_OPEN);
    return false;
  }
  // SetClipboardData takes ownership only when it succeeds. After a refusal the caller still owns
  // the handle and has to free it, which is why the result is returned.
  const bool handed = SetClipboardData(format, data) != nullptr;
  if (!handed) Tell(IDS_TARN_CLIPBOARD_COPY);
  CloseClipboard();
  return handed;
}

// The extent of `himetric` on the device, in its pixels.
int DevicePixels(long long himetric, int pixels, int millimetres) {
  // HIMETRIC counts hundredths of a millimetre, hence the factor 100. With 10160 units on a device
  // 1920 pixels and 508 mm wide, 10160 * 1920 / 50800 gives 384 pixels. The product is formed in
  // 64 bits, and a device that reports no physical size yields 0 instead of a division by zero.
  return millimetres > 0 ? static_cast<int>(himetric * pixels / (millimetres * 100LL)) : 0;
}

}  // namespace

void CTarnView::CopyBitmapToClipboard() {
  CClientDC dc(this);
  CBitmap bitmap;
  const CSize client = clientSize_;
  // The tests run in order, since the bitmap needs the device context and the drawing needs the
  // bitmap. A failure at any step ends in the same message.
  if (!dc.m_hDC || !bitmap.CreateCompatibleBitmap(&dc, client.cx, client.cy) ||
      !DrawToBitmap(&dc, bitmap, CRect(0, 0, client.cx, client.cy), cameraCurrent_, ScreenPixelsPerPoint)) {
    Tell(IDS_TARN_DRAW_BITMAP);
    return;
  }
  // Detach keeps the CBitmap destructor from deleting a bitmap the clipboard now owns. When the
  // hand-over is refused, the destructor still frees it.
  if (HandOver(m_hWnd, CF_BITMAP, bitmap.m_hObject)) bitmap.Detach();
}

void CTarnView::CopyMetaToClipboard() {
  CTarnRenderEnv* env = RenderEnv();
  if (!env || !TarnConfig) return;
  CClientDC reference(this);
  const CSize size = *env->OleSize();
  CMetaFileDC meta;
  const CRect frame(0, 0, size.cx, size.cy);
  // The frame is given in HIMETRIC, the unit CreateEnhanced expects, so the OLE size goes in
  // without conversion.
  if (!reference.m_hDC || !meta.CreateEnhanced(&reference, nullptr, &frame, "TARN metafile")) {
    Tell(IDS_TARN_WRITE_METAFILE);
    return;
  }
  // A copy is reshaped to the picture's proportions, so the camera on screen stays as it is.
  CTarnCamera camera = cameraCurrent_;
  const float aspect = static_cast<float>(size.cy) / static_cast<float>(size.cx);
  // Height is width times aspect. A width of 8 at aspect 0.5 shows a height of 4; for a square
  // picture the width becomes 8 * 0.5 / 1 = 4 and the height stays 4. This has to run before the
  // new aspect is stored, because it reads the old one.
  if (HoldsHeight()) camera.Width(camera.Width() * camera.Aspect() / aspect);
  camera.Aspect(aspect);

  const int dpi = TarnConfig->Dpi();
  // The size in dots at the export resolution: 10160 HIMETRIC at 100 dpi is 100 * 10160 / 2540 =
  // 400. The product is 64-bit so that large sizes do not overflow.
  const int w = static_cast<int>(static_cast<long long>(dpi) * size.cx / 2540);
  const int h = static_cast<int>(static_cast<long long>(dpi) * size.cy / 2540);
  // The anisotropic mode comes first because the fixed mapping modes ignore extent calls. The
  // window of w by h raster dots is then stretched over the frame's size in reference device
  // pixels, so the resolution changes the detail and not the size of the picture.
  meta.SetMapMode(MM_ANISOTROPIC);
  meta.SetViewportOrg(0, 0);
  meta.SetViewportExt(DevicePixels(size.cx, reference.GetDeviceCaps(HORZRES), reference.GetDeviceCaps(HORZSIZE)),
                      DevicePixels(size.cy, reference.GetDeviceCaps(VERTRES), reference.GetDeviceCaps(VERTSIZE)));
  meta.SetWindowOrg(0, 0);
  meta.SetWindowExt(w, h);

  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(&reference, w, h) ||
      !DrawToBitmap(&meta, bitmap, CRect(0, 0, w, h), camera, static_cast<float>(dpi) / 72.0f)) {
    Tell(IDS_TARN_DRAW_BITMAP);
    return;  // the metafile is discarded with `meta`
  }
  {
    // The inner scope ends the memory context before the metafile is closed. The old object is
    // selected back first, so the bitmap is no longer in use when its destructor deletes it.
    CDC memory;
    memory.CreateCompatibleDC(&meta);
    HGDIOBJ old = memory.SelectObject(&bitmap);
    meta.BitBlt(0, 0, w, h, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  }
  HENHMETAFILE picture = meta.CloseEnhanced();
  if (!picture) {
    Tell(IDS_TARN_WRITE_METAFILE);
    return;
  }
  // CloseEnhanced leaves the handle with this method, so a refused metafile must be deleted here.
  if (!HandOver(m_hWnd, CF_ENHMETAFILE, picture)) DeleteEnhMetaFile(picture);
}

void CTarnView::Copy3DMetaToClipboard() {
  auto* source = new COleDataSource;
  try {
    STGMEDIUM medium;
    // A zero result means there is no picture to offer, and the clipboard is left alone. OLE
    // failures arrive as exceptions and go through the handler below, which releases the data
    // source and passes them on.
    if (!EmbedSourceData(&medium)) {
      source->InternalRelease();
      return;
    }
    source->CacheData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embed Source")), &medium);
    DWORD status = 0;
    COleServerItem* item = OleDoc() ? OleDoc()->GetEmbeddedItem() : nullptr;
    // The status flags are optional: if the server item cannot supply them, the descriptor is
    // still written, with 0.
    if (item && FAILED(item->GetMiscStatus(DVASPECT_CONTENT, &status))) status = 0;
    STGMEDIUM descriptor;
    ObjectDescriptorData(&descriptor, DVASPECT_CONTENT, status);
    source->CacheData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Object Descriptor")), &descriptor);
    if (item) item->AddOtherClipboardData(source);
  } catch (...) {
    source->InternalRelease();
    throw;
  }
  if (!source->SetClipboard()) {
    source->InternalRelease();
    Tell(IDS_TARN_CLIPBOARD_OPEN);
  }
}

// Builds a compound file in memory and has the document write its picture into the "Contents"
// stream. Returns 1 with the storage in the medium, 0 when nothing was drawn, and throws on OLE or
// stream errors; the medium is filled only on success.
int CTarnView::EmbedSourceData(STGMEDIUM* medium) {
  CTarnRenderEnv* env = RenderEnv();
  if (!medium || !env) return 0;
  ILockBytes* lockBytes = nullptr;
  if (const HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes); FAILED(hr)) AfxThrowOleException(hr);
  IStorage* storage = nullptr;
  HRESULT hr = StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
  // The storage holds its own reference to the byte array, so this one is dropped before the
  // result is tested, which covers both outcomes.
  lockBytes->Release();
  if (FAILED(hr)) AfxThrowOleException(hr);
  if (FAILED(hr = WriteClassStg(storage, kT3dClassId))) {
    storage->Release();
    AfxThrowOleException(hr);
  }
  // Copies are needed because the environment's own camera and grid are overwritten with the
  // view's while the picture is written.
  const CTarnCamera oleCamera = *env->OleCamera();
  CTarnGrid oleGrid;
  oleGrid = *env->OleGrid();
  BOOL drawn = FALSE;
  try {
    COleStreamFile file;
    CFileException error;
    if (!file.CreateStream(storage, "Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error))
      throw error;
    CArchive ar(&file, CArchive::store, 512);
    env->OleCamera(cameraCurrent_, FALSE, nullptr);
    env->OleGrid(grid_, FALSE, nullptr);
    const CRect rect(0, 0, env->OleSize()->cx, env->OleSize()->cy);
    WithDocument([&](auto& doc) { drawn = doc.DrawToT3d(&ar, &rect, &cameraCurrent_, rendererType_); });
    // The OLE camera and grid lent to the picture are put back as they were.
    env->RestoreOleCamera(oleCamera);
    env->OleGrid(oleGrid, FALSE, nullptr);
    // The order matters: closing the archive flushes its buffer into the stream, and the stream is
    // closed before the storage is committed.
    ar.Close();
    file.Close();
    storage->Commit(STGC_ONLYIFCURRENT);
  } catch (...) {
    // The failure may have come before or after the lending. Restoring from the copies is right in
    // both cases, since it merely writes the same values again if nothing had changed.
    env->RestoreOleCamera(oleCamera);
    env->OleGrid(oleGrid, FALSE, nullptr);
    storage->Release();
    throw;
  }
  if (!drawn) {
    storage->Release();
    return 0;
  }
  *medium = STGMEDIUM{};
  medium->tymed = TYMED_ISTORAGE;
  // The storage's reference passes to the medium, so whoever releases the medium releases the
  // storage.
  medium->pstg = storage;
  return 1;
}

void CTarnView::ObjectDescriptorData(STGMEDIUM* medium, DWORD aspect, DWORD status) {
  if (!medium) return;
  CTarnRenderEnv* env = RenderEnv();
  const CSize size = env ? *env->OleSize() : CSize(0, 0);
  // The full user type name: the class's entry in the registry.
  char key[256];
  std::snprintf(key, sizeof key, "CLSID\\%s", static_cast<LPCSTR>(plat::GuidToString(kT3dClassId)));
  CString typeName;
  plat::RegQueryValue(key, typeName);
  // The source reads as the application name, followed by a colon and the path once the document
  // has one. The null test is needed because a std::string cannot be built from a null pointer.
  std::string source = AfxGetAppName() ? AfxGetAppName() : "";
  if (CDocument* doc = GetDocument(); doc && !doc->GetPathName().IsEmpty())
    source += std::string(": ") + static_cast<LPCSTR>(doc->GetPathName());
  HGLOBAL block = plat::MakeObjectDescriptor(kT3dClassId, aspect, size, {0, 0}, status,
                                             plat::Utf8ToWide(static_cast<LPCSTR>(typeName)),
                                             plat::Utf8ToWide(source));
  if (!block) AfxThrowMemoryException();
  *medium = STGMEDIUM{};
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
}
