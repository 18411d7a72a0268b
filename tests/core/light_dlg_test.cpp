// The light properties dialog driven through the headless dialog driver: the
// values shown, the name and type shown or read-only, sliders writing their
// fields, the range refusal that keeps the focus, type changes, and what
// Dialogue gives back to the light on OK and on Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/dialog_script.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/light.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using tarn_test::Retype;

using plat::headless::DialogDriver;

constexpr int kName = IDC_TARN_LIGHT_NAME;
constexpr int kNameText = IDC_TARN_LIGHT_NAME_TEXT;
constexpr int kType = IDC_TARN_LIGHT_TYPE;
constexpr int kTypeText = IDC_TARN_LIGHT_TYPE_TEXT;
constexpr int kRed = IDC_TARN_LIGHT_RED;
constexpr int kGreen = IDC_TARN_LIGHT_GREEN;
constexpr int kBlue = IDC_TARN_LIGHT_BLUE;
constexpr int kDimmer = IDC_TARN_LIGHT_DIMMER;
constexpr int kFields[] = {kRed, kGreen, kBlue, kDimmer};
constexpr int kSliders[] = {IDC_TARN_LIGHT_RED_SLIDER, IDC_TARN_LIGHT_GREEN_SLIDER, IDC_TARN_LIGHT_BLUE_SLIDER,
                            IDC_TARN_LIGHT_DIMMER_SLIDER};

// In the order of the list, so the position here is the index that CurSel returns: 1 for the
// directional light and 3 for the spot light.
const std::vector<std::string> kTypeNames = {"Ambient Light", "Directional Light", "Local Light", "Spot Light"};

// The light is a member, so its values carry over when one test calls Run several times. gtest
// builds a new fixture for each test, which starts again from a default light with a name.
class LightDialogTest : public tarn_test::ConfigFixture {
 protected:
  LightDialogTest() { light.Name(L"key light"); }

  // Runs Dialogue with `script` driving the dialog; fails the test when the
  // dialog did not appear.
  BOOL Run(const std::function<void(DialogDriver&)>& script, DWORD flags = 0) {
    bool ran = false;
    // The script must be registered before Dialogue opens the dialog. Capturing local variables by
    // reference works because the script runs inside the Dialogue call, before Run returns.
    plat::headless::ScriptDialog(IDD_TARN_LIGHT_PROPERTIES, [&](DialogDriver& d) {
      ran = true;
      script(d);
    });
    const BOOL result = light.Dialogue(flags);
    // Without this check a dialog that never opened would let a test pass with all the
    // expectations of its script skipped.
    EXPECT_TRUE(ran) << "the dialog did not run";
    return result;
  }

  CTarnLight light;
};

TEST_F(LightDialogTest, ShowsTheLightsValues) {
  const BOOL result = Run([](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Light Properties");
    EXPECT_TRUE(d.Visible(kName));
    EXPECT_FALSE(d.Visible(kNameText));
    EXPECT_EQ(d.Text(kName), "key light");
    EXPECT_TRUE(d.Visible(kType));
    EXPECT_FALSE(d.Visible(kTypeText));
    EXPECT_EQ(d.Items(kType), kTypeNames);
    // Each entry carries its type code as item data. The codes are powers of two and differ from
    // the list index: the spot light is entry 3 with code 8.
    const DWORD_PTR codes[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.ItemData(kType, i), codes[i]);
    EXPECT_EQ(d.CurSel(kType), 1);  // "Directional Light"
    for (int id : kFields) EXPECT_EQ(d.Text(id), "1.000") << id;
    for (int id : kSliders) {
      // A range of 0 to 200 for values from 0 to 1 makes one slider step 0.005, and 1.000 sits at
      // the right end.
      EXPECT_EQ(d.SliderRange(id), (std::pair<int, int>{0, 200}));
      EXPECT_EQ(d.SliderPos(id), 200) << id;
    }
    d.Cancel();
  });
  EXPECT_FALSE(result);
}

