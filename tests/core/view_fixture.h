// Test helpers of the document and view: a document that records the hooks
// its views call and draws one point, devices served through COM that keep
// their calls after they are gone, and a fixture that opens a CTarnView on a
// headless frame with such a device as its window device.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_recorder.h"
#include "plat/afx.h"
#include "tarn/document.h"
#include "tarn/rendenv.h"
#include "tarn/view.h"
#include "tarn_fixture.h"

namespace tarn_test {

struct HookCall {
  std::string hook;
  DWORD reason = 0;
  bool operator==(const HookCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HookCall& call) {
  return out << call.hook << "(0x" << std::hex << call.reason << std::dec << ")";
}

class HookRecorderDoc : public CTarnDoc {
 public:
  HookRecorderDoc() { m_bAutoDelete = FALSE; }
  void OnDraw(IRenderDevX* device, CTarnView*) const override {
    static const CPoint3f origin(0, 0, 0);
    const CPoint3f* points[1] = {&origin};
    device->Points(1, points, nullptr);
  }
  void OnCameraPending(CTarnView*, DWORD reason) override { hooks.push_back({"pending", reason}); }
  void OnCameraChanged(CTarnView*, DWORD reason) override { hooks.push_back({"changed", reason}); }
  void OnGridChanged(CTarnView*) override { hooks.push_back({"grid", 0}); }
  std::vector<HookCall> hooks;
};

// A device object whose calls outlive it (a print device is released at the
// end of printing); the kinds it attaches to are set before it is made.
class KeptRecorderObject : public CCmdTarget {
  DECLARE_DYNCREATE(KeptRecorderObject)

 public:
  KeptRecorderObject() = default;
  ~KeptRecorderObject() override { lastCalls = recorder.calls; }
  KeptRecorderObject(const KeptRecorderObject&) = delete;
  KeptRecorderObject& operator=(const KeptRecorderObject&) = delete;

  static inline WORD kinds = RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP;
  static inline std::vector<DeviceCall> lastCalls;
  CallRecorder recorder{kinds, this};

  DECLARE_INTERFACE_MAP()
};

// The class the view fixture's devices are made of.
extern const GUID kKeptRecorderClass;
const GUID kNoSuchDeviceClass = {0x0BADC1A5, 0x7777, 0x0002, {0, 1, 2, 3, 4, 5, 6, 9}};

inline std::vector<std::string> Ops(const std::vector<DeviceCall>& calls) {
  std::vector<std::string> ops;
  for (const DeviceCall& call : calls) ops.push_back(call.op);
  return ops;
}

class ViewFixture : public ConfigFixture {
 protected:
  ViewFixture() {
    KeptRecorderObject::kinds = RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_BITMAP;
    config.RenderDevClsid(CTarnConfig::windowDevice, &kKeptRecorderClass);
    config.RenderDevClsid(CTarnConfig::dcDevice, &kKeptRecorderClass);
  }
  ~ViewFixture() override {
    if (frame) frame->DestroyWindow();
  }

  // A view of `doc` on a new frame of w x h client pixels; null when the view
  // refused its creation (the frame is then gone too).
  CTarnView* Open(int w, int h, const CRuntimeClass* viewClass = RUNTIME_CLASS(CTarnView), BOOL visible = FALSE) {
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = &doc;
    frame = new CFrameWnd;
    if (!frame->Create(nullptr, "view", WS_OVERLAPPEDWINDOW, CRect(0, 0, w, h), nullptr, &context)) {
      frame = nullptr;
      return nullptr;
    }
    frame->InitialUpdateFrame(&doc, visible);
    view = dynamic_cast<CTarnView*>(frame->GetActiveView());
    return view;
  }

  // The view's window device; null when it has none.
  CallRecorder* Device() const {
    IRenderDevX* device = nullptr;
    view->RenderDev(nullptr, &device);
    if (!device) return nullptr;
    device->Release();
    return static_cast<CallRecorder*>(device);
  }

  HookRecorderDoc doc;
  CFrameWnd* frame = nullptr;
  CTarnView* view = nullptr;
};

}  // namespace tarn_test
