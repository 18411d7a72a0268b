// The OpenGL device's states and refusals: kinds and options, the state codes
// of the brackets, the material stack's bottom, the light slots, attach
// failures with their messages, the delivery to a device context by its
// mapping mode, the projection matrices, and the palette of a format.
#include <GL/gl.h>

#include <string>

#include "gl_fixture.h"
#include "tarn/light.h"
#include "gl_dev.h"

namespace {

using tgl_test::BitmapScene;
using tgl_test::DeviceRegistry;

class DeviceState : public BitmapScene {};

TEST_F(DeviceState, KindsAndOptions) {
  EXPECT_EQ(device->DeviceKinds(), 0x0B);
  struct Case {
    DWORD requested;
    DWORD supported;
  } cases[] = {{0, 0x010101}, {0x000100, 0x000100}, {0x0000FF, 0x000001}, {0x123456, 0x010101}, {0xFF0000, 0x010000}};
  // A request of 0 reports 0x010101. In the other cases each non-zero byte of the request comes
  // back as 01: 0x123456 gives 0x010101 although none of its bytes has its lowest bit set.
  for (const Case& c : cases) EXPECT_EQ(device->SupportedOptions(c.requested), c.supported) << c.requested;
  // Unlike SupportedOptions, Options takes 0 as no options at all.
  EXPECT_EQ(device->Options(0), 0u);
  EXPECT_EQ(device->Options(0x0000FF), 0x000001u);
  EXPECT_EQ(device->Specific(0, nullptr), ITF_E_INVALIDSPEC);
  RenderDevAttach archive;
  archive.flags = RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE;
  archive.kind = RDX_KIND_ARCHIVE;
  // The descriptor is marked valid, so the refusal is for its kind; the default one below fails
  // earlier, with a different code.
  EXPECT_EQ(device->Attach(&archive), ITF_E_WRONGDEV);
  RenderDevAttach invalid;
  EXPECT_EQ(device->Attach(&invalid), ITF_E_NOTATTACHED);
}

TEST_F(DeviceState, BracketsRefuseCallsOutsideTheirState) {
  // Collects the asserts that refused calls raise; the count is checked once the brackets are
  // closed again.
  plat::AssertCapture asserts;
  DWORD key = 0;
  const CRGBf black;
  EXPECT_EQ(device->BeginDraw(&key), ITF_E_NOTINUPDATE);
  EXPECT_EQ(device->Clear(&black), ITF_E_NOTINUPDATE);
  EXPECT_EQ(device->EndUpdate(0), ITF_E_NOTINUPDATE);
  EXPECT_EQ(device->PushMaterial(nullptr), ITF_E_NOTINDRAW);
  EXPECT_EQ(device->Points(0, nullptr, nullptr), ITF_E_NOTINDRAW);
  ASSERT_EQ(device->BeginUpdate(&updateKey, 1, 1, 0), S_OK);
  // Refused calls get the spare key, so updateKey and drawKey keep the values that the closing
  // calls need.
  EXPECT_EQ(device->BeginUpdate(&key, 1, 1, 0), ITF_E_INUPDATE);
  const RECT r{0, 0, 4, 4};
  EXPECT_EQ(device->Viewport(&r), ITF_E_INUPDATE);
  EXPECT_EQ(device->Attach(nullptr), ITF_E_INUPDATE);
  // The camera belongs between BeginUpdate and BeginDraw; the same call is refused once the scene
  // is open.
  EXPECT_EQ(device->Camera(&camera, axisMap), S_OK);
  ASSERT_EQ(device->BeginDraw(&drawKey), S_OK);
  EXPECT_EQ(device->BeginDraw(&key), ITF_E_INDRAW);
  EXPECT_EQ(device->Camera(&camera, axisMap), ITF_E_INDRAW);
  // The key is the right one, so this refusal comes from the open scene: an update cannot end
  // before its EndDraw.
  EXPECT_EQ(device->EndUpdate(updateKey), ITF_E_INDRAW);
  // A wrong key must leave the scene open, since the right key still closes it below.
  EXPECT_EQ(device->EndDraw(drawKey + 7), ITF_E_BADKEY);
  EXPECT_EQ(device->Polygon2(0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(device->BeginLights(), E_NOTIMPL);
  EXPECT_EQ(device->BeginGroup(L"g"), S_OK);
  EXPECT_EQ(device->EndDraw(drawKey), S_OK);
  EXPECT_EQ(device->EndUpdate(updateKey + 1), ITF_E_BADKEY);
  EXPECT_EQ(device->EndUpdate(updateKey), S_OK);
  EXPECT_GT(asserts.Count(), 0);

  RenderDevAttach a;
  a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
  a.kind = RDX_KIND_BITMAP;
  a.bitmap = bitmap;
  ASSERT_EQ(device->Attach(&a), S_OK);
  // Attaching again, even to the same bitmap, drops the viewport. Until Viewport is called,
  // BeginUpdate is refused as if nothing were attached.
  EXPECT_FALSE(device->IsReady()) << "a new attachment has no viewport";
  EXPECT_EQ(device->RealizePalette(), ITF_E_NOTATTACHED);
  EXPECT_EQ(device->BeginUpdate(&key, 1, 1, 0), ITF_E_NOTATTACHED);
}

TEST_F(DeviceState, PopMaterialAtTheBottomFails) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  EXPECT_EQ(device->PopMaterial(), E_FAIL);
  CTarnMaterial m;
  EXPECT_EQ(device->PushMaterial(&m), S_OK);
  // A null material pushes the current one again. It still takes an entry, so two pops succeed and
  // the third meets the bottom.
  EXPECT_EQ(device->PushMaterial(nullptr), S_OK);
  EXPECT_EQ(device->PopMaterial(), S_OK);
  EXPECT_EQ(device->PopMaterial(), S_OK);
  EXPECT_EQ(device->PopMaterial(), E_FAIL);
  ASSERT_NO_FATAL_FAILURE(End());
  // A new scene starts again with one material.
  ASSERT_NO_FATAL_FAILURE(Begin());
  // This entry is left unpopped on purpose: the failing pop in the next scene shows that it did
  // not survive.
  EXPECT_EQ(device->PushMaterial(&m), S_OK);
  ASSERT_NO_FATAL_FAILURE(End());
  ASSERT_NO_FATAL_FAILURE(Begin());
  EXPECT_EQ(device->PopMaterial(), E_FAIL);
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(DeviceState, EightLightSlotsReusedByName) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnLight light;
  for (int i = 0; i < 8; ++i) {
    light.Name((L"light " + std::to_wstring(i)).c_str());
    EXPECT_EQ(device->AddLight(&light), S_OK) << i;
    // Slots are filled in order, so light i is OpenGL's GL_LIGHT0 + i.
    EXPECT_TRUE(glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i)));
  }
  light.Name(L"light 3");
  EXPECT_EQ(device->AddLight(&light), S_OK) << "the slot of the same name is used again";
  light.Name(L"a ninth");
  // All eight slots are taken by other names, so a new name finds no place and no earlier light is
  // pushed out.
  EXPECT_EQ(device->AddLight(&light), E_FAIL);
  CTarnLight odd;
  odd.Type(16);
  // The slots are still full here, yet the code is E_NOTIMPL and not E_FAIL: the type is refused
  // before a slot is looked for.
  EXPECT_EQ(device->AddLight(&odd), E_NOTIMPL);
  ASSERT_NO_FATAL_FAILURE(End());
  // The scene's end switches them off and empties the slots.
  ASSERT_NO_FATAL_FAILURE(Begin());
  // The light refused as the ninth now goes into the first slot, and GL_LIGHT1 stays off.
  EXPECT_EQ(device->AddLight(&light), S_OK);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  ASSERT_NO_FATAL_FAILURE(End());
}

