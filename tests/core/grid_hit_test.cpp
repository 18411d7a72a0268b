// Grid hits: snapping a point to a family of lines, a plane's bounds, lock
// modes, sensitivity and crossings, and a grid's search for the nearest plane
// along a pick ray, with the ray limit, parallel rays and transformed planes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tarn/grid.h"

namespace {

constexpr float kNear = 1e-5f;

#define EXPECT_POINT2_NEAR(actual, ex, ey) \
  do {                                     \
    EXPECT_NEAR((actual).x, (ex), kNear);  \
    EXPECT_NEAR((actual).y, (ey), kNear);  \
  } while (0)

#define EXPECT_POINT3_NEAR(actual, ex, ey, ez) \
  do {                                         \
    EXPECT_NEAR((actual).x, (ex), kNear);      \
    EXPECT_NEAR((actual).y, (ey), kNear);      \
    EXPECT_NEAR((actual).z, (ez), kNear);      \
  } while (0)

CTarnGridLine* NewLine(float degrees, float spacing = 1.0f, WORD incs = 5) {
  auto* line = new CTarnGridLine;
  line->Angle(CAngle(CAngle::degrees, degrees));
  line->MajorSpacing(spacing);
  line->MinorIncs(incs);
  return line;
}

// A plane with line families at the given angles (spacing 1, 5 minor steps).
void AddFamilies(CTarnGridPlane& plane, std::initializer_list<float> degrees) {
  for (float d : degrees) plane.GridLineAdd(NewLine(d));
}

// The first plane of a grid (borrowed).
CTarnGridPlane& FirstPlane(CTarnGrid& grid) {
  void* pos = nullptr;
  CTarnGridPlane* plane = grid.GridPlaneNext(pos);
  plane->TarnRelease();
  return *plane;
}

// A ray straight down the z axis through (x, y), from z = 10.
CLine3f DownThrough(float x, float y) { return CLine3f(CPoint3f(x, y, 10.0f), CUnitV3f(0, 0, -1)); }

TEST(GridLineHit, SnapsToTheNearestLineOfTheFamily) {
  struct Case {
    const char* what;
    float degrees;
    float spacing;
    WORD incs;
    bool minor;
    CPoint2f p;
    CPoint2f expected;
  } cases[] = {
      {"below the half", 0, 1, 5, false, {2.3f, 7}, {2, 7}},
      {"exactly half rounds down", 0, 1, 5, false, {2.5f, 7}, {2, 7}},
      {"above the half", 0, 1, 5, false, {2.6f, 7}, {3, 7}},
      {"negative side", 0, 1, 5, false, {-0.4f, 1}, {0, 1}},
      {"negative, far", 0, 1, 5, false, {-0.6f, 0}, {-1, 0}},
      {"minor lines", 0, 1, 5, true, {0.33f, 0}, {0.4f, 0}},
      {"minor lines, other side", 0, 1, 5, true, {-0.33f, 2}, {-0.4f, 2}},
      {"wide spacing", 0, 2, 5, false, {2.9f, 0}, {2, 0}},
      {"wide spacing, over the half", 0, 2, 5, false, {3.1f, 0}, {4, 0}},
      {"a quarter turn snaps y", 90, 1, 5, false, {3, 2.3f}, {3, 2}},
      {"a quarter turn, minor", 90, 1, 4, true, {3, 0.3f}, {3, 0.25f}},
      {"no minor steps", 0, 1, 0, true, {0.7f, 0}, {1, 0}},
  };
  for (const auto& c : cases) {
    CTarnGridLine line;
    line.Angle(CAngle(CAngle::degrees, c.degrees));
    line.MajorSpacing(c.spacing);
    line.MinorIncs(c.incs);
    CTarnGplaneLock lock;
    ASSERT_TRUE(line.Hit(lock, c.p, c.minor ? CTarnGridPlane::kMinorLines : 0)) << c.what;
    EXPECT_EQ(lock.type, kTarnLockLine) << c.what;
    EXPECT_NEAR(lock.point.x, c.expected.x, kNear) << c.what;
    EXPECT_NEAR(lock.point.y, c.expected.y, kNear) << c.what;
    // The line passes through the point, with the family's normal.
    EXPECT_NEAR(lock.point.Distance(lock.line1), 0.0f, kNear) << c.what;
    const double theta = c.degrees * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(lock.line1.a, std::cos(theta), kNear) << c.what;
    EXPECT_NEAR(lock.line1.b, -std::sin(theta), kNear) << c.what;
  }
}

TEST(GridLineHit, ADiagonalFamilyMovesAlongItsNormal) {
  CTarnGridLine line;
  line.Angle(CAngle(CAngle::degrees, 45.0f));
  CTarnGplaneLock lock;
  // (0.6, -0.6) lies 0.8485 along n = (0.7071, -0.7071): the nearest line is at 1.
  ASSERT_TRUE(line.Hit(lock, CPoint2f(0.6f, -0.6f), 0));
  EXPECT_POINT2_NEAR(lock.point, 0.70710678f, -0.70710678f);
}

TEST(GridLineHit, OtherKindsDoNotSnap) {
  plat::AssertCapture cap;
  for (WORD kind : {WORD{1}, WORD{2}, WORD{0x0011}}) {
    CTarnGridLine line;
    line.Attr(kind);
    CTarnGplaneLock lock;
    lock.type = 0x7;
    EXPECT_FALSE(line.Hit(lock, CPoint2f(0.1f, 0), 0));
    EXPECT_EQ(lock.type, 0);
  }
  EXPECT_EQ(cap.Count(), 0u);  // recognised kinds
  CTarnGridLine invalid;
  invalid.Attr(3);
  CTarnGplaneLock lock;
  EXPECT_FALSE(invalid.Hit(lock, CPoint2f(0.1f, 0), 0));
  ASSERT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "grid_line");
}

