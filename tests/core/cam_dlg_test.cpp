// The camera properties dialog driven through the headless driver: the fields
// each type shows with their labels, the values shown through the axis map
// and the length hooks, reading back into the cameras, the refusals, the type
// lists, iso views, copies, "Reset Default", the keypads, the save check box,
// and what TarnCameraDialogue gives back on OK and on Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../common/dialog_script.h"
#include "camera/cam_dlg.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using tarn_test::Enter;

using plat::headless::DialogDriver;

constexpr DWORD kOrthoPlan = 0x00000400;      // orthographic fixed view "Plan"
constexpr DWORD kOrthoLookAt = 0x00010000;    // orthographic look at, screen centred
constexpr DWORD kPerspLookAt = 0x00000040;    // perspective look at
constexpr DWORD kObliqueLookAt = 0x08000000;  // oblique look at
constexpr DWORD kIsometric = 0x00100000;
constexpr DWORD kAxonometric = 0x80000000;

// The field instances: name, change bit, edit (or list) and keypad button.
struct Instance {
  const char* name;
  DWORD bit;
  int edit;
  // Is 0 for the two iso direction entries, which are lists without a keypad button; the layout
  // test skips its keypad check on 0.
  int keypad;
};
// The default column repeats the bits of the current column 14 places higher: width is 0x8 and
// default width is 0x8 << 14 = 0x20000. Bits 12 and 13 belong to no field, so a visible mask is
// the OR of one 12-bit pattern and the same pattern shifted by 14.
const Instance kInstances[] = {
    {"target X", 0x00000001, IDC_TARN_CAM_TARGET_X, IDC_TARN_CAM_TARGET_X_KEYPAD},
    {"target Y", 0x00000002, IDC_TARN_CAM_TARGET_Y, IDC_TARN_CAM_TARGET_Y_KEYPAD},
    {"target Z", 0x00000004, IDC_TARN_CAM_TARGET_Z, IDC_TARN_CAM_TARGET_Z_KEYPAD},
    {"width", 0x00000008, IDC_TARN_CAM_WIDTH, IDC_TARN_CAM_WIDTH_KEYPAD},
    {"plan", 0x00000010, IDC_TARN_CAM_PLAN, IDC_TARN_CAM_PLAN_KEYPAD},
    {"elevation", 0x00000020, IDC_TARN_CAM_ELEVATION, IDC_TARN_CAM_ELEVATION_KEYPAD},
    {"roll", 0x00000040, IDC_TARN_CAM_ROLL, IDC_TARN_CAM_ROLL_KEYPAD},
    {"eye distance", 0x00000080, IDC_TARN_CAM_EYE, IDC_TARN_CAM_EYE_KEYPAD},
    {"oblique angle", 0x00000100, IDC_TARN_CAM_OBL_ANGLE, IDC_TARN_CAM_OBL_ANGLE_KEYPAD},
    {"oblique multiplier", 0x00000200, IDC_TARN_CAM_OBL_MULT, IDC_TARN_CAM_OBL_MULT_KEYPAD},
    {"iso direction", 0x00000400, IDC_TARN_CAM_ISO, 0},
    {"height scale", 0x00000800, IDC_TARN_CAM_HEIGHT, IDC_TARN_CAM_HEIGHT_KEYPAD},
    {"default target X", 0x00004000, IDC_TARN_CAM_DEF_TARGET_X, IDC_TARN_CAM_DEF_TARGET_X_KEYPAD},
    {"default target Y", 0x00008000, IDC_TARN_CAM_DEF_TARGET_Y, IDC_TARN_CAM_DEF_TARGET_Y_KEYPAD},
    {"default target Z", 0x00010000, IDC_TARN_CAM_DEF_TARGET_Z, IDC_TARN_CAM_DEF_TARGET_Z_KEYPAD},
    {"default width", 0x00020000, IDC_TARN_CAM_DEF_WIDTH, IDC_TARN_CAM_DEF_WIDTH_KEYPAD},
    {"default plan", 0x00040000, IDC_TARN_CAM_DEF_PLAN, IDC_TARN_CAM_DEF_PLAN_KEYPAD},
    {"default elevation", 0x00080000, IDC_TARN_CAM_DEF_ELEVATION, IDC_TARN_CAM_DEF_ELEVATION_KEYPAD},
    {"default roll", 0x00100000, IDC_TARN_CAM_DEF_ROLL, IDC_TARN_CAM_DEF_ROLL_KEYPAD},
    {"default eye distance", 0x00200000, IDC_TARN_CAM_DEF_EYE, IDC_TARN_CAM_DEF_EYE_KEYPAD},
    {"default oblique angle", 0x00400000, IDC_TARN_CAM_DEF_OBL_ANGLE, IDC_TARN_CAM_DEF_OBL_ANGLE_KEYPAD},
    {"default oblique multiplier", 0x00800000, IDC_TARN_CAM_DEF_OBL_MULT, IDC_TARN_CAM_DEF_OBL_MULT_KEYPAD},
    {"default iso direction", 0x01000000, IDC_TARN_CAM_DEF_ISO, 0},
    {"default height scale", 0x02000000, IDC_TARN_CAM_DEF_HEIGHT, IDC_TARN_CAM_DEF_HEIGHT_KEYPAD},
};