// Lights without a name are each a light of their own.
TEST_F(DeviceState, UnnamedLightsTakeASlotEach) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  CTarnLight first, second;
  first.Type(CTarnLight::kAmbient);
  second.Type(CTarnLight::kAmbient);
  // An intensity of its own tells the second light from the first when GL_LIGHT1 is read back.
  second.Intensity(CRGBf(0.5f, 0.25f, 0.125f));
  ASSERT_EQ(first.Name(), nullptr);
  EXPECT_EQ(device->AddLight(&first), S_OK);
  EXPECT_EQ(device->AddLight(&second), S_OK);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1)) << "the second unnamed light replaced the first";
  GLfloat ambient[4] = {};
  glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[0], 0.5f);
  ASSERT_NO_FATAL_FAILURE(End());
}

// The scene's locked frame cannot be popped: a pop too many fails and
// leaves the modelview as it was. Frames pushed outside a scene cost nothing
// that is not given back.
TEST_F(DeviceState, TransformFramesOutsideTheirScope) {
  plat::AssertCapture asserts;
  // Two frames are pushed before the scene; one is popped after it and the other is left for the
  // device's destruction to free.
  EXPECT_EQ(device->PushXfm(), S_OK);
  EXPECT_EQ(device->PushXfm(), S_OK);
  ASSERT_NO_FATAL_FAILURE(Begin());
  GLfloat before[16];
  // Read while the working frame is on top. That frame starts as a copy of the locked one, so
  // popping it must not change the matrix either.
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  EXPECT_EQ(device->PopXfm(), S_OK);  // the scene's first working frame
  EXPECT_EQ(device->PopXfm(), E_FAIL);
  GLfloat after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(before[i], after[i]);
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_EQ(device->PopXfm(), S_OK);
  device->Release();
  // The reference is gone, so the fixture's pointer is cleared to keep it from being used again.
  device = nullptr;
  EXPECT_EQ(asserts.Count(), 0u) << "frame records left behind";
}