// A plane in the lock-lines mode with families at 0 and 90 degrees.
struct SnapPlane : ::testing::Test {
  SnapPlane() {
    plane.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockLines);
    AddFamilies(plane, {0, 90});
  }
  CTarnGridPlane plane;
};

TEST_F(SnapPlane, WithoutALockModeOrInactiveNothingIsHit) {
  CTarnGplaneLock lock;
  for (WORD attr : {WORD{0x0001}, WORD{0x0003}, WORD{0x0070}, WORD{0x0020}}) {
    plane.Attr(attr);
    lock.type = 0x9;
    EXPECT_FALSE(plane.Hit(lock, CPoint2f(0.1f, 0.05f), nullptr)) << attr;
    EXPECT_EQ(lock.type, 0) << attr;
  }
  for (WORD attr : {WORD{0x0011}, WORD{0x0021}, WORD{0x0041}}) {
    plane.Attr(attr);
    EXPECT_TRUE(plane.Hit(lock, CPoint2f(0.1f, 0.05f), nullptr)) << attr;
  }
}

TEST_F(SnapPlane, SnapsToLinesAndCrossingsWithinTheSensitivity) {
  struct Case {
    const char* what;
    CPoint2f p;
    WORD type;
    CPoint2f point;
  } cases[] = {
      {"near a crossing", {0.1f, 0.05f}, kTarnLockInPlane | kTarnLockCrossing, {0, 0}},
      {"near another crossing", {2.9f, -4.1f}, kTarnLockInPlane | kTarnLockCrossing, {3, -4}},
      {"near one line only", {0.1f, 0.5f}, kTarnLockInPlane | kTarnLockLine, {0, 0.5f}},
      {"near the other line only", {0.5f, 1.15f}, kTarnLockInPlane | kTarnLockLine, {0.5f, 1}},
      {"beyond the sensitivity", {0.5f, 0.5f}, kTarnLockInPlane, {0.5f, 0.5f}},
      {"just beyond", {0.21f, 0.5f}, kTarnLockInPlane, {0.21f, 0.5f}},
  };
  for (const auto& c : cases) {
    CTarnGplaneLock lock;
    ASSERT_TRUE(plane.Hit(lock, c.p, nullptr)) << c.what;
    EXPECT_EQ(lock.type, c.type) << c.what;
    EXPECT_NEAR(lock.point.x, c.point.x, kNear) << c.what;
    EXPECT_NEAR(lock.point.y, c.point.y, kNear) << c.what;
  }

  // The nearest line comes first: at (0.1, 0.05) the y line (0.05 away).
  CTarnGplaneLock lock;
  plane.Hit(lock, CPoint2f(0.1f, 0.05f), nullptr);
  EXPECT_NEAR(lock.line1.a, 0, kNear);
  EXPECT_NEAR(lock.line1.b, -1, kNear);
  EXPECT_NEAR(lock.line2.a, 1, kNear);
  EXPECT_NEAR(lock.line2.b, 0, kNear);

  // A wider sensitivity reaches both lines of (0.5, 0.5); on a tie the later
  // family is the nearest.
  plane.GridSensitivity(0.6f);
  plane.Hit(lock, CPoint2f(0.5f, 0.5f), nullptr);
  EXPECT_EQ(lock.type, kTarnLockInPlane | kTarnLockCrossing);
  EXPECT_POINT2_NEAR(lock.point, 0, 1);  // 0.5 rounds down along each normal
  EXPECT_NEAR(lock.line1.b, -1, kNear);
}

