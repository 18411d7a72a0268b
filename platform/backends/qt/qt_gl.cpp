// OpenGL in windows of the GUI backend: each window's drawable is a context
// of the display's OpenGL (compatibility profile) rendering into a frame
// buffer object of the window's client size in device pixels; a swap (or the
// end of single-buffered drawing) copies the frame into the window's client
// surface, which the window's widget shows. Without the display's OpenGL
// (or with TARN_GL=osmesa) there is no drawable and the binding renders with
// OSMesa instead.
#include "backends/qt/qt_backend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <cstdlib>
#include <cstring>

#include "gdi/gdi_impl.h"
#include "plat/debug.h"
#include "ui/window_impl.h"

namespace plat::gui {
namespace {

class QtWindowGL final : public WindowGL {
 public:
  QtWindowGL(HWND window, std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface)
      : window_(window), context_(std::move(context)), surface_(std::move(surface)) {}

  ~QtWindowGL() override {
    if (context_->makeCurrent(surface_.get())) {
      fbo_.reset();
      context_->doneCurrent();
    }
  }

  bool MakeCurrent() override {
    if (!IsLive(window_) || !context_->makeCurrent(surface_.get())) return false;
    const QSize size(std::max(1, window_->rect.Width()), std::max(1, window_->rect.Height()));
    if (!fbo_ || fbo_->size() != size) {
      fbo_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
      if (!fbo_->isValid()) {
        fbo_.reset();
        context_->doneCurrent();
        return false;
      }
    }
    fbo_->bind();
    drawn_ = true;
    return true;
  }

  void DoneCurrent() override {
    if (drawn_) Present();
    context_->doneCurrent();
  }

  void SwapBuffers() override { Present(); }

 private:
  // The frame into the window's client surface, then on screen.
  void Present() {
    drawn_ = false;
    if (!fbo_ || QOpenGLContext::currentContext() != context_.get()) return;
    context_->functions()->glFinish();
    const QImage frame = fbo_->toImage(true).convertToFormat(QImage::Format_RGB32);
    fbo_->bind();
    std::shared_ptr<Surface> surface = WindowSurface(window_);
    if (!surface || surface->width != frame.width() || surface->height != frame.height()) return;
    const int bpp = surface->BytesPerPixel();
    for (int y = 0; y < surface->height; ++y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
      BYTE* dst = surface->Row(y);
      for (int x = 0; x < surface->width; ++x, dst += bpp) {
        dst[0] = static_cast<BYTE>(src[x]);
        dst[1] = static_cast<BYTE>(src[x] >> 8);
        dst[2] = static_cast<BYTE>(src[x] >> 16);
        if (bpp == 4) dst[3] = 0;
      }
    }
    if (QtBackend* backend = Instance()) backend->SurfacePresented(window_);
  }

  HWND window_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  bool drawn_ = false;
};

bool OffScreenAsked() {
  const char* choice = std::getenv("TARN_GL");
  return choice && std::strcmp(choice, "osmesa") == 0;
}

}  // namespace

std::unique_ptr<WindowGL> QtBackend::CreateWindowGL(HWND window, int depthBits, int stencilBits) {
  if (!IsLive(window) || OffScreenAsked()) return nullptr;
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(depthBits);
  format.setStencilBufferSize(stencilBits);
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(format);
  if (QOpenGLContext* shared = QOpenGLContext::globalShareContext()) context->setShareContext(shared);
  if (!context->create()) {
    TRACE("gui: the display offers no OpenGL; the window draws off screen\n");
    return nullptr;
  }
  auto surface = std::make_unique<QOffscreenSurface>();
  surface->setFormat(context->format());
  surface->create();
  if (!surface->isValid()) return nullptr;
  return std::make_unique<QtWindowGL>(window, std::move(context), std::move(surface));
}

}  // namespace plat::gui
