// CTarnView printing: the picture drawn through a device-context device of
// its own, without the interface drawing.
#include "tarn/view.h"

#include "plat/msgbox.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "view_doc.h"

// Draws the document once into the caller's device context through a renderer obtained for this
// call. The steps nest: attach, options and viewport first, then an update bracket around clear
// and camera, and inside it a draw bracket around the document's OnDraw. A bracket is closed only
// if it opened, with the key it handed out, and every path that obtained the device releases it.
void CTarnView::OnPrint(CDC* dc, CPrintInfo*) {
  IRenderDevX* device = TarnConfig ? TarnConfig->RenderDev(CTarnConfig::dcDevice, 0) : nullptr;
  if (!device) {
    AfxMessageBox("Cannot get a CDC renderer");
    return;
  }
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW | RDX_ATTACH_DC;
  attach.kind = RDX_KIND_DC;
  attach.window = this;
  attach.dc = dc;
  if (FAILED(device->Attach(&attach))) {
    AfxMessageBox("Error attaching renderer to print window");
    device->Release();
    return;
  }
  device->Options(rendererType_);
  const RECT viewport{0, 0, clientSize_.cx, clientSize_.cy};
  device->Viewport(&viewport);
  CTarnRenderEnv* env = RenderEnv();
  DWORD update = 0;
  if (env && SUCCEEDED(device->BeginUpdate(&update, 1, 1, 0))) {
    device->Clear(Background());
    device->Camera(&cameraCurrent_, env->AxisMap());
    DWORD draw = 0;
    if (SUCCEEDED(device->BeginDraw(&draw))) {
      WithDocument([&](auto& doc) { doc.OnDraw(device, this); });
      device->EndDraw(draw);
    }
    device->EndUpdate(update);
  }
  device->Release();
}
