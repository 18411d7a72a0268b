// The OpenGL device's set-up: pixel format and palette, the rendering
// context, the offscreen picture of the device-context kind and its delivery
// by the target's mapping mode, and the viewing transforms from the camera.
#include "gl_dev.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>

#include "plat/msgbox.h"
#include "tgl_res.h"
#include "tarn/camera.h"

namespace tgl {

// ---------------------------------------------------------------------------
// Pixel format, palette, context

bool CGLDev::SetupPixelFormat(HDC dc, HDC reference, bool window) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  // Only a window gets a back buffer; the offscreen bitmap is drawn with a single one.
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (window ? PFD_DOUBLEBUFFER : 0);
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 32;
  pfd.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(dc, &pfd);
  if (format == 0) {
    AfxMessageBox("ChoosePixelFormat failed", MB_OK);
    return false;
  }
  if (!SetPixelFormat(dc, format, &pfd)) {
    AfxMessageBox("SetPixelFormat failed", MB_OK);
    return false;
  }
  // This must come after SetPixelFormat, because SetupPalette asks the DC which format it has.
  SetupPalette(dc, reference);
  return true;
}

void CGLDev::SetupPalette(HDC dc, HDC reference) {
  PIXELFORMATDESCRIPTOR pfd{};
  const int format = GetPixelFormat(dc);
  // The format is read back from the DC since ChoosePixelFormat gives the nearest match, which may
  // differ from the request in whether it needs a palette.
  if (!format || !DescribePixelFormat(dc, format, sizeof pfd, &pfd)) return;
  const std::vector<PALETTEENTRY> entries = PaletteEntries(pfd);
  if (entries.empty()) return;
  // LOGPALETTE declares room for one entry only, so the block is sized by hand: 256 entries take
  // the 4-byte header plus 256 * 4 bytes, 1028 in all.
  std::vector<BYTE> block(offsetof(LOGPALETTE, palPalEntry) + entries.size() * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(entries.size());
  PALETTEENTRY* out = &logical->palPalEntry[0];
  for (size_t i = 0; i < entries.size(); ++i) out[i] = entries[i];
  HPALETTE palette = CreatePalette(logical);
  if (!palette) return;
  for (HDC target : {dc, reference}) {
    if (!target) continue;
    SelectPalette(target, palette, FALSE);
    ::RealizePalette(target);
  }
  // The old palette is deleted only now, after the new one has taken its place in the DCs above; a
  // palette should not be deleted while a DC still has it selected.
  if (palette_) DeleteObject(palette_);
  palette_ = palette;
}

bool CGLDev::CreateContext() {
  context_ = wglCreateContext(dc_);
  if (!context_) {
    AfxMessageBox(res::String(res::IDS_TGL_NO_CONTEXT), MB_OK);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Device-context kind: the picture of one update

HRESULT CGLDev::MakeOffscreen() {
  const int width = viewport_.right - viewport_.left;
  const int height = viewport_.bottom - viewport_.top;
  HDC desktop = GetDC(GetDesktopWindow());
  // The bitmap is made to match the desktop DC, not the new memory DC: a fresh memory DC holds a
  // 1x1 monochrome bitmap, and a match to that would be monochrome too.
  offscreen_ = CreateCompatibleBitmap(desktop, width, height);
  HDC dc = CreateCompatibleDC(desktop);
  ReleaseDC(GetDesktopWindow(), desktop);
  // Either creation may have failed alone, so each handle is tested and freed by itself. dc_ is
  // not yet set here, which is why FreeOffscreen cannot do this.
  if (!offscreen_ || !dc) {
    if (dc) DeleteDC(dc);
    if (offscreen_) DeleteObject(offscreen_);
    offscreen_ = nullptr;
    return ITF_E_NODC;
  }
  // The replaced bitmap is kept because FreeOffscreen must select it back before the DC and our
  // bitmap can go. From here on the members own everything, so the failure paths below just call
  // FreeOffscreen.
  previousBitmap_ = SelectObject(dc, offscreen_);
  dc_ = dc;
  if (!SetupPixelFormat(dc_, nullptr, false)) {
    FreeOffscreen();
    return ITF_E_NODC;
  }
  if (!CreateContext()) {
    FreeOffscreen();
    return ITF_E_NOHGLRC;
  }
  return S_OK;
}

void CGLDev::FreeOffscreen() {
  // Each handle is tested, so a half-built picture can be freed as well, and the members are
  // cleared at the end so that a second call does nothing. The batch is told first, while the
  // context still exists.
  if (context_) {
    batch_.ForgetContext();
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  if (dc_) {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
    // first; bitmap and palette are deleted after the DC that used them.
    SelectObject(dc_, previousBitmap_);
    DeleteDC(dc_);
  }
  if (offscreen_) DeleteObject(offscreen_);
  if (palette_) DeleteObject(palette_);
  context_ = nullptr;
  dc_ = nullptr;
  offscreen_ = nullptr;
  previousBitmap_ = nullptr;
  palette_ = nullptr;
}

void CGLDev::Deliver() {
  if (!targetDC_ || !dc_) return;
  const int width = viewport_.right - viewport_.left;
  const int height = viewport_.bottom - viewport_.top;
  // Without an attribute DC there is no mapping mode to ask for, and the target is treated as
  // plain pixels.
  const int mode = targetDC_->m_hAttribDC ? GetMapMode(targetDC_->m_hAttribDC) : MM_TEXT;
  switch (mode) {
    case MM_TEXT:
      BitBlt(targetDC_->m_hDC, 0, 0, width, height, dc_, 0, 0, SRCCOPY);
      return;
    case MM_LOENGLISH:
      StretchBlt(targetDC_->m_hDC, 0, -height, width, height, dc_, 0, 0, width, height, SRCCOPY);
      return;
    case MM_HIMETRIC: AfxMessageBox("HIMETRIC mapping", MB_OK); return;
    case MM_HIENGLISH: AfxMessageBox("HIENGLISH mapping", MB_OK); return;
    case MM_TWIPS: AfxMessageBox("Twips mapping", MB_OK); return;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // The caller's window extent says what the picture covers (an OLE
      // presentation sets it to the picture's size in pixels): the picture
      // fills the logical rectangle of its own size.
      StretchBlt(targetDC_->m_hDC, 0, 0, width, height, dc_, 0, 0, width, height, SRCCOPY);
      return;
    default: AfxMessageBox("don't know mapping", MB_OK); return;
  }
}

// ---------------------------------------------------------------------------
// Viewing

HRESULT CGLDev::Camera(const CTarnCamera* camera, const CUnitV3f* axisMap) {
  if (const HRESULT hr = NeedUpdateNotDraw(); hr != S_OK) return hr;
  if (!camera) return E_POINTER;
  static const CUnitV3f kIdentityMap[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const CUnitV3f* map = axisMap ? axisMap : kIdentityMap;

  axes_.Identity();
  // The mapped axes become the rows of a row-vector matrix, so a point turns into x*map[0] +
  // y*map[1] + z*map[2]. With the map (0,1,0), (0,0,1), (1,0,0) the point (2,3,5) becomes (5,2,3).
  for (int i = 0; i < 3; ++i) axes_[i] = CPoint4f(map[i].x, map[i].y, map[i].z, 0.0f);
  // Planes and corners are taken through the same map as the view and copied, since later drawing
  // uses them without the camera: DrawLines clips against the planes, DrawGridPlane finds its
  // visible rectangle from the corners.
  const CPlane3f* planes = camera->FrustumPlanes(map, TRUE);
  const CPoint3f* corners = camera->FrustumVerts(map, TRUE);
  for (int i = 0; i < 6; ++i) planes_[i] = planes[i];
  for (int i = 0; i < 8; ++i) corners_[i] = corners[i];

  CPoint3f target;
  axes_.Transform(&target, &camera->Target(), 1);
  CUnitV3f vectors[3];
  axes_.Transform(vectors, camera->Vectors(), 3);
  const CUnitV3f& s = vectors[0];
  const CUnitV3f& u = vectors[1];
  const CUnitV3f& e = vectors[2];
  view_.Identity();
  // The camera's vectors fill the columns, so a point's view coordinates are its dot products with
  // s, u and -e. The third is negated because OpenGL looks down its negative z axis.
  for (int i = 0; i < 3; ++i) {
    view_[i][0] = s[i];
    view_[i][1] = u[i];
    view_[i][2] = -e[i];
  }
  CXfm4x4f toTarget;
  toTarget.Translate(-target.x, -target.y, -target.z);
  view_.Concatenate(toTarget);

  glViewport(viewport_.left, viewport_.top, viewport_.right, viewport_.bottom);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float w = camera->Width();
  const float a = camera->Aspect();
  const float d = camera->EyeDistance();
  const float h = camera->Hither();
  const float y = camera->Yon();
  switch (camera->Projection()) {
    case CTarnCamera::kPerspective: {
      // The width w is measured at the target, at distance d from the eye, while glFrustum wants
      // half extents at the near plane, at d + h. With w = 4, d = 10 and h = -5, k is 0.25 and the
      // near plane runs from -1 to 1 at distance 5, which widens to 4 at distance 10. d + h must
      // be positive or glFrustum refuses the call.
      const float k = ((d + h) * 0.5f) / d;
      glFrustum(-w * k, w * k, -w * a * k, w * a * k, d + h, d + y);
      // Hither and yon count from the target but glFrustum counts from the eye, so the view is
      // moved back by d to agree with the d added above.
      view_.Translate(0.0f, 0.0f, -d);
      break;
    }
    case CTarnCamera::kOrthographic:
      glOrtho(-w / 2, w / 2, -w * a / 2, w * a / 2, h, y);
      break;
    case CTarnCamera::kOblique: {
      // This is an orthographic matrix in OpenGL's column order with a shear: m[8] and m[9] shift
      // x and y in proportion to z. Depth maps as with glOrtho: for h = -5 and y = 15, m[10] is
      // -0.1 and m[14] is -0.5, so z = 5 gives -1 and z = -15 gives 1.
      GLfloat m[16] = {};
      m[0] = 2.0f / w;
      m[5] = 2.0f / (w * a);
      m[8] = -std::tan(camera->SkewY().Get(1)) * m[0];
      m[9] = -std::tan(camera->SkewX().Get(1)) * m[5];
      m[10] = 2.0f / (h - y);
      m[14] = -(y + h) / (y - h);
      m[15] = 1.0f;
      glLoadMatrixf(m);
      break;
    }
    default:
      break;
  }
  // The matrix mode is put back, but view_ is not loaded here; it reaches OpenGL through
  // LoadModelview, which multiplies it with the top frame.
  glMatrixMode(GL_MODELVIEW);
  return S_OK;
}

}  // namespace tgl
