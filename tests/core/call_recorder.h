// A render device for tests: it obeys the whole IRenderDevX contract (the
// attachment, the update and draw states with their keys, the option bits)
// and records every call with its pointer and number arguments, so that tests
// of drawing code can check what was asked of a device without a picture.
// RecorderObject serves it through COM for tests of device creation.
#pragma once

#include <string>
#include <vector>

#include "plat/cmdtarget.h"
#include "plat/object.h"
#include "tarn/renddevx.h"

namespace tarn_test {

// Stands in for a render device by keeping only the state needed to accept or refuse a call, and
// logging what was passed. A session runs Attach and Viewport, then BeginUpdate, BeginDraw, the
// drawing calls, EndDraw and EndUpdate; each step checks flags set by the earlier ones. Calls end
// in Note, which appends a DeviceCall with the chosen status and returns that status, so refused
// calls are logged too. Pointers are logged as addresses without copying what they point at. The
// COM wrapper holds a recorder by value and lends it its own reference count.
struct DeviceCall {
  std::string op;
  std::vector<const void*> objects;  // the pointer arguments, in order
  std::vector<double> numbers;       // the numeric arguments, in order
  HRESULT result = S_OK;
};

class CallRecorder final : public IRenderDevX {
 public:
  // The kinds the device attaches to; a recorder owned by a COM object
  // passes its counts and interfaces to that object.
  explicit CallRecorder(WORD kinds = RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP, CCmdTarget* owner = nullptr)
      : kinds_(kinds), owner_(owner) {}
  ~CallRecorder() override = default;
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  std::vector<DeviceCall> calls;
  // The calls named `op`.
  std::vector<DeviceCall> Calls(const std::string& op) const {
    std::vector<DeviceCall> found;
    for (const DeviceCall& call : calls)
      if (call.op == op) found.push_back(call);
    return found;
  }
  bool InUpdate() const { return inUpdate_; }
  bool InDraw() const { return inDraw_; }
  ULONG Refs() const { return refs_; }

  // With an owner the lookup goes through the owner's interface map, so the recorder and its COM
  // object answer as one identity. A standalone recorder knows just two interfaces, and counts a
  // reference for each pointer it hands out.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (owner_) return owner_->ExternalQueryInterface(&iid, object);
    if (iid == IID_IUnknown || iid == IID_IRenderDevX) {
      *object = static_cast<IRenderDevX*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return owner_ ? owner_->ExternalAddRef() : ++refs_; }
  // Reaching zero deletes nothing: a standalone recorder belongs to the code that declared it,
  // which can still read calls and Refs() afterwards. With an owner, refs_ stays at 1 and the
  // owner's count decides.
  ULONG Release() override { return owner_ ? owner_->ExternalRelease() : (refs_ > 0 ? --refs_ : 0); }

