// CTarnView with a recording window device on a headless frame: creation and
// its failures, the frame sequence with the camera sent only when it changed,
// resizing with aspect and hold constant, the hooks and their reason words,
// printing through a DC device, the accessors and automation.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../common/automation.h"
#include "plat/headless.h"
#include "tarn/mouse.h"
#include "tarn/resource.h"
#include "view_fixture.h"

namespace {

using tarn_test::DeviceCall;
using tarn_test::HookCall;
using tarn_test::KeptRecorderObject;
using tarn_test::Ops;

// A view whose window device is missing: it joins its document but makes no device.
class DevicelessView : public CTarnView {
  DECLARE_DYNCREATE(DevicelessView)

 protected:
  // Calls CView's handler directly and so steps past CTarnView's own creation work, which is where
  // the window device gets made. The ON_WM_CREATE entry in this class's map is what routes the
  // message here; without it the base map would handle it and a device would appear.
  afx_msg int OnCreate(LPCREATESTRUCT create) { return CView::OnCreate(create); }
  DECLARE_MESSAGE_MAP()
};
// Runtime class support lets the tests pass RUNTIME_CLASS(DevicelessView) to Open, so the view is
// made the same way as an ordinary CTarnView.
IMPLEMENT_DYNCREATE(DevicelessView, CTarnView)
BEGIN_MESSAGE_MAP(DevicelessView, CTarnView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class ViewTest : public tarn_test::ViewFixture {};

TEST_F(ViewTest, CreationAttachesTheWindowDeviceAndEachFrameSendsTheCameraOnlyWhenItChanged) {
  ASSERT_NE(Open(200, 100), nullptr);
  EXPECT_EQ(view->GetStyle() & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS), WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  tarn_test::CallRecorder& device = *Device();
  const std::vector<DeviceCall> attach = device.Calls("Attach");
  ASSERT_EQ(attach.size(), 1u);
  // The second number is the kind of target. The printing test looks at the same place and expects
  // RDX_KIND_DC there.
  EXPECT_EQ(attach[0].numbers, (std::vector<double>{0x23, RDX_KIND_WINDOW}));
  ASSERT_FALSE(device.Calls("Options").empty());
  EXPECT_EQ(device.Calls("Options")[0].numbers[0], CTarnRenderEnv::kDefaultRendererType);
  EXPECT_EQ(view->RendererType(), CTarnRenderEnv::kDefaultRendererType) << "as the device accepted them";

  // The four materials are fetched for their addresses, which are compared with the pointers the
  // device was given. Each fetch hands over a reference, given back at the end of the test.
  CTarnRenderEnv* env = doc.RE();
  const CTarnMaterial* object = env->LocalMaterial(CTarnRenderEnv::kObjectMaterial);
  const CTarnMaterial* axis = env->LocalMaterial(CTarnRenderEnv::kAxisMaterial);
  const CTarnMaterial* major = env->LocalMaterial(CTarnRenderEnv::kMajorGridMaterial);
  const CTarnMaterial* minor = env->LocalMaterial(CTarnRenderEnv::kMinorGridMaterial);
  // Drops the calls made during creation, so the indices below count from the start of the frame:
  // 2 is Camera, 5 is Grid.
  device.calls.clear();
  view->RefreshView(TRUE);
  const std::vector<std::string> first = {"BeginUpdate", "Clear",       "Camera",    "BeginDraw",
                                          "SetMaterial", "Grid",        "SetMaterial", "Points",
                                          "EndDraw",     "EndUpdate"};
  ASSERT_EQ(Ops(device.calls), first);
  EXPECT_EQ(device.calls[0].numbers, (std::vector<double>{1, 1, 0}));
  EXPECT_EQ(device.calls[1].objects[0], env->Background());
  EXPECT_EQ(device.calls[2].objects, (std::vector<const void*>{view->CameraCurrent(), env->AxisMap()}));
  EXPECT_EQ(device.calls[4].objects[0], object);
  EXPECT_EQ(device.calls[5].objects, (std::vector<const void*>{view->Grid(), axis, major, minor}));
  // The object material is set a second time after the grid, so the points are drawn with it and
  // not with whatever the grid left behind.
  EXPECT_EQ(device.calls[6].objects[0], object);
  for (const DeviceCall& call : device.calls) EXPECT_EQ(call.result, S_OK) << call.op;
  EXPECT_FALSE(view->IsInvalid());

  device.calls.clear();
  view->RefreshView(TRUE);
  std::vector<std::string> again = first;
  // Index 2 is the Camera entry, so the ten operations of the first frame become nine and all
  // others keep their order.
  again.erase(again.begin() + 2);
  EXPECT_EQ(Ops(device.calls), again) << "the unchanged camera is not sent again";

  device.calls.clear();
  // FALSE only marks the window for painting. The drawing comes from the paint message that
  // UpdateWindow sends at once, which is why the call list is empty before it and full after it.
  view->RefreshView(FALSE);
  EXPECT_TRUE(device.calls.empty()) << "not painted before the window updates";
  view->UpdateWindow();
  EXPECT_EQ(Ops(device.calls), again);

  // A new type alone counts as a changed camera; position and target stay as they were.
  view->CameraType(0x00000040);
  device.calls.clear();
  view->RefreshView(TRUE);
  EXPECT_EQ(Ops(device.calls), first) << "a changed camera is sent with the next frame";
  // Gives back the references taken by LocalMaterial, after the last comparison that uses the
  // pointers.
  for (const CTarnObj* m : std::initializer_list<const CTarnObj*>{object, axis, major, minor}) m->TarnRelease();
}

TEST_F(ViewTest, CreationFailsWithTheMessageOfTheMissingOrUnattachableDevice) {
  // The two cases stop at different steps. In the first no object can be created for the class, so
  // kinds plays no part. In the second the recorder exists but takes only RDX_KIND_DC, while the
  // view asks to attach to a window.
  struct Case {
    const char* name;
    const GUID* deviceClass;
    WORD kinds;
    UINT stringId;
    const char* text;
  } cases[] = {
      {"no device", &tarn_test::kNoSuchDeviceClass, RDX_KIND_WINDOW, IDS_TARN_NO_WINDOW_DEVICE,
       "Unable to create a window rendering device.  Check the system registry to make sure the window rendering "
       "device is registered."},
      {"attach refused", &tarn_test::kKeptRecorderClass, RDX_KIND_DC, IDS_TARN_DEVICE_SETUP,
       "Error in render device setup."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh headless state, so the box read with back() belongs to this
    // case and not to the one before.
    plat::headless::Reset();
    config.RenderDevClsid(CTarnConfig::windowDevice, c.deviceClass);
    KeptRecorderObject::kinds = c.kinds;
    EXPECT_EQ(Open(200, 100), nullptr);
    EXPECT_EQ(frame, nullptr) << "the frame goes with its view";
    EXPECT_EQ(doc.GetViewCount(), 0);
    ASSERT_FALSE(plat::headless::MessageBoxes().empty());
    const auto& box = plat::headless::MessageBoxes().back();
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.Buttons(), static_cast<UINT>(MB_OK));
    if (c.stringId == IDS_TARN_NO_WINDOW_DEVICE) {
      EXPECT_EQ(box.helpId, IDS_TARN_NO_WINDOW_DEVICE);
    }
  }
  // This stands after the loop and so speaks of the second case. A refused Attach ends the setup:
  // no Options and no Viewport follow it.
  EXPECT_EQ(Ops(KeptRecorderObject::lastCalls), (std::vector<std::string>{"Attach"}))
      << "the refused device was released";
}

TEST_F(ViewTest, ResizingGivesBothCamerasTheWindowsAspectAndHoldConstantKeepsTheHeight) {
  // The aspect is height over width in physical units. For 200 by 100 square pixels it is 100/200
  // = 0.5, and 1.0 after growing to 200 by 200. With 254 across and 127 down for 1000 pixels each,
  // pixels are half as tall as wide, giving 0.25 and then 0.5. The aspect doubles in each case, so
  // holding the height halves the camera's width, and holding the width leaves it alone.
  struct Case {
    const char* name;
    plat::ScreenMeasures screen;
    int hold;
    float aspectBefore;
    float aspectAfter;
    float widthFactor;
  } cases[] = {
      {"square pixels, height held", {1000, 1000, 254, 254, 32}, 1, 0.5f, 1.0f, 0.5f},
      {"square pixels, width held", {1000, 1000, 254, 254, 32}, 0, 0.5f, 1.0f, 1.0f},
      {"pixels twice as wide as tall", {1000, 1000, 254, 127, 32}, 0, 0.25f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::SetScreen(c.screen);
    // The screen and the hold setting must be in place before Open, because the aspect is already
    // checked right after creation.
    config.CamHoldConstant(c.hold);
    ASSERT_NE(Open(200, 100), nullptr);
    EXPECT_FLOAT_EQ(view->Aspect(), c.aspectBefore);
    EXPECT_FLOAT_EQ(view->CameraCurrent()->Aspect(), c.aspectBefore);
    EXPECT_FLOAT_EQ(view->CameraDefault()->Aspect(), c.aspectBefore);
    // Both widths are read before the resize; the expected values are these times the case's
    // factor.
    const float width = view->CameraCurrent()->Width();
    const float defaultWidth = view->CameraDefault()->Width();
    tarn_test::CallRecorder& device = *Device();
    device.calls.clear();
    doc.hooks.clear();

    frame->MoveWindow(0, 0, 200, 200);
    EXPECT_EQ(view->ClientSize(), CSize(200, 200));
    EXPECT_FLOAT_EQ(view->Aspect(), c.aspectAfter);
    EXPECT_FLOAT_EQ(view->CameraCurrent()->Aspect(), c.aspectAfter);
    EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), width * c.widthFactor);
    EXPECT_FLOAT_EQ(view->CameraDefault()->Width(), defaultWidth * c.widthFactor);
    ASSERT_EQ(device.Calls("Viewport").size(), 1u);
    // Two cameras were adjusted, yet the document hears of a single pending and changed pair.
    EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x40000000}, {"changed", 0x3}}));
    // The next case opens a frame of its own. The pointer is cleared because it would otherwise
    // name a destroyed window.
    frame->DestroyWindow();
    frame = nullptr;
  }
}

