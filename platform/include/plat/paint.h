// Painting: a window's invalid region (kept as one rectangle), the paint
// bracket of a WM_PAINT handler (BeginPaint, EndPaint, CPaintDC) and the
// erase-background message it sends.
//
// InvalidateRect adds to the region and tells the backend; UpdateWindow sends
// WM_PAINT at once when there is a region; BeginPaint hands out the window's
// client DC, sends WM_ERASEBKGND when an erase was asked for, and validates
// the window; EndPaint releases the DC (which presents the new pixels). A
// WM_PAINT that no handler takes validates the window.
#pragma once

#include "plat/export.h"
#include "plat/gdi.h"
#include "plat/msgmap.h"
#include "plat/wnd.h"

struct PLAT_API PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // the background still needs erasing (WM_ERASEBKGND returned FALSE)
  RECT rcPaint{0, 0, 0, 0};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The window's client DC for painting; null for a window that is not live.
PLAT_API HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
PLAT_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// The DC of a WM_PAINT handler, between BeginPaint and EndPaint.
class PLAT_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  HWND m_hWnd = nullptr;
  PAINTSTRUCT m_ps;
};

namespace plat {
// A CDC that wraps a DC it does not own, for handlers given a DC handle.
class PLAT_API BorrowedDC : public CDC {
 public:
  explicit BorrowedDC(HDC dc) {
    m_hDC = dc;
    m_hAttribDC = dc;
  }
  ~BorrowedDC() override {
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
  BorrowedDC(const BorrowedDC&) = delete;
  BorrowedDC& operator=(const BorrowedDC&) = delete;
};
}  // namespace plat

#define ON_WM_ERASEBKGND()                                                     \
  {WM_ERASEBKGND, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                    \
     ::plat::BorrowedDC dc_(reinterpret_cast<HDC>(wp_));                       \
     return TARN_MSG_SELF->OnEraseBkgnd(&dc_);                                 \
   }},
