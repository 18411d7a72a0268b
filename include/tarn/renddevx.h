// The render device interface, IRenderDevX: the one COM interface through
// which every picture of the system is drawn. A drawing caller asks the
// configuration for a device of a kind (CTarnConfig::RenderDev), attaches it
// to its target, and then runs one update per picture:
//
//   Attach(descriptor); Options(o); Viewport(rect);        // when they change
//   if (IsReady() && BeginUpdate(&update, 1, 1, 0) >= 0) {
//     Clear(background); Camera(camera, axisMap);           // if it changed
//     if (BeginDraw(&draw) >= 0) { ...scene...; EndDraw(draw); }
//     EndUpdate(update);
//   }
//
// The update and draw flags form a small state machine (idle -> update ->
// draw -> update -> idle); an operation called outside the state it needs
// returns the matching ITF_E_ code and changes nothing. BeginUpdate and
// BeginDraw hand out a key that the matching end operation must be given
// back (ITF_E_BADKEY otherwise). Vertex arrays are arrays of pointers, one
// per vertex; every array after the points is optional, and a null array or a
// null entry means that no further values of that kind follow.
//
// Also here: the interface and device class identifiers, the device kinds,
// the attach descriptor, the option bits and the ITF_ result codes.
#pragma once

#include "plat/guid.h"
#include "plat/types.h"
#include "plat/uidefs.h"
#include "plat/unknwn.h"
#include "tarn/export.h"
#include "tarn/geometry.h"

class CArchive;
class CDC;
class CTarnCamera;
class CTarnGrid;
class CTarnLight;
class CTarnMaterial;
class CTarnRenderEnv;
class CWnd;

// {FA5AA9A1-4D93-11CE-B3AE-F4DCDBAE2A33}
extern TARN_API const IID IID_IRenderDevX;
// The two device classes: the OpenGL device {FA5AA9A4-...} (window, device
// context and bitmap kinds) and the recording device {FA5AA9A5-...} (archive
// kind). They are the configuration's built-in defaults.
namespace tarn {
extern TARN_API const GUID kOpenGLDeviceClass;
extern TARN_API const GUID kRecordingDeviceClass;
}  // namespace tarn

// ---- Device kinds: one bit each; the configuration numbers them 0..3 (bit =
// 1 << number).
constexpr WORD RDX_KIND_WINDOW = 0x0001;   // a window (CWnd*)
constexpr WORD RDX_KIND_DC = 0x0002;       // a device context (CDC*): printing, OLE presentation, metafiles
constexpr WORD RDX_KIND_ARCHIVE = 0x0004;  // a storing archive (CArchive*): the T3D stream
constexpr WORD RDX_KIND_BITMAP = 0x0008;   // a GDI bitmap

// ---- Attach descriptor flags: which fields are valid. RDX_ATTACH_VALID is
// required.
constexpr DWORD RDX_ATTACH_VALID = 0x01;
constexpr DWORD RDX_ATTACH_WINDOW = 0x02;
constexpr DWORD RDX_ATTACH_DC = 0x04;
constexpr DWORD RDX_ATTACH_ARCHIVE = 0x08;
constexpr DWORD RDX_ATTACH_BITMAP = 0x10;
constexpr DWORD RDX_ATTACH_SCALE = 0x20;
constexpr DWORD RDX_ATTACH_ENV = 0x40;

// What Attach binds a device to. The view's window device is {0x23, window,
// view}, the print device {0x07, device context, view, printer DC}, the T3D
// export {0x49, archive, archive, environment}.
struct TARN_API RenderDevAttach {
  DWORD flags = 0;
  WORD kind = 0;                // one RDX_KIND_ bit
  CWnd* window = nullptr;       // the target window (window kind)
  CDC* dc = nullptr;            // the target (device-context kind); a reference DC for the bitmap kind
  CArchive* archive = nullptr;  // the storing target archive (archive kind)
  HBITMAP bitmap = nullptr;     // the target bitmap (bitmap kind)
  float scale = 1.0f;           // multiplier of point sizes and line widths
  // The environment whose named materials, lights and grids the caller draws
  // with; lets a recording device write references instead of copies.
  CTarnRenderEnv* env = nullptr;
};

