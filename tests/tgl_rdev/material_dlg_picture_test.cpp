// Materials made in the material properties dialog drawn by the OpenGL
// device: the values the dialog wrote are the ones the picture shows, unlit
// (face colour, filled without edges) and lit (the diffuse colour from the
// colour chooser, no specular part).
#include <functional>

#include "gl_fixture.h"
#include "tarn/light.h"
#include "tarn/resource.h"

namespace {

using plat::headless::DialogDriver;

class MaterialDialogPicture : public tgl_test::BitmapScene {
 protected:
  // Runs the material's dialog with `script`; TRUE when it reported a change.
  BOOL Edit(CTarnMaterial& m, const std::function<void(DialogDriver&)>& script) {
    plat::headless::ScriptDialog(IDD_TARN_MATERIAL_PROPERTIES, script);
    const BOOL changed = m.Dialogue(0);
    EXPECT_EQ(plat::headless::PendingDialogScripts(), 0) << "the dialog did not run";
    return changed;
  }

  static void Retype(DialogDriver& d, int id, const char* text) {
    d.Focus(id);
    d.Select(id, 0, -1);
    d.Type(text);
  }

  // The centre pixel of a square drawn with `m`, lit by a white light shining
  // head-on when `lit`.
  COLORREF DrawSquare(const CTarnMaterial& m, bool lit) {
    device->Options(lit ? RDX_OPT_DEPTH | RDX_OPT_LIGHTING : RDX_OPT_DEPTH);
    Begin();
    EXPECT_EQ(device->SetMaterial(&m), S_OK);
    const CUnitV3f& e = camera.Eye();
    const CUnitV3f towardEye(-e.x, -e.y, -e.z);
    if (lit) {
      const CXfm4x4f headOn = HeadOnFrame();
      CTarnLight light;
      EXPECT_EQ(device->PushXfm(), S_OK);
      EXPECT_EQ(device->ConcatXfm(&headOn), S_OK);
      EXPECT_EQ(device->AddLight(&light), S_OK);
      EXPECT_EQ(device->PopXfm(), S_OK);
    }
    Square(0, 0, 2.0f, 0.0f, &towardEye);
    End();
    const POINT centre = PixelOf(OnPlane(0, 0));
    return At(centre.x, centre.y);
  }
};

TEST_F(MaterialDialogPicture, AnUnlitMaterialDrawsWithTheDialogsFaceColour) {
  CTarnMaterial m;
  ASSERT_TRUE(Edit(m, [](DialogDriver& d) {
    Retype(d, IDC_TARN_MTL_FACE_RED, "0.2");
    Retype(d, IDC_TARN_MTL_FACE_GREEN, "0.4");
    Retype(d, IDC_TARN_MTL_FACE_BLUE, "0.6");
    d.Click(IDC_TARN_MTL_EDGED);  // filled only
    d.Ok();
  }));
  // Reopened, the dialog shows what it made.
  EXPECT_FALSE(Edit(m, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_MTL_FACE_RED), "0.200");
    EXPECT_EQ(d.Text(IDC_TARN_MTL_FACE_GREEN), "0.400");
    EXPECT_EQ(d.Text(IDC_TARN_MTL_FACE_BLUE), "0.600");
    EXPECT_EQ(d.Check(IDC_TARN_MTL_EDGED), BST_UNCHECKED);
    d.Cancel();
  }));
  EXPECT_EQ(DrawSquare(m, false), RGB(51, 102, 153));
}

TEST_F(MaterialDialogPicture, ALitMaterialDrawsWithTheChosenDiffuseColour) {
  CTarnMaterial m;
  CTarnMaterial greyLit;
  greyLit.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacesLit);
  const COLORREF grey = DrawSquare(greyLit, true);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey)) << "a grey material lit by a white light";
  EXPECT_GT(GetGValue(grey), 0);

  ASSERT_TRUE(Edit(m, [](DialogDriver& d) {
    d.Click(IDC_TARN_MTL_LIGHTED);
    d.Click(IDC_TARN_MTL_EDGED);
    plat::headless::AnswerColorDialog(RGB(255, 0, 0));
    d.Click(IDC_TARN_MTL_DIFFUSE_CHOOSE);
    for (int id : {IDC_TARN_MTL_SPECULAR_RED, IDC_TARN_MTL_SPECULAR_GREEN, IDC_TARN_MTL_SPECULAR_BLUE})
      Retype(d, id, "0");
    d.Ok();
  }));
  const COLORREF red = DrawSquare(m, true);
  EXPECT_GT(GetRValue(red), 100);
  EXPECT_EQ(GetGValue(red), 0);
  EXPECT_EQ(GetBValue(red), 0);
}

}  // namespace