// The eight variable labels.
const int kLabels[] = {IDC_TARN_CAM_PLAN_LABEL,      IDC_TARN_CAM_ELEVATION_LABEL, IDC_TARN_CAM_ROLL_LABEL,
                       IDC_TARN_CAM_EYE_LABEL,       IDC_TARN_CAM_OBL_ANGLE_LABEL, IDC_TARN_CAM_OBL_MULT_LABEL,
                       IDC_TARN_CAM_ISO_LABEL,       IDC_TARN_CAM_HEIGHT_LABEL};

// The order counts as well as the names: the tests compare the list's selected index with it, so
// index 1 means "Orthographic".
const std::vector<std::string> kProjections = {"Perspective", "Orthographic", "Oblique"};

// The cast is unchecked. Pass only the driver that Run hands to its script; the keypad scripts
// drive a dialog of another class.
CTarnCameraDlg& Dialog(DialogDriver& d) { return static_cast<CTarnCameraDlg&>(d.Dialog()); }

// The member `edit` lives for the whole test, so a second Run starts from the cameras that the
// first one gave back. Tests that run the dialog twice rely on this, or set the fields again in
// between.
class CameraDialogTest : public tarn_test::ConfigFixture {
 protected:
  // Runs TarnCameraDialogue on `edit` with `script`; fails when no dialog ran.
  int Run(const std::function<void(DialogDriver&)>& script) {
    // Captured by reference, like the script itself. This holds because the dialog runs inside the
    // call to TarnCameraDialogue below, before these locals go out of scope.
    bool ran = false;
    // The script has to be registered before the dialog is opened, since TarnCameraDialogue
    // returns only after the dialog has ended.
    plat::headless::ScriptDialog(IDD_TARN_CAMERA_PROPERTIES, [&](DialogDriver& d) {
      ran = true;
      script(d);
    });
    const int result = TarnCameraDialogue(edit);
    // Without this check a dialog that never opened would pass unnoticed, because the expectations
    // inside the script would simply not be evaluated.
    EXPECT_TRUE(ran) << "the dialog did not run";
    return result;
  }

  // Every test starts from the identity map, so target fields show the camera's own coordinates
  // unless a test puts in another map.
  CameraDialogTest() { edit.axisMap = kIdentity; }

