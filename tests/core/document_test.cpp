// CTarnDoc: a new document's environment and length functions, the empty
// Serialize and DrawToT3d, and the environment's change notices reaching the
// document's views and its modified flag.
#include <gtest/gtest.h>

#include <functional>

#include "plat/afx.h"
#include "tarn/keypad.h"
#include "tarn/texts.h"
#include "view_fixture.h"

namespace {

// Tests a document together with the environment it owns and the views attached to it. The three
// functions here only need addresses of their own, so that the setters for the length functions
// can be told apart from the defaults. The later tests open a view through the fixture, change the
// environment, and read the effect from the view's cameras and the document's modified flag. Both
// are state that lasts between steps, so they are cleared or copied before each change.
char const* OtherOut(float) { return "other"; }
int OtherIn(float&, char const*, char const* (*)(float)) { return 0; }
int OtherKeypad(float*, char const*, float*, float*, TarnFloatValidate) { return 0; }

TEST(TarnDoc, ANewDocumentOwnsItsEnvironmentAndTheDefaultLengthFunctions) {
  CTarnDoc doc;
  ASSERT_NE(doc.RE(), nullptr);
  EXPECT_EQ(doc.RE()->Document(), &doc);
  EXPECT_FALSE(doc.SaveCurAsOleCam());
  EXPECT_EQ(doc.LinearIn(), &FloatIn);
  EXPECT_EQ(doc.LinearOut(), &FloatOut);
  // TarnKeypad is overloaded; the cast picks the overload with the length function's signature.
  EXPECT_EQ(doc.LinearKeypad(), static_cast<TarnLinearKeypadFn>(&TarnKeypad));
  EXPECT_TRUE(doc.IsAutomationEnabled());
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_FALSE(doc.DrawToT3d(nullptr, nullptr, nullptr, 0));

  doc.LinearIn(&OtherIn);
  doc.LinearOut(&OtherOut);
  doc.LinearKeypad(&OtherKeypad);
  EXPECT_EQ(doc.LinearIn(), &OtherIn);
  EXPECT_EQ(doc.LinearOut(), &OtherOut);
  EXPECT_EQ(doc.LinearKeypad(), &OtherKeypad);
  doc.LinearIn(nullptr);
  doc.LinearOut(nullptr);
  doc.LinearKeypad(nullptr);
  EXPECT_EQ(doc.LinearIn(), &FloatIn) << "null restores the default";
  EXPECT_EQ(doc.LinearOut(), &FloatOut);
  EXPECT_EQ(doc.LinearKeypad(), static_cast<TarnLinearKeypadFn>(&TarnKeypad));
}

TEST(TarnDoc, SerializeWritesAndReadsNothing) {
  CTarnDoc doc;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar << static_cast<DWORD>(0xC0FFEE);
    ar.Close();
  }
  // The four bytes are the DWORD alone, so Serialize added nothing in front of it.
  EXPECT_EQ(file.GetLength(), 4u);
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  doc.Serialize(ar);
  DWORD next = 0;
  ar >> next;
  EXPECT_EQ(next, 0xC0FFEEu) << "the document read nothing";
}

class DocumentNotices : public tarn_test::ViewFixture {};

TEST_F(DocumentNotices, TheEnvironmentsSettingsTellTheViewsAndSetTheModifiedFlagWhenAsked) {
  ASSERT_NE(Open(200, 100), nullptr);
  CTarnRenderEnv* env = doc.RE();
  const CUnitV3f turned[3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  struct Case {
    const char* name;
    std::function<void(BOOL modify)> set;
    bool viewsTold;
  } cases[] = {
      {"background", [&](BOOL m) { env->Background(CRGBf(0, 0, 1), m, nullptr); }, true},
      {"axis map", [&](BOOL m) { env->AxisMap(turned, m, nullptr); }, true},
      {"data space, views reset", [&](BOOL m) { env->DataSpace(8.0f, TRUE, FALSE, m, nullptr); }, true},
      {"data space only", [&](BOOL m) { env->DataSpace(9.0f, FALSE, FALSE, m, nullptr); }, false},
      {"renderer type", [&](BOOL m) { env->RendererType(RDX_OPT_DEPTH, m, nullptr); }, false},
      {"OLE grid", [&](BOOL m) { env->OleGrid(CTarnGrid(), m, nullptr); }, false},
      {"OLE size", [&](BOOL m) { env->OleSize(CSize(5000, 5000), m, nullptr); }, false},
      {"contents", [&](BOOL m) { env->DeleteContents(m, nullptr); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (BOOL modify : {FALSE, TRUE}) {
      // A camera change left from the previous round would look like a notice from this one, so it
      // is flushed first and the document's flag is cleared after it.
      view->RefreshView(TRUE);  // sends any pending camera
      ASSERT_FALSE(view->IsCameraModified());
      doc.SetModifiedFlag(FALSE);
      // Each setting is applied twice with the same value, so the second round also shows that
      // views are told when the value stays the same.
      c.set(modify);
      EXPECT_EQ(view->IsCameraModified() != FALSE, c.viewsTold);
      // The modified flag follows the argument alone, whether or not the views were told.
      EXPECT_EQ(doc.IsModified(), modify);
    }
  }
}

TEST_F(DocumentNotices, ADataSpaceResetResetsTheViewsCameras) {
  ASSERT_NE(Open(200, 100), nullptr);
  // Built from a copy of the view's own default camera, so the comparison holds whatever that
  // camera contains.
  CTarnCamera expected(*view->CameraDefault());
  expected.ResetDataSpace(20.0f);
  // Copied before the first reset; a reference would follow the change it is meant to detect.
  const CTarnCamera current(*view->CameraCurrent());
  doc.RE()->DataSpace(20.0f, TRUE, FALSE, FALSE, nullptr);
  EXPECT_TRUE(*view->CameraDefault() == expected);
  EXPECT_TRUE(*view->CameraCurrent() == current) << "only the default camera";
  doc.RE()->DataSpace(20.0f, TRUE, TRUE, FALSE, nullptr);
  EXPECT_TRUE(*view->CameraCurrent() == expected) << "and now the current one too";
}

}  // namespace
