// GUID: the standard binary layout, the braced text both ways, and the
// refusal of anything that is not exactly one braced identifier.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "plat/afx.h"

namespace {

const GUID kRenderEnv = {0x798B3580, 0x547B, 0x11CE, {0xB1, 0xDF, 0x00, 0x00, 0xC0, 0xDD, 0x34, 0x75}};

TEST(Guid, StandardLayoutAndUpperCaseText) {
  const BYTE expected[16] = {0x80, 0x35, 0x8B, 0x79, 0x7B, 0x54, 0xCE, 0x11,
                             0xB1, 0xDF, 0x00, 0x00, 0xC0, 0xDD, 0x34, 0x75};
  BYTE bytes[16];
  std::memcpy(bytes, &kRenderEnv, sizeof bytes);
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));

  EXPECT_EQ(plat::GuidToString(kRenderEnv), "{798B3580-547B-11CE-B1DF-0000C0DD3475}");
  OLECHAR wide[40];
  EXPECT_EQ(StringFromGUID2(kRenderEnv, wide, 40), 39);
  EXPECT_STREQ(wide, L"{798B3580-547B-11CE-B1DF-0000C0DD3475}");

  // Too small a buffer is refused and left as it was.
  OLECHAR small[38];
  std::wmemset(small, L'x', 38);
  EXPECT_EQ(StringFromGUID2(kRenderEnv, small, 38), 0);
  EXPECT_EQ(small[0], L'x');
  EXPECT_EQ(small[37], L'x');
}

TEST(Guid, StandardInterfacesKeepTheirValues) {
  const struct {
    const IID* iid;
    const char* text;
  } cases[] = {
      {&IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
      {&IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
      {&IID_IDispatch, "{00020400-0000-0000-C000-000000000046}"},
      {&GUID_NULL, "{00000000-0000-0000-0000-000000000000}"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::GuidToString(*c.iid), c.text);
}

TEST(Guid, TextIsReadInEitherCase) {
  for (const OLECHAR* text : {L"{798b3580-547b-11ce-b1df-0000c0dd3475}", L"{798B3580-547b-11Ce-B1dF-0000c0DD3475}"}) {
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(CLSIDFromString(text, &clsid), NOERROR);
    EXPECT_TRUE(IsEqualCLSID(clsid, kRenderEnv));
  }
  GUID g = GUID_NULL;
  EXPECT_TRUE(plat::GuidFromString("{798B3580-547B-11CE-B1DF-0000C0DD3475}", g));
  EXPECT_EQ(g, kRenderEnv);
}

TEST(Guid, AnythingButOneBracedIdentifierIsRefusedAndChangesNothing) {
  const char* cases[] = {
      "",
      "798B3580-547B-11CE-B1DF-0000C0DD3475",      // no braces
      "{798B3580-547B-11CE-B1DF-0000C0DD3475",     // no closing brace
      "{798B3580-547B-11CE-B1DF-0000C0DD3475}x",   // something after it
      " {798B3580-547B-11CE-B1DF-0000C0DD3475}",   // something before it
      "{798B3580-547B-11CE-B1DF-0000C0DD347}",     // a digit short
      "{798B3580-547B-11CE-B1DF-0000C0DD34755}",   // a digit more
      "{798B3580547B-11CE-B1DF-0000C0DD3475-}",    // a separator moved
      "{798B358G-547B-11CE-B1DF-0000C0DD3475}",    // not hex
      "{798B3580 547B 11CE B1DF 0000C0DD3475}",    // blanks for dashes
      "Tarn.RenderEnv",                            // a ProgID is not an identifier
  };
  const GUID sentinel = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    GUID narrow = sentinel;
    EXPECT_FALSE(plat::GuidFromString(text, narrow));
    EXPECT_EQ(narrow, sentinel);
    CLSID wide = sentinel;
    EXPECT_EQ(CLSIDFromString(plat::Utf8ToWide(text).c_str(), &wide), CO_E_CLASSSTRING);
    EXPECT_EQ(wide, sentinel);
  }
  GUID g = sentinel;
  EXPECT_FALSE(plat::GuidFromString(nullptr, g));
  EXPECT_EQ(CLSIDFromString(nullptr, &g), CO_E_CLASSSTRING);
  EXPECT_EQ(g, sentinel);
}

}  // namespace