  // Static because `edit.axisMap` is a plain pointer to three axes: the array it points to has to
  // outlive each Run.
  static constexpr CUnitV3f kIdentity[3] = {CUnitV3f(1, 0, 0), CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1)};
  TarnCameraEdit edit;
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(CameraDialogTest, EachTypeShowsItsFieldsWithTheirLabels) {
  // The masks cover both columns, although only the current camera gets the type: the default
  // column is laid out by the current camera's type too. For the fixed view the target and the
  // width show, 0xF, and 0xF << 14 = 0x3C000 gives their default twins, together 0x0003C00F. The
  // perspective look at adds the angles and the eye distance: 0xFF and 0x3FC000 make 0x003FC0FF.
  struct Case {
    const char* what;
    DWORD type;
    DWORD visible;
    // A label whose field is hidden is expected to be empty, so a text left over from another type
    // would fail the comparison.
    std::vector<std::string> labels;  // the eight variable labels, in kLabels order
  } cases[] = {
      {"fixed view", kOrthoPlan, 0x0003C00F, {"", "", "", "", "", "", "", ""}},
      {"look at", kOrthoLookAt, 0x001FC07F, {"Plan Angle:", "Elevation:", "Roll Angle:", "", "", "", "", ""}},
      {"perspective look at", kPerspLookAt, 0x003FC0FF,
       {"Plan Angle:", "Elevation:", "Roll Angle:", "Eye Dist:", "", "", "", ""}},
      {"oblique look at", kObliqueLookAt, 0x00DFC37F,
       {"Plan Angle:", "Elevation:", "Roll Angle:", "", "Obl Angle:", "Obl Dist:", "", ""}},
      {"isometric", kIsometric, 0x0103C40F, {"", "", "", "", "", "", "Projection Direction From:", ""}},
      {"axonometric", kAxonometric, 0x0207C81F, {"Plan Angle:", "", "", "", "", "", "", "Hgt Scale:"}},
      {"perspective walk", 0x00000100, 0x003FC0FF,
       {"Plan Angle:", "Elevation:", "Roll Angle:", "Eye Dist:", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit.current.CamType(c.type);
    Run([&](DialogDriver& d) {
      EXPECT_EQ(Dialog(d).VisibleMask(), c.visible);
      // The mask alone could agree while the windows do not, so the visibility of each edit, list
      // and keypad button is held against the expected bits as well.
      for (const Instance& i : kInstances) {
        const bool shown = (c.visible & i.bit) != 0;
        EXPECT_EQ(d.Visible(i.edit), shown) << i.name;
        if (i.keypad) {
          EXPECT_EQ(d.Visible(i.keypad), shown) << i.name;
        }
      }
      std::vector<std::string> labels;
      for (int id : kLabels) labels.push_back(d.Text(id).str());
      EXPECT_EQ(labels, c.labels);
      d.Cancel();
    });
  }
}

// Only some fields are set, so the test also pins defaults of a new camera: width 5, plan 0 and
// the type orthographic look at, screen centred. The last shows in the lists as projection 1 and
// view kind 6.
TEST_F(CameraDialogTest, ShowsTheCamerasAndTheirLists) {
  edit.current.Target(CPoint3f(1.25f, -2, 0.5f));
  edit.current.Plan(CAngle(CAngle::degrees, 30));
  edit.defaultCamera.Width(7.5f);
  edit.saveFlag = 1;
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Camera Properties");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_X), "1.250");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Y), "-2.000");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Z), "0.500");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_WIDTH), "5.000");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_WIDTH), "7.500");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_PLAN), "30.00°");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_PLAN), "0.00°");
    EXPECT_EQ(d.Items(IDC_TARN_CAM_PROJECTION), kProjections);
    EXPECT_EQ(d.CurSel(IDC_TARN_CAM_PROJECTION), 1);
    // The position in this list is what CurSel gives back. "Isometric" comes last, so leaving it
    // out in perspective does not move the other kinds.
    const std::vector<std::string> orthographicKinds = {
        "Plan", "Bottom", "Front", "Back", "Left", "Right", "Look at, screen centered", "Look at, object centered",
        "Walk with camera", "Trackball", "Isometric"};
    EXPECT_EQ(d.Items(IDC_TARN_CAM_VIEW_KIND), orthographicKinds);
    EXPECT_EQ(d.CurSel(IDC_TARN_CAM_VIEW_KIND), 6);
    EXPECT_EQ(d.Check(IDC_TARN_CAM_SAVE_AS_DOC), BST_CHECKED);
    EXPECT_EQ(d.BitmapName(IDC_TARN_CAM_WIDTH_KEYPAD), "KEYPADU");
    EXPECT_EQ(d.BitmapName(IDC_TARN_CAM_DEF_ROLL_KEYPAD), "KEYPADU");
    EXPECT_EQ(d.BitmapName(IDC_TARN_CAM_DEFCUR), "DEFCURU");
    EXPECT_EQ(d.BitmapName(IDC_TARN_CAM_CURDEF), "CURDEFU");
    EXPECT_EQ(d.FocusId(), IDC_TARN_CAM_TARGET_X);
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  // Nothing was typed, so no field bit was set and OK has nothing to report, though the fields
  // show rounded texts.
  EXPECT_EQ(edit.changes, 0u) << "OK without a change";
}

// The two oblique fields are the polar form of the tangents of the skews: the multiplier is the
// length of (tan X, tan Y), and the angle has tan X as its sine part. For 0.6 and 0.8 the length
// is 1.000 and the angle atan(0.6 / 0.8) = 36.87°.
TEST_F(CameraDialogTest, ObliqueAndAxonometricCamerasShowTheirSkews) {
  edit.current.CamType(kObliqueLookAt);  // the default skews
  edit.defaultCamera.CamType(kObliqueLookAt);
  edit.defaultCamera.SkewX(CAngle(CAngle::radians, std::atan(0.6f)));
  edit.defaultCamera.SkewY(CAngle(CAngle::radians, std::atan(0.8f)));
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_CAM_OBL_ANGLE), "45.00°");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_OBL_MULT), "0.500");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_OBL_ANGLE), "36.87°");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_OBL_MULT), "1.000");
    d.Cancel();
  });
  edit.current.CamType(kAxonometric);  // axonometric skew -45°
  Run([](DialogDriver& d) {
    // The height scale is the size of the skew's tangent without its sign: tan(-45°) = -1 shows as
    // 1.000.
    EXPECT_EQ(d.Text(IDC_TARN_CAM_HEIGHT), "1.000");
    d.Cancel();
  });
}

// ---------------------------------------------------------------------------
// Reading back

