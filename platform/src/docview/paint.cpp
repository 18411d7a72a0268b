// Painting: the invalid region of a window, UpdateWindow, and the paint
// bracket BeginPaint/EndPaint with CPaintDC.
#include "plat/paint.h"

#include "plat/backend.h"
#include "ui/window_impl.h"

// Records what part of a window needs painting and hands it to the paint handler. InvalidateRect
// gathers areas into one rectangle kept in the window, UpdateWindow sends WM_PAINT if there is
// any, and BeginPaint takes the rectangle and clears it. CPaintDC ties BeginPaint and EndPaint to
// its own lifetime.
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

namespace {

CRect ClientRect(HWND window) { return CRect(0, 0, window->rect.Width(), window->rect.Height()); }

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!plat::IsLive(window)) return FALSE;
  CRect area = rect ? CRect(*rect) : ClientRect(window);
  area.NormalizeRect();
  if (window->invalid) {
    // The union may cover more than was asked: (0,0,10,10) and (90,90,100,100) give (0,0,100,100).
    window->invalidRect.UnionRect(window->invalidRect, area);
  } else {
    window->invalidRect = area;
  }
  window->invalid = true;
  // A later call without erase does not cancel an erase already pending.
  if (erase) window->erasePending = true;
  plat::GetBackend().WindowInvalidated(window);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  if (!plat::IsLive(window)) return FALSE;
  // One rectangle stands for the region: validating part of it keeps it whole
  // unless the part covers it.
  if (rect) {
    CRect inside;
    inside.IntersectRect(window->invalidRect, *rect);
    // With (0,0,100,100) invalid, validating (0,0,100,50) changes nothing; the call still returns
    // TRUE.
    if (!(inside == static_cast<const RECT&>(window->invalidRect))) return TRUE;
  }
  window->invalid = false;
  window->erasePending = false;
  window->invalidRect = CRect();
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  if (!plat::IsLive(window)) return FALSE;
  if (!window->invalid) return TRUE;
  ::SendMessage(window, WM_PAINT);
  // A handler that did not paint leaves nothing to paint again.
  if (plat::IsLive(window)) ::ValidateRect(window, nullptr);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  const bool invalid = plat::IsLive(window) && window->invalid;
  if (rect) *rect = invalid ? window->invalidRect : CRect();
  return invalid ? TRUE : FALSE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (!plat::IsLive(window) || !paint) return nullptr;
  HDC dc = ::GetDC(window);
  if (!dc) return nullptr;
  paint->hdc = dc;
  paint->rcPaint = window->invalid ? window->invalidRect : ClientRect(window);
  // Read, like the rectangle, before ValidateRect clears both.
  const bool erase = window->erasePending;
  ::ValidateRect(window, nullptr);
  paint->fErase = FALSE;
  // fErase stays TRUE only if the handler returned zero, leaving the background to the painter.
  if (erase) paint->fErase = ::SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  return ::ReleaseDC(window, paint->hdc) ? TRUE : FALSE;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  HDC dc = ::BeginPaint(m_hWnd, &m_ps);
  m_hDC = dc;
  m_hAttribDC = dc;
}

CPaintDC::~CPaintDC() {
  if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
  // Cleared so that the base destructor, which runs next, finds no DC to free.
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
}
