// Drawing of the jacks through a device that logs its calls: the jack's
// axes, flags and handles in its own frame and size, the dragged handle in
// the highlight colour with the half-line that continues its flag, and the
// light jack's figures (a local light's cube with its centre, a spot light's
// pyramid with the jack) and sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_log.h"
#include "jack_fixture.h"
#include "tarn/light.h"

namespace {

using scp3d_test::DrawCall;
using scp3d_test::DrawLog;

// Scales a unit point in the same way as the jack is expected to, so the results can be compared
// exactly.
CPoint3f Times(const CPoint3f& p, float s) { return CPoint3f(p.x * s, p.y * s, p.z * s); }

// Compares channel by channel with float tolerance, so a failure names the channel.
void ExpectColor(const CRGBf& actual, const CRGBf& expected) {
  EXPECT_FLOAT_EQ(actual.r, expected.r);
  EXPECT_FLOAT_EQ(actual.g, expected.g);
  EXPECT_FLOAT_EQ(actual.b, expected.b);
}

// Holds the material handed to the jacks and the log they draw into. The log is shared within a
// test, so a test that draws more than once clears it or allows for the earlier entries.
class JackDrawTest : public scp3d_test::JackViewFixture {
 protected:
  // The values are distinct so that the tests can see which of them a highlight takes over: the
  // size, width and style should be copied, the colours replaced.
  JackDrawTest() {
    material.PointColor(CRGBf(0.2f, 0.5f, 0.9f));
    material.PointSize(7.0f);
    material.LineWidth(3.0f);
    material.LineStyle(CTarnMaterial::kLinesSmooth);
  }

  // Starts a drag of `handle` (a move without a view).
  void Drag(CS3dJack& jack, int handle) { jack.TrackStart(CXfm4x4f(), Mouse(50, 50), 10.0f, handle, nullptr); }

  CTarnMaterial material;
  DrawLog log;
};

TEST_F(JackDrawTest, AJackDrawsItsAxesFlagsAndHandlesInItsSize) {
  CS3dJack jack;
  jack.Resize(2.0f);
  // The jack draws in its own frame, so the logged points can be compared without a camera or
  // transform.
  jack.OnDraw(&log, &material);

  // One group and one material enclose the whole jack: six polylines, then four handles. The
  // positions in this list are the indices used below.
  const std::vector<std::string> expected = {"BeginGroup", "PushMaterial", "Polyline",    "Polyline", "Polyline",
                                             "Polyline",   "Polyline",     "Polyline",    "Points",   "Points",
                                             "Points",     "Points",       "PopMaterial", "EndGroup"};
  ASSERT_EQ(log.Ops(), expected);
  EXPECT_EQ(log.calls.front().name, L"Jack");
  EXPECT_EQ(log.calls.back().name, L"Jack");
  EXPECT_EQ(log.calls[1].material, &material);
  // The axes, then the flags, each from its first point to its second.
  const int segments[6][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}};
  for (int s = 0; s < 6; ++s) {
    // The six lines start at index 2, after BeginGroup and PushMaterial.
    const DrawCall& line = log.calls[static_cast<size_t>(2 + s)];
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0], Times(CS3dJack::kUnitPoints[segments[s][0]], 2.0f)) << s;
    EXPECT_EQ(line.points[1], Times(CS3dJack::kUnitPoints[segments[s][1]], 2.0f)) << s;
  }
  // Entry 3 is the second polyline, from point 2 to point 3.
  EXPECT_EQ(log.calls[3].points[1], CPoint3f(0, 2, 0)) << "the y axis reaches the size";
  // The handles: centre, x flag, y flag, z flag.
  const CPoint3f handles[4] = {{0, 0, 0}, {1.9f, 0.4f, 0}, {0, 1.9f, 0.4f}, {0.4f, 0, 1.9f}};
  for (int h = 0; h < 4; ++h) {
    // The handles start at index 8, after the two opening calls and the six lines. At size 2, a
    // flag's handle lies 0.95 * 2 = 1.9 along its axis and 0.2 * 2 = 0.4 to the side.
    const DrawCall& point = log.calls[static_cast<size_t>(8 + h)];
    ASSERT_EQ(point.points.size(), 1u);
    EXPECT_FLOAT_EQ(point.points[0].x, handles[h].x) << h;
    EXPECT_FLOAT_EQ(point.points[0].y, handles[h].y) << h;
    EXPECT_FLOAT_EQ(point.points[0].z, handles[h].z) << h;
  }
}