TEST_F(ViewTest, MinimizingOrAnEmptySizeChangesNothing) {
  ASSERT_NE(Open(200, 100), nullptr);
  const CTarnCamera before(*view->CameraCurrent());
  doc.hooks.clear();
  Device()->calls.clear();
  // The size here is usable, 50 by 300, so it is the minimized state alone that must make the view
  // ignore it. The next two messages have a zero width and a zero height instead; a zero width
  // would leave the aspect without a value.
  view->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(50, 300));
  view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 300));
  view->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 0));
  EXPECT_TRUE(*view->CameraCurrent() == before);
  EXPECT_EQ(view->ClientSize(), CSize(200, 100));
  EXPECT_TRUE(doc.hooks.empty());
  EXPECT_TRUE(Device()->calls.empty());
  // A maximized message with a real size is taken, which shows that the one before was ignored for
  // its zero height and not for its state.
  view->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 100));
  EXPECT_EQ(view->ClientSize(), CSize(300, 100));
}

TEST_F(ViewTest, TheHooksArriveInOrderWithTheirReasonWords) {
  ASSERT_NE(Open(200, 100), nullptr);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x40000000}, {"changed", 0x3}}))
      << "creation's resize; the camera taken before the device was made tells no one";
  // Doubling the width makes this camera unequal to the view's own, since an equal camera would be
  // dropped without any hook.
  CTarnCamera other(*view->CameraCurrent());
  other.Width(other.Width() * 2);
  CTarnGrid grid;
  grid.Name(L"other grid");
  // The steps share one view and their order matters: "same type" is silent only because "type"
  // has just set that value. A direct OnCameraChanged passes its word on as it is and sends no
  // pending hook, unlike the changes made through the view's setters.
  struct Step {
    const char* name;
    std::function<void()> action;
    std::vector<HookCall> hooks;
  } steps[] = {
      {"type", [&] { view->CameraType(0x00000040); }, {{"pending", 3}, {"changed", 3}}},
      {"same type", [&] { view->CameraType(0x00000040); }, {}},
      {"camera", [&] { view->CameraCurrent(&other, FALSE); }, {{"pending", 3}, {"changed", 3}}},
      {"equal camera", [&] { view->CameraCurrent(view->CameraCurrent(), TRUE); }, {}},
      {"grid", [&] { view->Grid(&grid); }, {{"grid", 0}}},
      {"resize", [&] { frame->MoveWindow(0, 0, 300, 100); }, {{"pending", 0x40000000}, {"changed", 3}}},
      {"drag step", [&] { view->OnCameraChanged(0x9); }, {{"changed", 0x9}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    doc.hooks.clear();
    step.action();
    EXPECT_EQ(doc.hooks, step.hooks);
  }
  // The name was set on the local grid and handed over in the "grid" step, so finding it here
  // shows that the view wrote through to the environment.
  EXPECT_EQ(std::wstring(doc.RE()->OleGrid()->Name()), L"other grid") << "the view's grid is the environment's OLE grid";
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ViewTest, AViewWithoutADeviceTellsTheDocumentNothingAndDrawsNothing) {
  ASSERT_NE(Open(200, 100, RUNTIME_CLASS(DevicelessView)), nullptr);
  EXPECT_EQ(Device(), nullptr);
  // Type, grid, size and refresh are each tried in turn; with a device the first three would each
  // have reached the hooks.
  view->CameraType(0x00000040);
  CTarnGrid grid;
  view->Grid(&grid);
  frame->MoveWindow(0, 0, 300, 100);
  view->RefreshView(TRUE);
  EXPECT_TRUE(doc.hooks.empty());
  EXPECT_EQ(view->CameraCurrent()->CamType(), 0x00000040u) << "the cameras still change";
}

TEST_F(ViewTest, AFinishedCameraChangeBecomesTheOleCameraWhenTheDocumentAsks) {
  ASSERT_NE(Open(200, 100, RUNTIME_CLASS(CTarnView), TRUE), nullptr);
  CTarnRenderEnv* env = doc.RE();
  CTarnCamera moved(*view->CameraCurrent());
  moved.Target(CPoint3f(1, 2, 3));
  // From here on the view's camera already has the new target. The later OnCameraChanged calls
  // move nothing, so they test only whether the copy to the OLE camera is made.
  view->CameraCurrent(&moved, FALSE);
  EXPECT_FALSE(env->OleCamera()->Target() == CPoint3f(1, 2, 3)) << "the flag is off";

  doc.SaveCurAsOleCam(TRUE);
  // Clears the mark left by earlier steps, so the checks below see only what OnCameraChanged does.
  doc.SetModifiedFlag(FALSE);
  // The words 0x9, 0x5 and 0x11 all carry bit 0x1. Only the last has 0x10, and only that one leads
  // to the copy and the modified mark.
  view->OnCameraChanged(0x9);
  view->OnCameraChanged(0x5);
  EXPECT_FALSE(env->OleCamera()->Target() == CPoint3f(1, 2, 3)) << "drag steps are not finished changes";
  EXPECT_FALSE(doc.IsModified());
  view->OnCameraChanged(0x11);
  EXPECT_TRUE(env->OleCamera()->Target() == CPoint3f(1, 2, 3)) << "the release copies it";
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ViewTest, PrintingGoesThroughADcDeviceWithoutTheInterfaceAlsoWithoutAWindowDevice) {
  // Running both classes shows that the print device is made on its own and does not depend on a
  // window device being there.
  for (const CRuntimeClass* viewClass : {RUNTIME_CLASS(CTarnView), RUNTIME_CLASS(DevicelessView)}) {
    SCOPED_TRACE(viewClass->m_lpszClassName);
    ASSERT_NE(Open(200, 100, viewClass), nullptr);
    CDC printer;
    ASSERT_TRUE(printer.Attach(plat::CreatePrinterDC(850, 1100, 100)));
    CPrintInfo info;
    // The print calls are read from this kept list, since Device() gives the window's device. It
    // is emptied after Open so that creation leaves nothing in it.
    KeptRecorderObject::lastCalls.clear();
    view->OnPrint(&printer, &info);
    const std::vector<DeviceCall>& calls = KeptRecorderObject::lastCalls;
    // Unlike a window frame this one has neither Grid nor SetMaterial. The camera is sent because
    // the device is new and has not had one yet.
    EXPECT_EQ(Ops(calls), (std::vector<std::string>{"Attach", "Options", "Viewport", "BeginUpdate", "Clear", "Camera",
                                                     "BeginDraw", "Points", "EndDraw", "EndUpdate"}));
    // EXPECT_EQ above does not stop the test, so this guards the access to calls[0].
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{0x07, RDX_KIND_DC}));
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    frame->DestroyWindow();
    frame = nullptr;
  }
}

