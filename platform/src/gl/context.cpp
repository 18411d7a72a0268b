// Rendering contexts over OSMesa. A single-buffered context on a 32-bit
// bitmap or page renders straight into the surface's memory: OpenGL's picture
// reaches the surface's rows when the rendering is finished (glFlush,
// glFinish), with no copy of ours. Any other context renders into a buffer of
// its own, top-down, 32 bits a pixel, loaded from the surface when the
// context is made current and written back to it (at the surface's depth)
// when the surface is read, when the context is released and at SwapBuffers.
// Windows always take their own buffer: their surface is reallocated when
// the window changes size. A context made for a window that the backend
// shows with the display's OpenGL draws through the backend's drawable
// instead.
#include "plat/wgl.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "gdi/gdi_impl.h"
#include "gl/gl_impl.h"
#include "plat/backend.h"
#include "plat/debug.h"
#include "plat/wnd.h"

struct HGLRC__ {
  OSMesaContext osmesa = nullptr;
  std::unique_ptr<plat::WindowGL> display;  // the display's OpenGL, for a shown window
  HWND window = nullptr;                    // the window of `display`
  int format = 0;
  bool doubleBuffered = false;
  std::vector<BYTE> buffer;  // width x height x 4, top-down; empty when rendering in place
  bool inPlace = false;      // rendering into the surface's own memory
  int width = 0;
  int height = 0;
  HDC dc = nullptr;                         // while current
  std::shared_ptr<plat::Surface> surface;   // while current
};

