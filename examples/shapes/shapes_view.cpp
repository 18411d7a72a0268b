// The example's view: its camera and the frame it draws.
#include "shapes_view.h"

#include "plat/afx.h"
#include "shapes_doc.h"
#include "tarn/config.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"

ShapesView::ShapesView(ShapesDoc& doc, int width, int height) : doc_(doc), width_(width), height_(height) {
  camera_.Name(L"example view");
  camera_.CamType(0x00000040);  // perspective, looking at the target
  camera_.Target(CPoint3f(0.1f, 0.0f, -0.7f));
  camera_.Plan(CAngle(2, 30.0f));
  camera_.Elevation(CAngle(2, 28.0f));
  camera_.EyeDistance(9.0f);
  camera_.Width(6.5f);
  camera_.Aspect(static_cast<float>(height) / static_cast<float>(width));
  camera_.Hither(-6.0f);
  camera_.Yon(12.0f);
}

HBITMAP ShapesView::DrawPicture(std::string& problem) {
  IRenderDevX* device = TarnConfig ? TarnConfig->RenderDev(CTarnConfig::bitmapDevice, 0) : nullptr;
  if (!device) {
    problem = "no OpenGL bitmap device could be created (is a registry file installed?)";
    return nullptr;
  }
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width_, height_);
  ReleaseDC(nullptr, screen);
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
  attach.kind = RDX_KIND_BITMAP;
  attach.bitmap = bitmap;
  if (!bitmap || device->Attach(&attach) != S_OK) {
    problem = bitmap ? "the OpenGL device could not be attached to the bitmap" : "the bitmap could not be made";
    device->Release();
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  const RECT viewport{0, 0, width_, height_};
  device->Viewport(&viewport);
  OnDraw(device);
  device->Release();  // detaches: the bitmap is free again
  return bitmap;
}

void ShapesView::OnDraw(IRenderDevX* d) {
  CTarnRenderEnv& env = doc_.Env();
  d->Options(CTarnRenderEnv::kDefaultRendererType);
  DWORD update = 0;
  if (d->BeginUpdate(&update, 1, 1, 0) != S_OK) return;
  const CRGBf background(0.12f, 0.14f, 0.2f);
  d->Clear(&background);
  d->Camera(&camera_, env.AxisMap());
  DWORD draw = 0;
  if (d->BeginDraw(&draw) == S_OK) {
    const CTarnMaterial* object = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    d->SetMaterial(object);
    TarnConfig->DrawGrid(d, &env, camera_, doc_.Floor());
    d->SetMaterial(object);
    object->TarnRelease();
    doc_.OnDraw(d);
    d->EndDraw(draw);
  }
  d->EndUpdate(update);
}
