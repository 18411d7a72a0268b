// The material properties dialog driven through the headless dialog driver:
// the model shown for a material, the name shown or read-only, sliders and
// colour choosers writing their fields, the range refusals that keep the
// dialog open, the check boxes, and what Dialogue writes back on OK and
// leaves alone on Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "../common/dialog_script.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/material.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using tarn_test::Retype;

using plat::headless::DialogDriver;

// The twelve colour fields and their sliders: face, line, diffuse, specular; red, green, blue.
constexpr int kFields[12] = {IDC_TARN_MTL_FACE_RED,     IDC_TARN_MTL_FACE_GREEN,    IDC_TARN_MTL_FACE_BLUE,
                             IDC_TARN_MTL_LINE_RED,     IDC_TARN_MTL_LINE_GREEN,    IDC_TARN_MTL_LINE_BLUE,
                             IDC_TARN_MTL_DIFFUSE_RED,  IDC_TARN_MTL_DIFFUSE_GREEN, IDC_TARN_MTL_DIFFUSE_BLUE,
                             IDC_TARN_MTL_SPECULAR_RED, IDC_TARN_MTL_SPECULAR_GREEN, IDC_TARN_MTL_SPECULAR_BLUE};
// Parallel to kFields: one index names a field and its slider, counted as group times three plus
// channel, so 10 is 3 * 3 + 1, the green specular. The tests use bare indices, so a change of
// order has to be made in both tables and in the tests.
constexpr int kSliders[12] = {
    IDC_TARN_MTL_FACE_RED_SLIDER,     IDC_TARN_MTL_FACE_GREEN_SLIDER,     IDC_TARN_MTL_FACE_BLUE_SLIDER,
    IDC_TARN_MTL_LINE_RED_SLIDER,     IDC_TARN_MTL_LINE_GREEN_SLIDER,     IDC_TARN_MTL_LINE_BLUE_SLIDER,
    IDC_TARN_MTL_DIFFUSE_RED_SLIDER,  IDC_TARN_MTL_DIFFUSE_GREEN_SLIDER,  IDC_TARN_MTL_DIFFUSE_BLUE_SLIDER,
    IDC_TARN_MTL_SPECULAR_RED_SLIDER, IDC_TARN_MTL_SPECULAR_GREEN_SLIDER, IDC_TARN_MTL_SPECULAR_BLUE_SLIDER};
constexpr int kRoughness = IDC_TARN_MTL_ROUGHNESS_SLIDER;
constexpr int kLineWeight = IDC_TARN_MTL_LINE_WEIGHT;
constexpr int kPointSize = IDC_TARN_MTL_POINT_SIZE;

// A missing spec gives -1, outside the factors and exponents expected below, so an absent spec
// fails the comparison instead of crashing the test.
float Factor(const CTarnScalarSpec* spec) { return spec ? spec->Eval(nullptr).value : -1.0f; }
// Uses -1 for a missing spec as Factor does. The cast drops the alpha, so these comparisons say
// nothing about it.
CRGBf Colour(const CTarnColorSpec* spec) { return spec ? static_cast<CRGBf>(spec->Eval(nullptr)) : CRGBf(-1, -1, -1); }

class MaterialDialogTest : public tarn_test::ConfigFixture {
 protected:
  // The name has to be set before a dialog opens, since the tests look for this text in the name
  // controls.
  MaterialDialogTest() { material.Name(L"brushed steel"); }

  // Runs Dialogue with `script` driving the dialog; fails the test when the
  // dialog did not appear.
  BOOL Run(const std::function<void(DialogDriver&)>& script, DWORD flags = 0) {
    // Set from inside the script and checked after Dialogue returns. Without it a dialog that did
    // not open would skip the expectations in the script and the test could still pass.
    bool ran = false;
    // The script is registered before Dialogue is called, because it plays while that call is
    // running. The captures by reference are sound for the same reason: both outlive the call. A
    // script has to end the dialog itself, with OK, Enter or Cancel.
    plat::headless::ScriptDialog(IDD_TARN_MATERIAL_PROPERTIES, [&](DialogDriver& d) {
      ran = true;
      script(d);
    });
    // TRUE means that the material was written. Cancel gives FALSE, and so does OK when nothing
    // was changed.
    const BOOL result = material.Dialogue(flags);
    EXPECT_TRUE(ran) << "the dialog did not run";
    return result;
  }