  WORD DeviceKinds() override { return kinds_; }
  DWORD SupportedOptions(DWORD requested) override { return requested & kOptions; }
  HRESULT Specific(DWORD selector, void*) override { return Note("Specific", ITF_E_INVALIDSPEC, {}, selector); }
  // Refusals are tested in order: an open update first, then a null or unmarked description, then
  // a kind sharing no bit with kinds_. A refused call leaves an earlier attachment in force.
  HRESULT Attach(const RenderDevAttach* d) override {
    HRESULT r = S_OK;
    if (inUpdate_) r = ITF_E_INUPDATE;
    else if (!d || !(d->flags & RDX_ATTACH_VALID)) r = ITF_E_NOTATTACHED;
    else if (!(d->kind & kinds_)) r = ITF_E_WRONGDEV;
    else attached_ = true;
    return Note("Attach", r, {d}, d ? d->flags : 0, d ? d->kind : 0);
  }
  // BeginUpdate depends on this, so a test must both attach and set a viewport with positive width
  // and height first.
  BOOL IsReady() override { return attached_ && width_ > 0 && height_ > 0; }
  DWORD Options(DWORD options) override {
    options_ = options & kOptions;
    // The log holds the bits as requested, while the return value holds just the supported ones.
    Note("Options", S_OK, {}, options);
    return options_;
  }
  HRESULT Viewport(const RECT* rect) override {
    if (inUpdate_) return Note("Viewport", ITF_E_INUPDATE, {rect});
    // A null rectangle succeeds and keeps the previous size. A rectangle with left 10, top 20,
    // right 110, bottom 70 gives 100 by 50.
    if (rect) {
      width_ = rect->right - rect->left;
      height_ = rect->bottom - rect->top;
    }
    return Note("Viewport", S_OK, {rect});
  }
  HRESULT BeginDraw(DWORD* key) override {
    HRESULT r = !inUpdate_ ? ITF_E_NOTINUPDATE : inDraw_ ? ITF_E_INDRAW : S_OK;
    if (r == S_OK) {
      inDraw_ = true;
      // The key is written on success only; the log keeps the address it went to, not its value.
      if (key) *key = kDrawKey;
    }
    return Note("BeginDraw", r, {key});
  }
  HRESULT EndDraw(DWORD key) override {
    // A wrong key leaves the draw open, so the caller can still end it with the right one.
    HRESULT r = !inDraw_ ? ITF_E_NOTINDRAW : key != kDrawKey ? ITF_E_BADKEY : S_OK;
    if (r == S_OK) inDraw_ = false;
    return Note("EndDraw", r, {}, key);
  }
  HRESULT BeginUpdate(DWORD* key, WORD a, WORD b, WORD c) override {
    HRESULT r = !IsReady() ? ITF_E_NOTATTACHED : inUpdate_ ? ITF_E_INUPDATE : S_OK;
    if (r == S_OK) {
      inUpdate_ = true;
      if (key) *key = kUpdateKey;
    }
    return Note("BeginUpdate", r, {key}, a, b, c);
  }
  HRESULT EndUpdate(DWORD key) override {
    // An open draw is reported before the key is looked at, so even the right key gives
    // ITF_E_INDRAW until EndDraw has succeeded.
    HRESULT r = !inUpdate_ ? ITF_E_NOTINUPDATE : inDraw_ ? ITF_E_INDRAW : key != kUpdateKey ? ITF_E_BADKEY : S_OK;
    if (r == S_OK) inUpdate_ = false;
    return Note("EndUpdate", r, {}, key);
  }
  HRESULT Clear(const CRGBf* c) override { return Note("Clear", UpdateOnly(), {c}); }
  HRESULT Camera(const CTarnCamera* camera, const CUnitV3f* axes) override {
    return Note("Camera", UpdateOnly(), {camera, axes});
  }
  HRESULT RealizePalette() override { return Note("RealizePalette", IsReady() ? S_OK : ITF_E_NOTATTACHED, {}); }
  HRESULT BeginGroup(const wchar_t* name) override { return Note("BeginGroup", DrawOnly(), {name}); }
  HRESULT EndGroup(const wchar_t* name) override { return Note("EndGroup", DrawOnly(), {name}); }
  HRESULT BeginSection(DWORD* key, DWORD a, DWORD b, DWORD c, DWORD d) override {
    return Note("BeginSection", DrawOnly(), {key}, a, b, c, d);
  }
  HRESULT EndSection(DWORD key) override { return Note("EndSection", DrawOnly(), {}, key); }
  HRESULT PushAxes(const CUnitV3f* axes, WORD orientation) override {
    return Note("PushAxes", DrawOnly(), {axes}, orientation);
  }
  // The transform calls succeed in any state and keep no matrix stack; a test checks their order
  // in calls.
  HRESULT PushXfm() override { return Note("PushXfm", S_OK, {}); }
  HRESULT PopXfm() override { return Note("PopXfm", S_OK, {}); }
  HRESULT ConcatXfm(const CXfm4x4f* m) override { return Note("ConcatXfm", S_OK, {m}); }
  HRESULT SetXfm(const CXfm4x4f* m) override { return Note("SetXfm", S_OK, {m}); }
  HRESULT PushMaterial(const CTarnMaterial* m) override { return Note("PushMaterial", DrawOnly(), {m}); }
  HRESULT PopMaterial() override { return Note("PopMaterial", DrawOnly(), {}); }
  HRESULT SetMaterial(const CTarnMaterial* m) override { return Note("SetMaterial", DrawOnly(), {m}); }
  HRESULT BeginLights() override { return Note("BeginLights", S_OK, {}); }
  HRESULT EndLights() override { return Note("EndLights", S_OK, {}); }
  HRESULT AddLight(const CTarnLight* light) override { return Note("AddLight", DrawOnly(), {light}); }
  HRESULT LightTag(const wchar_t* tag) override { return Note("LightTag", S_OK, {tag}); }
  // The count is logged but the arrays are never read: Points(3, p, c) logs objects {p, c} and
  // numbers {3}.
  HRESULT Points(int n, const CPoint3f* const* p, const CRGBf* const* c) override {
    return Note("Points", DrawOnly(), {p, c}, n);
  }
  HRESULT Lines(int n, const CLine3f* const* l) override { return Note("Lines", DrawOnly(), {l}, n); }
  HRESULT Halflines(int n, const CLine3f* const* l) override {
    return Note("Halflines", DrawOnly(), {l}, n);
  }
  HRESULT Grid(const CTarnGrid* grid, float size, const CTarnMaterial* axis, const CTarnMaterial* major,
               const CTarnMaterial* minor) override {
    // The float size is widened to double, so a test should compare with 0.1f rather than 0.1.
    return Note("Grid", DrawOnly(), {grid, axis, major, minor}, size);
  }
  HRESULT Polyline(int n, const CPoint3f* const* p, const CRGBf* const* c) override {
    return Note("Polyline", DrawOnly(), {p, c}, n);
  }
  HRESULT Polygon(int n, const CPoint3f* const* p, const CRGBf* const* c, const CUnitV3f* const* nv,
                  const CPoint3f* const* x) override {
    return Note("Polygon", DrawOnly(), {p, c, nv, x}, n);
  }
  HRESULT Polygon2(int n, const CPoint3f* const* p, const CRGBf* const* c, const CUnitV3f* const* nv,
                   const CPoint3f* const* x) override {
    return Note("Polygon2", DrawOnly(), {p, c, nv, x}, n);
  }
  HRESULT Mesh(int rows, int columns, const CPoint3f* const* p, const CRGBf* const* c, const CUnitV3f* const* nv,
               const CPoint3f* const* x) override {
    return Note("Mesh", DrawOnly(), {p, c, nv, x}, rows, columns);
  }
  HRESULT Reserved(DWORD value) override { return Note("Reserved", inDraw_ ? E_NOTIMPL : ITF_E_NOTINDRAW, {}, value); }

