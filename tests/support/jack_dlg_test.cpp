// The jacks' location dialogs driven through the headless dialog driver:
// "Object Location" (and "Light Location") filled from the transform, read
// back only where the user typed, rebuilt from the rotations and the centre;
// refused lengths and numbers keeping the dialog open on their field; the
// keypads of lengths (the hook), angles and numbers; "Light Center" keeping
// the rotation; "Light Direction" turning the x row to the direction and
// refusing a zero one; the light kinds without a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jack_fixture.h"
#include "plat/headless.h"
#include "tarn/keypad.h"
#include "tarn/light.h"
#include "tarn/resource.h"
#include "tarn/scp3d_resource.h"
#include "tarn/texts.h"

namespace {

using plat::headless::DialogDriver;
using scp3d_test::Translation;
using scp3d_test::XfmNear;

// A light with nothing set but its type, which is what decides the dialog that CS3dLgtJack opens.
struct Light : CTarnLight {
  explicit Light(WORD type) { Type(type); }
};

// Axis 0, 1 and 2 stand for x, y and z.
CXfm4x4f Turned(int axis, float degrees) {
  CXfm4x4f m;
  m.Rotate(axis, CAngle(CAngle::degrees, degrees));
  return m;
}

// Identity, Rotate(0, x), Rotate(1, y), Rotate(2, z), Translate(c): the
// transform the location dialog builds.
CXfm4x4f Located(float x, float y, float z, const CPoint3f& c) {
  // The order matters. Rotations about different axes do not commute, and the translation comes
  // last so that c is not turned: it ends up unchanged in row 3 as the centre the dialog shows.
  CXfm4x4f m;
  m.Rotate(0, CAngle(CAngle::degrees, x));
  m.Rotate(1, CAngle(CAngle::degrees, y));
  m.Rotate(2, CAngle(CAngle::degrees, z));
  m.Translate(c.x, c.y, c.z);
  return m;
}

// What a keypad hook was given, and the value it answers with.
struct KeypadCall {
  // The two flags start as true because the test expects false, so a record that was left unfilled
  // could not pass.
  std::string title;
  float value = 0;
  float reset = 0;
  bool hasDefault = true;
  bool hasValidate = true;
};
// Globals, because the keypad hook is a plain function and has no argument through which a test
// could hand it its own state.
std::vector<KeypadCall> g_keypadCalls;
float g_keypadAnswer = 0;

// Records the incoming value before overwriting it with the answer. A null title is logged as an
// empty string and a null reset as -1; the last two arguments are reduced to whether they were
// given.
int RecordingKeypad(float* value, char const* title, float* reset, float* defaultValue, S3dLinearValidateFn validate) {
  g_keypadCalls.push_back({title ? title : "", *value, reset ? *reset : -1, defaultValue != nullptr, validate != nullptr});
  *value = g_keypadAnswer;
  // Reports the answer as confirmed, so the dialog takes it over into the field.
  return IDOK;
}

class JackDialogTest : public scp3d_test::Scp3dFixture {
 protected:
  // The record is global and would otherwise carry calls over from an earlier test. g_keypadAnswer
  // is not reset, so a test that uses the hook sets it first.
  JackDialogTest() { g_keypadCalls.clear(); }