TEST_F(SnapPlane, MinorLinesAreSnappedToWithTheirBit) {
  plane.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockLines | CTarnGridPlane::kMinorLines);
  CTarnGplaneLock lock;
  ASSERT_TRUE(plane.Hit(lock, CPoint2f(0.33f, 0.05f), nullptr));
  EXPECT_EQ(lock.type, kTarnLockInPlane | kTarnLockCrossing);
  EXPECT_POINT2_NEAR(lock.point, 0.4f, 0);
  // Without the bit the same point is only near the major line y = 0.
  plane.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockLines);
  plane.Hit(lock, CPoint2f(0.33f, 0.05f), nullptr);
  EXPECT_EQ(lock.type, kTarnLockInPlane | kTarnLockLine);
  EXPECT_POINT2_NEAR(lock.point, 0.33f, 0);
}

TEST(GridPlaneHit, TheTwoNearestFamiliesMakeTheCrossing) {
  // A 45 degree family first, then the two axes: the diagonal is the
  // farthest of the three at (0.1, -0.1) and gives way.
  CTarnGridPlane plane;
  plane.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockLines);
  AddFamilies(plane, {45, 0, 90});
  CTarnGplaneLock lock;
  ASSERT_TRUE(plane.Hit(lock, CPoint2f(0.1f, -0.1f), nullptr));
  EXPECT_EQ(lock.type, kTarnLockInPlane | kTarnLockCrossing);
  EXPECT_POINT2_NEAR(lock.point, 0, 0);
  EXPECT_NEAR(lock.line1.b, -1, kNear);  // the 90 degree family, later on the tie
  EXPECT_NEAR(lock.line2.a, 1, kNear);   // the 0 degree family

  // Two parallel families do not cross: the point goes onto the nearest line.
  CTarnGridPlane parallel;
  parallel.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockLines);
  parallel.GridLineAdd(NewLine(0, 1));
  parallel.GridLineAdd(NewLine(0, 3));
  ASSERT_TRUE(parallel.Hit(lock, CPoint2f(0.05f, 0.3f), nullptr));
  EXPECT_EQ(lock.type, kTarnLockInPlane | kTarnLockLine);
  EXPECT_POINT2_NEAR(lock.point, 0, 0.3f);

  // Families that never snap are passed over.
  CTarnGridPlane other;
  other.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockLines);
  other.GridLineAdd(NewLine(0));
  void* pos = nullptr;
  CTarnGridLine* only = other.GridLineNext(pos);
  only->Attr(1);
  only->TarnRelease();
  ASSERT_TRUE(other.Hit(lock, CPoint2f(0.05f, 0.3f), nullptr));
  EXPECT_EQ(lock.type, kTarnLockInPlane);
}