TEST_F(LightDialogTest, OtherValuesAndTypesAreShown) {
  light.Type(CTarnLight::kSpot);
  light.Intensity(CRGBf(0.25f, 0.5f, 0.1234f));
  light.Dimmer(0.999f);
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.CurSel(kType), 3);
    // The text is rounded to three decimals while the slider position is value * 200 with the
    // fraction dropped. 0.25 gives 50, and 0.999 gives 199.8 and so 199, not 200.
    EXPECT_EQ(d.Text(kRed), "0.250");
    EXPECT_EQ(d.Text(kGreen), "0.500");
    EXPECT_EQ(d.Text(kBlue), "0.123");
    EXPECT_EQ(d.Text(kDimmer), "0.999");
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_RED_SLIDER), 50);
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_BLUE_SLIDER), 24);  // 24.68, truncated
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_DIMMER_SLIDER), 199);
    d.Cancel();
  });

  // A type the list does not have shows the directional entry.
  light.Type(3);
  // 3 is none of the codes 1, 2, 4 and 8. The directional entry is selected only for display:
  // after Cancel the light still has its type 3.
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.CurSel(kType), 1);
    d.Cancel();
  });
  EXPECT_EQ(light.Type(), 3);
}

TEST_F(LightDialogTest, NameAndTypeAreShownOnlyWhenFlaggedSo) {
  // A property becomes read-only when either the light's own edit flags or the flags of the call
  // say so, and name and type are independent of each other. The last row shows that kLocked alone
  // hides neither edit control.
  struct Case {
    const char* what;
    WORD editFlags;
    DWORD flags;
    bool nameEditable;
    bool typeEditable;
  } cases[] = {
      {"free", 0, 0, true, true},
      {"name flag of the light", CTarnNamedObj::kNameReadOnly, 0, false, true},
      {"name flag of the call", 0, CTarnLight::kDlgNameReadOnly, false, true},
      {"type flag of the light", CTarnNamedObj::kTypeReadOnly, 0, true, false},
      {"type flag of the call", 0, CTarnLight::kDlgTypeReadOnly, true, false},
      {"both", CTarnNamedObj::kNameReadOnly, CTarnLight::kDlgTypeReadOnly, false, false},
      {"a locked light", CTarnNamedObj::kLocked, 0, true, true},
  };
  // A type other than the default, so the read-only text "Local Light" must come from the light
  // and cannot be a preset.
  light.Type(CTarnLight::kLocal);
  for (const Case& c : cases) {
    // Sets the flags anew for each row; a flag left from an earlier row would hide a control that
    // this row expects to see.
    light.EditFlags(c.editFlags);
    Run(
        [&](DialogDriver& d) {
          EXPECT_EQ(d.Visible(kName), c.nameEditable) << c.what;
          EXPECT_EQ(d.Visible(kNameText), !c.nameEditable) << c.what;
          // The name must be in whichever of the two controls is visible.
          EXPECT_EQ(d.Text(c.nameEditable ? kName : kNameText), "key light") << c.what;
          EXPECT_EQ(d.Visible(kType), c.typeEditable) << c.what;
          EXPECT_EQ(d.Visible(kTypeText), !c.typeEditable) << c.what;
          if (c.typeEditable) {
            EXPECT_EQ(d.Items(kType), kTypeNames) << c.what;
          } else {
            EXPECT_EQ(d.Text(kTypeText), "Local Light") << c.what;
          }
          d.Cancel();
        },
        c.flags);
  }
}