TEST_F(CameraDialogTest, TypedFieldsGoIntoTheirCameras) {
  // The eye distance has a field only in perspective, so the type is set before the dialog opens.
  edit.current.CamType(kPerspLookAt);
  edit.defaultCamera.CamType(kPerspLookAt);
  // Kept for comparison at the end, to show that typing in the current column leaves the other
  // camera untouched.
  const CTarnCamera defaultBefore = edit.defaultCamera;
  Run([](DialogDriver& d) {
    Enter(d, IDC_TARN_CAM_TARGET_Y, "2.5");
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kCurrentChanged) << "a read leaves only the camera flag";
    Enter(d, IDC_TARN_CAM_PLAN, "30");
    Enter(d, IDC_TARN_CAM_ELEVATION, "-20");
    // Angles may be typed in degrees and minutes: 10 degrees and 30 minutes are 10.5 degrees, and
    // the field is rewritten in its own format after the read.
    Enter(d, IDC_TARN_CAM_ROLL, "10d30'");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_ROLL), "10.50°");
    // The width is clamped to ten times the eye distance, and shown so.
    Enter(d, IDC_TARN_CAM_WIDTH, "200");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_WIDTH), "100.000");
    // The order of the entries matters. With the eye at its default of 10 the width stops at 100;
    // an eye distance of 50 raises the limit to 500, so the same 200 typed again below is kept.
    Enter(d, IDC_TARN_CAM_EYE, "50");
    // The text is typed without leaving the field, so that OK itself has to read the field that
    // still has the focus.
    d.Focus(IDC_TARN_CAM_WIDTH);
    d.Select(IDC_TARN_CAM_WIDTH, 0, -1);
    d.Type("200");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kCurrentChanged);
  EXPECT_EQ(edit.current.Target(), CPoint3f(0, 2.5f, 0));
  EXPECT_FLOAT_EQ(edit.current.Plan().Get(CAngle::degrees), 30);
  EXPECT_FLOAT_EQ(edit.current.Elevation().Get(CAngle::degrees), -20);
  EXPECT_FLOAT_EQ(edit.current.Roll().Get(CAngle::degrees), 10.5f);
  EXPECT_FLOAT_EQ(edit.current.EyeDistance(), 50);
  EXPECT_FLOAT_EQ(edit.current.Width(), 200);
  EXPECT_TRUE(edit.defaultCamera == defaultBefore) << "the default camera did not change";
}

// Follows one field through its two states. While the text is only typed, the mask holds the
// field's own bit, 0x00040000 for the default plan; leaving the field reads it and puts the
// default camera's flag in place of that bit.
TEST_F(CameraDialogTest, TheDefaultColumnSetsTheDefaultFlag) {
  Run([](DialogDriver& d) {
    d.Focus(IDC_TARN_CAM_DEF_PLAN);
    d.Select(IDC_TARN_CAM_DEF_PLAN, 0, -1);
    d.Type("90");
    EXPECT_EQ(Dialog(d).ChangeMask(), 0x00040000u);
    d.Tab();
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kDefaultChanged);
    d.Ok();
  });
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kDefaultChanged);
  EXPECT_FLOAT_EQ(edit.defaultCamera.Plan().Get(CAngle::degrees), 90);

  // A default camera of a fixed view keeps its angles (and its setters are
  // not called to refuse them).
  plat::AssertCapture asserts;
  // The current camera is still a look at, so the default elevation stays visible and can be typed
  // in although the default camera has a fixed view. The typed 12 is dropped and the -90° of the
  // view is shown again.
  edit.defaultCamera.CamType(0x00000800);  // orthographic "Bottom"
  Run([](DialogDriver& d) {
    Enter(d, IDC_TARN_CAM_DEF_ELEVATION, "12");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_ELEVATION), "-90.00°");
    d.Ok();
  });
  EXPECT_FLOAT_EQ(edit.defaultCamera.Elevation().Get(CAngle::degrees), -90);
  EXPECT_EQ(asserts.Count(), 0u);
}

// With this map the camera target (1, 2, 3) shows as scene (3, 1, 2). Typing 5 as scene Y goes
// back through the inverse map to camera x, giving (5, 2, 3); showing and reading have to use
// opposite directions of the same map.
TEST_F(CameraDialogTest, TheTargetIsShownAndReadThroughTheAxisMap) {
  // The camera's x goes to the scene's y, its y to z and its z to x.
  const CUnitV3f rotated[3] = {CUnitV3f(0, 1, 0), CUnitV3f(0, 0, 1), CUnitV3f(1, 0, 0)};
  edit.axisMap = rotated;
  edit.current.Target(CPoint3f(1, 2, 3));
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_X), "3.000");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Y), "1.000");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Z), "2.000");
    Enter(d, IDC_TARN_CAM_TARGET_Y, "5");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Y), "5.000");
    d.Ok();
  });
  EXPECT_EQ(edit.current.Target(), CPoint3f(5, 2, 3));

  // An axis map that cannot be inverted shows the target itself.
  const CUnitV3f flat[3] = {CUnitV3f(1, 0, 0), CUnitV3f(1, 0, 0), CUnitV3f(0, 0, 1)};
  // Two of the axes are equal, so the determinant is 0 and there is no inverse. Reading has to
  // fall back in the same way as showing: the typed Z of -1 lands in the camera's z, and x and y
  // stay as they were.
  edit.axisMap = flat;
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_X), "5.000");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Y), "2.000");
    Enter(d, IDC_TARN_CAM_TARGET_Z, "-1");
    d.Ok();
  });
  EXPECT_EQ(edit.current.Target(), CPoint3f(5, 2, -1));
}