TEST(GridPlaneHit, BoundsLimitTheHit) {
  struct Case {
    const char* what;
    void (CTarnGridPlane::*bound)(float);
    float at;
    CPoint2f p;
    bool hit;
  } cases[] = {
      {"minimum y, above", &CTarnGridPlane::MinY, 0, {0, 3}, true},
      {"minimum y, on", &CTarnGridPlane::MinY, 0, {0, 0}, true},
      {"minimum y, below", &CTarnGridPlane::MinY, 0, {0, -0.1f}, false},
      {"maximum y, below", &CTarnGridPlane::MaxY, 2, {100, 1.9f}, true},
      {"maximum y, above", &CTarnGridPlane::MaxY, 2, {0, 2.1f}, false},
      {"minimum x, left", &CTarnGridPlane::MinX, -1, {-1.5f, 0}, false},
      {"minimum x, right", &CTarnGridPlane::MinX, -1, {-0.5f, -1e6f}, true},
      {"maximum x, on", &CTarnGridPlane::MaxX, 1, {1, 0}, true},
      {"maximum x, beyond", &CTarnGridPlane::MaxX, 1, {1.5f, 0}, false},
  };
  for (const auto& c : cases) {
    CTarnGridPlane plane;
    plane.Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockPlane);
    (plane.*c.bound)(c.at);
    CTarnGplaneLock lock;
    EXPECT_EQ(plane.Hit(lock, c.p, nullptr), c.hit ? TRUE : FALSE) << c.what;
    EXPECT_EQ(lock.type, c.hit ? kTarnLockInPlane : 0) << c.what;
  }
}

// A default grid whose xy plane is in the lock-lines mode.
struct SnapGrid : ::testing::Test {
  SnapGrid() { FirstPlane(grid).Attr(0x0021); }
  CTarnGrid grid;
};

TEST(GridHit, DefaultGridNeverHits) {
  CTarnGrid grid;
  CTarnGridLock lock;
  EXPECT_FALSE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr));
  EXPECT_EQ(lock.type, 0);
}

TEST_F(SnapGrid, SnapsToTheCrossing) {
  CTarnGridLock lock;
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr));
  EXPECT_EQ(lock.type, 0x0009);
  EXPECT_FLOAT_EQ(lock.rayParam, 10.0f);
  EXPECT_POINT3_NEAR(lock.hitPoint, 0.1f, 0.05f, 0);
  EXPECT_POINT3_NEAR(lock.snapPoint, 0, 0, 0);
  EXPECT_EQ(lock.plane, CPlane3f(0, 0, 1, 0));
  // The lines run through the snapped point along the grid lines: the
  // nearest (y = 0) along x, the other along y.
  EXPECT_POINT3_NEAR(lock.line1.origin, 0, 0, 0);
  EXPECT_NEAR(std::fabs(lock.line1.direction.x), 1, kNear);
  EXPECT_NEAR(lock.line1.direction.y, 0, kNear);
  EXPECT_NEAR(std::fabs(lock.line2.direction.y), 1, kNear);
  EXPECT_NEAR(lock.line2.direction.x, 0, kNear);

  // Snapped to one line.
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.5f), nullptr, nullptr));
  EXPECT_EQ(lock.type, kTarnLockInPlane | kTarnLockLine);
  EXPECT_POINT3_NEAR(lock.snapPoint, 0, 0.5f, 0);
  EXPECT_NEAR(std::fabs(lock.line1.direction.y), 1, kNear);
}