namespace plat::gl {
namespace {

std::unordered_set<HGLRC>& LiveContexts() {
  static std::unordered_set<HGLRC> contexts;
  return contexts;
}

thread_local HGLRC t_current = nullptr;

bool IsLiveContext(HGLRC context) { return context && LiveContexts().count(context); }

// The surface into the buffer, so that a picture left undrawn stores back
// unchanged.
void LoadBuffer(HGLRC c) {
  const Surface& s = *c->surface;
  const size_t rowBytes = static_cast<size_t>(s.width) * 4;
  for (int y = 0; y < s.height; ++y) {
    const BYTE* src = s.Row(y);
    BYTE* dst = c->buffer.data() + static_cast<size_t>(y) * rowBytes;
    if (s.bitsPixel == 32) {
      std::memcpy(dst, src, rowBytes);
      continue;
    }
    for (int x = 0; x < s.width; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 0xFF;
    }
  }
}

// The buffer back into the surface, after the rendering has finished.
void StoreBuffer(HGLRC c) {
  glFinish();
  if (c->inPlace) return;  // OpenGL wrote the surface's rows itself
  Surface& s = *c->surface;
  if (s.width != c->width || s.height != c->height) return;  // resized meanwhile: a new bind follows
  const size_t rowBytes = static_cast<size_t>(s.width) * 4;
  for (int y = 0; y < s.height; ++y) {
    const BYTE* src = c->buffer.data() + static_cast<size_t>(y) * rowBytes;
    BYTE* dst = s.Row(y);
    if (s.bitsPixel == 32) {
      std::memcpy(dst, src, rowBytes);
      continue;
    }
    for (int x = 0; x < s.width; ++x, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
}

// Whether the context can render straight into the surface: one buffer (the
// surface is the picture), 32 bits a pixel as OpenGL writes them, and a
// surface that keeps its memory for as long as the context is bound to it.
bool RendersInPlace(HDC dc, HGLRC c, const Surface& surface) {
  return !c->doubleBuffered && surface.bitsPixel == 32 && dc->kind != HDC__::Kind::window &&
         surface.stride == surface.width * 4;
}

void FlushSurface(Surface* /*surface*/, void* data) {
  auto* c = static_cast<HGLRC>(data);
  if (c == t_current) StoreBuffer(c);
}

// Releases the current context: its picture goes to the surface (single
// buffering) and OpenGL has no current context.
void ReleaseCurrent() {
  HGLRC c = t_current;
  if (!c) return;
  if (c->display) {
    glFinish();
    c->display->DoneCurrent();
    c->dc = nullptr;
    t_current = nullptr;
    return;
  }
  if (!c->doubleBuffered) StoreBuffer(c);
  else glFinish();
  if (c->surface && c->surface->flushData == c) {
    c->surface->flush = nullptr;
    c->surface->flushData = nullptr;
  }
  c->surface.reset();
  c->dc = nullptr;
  t_current = nullptr;
  OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
}

bool BindDisplay(HDC dc, HGLRC c) {
  if (dc->window != c->window || !c->display->MakeCurrent()) return false;
  c->dc = dc;
  t_current = c;
  return true;
}

bool Bind(HDC dc, HGLRC c) {
  if (c->display) return BindDisplay(dc, c);
  auto surface = SharedDCSurface(dc);
  if (!surface || surface->bitsPixel == 1) return false;
  c->inPlace = RendersInPlace(dc, c, *surface);
  BYTE* pixels = nullptr;
  if (c->inPlace) {
    c->buffer = std::vector<BYTE>();
    pixels = surface->bits.data();
  } else {
    try {
      c->buffer.resize(static_cast<size_t>(surface->width) * static_cast<size_t>(surface->height) * 4);
    } catch (const std::bad_alloc&) {
      return false;
    }
    pixels = c->buffer.data();
  }
  c->width = surface->width;
  c->height = surface->height;
  c->surface = surface;
  c->dc = dc;
  if (!c->inPlace) LoadBuffer(c);
  if (!OSMesaMakeCurrent(c->osmesa, pixels, GL_UNSIGNED_BYTE, c->width, c->height)) {
    c->surface.reset();
    c->dc = nullptr;
    return false;
  }
  // Rows top-down, as the surface holds them.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  OSMesaPixelStore(OSMESA_ROW_LENGTH, c->width);
  if (!c->doubleBuffered) {
    surface->flush = FlushSurface;
    surface->flushData = c;
  }
  t_current = c;
  return true;
}

}  // namespace
}  // namespace plat::gl

using plat::gl::t_current;

HGLRC wglCreateContext(HDC dc) {
  const int format = GetPixelFormat(dc);
  const PIXELFORMATDESCRIPTOR* d = plat::gl::Descriptor(format);
  if (!d) return nullptr;
  if (dc->kind == HDC__::Kind::window && IsWindow(dc->window)) {
    if (auto display = plat::GetBackend().CreateWindowGL(dc->window, d->cDepthBits, d->cStencilBits)) {
      auto* c = new HGLRC__;
      c->display = std::move(display);
      c->window = dc->window;
      c->format = format;
      c->doubleBuffered = (d->dwFlags & PFD_DOUBLEBUFFER) != 0;
      plat::gl::LiveContexts().insert(c);
      return c;
    }
  }
  OSMesaContext osmesa = OSMesaCreateContextExt(OSMESA_BGRA, d->cDepthBits, d->cStencilBits, 0, nullptr);
  if (!osmesa) {
    TRACE("wglCreateContext: OSMesa could not create a context\n");
    return nullptr;
  }
  auto* c = new HGLRC__;
  c->osmesa = osmesa;
  c->format = format;
  c->doubleBuffered = (d->dwFlags & PFD_DOUBLEBUFFER) != 0;
  plat::gl::LiveContexts().insert(c);
  return c;
}

BOOL wglDeleteContext(HGLRC context) {
  if (!plat::gl::IsLiveContext(context)) return FALSE;
  if (context == t_current) plat::gl::ReleaseCurrent();
  plat::gl::LiveContexts().erase(context);
  if (context->osmesa) OSMesaDestroyContext(context->osmesa);
  delete context;
  return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  if (!context) {
    plat::gl::ReleaseCurrent();
    return TRUE;
  }
  if (!plat::gl::IsLiveContext(context) || !plat::IsLiveDC(dc) || GetPixelFormat(dc) != context->format) {
    plat::gl::ReleaseCurrent();
    return FALSE;
  }
  plat::gl::ReleaseCurrent();
  return plat::gl::Bind(dc, context) ? TRUE : FALSE;
}

HGLRC wglGetCurrentContext() { return t_current; }

HDC wglGetCurrentDC() { return t_current ? t_current->dc : nullptr; }

BOOL SwapBuffers(HDC dc) {
  if (!plat::IsLiveDC(dc) || GetPixelFormat(dc) == 0) return FALSE;
  HGLRC c = t_current;
  if (c && c->display && c->dc && c->window == dc->window) {
    c->display->SwapBuffers();
    return TRUE;
  }
  if (c && c->surface && c->surface == plat::SharedDCSurface(dc)) {
    plat::gl::StoreBuffer(c);
    if (dc->window) plat::GetBackend().SurfacePresented(dc->window);
  }
  return TRUE;
}
