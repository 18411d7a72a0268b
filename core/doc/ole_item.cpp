// CTarnOleServerItem: the extent of the embedded picture and its
// presentation, drawn with the OLE camera and grid into the container's DC
// through a device-context render device.
#include "tarn/ole_srvr.h"

#include "plat/debug.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/resource.h"

// Presents the document to an OLE container. Its records go through the document's own Serialize,
// and its content extent is read from and written to the environment's OLE size. OnDraw nests its
// steps: attach the device, begin the update, begin the draw, then end each in reverse and release
// the device.
IMPLEMENT_DYNAMIC(CTarnOleServerItem, COleServerItem)

CTarnOleServerItem::CTarnOleServerItem(CTarnOleServerDoc* doc) : COleServerItem(doc, TRUE) {
  if (doc) doc->SaveCurAsOleCam(1);
}

CTarnOleServerDoc* CTarnOleServerItem::GetDocument() const {
  auto* doc = dynamic_cast<CTarnOleServerDoc*>(COleServerItem::GetDocument());
  ASSERT(doc != nullptr);
  return doc;
}

void CTarnOleServerItem::Serialize(CArchive& ar) {
  // A linked item's data stays in its source document, so only an embedded item carries the
  // records.
  if (IsLinkedItem()) return;
  if (CTarnOleServerDoc* doc = GetDocument()) doc->Serialize(ar);
}

BOOL CTarnOleServerItem::OnGetExtent(DVASPECT aspect, CSize& size) {
  if (aspect != DVASPECT_CONTENT) return COleServerItem::OnGetExtent(aspect, size);
  CTarnOleServerDoc* doc = GetDocument();
  if (!doc || !doc->RE()) return FALSE;
  size = *doc->RE()->OleSize();
  return TRUE;
}

BOOL CTarnOleServerItem::OnSetExtent(DVASPECT aspect, const CSize& size) {
  if (aspect != DVASPECT_CONTENT) return COleServerItem::OnSetExtent(aspect, size);
  CTarnOleServerDoc* doc = GetDocument();
  // A container's extent that no picture can have is refused here.
  if (!doc || !doc->RE() || size.cx <= 0 || size.cy <= 0) return FALSE;
  return doc->RE()->OleSize(size, TRUE, nullptr);
}

BOOL CTarnOleServerItem::OnDraw(CDC* dc, CSize&) {
  CTarnOleServerDoc* doc = GetDocument();
  CTarnRenderEnv* env = doc ? doc->RE() : nullptr;
  if (!dc || !env) return FALSE;
  // The OLE size at the zoom factor.
  CSize num{1, 1};
  CSize den{1, 1};
  doc->GetZoomFactor(&num, &den);
  // Multiplying before dividing keeps the fraction: 10000 at zoom 1/2 gives 5000, whereas 1/2
  // alone would be 0 in integers.
  const long long w = static_cast<long long>(env->OleSize()->cx) * num.cx / den.cx;
  const long long h = static_cast<long long>(env->OleSize()->cy) * num.cy / den.cy;
  // The DC's size in hundredths of a millimetre and in pixels.
  const long long widthHm = dc->GetDeviceCaps(HORZSIZE) * 100LL;
  const long long heightHm = dc->GetDeviceCaps(VERTSIZE) * 100LL;
  const int widthPx = dc->GetDeviceCaps(HORZRES);
  const int heightPx = dc->GetDeviceCaps(VERTRES);
  // These values become divisors below: the DC's size in the scale and pixel extent, w and h
  // through the aspect.
  if (widthHm <= 0 || heightHm <= 0 || w <= 0 || h <= 0) return FALSE;

  IRenderDevX* device = TarnConfig ? TarnConfig->RenderDev(CTarnConfig::dcDevice, 0) : nullptr;
  if (!device) {
    AfxMessageBox(IDS_TARN_NO_DC_DEVICE, MB_OK, IDS_TARN_NO_DC_DEVICE);
    return FALSE;
  }
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_DC | RDX_ATTACH_SCALE;
  attach.kind = RDX_KIND_DC;
  attach.dc = dc;
  // One scale serves both axes: 1920 by 1080 pixels on 48000 by 27000 units gives 3000 * 35.28 /
  // 75000, about 1.41.
  attach.scale = static_cast<float>((heightPx + widthPx) * 35.28 / static_cast<double>(widthHm + heightHm));
  if (FAILED(device->Attach(&attach))) {
    AfxMessageBox(IDS_TARN_DEVICE_SETUP, MB_OK, IDS_TARN_DEVICE_SETUP);
    device->Release();
    return FALSE;
  }
  device->Options(env->RendererType());
  // A width of 5000 on a DC 48000 units and 1920 pixels wide becomes 200 pixels.
  const CRect pixels(0, 0, static_cast<int>(w * widthPx / widthHm), static_cast<int>(h * heightPx / heightHm));
  dc->SetWindowOrg(0, 0);
  dc->SetWindowExt(pixels.Width(), pixels.Height());
  const RECT viewport = pixels;
  device->Viewport(&viewport);
  DWORD update = 0;
  if (SUCCEEDED(device->BeginUpdate(&update, 1, 1, 0))) {
    device->Clear(env->Background());
    CTarnCamera camera = *env->OleCamera();
    const float aspect = static_cast<float>(h) / static_cast<float>(w);
    // TarnConfig needs no test here, since without it there would be no device. The height is held
    // by the same rule as in AdoptOleSettings, on a copy that leaves the environment's camera
    // alone.
    if (TarnConfig->CamHoldConstant() == 1) camera.Width(camera.Width() * camera.Aspect() / aspect);
    camera.Aspect(aspect);
    device->Camera(&camera, env->AxisMap());
    DWORD draw = 0;
    if (SUCCEEDED(device->BeginDraw(&draw))) {
      TarnConfig->DrawGrid(device, env, camera, env->OleGrid());
      const CTarnMaterial* material = env->LocalMaterial(CTarnRenderEnv::kObjectMaterial);
      device->SetMaterial(material);
      // The reference from LocalMaterial is given up only after the device has been handed the
      // material.
      if (material) material->TarnRelease();
      // No view takes part in this drawing, so an override of the document's OnDraw must accept a
      // null one.
      doc->OnDraw(device, nullptr);
      device->EndDraw(draw);
    }
    device->EndUpdate(update);
  }
  device->Release();
  return TRUE;
}
