// The OpenGL render device: draws into a window, a device context or a
// bitmap through the platform's OpenGL binding. The device proper (CGLDev) is
// the IRenderDevX part of the module's COM object (dll_main.cpp), to which it
// passes QueryInterface, AddRef and Release.
//
// Its sources: renddevx.cpp (identity, attach, options, viewport, update and
// draw brackets), tgl_conf.cpp (pixel format, palette, context, delivery,
// viewing), tgl_xfm.cpp (transform stack), tgl_mtl.cpp (materials and lights),
// tgl_draw.cpp (primitives, clipping, grids), tgl_batch.cpp (the vertex
// batch the primitives are gathered in).
#pragma once

#include <memory>
#include <vector>

#include "plat/gdi.h"
#include "plat/wgl.h"
#include "tarn/dev_server.h"
#include "tarn/geometry.h"
#include "tarn/grid.h"
#include "tarn/light.h"
#include "tarn/material.h"
#include "tarn/renddevx.h"
#include "tgl_batch.h"

namespace tgl {

// The user data of each transform frame: the axes in force and the polygon
// orientation (even: clockwise front faces, odd: counter-clockwise).
struct FrameRecord {
  CXfm4x4f axes;
  WORD orientation = 0;
};

// One entry of the material stack. Entries share the material they hold
// with the entries they were pushed from until a material of their own is
// set, so a push of the current material costs the entry alone.
struct MaterialEntry {
  const CTarnMaterial& Material() const { return *material; }
  std::shared_ptr<const CTarnMaterial> material;
  WORD drawBits = 0;  // kDraw* bits, set when the material is applied
  DWORD blocked = 0;
  DWORD locked = 0;
};

// Draw bits of the current material.
constexpr WORD kDrawLitFaces = 0x1;
constexpr WORD kDrawSmoothFaces = 0x2;
constexpr WORD kDrawLitLines = 0x4;
constexpr WORD kDrawSmoothLines = 0x8;

constexpr int kLightSlots = 8;

struct LightSlot {
  bool used = false;
  CTarnLight light;
};

struct LightSet {
  LightSlot slots[kLightSlots];
};

class CGLDev final : public IRenderDevX {
 public:
  // `controlling` is the unknown that owns the device's COM identity.
  explicit CGLDev(IUnknown* controlling);
  // Detaches first.
  ~CGLDev() override;
  CGLDev(const CGLDev&) = delete;
  CGLDev& operator=(const CGLDev&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  STDMETHOD_(WORD, DeviceKinds)() override;
  STDMETHOD_(DWORD, SupportedOptions)(DWORD requested) override;
  STDMETHOD(Specific)(DWORD selector, void* data) override;
  STDMETHOD(Attach)(const RenderDevAttach* descriptor) override;
  STDMETHOD_(BOOL, IsReady)() override;
  STDMETHOD_(DWORD, Options)(DWORD options) override;
  STDMETHOD(Viewport)(const RECT* rect) override;
  STDMETHOD(BeginDraw)(DWORD* key) override;
  STDMETHOD(EndDraw)(DWORD key) override;
  STDMETHOD(BeginUpdate)(DWORD* key, WORD a, WORD b, WORD c) override;
  STDMETHOD(EndUpdate)(DWORD key) override;
  STDMETHOD(Clear)(const CRGBf* background) override;
  STDMETHOD(Camera)(const CTarnCamera* camera, const CUnitV3f* axisMap) override;
  STDMETHOD(RealizePalette)() override;
  STDMETHOD(BeginGroup)(const wchar_t* name) override;
  STDMETHOD(EndGroup)(const wchar_t* name) override;
  STDMETHOD(BeginSection)(DWORD* key, DWORD a, DWORD b, DWORD c, DWORD d) override;
  STDMETHOD(EndSection)(DWORD key) override;
  STDMETHOD(PushAxes)(const CUnitV3f* axes, WORD orientation) override;
  STDMETHOD(PushXfm)() override;
  STDMETHOD(PopXfm)() override;
  STDMETHOD(ConcatXfm)(const CXfm4x4f* m) override;
  STDMETHOD(SetXfm)(const CXfm4x4f* m) override;
  STDMETHOD(PushMaterial)(const CTarnMaterial* material) override;
  STDMETHOD(PopMaterial)() override;
  STDMETHOD(SetMaterial)(const CTarnMaterial* material) override;
  STDMETHOD(BeginLights)() override;
  STDMETHOD(EndLights)() override;
  STDMETHOD(AddLight)(const CTarnLight* light) override;
  STDMETHOD(LightTag)(const wchar_t* tag) override;
  STDMETHOD(Points)(int count, const CPoint3f* const* points, const CRGBf* const* colours) override;
  STDMETHOD(Lines)(int count, const CLine3f* const* lines) override;
  STDMETHOD(Halflines)(int count, const CLine3f* const* lines) override;
  STDMETHOD(Grid)(const CTarnGrid* grid, float axisSize, const CTarnMaterial* axisMaterial,
                  const CTarnMaterial* majorMaterial, const CTarnMaterial* minorMaterial) override;
  STDMETHOD(Polyline)(int count, const CPoint3f* const* points, const CRGBf* const* colours) override;
  STDMETHOD(Polygon)(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                     const CUnitV3f* const* normals, const CPoint3f* const* extra) override;
  STDMETHOD(Polygon2)(int count, const CPoint3f* const* points, const CRGBf* const* colours,
                      const CUnitV3f* const* normals, const CPoint3f* const* extra) override;
  STDMETHOD(Mesh)(int rows, int columns, const CPoint3f* const* points, const CRGBf* const* colours,
                  const CUnitV3f* const* normals, const CPoint3f* const* extra) override;
  STDMETHOD(Reserved)(DWORD value) override;

  // For tests: the world-to-eye matrix of the last Camera, the scale, the
  // current material entry, the light slots in use.
  const CXfm4x4f& ViewMatrix() const { return view_; }
  float Scale() const { return scale_; }
  const MaterialEntry& CurrentMaterial() const { return materials_.back(); }
  int MaterialDepth() const { return static_cast<int>(materials_.size()); }
  const LightSet& Lights() const { return *lights_.front(); }

 private:
  // ---- renddevx.cpp
  // In a scene S_OK at once (the primitives ask it for every call), else the
  // brackets' refusal.
  HRESULT NeedDraw() const { return brackets_.inDraw ? S_OK : brackets_.NeedDraw(); }
  HRESULT NeedUpdateNotDraw() const { return brackets_.NeedUpdateNotDraw(); }
  void Detach();
  DWORD UpdateKey() const { return brackets_.UpdateKey(); }
  DWORD DrawKey() const { return brackets_.DrawKey(); }

  // ---- tgl_conf.cpp
  // Chooses and sets the pixel format on dc_ (double-buffered for a window),
  // sets up the palette; false after the failure's message box.
  bool SetupPixelFormat(HDC dc, HDC reference, bool window);
  // When the DC's format needs a palette: builds it, selects it into the DC
  // (and the reference DC) and realizes it.
  void SetupPalette(HDC dc, HDC reference);
  // Creates the context on dc_; false after the message box.
  bool CreateContext();
  // Device-context kind: the offscreen bitmap, memory DC and context of one update.
  HRESULT MakeOffscreen();
  void FreeOffscreen();
  // Device-context kind: copies the picture to the target by its mapping mode.
  void Deliver();

  // ---- tgl_xfm.cpp
  // Loads Xfm * V as the modelview matrix.
  void LoadModelview();
  FrameRecord* TopRecord() const { return static_cast<FrameRecord*>(stack_.UserData()); }
  static void* FreeRecord(void* record);

  // ---- tgl_mtl.cpp
  void ApplyMaterial();
  void ResetMaterials();
  void ResetLights();

  // ---- tgl_draw.cpp
  // Whether primitives are gathered into the vertex batch (the default) or
  // sent at once with immediate-mode calls (RDX_OPT_IMMEDIATE).
  bool Batching() const { return (options_ & RDX_OPT_IMMEDIATE) == 0; }
  // Draws one pass of a primitive in its style, first making `colour` (when
  // given) OpenGL's current colour: into the batch, or at once.
  void DrawPass(const PassStyle& style, const CRGBf* colour, int count, const CPoint3f* const* points,
                const CRGBf* const* colours, const CUnitV3f* const* normals);
  // Draws what the batch holds; called before anything changes the state
  // its passes were gathered under.
  void FlushBatch();
  // Sets OpenGL's current colour.
  void SetColour(const CRGBf& colour);
  // Sends the vertices between glBegin(mode) and glEnd, and flushes after
  // every kFlushVertices of them.
  void SendVertices(unsigned mode, int count, const CPoint3f* const* points, const CRGBf* const* colours,
                    const CUnitV3f* const* normals);
  // Hands the renderer what it was sent once kFlushVertices more vertices
  // have been drawn.
  void CountVertices(std::size_t count);
  // Clips and draws lines in world space; `from` is the start of each range.
  void DrawLines(int count, const CLine3f* const* lines, float from);
  void DrawGridPlane(const CTarnGridPlane& plane, const CTarnMaterial* major, const CTarnMaterial* minor);
  void DrawLineFamily(const CTarnGridLine& family, const float rect[4], const CTarnMaterial* minor);
  void DrawPlaneLine(const float rect[4], float nx, float ny, float dx, float dy, float offset);

  // ---- State
  HGLRC context_ = nullptr;
  HDC dc_ = nullptr;           // the DC OpenGL draws into
  CDC* targetDC_ = nullptr;    // device-context kind: the target; bitmap kind: the reference DC
  CWnd* window_ = nullptr;
  HWND windowHandle_ = nullptr;
  HBITMAP bitmap_ = nullptr;     // bitmap kind: the caller's bitmap
  HBITMAP offscreen_ = nullptr;  // device-context kind: made per update
  HGDIOBJ previousBitmap_ = nullptr;
  HPALETTE palette_ = nullptr;
  RECT viewport_{0, 0, 0, 0};
  tarn::DeviceBrackets brackets_;
  WORD kind_ = 0;
  DWORD options_ = 0;
  CXfm4x4f view_;
  CPlane3f planes_[6];
  CPoint3f corners_[8];
  CXfm4x4f axes_;
  CXfmStack4x4f stack_;
  DWORD lockKey_ = 0;
  float scale_ = 1.0f;
  // The renderer is handed what it was sent (glFlush) after every
  // kFlushVertices vertices of immediate-mode calls and every
  // kFlushBatchedVertices of batches drawn from the batch's own arrays, so
  // that one picture's memory is bounded by them, not by the scene.
  static constexpr std::size_t kFlushVertices = 1u << 16;
  static constexpr std::size_t kFlushBatchedVertices = 1u << 20;
  std::size_t unflushedVertices_ = 0;
  std::size_t batchedVertices_ = 0;
  VertexBatch batch_;
  // OpenGL's current colour and normal as the immediate-mode calls leave
  // them; the batch gives each vertex the ones current at it.
  CurrentAttribs current_;
  std::vector<MaterialEntry> materials_;  // the current entry last
  std::vector<std::unique_ptr<LightSet>> lights_;  // the first is in use

  tarn::DeviceIdentity identity_;
};

// The logical palette of a pixel format that needs one (PFD_NEED_PALETTE):
// 2^colour-bits entries from the channels' bit counts and shifts, and the
// twelve system colours on the 8-bit 3-3-2 format. Empty for a format that
// needs no palette.
std::vector<PALETTEENTRY> PaletteEntries(const PIXELFORMATDESCRIPTOR& format);

}  // namespace tgl