  // The texts of the message boxes shown so far, in order, so one comparison checks both the
  // wording and the number of boxes.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The object at (1, 2, 3) turned 30 degrees about x.
  const CXfm4x4f placed = Located(30, 0, 0, {1, 2, 3});
  // One jack serves several dialogs within a test, so anything a dialog left behind in it would
  // show up in the next one.
  CS3dJack jack;
};

// ---------------------------------------------------------------------------
// Object Location

TEST_F(JackDialogTest, TheLocationDialogShowsTheCentreAndTheRotations) {
  bool ran = false;
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.Title(), "Object Location");
    // The degree sign is written as its UTF-8 bytes, C2 B0, because the driver returns the text in
    // that form.
    const struct {
      int id;
      const char* text;
    } fields[] = {{IDC_S3D_CENTER_X, "1.000m"},      {IDC_S3D_CENTER_Y, "2.000m"},     {IDC_S3D_CENTER_Z, "3.000m"},
                  {IDC_S3D_ROTATION_X, "30.00\xC2\xB0"}, {IDC_S3D_ROTATION_Y, "0.00\xC2\xB0"}, {IDC_S3D_ROTATION_Z, "0.00\xC2\xB0"}};
    // The resource ids are paired: the keypad button of a field has the field's id plus 10.
    // Renumbering one without the other breaks this loop.
    for (const auto& f : fields) {
      EXPECT_EQ(d.Text(f.id), f.text) << f.id;
      EXPECT_EQ(d.BitmapName(f.id + 10), "KEYPADU") << "the keypad button beside " << f.id;
    }
    EXPECT_EQ(d.DefaultId(), IDOK);
    // A field that gains the focus has its whole text selected.
    d.Focus(IDC_S3D_CENTER_Y);
    // "2.000m" has six characters, so the range 0 to 6 covers the whole text.
    EXPECT_EQ(d.Selection(IDC_S3D_CENTER_Y), std::make_pair(0, 6));
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  // Confirmed without typing: the transform comes back as it was.
  EXPECT_EQ(jack.Dialogue(placed, nullptr, nullptr, nullptr, 0), placed);
  EXPECT_TRUE(ran);
  // The dialog must not leave the jack in a dragging state.
  EXPECT_EQ(jack.Tracking(), CS3dJack::kIdle);

  // A spot light's title.
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Light Location");
    d.Cancel();
  });
  // The last argument is 1 here and 0 above. It switches the title to the light's, and Cancel
  // hands back the given transform exactly.
  EXPECT_EQ(jack.Dialogue(placed, nullptr, nullptr, nullptr, 1), placed);
}

TEST_F(JackDialogTest, OkRebuildsTheTransformFromTheFieldsTheUserTypedAndTheOthers) {
  // A scaled transform comes back untouched unless a field changes.
  const CXfm4x4f scaled = Turned(0, 30) * Translation(1, 2, 3);
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    d.Focus(IDC_S3D_CENTER_X);
    // Two feet are about 0.6096 m, shown to three places as 0.610m. The expected centre below is
    // 0.609602 and not 0.610: the transform is built from the value read, not from the rounded
    // text.
    d.Type("2'");  // feet, in a field of metres
    d.Focus(IDC_S3D_ROTATION_Z);
    // Moving the focus is what makes the dialog read the field and rewrite it in its own unit.
    EXPECT_EQ(d.Text(IDC_S3D_CENTER_X), "0.610m") << "read back as the field loses the focus";
    d.Type("90");
    // The focus is still in the z rotation here, so OK itself has to read the "90".
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  // The untouched fields contribute the values they were filled with: 30 degrees about x, 0 about
  // y, and the centre's y = 2 and z = 3. The comparison is approximate because the matrix is
  // rebuilt from angles.
  EXPECT_TRUE(XfmNear(jack.Dialogue(scaled, nullptr, nullptr, nullptr, 0), Located(30, 0, 90, {0.609602f, 2, 3})));

  // Cancel after typing changes nothing.
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    d.Focus(IDC_S3D_CENTER_Z);
    d.Type("8");
    d.Cancel();
  });
  // Exact equality, since a cancelled dialog returns its input and does not rebuild it.
  EXPECT_EQ(jack.Dialogue(placed, nullptr, nullptr, nullptr, 0), placed);
}

