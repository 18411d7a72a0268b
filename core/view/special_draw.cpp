// The view's picture drawn once more for an export: through a bitmap device
// into a bitmap, and through a device-context device into a metafile.
#include "tarn/view.h"

#include "plat/msgbox.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "view_doc.h"

namespace {

// One picture on an attached device: the background, the camera, the grid,
// the default material and the document's drawing. 0 when the picture cannot
// be begun; 1 otherwise (also when the drawing part could not begin).
template <class DrawDocument>
int DrawPicture(IRenderDevX* device, CTarnRenderEnv* env, const CTarnView& view, const CRect& rect,
                const CTarnCamera& camera, DrawDocument&& drawDocument) {
  device->Options(view.RendererType());
  const RECT viewport = rect;
  device->Viewport(&viewport);
  DWORD update = 0;
  if (FAILED(device->BeginUpdate(&update, 1, 1, 0))) return 0;
  device->Clear(view.Background());
  device->Camera(&camera, view.AxisMap());
  DWORD draw = 0;
  if (SUCCEEDED(device->BeginDraw(&draw))) {
    TarnConfig->DrawGrid(device, env, camera, view.Grid());
    const CTarnMaterial* material = env->LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    device->SetMaterial(material);
    if (material) material->TarnRelease();
    drawDocument(device);
    device->EndDraw(draw);
  }
  device->EndUpdate(update);
  return 1;
}

}  // namespace

int CTarnView::DrawToBitmap(CDC* dc, HBITMAP bitmap, const CRect& rect, const CTarnCamera& camera,
                            float pixelsPerPoint) {
  CTarnRenderEnv* env = RenderEnv();
  if (!env || !TarnConfig) return 0;
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0);
  if (!device) {
    AfxMessageBox("Cannot get a bitmap renderer", MB_OK);
    return 0;
  }
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_DC | RDX_ATTACH_BITMAP | RDX_ATTACH_SCALE;
  attach.kind = RDX_KIND_BITMAP;
  attach.dc = dc;
  attach.bitmap = bitmap;
  attach.scale = pixelsPerPoint;
  if (FAILED(device->Attach(&attach))) {
    AfxMessageBox("Error attaching bitmap", MB_OK);
    device->Release();
    return 0;
  }
  const int drawn = DrawPicture(device, env, *this, rect, camera, [&](IRenderDevX* d) {
    WithDocument([&](auto& doc) { doc.OnDraw(d, this); });
  });
  device->Release();
  return drawn;
}

int CTarnView::DrawToMeta(CMetaFileDC* dc, const CRect& rect, const CTarnCamera& camera) {
  CTarnRenderEnv* env = RenderEnv();
  if (!env || !TarnConfig) return 0;
  IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::dcDevice, 0);
  if (!device) {
    AfxMessageBox("Cannot get a metafile renderer", MB_OK);
    return 0;
  }
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW | RDX_ATTACH_DC | RDX_ATTACH_SCALE;
  attach.kind = RDX_KIND_DC;
  attach.dc = dc;
  attach.scale = static_cast<float>(TarnConfig->Dpi()) / 72.0f;
  if (FAILED(device->Attach(&attach))) {
    AfxMessageBox("Error attaching metafile", MB_OK);
    device->Release();
    return 0;
  }
  const int drawn = DrawPicture(device, env, *this, rect, camera, [&](IRenderDevX* d) {
    WithDocument([&](auto& doc) { doc.OnDraw(d, nullptr); });
  });
  device->Release();
  return drawn;
}