TEST_F(DeviceState, PushAxesTwiceThenPopRestoresTheModelview) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  GLfloat before[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  // A quarter turn about z: the x axis becomes (0, 1, 0) and the y axis (-1, 0, 0).
  const CUnitV3f turned[3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  ASSERT_EQ(device->PushAxes(turned, 1), S_OK);
  GLint front = 0;
  glGetIntegerv(GL_FRONT_FACE, &front);
  // The orientation passed was 1, and an odd one means counter-clockwise front faces.
  EXPECT_EQ(front, GL_CCW);
  GLfloat once[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, once);
  // Axes replace the ones in force and are not multiplied onto them; if they were, the second push
  // would make a half turn. It still takes a frame, so two pops are needed.
  ASSERT_EQ(device->PushAxes(turned, 0), S_OK);
  GLfloat twice[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, twice);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(once[i], twice[i], 1e-5) << "the same axes again change nothing";
  ASSERT_EQ(device->PopXfm(), S_OK);
  ASSERT_EQ(device->PopXfm(), S_OK);
  GLfloat after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(before[i], after[i], 1e-5);
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(DeviceState, ProjectionMatricesOfOrthographicAndObliqueCameras) {
  camera.Hither(-4.0f);
  camera.Yon(4.0f);
  struct Case {
    DWORD type;
    float m10;
    float m14;
  } cases[] = {{0x00010000, -0.25f, 0.0f}, {0x04000000, -0.25f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    camera.CamType(c.type);
    // Set again after the type, so that the matrix is built from -4 and 4 for each camera,
    // whatever CamType does to the distances.
    camera.Hither(-4.0f);
    camera.Yon(4.0f);
    ASSERT_EQ(device->BeginUpdate(&updateKey, 1, 1, 0), S_OK);
    ASSERT_EQ(device->Camera(&camera, axisMap), S_OK);
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    // glOrtho(..., -4, 4): z scale -2/(far - near), no z offset.
    EXPECT_NEAR(p[10], c.m10, 1e-6);
    // OpenGL stores matrices by column, so p[14] is the z offset: -(4 + -4) / (4 - -4) = 0.
    EXPECT_NEAR(p[14], c.m14, 1e-6);
    // The camera's width spans clip space from -1 to 1, hence the 2 in the x scale.
    EXPECT_NEAR(p[0], 2.0f / camera.Width(), 1e-6);
    ASSERT_EQ(device->EndUpdate(updateKey), S_OK);
  }
}

TEST_F(DeviceState, BitmapAttachFailsOnAMonochromeBitmap) {
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  RenderDevAttach a;
  a.flags = RDX_ATTACH_VALID | RDX_ATTACH_BITMAP;
  a.kind = RDX_KIND_BITMAP;
  a.bitmap = mono;
  EXPECT_EQ(device->Attach(&a), ITF_E_NODC);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "ChoosePixelFormat failed");
  EXPECT_FALSE(device->IsReady());
  // GDI does not delete a bitmap that is still selected into a device context, so success shows
  // that the failed Attach had let go of it.
  EXPECT_TRUE(DeleteObject(mono)) << "the bitmap was given back";
  RenderDevAttach noBitmap;
  noBitmap.flags = RDX_ATTACH_VALID;
  noBitmap.kind = RDX_KIND_BITMAP;
  EXPECT_EQ(device->Attach(&noBitmap), ITF_E_NODC);
}

// The device-context kind draws into a picture of its own per update and
// copies it to the target by the target's mapping mode.
TEST_F(DeviceState, DeliveryToADeviceContextFollowsTheMappingMode) {
  struct Case {
    int mode;
    const char* message;  // nullptr: copied
  } cases[] = {{MM_TEXT, nullptr},
               {MM_LOENGLISH, nullptr},
               {MM_HIMETRIC, "HIMETRIC mapping"},
               {MM_HIENGLISH, "HIENGLISH mapping"},
               {MM_TWIPS, "Twips mapping"},
               {MM_ISOTROPIC, nullptr},
               {MM_ANISOTROPIC, nullptr},
               {MM_LOMETRIC, "don't know mapping"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // One message box at most is expected per mode, so the boxes of the mode before must not be
    // counted again.
    plat::headless::Reset();
    CDC printer;
    printer.Attach(plat::CreatePrinterDC(200, 200, 100));  // one LOENGLISH unit per dot
    printer.SetMapMode(c.mode);
    RenderDevAttach a;
    a.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW | RDX_ATTACH_DC;
    a.kind = RDX_KIND_DC;
    a.dc = &printer;
    ASSERT_EQ(device->Attach(&a), S_OK);
    // Smaller than the 200 by 200 page: pixel (5, 5) lies inside the picture and (25, 5) to the
    // right of it.
    const RECT viewport{0, 0, 20, 10};
    device->Viewport(&viewport);
    ASSERT_EQ(device->BeginUpdate(&updateKey, 1, 1, 0), S_OK);
    const CRGBf red(1, 0, 0);
    device->Clear(&red);
    ASSERT_EQ(device->EndUpdate(updateKey), S_OK);
    // GetPixel takes logical coordinates, so the mode goes back to one unit per pixel with y
    // downwards. In MM_LOENGLISH, where y grows upwards, (5, 5) would lie above the page.
    printer.SetMapMode(MM_TEXT);
    const COLORREF corner = printer.GetPixel(5, 5);
    if (c.message) {
      // EndUpdate returned S_OK in this case too: a mode that cannot be delivered is reported by
      // the message box alone.
      EXPECT_EQ(corner, RGB(255, 255, 255)) << "nothing copied";
      ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
      EXPECT_EQ(plat::headless::MessageBoxes()[0].text, c.message);
    } else {
      EXPECT_EQ(corner, RGB(255, 0, 0));
      EXPECT_EQ(printer.GetPixel(25, 5), RGB(255, 255, 255));
      EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    }
  }
}

TEST_F(DeviceState, WindowKindSwapsThePictureIntoTheWindow) {
  CWnd w;
  ASSERT_TRUE(w.Create(nullptr, "view", 0, CRect(0, 0, 30, 20), nullptr, 0));
  RenderDevAttach a;
  a.flags = RDX_ATTACH_VALID | RDX_ATTACH_WINDOW;
  a.kind = RDX_KIND_WINDOW;
  a.window = &w;
  // A device of its own, apart from the fixture's, which stays attached to its bitmap.
  IRenderDevX* view = TarnConfig->RenderDev(0, 0);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Attach(&a), S_OK);
  const RECT viewport{0, 0, 30, 20};
  view->Viewport(&viewport);
  DWORD key = 0;
  ASSERT_EQ(view->BeginUpdate(&key, 1, 1, 0), S_OK);
  const CRGBf green(0, 1, 0);
  view->Clear(&green);
  ASSERT_EQ(view->EndUpdate(key), S_OK);
  // Released before the pixels are read, so the picture must already be in the window.
  view->Release();
  CClientDC dc(&w);
  // The last pixel of the 30 by 20 window, which shows that the picture reaches its far corner.
  EXPECT_EQ(dc.GetPixel(29, 19), RGB(0, 255, 0));
}

TEST(Palette, EntriesOfAFormatThatNeedsOne) {
  PIXELFORMATDESCRIPTOR f{};
  f.dwFlags = PFD_NEED_PALETTE;
  f.cColorBits = 8;
  f.cRedBits = 3;
  f.cRedShift = 0;
  f.cGreenBits = 3;
  f.cGreenShift = 3;
  // Red lies in bits 0 to 2, green in 3 to 5 and blue in 6 and 7; the 8 colour bits make 2^8 = 256
  // entries.
  f.cBlueBits = 2;
  f.cBlueShift = 6;
  const std::vector<PALETTEENTRY> e = tgl::PaletteEntries(f);
  ASSERT_EQ(e.size(), 256u);
  // From its bits alone entry 3 would be red 3 of 7, which is 109; the system colour replaces it.
  EXPECT_EQ(e[3].peRed, 0x80);  // a system colour: 0x000080
  EXPECT_EQ(e[3].peGreen, 0);
  EXPECT_EQ(e[3].peBlue, 0);
  EXPECT_EQ(e[255].peRed, 255);
  EXPECT_EQ(e[255].peGreen, 255);
  EXPECT_EQ(e[255].peBlue, 255);
  // 5 * 255 / 7 is 182.1, which gives 182.
  EXPECT_EQ(e[5].peRed, 182);  // red 5 of 7
  EXPECT_EQ(e[5].peGreen, 0);
  // Its bits alone would give blue 1 of 3, which is 85.
  EXPECT_EQ(e[0x40].peBlue, 0x80) << "entry 64 is overwritten with 0x800000";
  EXPECT_EQ(e[0x80].peBlue, 170) << "blue 2 of 3";
  f.dwFlags = 0;
  EXPECT_TRUE(tgl::PaletteEntries(f).empty());
  f.dwFlags = PFD_NEED_PALETTE;
  f.cColorBits = 4;
  f.cRedBits = 1;
  f.cGreenBits = 2;
  // Now red is bit 0, green bits 1 and 2, and blue bit 3, so there are 2^4 = 16 entries.
  f.cGreenShift = 1;
  f.cBlueBits = 1;
  f.cBlueShift = 3;
  const std::vector<PALETTEENTRY> small = tgl::PaletteEntries(f);
  ASSERT_EQ(small.size(), 16u);
  EXPECT_EQ(small[0b1111].peGreen, 255);
  // Green 1 of 3: 255 / 3 = 85.
  EXPECT_EQ(small[0b0010].peGreen, 85);
  // Index 3 was a system colour on the 3-3-2 format; here its red bit gives the full 255.
  EXPECT_EQ(small[3].peRed, 255) << "no system colours on this format";
}

}  // namespace

namespace {

using tgl_test::BitmapScene;
using tgl_test::FlatFaces;

class DeviceStacks : public BitmapScene {};

TEST_F(DeviceStacks, PushesBeyondTheDepthLimitsAreRefusedAndChangeNothing) {
  Begin(CRGBf(0, 0, 1));
  CTarnMaterial red;
  FlatFaces(red, CRGBf(1, 0, 0));
  // SetMaterial changes the current entry and pushes nothing, so the stack still has one entry
  // when the filling starts.
  ASSERT_EQ(device->SetMaterial(&red), S_OK);
  // The scene's default material is the first entry; pushes of the current
  // material fill the rest.
  for (int i = 1; i < RDX_MAX_MATERIAL_DEPTH; ++i) ASSERT_EQ(device->PushMaterial(nullptr), S_OK) << i;
  CTarnMaterial green;
  FlatFaces(green, CRGBf(0, 1, 0));
  // Green must not be applied by a refused push: the square drawn at the end would show it.
  EXPECT_EQ(device->PushMaterial(&green), E_OUTOFMEMORY);
  EXPECT_EQ(device->PushMaterial(nullptr), E_OUTOFMEMORY);
  // The BeginDraw frames (the scene's own and the working one) come first.
  for (int i = 2; i < RDX_MAX_XFM_DEPTH; ++i) ASSERT_EQ(device->PushXfm(), S_OK) << i;
  EXPECT_EQ(device->PushXfm(), E_OUTOFMEMORY);
  // PushAxes takes a frame from the same stack as PushXfm, so it meets the same limit.
  EXPECT_EQ(device->PushAxes(axisMap, 1), E_OUTOFMEMORY);
  // Pops just the frames pushed above, which leaves the scene's working frame for the square.
  for (int i = 2; i < RDX_MAX_XFM_DEPTH; ++i) ASSERT_EQ(device->PopXfm(), S_OK);
  for (int i = 1; i < RDX_MAX_MATERIAL_DEPTH; ++i) ASSERT_EQ(device->PopMaterial(), S_OK) << i;
  EXPECT_EQ(device->PopMaterial(), E_FAIL) << "the refused pushes left nothing to pop";
  Square(0, 0, 1.0f);
  End();
  const POINT centre = PixelOf(OnPlane(0, 0));
  EXPECT_EQ(At(centre.x, centre.y), RGB(255, 0, 0)) << "the material and the transform as they were";
}

TEST_F(DeviceStacks, AMaterialSetOnAPushedCopyLeavesTheEntryBelowAsItWas) {
  Begin(CRGBf(0, 0, 1));
  CTarnMaterial red, green;
  FlatFaces(red, CRGBf(1, 0, 0));
  FlatFaces(green, CRGBf(0, 1, 0));
  ASSERT_EQ(device->PushMaterial(&red), S_OK);
  ASSERT_EQ(device->PushMaterial(nullptr), S_OK);  // shares red with the entry below
  // Only the top entry may turn to the new material. Writing into the shared one would make the
  // right square green as well.
  ASSERT_EQ(device->SetMaterial(&green), S_OK);
  Square(-2.5f, 0, 1.0f);
  ASSERT_EQ(device->PopMaterial(), S_OK);
  // Drawn after the pop, so it takes its colour from the entry below.
  Square(2.5f, 0, 1.0f);
  End();
  const POINT left = PixelOf(OnPlane(-2.5f, 0));
  const POINT right = PixelOf(OnPlane(2.5f, 0));
  EXPECT_EQ(At(left.x, left.y), RGB(0, 255, 0));
  EXPECT_EQ(At(right.x, right.y), RGB(255, 0, 0));
}

}  // namespace