// ---- Option bits (Options, SupportedOptions; the environment's renderer type).
constexpr DWORD RDX_OPT_DEPTH = 0x000001;     // depth buffering: hidden surfaces removed
constexpr DWORD RDX_OPT_SMOOTH = 0x000100;    // the smooth-shading style bits of materials take effect
constexpr DWORD RDX_OPT_LIGHTING = 0x010000;  // the lighting style bits of materials take effect
// The OpenGL device's reference path: every primitive sent at once with
// immediate-mode calls (glBegin, per vertex glColor3f / glNormal3f /
// glVertex3f, glEnd). Without it (the default) the device gathers
// consecutive primitives drawn under the same material, transform, lights and
// face orientation into vertex arrays of its own, reused from frame to frame,
// and draws them with a few array calls when any of that state changes, at
// EndDraw, or every 65536 vertices; the pixels are the same either way. Any
// non-zero value in the top byte requests it; SupportedOptions(0) leaves it
// out.
constexpr DWORD RDX_OPT_IMMEDIATE = 0x01000000;

// ---- Depth limits of a drawing device's stacks, so that what a stream
// pushes cannot take memory without bound. The transform stack holds at most
// RDX_MAX_XFM_DEPTH frames (the scene's own frame and the working frame that
// BeginDraw pushes included), the material stack RDX_MAX_MATERIAL_DEPTH
// entries (the scene's default material included). Beyond them PushXfm,
// PushAxes and PushMaterial return E_OUTOFMEMORY and change nothing. A
// material entry costs the entry alone when it pushes the current material,
// one copy of the material when it pushes another.
constexpr int RDX_MAX_XFM_DEPTH = 4096;
constexpr int RDX_MAX_MATERIAL_DEPTH = 4096;

// ---- Result codes besides S_OK, E_FAIL, E_NOTIMPL and E_OUTOFMEMORY. The
// values jump from ...209 to ...210; the two ITF_S_ codes are successes (the
// call had no effect but is not an error).
constexpr HRESULT ITF_E_WRONGDEV = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT ITF_E_CANNOTLOAD = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT ITF_E_NODC = static_cast<HRESULT>(0x80040202u);
constexpr HRESULT ITF_E_NOHGLRC = static_cast<HRESULT>(0x80040203u);
constexpr HRESULT ITF_E_PIXELFORMAT = static_cast<HRESULT>(0x80040204u);
constexpr HRESULT ITF_E_NOTATTACHED = static_cast<HRESULT>(0x80040205u);
constexpr HRESULT ITF_E_INUPDATE = static_cast<HRESULT>(0x80040206u);
constexpr HRESULT ITF_E_INDRAW = static_cast<HRESULT>(0x80040207u);
constexpr HRESULT ITF_E_BADKEY = static_cast<HRESULT>(0x80040208u);
constexpr HRESULT ITF_E_NOTINUPDATE = static_cast<HRESULT>(0x80040209u);
constexpr HRESULT ITF_E_NOTINDRAW = static_cast<HRESULT>(0x80040210u);
constexpr HRESULT ITF_S_ISBLOCKED = static_cast<HRESULT>(0x00040211u);
constexpr HRESULT ITF_S_ISLOCKED = static_cast<HRESULT>(0x00040212u);
constexpr HRESULT ITF_E_INVALIDSPEC = static_cast<HRESULT>(0x80040213u);

