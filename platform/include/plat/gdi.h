// GDI: device contexts over pixel surfaces, bitmaps, palettes and the block
// transfers between them.
//
// A device context (HDC) draws into one surface: a window's client surface
// (GetDC; on the headless backend an off-screen buffer of the client size), a
// memory DC's selected bitmap (CreateCompatibleDC + SelectObject), a
// printer-like page (plat::CreatePrinterDC), or nothing (the screen DC of the
// desktop window, which only answers questions). Surfaces keep 24 or 32 bits
// per pixel, rows top-down, blue-green-red(-unused) as device-dependent
// bitmaps do; GetDIBits converts to device-independent rows.
//
// Coordinates given to a DC are logical; its mapping mode, window origin and
// extent and viewport origin and extent turn them into device pixels
// (device = (logical - window origin) * viewport extent / window extent +
// viewport origin). The fixed modes take their extents from the device's size
// in pixels and millimetres, with y growing upwards.
//
// CDC wraps an output DC (m_hDC) and an attribute DC (m_hAttribDC, the one its
// questions and mapping mode are read from); usually both are the same.
#pragma once

#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/object.h"
#include "plat/rect.h"
#include "plat/types.h"
#include "plat/uidefs.h"

class CWnd;

// ---------------------------------------------------------------------------
// Handles and records

struct HDC__;
using HDC = HDC__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
// Any GDI object (a bitmap, a palette, a pen or a brush).
using HGDIOBJ = void*;
using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// What GetObject tells of a bitmap.
struct PLAT_API BITMAP {
  LONG bmType;        // 0
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes per row, rows padded to 16 bits
  WORD bmPlanes;      // 1
  WORD bmBitsPixel;   // 1 (the stock bitmap of a memory DC), 24 or 32
  LPVOID bmBits;      // nullptr: the bits are reached through GetDIBits
};

struct PLAT_API RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// The 40-byte header of device-independent bits.
struct PLAT_API BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The header followed by its colour table (of biClrUsed entries, or
// 2^biBitCount when that is 0 and the count is below 24).
struct PLAT_API BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// The 14-byte header of a bitmap file ("BM").
#pragma pack(push, 2)
struct PLAT_API BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct PLAT_API PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// A logical palette: its entries follow the header (allocated as one block of
// offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY) bytes).
struct PLAT_API LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

// ---------------------------------------------------------------------------
// Constants (standard values)

constexpr UINT BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// GetDeviceCaps indices.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;   // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;    // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
// TECHNOLOGY values.
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
// RASTERCAPS bits.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_STRETCHBLT = 0x0800;

// GetObjectType / GetCurrentObject kinds.
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_MEMDC = 10;
constexpr UINT OBJ_BITMAP = 7;

// ---------------------------------------------------------------------------
// Device contexts

// The window's client-area DC (nullptr for a destroyed window). The desktop
// window (or nullptr) gives the screen DC, which has no surface.
PLAT_API HDC GetDC(HWND window);
PLAT_API int ReleaseDC(HWND window, HDC dc);
PLAT_API HWND GetDesktopWindow();
PLAT_API HWND WindowFromDC(HDC dc);
// A memory DC with the device of `dc` (the screen when nullptr) and the
// one-pixel monochrome stock bitmap selected.
PLAT_API HDC CreateCompatibleDC(HDC dc);
// Deletes a memory or printer DC (the objects selected into it stay alive).
PLAT_API BOOL DeleteDC(HDC dc);
// Selects a bitmap (memory DCs only; a bitmap is selected into one DC at a
// time), a palette, a pen or a brush (any DC, any number of DCs); returns the
// previous object of that kind, nullptr on failure.
PLAT_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PLAT_API HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// The size of the first `count` bytes of UTF-8 text in the DC's font. The
// font of every DC is the platform's fixed-pitch system font: each character
// (not byte) advances kSystemFontWidth pixels, a line is kSystemFontHeight
// high. FALSE for a DC that is not valid or a negative count.
constexpr int kSystemFontWidth = 8;
constexpr int kSystemFontHeight = 16;
PLAT_API BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size);
PLAT_API int GetDeviceCaps(HDC dc, int index);
PLAT_API UINT GetObjectType(HGDIOBJ object);

