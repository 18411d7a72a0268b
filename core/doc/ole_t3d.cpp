// CTarnOleServerDoc's T3D stream: one picture recorded through the
// recording device, then the environment between its markers; and the T3D
// file, written whole or not at all.
#include "tarn/ole_srvr.h"

#include <string>

#include "../file_out.h"
#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/view.h"

// Records the document's picture as T3D data and puts that data in a file. ArchiveT3d hands
// tarn::ReplaceFile a callback that opens a storing archive and calls DrawToT3d, which attaches
// the recording device to the archive, draws through OnDraw and then serializes the environment.
// The order is part of the format: releasing the device writes its last record, so the release
// must come before the kEnvStart marker. Exceptions release the device or abort the archive, then
// travel on to ReplaceFile, which turns a CException into the reason shown to the user.
BOOL CTarnOleServerDoc::DrawToT3d(CArchive* ar, const CRect* rect, const CTarnCamera* camera,
                                  DWORD rendererType) const {
  CTarnRenderEnv* env = m_pRenderEnv;
  if (!ar || !rect || !camera || !env) return FALSE;
  IRenderDevX* device = TarnConfig ? TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0) : nullptr;
  if (!device) {
    AfxMessageBox("Cannot get a 3D-archive renderer", MB_OK);
    return FALSE;
  }
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV;
  attach.kind = RDX_KIND_ARCHIVE;
  attach.archive = ar;
  attach.env = env;
  if (FAILED(device->Attach(&attach))) {
    AfxMessageBox("Error attaching metafile", MB_OK);
    device->Release();
    return FALSE;
  }
  try {
    device->Options(rendererType);
    const RECT viewport = *rect;
    device->Viewport(&viewport);
    DWORD update = 0;
    if (FAILED(device->BeginUpdate(&update, 1, 1, 0))) {
      device->Release();
      return FALSE;
    }
    device->Clear(env->Background());
    device->Camera(camera, env->AxisMap());
    DWORD draw = 0;
    if (SUCCEEDED(device->BeginDraw(&draw))) {
      const CTarnMaterial* material = env->LocalMaterial(CTarnRenderEnv::kObjectMaterial);
      device->SetMaterial(material);
      // LocalMaterial's result may be null; when it is not, this method gives it back once
      // SetMaterial has had it.
      if (material) material->TarnRelease();
      OnDraw(device, nullptr);
      device->EndDraw(draw);
    }
    device->EndUpdate(update);
  } catch (...) {
    device->Release();
    throw;
  }
  device->Release();  // writes the detach record
  *ar << CSaveTable(kEnvStart, 0, nullptr);
  env->Serialize(*ar);
  *ar << CSaveTable(kEnvEnd, 0, nullptr);
  return TRUE;
}

BOOL CTarnOleServerDoc::ArchiveT3d(const char* path, CTarnView* view) const {
  ASSERT(path != nullptr && view != nullptr);
  if (!path || !view) return FALSE;
  // The environment's OLE size becomes the viewport below, so with no environment or no size there
  // is nothing to record and no file is touched.
  const CSize* size = m_pRenderEnv ? m_pRenderEnv->OleSize() : nullptr;
  if (!size) return FALSE;
  std::string error;
  const bool written = tarn::ReplaceFile(
      path,
      [&](CFile& file, std::string& reason) {
        CArchive ar(&file, CArchive::store, 512);
        const CRect rect(0, 0, size->cx, size->cy);
        try {
          if (!DrawToT3d(&ar, &rect, view->CameraCurrent(), view->RendererType())) {
            reason = "the picture could not be recorded";
            // Aborting drops what is still buffered; otherwise the archive's destructor would try
            // to flush it into a file that is being given up.
            ar.Abort();
            return false;
          }
          // Closing flushes the last buffer inside the try, so a failed final write also counts as
          // a failed export.
          ar.Close();
        } catch (...) {
          ar.Abort();
          throw;
        }
        return true;
      },
      &error);
  if (!written) {
    const std::string message = std::string("The T3D file ") + path + " was not written: " + error + ".";
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}