TEST_F(ViewTest, PrintingFailuresShowTheirMessageAndLeaveTheViewAlone) {
  ASSERT_NE(Open(200, 100), nullptr);
  const CTarnCamera before(*view->CameraCurrent());
  CDC printer;
  ASSERT_TRUE(printer.Attach(plat::CreatePrinterDC(85, 110, 10)));
  struct Case {
    const GUID* deviceClass;
    WORD kinds;
    const char* text;
  } cases[] = {
      {&tarn_test::kNoSuchDeviceClass, RDX_KIND_DC, "Cannot get a CDC renderer"},
      {&tarn_test::kKeptRecorderClass, RDX_KIND_WINDOW, "Error attaching renderer to print window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    // Only the DC device class changes. The window device was made by Open before the loop and
    // stays in use, so the failures can come only from printing.
    config.RenderDevClsid(CTarnConfig::dcDevice, c.deviceClass);
    KeptRecorderObject::kinds = c.kinds;
    CPrintInfo info;
    view->OnPrint(&printer, &info);
    ASSERT_FALSE(plat::headless::MessageBoxes().empty());
    EXPECT_EQ(plat::headless::MessageBoxes().back().text, c.text);
    EXPECT_TRUE(*view->CameraCurrent() == before);
  }
}

TEST_F(ViewTest, CameraMaskAndRenderDevAndRendererType) {
  ASSERT_NE(Open(200, 100), nullptr);
  // Clearing 0x1 leaves 0x2 as the lowest type in the mask, and both cameras move to it.
  view->CameraMask(CTarnCamera::kPerspective & ~0x1u);
  EXPECT_EQ(view->CameraMask(), CTarnCamera::kPerspective & ~0x1u);
  EXPECT_EQ(view->CameraCurrent()->CamType(), 0x2u) << "the mask's lowest type";
  EXPECT_EQ(view->CameraDefault()->CamType(), 0x2u);

  tarn_test::CallRecorder& device = *Device();
  // AddRef returns the count after adding, so one less is the count before the call, and Release
  // puts it back.
  auto refsOf = [](IRenderDevX& d) {
    const ULONG n = d.AddRef() - 1;
    d.Release();
    return n;
  };
  const ULONG refs = refsOf(device);
  device.calls.clear();
  IRenderDevX* current = nullptr;
  // With null for the new device the call only reads. The pointer it returns carries a reference
  // that the caller must release.
  view->RenderDev(nullptr, &current);
  EXPECT_EQ(current, &device);
  EXPECT_EQ(refsOf(device), refs + 1) << "an extra reference for the caller";
  current->Release();
  EXPECT_TRUE(device.calls.empty());

  // A new device is held with a reference of the view's own and gets the
  // camera with its first frame; the old one is released.
  tarn_test::CallRecorder replacement;
  // The replacement is attached and given its viewport here, before the view receives it.
  RenderDevAttach attach;
  attach.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW;
  attach.kind = RDX_KIND_WINDOW;
  attach.window = view;
  ASSERT_EQ(replacement.Attach(&attach), S_OK);
  const RECT viewport{0, 0, 200, 100};
  ASSERT_EQ(replacement.Viewport(&viewport), S_OK);
  // Sends the camera changed by CameraMask to the old device now, so the replacement's Camera call
  // further down can come only from the change of device.
  view->RefreshView(TRUE);
  device.AddRef();  // kept for the end of the test
  view->RenderDev(&replacement, nullptr);
  EXPECT_EQ(replacement.Refs(), 2u) << "its maker's and the view's";
  // The test added one reference and the view dropped one, so the count is back at its earlier
  // value.
  EXPECT_EQ(refsOf(device), refs) << "the view let the old device go";
  EXPECT_EQ(Device(), &replacement);
  view->RefreshView(TRUE);
  EXPECT_EQ(replacement.Calls("Camera").size(), 1u);
  // The replacement lives on the stack, so the view must let go of it before the test function
  // ends.
  view->RenderDev(&device, nullptr);  // the fixture's device again, for the rest
  device.Release();
  EXPECT_EQ(replacement.Refs(), 1u) << "the view let it go";

  view->RendererType(RDX_OPT_DEPTH);
  EXPECT_EQ(view->RendererType(), RDX_OPT_DEPTH);
  // The calls were last cleared before the device was swapped, so the swap there and back passed
  // no options to this device.
  ASSERT_EQ(device.Calls("Options").size(), 1u);
  view->RendererType(RDX_OPT_DEPTH);
  EXPECT_EQ(device.Calls("Options").size(), 1u) << "unchanged bits are not passed on";
}

TEST_F(ViewTest, DCtoNormalizedMapsTheClientAreaToTheUnitSquare) {
  ASSERT_NE(Open(200, 100), nullptr);
  // Without shaping x is 2 * px / 200 - 1 and y is 1 - 2 * py / 100, with y pointing up: (150, 75)
  // gives 0.5 and -0.5. Shaping 1 turns 0.5 into 0.25 and shaping 2 into 0.125, and the sign is
  // kept.
  struct Case {
    CPoint point;
    int shaping;
    CPoint2f expected;
  } cases[] = {
      {{100, 50}, 0, {0, 0}},        {{0, 0}, 0, {-1, 1}},          {{200, 100}, 0, {1, -1}},
      {{150, 75}, 0, {0.5f, -0.5f}}, {{150, 75}, 1, {0.25f, -0.25f}}, {{50, 25}, 1, {-0.25f, 0.25f}},
      {{150, 75}, 2, {0.125f, -0.125f}},
  };
  for (const Case& c : cases) {
    CPoint2f out;
    view->DCtoNormalized(out, c.point, c.shaping);
    EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.point.x << "," << c.point.y << " shaping " << c.shaping;
    EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.point.x << "," << c.point.y << " shaping " << c.shaping;
  }
}

TEST_F(ViewTest, PrepareMouseGivesTheCamerasRayWithTheEnvironmentsAxisMap) {
  ASSERT_NE(Open(200, 100), nullptr);
  // Axes turned x -> y -> z -> x, so a view that ignored the map would miss.
  const CUnitV3f turned[3] = {CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1), CUnitV3f(1, 0, 0)};
  ASSERT_TRUE(doc.RE()->AxisMap(turned, FALSE, nullptr));
  const CPoint point(150, 30);

  CTarnMouse throughView(point);
  view->PrepareMouse(throughView, CTarnMouse::kRay | CTarnMouse::kFrustum);

  CTarnMouse direct(point);
  // The camera needs the window size in the mouse before it can build a ray. PrepareMouse of the
  // view does this step itself, so only the direct path has to spell it out.
  ASSERT_TRUE(direct.PrepareWindow(CSize(200, 100)));
  view->CameraCurrent()->PrepareMouse(direct, turned, CTarnMouse::kRay | CTarnMouse::kFrustum);

  ASSERT_EQ(throughView.Attr(), direct.Attr());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(throughView.EyePoint()[i], direct.EyePoint()[i]) << i;
    EXPECT_FLOAT_EQ(throughView.TargetPoint()[i], direct.TargetPoint()[i]) << i;
  }
  // For the point (150, 30) in 200 by 100 this is 2 * 150 / 200 - 1 = 0.5, and 1 - 2 * 30 / 100 =
  // 0.4 on the next line.
  EXPECT_FLOAT_EQ(throughView.WindowPoint().x, 0.5f);
  EXPECT_FLOAT_EQ(throughView.WindowPoint().y, 0.4f);
}