TEST_F(JackDialogTest, ARefusedLengthKeepsTheDialogOpenOnItsField) {
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    d.Focus(IDC_S3D_CENTER_Y);
    // The 2 is read as metres and the rest of the text is not accepted as a unit, unlike the foot
    // mark in the test above.
    d.Type("2 ft");
    d.Focus(IDC_S3D_CENTER_Z);
    EXPECT_EQ(d.FocusId(), IDC_S3D_CENTER_Y) << "the refused field keeps the focus";
    EXPECT_EQ(d.Text(IDC_S3D_CENTER_Y), "2.000m") << "showing what was read";
    EXPECT_EQ(d.Selection(IDC_S3D_CENTER_Y), std::make_pair(0, 6));
    // The refused text is selected, so typing replaces it. Were it not, the 4 would be added to
    // "2.000m" instead of giving a centre y of 4.
    d.Type("4");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(XfmNear(jack.Dialogue(placed, nullptr, nullptr, nullptr, 0), Located(30, 0, 0, {1, 4, 3})));
  // One box in total: the corrected value is accepted by OK without a second message.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Possible error converting <2 ft> to <2.000m>");
  EXPECT_EQ(Boxes()[0].caption, "Dimensioned String Info");
  EXPECT_EQ(Boxes()[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(JackDialogTest, TheLengthHooksAndTheKeypadHookAreUsed) {
  g_keypadAnswer = 7;
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    // With FloatOut passed in, the text comes from the hook and lacks the "m" of the built-in
    // writer.
    EXPECT_EQ(d.Text(IDC_S3D_CENTER_X), "1.000") << "the core's number writer, no unit";
    // Typed into x, then the keypad of z: x is read first and not lost.
    d.Focus(IDC_S3D_CENTER_X);
    d.Type("5");
    // The click takes the focus from x. Its "5" has to be read before the keypad opens, or it
    // would be lost when the fields are shown again.
    d.Click(IDC_S3D_CENTER_Z_KEYPAD);
    EXPECT_EQ(d.Text(IDC_S3D_CENTER_X), "5.000");
    EXPECT_EQ(d.Text(IDC_S3D_CENTER_Z), "7.000");
    EXPECT_EQ(d.FocusId(), IDC_S3D_CENTER_Z) << "the focus back on the field";
    d.Ok();
  });
  // The three hooks are the reader, the writer and the keypad, in that order. The tests that pass
  // nullptr get the built-in ones.
  EXPECT_TRUE(XfmNear(jack.Dialogue(placed, FloatIn, FloatOut, RecordingKeypad, 0), Located(30, 0, 0, {5, 2, 7})));
  ASSERT_EQ(g_keypadCalls.size(), 1u);
  EXPECT_EQ(g_keypadCalls[0].title, "Set Z Center");
  // The keypad starts from the field's current value, 3, and is given the same 3 as its reset
  // value. It gets neither a default value nor a validator.
  EXPECT_EQ(g_keypadCalls[0].value, 3);
  EXPECT_EQ(g_keypadCalls[0].reset, 3);
  EXPECT_FALSE(g_keypadCalls[0].hasDefault);
  EXPECT_FALSE(g_keypadCalls[0].hasValidate);
}

TEST_F(JackDialogTest, TheAngleKeypadSetsItsFieldAndCancelLeavesIt) {
  const struct {
    int keypad;
    int field;
    const char* title;
    const char* start;
  } cases[] = {{IDC_S3D_ROTATION_X_KEYPAD, IDC_S3D_ROTATION_X, "Set X Rotation", "30.00\xC2\xB0"},
               {IDC_S3D_ROTATION_Y_KEYPAD, IDC_S3D_ROTATION_Y, "Set Y Rotation", "0.00\xC2\xB0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The keypad opens from within the location dialog's script, at the Click, so its own script
    // has to be registered before Dialogue() runs.
    plat::headless::ScriptDialog(IDD_TARN_ANGLE_KEYPAD, [&](DialogDriver& k) {
      EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_PROMPT), c.title);
      EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_EDIT), c.start);
      // The keypad offers no default for an angle, so that button is disabled.
      EXPECT_FALSE(k.Enabled(IDC_TARN_KEYPAD_DEFAULT));
      k.Type("45");
      k.Enter();
    });
    plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
      d.Click(c.keypad);
      EXPECT_EQ(d.Text(c.field), "45.00\xC2\xB0");
      EXPECT_EQ(d.FocusId(), c.field);
      d.Ok();
    });
    // Both rounds start again from `placed`. The x keypad gives 45, 0, 0 and the y keypad 30, 45,
    // 0: a field that was not set keeps its starting angle.
    const bool x = c.field == IDC_S3D_ROTATION_X;
    EXPECT_TRUE(XfmNear(jack.Dialogue(placed, nullptr, nullptr, nullptr, 0), Located(x ? 45 : 30, x ? 0 : 45, 0, {1, 2, 3})));
  }
  plat::headless::ScriptDialog(IDD_TARN_ANGLE_KEYPAD, [](DialogDriver& k) { k.Cancel(); });
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    // The click brings up the keypad that is cancelled. OK then finds no changed field and returns
    // the transform exactly.
    d.Click(IDC_S3D_ROTATION_Z_KEYPAD);
    d.Ok();
  });
  EXPECT_EQ(jack.Dialogue(placed, nullptr, nullptr, nullptr, 0), placed) << "a cancelled keypad is no change";
}