TEST_F(CameraDialogTest, ObliqueValuesAndTheHeightScaleSetTheSkews) {
  edit.current.CamType(kObliqueLookAt);
  Run([](DialogDriver& d) {
    // The camera stores skews, not these two numbers, so each entry has to keep the other value:
    // the 30° entered first is still the angle after the multiplier is changed to 2.
    Enter(d, IDC_TARN_CAM_OBL_ANGLE, "30");
    Enter(d, IDC_TARN_CAM_OBL_MULT, "2");
    d.Ok();
  });
  EXPECT_NEAR(std::tan(edit.current.SkewX().Get(CAngle::radians)), 1.0f, 1e-5f);  // 2 sin 30°
  // The other part of the pair, 2 cos 30° = 1.7320508. Tangents are compared because the fields
  // are defined on them.
  EXPECT_NEAR(std::tan(edit.current.SkewY().Get(CAngle::radians)), 1.7320508f, 1e-5f);

  // The height scale keeps the direction of the axonometric skew (-45°).
  edit.current.CamType(kAxonometric);
  Run([](DialogDriver& d) {
    Enter(d, IDC_TARN_CAM_HEIGHT, "2");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_HEIGHT), "2.000");
    d.Ok();
  });
  // The tangent goes from -1 to -2, and atan(-2) is -63.434949°.
  EXPECT_NEAR(edit.current.SkewX().Get(CAngle::degrees), -63.434949f, 1e-4f);
  Run([](DialogDriver& d) {
    // The sign applies to the direction at hand: the tangent of the skew is negative, so -0.5
    // turns it to +0.5, a skew of 26.565051°. The field then shows the size alone.
    Enter(d, IDC_TARN_CAM_HEIGHT, "-0.5");  // a negative scale turns it over
    EXPECT_EQ(d.Text(IDC_TARN_CAM_HEIGHT), "0.500");
    d.Ok();
  });
  EXPECT_NEAR(edit.current.SkewX().Get(CAngle::degrees), 26.565051f, 1e-4f);
}

// ---------------------------------------------------------------------------
// Refusals

TEST_F(CameraDialogTest, WidthAndEyeDistanceOfZeroOrLessAreRefused) {
  // One refusal for each of the two lengths in each column, with zero and with negative values,
  // since zero itself has to be refused as well.
  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {IDC_TARN_CAM_WIDTH, "0", "The camera width must be greater than 0.000"},
      {IDC_TARN_CAM_DEF_WIDTH, "-2", "The camera width must be greater than 0.000"},
      {IDC_TARN_CAM_EYE, "0", "The eye distance must be greater that 0.000"},
      {IDC_TARN_CAM_DEF_EYE, "-0.5", "The eye distance must be greater that 0.000"},
  };
  edit.current.CamType(kPerspLookAt);
  edit.defaultCamera.CamType(kPerspLookAt);
  // Both cameras are compared afterwards, so a refused value that reached either of them before
  // the message would be noticed.
  const CTarnCamera currentBefore = edit.current;
  const CTarnCamera defaultBefore = edit.defaultCamera;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case leaves two message boxes behind; they have to be gone before the next one, which
    // counts its messages from zero.
    plat::headless::Reset();
    Run([&](DialogDriver& d) {
      Enter(d, c.field, c.text);
      // ASSERT rather than EXPECT, because the next line takes the first message box and there has
      // to be one.
      ASSERT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(plat::headless::MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
      EXPECT_EQ(d.FocusId(), c.field);
      d.Enter();  // OK reads it again: refused again
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(tarn_test::MessageTexts().size(), 2u);
      // Cancel must not read the focused field, or a refused value would keep the user in the
      // dialog.
      d.Cancel();  // and Cancel closes over it
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(edit.changes, 0u);
    EXPECT_TRUE(edit.current == currentBefore);
    EXPECT_TRUE(edit.defaultCamera == defaultBefore);
  }
}

// A list choice is only taken when the pending field can be read. While the width is refused, the
// list goes back to its old entry and the camera keeps its type; once the width is good, the same
// choice goes through.
TEST_F(CameraDialogTest, AListChosenOverARefusedFieldChangesNothing) {
  Run([](DialogDriver& d) {
    Enter(d, IDC_TARN_CAM_WIDTH, "0");
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
    // Choosing takes the focus from the field, which refuses it once more;
    // the choice itself shows nothing again and changes nothing.
    d.Choose(IDC_TARN_CAM_PROJECTION, "Perspective");
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(d.CurSel(IDC_TARN_CAM_PROJECTION), 1);
    EXPECT_EQ(Dialog(d).CurrentCamera().CamType(), kOrthoLookAt);
    EXPECT_EQ(d.FocusId(), IDC_TARN_CAM_WIDTH);
    EXPECT_EQ(d.Text(IDC_TARN_CAM_WIDTH), "0.000") << "the field keeps what was typed";
    // The refused text is replaced by this character rather than added to, as the final width of 6
    // shows.
    d.Type("6");
    d.Choose(IDC_TARN_CAM_PROJECTION, "Perspective");
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(Dialog(d).CurrentCamera().CamType(), kPerspLookAt);
    d.Ok();
  });
  // Both flags are set although only a current field was typed in, because choosing a projection
  // retypes both cameras.
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kCameraFlags);
  EXPECT_FLOAT_EQ(edit.current.Width(), 6);
}

