// A render device for the jack drawing tests: it accepts every call (it is
// always in a scene) and logs each with the values it was given: the points
// of Points and Polyline, the half-lines, the group names, and the colours
// and sizes of the materials pushed or set, as they were at the call (a
// jack recolours its highlight material on every draw).
#pragma once

#include <string>
#include <vector>

#include "tarn/material.h"
#include "tarn/renddevx.h"

namespace scp3d_test {

// One logged call. Fields that the operation does not use keep their defaults, so check `op`
// before reading the others: a pointSize of 0 may just mean that the call took no material.
struct DrawCall {
  std::string op;
  std::vector<CPoint3f> points;
  std::vector<CLine3f> lines;
  std::wstring name;
  // The caller's own pointer, kept for comparing identity. Reading through it later gives the
  // material's state at that time, not at the call; the copied fields below hold the state at the
  // call.
  const CTarnMaterial* material = nullptr;
  CRGBf pointColor;
  CRGBf lineColor;
  float pointSize = 0;
  float lineWidth = 0;
  WORD lineStyle = 0;
};

// The log is meant to be owned by the test as a plain object, so its lifetime does not follow the
// COM reference count.
class DrawLog final : public IRenderDevX {
 public:
  // Entries pile up over successive draws until the test clears them. A reference to an entry may
  // dangle once a further call is logged or the log is cleared.
  std::vector<DrawCall> calls;

  // Reduces the log to its operation names, so a test can compare a whole sequence at once before
  // it indexes single entries.
  std::vector<std::string> Ops() const {
    std::vector<std::string> ops;
    for (const DrawCall& call : calls) ops.push_back(call.op);
    return ops;
  }

  // Follows the COM rule that a refused query sets the result to null. `object` itself must be a
  // valid pointer.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts: Release() does not delete, which would be wrong for an object on the stack or
  // inside a fixture.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // Queries such as this one answer without a log entry, so how often the drawing code asks them
  // does not disturb the expected sequences.
  WORD DeviceKinds() override { return RDX_KIND_WINDOW; }
  DWORD SupportedOptions(DWORD) override { return 0; }
  HRESULT Specific(DWORD, void*) override { return ITF_E_INVALIDSPEC; }
  HRESULT Attach(const RenderDevAttach*) override { return Log("Attach"); }
  BOOL IsReady() override { return TRUE; }
  DWORD Options(DWORD) override { return 0; }
  HRESULT Viewport(const RECT*) override { return Log("Viewport"); }
  HRESULT BeginDraw(DWORD*) override { return Log("BeginDraw"); }
  HRESULT EndDraw(DWORD) override { return Log("EndDraw"); }
  HRESULT BeginUpdate(DWORD*, WORD, WORD, WORD) override { return Log("BeginUpdate"); }
  HRESULT EndUpdate(DWORD) override { return Log("EndUpdate"); }
  HRESULT Clear(const CRGBf*) override { return Log("Clear"); }
  HRESULT Camera(const CTarnCamera*, const CUnitV3f*) override { return Log("Camera"); }
  // Succeeds without leaving an entry, unlike the drawing calls around it.
  HRESULT RealizePalette() override { return S_OK; }
  HRESULT BeginGroup(const wchar_t* name) override { return Named("BeginGroup", name); }
  HRESULT EndGroup(const wchar_t* name) override { return Named("EndGroup", name); }
  HRESULT BeginSection(DWORD*, DWORD, DWORD, DWORD, DWORD) override { return Log("BeginSection"); }
  HRESULT EndSection(DWORD) override { return Log("EndSection"); }
  HRESULT PushAxes(const CUnitV3f*, WORD) override { return Log("PushAxes"); }
  HRESULT PushXfm() override { return Log("PushXfm"); }
  HRESULT PopXfm() override { return Log("PopXfm"); }
  HRESULT ConcatXfm(const CXfm4x4f*) override { return Log("ConcatXfm"); }
  HRESULT SetXfm(const CXfm4x4f*) override { return Log("SetXfm"); }
  HRESULT PushMaterial(const CTarnMaterial* m) override { return Material("PushMaterial", m); }
  HRESULT PopMaterial() override { return Log("PopMaterial"); }
  HRESULT SetMaterial(const CTarnMaterial* m) override { return Material("SetMaterial", m); }
  HRESULT BeginLights() override { return Log("BeginLights"); }
  HRESULT EndLights() override { return Log("EndLights"); }
  HRESULT AddLight(const CTarnLight*) override { return Log("AddLight"); }
  HRESULT LightTag(const wchar_t*) override { return Log("LightTag"); }
  // The points come as an array of pointers. The points are copied, while the colours are not
  // recorded.
  HRESULT Points(int n, const CPoint3f* const* p, const CRGBf* const*) override { return Vertices("Points", n, p); }
  // Leaves just its name in the log, so `lines` stays empty here; the half-lines below are the
  // ones stored with their values.
  HRESULT Lines(int, const CLine3f* const*) override { return Log("Lines"); }
  // Copies the lines out of the caller's array, which may be gone by the time the test looks at
  // the log.
  HRESULT Halflines(int n, const CLine3f* const* l) override {
    DrawCall call;
    call.op = "Halflines";
    for (int i = 0; i < n; ++i) call.lines.push_back(*l[i]);
    calls.push_back(call);
    return S_OK;
  }
  HRESULT Grid(const CTarnGrid*, float, const CTarnMaterial*, const CTarnMaterial*, const CTarnMaterial*) override {
    return Log("Grid");
  }
  HRESULT Polyline(int n, const CPoint3f* const* p, const CRGBf* const*) override { return Vertices("Polyline", n, p); }
  HRESULT Polygon(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                  const CPoint3f* const*) override {
    return Log("Polygon");
  }
  HRESULT Polygon2(int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
                   const CPoint3f* const*) override {
    return Log("Polygon2");
  }
  HRESULT Mesh(int, int, const CPoint3f* const*, const CRGBf* const*, const CUnitV3f* const*,
               const CPoint3f* const*) override {
    return Log("Mesh");
  }
  HRESULT Reserved(DWORD) override { return E_NOTIMPL; }

 private:
  HRESULT Log(const char* op) {
    DrawCall call;
    call.op = op;
    calls.push_back(call);
    return S_OK;
  }
  HRESULT Named(const char* op, const wchar_t* name) {
    DrawCall call;
    call.op = op;
    // A wstring must not be built from a null pointer, so a null name is stored as an empty one.
    // The log cannot tell the two apart.
    call.name = name ? name : L"";
    calls.push_back(call);
    return S_OK;
  }
  HRESULT Material(const char* op, const CTarnMaterial* m) {
    DrawCall call;
    call.op = op;
    call.material = m;
    // A null material is still logged as a call, with `material` null and the colours and sizes at
    // their defaults.
    if (m) {
      call.pointColor = m->PointColor();
      call.lineColor = m->LineColor();
      call.pointSize = m->PointSize();
      call.lineWidth = m->LineWidth();
      call.lineStyle = m->LineStyle();
    }
    calls.push_back(call);
    return S_OK;
  }
  // Shared by Points and Polyline. The points are stored by value in the order given; n = 0 gives
  // an entry with no points.
  HRESULT Vertices(const char* op, int n, const CPoint3f* const* p) {
    DrawCall call;
    call.op = op;
    for (int i = 0; i < n; ++i) call.points.push_back(*p[i]);
    calls.push_back(call);
    return S_OK;
  }
};

}  // namespace scp3d_test
