// The OpenGL binding of device contexts: pixel formats, rendering contexts
// and buffer swaps. The OpenGL calls themselves are the machine's OpenGL
// (<GL/gl.h>, Mesa, compatibility profile); a context made current here
// renders, off-screen, into the surface of the DC it was made current with: a
// memory DC's selected bitmap, a printer-like page, or a window's client
// surface. Single-buffered formats show their pixels in the surface as soon
// as the surface is read through GDI (GetDIBits, BitBlt, GetPixel) and when
// the context is released; double-buffered ones when SwapBuffers is called.
//
// Pixel formats are numbered from 1. Every DC offers the same list; which of
// them a DC can take depends on it: a window DC takes the formats that draw
// to windows, a memory DC those that draw to bitmaps and whose colour bits
// equal its bitmap's (24 or 32). ChoosePixelFormat gives the best format the
// DC can take, 0 when none. A window keeps its format for life; a memory DC
// for its own.
//
// Defined in the platform's OpenGL library (Tarn::plat_gl, which links OSMesa).
#pragma once

#include "plat/export.h"
#include "plat/gdi.h"
#include "plat/types.h"

struct HGLRC__;
using HGLRC = HGLRC__*;

struct PLAT_GL_API PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
using LPPIXELFORMATDESCRIPTOR = PIXELFORMATDESCRIPTOR*;

// dwFlags (standard values).
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
constexpr DWORD PFD_NEED_SYSTEM_PALETTE = 0x00000100;
// iPixelType, iLayerType.
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;
constexpr BYTE PFD_MAIN_PLANE = 0;

// The best format of the DC for the request (1-based), 0 when the DC can take none.
PLAT_GL_API int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Sets the DC's format: FALSE when the DC cannot take it, or when a window
// already has another one.
PLAT_GL_API BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
// The DC's format, 0 when none is set.
PLAT_GL_API int GetPixelFormat(HDC dc);
// Fills `descriptor` (when given and `size` is enough) with format `format`;
// returns the number of formats, 0 for a format out of range.
PLAT_GL_API int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);

// A rendering context for the DC's pixel format; nullptr when the DC has none
// or OpenGL cannot make one.
PLAT_GL_API HGLRC wglCreateContext(HDC dc);
// Deletes a context (released first when it is current).
PLAT_GL_API BOOL wglDeleteContext(HGLRC context);
// Makes the context current with the DC (their formats must match), or, with
// a null context, releases the current one. FALSE on failure, the previous
// context then being released.
PLAT_GL_API BOOL wglMakeCurrent(HDC dc, HGLRC context);
PLAT_GL_API HGLRC wglGetCurrentContext();
PLAT_GL_API HDC wglGetCurrentDC();
// Shows the back buffer of a double-buffered format in the DC's surface.
PLAT_GL_API BOOL SwapBuffers(HDC dc);
