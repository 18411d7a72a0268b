// The class wrappers of GDI: CGdiObject, CPen, CBrush, CBitmap, CPalette, CDC,
// CClientDC.
#include "plat/gdi.h"

#include "plat/wnd.h"

// Wraps GDI handles in objects that own them. Creation calls hand the new handle to Attach, which
// refuses null and a second handle, and the destructors free what is still held unless Detach gave
// it away. CDC carries two handles, m_hDC for output and m_hAttribDC for queries; they are usually
// the same, and setters write to both when they differ. CClientDC borrows its DC from a window and
// gives it back itself.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

// ---- CGdiObject

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach empties the wrapper before the handle is deleted, so a second call, such as the
  // destructor's, finds nothing to free.
  return ::DeleteObject(Detach());
}

// ---- CBitmap

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

// ---- CPalette

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }

int CPalette::GetEntryCount() const {
  WORD count = 0;
  // For a palette, GetObject delivers the entry count as a WORD; a failed call returns 0 and so
  // does this.
  return GetObject(sizeof count, &count) ? count : 0;
}

// ---- CDC

CDC::~CDC() {
  // A handle that did not come through Attach is not deleted here, which is what keeps a window's
  // DC from going to DeleteDC.
  if (owned_) DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return FALSE;
  m_hDC = dc;
  m_hAttribDC = dc;
  owned_ = true;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  owned_ = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach also clears m_hAttribDC and owned_, so neither handle outlives the DC.
  return ::DeleteDC(Detach());
}

int CDC::SetMapMode(int mode) {
  int previous = 0;
  // The output DC is set only when it is a different one. The attribute DC comes last, so its
  // previous mode is the one returned; the origin and extent setters below keep the same order.
  if (m_hDC && m_hDC != m_hAttribDC) previous = ::SetMapMode(m_hDC, mode);
  if (m_hAttribDC) previous = ::SetMapMode(m_hAttribDC, mode);
  return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT previous{0, 0};
  // Setting the same DC twice would make the second call report the new origin as the previous
  // one, hence the comparison.
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowOrgEx(m_hDC, x, y, &previous);
  if (m_hAttribDC) ::SetWindowOrgEx(m_hAttribDC, x, y, &previous);
  return previous;
}

CSize CDC::SetWindowExt(int x, int y) {
  SIZE previous{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowExtEx(m_hDC, x, y, &previous);
  if (m_hAttribDC) ::SetWindowExtEx(m_hAttribDC, x, y, &previous);
  return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT previous{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportOrgEx(m_hDC, x, y, &previous);
  if (m_hAttribDC) ::SetViewportOrgEx(m_hAttribDC, x, y, &previous);
  return previous;
}

CSize CDC::SetViewportExt(int x, int y) {
  SIZE previous{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportExtEx(m_hDC, x, y, &previous);
  if (m_hAttribDC) ::SetViewportExtEx(m_hAttribDC, x, y, &previous);
  return previous;
}

CSize CDC::GetWindowExt() const {
  // Read from the attribute DC, matching the value that SetWindowExt returns.
  SIZE extent{0, 0};
  ::GetWindowExtEx(m_hAttribDC, &extent);
  return extent;
}

CSize CDC::GetViewportExt() const {
  SIZE extent{0, 0};
  ::GetViewportExtEx(m_hAttribDC, &extent);
  return extent;
}

int CDC::SetROP2(int mode) {
  int previous = 0;
  // The order is the reverse of SetMapMode: drawing state is reported from the output DC, so that
  // one goes last.
  if (m_hAttribDC && m_hAttribDC != m_hDC) previous = ::SetROP2(m_hAttribDC, mode);
  if (m_hDC) previous = ::SetROP2(m_hDC, mode);
  return previous;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{0, 0};
  // The attribute DC's old position is dropped; the caller gets the output DC's.
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  if (m_hDC) ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

HPALETTE CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  return ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(palette->m_hObject) : nullptr, forceBackground);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                     int heightSrc, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, widthSrc, heightSrc,
                      rop);
}

// ---- CClientDC

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  // Stored directly instead of through Attach, which would set owned_ and have ~CDC call DeleteDC
  // on a DC that needs ReleaseDC.
  HDC dc = ::GetDC(m_hWnd);
  m_hDC = dc;
  m_hAttribDC = dc;
}

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  // Cleared because ~CDC still runs after this, and must not see a released handle.
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
}
