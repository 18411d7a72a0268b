// The render device interface's identifiers and codes: the identifiers in
// their textual form, and every ITF_ code with the text that the
// configuration's error report shows for it.
#include <gtest/gtest.h>

#include <string>

#include "plat/guid.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"

namespace {

// Comparing text fixes the field order, the braces and the upper case as well as the values. The
// three identifiers differ only in the last digit of their first group.
TEST(RenderDevX, IdentifiersInTheirTextualForm) {
  EXPECT_EQ(plat::GuidToString(IID_IRenderDevX), "{FA5AA9A1-4D93-11CE-B3AE-F4DCDBAE2A33}");
  EXPECT_EQ(plat::GuidToString(tarn::kOpenGLDeviceClass), "{FA5AA9A4-4D93-11CE-B3AE-F4DCDBAE2A33}");
  EXPECT_EQ(plat::GuidToString(tarn::kRecordingDeviceClass), "{FA5AA9A5-4D93-11CE-B3AE-F4DCDBAE2A33}");
}

TEST(RenderDevX, ResultCodesAndTheTextsTheReportShows) {
  struct Case {
    HRESULT code;
    DWORD value;
    const char* text;
  };
  // The low digits run like decimal ones: 0x80040209 is followed by 0x80040210, not 0x8004020A.
  // The two ITF_S_ codes have the top bit clear.
  const Case cases[] = {
      {ITF_E_WRONGDEV, 0x80040200, "ITF_E_WRONGDEV: device not supported by driver"},
      {ITF_E_CANNOTLOAD, 0x80040201, "ITF_E_CANNOTLOAD: cannot load graphics driver"},
      {ITF_E_NODC, 0x80040202, "ITF_E_NODC: cannot get a DC for the IRendevDev"},
      {ITF_E_NOHGLRC, 0x80040203, "ITF_E_NOHGLRC: cannot initialize the OpenGL RC"},
      {ITF_E_PIXELFORMAT, 0x80040204, "ITF_E_PIXELFORMAT: bad pixel format initializing OpenGL"},
      {ITF_E_NOTATTACHED, 0x80040205, "ITF_E_NOTATTACHED: no physical device is attached"},
      {ITF_E_INUPDATE, 0x80040206, "ITF_E_INUPDATE: operation is illegal during update"},
      {ITF_E_INDRAW, 0x80040207, "ITF_E_INDRAW: operation is illegal during draw"},
      {ITF_E_BADKEY, 0x80040208, "ITF_E_BADKEY: bad key, operation could not complete"},
      {ITF_E_NOTINUPDATE, 0x80040209, "ITF_E_NOTINUPDATE: operation is illegal except during update"},
      {ITF_E_NOTINDRAW, 0x80040210, "ITF_E_NOTINDRAW: operation is illegal except during draw"},
      {ITF_S_ISBLOCKED, 0x00040211, "ITF_S_ISBLOCKED: operation is currently blocked"},
      {ITF_S_ISLOCKED, 0x00040212, "ITF_S_ISLOCKED: operation is current blocked due to lock"},
      {ITF_E_INVALIDSPEC, 0x80040213, "ITF_E_INVALIDSPEC: requested specific is not supported"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<DWORD>(c.code), c.value);
    // HRESULT is signed, so bit 31 decides success or failure: 0x80040200 is negative, while
    // 0x00040211 is positive and passes SUCCEEDED.
    EXPECT_EQ((c.code < 0), (c.value & 0x80000000u) != 0) << c.text;
    // Shorter than every text in the table; the first one alone has 46 characters. The comparison
    // can therefore hold only if the returned pointer leads to a string kept elsewhere, not to a
    // copy cut to fit this buffer.
    char buffer[32];
    EXPECT_STREQ(CTarnConfig::OleErrorText(c.code, buffer, sizeof buffer), c.text);
  }
}

TEST(RenderDevX, KindsOptionsAndAttachFlags) {
  EXPECT_EQ(RDX_KIND_WINDOW | RDX_KIND_DC | RDX_KIND_ARCHIVE | RDX_KIND_BITMAP, 0x000F);
  const WORD byNumber[] = {RDX_KIND_WINDOW, RDX_KIND_DC, RDX_KIND_ARCHIVE, RDX_KIND_BITMAP};
  // The kind with number n must be the bit 1 << n, from the window at 0 to the bitmap at 3, so
  // kDeviceKinds may not exceed the four entries here.
  for (int number = 0; number < CTarnConfig::kDeviceKinds; ++number) EXPECT_EQ(byNumber[number], 1 << number);
  EXPECT_EQ(RDX_OPT_DEPTH | RDX_OPT_SMOOTH | RDX_OPT_LIGHTING, 0x00010101u);
  // The descriptors of the callers.
  EXPECT_EQ(RDX_ATTACH_VALID | RDX_ATTACH_WINDOW | RDX_ATTACH_SCALE, 0x23u);
  EXPECT_EQ(RDX_ATTACH_VALID | RDX_ATTACH_WINDOW | RDX_ATTACH_DC, 0x07u);
  EXPECT_EQ(RDX_ATTACH_VALID | RDX_ATTACH_ARCHIVE | RDX_ATTACH_ENV, 0x49u);
  EXPECT_EQ(RDX_ATTACH_BITMAP, 0x10u);
  // A descriptor nobody has filled in lacks the VALID flag and has the neutral scale 1.
  const RenderDevAttach blank;
  EXPECT_EQ(blank.flags, 0u);
  EXPECT_FLOAT_EQ(blank.scale, 1.0f);
}

}  // namespace
