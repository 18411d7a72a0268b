// tarnview's pictures: the headless window of a view, its picture copied into
// a screen-compatible bitmap, and the bitmap and PNG file writers.
#include "picture.h"

#include <strings.h>
#include <vector>

#include "plat/afx.h"
#include "plat/headless.h"
#include "png_image.h"
#include "tarn/config.h"
#include "tarn/document.h"
#include "tarn/rendenv.h"
#include "tarn/view.h"

namespace tarnview {

namespace {

// The bitmap's pixels read as device-independent bits of `bitCount`, bottom-up.
bool ReadBits(HBITMAP bitmap, const BITMAP& bm, WORD bitCount, std::vector<BYTE>& bits, BITMAPINFOHEADER& header) {
  header = BITMAPINFOHEADER{};
  header.biSize = sizeof header;
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 =
  // 16 bytes, one more than the pixels need.
  const DWORD stride = static_cast<DWORD>((bm.bmWidth * bitCount + 31) / 32 * 4);
  header.biSizeImage = stride * static_cast<DWORD>(bm.bmHeight);
  bits.assign(header.biSizeImage, 0);
  // GetDIBits gets its own copy of the header, so the caller's keeps the values set here. The
  // positive height in it asks for bottom-up rows.
  BITMAPINFO info{};
  info.bmiHeader = header;
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A partial read counts as a failure, since the missing rows would stay zero.
  return rows == bm.bmHeight;
}

// The bit count of a bitmap file for a bitmap of n bits per pixel.
WORD FileBitCount(int n) {
  // Rounds up to the next depth a bitmap file can have, so 15 bits become 16; anything above 24
  // becomes 32.
  if (n <= 1) return 1;
  if (n <= 4) return 4;
  if (n <= 8) return 8;
  if (n <= 16) return 16;
  if (n <= 24) return 24;
  return 32;
}

bool WriteBmp(CFile& out, HBITMAP bitmap, const BITMAP& bm, std::string& problem) {
  const WORD bitCount = FileBitCount(bm.bmPlanes * bm.bmBitsPixel);
  // Depths below 32 bits other than 24 need a colour table or channel layout, and only the two
  // headers and the rows are written here.
  if (bitCount < 24) {
    problem = "a bitmap of fewer than 24 bits per pixel is not written";
    return false;
  }
  std::vector<BYTE> bits;
  BITMAPINFOHEADER info;
  if (!ReadBits(bitmap, bm, bitCount, bits, info)) {
    problem = "the bitmap's pixels could not be read";
    return false;
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, at 14 + 40 = 54 bytes. A 640 x 480 picture of 32
  // bits has 1228800 bytes of rows, so bfSize is 1228854.
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  // Little-endian on this platform, as the format wants.
  out.Write(&file, sizeof file);
  out.Write(&info, sizeof info);
  out.Write(bits.data(), static_cast<UINT>(bits.size()));
  return true;
}

// Reads 24 bits whatever the bitmap's own depth, so one conversion loop serves every screen format
// and no alpha reaches the encoder.
bool WritePng(CFile& out, HBITMAP bitmap, const BITMAP& bm, std::string& problem) {
  std::vector<BYTE> bits;
  BITMAPINFOHEADER info;
  if (!ReadBits(bitmap, bm, 24, bits, info)) {
    problem = "the bitmap's pixels could not be read";
    return false;
  }
  // Bottom-up blue-green-red rows to top-down red-green-blue.
  const size_t stride = static_cast<size_t>((bm.bmWidth * 24 + 31) / 32 * 4);
  // The encoder's rows are packed without padding, unlike the source rows, so the two pointers are
  // worked out anew for each row from different strides.
  std::vector<BYTE> rgb(static_cast<size_t>(bm.bmWidth) * 3 * static_cast<size_t>(bm.bmHeight));
  for (int y = 0; y < bm.bmHeight; ++y) {
    // The last row in memory is the top of the picture: with 480 rows, y = 0 reads row 479.
    const BYTE* src = bits.data() + stride * static_cast<size_t>(bm.bmHeight - 1 - y);
    BYTE* dst = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) * 3;
    for (int x = 0; x < bm.bmWidth; ++x, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  std::vector<BYTE> encoded;
  if (!EncodePng(rgb.data(), bm.bmWidth, bm.bmHeight, encoded, problem)) return false;
  out.Write(encoded.data(), static_cast<UINT>(encoded.size()));
  return true;
}

}  // namespace

bool IsPngName(const std::string& path) {
  // The length test keeps the pointer from starting before the name when it is shorter than the
  // extension.
  return path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
}

// Gives BareView the runtime class through which a frame can create it, as RenderModel does by
// passing RUNTIME_CLASS(BareView).
IMPLEMENT_DYNCREATE(BareView, CTarnView)

void UsePictureScreen() { plat::headless::SetScreen({1440, 1080, 508, 381, 32}); }

PictureWindow::PictureWindow(CTarnDoc& document, const CRuntimeClass* viewClass, const PictureSize& size)
    : size_(size) {
  // The document is the caller's: it outlives its view.
  document.m_bAutoDelete = FALSE;
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = &document;
  auto* frame = new CFrameWnd;
  // A frame whose view refuses its creation deletes itself with its window.
  if (!frame->Create(nullptr, "tarnview", WS_OVERLAPPEDWINDOW, CRect(0, 0, size.width, size.height), nullptr,
                     &context)) {
    problem_ = "no OpenGL window device could be made (is the registry file of the build in TARN_REGISTRY?)";
    return;
  }
  // Stored only after Create has succeeded, so the destructor never touches a frame that has
  // already deleted itself.
  frame_ = frame;
  frame->InitialUpdateFrame(&document, FALSE);
  // The cast yields null when the frame has no active view or one of another class; View() is then
  // null and Capture reports problem_.
  view_ = dynamic_cast<CTarnView*>(frame->GetActiveView());
  if (!view_) problem_ = "the view could not be made";
}

PictureWindow::~PictureWindow() {
  // Destroying the window also frees the frame object, which deletes itself at the end of its
  // window's life; a delete here would free it twice.
  if (frame_) frame_->DestroyWindow();
}

HBITMAP PictureWindow::Capture(std::string& problem) const {
  if (!view_) {
    problem = problem_;
    return nullptr;
  }
  // The view has to be painted before the copy, which takes whatever its window holds at that
  // moment.
  view_->RefreshView(TRUE);
  HDC window = GetDC(view_->m_hWnd);
  HDC memory = window ? CreateCompatibleDC(window) : nullptr;
  // Made compatible with the window rather than the memory context, which starts out with a
  // monochrome bitmap selected and would give a monochrome copy.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(window, size_.width, size_.height) : nullptr;
  bool copied = false;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    copied = BitBlt(memory, 0, 0, size_.width, size_.height, window, 0, 0, SRCCOPY) != FALSE;
    // The bitmap must leave the context before that is deleted, and because GetDIBits and a later
    // SelectObject need it selected nowhere else.
    SelectObject(memory, previous);
  }
  if (memory) DeleteDC(memory);
  if (window) ReleaseDC(view_->m_hWnd, window);
  if (!copied) {
    if (bitmap) DeleteObject(bitmap);
    problem = "the view's picture could not be copied";
    return nullptr;
  }
  return bitmap;
}

void DrawViewFrame(IRenderDevX* device, CTarnView& view) {
  CTarnRenderEnv* env = view.RenderEnv();
  CTarnDoc* document = view.TarnDoc();
  if (!env || !document) return;
  device->Options(view.RendererType());
  DWORD update = 0;
  // A refused update is left without EndUpdate. Once it has begun, EndUpdate runs even if
  // BeginDraw fails, and each End call gets back the value its Begin call filled in.
  if (device->BeginUpdate(&update, 1, 1, 0) != S_OK) return;
  device->Clear(view.Background());
  device->Camera(view.CameraCurrent(), view.AxisMap());
  DWORD draw = 0;
  if (device->BeginDraw(&draw) == S_OK) {
    const CTarnMaterial* object = env->LocalMaterial(CTarnRenderEnv::kObjectMaterial);
    device->SetMaterial(object);
    view.OnDrawInterface(device);
    // Set again because the interface drawing may have changed the material, and the document
    // should start from the default one. The reference is released only after this last use.
    device->SetMaterial(object);
    if (object) object->TarnRelease();
    document->OnDraw(device, &view);
    device->EndDraw(draw);
  }
  device->EndUpdate(update);
}

PictureKind PictureKindOf(const std::string& path) {
  // Only the extension decides, so a name without one, or with an unknown one, becomes a bitmap
  // file.
  if (IsPngName(path)) return PictureKind::png;
  if (path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".emf") == 0) return PictureKind::emf;
  return PictureKind::bmp;
}

bool WritePicture(HBITMAP bitmap, PictureKind kind, CFile& out, std::string& problem) {
  BITMAP bm{};
  // The writers take their size and depth from this description, so it is filled in before the
  // kind is looked at.
  if (!GetObject(bitmap, sizeof bm, &bm)) {
    problem = "the bitmap could not be described";
    return false;
  }
  switch (kind) {
    case PictureKind::png: return WritePng(out, bitmap, bm, problem);
    case PictureKind::emf: return WriteEmf(out, bitmap, bm, problem);
    default: return WriteBmp(out, bitmap, bm, problem);
  }
}

}  // namespace tarnview