  // Shared by the runs within one test, so a later Run opens on what an earlier one wrote. Each
  // test gets a new fixture and with it a default material.
  CTarnMaterial material;
};

TEST_F(MaterialDialogTest, ADefaultMaterialShowsItsModel) {
  const BOOL result = Run([](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Material Properties");
    const char* texts[12] = {"0.750", "0.750", "0.750", "0.000", "0.000", "0.000",
                             "0.500", "0.500", "0.500", "0.500", "0.500", "0.500"};
    // A position is the value times 200: 0.75 gives 150 and 0.5 gives 100.
    const int positions[12] = {150, 150, 150, 0, 0, 0, 100, 100, 100, 100, 100, 100};
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(d.Text(kFields[i]), texts[i]) << i;
      EXPECT_EQ(d.SliderRange(kSliders[i]), (std::pair<int, int>{0, 200})) << i;
      EXPECT_EQ(d.SliderPos(kSliders[i]), positions[i]) << i;
    }
    EXPECT_EQ(d.SliderRange(kRoughness), (std::pair<int, int>{0, 200}));
    // Derived from the default specular exponent of 30. This and the two ends checked in the
    // roughness test, 105 at position 0 and 5 at 200, fit 105 - position / 2.
    EXPECT_EQ(d.SliderPos(kRoughness), 150);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_FILLED), BST_CHECKED);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_EDGED), BST_CHECKED);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_LIGHTED), BST_UNCHECKED);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_SMOOTHED), BST_UNCHECKED);
    EXPECT_EQ(d.Text(kLineWeight), "1");
    EXPECT_EQ(d.Text(kPointSize), "1");
    EXPECT_EQ(d.Text(IDC_TARN_MTL_NAME), "brushed steel");
    d.Cancel();
  });
  EXPECT_FALSE(result);
}

TEST_F(MaterialDialogTest, TheNameIsShownReadOnlyWhenFlaggedSoAndNeverReadBack) {
  // Either flag alone hides the edit control and shows the static text in its place. The locked
  // flag has no such effect, so the last case expects the name to stay editable.
  struct Case {
    const char* what;
    WORD editFlags;
    DWORD flags;
    bool editable;
  } cases[] = {
      {"free", 0, 0, true},
      {"name flag of the material", CTarnNamedObj::kNameReadOnly, 0, false},
      {"name flag of the call", 0, CTarnMaterial::kDlgNameReadOnly, false},
      {"a locked material", CTarnNamedObj::kLocked, 0, true},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so the flag of the case before does not carry over.
    material.EditFlags(c.editFlags);
    Run(
        [&](DialogDriver& d) {
          EXPECT_EQ(d.Visible(IDC_TARN_MTL_NAME), c.editable) << c.what;
          EXPECT_EQ(d.Visible(IDC_TARN_MTL_NAME_TEXT), !c.editable) << c.what;
          EXPECT_EQ(d.Text(c.editable ? IDC_TARN_MTL_NAME : IDC_TARN_MTL_NAME_TEXT), "brushed steel") << c.what;
          d.Cancel();
        },
        c.flags);
  }

  // Clears the locked flag that the last case left on the material.
  material.EditFlags(0);
  EXPECT_TRUE(Run([](DialogDriver& d) {
    Retype(d, IDC_TARN_MTL_NAME, "renamed");
    // The colour change makes OK write the material and return TRUE. The old name after that shows
    // that the typed name was ignored, not that the write was skipped.
    Retype(d, kFields[0], "0.5");
    d.Ok();
  }));
  EXPECT_EQ(std::wstring(material.Name()), L"brushed steel");

  // An unnamed material stays unnamed.
  material.Name(static_cast<const wchar_t*>(nullptr));
  EXPECT_TRUE(Run([](DialogDriver& d) {
    // Again a change that forces a write-back; it must not turn the null name into an empty
    // string.
    d.Slide(kRoughness, 10);
    d.Ok();
  }));
  EXPECT_EQ(material.Name(), nullptr);
}