// The interface. After the three of IUnknown its 39 operations come in this
// order; devices answer QueryInterface for IUnknown and IRenderDevX only. The
// comment of each names the state it needs (the code returned outside it).
class TARN_API IRenderDevX : public IUnknown {
 public:
  // The set of RDX_KIND_ bits the device can attach to.
  STDMETHOD_(WORD, DeviceKinds)() PURE;
  // The subset of `requested` option bits the device would honour.
  STDMETHOD_(DWORD, SupportedOptions)(DWORD requested) PURE;
  // Device-specific requests; ITF_E_INVALIDSPEC when unsupported.
  STDMETHOD(Specific)(DWORD selector, void* data) PURE;
  // Binds the device to a target, detaching any previous one. Checks in
  // order: in update (ITF_E_INUPDATE), no RDX_ATTACH_VALID
  // (ITF_E_NOTATTACHED), kind not among DeviceKinds (ITF_E_WRONGDEV).
  STDMETHOD(Attach)(const RenderDevAttach* descriptor) PURE;
  // Attached, with a viewport of positive width and height.
  STDMETHOD_(BOOL, IsReady)() PURE;
  // Sets the option bits (the supported subset is kept); returns those in force.
  STDMETHOD_(DWORD, Options)(DWORD options) PURE;
  // The drawing area in target pixels. Not in update.
  STDMETHOD(Viewport)(const RECT* rect) PURE;
  // Starts the scene: one identity transform frame, locked; one default
  // material; the axes frame from the axis map given to Camera. In update,
  // not in draw.
  STDMETHOD(BeginDraw)(DWORD* key) PURE;
  // Clears the transform stack back to its lock, switches all lights off. In draw.
  STDMETHOD(EndDraw)(DWORD key) PURE;
  // Starts one picture; callers pass 1, 1, 0. Ready, not in update
  // (ITF_E_NOTATTACHED when not ready).
  STDMETHOD(BeginUpdate)(DWORD* key, WORD a, WORD b, WORD c) PURE;
  // Finishes the picture and delivers it to the target. In update, not in draw.
  STDMETHOD(EndUpdate)(DWORD key) PURE;
  // Fills the picture with the colour (and resets depth). In update, not in draw.
  STDMETHOD(Clear)(const CRGBf* background) PURE;
  // The camera and the axis map (three vectors: side, up, look). In update,
  // not in draw.
  STDMETHOD(Camera)(const CTarnCamera* camera, const CUnitV3f* axisMap) PURE;
  // Re-selects and realizes the device's palette. Ready.
  STDMETHOD(RealizePalette)() PURE;
  // Brackets the calls that draw one named thing. In draw.
  STDMETHOD(BeginGroup)(const wchar_t* name) PURE;
  STDMETHOD(EndGroup)(const wchar_t* name) PURE;
  // A keyed bracket with four parameters; the key is not checked. In draw.
  STDMETHOD(BeginSection)(DWORD* key, DWORD a, DWORD b, DWORD c, DWORD d) PURE;
  STDMETHOD(EndSection)(DWORD key) PURE;
  // Pushes a frame whose rotation turns the previous axes frame into `axes`
  // (three vectors; null keeps the axes) and sets the polygon orientation
  // (even: clockwise front faces, odd: counter-clockwise). In draw.
  STDMETHOD(PushAxes)(const CUnitV3f* axes, WORD orientation) PURE;
  // Push a copy of the top frame / pop it. Beyond RDX_MAX_XFM_DEPTH frames a
  // push returns E_OUTOFMEMORY.
  STDMETHOD(PushXfm)() PURE;
  STDMETHOD(PopXfm)() PURE;
  // The top frame becomes m * top (m applied first).
  STDMETHOD(ConcatXfm)(const CXfm4x4f* m) PURE;
  // The top frame becomes m.
  STDMETHOD(SetXfm)(const CXfm4x4f* m) PURE;
  // Pushes a copy of the material (of the current one when null); beyond
  // RDX_MAX_MATERIAL_DEPTH entries E_OUTOFMEMORY. In draw.
  STDMETHOD(PushMaterial)(const CTarnMaterial* material) PURE;
  // Back to the previous material; E_FAIL on the last one. In draw.
  STDMETHOD(PopMaterial)() PURE;
  // Replaces the current material by a copy. In draw.
  STDMETHOD(SetMaterial)(const CTarnMaterial* material) PURE;
  STDMETHOD(BeginLights)() PURE;
  STDMETHOD(EndLights)() PURE;
  // Switches on a light placed by the current transform; a light of the same
  // name replaces the earlier one. In draw.
  STDMETHOD(AddLight)(const CTarnLight* light) PURE;
  STDMETHOD(LightTag)(const wchar_t* tag) PURE;
  // Primitives, in draw. Colours replace the material's colour vertex by vertex.
  STDMETHOD(Points)(int count, const CPoint3f* const* points, const CRGBf* const* colours) PURE;
  // Whole lines (origin and direction), clipped to the view volume.
  STDMETHOD(Lines)(int count, const CLine3f* const* lines) PURE;
  // The part of each line from its origin forward.
  STDMETHOD(Halflines)(int count, const CLine3f* const* lines) PURE;
  // A grid: its axes with a marker of `axisSize` in the axis material when it
  // shows them, its planes in the two other materials when it shows those.
  STDMETHOD(Grid)(const CTarnGrid* grid, float axisSize, const CTarnMaterial* axisMaterial,
                  const CTarnMaterial* majorMaterial, const CTarnMaterial* minorMaterial) PURE;
  // One open line strip.
  STDMETHOD(Polyline)(int count, const CPoint3f* const* points, const CRGBf* const* colours) PURE;
  // One polygon, with optional per-vertex normals and extra points.
  STDMETHOD(Polygon)(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                     const CUnitV3f* const* normals, const CPoint3f* const* extra) PURE;
  STDMETHOD(Polygon2)(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                      const CUnitV3f* const* normals, const CPoint3f* const* extra) PURE;
  // rows x columns vertices of each array.
  STDMETHOD(Mesh)(int rows, int columns, const CPoint3f* const* points, const CRGBf* const* colours,
                  const CUnitV3f* const* normals, const CPoint3f* const* extra) PURE;
  // E_NOTIMPL.
  STDMETHOD(Reserved)(DWORD value) PURE;