// Mapping modes. The Set functions return the previous value (0 / FALSE on
// failure); extents are ignored outside the isotropic and anisotropic modes.
PLAT_API int SetMapMode(HDC dc, int mode);
PLAT_API int GetMapMode(HDC dc);
PLAT_API BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
PLAT_API BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
PLAT_API BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
PLAT_API BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
PLAT_API BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
PLAT_API BOOL GetWindowExtEx(HDC dc, SIZE* extent);
PLAT_API BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
PLAT_API BOOL GetViewportExtEx(HDC dc, SIZE* extent);
PLAT_API BOOL LPtoDP(HDC dc, LPPOINT points, int count);
PLAT_API BOOL DPtoLP(HDC dc, LPPOINT points, int count);

// ---------------------------------------------------------------------------
// Bitmaps

// A bitmap of the DC's colour depth (its selected bitmap's for a memory DC),
// contents black; nullptr for a size that is not positive or too large.
PLAT_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap of 1 plane of 24 or 32 bits, from top-down rows padded to 16 bits
// (or black when `bits` is nullptr).
PLAT_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Deletes a bitmap, palette, pen or brush; FALSE for a stock object or one
// still selected.
PLAT_API BOOL DeleteObject(HGDIOBJ object);
// A bitmap's BITMAP record, a palette's entry count (a WORD); the bytes
// written, 0 on failure. With `buffer` null: the bytes that would be written.
PLAT_API int GetObject(HGDIOBJ object, int size, LPVOID buffer);
// Reads rows [start, start + lines) of the bitmap (counted from the bottom
// for a bottom-up header) as device-independent bits of the header's bit
// count (24 or 32). With `bits` null the header is completed instead
// (a zero bit count takes the bitmap's). Returns the rows read (TRUE for the
// header), 0 on failure.
PLAT_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

// ---------------------------------------------------------------------------
// Transfers and pixels

// SRCCOPY, BLACKNESS or WHITENESS; other operations fail. Rectangles are in
// each DC's logical coordinates and are placed upright in device pixels (the
// source's top row at the top of the destination, whichever way a mapping
// mode turns y); StretchBlt mirrors where the logical destination and source
// extents differ in sign. Pixels outside either surface are left alone.
PLAT_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
PLAT_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);
PLAT_API COLORREF GetPixel(HDC dc, int x, int y);
PLAT_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

// ---------------------------------------------------------------------------
// Pens, brushes and drawing
//
// Lines and rectangles are drawn with the DC's pen and brush through its
// binary raster operation (SetROP2), which combines the pen's (or brush's)
// colour P with the pixel D bit by bit: R2_COPYPEN gives P, R2_XORPEN P ^ D,
// R2_NOTXORPEN ~(P ^ D) (drawing the same figure twice restores the pixels),
// and so on through all sixteen. Every pixel of one figure is combined once.
// A new DC holds BLACK_PEN, WHITE_BRUSH and R2_COPYPEN. Coordinates are
// logical and go through the DC's mapping.

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// GetStockObject indices.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

// Binary raster operations.
constexpr int R2_BLACK = 1;        // 0
constexpr int R2_NOTMERGEPEN = 2;  // ~(P | D)
constexpr int R2_MASKNOTPEN = 3;   // ~P & D
constexpr int R2_NOTCOPYPEN = 4;   // ~P
constexpr int R2_MASKPENNOT = 5;   // P & ~D
constexpr int R2_NOT = 6;          // ~D
constexpr int R2_XORPEN = 7;       // P ^ D
constexpr int R2_NOTMASKPEN = 8;   // ~(P & D)
constexpr int R2_MASKPEN = 9;      // P & D
constexpr int R2_NOTXORPEN = 10;   // ~(P ^ D)
constexpr int R2_NOP = 11;         // D
constexpr int R2_MERGENOTPEN = 12; // ~P | D
constexpr int R2_COPYPEN = 13;     // P
constexpr int R2_MERGEPENNOT = 14; // P | ~D
constexpr int R2_MERGEPEN = 15;    // P | D
constexpr int R2_WHITE = 16;       // 1