 private:
  static constexpr DWORD kOptions = RDX_OPT_DEPTH | RDX_OPT_SMOOTH | RDX_OPT_LIGHTING;
  // The two keys differ, so passing one where the other belongs gives ITF_E_BADKEY.
  static constexpr DWORD kUpdateKey = 0x5550;
  static constexpr DWORD kDrawKey = 0x5551;

  // Holds between BeginUpdate and EndUpdate but outside a draw; DrawOnly needs just inDraw_, since
  // a draw opens only inside an update and must close before it ends.
  HRESULT UpdateOnly() const { return !inUpdate_ ? ITF_E_NOTINUPDATE : inDraw_ ? ITF_E_INDRAW : S_OK; }
  HRESULT DrawOnly() const { return inDraw_ ? S_OK : ITF_E_NOTINDRAW; }
  template <class... Numbers>
  HRESULT Note(const char* op, HRESULT result, std::vector<const void*> objects, Numbers... numbers) {
    // The cast is needed because braces reject narrowing to double; a 32-bit DWORD survives it
    // exactly.
    calls.push_back(DeviceCall{op, std::move(objects), {static_cast<double>(numbers)...}, result});
    return result;
  }

  WORD kinds_;
  CCmdTarget* owner_;
  ULONG refs_ = 1;
  bool attached_ = false;
  bool inUpdate_ = false;
  bool inDraw_ = false;
  LONG width_ = 0;
  LONG height_ = 0;
  DWORD options_ = 0;
};

// A COM object whose IRenderDevX is a recorder; a COleObjectFactory creates
// it for tests of device creation.
class RecorderObject : public CCmdTarget {
  DECLARE_DYNCREATE(RecorderObject)
 public:
  // Counts live objects across the process, so a test can see that the last Release destroyed one.
  RecorderObject() { ++living; }
  ~RecorderObject() override { --living; }
  RecorderObject(const RecorderObject&) = delete;
  RecorderObject& operator=(const RecorderObject&) = delete;

  // Passing this during construction works because the recorder's constructor only stores the
  // pointer.
  CallRecorder recorder{RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP, this};
  static inline int living = 0;

  DECLARE_INTERFACE_MAP()
};

}  // namespace tarn_test