TEST_F(JackDialogTest, TheDialogStartsFromTheGivenTransformAfterADrag) {
  // A drag that ended leaves its start behind; the dialog edits what it is given.
  CTarnMouse mouse;
  mouse.WindowPoint(CPoint2f(0, 0));
  CTarnCamera camera;
  const CUnitV3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Sets the mouse up for this camera and these axes before the drag starts, with the position
  // given above.
  camera.PrepareMouse(mouse, axes, CTarnMouse::kRay);
  jack.TrackStart(placed, mouse, 10, CS3dJack::kCenter, nullptr);
  const CXfm4x4f moved = jack.TrackEnd(mouse, nullptr);
  // A guard: if the drag moved nothing, `moved` would equal `placed` and the check below could not
  // tell which of the two the dialog started from.
  ASSERT_FALSE(moved == placed);
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [](DialogDriver& d) { d.Cancel(); });
  EXPECT_EQ(jack.Dialogue(moved, nullptr, nullptr, nullptr, 0), moved);
  EXPECT_EQ(jack.Tracking(), CS3dJack::kIdle);
}

// ---------------------------------------------------------------------------
// The light dialogs

TEST_F(JackDialogTest, LightCenterReplacesThePositionAndKeepsTheRotation) {
  CS3dLgtJack lights;
  const Light local(CTarnLight::kLocal);
  // The centre fields have the same ids as in the location dialog, but there are no rotation
  // fields.
  plat::headless::ScriptDialog(IDD_S3D_LIGHT_CENTER, [&](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Light Center");
    EXPECT_FALSE(d.Exists(IDC_S3D_ROTATION_X));
    EXPECT_EQ(d.Text(IDC_S3D_CENTER_Z), "3.000m");
    d.Focus(IDC_S3D_CENTER_Z);
    d.Type("-1.5");
    d.Ok();
  });
  // The turn of 30 degrees about x has no field to show it, so it has to be carried over from the
  // given transform.
  EXPECT_TRUE(XfmNear(lights.Dialogue(placed, &local, nullptr, nullptr, nullptr), Located(30, 0, 0, {1, 2, -1.5f})));

  g_keypadAnswer = 0.25f;
  plat::headless::ScriptDialog(IDD_S3D_LIGHT_CENTER, [&](DialogDriver& d) {
    d.Click(IDC_S3D_CENTER_Y_KEYPAD);
    d.Ok();
  });
  // The light jack passes the keypad hook on to its centre dialog; x and z stay as they were.
  EXPECT_TRUE(XfmNear(lights.Dialogue(placed, &local, nullptr, nullptr, RecordingKeypad), Located(30, 0, 0, {1, 0.25f, 3})));
  // at() throws if the hook was not called, where operator[] on an empty vector would be
  // undefined.
  EXPECT_EQ(g_keypadCalls.at(0).title, "Set Y Center");
}

