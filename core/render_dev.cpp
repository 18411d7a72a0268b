// The render device factory: a new device of a kind's configured class,
// created through COM.
#include "tarn/config.h"

#include "plat/app.h"
#include "plat/com.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "plat/wnd.h"
#include "tarn/renddevx.h"
#include "tarn/resource.h"

IRenderDevX* CTarnConfig::RenderDev(int kind, int report) const {
  ASSERT(kind >= 0 && kind < kDeviceKinds);
  if (kind < 0 || kind >= kDeviceKinds) return nullptr;
  IRenderDevX* device = nullptr;
  HRESULT status = CoCreateInstance(deviceClasses_[kind], nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                    IID_IRenderDevX, reinterpret_cast<LPVOID*>(&device));
  if (status >= 0 && device) return device;
  // A server that claims success without an object has failed all the same.
  if (status >= 0) status = E_NOINTERFACE;
  ReportOleError(status);
  if (report) {
    AfxMessageBox(IDS_TARN_NO_WINDOW_DEVICE, MB_OK);
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
  }
  return nullptr;
}
