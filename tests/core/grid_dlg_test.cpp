// The grid dialog driven through the headless driver: what it shows of the
// default grid, the refusals with their texts, the check boxes, the keypads,
// what Dialogue writes back to which plane and line family, and grids that
// are not built like the default one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/dialog_script.h"
#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/grid.h"
#include "tarn/resource.h"
#include "tarn_fixture.h"

namespace {

using tarn_test::Enter;

using plat::headless::DialogDriver;

// The option check boxes by plane (xy, xz, yz) and option (major, minor,
// plane lock, line lock, angle lock).
constexpr int kOptionIds[3][5] = {
    {IDC_TARN_GRID_XY_MAJOR, IDC_TARN_GRID_XY_MINOR, IDC_TARN_GRID_XY_PLANE_LOCK, IDC_TARN_GRID_XY_LINE_LOCK,
     IDC_TARN_GRID_XY_ANGLE_LOCK},
    {IDC_TARN_GRID_XZ_MAJOR, IDC_TARN_GRID_XZ_MINOR, IDC_TARN_GRID_XZ_PLANE_LOCK, IDC_TARN_GRID_XZ_LINE_LOCK,
     IDC_TARN_GRID_XZ_ANGLE_LOCK},
    {IDC_TARN_GRID_YZ_MAJOR, IDC_TARN_GRID_YZ_MINOR, IDC_TARN_GRID_YZ_PLANE_LOCK, IDC_TARN_GRID_YZ_LINE_LOCK,
     IDC_TARN_GRID_YZ_ANGLE_LOCK},
};
// Indexed by axis, x then y then z. kIncs keeps the same order, so one axis number picks both
// fields of that axis.
constexpr int kSpacing[3] = {IDC_TARN_GRID_SPACING_X, IDC_TARN_GRID_SPACING_Y, IDC_TARN_GRID_SPACING_Z};
constexpr int kIncs[3] = {IDC_TARN_GRID_INCS_X, IDC_TARN_GRID_INCS_Y, IDC_TARN_GRID_INCS_Z};

// Tests in this fixture share the pattern of changing `grid`, driving the dialog through Run and
// then reading the result back with Plane and Family. GoogleTest builds a new fixture for each
// test, so a change cannot reach the next test, but it does last from one Run to the next within a
// test.
class GridDialogTest : public tarn_test::ConfigFixture {
 protected:
  // Returns what Dialogue returned: TRUE after OK with a change, FALSE after Cancel or after OK
  // with nothing changed. The script's own expectations run while the dialog is open, before this
  // returns.
  BOOL Run(const std::function<void(DialogDriver&)>& script) {
    bool ran = false;
    // The script has to be registered before Dialogue is called, because Dialogue comes back only
    // when the dialog is over. The captures by reference hold because the script runs inside that
    // call.
    plat::headless::ScriptDialog(IDD_TARN_GRID, [&](DialogDriver& d) {
      ran = true;
      script(d);
    });
    const BOOL result = grid.Dialogue(0);
    // Without this check a dialog that never opened would pass unnoticed, since none of the
    // expectations in the script would have run.
    EXPECT_TRUE(ran) << "the dialog did not run";
    return result;
  }

  // Plane `p` of the grid (0..2), and its line family `f`.
  CTarnGridPlane* Plane(int p) {
    void* pos = nullptr;
    CTarnGridPlane* plane = nullptr;
    for (int i = 0; i <= p; ++i) {
      plane = grid.GridPlaneNext(pos);
      // GridPlaneNext hands out a counted reference, which is given back at once. The returned
      // pointer is therefore borrowed: it is good only while the grid keeps the plane, so fetch it
      // again after GridPlaneClear or after assigning a new grid.
      if (plane) plane->TarnRelease();
    }
    return plane;
  }
  // Borrowed like the result of Plane. Plane `p` must exist, as its pointer is used without a
  // check.
  CTarnGridLine* Family(int p, int f) {
    void* pos = nullptr;
    CTarnGridLine* line = nullptr;
    for (int i = 0; i <= f; ++i) {
      // Plane(p) is looked up again on each pass, which does no harm: `pos` belongs to the walk
      // over the lines and carries on from the previous family.
      line = Plane(p)->GridLineNext(pos);
      if (line) line->TarnRelease();
    }
    return line;
  }
  // The spacing of every family, plane by plane.
  std::vector<float> Spacings() {
    std::vector<float> all;
    // The counts are those of the default grid, three planes with two families each. On a smaller
    // grid Family would give null here, so use this only on grids of that shape.
    for (int p = 0; p < 3; ++p) {
      for (int f = 0; f < 2; ++f) all.push_back(Family(p, f)->MajorSpacing());
    }
    return all;
  }