TEST_F(JackDialogTest, LightDirectionTurnsTheXRowToTheDirection) {
  CS3dLgtJack lights;
  const Light sun(CTarnLight::kDirectional);
  const CXfm4x4f at = Translation(4, 5, 6);
  // row0 is the typed direction brought to unit length: (3, -4, 0) has length 5 and gives (0.6,
  // -0.8, 0), and (-1, 0, -1) has length 1.414 and gives -0.707107 twice. In (0, 0, 2) the length
  // of 2 drops out.
  const struct {
    const char* x;
    const char* y;
    const char* z;
    CPoint3f row0;
  } cases[] = {
      {"0", "0", "2", {0, 0, 1}},
      {"3", "-4", "0", {0.6f, -0.8f, 0}},
      {"-1", "0", "-1", {-0.707107f, 0, -0.707107f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    plat::headless::ScriptDialog(IDD_S3D_LIGHT_DIRECTION, [&](DialogDriver& d) {
      EXPECT_EQ(d.Title(), "Light Direction");
      // The fields are filled from the x row of the given transform. A pure translation leaves
      // that row at (1, 0, 0).
      EXPECT_EQ(d.Text(IDC_S3D_DIRECTION_X), "1.000");
      EXPECT_EQ(d.Text(IDC_S3D_DIRECTION_Y), "0.000");
      d.Focus(IDC_S3D_DIRECTION_X);
      d.Type(c.x);
      d.Focus(IDC_S3D_DIRECTION_Y);
      d.Type(c.y);
      d.Focus(IDC_S3D_DIRECTION_Z);
      d.Type(c.z);
      d.Ok();
      EXPECT_TRUE(d.Ended());
    });
    const CXfm4x4f aimed = lights.Dialogue(at, &sun, nullptr, nullptr, nullptr);
    EXPECT_NEAR(aimed[0].x, c.row0.x, 1e-5);
    EXPECT_NEAR(aimed[0].y, c.row0.y, 1e-5);
    EXPECT_NEAR(aimed[0].z, c.row0.z, 1e-5);
    EXPECT_EQ(aimed[3], at[3]) << "the translation is kept";
    // The rows stay a rotation: unit and at right angles.
    EXPECT_NEAR(Dot(CUnitV3f(aimed[1].x, aimed[1].y, aimed[1].z), CUnitV3f(aimed[1].x, aimed[1].y, aimed[1].z)), 1, 1e-5);
    // Turning the x row alone would leave the other rows askew, so rows 0 and 2 are checked for a
    // right angle as well.
    EXPECT_NEAR(Dot(CUnitV3f(aimed[0].x, aimed[0].y, aimed[0].z), CUnitV3f(aimed[2].x, aimed[2].y, aimed[2].z)), 0, 1e-5);
  }
  // In the first case x is typed as 0 while y and z are still 0, so the direction is zero for a
  // moment. No box may appear then: the length is judged on OK, not as a field loses the focus.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(JackDialogTest, AZeroDirectionIsRefusedOnOk) {
  CS3dLgtJack lights;
  const Light sun(CTarnLight::kDirectional);
  plat::headless::ScriptDialog(IDD_S3D_LIGHT_DIRECTION, [&](DialogDriver& d) {
    d.Focus(IDC_S3D_DIRECTION_X);
    // A valid number, so the field itself is accepted. With y and z at 0 the vector is just
    // 0.00005 long, too short to be turned into a direction.
    d.Type("0.00005");
    d.Ok();
    // The refused OK leaves the dialog open with the focus on the x field. The script then has to
    // cancel to end it.
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), IDC_S3D_DIRECTION_X);
    d.Cancel();
  });
  const CXfm4x4f at = Translation(4, 5, 6);
  EXPECT_EQ(lights.Dialogue(at, &sun, nullptr, nullptr, nullptr), at);
  // A single message: the number passed as a number and the vector was refused once.
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"The specified direction vector is too close to zero for a reliable conversion."});
  EXPECT_EQ(Boxes()[0].Buttons(), static_cast<UINT>(MB_OK));
}

TEST_F(JackDialogTest, ADirectionThatIsNoPlainNumberIsRefusedOnItsField) {
  // The reader gets a value from each text, shown in the message, and still refuses it. "1e3" is
  // understood as 1000 and "+1" as 1, but neither is written as plain digits. The last one is
  // beyond the range of a float, about 3.4e38, and becomes inf.
  const struct {
    int field;
    const char* typed;
    const char* message;
  } cases[] = {
      {IDC_S3D_DIRECTION_X, "2x", "Possible error converting <2x> to <2.000>"},
      {IDC_S3D_DIRECTION_Y, "1e3", "Possible error converting <1e3> to <1000.000>"},
      {IDC_S3D_DIRECTION_Z, "+1", "Possible error converting <+1> to <1.000>"},
      {IDC_S3D_DIRECTION_X, "1000000000000000000000000000000000000000000", "Possible error converting "
                                                                          "<1000000000000000000000000000000000000000000> to <inf>"},
  };
  CS3dLgtJack lights;
  const Light sun(CTarnLight::kDirectional);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Drops the boxes of the previous case, since the count below is per case. It comes before
    // ScriptDialog so that it cannot discard the new script.
    plat::headless::Reset();
    plat::headless::ScriptDialog(IDD_S3D_LIGHT_DIRECTION, [&](DialogDriver& d) {
      d.Focus(c.field);
      d.Type(c.typed);
      d.Tab();
      EXPECT_EQ(d.FocusId(), c.field) << "read as it loses the focus, and kept";
      // The text stays as typed, unlike a refused length, which is replaced by what was read.
      EXPECT_EQ(d.Text(c.field), c.typed);
      // OK reads the field again and refuses it again, which gives the second of the two boxes
      // counted below.
      d.Ok();
      EXPECT_FALSE(d.Ended());
      d.Cancel();
    });
    const CXfm4x4f at = Translation(4, 5, 6);
    EXPECT_EQ(lights.Dialogue(at, &sun, nullptr, nullptr, nullptr), at);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, c.message);
    EXPECT_EQ(Boxes()[0].caption, "Floating Point Conversion Info");
    EXPECT_EQ(Boxes()[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));
  }
}