// Here the text does start with a number, and the message shows both the text and the value made
// of it, in the field's own format: three decimals for a length, degrees for an angle. The focus
// stays on the field and Escape still gets out.
TEST_F(CameraDialogTest, UnreadableTextsKeepTheDialogOnTheirField) {
  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {IDC_TARN_CAM_TARGET_X, "1.5.2", "Possible conversion error converting <1.5.2> to <1.500>"},
      {IDC_TARN_CAM_PLAN, "45x", "Possible conversion error converting <45x> to <45.00°>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::headless::Reset();
    const int result = Run([&](DialogDriver& d) {
      Enter(d, c.field, c.text);
      EXPECT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(d.FocusId(), c.field);
      d.Escape();
    });
    EXPECT_EQ(result, IDCANCEL);
  }
}

// ---------------------------------------------------------------------------
// Lists, copies, reset

TEST_F(CameraDialogTest, ChoosingAnotherViewKindOrProjectionRetypesBothCameras) {
  // The default camera keeps its look at type here, so the two cameras start with different types
  // and the final check shows that a choice sets both.
  edit.current.CamType(kOrthoPlan);
  Run([](DialogDriver& d) {
    d.Choose(IDC_TARN_CAM_VIEW_KIND, "Plan");  // the kind in force: nothing changes
    EXPECT_EQ(Dialog(d).ChangeMask(), 0u);
    EXPECT_FALSE(d.Visible(IDC_TARN_CAM_PLAN));
    d.Choose(IDC_TARN_CAM_VIEW_KIND, "Look at, screen centered");
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kCameraFlags);
    for (int id : {IDC_TARN_CAM_PLAN, IDC_TARN_CAM_ELEVATION, IDC_TARN_CAM_ROLL, IDC_TARN_CAM_DEF_ROLL})
      EXPECT_TRUE(d.Visible(id)) << id;
    EXPECT_EQ(d.Text(IDC_TARN_CAM_PLAN_LABEL), "Plan Angle:");
    d.Choose(IDC_TARN_CAM_PROJECTION, "Perspective");
    EXPECT_TRUE(d.Visible(IDC_TARN_CAM_EYE));
    // The view kind is carried over to the new projection: entry 6, "Look at, screen centered",
    // stays selected while the list is filled again.
    EXPECT_EQ(d.CurSel(IDC_TARN_CAM_VIEW_KIND), 6);
    EXPECT_EQ(d.Items(IDC_TARN_CAM_VIEW_KIND).size(), 10u) << "no isometric view in perspective";
    d.Ok();
  });
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kCameraFlags);
  EXPECT_EQ(edit.current.CamType(), kPerspLookAt);
  EXPECT_EQ(edit.defaultCamera.CamType(), kPerspLookAt);
}

TEST_F(CameraDialogTest, IsoDirectionsCopiesAndResetDefault) {
  edit.current.CamType(kIsometric);
  edit.defaultCamera.CamType(kIsometric);
  edit.dataSpace = 5;
  // An aspect and a target unlike those of a new camera, so that the checks at the end can only
  // pass if the reset has written them.
  edit.defaultCamera.Aspect(0.5f);
  edit.defaultCamera.Target(CPoint3f(4, 4, 4));
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Items(IDC_TARN_CAM_ISO).size(), 8u);
    // The direction fixes both angles: (-1, -1) in the plane is a plan of 225°, and a height of 1
    // over a ground length of √2 gives an elevation of atan(1 / √2) = 35.264389°.
    d.Choose(IDC_TARN_CAM_ISO, "-x -y +z");
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kCurrentChanged);
    EXPECT_FLOAT_EQ(Dialog(d).CurrentCamera().Plan().Get(CAngle::degrees), 225);
    EXPECT_FLOAT_EQ(Dialog(d).CurrentCamera().Elevation().Get(CAngle::degrees), 35.264389f);
    d.Click(IDC_TARN_CAM_RESET_DEFAULT);
    // The current flag comes from the iso choice above; the reset adds the default camera's flag
    // and must not clear the other.
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kCameraFlags);
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_WIDTH), "5.000");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_TARGET_X), "0.000");
    d.Ok();
  });
  EXPECT_EQ(edit.current.IsoIndex(), 3);
  EXPECT_FLOAT_EQ(edit.defaultCamera.EyeDistance(), 10);
  EXPECT_FLOAT_EQ(edit.defaultCamera.Width(), 5);
  EXPECT_FLOAT_EQ(edit.defaultCamera.Aspect(), 1);
  EXPECT_EQ(edit.defaultCamera.CamType(), kIsometric) << "the reset keeps the type";
  EXPECT_EQ(edit.defaultCamera.Target(), CPoint3f(0, 0, 0));
}