TEST_F(MaterialDialogTest, RoughnessRebuildsTheExponentAndTheFactors) {
  // Red differs from the grey diffuse colour, so the check below can tell that the write-back
  // replaced the ambient colour.
  material.Ambient(CRGBf(1, 0, 0));
  const BOOL result = Run([](DialogDriver& d) {
    d.Slide(kRoughness, 200);
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_FLOAT_EQ(Factor(material.SpecularBeta()), 5.0f);
  EXPECT_FLOAT_EQ(Factor(material.AmbientSlr()), 0.75f);
  EXPECT_FLOAT_EQ(Factor(material.DiffuseSlr()), 0.75f);
  EXPECT_FLOAT_EQ(Factor(material.SpecularSlr()), 0.05f);
  EXPECT_EQ(Colour(material.AmbientClr()), CRGBf(0.5f, 0.5f, 0.5f)) << "the ambient colour is the diffuse colour";
  EXPECT_TRUE(material.AmbientClr()->IsKindOf(RUNTIME_CLASS(CTarnColorConst)));
  EXPECT_TRUE(material.SpecularBeta()->IsKindOf(RUNTIME_CLASS(CTarnScalarConst)));

  // Smooth: the highest exponent and specular factor.
  EXPECT_TRUE(Run([](DialogDriver& d) {
    // The position comes back from the stored exponent: 5 lies at the rough end, 200.
    EXPECT_EQ(d.SliderPos(kRoughness), 200);
    d.Slide(kRoughness, 0);
    d.Ok();
  }));
  EXPECT_FLOAT_EQ(Factor(material.SpecularBeta()), 105.0f);
  // The factors do not follow the slider in a straight line. Between 0.95 at 0 and 0.05 at 200 a
  // line would put the specular factor at 0.275 for position 150, while the default there is 0.5.
  EXPECT_FLOAT_EQ(Factor(material.DiffuseSlr()), 0.5f);
  EXPECT_FLOAT_EQ(Factor(material.SpecularSlr()), 0.95f);
}

TEST_F(MaterialDialogTest, ASliderWritesItsFieldAndOkTheValue) {
  const BOOL result = Run([](DialogDriver& d) {
    // The field follows at once, without a change of focus: 100 / 200 is shown as 0.500. The
    // single step used below, 1 / 200, is 0.005, which three decimals can still hold.
    d.Slide(kSliders[0], 100);
    EXPECT_EQ(d.Text(kFields[0]), "0.500");
    d.Slide(kSliders[11], 1);
    EXPECT_EQ(d.Text(kFields[11]), "0.005");
    EXPECT_EQ(d.Text(kFields[1]), "0.750");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(material.FaceColor(), CRGBf(0.5f, 0.75f, 0.75f));
  EXPECT_EQ(Colour(material.SpecularClr()), CRGBf(0.5f, 0.5f, 0.005f));
}

TEST_F(MaterialDialogTest, ATypedColourChangesOnlyItsValue) {
  const BOOL result = Run([](DialogDriver& d) {
    Retype(d, kFields[10], "0.3");  // green specular
    d.Focus(kFields[11]);           // leaving the field reads it
    EXPECT_EQ(d.Text(kFields[10]), "0.300");
    // Reading the field rewrites its text with three decimals and moves the slider too: 0.3 * 200
    // = 60.
    EXPECT_EQ(d.SliderPos(kSliders[10]), 60);
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    d.Ok();
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(Colour(material.SpecularClr()), CRGBf(0.5f, 0.3f, 0.5f));
  EXPECT_EQ(Colour(material.DiffuseClr()), CRGBf(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(material.FaceColor(), CRGBf(0.75f, 0.75f, 0.75f));
  EXPECT_EQ(material.LineColor(), CRGBf(0, 0, 0));
  // The default roughness gives back the default exponent and factors.
  EXPECT_FLOAT_EQ(Factor(material.SpecularBeta()), 30.0f);
  EXPECT_FLOAT_EQ(Factor(material.AmbientSlr()), 0.625f);
  EXPECT_FLOAT_EQ(Factor(material.DiffuseSlr()), 0.625f);
  EXPECT_FLOAT_EQ(Factor(material.SpecularSlr()), 0.5f);
}

TEST_F(MaterialDialogTest, AColourOutOfRangeIsRefusedAndKeepsTheFocus) {
  const BOOL result = Run([](DialogDriver& d) {
    Retype(d, kFields[10], "1.2");
    d.Focus(kFields[11]);
    const auto& boxes = plat::headless::MessageBoxes();
    // The count must hold before boxes[0] is touched. A failed ASSERT returns from the script
    // alone, not from the test around it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Color values must be in the range 0 to 1");
    EXPECT_EQ(boxes[0].Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(d.FocusId(), kFields[10]);
    EXPECT_EQ(d.Selection(kFields[10]), (std::pair<int, int>{0, 5}));  // "1.200", all selected

    // Enter right after the refusal repeats nothing and keeps the dialog.
    d.Enter();
    // The refused value is still in the field, so the dialog must stay open, and the count of one
    // shows that the user is not told twice.
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 1u);
    // A text that is no number is refused without a message.
    Retype(d, kFields[10], "abc");
    d.Focus(kFields[11]);
    EXPECT_EQ(d.FocusId(), kFields[10]);
    // The text stays as typed. A refused number is reformatted, as 1.2 became 1.200 above, but
    // there is no number here to format.
    EXPECT_EQ(d.Text(kFields[10]), "abc");
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 1u);
    // The limits themselves are accepted.
    Retype(d, kFields[10], "1");
    // Moving on to the red field makes the dialog read the green one, so 1 is checked on leaving
    // and 0 by OK.
    Retype(d, kFields[9], "0");
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(Colour(material.SpecularClr()), CRGBf(0, 1, 0.5f));
}

TEST_F(MaterialDialogTest, LineWeightAndPointSizeAreValidated) {
  struct Case {
    // The rows try a value outside each limit, a text that is no number, and then the limits 0.25
    // and 10 themselves. The upper limit belongs to the dialog: the material's own line width
    // setter accepts 40.
    int field;
    const char* text;
    bool accepted;
  } cases[] = {
      {kPointSize, "0.1", false}, {kLineWeight, "10.5", false}, {kLineWeight, "x", false},
      {kPointSize, "0.25", true}, {kLineWeight, "10", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Drops the boxes of the case before, since a refusal below expects exactly one. It comes
    // before Run, which registers the new script.
    plat::headless::Reset();
    // Read for each case, because the material is shared and an accepted value stays in it.
    const float before = c.field == kPointSize ? material.PointSize() : material.LineWidth();
    const BOOL result = Run([&](DialogDriver& d) {
      Retype(d, c.field, c.text);
      d.Ok();
      EXPECT_EQ(d.Ended(), c.accepted);
      if (!c.accepted) {
        EXPECT_EQ(d.FocusId(), c.field);
        ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
        // Two refusals with different texts: one for input that does not parse, one for a number
        // outside the limits.
        const std::string expected = std::string(c.text) == "x" ? "Enter a number." : "Enter a number from 0.25 to 10.";
        EXPECT_EQ(plat::headless::MessageBoxes()[0].text, expected);
        // A refusal leaves the dialog open, so the script has to cancel it for Dialogue to return.
        d.Cancel();
      }
    });
    EXPECT_EQ(result, c.accepted ? TRUE : FALSE);
    const float after = c.field == kPointSize ? material.PointSize() : material.LineWidth();
    if (c.accepted) {
      EXPECT_FLOAT_EQ(after, std::stof(c.text));
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(MaterialDialogTest, AValueConfirmedWithEnterIsKept) {
  // Enter moves no focus, so the edited field is read by OK itself.
  EXPECT_TRUE(Run([](DialogDriver& d) {
    Retype(d, kLineWeight, "2.5");
    d.Enter();
    EXPECT_TRUE(d.Ended());
  }));
  // Had OK read the fields only when they lose the focus, the old width of 1 would still be here.
  EXPECT_FLOAT_EQ(material.LineWidth(), 2.5f);
  EXPECT_TRUE(Run([](DialogDriver& d) {
    Retype(d, kFields[3], "0.25");
    d.Enter();
  }));
  EXPECT_EQ(material.LineColor(), CRGBf(0.25f, 0, 0));
  EXPECT_EQ(material.PointColor(), CRGBf(0.25f, 0, 0)) << "points take the line colour";
}

TEST_F(MaterialDialogTest, CheckBoxesSetTheirFaceStyleBitsAndKeepTheOthers) {
  // Point drawing and back face culling have no check box among the four clicked here. They are
  // set at the start to show that a write-back changes single bits and does not build the style
  // afresh.
  material.FaceStyle(CTarnMaterial::kFacesFilled | CTarnMaterial::kFacePoints | CTarnMaterial::kBackFacesCulled);
  const BOOL result = Run([](DialogDriver& d) {
    EXPECT_EQ(d.Check(IDC_TARN_MTL_EDGED), BST_UNCHECKED);
    d.Click(IDC_TARN_MTL_LIGHTED);
    d.Click(IDC_TARN_MTL_SMOOTHED);
    d.Click(IDC_TARN_MTL_FILLED);
    d.Click(IDC_TARN_MTL_EDGED);
    d.Ok();
  });
  EXPECT_TRUE(result);
  // Each click inverted its box: filled went off, while lit, smooth and edges came on. The other
  // two bits are carried through.
  EXPECT_EQ(material.FaceStyle(), CTarnMaterial::kFacesLit | CTarnMaterial::kFacesSmooth | CTarnMaterial::kFaceEdges |
                                      CTarnMaterial::kFacePoints | CTarnMaterial::kBackFacesCulled);
}

TEST_F(MaterialDialogTest, CancelOrOkWithoutAChangeLeavesTheMaterialAlone) {
  material.Ambient(CRGBf(1, 0, 0));
  material.Emission(CRGBf(0.1f, 0.2f, 0.3f));
  material.Emission(0.5f);
  material.Filter(CRGBf(0.2f, 0.4f, 0.6f));
  material.FilterAtten(0.5f);
  material.IsTransparent(TRUE);
  material.PseudoTrans(0.25f);
  material.LineStyle(CTarnMaterial::kLinesLit);
  // Kept as a pointer, not a value: a write-back replaces the ambient spec, so the same object
  // afterwards proves that none took place.
  const CTarnColorSpec* ambient = material.AmbientClr();

  EXPECT_FALSE(Run([](DialogDriver& d) {
    // One change of each kind, typed, slid and clicked, so that Cancel has something to discard in
    // each of them.
    Retype(d, kFields[0], "0.1");
    d.Slide(kRoughness, 3);
    d.Click(IDC_TARN_MTL_LIGHTED);
    Retype(d, kLineWeight, "4");
    d.Cancel();
  }));
  EXPECT_FALSE(Run([](DialogDriver& d) {
    // Passing through the fields is no change.
    for (int id : {kFields[0], kFields[5], kLineWeight, kPointSize, kFields[11]}) d.Focus(id);
    d.Ok();
    EXPECT_TRUE(d.Ended());
  }));
  EXPECT_EQ(material.AmbientClr(), ambient) << "the ambient colour spec is the same object";
  EXPECT_EQ(material.FaceColor(), CRGBf(0.75f, 0.75f, 0.75f));
  EXPECT_EQ(material.LineWidth(), 1.0f);

  // What the dialog does not show is never touched, not even by a write-back.
  EXPECT_TRUE(Run([](DialogDriver& d) {
    // Position 20 sets the face red to 0.1, which is enough to force a write. The ambient spec is
    // left out of the checks below because this write replaces it.
    d.Slide(kSliders[0], 20);
    d.Ok();
  }));
  EXPECT_EQ(Colour(material.EmissionClr()), CRGBf(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(Factor(material.EmissionSlr()), 0.5f);
  EXPECT_EQ(Colour(material.Filter()), CRGBf(0.2f, 0.4f, 0.6f));
  EXPECT_FLOAT_EQ(Factor(material.FilterAtten()), 0.5f);
  EXPECT_TRUE(material.IsTransparent());
  EXPECT_FLOAT_EQ(material.PseudoTrans(), 0.25f);
  EXPECT_EQ(material.LineStyle(), CTarnMaterial::kLinesLit);
}

TEST_F(MaterialDialogTest, TheColourChooserStartsAtTheFieldsAndFillsThem) {
  const BOOL result = Run([](DialogDriver& d) {
    // Cancelled: the fields stay.
    plat::headless::CancelColorDialog();
    // The answer is queued before the click, since the chooser opens and closes within it.
    d.Click(IDC_TARN_MTL_FACE_CHOOSE);
    EXPECT_EQ(d.Text(kFields[0]), "0.750");
    // A typed value that was not read yet is where the chooser starts.
    Retype(d, kFields[7], "0.2");
    plat::headless::AnswerColorDialog(RGB(255, 0, 128));
    d.Click(IDC_TARN_MTL_DIFFUSE_CHOOSE);
    EXPECT_EQ(d.Text(kFields[6]), "1.000");
    EXPECT_EQ(d.Text(kFields[7]), "0.000");
    // 128 / 255 is 0.50196, shown as 0.502; times 200 that is 100.4, so the slider stands at 100.
    EXPECT_EQ(d.Text(kFields[8]), "0.502");
    EXPECT_EQ(d.SliderPos(kSliders[8]), 100);
    d.Ok();
  });
  EXPECT_TRUE(result);
  const auto& choosers = plat::headless::ColorDialogs();
  // The cancelled chooser is counted as well.
  ASSERT_EQ(choosers.size(), 2u);
  // The fields are scaled by 255 and rounded: 0.75 gives 191.25 and so 191, 0.5 gives 127.5 and so
  // 128. The 51 in the second chooser is the typed 0.2, read when the button was clicked.
  EXPECT_EQ(choosers[0].initial, RGB(191, 191, 191));
  EXPECT_EQ(choosers[1].initial, RGB(128, 51, 128));
  EXPECT_NE(choosers[1].owner, nullptr) << "the chooser is owned by the dialog";
  EXPECT_EQ(Colour(material.DiffuseClr()), CRGBf(1, 0, 0.502f));
  // The ambient colour takes the chosen diffuse colour in the same write-back.
  EXPECT_EQ(Colour(material.AmbientClr()), CRGBf(1, 0, 0.502f));
  EXPECT_EQ(material.FaceColor(), CRGBf(0.75f, 0.75f, 0.75f));

  // A refused field keeps the chooser closed.
  EXPECT_FALSE(Run([](DialogDriver& d) {
    Retype(d, kFields[3], "2");
    plat::headless::AnswerColorDialog(RGB(1, 2, 3));
    d.Click(IDC_TARN_MTL_LINE_CHOOSE);
    // The click first reads the edited field, 2 is refused, and the focus goes back. The queued
    // answer stays unused, which the unchanged count of two below confirms.
    EXPECT_EQ(d.FocusId(), kFields[3]);
    d.Cancel();
  }));
  EXPECT_EQ(plat::headless::ColorDialogs().size(), 2u);
}

TEST_F(MaterialDialogTest, ColoursBehindTheFactors) {
  // The fields show the colour itself, not its product with the factor: 0.8 with factor 0.25 is
  // shown as 0.800 and not as 0.200. With no colour at all the field shows black.
  struct Case {
    const char* what;
    std::function<void(CTarnMaterial&)> make;
    const char* red;  // the diffuse red shown
  } cases[] = {
      {"factor 0.25",
       [](CTarnMaterial& m) {
         m.Diffuse(CRGBf(0.8f, 0, 0));
         m.Diffuse(0.25f);
       },
       "0.800"},
      {"no factor",
       [](CTarnMaterial& m) {
         m.Diffuse(CRGBf(0.8f, 0, 0));
         m.Diffuse(static_cast<const CTarnScalarSpec*>(nullptr));
       },
       "0.800"},
      {"factor 0",
       [](CTarnMaterial& m) {
         m.Diffuse(CRGBf(0.8f, 0, 0));
         m.Diffuse(0.0f);
       },
       "0.800"},
      {"no colour, factor 0",
       [](CTarnMaterial& m) {
         m.Diffuse(static_cast<const CTarnColorSpec*>(nullptr));
         m.Diffuse(0.0f);
       },
       "0.000"},
  };
  for (const Case& c : cases) {
    CTarnMaterial fresh;
    c.make(fresh);
    // Assignment carries absent specs over too, so a null colour or factor replaces what the case
    // before left in the material.
    material = fresh;
    Run([&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kFields[6]), c.red) << c.what;
      d.Cancel();
    });
  }

  // An exponent beyond the slider's ends is shown at its end.
  material.SpecularBeta(500.0f);
  // 500 is above 105, the exponent at the smooth end, so the slider stops at 0.
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.SliderPos(kRoughness), 0);
    d.Cancel();
  });
  material.SpecularBeta(static_cast<const CTarnScalarSpec*>(nullptr));
  Run([](DialogDriver& d) {
    // A missing exponent is treated like one below 5 and lands at the rough end.
    EXPECT_EQ(d.SliderPos(kRoughness), 200);
    d.Cancel();
  });
}

TEST_F(MaterialDialogTest, InitialValuesOutOfRangeAreShownWithAWarning) {
  // The diffuse setter stores 2.0 as given. The face colour would not do for this test, since its
  // setter clamps to 1.
  material.Diffuse(CRGBf(2.0f, 0.5f, 0.5f));
  plat::TraceCapture trace;
  const BOOL result = Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(kFields[6]), "2.000");
    // 2.0 would be position 400, so the slider stops at its end while the text still shows the
    // true value.
    EXPECT_EQ(d.SliderPos(kSliders[6]), 200);
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    d.Ok();  // nothing touched: nothing is read
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(result);
  EXPECT_NE(trace.Text().find("Warning: initial dialog data is out of range.\n"), std::string::npos);
}

TEST_F(MaterialDialogTest, AMaterialMadeInTheDialogShowsTheSameValuesWhenReopened) {
  EXPECT_TRUE(Run([](DialogDriver& d) {
    const char* texts[12] = {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "0.145", "0", "1"};
    // Typing into the next field leaves the one before, so the fields are read one after another
    // on the way.
    for (int i = 0; i < 12; ++i) Retype(d, kFields[i], texts[i]);
    d.Slide(kRoughness, 134);
    d.Click(IDC_TARN_MTL_LIGHTED);
    d.Click(IDC_TARN_MTL_EDGED);
    Retype(d, kLineWeight, "3.5");
    Retype(d, kPointSize, "7");
    d.Ok();
  }));
  // The second dialog starts from the material alone, so each value has passed through the
  // write-back and the conversion to text.
  Run([](DialogDriver& d) {
    const char* texts[12] = {"0.100", "0.200", "0.300", "0.400", "0.500", "0.600",
                             "0.700", "0.800", "0.900", "0.145", "0.000", "1.000"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d.Text(kFields[i]), texts[i]) << i;
    // 0.145 * 200 = 29.
    EXPECT_EQ(d.SliderPos(kSliders[9]), 29);
    // The material keeps no slider position. It is worked out again from the stored exponent and
    // must land on the same step.
    EXPECT_EQ(d.SliderPos(kRoughness), 134);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_LIGHTED), BST_CHECKED);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_EDGED), BST_UNCHECKED);
    EXPECT_EQ(d.Check(IDC_TARN_MTL_FILLED), BST_CHECKED);
    EXPECT_EQ(d.Text(kLineWeight), "3.5");
    EXPECT_EQ(d.Text(kPointSize), "7");
    d.Cancel();
  });
}

}  // namespace