TEST_F(SnapGrid, BeyondTheSensitivityTheHitPointStays) {
  CTarnGridLock lock;
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.5f, 0.5f), nullptr, nullptr));
  EXPECT_EQ(lock.type, 0x0001);
  EXPECT_EQ(lock.snapPoint, lock.hitPoint);
  // The sensitivity of the grid reaches its planes.
  grid.GridSensitivity(0.6f);
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.5f, 0.5f), nullptr, nullptr));
  EXPECT_EQ(lock.type, 0x0009);
}

TEST_F(SnapGrid, OnlyTheLockLinesModeSnaps) {
  FirstPlane(grid).Attr(0x0011);  // the pick lands on the plane, unsnapped
  CTarnGridLock lock;
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr));
  EXPECT_EQ(lock.type, kTarnLockInPlane);
  EXPECT_POINT3_NEAR(lock.snapPoint, 0.1f, 0.05f, 0);
}

TEST_F(SnapGrid, HiddenPlanesAreNotHit) {
  grid.Attr(CTarnGrid::kShowAxis);
  CTarnGridLock lock;
  EXPECT_FALSE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr));
  EXPECT_EQ(lock.type, 0);
}

TEST_F(SnapGrid, RaysParallelToThePlanesOrPointingAwayMissIt) {
  const CLine3f rays[] = {
      CLine3f(CPoint3f(0, 0, 1), CUnitV3f(1, 0, 0)),       // parallel above
      CLine3f(CPoint3f(0, 0, -1), CUnitV3f(0, 1, 0)),      // parallel below
      CLine3f(CPoint3f(0.1f, 0, -5), CUnitV3f(0, 0, -1)),  // the plane lies behind
      CLine3f(CPoint3f(0.1f, 0, 5), CUnitV3f(0, 0, 1)),    // the plane lies behind
  };
  for (const CLine3f& ray : rays) {
    CTarnGridLock lock;
    EXPECT_FALSE(grid.Hit(lock, ray, nullptr, nullptr));
    EXPECT_EQ(lock.type, 0);
  }
  // A ray that starts on the plane still hits it (t = 0).
  CTarnGridLock lock;
  EXPECT_TRUE(grid.Hit(lock, CLine3f(CPoint3f(0.1f, 0.05f, 0), CUnitV3f(0, 0, -1)), nullptr, nullptr));
  EXPECT_EQ(lock.rayParam, 0.0f);
}

TEST_F(SnapGrid, TheRayLimit) {
  CTarnGridLock lock;
  const float beyond = 10.5f;
  EXPECT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), &beyond, nullptr));
  const float exactly = 10.0f;
  EXPECT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), &exactly, nullptr));
  const float short_ = 9.5f;
  EXPECT_FALSE(grid.Hit(lock, DownThrough(0.1f, 0.05f), &short_, nullptr));
  EXPECT_EQ(lock.type, 0);
}

TEST_F(SnapGrid, TheNearestPlaneWins) {
  // A plane raised to z = 2 that only takes the pick, added after the xy plane.
  auto* raised = new CTarnGridPlane;
  CXfm4x4f up;
  up.Translate(0, 0, 2);
  raised->Xfm(up);
  raised->Attr(CTarnGridPlane::kActive | CTarnGridPlane::kLockPlane);
  grid.GridPlaneAdd(raised);
  CTarnGridLock lock;
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr));
  EXPECT_FLOAT_EQ(lock.rayParam, 8.0f);
  EXPECT_POINT3_NEAR(lock.hitPoint, 0.1f, 0.05f, 2);
  EXPECT_EQ(lock.snapPoint, lock.hitPoint);
  // The xy plane's crossing does not survive the nearer plane.
  EXPECT_EQ(lock.type, kTarnLockInPlane);
  EXPECT_NEAR(lock.plane.d, -2, kNear);

  // With a limit short of the raised plane nothing is hit; between the two,
  // the raised plane alone.
  const float limit = 9.0f;
  ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), &limit, nullptr));
  EXPECT_FLOAT_EQ(lock.rayParam, 8.0f);

  // Seen from below, the xy plane is nearer and snaps.
  ASSERT_TRUE(grid.Hit(lock, CLine3f(CPoint3f(0.1f, 0.05f, -10), CUnitV3f(0, 0, 1)), nullptr, nullptr));
  EXPECT_FLOAT_EQ(lock.rayParam, 10.0f);
  EXPECT_EQ(lock.type, 0x0009);
}