TEST_F(ViewTest, AutomationReadsAndSetsTheCurrentCameraAndRefreshes) {
  ASSERT_NE(Open(200, 100), nullptr);
  // FALSE asks for the interface without an added reference, so this pointer is not released.
  IDispatch* dispatch = view->GetIDispatch(FALSE);
  VARIANT got = tarn_test::Get(dispatch, L"CurrentCamera");
  ASSERT_EQ(got.vt, VT_DISPATCH);
  auto* copy = static_cast<CTarnCamera*>(TarnNativeOf(got.pdispVal, RUNTIME_CLASS(CTarnCamera)));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(*copy == *view->CameraCurrent());
  EXPECT_NE(copy, view->CameraCurrent()) << "a copy";

  // Changing the copy leaves the view as it is; the new target arrives only with the Put below.
  copy->Target(CPoint3f(4, 5, 6));
  VARIANT put;
  VariantInit(&put);
  put.vt = VT_DISPATCH;
  put.pdispVal = got.pdispVal;
  EXPECT_EQ(tarn_test::Put(dispatch, L"CurrentCamera", put), S_OK);
  EXPECT_TRUE(view->CameraCurrent()->Target() == CPoint3f(4, 5, 6));
  EXPECT_FALSE(view->CameraDefault()->Target() == CPoint3f(4, 5, 6)) << "set-default is off";
  // Gives back the reference received from Get. Neither copy nor put.pdispVal may be used after
  // this until put gets a new value.
  got.pdispVal->Release();

  // Anything but a camera is ignored.
  const CTarnCamera before(*view->CameraCurrent());
  // The environment's object is a valid dispatch but no camera. Put still reports S_OK, so a
  // caller learns of the refusal only by reading the camera again.
  put.pdispVal = doc.RE()->GetIDispatch(FALSE);
  EXPECT_EQ(tarn_test::Put(dispatch, L"CurrentCamera", put), S_OK);
  EXPECT_TRUE(*view->CameraCurrent() == before);

  Device()->calls.clear();
  VARIANT now;
  VariantInit(&now);
  now.vt = VT_BOOL;
  now.boolVal = VARIANT_TRUE;
  // One positional argument and no named ones; the TRUE asks for immediate painting.
  DISPPARAMS params{&now, nullptr, 1, 0};
  EXPECT_EQ(dispatch->Invoke(tarn_test::DispId(dispatch, L"RefreshView"), IID_NULL, 0, DISPATCH_METHOD, &params,
                             nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(Device()->Calls("EndUpdate").size(), 1u) << "painted at once";
}

}  // namespace