TEST_F(LightDialogTest, TheNameIsNeverReadBack) {
  const BOOL result = Run([](DialogDriver& d) {
    Retype(d, kName, "renamed");
    // The red change gives the dialog something to write back. Dialogue returns TRUE for it, and
    // the name must stay the same even on this path.
    Retype(d, kRed, "0.5");
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(std::wstring(light.Name()), L"key light");
}

TEST_F(LightDialogTest, FieldsSelectTheirTextOnFocus) {
  Run([](DialogDriver& d) {
    d.Focus(kGreen);
    // "1.000" has five characters, so the whole text is selected and typing replaces it.
    EXPECT_EQ(d.Selection(kGreen), (std::pair<int, int>{0, 5}));
    d.Tab();
    EXPECT_EQ(d.FocusId(), IDC_TARN_LIGHT_GREEN_SLIDER);
    d.Cancel();
  });
}

TEST_F(LightDialogTest, ASliderWritesItsField) {
  const BOOL result = Run([](DialogDriver& d) {
    // Position 100 of 200 is 0.500, and position 1 is the smallest step, 0.005. Only the field
    // that belongs to the slider is rewritten; green stays at 1.000.
    d.Slide(IDC_TARN_LIGHT_RED_SLIDER, 100);
    EXPECT_EQ(d.Text(kRed), "0.500");
    d.Slide(IDC_TARN_LIGHT_DIMMER_SLIDER, 1);
    EXPECT_EQ(d.Text(kDimmer), "0.005");
    EXPECT_EQ(d.Text(kGreen), "1.000");
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(light.IntensityEval(nullptr), CRGBf(0.5f, 1, 1));
  EXPECT_FLOAT_EQ(light.Dimmer(), 0.005f);
}

TEST_F(LightDialogTest, OkWithAChangeWritesBack) {
  // Spot exponent and flags have no control in the dialog. They get values other than their
  // defaults so that a write-back that rebuilt the light from scratch would be noticed.
  light.SpotExp(3.0f);
  light.Flags(0x55);
  const BOOL result = Run([](DialogDriver& d) {
    Retype(d, kGreen, "0.25");
    d.Focus(kBlue);  // leaving the field reads it
    EXPECT_EQ(d.Text(kGreen), "0.250");
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_GREEN_SLIDER), 50);
    // This field still has the focus when OK comes, so OK itself has to read it. The text without
    // a leading zero is accepted as 0.75.
    Retype(d, kBlue, ".75");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(light.IntensityEval(nullptr), CRGBf(1, 0.25f, 0.75f));
  EXPECT_EQ(light.Dimmer(), 1.0f);
  ASSERT_NE(light.Intensity(), nullptr);
  // Writing back stores the three numbers as a constant color spec in the light.
  EXPECT_TRUE(light.Intensity()->IsKindOf(RUNTIME_CLASS(CTarnColorConst)));
  // What the dialog does not show stays as it was.
  EXPECT_EQ(light.SpotExp(), 3.0f);
  EXPECT_EQ(light.Flags(), 0x55u);
  EXPECT_EQ(light.Type(), CTarnLight::kDirectional);
}

TEST_F(LightDialogTest, OkWithoutAChangeChangesNothing) {
  light.Intensity(CRGBf(0.3f, 0.3f, 0.3f));
  // Keeps the pointer and not the value: rewriting the same color would compare equal as a number,
  // while the light would hold a different spec object.
  const CTarnColorSpec* before = light.Intensity();
  const BOOL result = Run([](DialogDriver& d) {
    d.Focus(kRed);  // visiting fields changes nothing
    d.Focus(kDimmer);
    d.Ok();
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(light.Intensity(), before);
}

TEST_F(LightDialogTest, OutOfRangeIsRefusedAndKeepsTheFocus) {
  const BOOL result = Run([&](DialogDriver& d) {
    Retype(d, kDimmer, "1.5");
    d.Focus(kRed);
    const auto& boxes = plat::headless::MessageBoxes();
    // ASSERT returns from the script lambda only, not from the test. It protects the access to
    // boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Color values must be in the range 0 to 1");
    EXPECT_EQ(boxes[0].Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(d.FocusId(), kDimmer);
    EXPECT_EQ(d.Selection(kDimmer), (std::pair<int, int>{0, 5}));  // "1.500", all selected

    // Clicking OK moves the focus out of the field, which refuses it again,
    // once: the click itself does not repeat the message, and the dialog stays.
    d.Ok();
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kDimmer);
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 2u);
    // OK through Enter, right after the refusal, reads and refuses once more.
    d.Enter();
    EXPECT_FALSE(d.Ended());
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 3u);
    EXPECT_EQ(plat::headless::MessageBoxes()[2].text, "Color values must be in the range 0 to 1");
    // Another wrong value is refused on Enter.
    Retype(d, kDimmer, "-0.001");
    // -0.001 lies just under the lower limit, so it checks the other end of the range with the
    // smallest step that three decimals can show.
    d.Enter();
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 4u);
    // Cancel closes the dialog although the field holds a refused value.
    d.Cancel();
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(d.Result(), IDCANCEL);
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 4u);
  });
  EXPECT_FALSE(result);
  // The refused values never reached the light, which still has its default dimmer of 1.
  EXPECT_EQ(light.Dimmer(), 1.0f);
}

TEST_F(LightDialogTest, TheLimitsThemselvesAreAccepted) {
  const BOOL result = Run([](DialogDriver& d) {
    // Both ends of the range belong to it. Red and dimmer go to 0 and green is retyped as 1, and
    // OK closes the dialog without a message box.
    Retype(d, kRed, "0");
    Retype(d, kGreen, "1");
    Retype(d, kDimmer, "0.000");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(light.IntensityEval(nullptr), CRGBf(0, 1, 1));
  EXPECT_EQ(light.Dimmer(), 0.0f);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

TEST_F(LightDialogTest, ATextThatIsNoNumberIsRefusedWithoutAMessage) {
  Run([](DialogDriver& d) {
    Retype(d, kRed, "abc");
    d.Focus(kGreen);
    // Unlike a number out of range, which brings up a message and is shown again with three
    // decimals, a text that cannot be read stays as typed. The focus still goes back to the field,
    // and Cancel still works.
    EXPECT_EQ(d.FocusId(), kRed);
    EXPECT_EQ(d.Text(kRed), "abc");
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    d.Cancel();
    EXPECT_TRUE(d.Ended());
  });
}

TEST_F(LightDialogTest, CancelAfterChangesLeavesTheLightUnchanged) {
  const BOOL result = Run([](DialogDriver& d) {
    // Makes a change in each of the three ways the dialog offers: a typed field, a slider and the
    // type list. None of them may touch the light before OK.
    Retype(d, kRed, "0.1");
    d.Slide(IDC_TARN_LIGHT_BLUE_SLIDER, 20);
    d.Choose(kType, "Spot Light");
    d.Cancel();
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(light.IntensityEval(nullptr), CRGBf(1, 1, 1));
  EXPECT_EQ(light.Type(), CTarnLight::kDirectional);
}

TEST_F(LightDialogTest, ChoosingATypeReadsTheFieldsFirst) {
  const BOOL result = Run([](DialogDriver& d) {
    Retype(d, kRed, "0.2");
    // Choosing a type takes in the pending red text first. It is shown again as "0.200" and its
    // slider moves to 0.2 * 200 = 40, so the typed value is not lost when the controls are
    // refreshed.
    d.Choose(kType, "Local Light");
    EXPECT_EQ(d.Text(kRed), "0.200");
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_RED_SLIDER), 40);
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(light.Type(), CTarnLight::kLocal);
  EXPECT_EQ(light.IntensityEval(nullptr), CRGBf(0.2f, 1, 1));

  // A type alone is a change.
  EXPECT_TRUE(Run([](DialogDriver& d) {
    d.Choose(kType, "Ambient Light");
    d.Ok();
  }));
  EXPECT_EQ(light.Type(), CTarnLight::kAmbient);
}

TEST_F(LightDialogTest, ARefusedFieldSurvivesATypeChange) {
  const BOOL result = Run([](DialogDriver& d) {
    Retype(d, kGreen, "0.4");
    d.Focus(kBlue);
    // 7 is out of range, so the type choice below runs into a refusal: one message, focus back on
    // blue. The green value read before is kept.
    Retype(d, kBlue, "7");
    d.Choose(kType, "Spot Light");
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(d.FocusId(), kBlue);
    EXPECT_EQ(d.Text(kBlue), "7.000");
    EXPECT_EQ(d.Text(kGreen), "0.400");  // what was read stays shown
    Retype(d, kBlue, "0.7");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(result);
  // The choice made while blue was refused is not lost: after the correction OK stores the spot
  // type without it being chosen again.
  EXPECT_EQ(light.Type(), CTarnLight::kSpot);
  EXPECT_EQ(light.IntensityEval(nullptr), CRGBf(1, 0.4f, 0.7f));
}

TEST_F(LightDialogTest, InitialValuesOutOfRangeAreShownWithAWarning) {
  light.Dimmer(2.5f);
  light.Intensity(CRGBf(-1, 0.5f, 0.5f));
  // Must exist before the dialog opens, because the warning is written while the initial values
  // are shown.
  plat::TraceCapture trace;
  const BOOL result = Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(kDimmer), "2.500");
    // The text shows the real value while the slider stops at its ends: 2.5 would be position 500
    // and is held at 200, and -1 would be -200 and is held at 0.
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_DIMMER_SLIDER), 200);
    EXPECT_EQ(d.Text(kRed), "-1.000");
    EXPECT_EQ(d.SliderPos(IDC_TARN_LIGHT_RED_SLIDER), 0);
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    // Untouched fields are not read on OK, so values that were already out of range do not trap
    // the user in the dialog, and the light keeps its 2.5.
    d.Ok();  // nothing touched: nothing is read
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(result);
  EXPECT_NE(trace.Text().find("Warning: initial dialog data is out of range.\n"), std::string::npos);
  EXPECT_EQ(light.Dimmer(), 2.5f);
}

}  // namespace