TEST(GridHit, OnATieTheHigherResultWins) {
  // Two coincident planes: one that only takes the pick, one that snaps.
  for (bool snappingFirst : {false, true}) {
    CTarnGrid grid;
    grid.GridPlaneClear();
    auto* taking = new CTarnGridPlane;
    taking->Attr(0x0011);
    AddFamilies(*taking, {0, 90});
    auto* snapping = new CTarnGridPlane;
    snapping->Attr(0x0021);
    AddFamilies(*snapping, {0, 90});
    grid.GridPlaneAdd(snappingFirst ? snapping : taking);
    grid.GridPlaneAdd(snappingFirst ? taking : snapping);
    CTarnGridLock lock;
    ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr));
    EXPECT_EQ(lock.type, 0x0009) << snappingFirst;
    EXPECT_POINT3_NEAR(lock.snapPoint, 0, 0, 0);
  }
}

TEST(GridHit, ATurnedPlaneWorksInItsOwnCoordinates) {
  // The default grid's xz plane, turned 90 degrees about x: its (x, y, 0)
  // lies at world (x, 0, -y) and its normal is the world's y axis.
  CTarnGrid grid;
  FirstPlane(grid).Attr(0);
  void* pos = nullptr;
  grid.GridPlaneNext(pos)->TarnRelease();
  CTarnGridPlane* xz = grid.GridPlaneNext(pos);
  xz->TarnRelease();
  xz->Attr(0x0021);
  CTarnGridLock lock;
  ASSERT_TRUE(grid.Hit(lock, CLine3f(CPoint3f(0.1f, 10, -0.05f), CUnitV3f(0, -1, 0)), nullptr, nullptr));
  EXPECT_EQ(lock.type, 0x0009);
  EXPECT_FLOAT_EQ(lock.rayParam, 10.0f);
  EXPECT_POINT3_NEAR(lock.hitPoint, 0.1f, 0, -0.05f);
  EXPECT_POINT3_NEAR(lock.snapPoint, 0, 0, 0);
  EXPECT_NEAR(lock.plane.a, 0, kNear);
  EXPECT_NEAR(std::fabs(lock.plane.b), 1, kNear);
  EXPECT_NEAR(lock.plane.c, 0, kNear);
  EXPECT_NEAR(lock.plane.d, 0, kNear);
  // The nearest line, the plane's y = 0, runs along the world's x axis; the
  // other, the plane's x = 0, along the world's z axis.
  EXPECT_NEAR(std::fabs(lock.line1.direction.x), 1, kNear);
  EXPECT_NEAR(std::fabs(lock.line2.direction.z), 1, kNear);
}

TEST_F(SnapGrid, AReferencePointChangesNothing) {
  CTarnGridLock plain;
  grid.Hit(plain, DownThrough(0.1f, 0.05f), nullptr, nullptr);
  for (const CPoint3f& ref : {CPoint3f(3, 3, 0), CPoint3f(3, 3, 1)}) {
    CTarnGridLock lock;
    ASSERT_TRUE(grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, &ref));
    EXPECT_EQ(lock.type, plain.type);
    EXPECT_EQ(lock.snapPoint, plain.snapPoint);
  }
}

TEST(GridHit, ASingularPlaneIsACallerError) {
  CTarnGrid grid;
  CTarnGridPlane& plane = FirstPlane(grid);
  plane.Attr(0x0021);
  CXfm4x4f flat;
  flat.Scale(1, 1, 0);
  plane.Xfm(flat);
  plat::AssertCapture cap;
  CTarnGridLock lock;
  grid.Hit(lock, DownThrough(0.1f, 0.05f), nullptr, nullptr);
  ASSERT_GE(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "grid");
}

}  // namespace