TEST_F(JackDrawTest, TheDraggedHandleIsHighlightedAndItsFlagContinued) {
  // The jacks here keep their starting size of 1, so a flag's foot is 0.95 along its axis. The
  // flags point along the next axis in turn: x to y, y to z, z to x. Handle 0, the centre, has no
  // flag and so no foot.
  const struct {
    int handle;
    CPoint3f foot;  // where the continuation starts, and its direction
    CUnitV3f along;
  } cases[] = {
      {0, {}, {}},
      {1, {0.95f, 0, 0}, {0, 1, 0}},
      {2, {0, 0.95f, 0}, {0, 0, 1}},
      {3, {0, 0, 0.95f}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    CS3dJack jack;
    Drag(jack, c.handle);
    // The log outlives the jack of the previous case, and the indices below count from its
    // beginning.
    log.calls.clear();
    jack.OnDraw(&log, &material);

    std::vector<std::string> expected = {"BeginGroup", "PushMaterial", "Polyline", "Polyline", "Polyline",
                                         "Polyline",   "Polyline",     "Polyline"};
    // The dragged handle is drawn in its usual place in the order, wrapped in its own push and
    // pop, so the handles after it get the normal material back.
    for (int h = 0; h < 4; ++h) {
      if (h != c.handle) {
        expected.push_back("Points");
        continue;
      }
      expected.push_back("PushMaterial");
      // The centre has no flag to continue, so its handle is drawn without a half-line.
      if (h != 0) expected.push_back("Halflines");
      expected.push_back("Points");
      expected.push_back("PopMaterial");
    }
    expected.push_back("PopMaterial");
    expected.push_back("EndGroup");
    ASSERT_EQ(log.Ops(), expected);

    // The handles before the dragged one give one entry apiece, so its push is at 8 + handle. For
    // handle 2 the points are at 8 and 9, the push at 10 and the half-line at 11.
    const DrawCall& highlight = log.calls[static_cast<size_t>(8 + c.handle)];
    ASSERT_EQ(highlight.op, "PushMaterial");
    // The highlight is a separate material: recolouring the caller's would change the rest of the
    // jack too.
    EXPECT_NE(highlight.material, &material);
    ExpectColor(highlight.pointColor, CRGBf(0.8f, 0.5f, 0.1f));
    ExpectColor(highlight.lineColor, CRGBf(0.8f, 0.5f, 0.1f));
    // Size, width and style come from the caller's material, so the highlighted handle differs in
    // colour alone.
    EXPECT_EQ(highlight.pointSize, 7.0f);
    EXPECT_EQ(highlight.lineWidth, 3.0f);
    EXPECT_EQ(highlight.lineStyle, CTarnMaterial::kLinesSmooth);
    if (c.handle != 0) {
      const DrawCall& continuation = log.calls[static_cast<size_t>(9 + c.handle)];
      ASSERT_EQ(continuation.lines.size(), 1u);
      EXPECT_EQ(continuation.lines[0].origin, c.foot);
      EXPECT_EQ(continuation.lines[0].direction, c.along);
    }
  }
}

TEST_F(JackDrawTest, ACopyKeepsItsOwnHighlightAndTheDragState) {
  CS3dJack dragged;
  dragged.Resize(3.0f);
  Drag(dragged, 2);
  // Built first and assigned afterwards, so this goes through the assignment operator and not the
  // copy constructor.
  CS3dJack copy;
  copy = dragged;
  EXPECT_EQ(copy.Tracking(), 2);
  EXPECT_EQ(copy.Size(), 3.0f);
  // Point 9 is the end of the y flag, the handle being dragged.
  EXPECT_EQ(copy.Point(9), dragged.Point(9));

  // A second log keeps the two draws apart, so their entries can be compared index by index.
  DrawLog original;
  dragged.OnDraw(&original, &material);
  copy.OnDraw(&log, &material);
  ASSERT_EQ(log.Ops(), original.Ops());
  // With handle 2 dragged, entry 10 is the push of the highlight. A shared material would tie the
  // copy to the lifetime and colours of the original.
  EXPECT_NE(log.calls[10].material, original.calls[10].material) << "each jack keeps its own highlight material";
}

// ---------------------------------------------------------------------------
// Light jacks

// A light of one type.
struct Light : CTarnLight {
  explicit Light(WORD type) { Type(type); }
};

class LightJackDrawTest : public JackDrawTest {
 protected:
  // The material for the cube or pyramid. `material` remains the one for the handles, so the log
  // shows which part used which.
  CTarnMaterial figure;
};

TEST_F(LightJackDrawTest, AmbientAndDirectionalLightsAndNoLightDrawNothing) {
  CS3dLgtJack jack;
  for (WORD type : {CTarnLight::kAmbient, CTarnLight::kDirectional}) {
    const Light light(type);
    jack.OnDraw(&log, &light, &figure, &material);
    EXPECT_TRUE(log.calls.empty()) << type;
    // The type is remembered even when there is nothing to draw.
    EXPECT_EQ(jack.LastLightType(), type);
  }
  // A null light is accepted and draws nothing.
  jack.OnDraw(&log, nullptr, &figure, &material);
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(LightJackDrawTest, ALocalLightDrawsACubeOfItsSizeAndItsCentre) {
  CS3dLgtJack jack;
  jack.Resize(0.5f);
  const Light light(CTarnLight::kLocal);
  jack.OnDraw(&log, &light, &figure, &material);
  // The centre's material comes in through SetMaterial, which replaces the pushed one, so a single
  // PopMaterial still balances the stack.
  const std::vector<std::string> expected = {"PushMaterial", "Polyline",    "Polyline", "Polyline",
                                             "Polyline",     "SetMaterial", "Points",   "PopMaterial"};
  ASSERT_EQ(log.Ops(), expected);
  EXPECT_EQ(log.calls[0].material, &figure);
  EXPECT_EQ(log.calls[5].material, &material);
  EXPECT_EQ(log.calls[6].points, std::vector<CPoint3f>{CPoint3f(0, 0, 0)});
  // The four polylines cover the cube's twelve edges once each.
  const int polylines[4][4] = {{4, 2, 3, 5}, {2, 0, 1, 3}, {0, 6, 7, 1}, {6, 4, 5, 7}};
  // The polylines are entries 1 to 4, after the push. Four points make three edges, and 4 * 3
  // gives the twelve.
  for (int l = 0; l < 4; ++l) {
    ASSERT_EQ(log.calls[static_cast<size_t>(1 + l)].points.size(), 4u);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(log.calls[static_cast<size_t>(1 + l)].points[static_cast<size_t>(i)],
                Times(CS3dLgtJack::kFigurePoints[polylines[l][i]], 0.5f));
  }
  // The cube has the light's size as its edge, centred on the light: at size 0.5 the corners are
  // 0.25 away along each axis.
  EXPECT_EQ(jack.FigurePoint(5), CPoint3f(0.25f, 0.25f, 0.25f));

  // While its centre is dragged, the centre takes the highlight colour.
  const CXfm4x4f at;
  // The z flag is asked for, but a local light has no direction to turn, so the light jack starts
  // a drag of its centre instead.
  jack.TrackStart(at, Mouse(50, 50), &light, 10.0f, CS3dJack::kFlagZ, nullptr);
  ASSERT_TRUE(jack.IsTracking());
  EXPECT_EQ(jack.Jack().Tracking(), CS3dJack::kCenter) << "a local light is only moved";
  log.calls.clear();
  jack.OnDraw(&log, &light, &figure, &material);
  // Dragging changes the material given to SetMaterial, not the sequence of calls.
  ASSERT_EQ(log.Ops(), expected);
  EXPECT_NE(log.calls[5].material, &material);
  ExpectColor(log.calls[5].pointColor, CRGBf(0.8f, 0.5f, 0.1f));
  EXPECT_EQ(log.calls[5].pointSize, 7.0f);
}

TEST_F(LightJackDrawTest, ASpotLightDrawsAPyramidAlongXAndTheJackOfTwiceItsSize) {
  CS3dLgtJack jack;
  const Light light(CTarnLight::kSpot);
  jack.OnDraw(&log, &light, &figure, &material);
  const std::vector<std::string> ops = log.Ops();
  // 20 entries: the push, four polylines, the jack's own 14 from index 5 to 18, and the pop.
  ASSERT_EQ(ops.size(), 20u);
  EXPECT_EQ(ops.front(), "PushMaterial");
  EXPECT_EQ(log.calls[0].material, &figure);
  EXPECT_EQ(log.calls[5].op, "BeginGroup");
  EXPECT_EQ(log.calls[5].name, L"Jack");
  EXPECT_EQ(log.calls[6].material, &material);
  EXPECT_EQ(ops[18], "EndGroup");
  EXPECT_EQ(ops.back(), "PopMaterial");
  // The apex at the light, the base of half-width 1.5 at x = 1.5.
  for (int i = 0; i < 8; ++i) {
    // Even points collapse into the apex. Odd ones are the cube's corners times 3, so 0.5 becomes
    // 1.5.
    const CPoint3f expected = i % 2 == 0 ? CPoint3f(0, 0, 0) : Times(CS3dLgtJack::kFigurePoints[i], 3.0f);
    EXPECT_EQ(jack.FigurePoint(i), expected) << i;
  }
  EXPECT_EQ(jack.FigurePoint(1), CPoint3f(1.5f, -1.5f, -1.5f));
  // The first polyline runs 4, 2, 3, 5: its first two points sit in the apex and its last two are
  // corners of the base.
  EXPECT_EQ(log.calls[1].points[3], CPoint3f(1.5f, 1.5f, 1.5f)) << "the first polyline ends at corner 5";
  // The jack's entries begin at 5, so its y axis is at 5 + 3 = 8. The light's size is 1 here, and
  // the jack inside is drawn at 2.
  EXPECT_EQ(log.calls[8].points[1], CPoint3f(0, 2, 0)) << "the jack's y axis at twice the size";
}

TEST_F(LightJackDrawTest, ResizeScalesTheFigureLastDrawnAndTheJackInside) {
  CS3dLgtJack jack;
  jack.Resize(3.0f);  // before any draw: the figure is built when it is first drawn
  // The inner jack follows at once at twice the size, while the figure still holds its unit cube.
  EXPECT_EQ(jack.Jack().Size(), 6.0f);
  EXPECT_EQ(jack.FigurePoint(5), CPoint3f(0.5f, 0.5f, 0.5f));
  jack.Resize(1.0f);

  const Light local(CTarnLight::kLocal);
  jack.OnDraw(&log, &local, &figure, &material);
  // This resize comes after a draw, so the figure has to follow right away, without waiting for
  // the next one.
  jack.Resize(2.0f);
  EXPECT_EQ(jack.Size(), 2.0f);
  EXPECT_EQ(jack.Jack().Size(), 4.0f);
  EXPECT_EQ(jack.FigurePoint(5), CPoint3f(1, 1, 1)) << "the cube doubled";
  EXPECT_EQ(jack.FigurePoint(0), CPoint3f(-1, -1, -1));

  // A size of 0 and back: the figure grows again.
  jack.Resize(0.0f);
  // At size 0 the corners all meet in one point, and scaling those by a ratio could not bring them
  // back. The cube has to come from the unit points again.
  jack.Resize(1.0f);
  EXPECT_EQ(jack.FigurePoint(5), CPoint3f(0.5f, 0.5f, 0.5f));

  const Light spot(CTarnLight::kSpot);
  jack.OnDraw(&log, &spot, &figure, &material);
  jack.Resize(2.0f);
  // The type last drawn decides the figure that is resized. For the spot light, corner 7 is 0.5 *
  // 3 * 2 = 3 away along each axis, and the even points stay in the apex.
  EXPECT_EQ(jack.FigurePoint(7), CPoint3f(3, 3, -3));
  EXPECT_EQ(jack.FigurePoint(6), CPoint3f(0, 0, 0));
}

}  // namespace