// A copy takes the camera type along, so the fields have to be laid out again, and only the
// receiving camera counts as changed.
TEST_F(CameraDialogTest, CopyButtonsCopyOneCameraOntoTheOther) {
  edit.current.CamType(kOrthoPlan);
  edit.defaultCamera.CamType(kPerspLookAt);
  edit.defaultCamera.Target(CPoint3f(1, 1, 1));
  Run([](DialogDriver& d) {
    d.Click(IDC_TARN_CAM_DEFCUR);
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kCurrentChanged);
    EXPECT_TRUE(d.Visible(IDC_TARN_CAM_EYE)) << "laid out for the copied type";
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_X), "1.000");
    d.Ok();
  });
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kCurrentChanged);
  EXPECT_EQ(edit.current.CamType(), kPerspLookAt);
  EXPECT_EQ(edit.current.Target(), CPoint3f(1, 1, 1));

  edit.current.Target(CPoint3f(2, 0, 0));
  Run([](DialogDriver& d) {
    d.Click(IDC_TARN_CAM_CURDEF);
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_TARGET_X), "2.000");
    d.Ok();
  });
  // Only the second run's change is reported: `edit.changes` is set anew by each dialog and does
  // not add up over several.
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kDefaultChanged);
  EXPECT_EQ(edit.defaultCamera.Target(), CPoint3f(2, 0, 0));
}

// ---------------------------------------------------------------------------
// Keypads

TEST_F(CameraDialogTest, KeypadsStartFromTheFieldAndOfferTheDefaultCamerasValue) {
  // Differs from the current width of 5, so the keypad's default button can be told from its
  // starting value.
  edit.defaultCamera.Width(3);
  std::string prompt;
  // Scripts wait for a dialog with their resource number, in the order of registration. This one
  // takes the width keypad, and the second float keypad script below takes the default target Z.
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& k) {
    prompt = k.Text(IDC_TARN_KEYPAD_PROMPT).str();
    EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_EDIT), "5.000");
    EXPECT_TRUE(k.Enabled(IDC_TARN_KEYPAD_DEFAULT));
    k.Click(IDC_TARN_KEYPAD_DEFAULT);
    EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_EDIT), "3.000");
    k.Type("0\n");  // refused by the keypad with the field's message
    EXPECT_FALSE(k.Ended());
    // The backspace clears the refused entry first, so the new value is 7 alone.
    k.Type("\b7\n");
    EXPECT_TRUE(k.Ended());
  });
  plat::headless::ScriptDialog(IDD_TARN_ANGLE_KEYPAD, [&](DialogDriver& k) {
    EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_PROMPT), "Default camera roll angle");
    EXPECT_FALSE(k.Enabled(IDC_TARN_KEYPAD_DEFAULT)) << "no default for the default column";
    k.Type("15\n");
  });
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [&](DialogDriver& k) { k.Cancel(); });
  Run([&](DialogDriver& d) {
    d.Click(IDC_TARN_CAM_WIDTH_KEYPAD);
    EXPECT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{"The camera width must be greater than 0.000"});
    EXPECT_EQ(d.Text(IDC_TARN_CAM_WIDTH), "7.000");
    EXPECT_EQ(d.FocusId(), IDC_TARN_CAM_WIDTH);
    // An accepted keypad value is only placed in the edit and marked with the field's bit, as if
    // typed. The camera gets it when the field is next read.
    EXPECT_EQ(Dialog(d).ChangeMask(), 0x00000008u);
    d.Click(IDC_TARN_CAM_DEF_ROLL_KEYPAD);
    EXPECT_EQ(d.Text(IDC_TARN_CAM_DEF_ROLL), "15.00°");
    // Pressing this button moves the focus off the roll field, which reads the pending 15°. That
    // read sets the default flag, and the width read before it set the current one; the cancelled
    // keypad adds nothing.
    d.Click(IDC_TARN_CAM_DEF_TARGET_Z_KEYPAD);  // cancelled: nothing changes
    EXPECT_EQ(d.FocusId(), IDC_TARN_CAM_DEF_TARGET_Z);
    EXPECT_EQ(Dialog(d).ChangeMask(), CTarnCameraDlg::kCameraFlags) << "the roll was read first";
    d.Ok();
  });
  EXPECT_EQ(prompt, "Current view width");
  EXPECT_EQ(edit.changes, CTarnCameraDlg::kCameraFlags);
  EXPECT_FLOAT_EQ(edit.current.Width(), 7);
  EXPECT_FLOAT_EQ(edit.defaultCamera.Roll().Get(CAngle::degrees), 15);
  // A script left over would mean that a keypad did not open, and its expectations would have been
  // skipped in silence.
  EXPECT_EQ(plat::headless::PendingDialogScripts(), 0);
}

// Length hooks of an application: one decimal and a unit mark, and a keypad
// that records its call.
char const* UnitOut(float value) {
  // Callers get a pointer into static storage. Four buffers are used in turn, so up to four
  // results can be held at once; the fifth call overwrites the first.
  static char buffers[4][32];
  static int next = 0;
  char* buffer = buffers[next++ % 4];
  // The size is taken from the array element, since sizeof on the pointer would give the pointer's
  // size. Longer texts are cut at 31 characters.
  std::snprintf(buffer, sizeof buffers[0], "%.1f u", static_cast<double>(value));
  return buffer;
}
int UnitIn(float& value, char const* text, char const* (*)(float)) {
  char mark[4] = {};
  // Gives 1 only when a number is followed by exactly "u": "1.5" matches one item and fails, and
  // "1.5 unit" leaves "uni" in the mark and fails. The width of 3 leaves room for the ending zero.
  // The value may have been written even when 0 is returned.
  return std::sscanf(text, "%f %3s", &value, mark) == 2 && std::strcmp(mark, "u") == 0;
}
// Outlives the single test, so the test clears it before its run.
std::vector<std::string> g_keypadPrompts;
// Stands in for the keypad without opening a dialog. It reads `reset` without a null check, so it
// suits only a field that offers a default value, such as the current eye distance used here.
int UnitKeypad(float* value, char const* prompt, float* reset, float*, TarnFloatValidate validate) {
  g_keypadPrompts.emplace_back(prompt);
  *value = *reset + 1;
  CString message;
  // The limit check may be absent, and then the value is taken as it is. A refused value is
  // reported as a cancel.
  return validate && !validate(value, message, UnitOut) ? IDCANCEL : IDOK;
}