 protected:
  ~IRenderDevX() override = default;
};

using LPRENDERDEVX = IRenderDevX*;

// A device that accepts every call and draws nothing: the base of devices
// that only look at what they are given (a probe of a stream's camera, a
// collector of geometry, a counter in a test). It is not counted: it lives in
// its owner's scope. Every operation succeeds (Reserved: E_NOTIMPL), the
// kinds are none and the options asked for are granted.
class TARN_API CRenderDevNull : public IRenderDevX {
 public:
  ~CRenderDevNull() override = default;

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  WORD DeviceKinds() override { return 0; }
  DWORD SupportedOptions(DWORD requested) override { return requested; }
  HRESULT Specific(DWORD, void*) override { return S_OK; }
  HRESULT Attach(const RenderDevAttach*) override { return S_OK; }
  BOOL IsReady() override { return TRUE; }
  DWORD Options(DWORD options) override { return options; }
  HRESULT Viewport(const RECT*) override { return S_OK; }
  HRESULT BeginDraw(DWORD*) override { return S_OK; }
  HRESULT EndDraw(DWORD) override { return S_OK; }
  HRESULT BeginUpdate(DWORD*, WORD, WORD, WORD) override { return S_OK; }
  HRESULT EndUpdate(DWORD) override { return S_OK; }
  HRESULT Clear(const CRGBf*) override { return S_OK; }
  HRESULT Camera(const CTarnCamera*, const CUnitV3f*) override { return S_OK; }
  HRESULT RealizePalette() override { return S_OK; }
  HRESULT BeginGroup(const wchar_t*) override { return S_OK; }
  HRESULT EndGroup(const wchar_t*) override { return S_OK; }
  HRESULT BeginSection(DWORD*, DWORD, DWORD, DWORD, DWORD) override { return S_OK; }
  HRESULT EndSection(DWORD) override { return S_OK; }
  HRESULT PushAxes(const CUnitV3f*, WORD) override { return S_OK; }
  HRESULT PushXfm() override { return S_OK; }
  HRESULT PopXfm() override { return S_OK; }
  HRESULT ConcatXfm(const CXfm4x4f*) override { return S_OK; }
  HRESULT SetXfm(const CXfm4x4f*) override { return S_OK; }
  HRESULT PushMaterial(const CTarnMaterial*) override { return S_OK; }
  HRESULT PopMaterial() override { return S_OK; }
  HRESULT SetMaterial(const CTarnMaterial*) override { return S_OK; }
  HRESULT BeginLights() override { return S_OK; }
  HRESULT EndLights() override { return S_OK; }
  HRESULT AddLight(const CTarnLight*) override { return S_OK; }
  HRESULT LightTag(const wchar_t*) override { return S_OK; }
  HRESULT Points(int, const CPoint3f* const*, const CRGBf* const*) override { return S_OK; }
  HRESULT Lines(int, const CLine3f* const*) override { return S_OK; }
  HRESULT Halflines(int, const CLine3f* const*) override { return S_OK; }
  HRESULT Grid(const CTarnGrid*, float, const CTarnMaterial*, const CTarnMaterial*, const CTarnMaterial*) override {
    return S_OK;
  }
  HRESULT Polyline(int, const CPoint3f* const*, const CRGBf* const*) override { return S_OK; }
  HRESULT Polygon(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                  const CPoint3f* const*) override {
    return S_OK;
  }
  HRESULT Polygon2(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                   const CPoint3f* const*) override {
    return S_OK;
  }
  HRESULT Mesh(int, int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
               const CPoint3f* const*) override {
    return S_OK;
  }
  HRESULT Reserved(DWORD) override { return E_NOTIMPL; }
};