  CTarnGrid grid;
};

TEST_F(GridDialogTest, ShowsTheDefaultGrid) {
  const BOOL result = Run([](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Orthographic Grid");
    EXPECT_EQ(d.Check(IDC_TARN_GRID_AXIS), BST_CHECKED);
    EXPECT_EQ(d.Check(IDC_TARN_GRID_PLANES), BST_CHECKED);
    for (int p = 0; p < 3; ++p) {
      for (int o = 0; o < 5; ++o) {
        // Just the major lines of the xy plane are on at the start. The comparison binds tighter
        // than the conditional, so the whole test of p and o picks the expected state.
        EXPECT_EQ(d.Check(kOptionIds[p][o]), p == 0 && o == 0 ? BST_CHECKED : BST_UNCHECKED) << p << " " << o;
      }
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(d.Text(kSpacing[a]), "1.000");
      EXPECT_EQ(d.Text(kIncs[a]), "5");
    }
    EXPECT_EQ(d.Text(IDC_TARN_GRID_ANGLE_STOPS), "15.00°");
    EXPECT_EQ(d.Text(IDC_TARN_GRID_ANGLE_SENS), "5.00°");
    EXPECT_EQ(d.Text(IDC_TARN_GRID_LOCK_SENS), "0.200");
    for (int id : {IDC_TARN_GRID_SPACING_X_KEYPAD, IDC_TARN_GRID_INCS_Z_KEYPAD, IDC_TARN_GRID_ANGLE_SENS_KEYPAD,
                   IDC_TARN_GRID_LOCK_SENS_KEYPAD})
      EXPECT_EQ(d.BitmapName(id), "KEYPADU") << id;
    // Moving the focus to a field selects its whole text, here the five characters of "1.000", so
    // that typing replaces it.
    d.Focus(IDC_TARN_GRID_SPACING_Y);
    EXPECT_EQ(d.Selection(IDC_TARN_GRID_SPACING_Y), (std::pair<int, int>{0, 5}));
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(result) << "OK without a change";
}

// An axis has no place of its own in the grid; its value goes to the two families that belong to
// it. Typing 2 for x changes the first family of xy and of xz, giving 2, 1, 2, 1, 1, 1, and leaves
// the other four at 1.
TEST_F(GridDialogTest, EachAxisIsWrittenToItsFamilies) {
  struct Case {
    int axis;
    std::vector<float> spacings;  // xy first, xy second, xz first, xz second, yz first, yz second
  } cases[] = {
      {0, {2, 1, 2, 1, 1, 1}},
      {1, {1, 2, 1, 1, 1, 2}},
      {2, {1, 1, 1, 2, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    // Starts again from the default grid, or the values written for the previous axis would still
    // show in the expected list.
    grid = CTarnGrid();
    EXPECT_TRUE(Run([&](DialogDriver& d) {
      Enter(d, kSpacing[c.axis], "2");
      Enter(d, kIncs[c.axis], "4");
      d.Ok();
    }));
    // Comparing floats exactly is fine here, as 1 and 2 have exact representations.
    EXPECT_EQ(Spacings(), c.spacings);
    // The three families looked at belong to x, y and z in turn, so exactly one of them has 4 in
    // each case and the others keep 5.
    EXPECT_EQ(Family(0, 0)->MinorIncs(), c.axis == 0 ? 4 : 5);
    EXPECT_EQ(Family(2, 1)->MinorIncs(), c.axis == 1 ? 4 : 5);
    EXPECT_EQ(Family(1, 1)->MinorIncs(), c.axis == 2 ? 4 : 5);
  }
}

TEST_F(GridDialogTest, RefusedValuesKeepTheDialogOnTheirField) {
  // A text that cannot be read is rewritten with what was read of it, which
  // OK then takes; an out-of-range value is refused again by OK.
  struct Case {
    int field;
    const char* text;
    const char* message;
    // Left out in most rows, so it stays true; the "1x" row alone turns it off, because its field
    // then holds a readable 1.000.
    bool refusedAgain = true;
  } cases[] = {
      {IDC_TARN_GRID_SPACING_Z, "0", "The major gridline spacing must be greater than 0.000 "},
      {IDC_TARN_GRID_SPACING_X, "-1", "The major gridline spacing must be greater than 0.000 "},
      {IDC_TARN_GRID_INCS_Y, "0", "The minor gridline increments must be greater than 0"},
      {IDC_TARN_GRID_INCS_X, "70000", "The minor gridline increments must be at most 65535"},
      {IDC_TARN_GRID_INCS_Z, "2.5", "Enter a whole number."},
      {IDC_TARN_GRID_ANGLE_STOPS, "0", "The angle stops must be greater than 0.00°"},
      {IDC_TARN_GRID_ANGLE_SENS, "-5", "The angle lock sensitivity must be greater than 0.00°"},
      {IDC_TARN_GRID_LOCK_SENS, "0", "The gridlock sensitivity must be greater than 0.000"},
      {IDC_TARN_GRID_LOCK_SENS, "1x", "Possible conversion error converting <1x> to <1.000>", false},
  };
  const std::vector<float> before = Spacings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Drops the messages of the previous row, so that the counts and index 0 below refer to this
    // row alone.
    plat::headless::Reset();
    const BOOL result = Run([&](DialogDriver& d) {
      Enter(d, c.field, c.text);
      // A failed ASSERT leaves just this lambda, which is enough to keep the next line from
      // indexing an empty list.
      ASSERT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(plat::headless::MessageBoxes()[0].Icon(),
                c.refusedAgain ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
      EXPECT_EQ(d.FocusId(), c.field);
      // Enter stands for OK and brings the same complaint again, hence two messages. The "1x" row
      // must skip this, since OK would accept the rewritten value and close the dialog before
      // Cancel.
      if (c.refusedAgain) {
        d.Enter();
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(tarn_test::MessageTexts().size(), 2u);
      }
      d.Cancel();
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_FALSE(result);
  }
  // The grid is not renewed between rows, so one look at the end shows that none of the refused
  // values got through.
  EXPECT_EQ(Spacings(), before);
  EXPECT_EQ(Family(0, 0)->MinorIncs(), 5);
  EXPECT_FLOAT_EQ(Plane(0)->GridSensitivity(), 0.2f);
  EXPECT_FLOAT_EQ(Plane(0)->AngleStops().Get(CAngle::degrees), 15);
}

TEST_F(GridDialogTest, OutOfRangeValuesOfTheGridAreShownWithAWarning) {
  Family(0, 0)->MinorIncs(0);
  // Has to exist before the dialog opens, because the warning is traced while the fields are first
  // filled; the user gets no message box.
  plat::TraceCapture trace;
  EXPECT_FALSE(Run([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_TARN_GRID_INCS_X), "0");
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
    d.Ok();  // nothing touched: nothing is read
    EXPECT_TRUE(d.Ended());
  }));
  EXPECT_NE(trace.Text().find("Warning: initial dialog data is out of range.\n"), std::string::npos);
  // The 0 survives OK: an untouched field is neither checked nor corrected.
  EXPECT_EQ(Family(0, 0)->MinorIncs(), 0);
}

TEST_F(GridDialogTest, CheckBoxesWriteTheDisplayAndOptionBits) {
  Plane(1)->MinX(-3);  // bound bits 0x1000 and 0x4000 on the xz plane
  Plane(1)->MinY(-3);
  Plane(2)->Attr(static_cast<WORD>(Plane(2)->Attr() | 0x0004));  // a low bit that is no option
  // Makes sure the two bounds really set their bits; otherwise the later check that the dialog
  // keeps them would prove nothing.
  ASSERT_EQ(Plane(1)->Attr() & 0xF000, 0x5000);
  EXPECT_TRUE(Run([](DialogDriver& d) {
    d.Click(IDC_TARN_GRID_PLANES);
    d.Click(IDC_TARN_GRID_XZ_MAJOR);
    d.Click(IDC_TARN_GRID_XZ_LINE_LOCK);
    d.Click(IDC_TARN_GRID_XY_MINOR);
    d.Ok();
  }));
  // The grid starts at 0x3, axis and planes both shown; clicking the planes box takes 0x2 away.
  EXPECT_EQ(grid.Attr(), 0x1u);
  EXPECT_EQ(Plane(0)->Attr(), 0x0001 | 0x0002);
  // The bound bits 0x5000 come through, while major (0x0001) and line lock (0x0020) are added to a
  // plane that had no option set.
  EXPECT_EQ(Plane(1)->Attr(), 0x5000 | 0x0001 | 0x0020);
  // No box of the yz plane was clicked, yet its 0x0004 is gone: OK rewrites the option bits of all
  // three planes, not just of those touched.
  EXPECT_EQ(Plane(2)->Attr(), 0) << "the low bits that are no option are cleared";
}

TEST_F(GridDialogTest, ACheckBoxReadsTheFieldsAtOnce) {
  Run([](DialogDriver& d) {
    d.Focus(IDC_TARN_GRID_SPACING_X);
    // An end of -1 selects to the end of the text, so the typed 0 replaces the old value.
    d.Select(IDC_TARN_GRID_SPACING_X, 0, -1);
    d.Type("0");
    d.Click(IDC_TARN_GRID_AXIS);  // the field is read as the focus leaves it, and refused
    EXPECT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(d.Check(IDC_TARN_GRID_AXIS), BST_CHECKED) << "the click was lost to the refusal";
    // Typed with no new Focus call, as the refusal has put the focus back on the spacing field.
    d.Type("2.5");
    d.Click(IDC_TARN_GRID_AXIS);
    EXPECT_EQ(d.Check(IDC_TARN_GRID_AXIS), BST_UNCHECKED);
    EXPECT_EQ(d.Text(IDC_TARN_GRID_SPACING_X), "2.500");
    d.Escape();
  });
  // Escape throws away both the cleared check box and the 2.5 already read from the field; the
  // dialog works on its own values until OK.
  EXPECT_EQ(grid.Attr(), 0x3u);
  EXPECT_FLOAT_EQ(Family(0, 0)->MajorSpacing(), 1);
}

TEST_F(GridDialogTest, KeypadsPromptRefuseAndFillTheirField) {
  struct Case {
    int keypad;
    UINT dialog;
    const char* prompt;
    const char* start;
    const char* refused;  // typed first; refused with the field's message
    const char* message;
    const char* typed;
    int field;
    const char* shown;
  } cases[] = {
      {IDC_TARN_GRID_SPACING_Y_KEYPAD, IDD_TARN_FLOAT_KEYPAD, "Major spacing in Y:", "1.000", "0",
       "The major gridline spacing must be greater than 0.000 ", "3", IDC_TARN_GRID_SPACING_Y, "3.000"},
      {IDC_TARN_GRID_INCS_Z_KEYPAD, IDD_TARN_INT_KEYPAD, "Minor increments in Z:", "5", "0",
       "The minor gridline increments must be greater than 0", "10", IDC_TARN_GRID_INCS_Z, "10"},
      {IDC_TARN_GRID_ANGLE_STOPS_KEYPAD, IDD_TARN_ANGLE_KEYPAD, "Angle stops at:", "15.00°", "0",
       "The angle stops must be greater than 0.00°", "30", IDC_TARN_GRID_ANGLE_STOPS, "30.00°"},
      {IDC_TARN_GRID_ANGLE_SENS_KEYPAD, IDD_TARN_ANGLE_KEYPAD, "Angle lock sensitivity:", "5.00°", "0",
       "The angle lock sensitivity must be greater than 0.00°", "2", IDC_TARN_GRID_ANGLE_SENS, "2.00°"},
      {IDC_TARN_GRID_LOCK_SENS_KEYPAD, IDD_TARN_FLOAT_KEYPAD, "Grid lock sensitivity:", "0.200", "0",
       "The gridlock sensitivity must be greater than 0.000", "0.5", IDC_TARN_GRID_LOCK_SENS, "0.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    plat::headless::Reset();
    // Registered ahead of Run because the keypad opens from within the main dialog's script, at
    // the click on its button. The two scripts are told apart by dialog id.
    plat::headless::ScriptDialog(c.dialog, [&](DialogDriver& k) {
      EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_PROMPT), c.prompt);
      EXPECT_EQ(k.Text(IDC_TARN_KEYPAD_EDIT), c.start);
      EXPECT_FALSE(k.Enabled(IDC_TARN_KEYPAD_DEFAULT));
      k.Type(c.refused);
      k.Enter();
      EXPECT_EQ(tarn_test::MessageTexts(), std::vector<std::string>{c.message});
      // Empties the edit field of the refused text before the accepted value is typed.
      k.Click(IDC_TARN_KEYPAD_CLEAR);
      k.Type(c.typed);
      k.Enter();
      EXPECT_TRUE(k.Ended());
    });
    EXPECT_TRUE(Run([&](DialogDriver& d) {
      d.Click(c.keypad);
      // The keypad's value appears in the field's own format, so 3 becomes 3.000, and the focus
      // lands on the field instead of the keypad button.
      EXPECT_EQ(d.Text(c.field), c.shown);
      EXPECT_EQ(d.FocusId(), c.field);
      d.Ok();
    }));
  }
  // The rows build up on one grid. Each edits a different field, which is why every start text
  // above is still the default.
  EXPECT_FLOAT_EQ(Family(0, 1)->MajorSpacing(), 3);
  EXPECT_EQ(Family(1, 1)->MinorIncs(), 10);
  // Angle stops and the two sensitivities have one field each for the whole dialog, so OK has to
  // copy them to all planes.
  for (int p = 0; p < 3; ++p) {
    EXPECT_FLOAT_EQ(Plane(p)->AngleStops().Get(CAngle::degrees), 30) << "every plane";
    EXPECT_FLOAT_EQ(Plane(p)->AngleSensitivity().Get(CAngle::degrees), 2);
    EXPECT_FLOAT_EQ(Plane(p)->GridSensitivity(), 0.5f);
  }
}

TEST_F(GridDialogTest, AKeypadLeftWithCancelChangesNothing) {
  // The cancelled keypad leaves the field untouched, so the later OK finds no change and Run gives
  // FALSE.
  plat::headless::ScriptDialog(IDD_TARN_INT_KEYPAD, [](DialogDriver& k) { k.Cancel(); });
  EXPECT_FALSE(Run([](DialogDriver& d) {
    d.Click(IDC_TARN_GRID_INCS_X_KEYPAD);
    EXPECT_EQ(d.FocusId(), IDC_TARN_GRID_INCS_X);
    d.Ok();
  }));
}

TEST_F(GridDialogTest, OnlyThePlanesAndFamiliesTheGridHasAreShownAndWritten) {
  // One plane with one family: x only.
  grid.GridPlaneClear();
  auto* plane = new CTarnGridPlane;
  plane->GridLineAdd(new CTarnGridLine);
  grid.GridPlaneAdd(plane);
  EXPECT_TRUE(Run([](DialogDriver& d) {
    for (int o = 0; o < 5; ++o) {
      EXPECT_TRUE(d.Enabled(kOptionIds[0][o]));
      EXPECT_FALSE(d.Enabled(kOptionIds[1][o]));
      EXPECT_FALSE(d.Enabled(kOptionIds[2][o]));
    }
    EXPECT_TRUE(d.Enabled(IDC_TARN_GRID_SPACING_X));
    // Y would need a second family on this plane, and z a second or third plane, so their fields
    // and keypads are disabled.
    for (int id : {IDC_TARN_GRID_SPACING_Y, IDC_TARN_GRID_INCS_Y, IDC_TARN_GRID_SPACING_Z,
                   IDC_TARN_GRID_SPACING_Z_KEYPAD})
      EXPECT_FALSE(d.Enabled(id)) << id;
    Enter(d, IDC_TARN_GRID_SPACING_X, "4");
    d.Ok();
  }));
  // Writing back does not create the planes that the dialog could show but the grid lacks.
  EXPECT_EQ(grid.GridPlaneCount(), 1);
  EXPECT_FLOAT_EQ(Family(0, 0)->MajorSpacing(), 4);

  // No planes at all: the display bits only.
  grid.GridPlaneClear();
  EXPECT_TRUE(Run([](DialogDriver& d) {
    EXPECT_FALSE(d.Enabled(IDC_TARN_GRID_ANGLE_STOPS));
    d.Click(IDC_TARN_GRID_AXIS);
    d.Ok();
  }));
  // Clearing the planes leaves the grid's display bits at 0x3, and the click on the axis box
  // removes 0x1.
  EXPECT_EQ(grid.Attr(), 0x2u);
}

}  // namespace