TEST_F(JackDialogTest, TheDirectionKeypadIsTheNumberKeypad) {
  CS3dLgtJack lights;
  const Light sun(CTarnLight::kDirectional);
  // Registered before the dialog whose button opens it. Numbers have a keypad of their own,
  // separate from the one for angles.
  plat::headless::ScriptDialog(IDD_TARN_FLOAT_KEYPAD, [](DialogDriver& k) {
    EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_PROMPT), "Y Direction Component");
    EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_EDIT), "0.000");
    k.Type("1");
    k.Enter();
  });
  plat::headless::ScriptDialog(IDD_S3D_LIGHT_DIRECTION, [](DialogDriver& d) {
    d.Click(IDC_S3D_DIRECTION_Y_KEYPAD);
    EXPECT_EQ(d.Text(IDC_S3D_DIRECTION_Y), "1.000");
    d.Ok();
  });
  // The identity starts the direction at (1, 0, 0). The keypad sets y to 1, and (1, 1, 0) at unit
  // length is (0.707107, 0.707107, 0).
  const CXfm4x4f aimed = lights.Dialogue(CXfm4x4f(), &sun, nullptr, nullptr, nullptr);
  EXPECT_NEAR(aimed[0].x, 0.707107f, 1e-5);
  EXPECT_NEAR(aimed[0].y, 0.707107f, 1e-5);
}

TEST_F(JackDialogTest, OnlyDirectionalLocalAndSpotLightsHaveADialog) {
  CS3dLgtJack lights;
  // dialog = 0 means that none may open. 0x10 checks that an unlisted type behaves like an ambient
  // light and does not fall into one of the dialogs.
  const struct {
    WORD type;
    int can;
    UINT dialog;
  } cases[] = {{CTarnLight::kAmbient, FALSE, 0},
               {CTarnLight::kDirectional, TRUE, IDD_S3D_LIGHT_DIRECTION},
               {CTarnLight::kLocal, TRUE, IDD_S3D_LIGHT_CENTER},
               {CTarnLight::kSpot, TRUE, IDD_S3D_LOCATION},
               {0x10, FALSE, 0}};
  const UINT dialogs[] = {IDD_S3D_LOCATION, IDD_S3D_LIGHT_CENTER, IDD_S3D_LIGHT_DIRECTION};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const Light light(c.type);
    EXPECT_EQ(lights.CanDialogue(&light), c.can);
    // Stays 0 if no dialog opens, which is what the rows without a dialog expect.
    UINT ran = 0;
    // All three dialogs get a script, so whichever one opens is recorded and cancelled. `dialog`
    // is captured by value because the loop variable is gone when the script runs.
    for (UINT dialog : dialogs) {
      plat::headless::ScriptDialog(dialog, [&ran, dialog](DialogDriver& d) {
        ran = dialog;
        d.Cancel();
      });
    }
    // Both paths return the input: a cancelled dialog and a light that has none.
    EXPECT_EQ(lights.Dialogue(placed, &light, nullptr, nullptr, nullptr), placed);
    EXPECT_EQ(ran, c.dialog);
    // At least two of the three scripts did not run. They are dropped here so they cannot answer a
    // dialog in the next round.
    plat::headless::Reset();
  }
  EXPECT_FALSE(lights.CanDialogue(nullptr));
  // A spot light shares the location dialog with plain objects, so the title is what tells the two
  // uses apart.
  plat::headless::ScriptDialog(IDD_S3D_LOCATION, [&](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Light Location");
    d.Cancel();
  });
  const Light spot(CTarnLight::kSpot);
  lights.Dialogue(placed, &spot, nullptr, nullptr, nullptr);
}

}  // namespace