TEST_F(CameraDialogTest, LengthsGoThroughTheCallersHooks) {
  edit.current.CamType(kPerspLookAt);
  edit.linearIn = UnitIn;
  edit.linearOut = UnitOut;
  edit.linearKeypad = UnitKeypad;
  g_keypadPrompts.clear();
  Run([&](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_X), "0.0 u");
    EXPECT_EQ(d.Text(IDC_TARN_CAM_EYE), "10.0 u");
    Enter(d, IDC_TARN_CAM_TARGET_X, "1.5 u");
    Enter(d, IDC_TARN_CAM_WIDTH, "0 u");
    // The limit inside the message goes through the output hook too, so the zero reads "0.0 u" and
    // not "0.000".
    EXPECT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{"The camera width must be greater than 0.0 u"});
    Enter(d, IDC_TARN_CAM_WIDTH, "4 u");
    d.Click(IDC_TARN_CAM_EYE_KEYPAD);
    // The hook adds 1 to the reset value it is given, here the default camera's eye distance of
    // 10.
    EXPECT_EQ(d.Text(IDC_TARN_CAM_EYE), "11.0 u");
    d.Ok();
  });
  EXPECT_EQ(g_keypadPrompts, std::vector<std::string>{"Current distance to eye"});
  EXPECT_EQ(edit.current.Target(), CPoint3f(1.5f, 0, 0));
  EXPECT_FLOAT_EQ(edit.current.Width(), 4);
  EXPECT_FLOAT_EQ(edit.current.EyeDistance(), 11);
}

// ---------------------------------------------------------------------------
// The save flag and Cancel

TEST_F(CameraDialogTest, TheSaveFlagIsTakenOnlyOnOk) {
  // Three clicks leave the box checked in both cases, so the way of closing alone decides whether
  // the flag becomes 1 or stays 0.
  struct Case {
    bool ok;
    int expected;
  } cases[] = {{true, 1}, {false, 0}};
  for (const Case& c : cases) {
    edit.saveFlag = 0;
    Run([&](DialogDriver& d) {
      d.Click(IDC_TARN_CAM_SAVE_AS_DOC);
      EXPECT_EQ(d.Check(IDC_TARN_CAM_SAVE_AS_DOC), BST_CHECKED);
      d.Click(IDC_TARN_CAM_SAVE_AS_DOC);
      d.Click(IDC_TARN_CAM_SAVE_AS_DOC);
      c.ok ? d.Ok() : d.Cancel();
    });
    EXPECT_EQ(edit.saveFlag, c.expected);
    EXPECT_EQ(edit.changes, 0u) << "the flag is no camera change";
  }
}

TEST_F(CameraDialogTest, CancelAfterChangesGivesNothingBack) {
  // The script goes through each kind of change, typed fields, a list choice and a copy, so that a
  // change written straight into the caller's cameras would be caught here.
  const CTarnCamera currentBefore = edit.current;
  const CTarnCamera defaultBefore = edit.defaultCamera;
  CTarnCameraDlg* dialog = nullptr;
  const int result = Run([&](DialogDriver& d) {
    // The pointer is good only while the script runs. It lets the mask be looked at after Cancel,
    // which has to leave it empty.
    dialog = &Dialog(d);
    Enter(d, IDC_TARN_CAM_TARGET_X, "3");
    d.Choose(IDC_TARN_CAM_PROJECTION, "Oblique");
    d.Click(IDC_TARN_CAM_CURDEF);
    Enter(d, IDC_TARN_CAM_DEF_PLAN, "12");
    d.Cancel();
    EXPECT_EQ(dialog->ChangeMask(), 0u);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(edit.changes, 0u);
  EXPECT_TRUE(edit.current == currentBefore);
  EXPECT_TRUE(edit.defaultCamera == defaultBefore);
}

TEST_F(CameraDialogTest, AMissingAxisMapIsACallerErrorAndTheIdentityIsUsed) {
  plat::AssertCapture asserts;
  edit.axisMap = nullptr;
  edit.current.Target(CPoint3f(1, 2, 3));
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_CAM_TARGET_Z), "3.000");
    d.Cancel();
  });
  // Exactly one report is expected, however many target fields use the map. ASSERT guards the
  // access to the first report on the next line.
  ASSERT_EQ(asserts.Count(), 1u);
  EXPECT_EQ(asserts.Reports()[0].file, std::string("cam_dlg"));
}

}  // namespace