// A pen of style PS_SOLID or PS_NULL and width 0 or 1 (both one pixel);
// nullptr for any other style or width.
PLAT_API HPEN CreatePen(int style, int width, COLORREF colour);
PLAT_API HBRUSH CreateSolidBrush(COLORREF colour);
// One of the stock pens and brushes above (never deleted); nullptr for
// another index.
PLAT_API HGDIOBJ GetStockObject(int index);
// Sets the raster operation (R2_BLACK..R2_WHITE) and returns the previous
// one; 0, and nothing changed, for another value or a DC that is not valid.
PLAT_API int SetROP2(HDC dc, int mode);
PLAT_API int GetROP2(HDC dc);
// Moves the current position (the start of the next LineTo).
PLAT_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// A line with the pen from the current position to (x, y), that end point
// excluded; the current position becomes (x, y). FALSE for a DC that has no
// pixels (the screen DC).
PLAT_API BOOL LineTo(HDC dc, int x, int y);
// The rectangle of the device pixels from (left, top) to (right, bottom),
// the right and bottom edges excluded (the corners are taken in either
// order): its border with the pen, the inside of the border (all of it with
// the null pen) with the brush; an empty rectangle draws nothing. FALSE for a
// DC that has no pixels.
PLAT_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------
// Palettes

PLAT_API HPALETTE CreatePalette(const LOGPALETTE* palette);
PLAT_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The entries of the DC's palette mapped into the system palette.
PLAT_API UINT RealizePalette(HDC dc);
PLAT_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

namespace plat {
// A printer-like DC for printing and tests: a white page of the given size in
// pixels at `dpi` dots per inch, 24 bits, TECHNOLOGY DT_RASPRINTER. Deleted
// with DeleteDC.
PLAT_API HDC CreatePrinterDC(int widthPixels, int heightPixels, int dpi);
}  // namespace plat

// ---------------------------------------------------------------------------
// Class wrappers

class PLAT_API CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)

 public:
  CGdiObject() = default;
  // Deletes the object it holds.
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
};

class CDC;

class PLAT_API CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  // FALSE for a style or width that CreatePen refuses (or a pen already held).
  BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
};

class PLAT_API CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
};

class PLAT_API CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
};

class PLAT_API CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)

 public:
  BOOL CreatePalette(const LOGPALETTE* palette);
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
  }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }  // NOLINT
};

class PLAT_API CDC : public CObject {
  DECLARE_DYNAMIC(CDC)

 public:
  CDC() = default;
  // Deletes the DC it holds (a DC from CreateCompatibleDC or Attach).
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;        // where output goes
  HDC m_hAttribDC = nullptr;  // what questions and the mapping mode are read from
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT

  // Both DCs become `dc`.
  BOOL Attach(HDC dc);
  HDC Detach();
  void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
  void SetOutputDC(HDC dc) { m_hDC = dc; }
  void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  void ReleaseOutputDC() { m_hDC = nullptr; }

  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }
  // Mapping: the setters change both DCs, the getters read the attribute DC.
  int SetMapMode(int mode);
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  CPoint SetWindowOrg(int x, int y);
  CSize SetWindowExt(int x, int y);
  CPoint SetViewportOrg(int x, int y);
  CSize SetViewportExt(int x, int y);
  CSize GetWindowExt() const;
  CSize GetViewportExt() const;
  void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
  void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }

  // Selection returns the previous object's handle.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  HGDIOBJ SelectObject(CBitmap* bitmap) { return ::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr); }
  HGDIOBJ SelectObject(CPen* pen) { return ::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr); }
  HGDIOBJ SelectObject(CBrush* brush) { return ::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr); }
  // Selects a stock pen or brush (GetStockObject).
  HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
  // The raster operation of lines and rectangles: set on both DCs, read from the output DC.
  int SetROP2(int mode);
  int GetROP2() const { return ::GetROP2(m_hDC); }
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  BOOL Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
  BOOL Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }
  HPALETTE SelectPalette(CPalette* palette, BOOL forceBackground);
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }

  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                  int heightSrc, DWORD rop);
  // The size of a line of text in the DC's font (logical units of MM_TEXT:
  // pixels); (0, 0) for a DC that is not valid.
  CSize GetTextExtent(LPCSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }

 protected:
  bool owned_ = false;  // DeleteDC frees m_hDC
};

// The client-area DC of a window for the object's lifetime.
class PLAT_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

  HWND m_hWnd = nullptr;
};
