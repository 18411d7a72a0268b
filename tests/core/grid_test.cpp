// Grids, grid planes and grid lines: the default grid, the setters and their
// bound bits, the owned lists with their references, copies, the archive
// bodies with their lists, the fallback records of application subclasses,
// and damaged records.
#include "tarn/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "archive_bytes.h"

namespace {

using tarn_test::Bytes;
using tarn_test::Reading;
using tarn_test::Record;

// The text form stands in for an equality operator: tests compare two objects by comparing their
// dumps. %g prints six significant digits, so values that differ only beyond those look the same
// here.
std::string Dump(const CTarnGridLine& l) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "line %x %u %g %g", l.Attr(), l.MinorIncs(), static_cast<double>(l.MajorSpacing()),
                static_cast<double>(l.Angle().Get(CAngle::degrees)));
  return buf;
}

// Covers attributes, both bound corners, the snapping values, the matrix and then each line,
// indented under its plane. A difference anywhere in this nested text makes two planes unequal,
// including a different number or order of lines.
std::string Dump(const CTarnGridPlane& p) {
  char buf[256];
  const CPoint2f* b = p.MinMax();
  std::snprintf(buf, sizeof buf, "plane %x [%g %g %g %g] %g %g %g xfm", p.Attr(), static_cast<double>(b[0].x),
                static_cast<double>(b[0].y), static_cast<double>(b[1].x), static_cast<double>(b[1].y),
                static_cast<double>(p.AngleStops().Get(CAngle::degrees)),
                static_cast<double>(p.AngleSensitivity().Get(CAngle::degrees)),
                static_cast<double>(p.GridSensitivity()));
  std::string s = buf;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) s += " " + std::to_string(p.Xfm()[r][c]);
  }
  // The null check inside the loop handles an empty list, where the first call returns null. The
  // loop condition ends the walk after the last line, because a null position passed in again
  // would start over at the first.
  void* pos = nullptr;
  do {
    const CTarnGridLine* l = p.GridLineNext(pos);
    if (!l) break;
    s += "\n  " + Dump(*l);
    // GridLineNext took a reference for the caller; without this release every dump would leave
    // the line's count one higher.
    l->TarnRelease();
  } while (pos);
  return s;
}

// Edit flags and the resolve ID are not part of the text, so tests that care about them check them
// separately. A missing name prints as "unnamed".
std::string Dump(const CTarnGrid& g) {
  std::string s = (g.Name() ? plat::WideToUtf8(g.Name()) : "unnamed") + " attr " + std::to_string(g.Attr());
  void* pos = nullptr;
  do {
    const CTarnGridPlane* p = g.GridPlaneNext(pos);
    if (!p) break;
    s += "\n" + Dump(*p);
    p->TarnRelease();
  } while (pos);
  return s;
}

// The planes of a grid in order (borrowed, no reference kept). A null
// position starts the iteration; it ends when the position comes back null.
std::vector<CTarnGridPlane*> Planes(CTarnGrid& g) {
  std::vector<CTarnGridPlane*> planes;
  void* pos = nullptr;
  do {
    CTarnGridPlane* p = g.GridPlaneNext(pos);
    if (!p) break;
    // Releasing before storing is fine because the grid owns the plane and a count of zero does
    // not delete it. The collected pointers stay usable until the grid drops its planes.
    p->TarnRelease();
    planes.push_back(p);
  } while (pos);
  return planes;
}

// Same walk as Planes, one level down: the pointers are borrowed from the plane and must not be
// used after its lines are cleared or replaced.
std::vector<CTarnGridLine*> Lines(CTarnGridPlane& plane) {
  std::vector<CTarnGridLine*> lines;
  void* pos = nullptr;
  do {
    CTarnGridLine* l = plane.GridLineNext(pos);
    if (!l) break;
    l->TarnRelease();
    lines.push_back(l);
  } while (pos);
  return lines;
}

bool SameXfm(const CXfm4x4f& a, const CXfm4x4f& b) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // A rotation by 90 degrees in float leaves tiny residues, around 4e-8, where the exact
      // matrix has zeros, so the elements are compared with a tolerance.
      if (std::fabs(a[r][c] - b[r][c]) > 1e-6f) return false;
    }
  }
  return true;
}

TEST(Grid, DefaultGridHasThreePlanes) {
  CTarnGrid grid;
  EXPECT_EQ(grid.Attr(), 3u);
  const auto planes = Planes(grid);
  // A fatal check, since the indexing below needs all three planes.
  ASSERT_EQ(planes.size(), 3u);
  EXPECT_EQ(planes[0]->Attr(), CTarnGridPlane::kActive);
  EXPECT_EQ(planes[1]->Attr(), 0);
  EXPECT_EQ(planes[2]->Attr(), 0);
  EXPECT_TRUE(SameXfm(planes[0]->Xfm(), CXfm4x4f()));
  CXfm4x4f xz;
  // Turning the xy plane by 90 degrees about axis 0 keeps x and carries y onto z, which gives the
  // xz plane. The yz plane comes from the same idea about axis 1.
  xz.Rotate(0, CAngle(CAngle::degrees, 90.0f));
  EXPECT_TRUE(SameXfm(planes[1]->Xfm(), xz));
  CXfm4x4f yz;
  yz.Rotate(1, CAngle(CAngle::degrees, -90.0f));
  EXPECT_TRUE(SameXfm(planes[2]->Xfm(), yz));
  for (CTarnGridPlane* plane : planes) {
    EXPECT_EQ(plane->GridSensitivity(), 0.2f);
    EXPECT_EQ(plane->AngleStops(), CAngle(CAngle::degrees, 15.0f));
    EXPECT_EQ(plane->AngleSensitivity(), CAngle(CAngle::degrees, 5.0f));
    // Infinite corners mean an unbounded plane, which agrees with the attributes above having no
    // bound bits set.
    EXPECT_EQ(plane->MinMax()[0], CPoint2f(-INFINITY, -INFINITY));
    EXPECT_EQ(plane->MinMax()[1], CPoint2f(INFINITY, INFINITY));
    const auto lines = Lines(*plane);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Angle(), CAngle());
    EXPECT_EQ(lines[1]->Angle(), CAngle(CAngle::degrees, 90.0f));
    for (CTarnGridLine* line : lines) {
      EXPECT_EQ(line->Attr(), 0);
      EXPECT_EQ(line->MinorIncs(), 5);
      EXPECT_EQ(line->MajorSpacing(), 1.0f);
    }
  }
  // The copies own lines of their own.
  EXPECT_NE(Lines(*planes[0])[0], Lines(*planes[1])[0]);
}

// Each bound setter also keeps its bit in Attr. The expected values give the layout: MinX 0x1000,
// MaxX 0x2000, MinY 0x4000, MaxY 0x8000, with 0x0001 for the active state a new plane starts in.
TEST(GridPlane, BoundsAndTheirBits) {
  CTarnGridPlane plane;
  plane.MinY(0.0f);
  EXPECT_EQ(plane.Attr(), CTarnGridPlane::kActive | CTarnGridPlane::kMinYBounded);
  plane.MaxX(4.0f);
  plane.MinX(-4.0f);
  plane.MaxY(2.0f);
  EXPECT_EQ(plane.Attr(), 0xF001);
  EXPECT_EQ(plane.MinMax()[0], CPoint2f(-4, 0));
  EXPECT_EQ(plane.MinMax()[1], CPoint2f(4, 2));
  plane.MaxY(INFINITY);  // an infinite bound is no bound
  EXPECT_EQ(plane.Attr(), 0x7001);
  plane.MinX(-INFINITY);
  EXPECT_EQ(plane.Attr(), 0x6001);

  // Attr resets every bound whose bit it clears.
  plane.Attr(0x2001);
  // 0x2001 keeps only the MaxX bit, so the 0 in MinY goes back to minus infinity while the 4 in
  // MaxX survives.
  EXPECT_EQ(plane.MinMax()[0], CPoint2f(-INFINITY, -INFINITY));
  EXPECT_EQ(plane.MinMax()[1], CPoint2f(4, INFINITY));
  plane.Attr(0x0001);
  EXPECT_EQ(plane.MinMax()[1], CPoint2f(INFINITY, INFINITY));

  // Crossing bounds are a caller error and are stored anyway.
  plat::AssertCapture cap;
  plane.MaxX(1.0f);
  plane.MinX(2.0f);
  // Only the second call is reported: MaxX(1) is valid against a minimum of minus infinity, while
  // MinX(2) then lies above the maximum of 1.
  EXPECT_EQ(cap.Count(), 1u);
  EXPECT_EQ(cap.Reports()[0].file, "grid_plane");
  EXPECT_EQ(plane.MinMax()[0].x, 2.0f);
}

// Unlike crossing plane bounds, a bad spacing is both reported and refused, so the last good
// value, 2.5, stays.
TEST(GridLine, SpacingMustBePositive) {
  CTarnGridLine line;
  line.MajorSpacing(2.5f);
  EXPECT_EQ(line.MajorSpacing(), 2.5f);
  plat::AssertCapture cap;
  line.MajorSpacing(0.0f);
  line.MajorSpacing(-1.0f);
  EXPECT_EQ(cap.Count(), 2u);
  EXPECT_EQ(cap.Reports()[0].file, "grid_line");
  EXPECT_EQ(line.MajorSpacing(), 2.5f);
}

TEST(Grid, ListsHandOutReferencesAndOwnTheirMembers) {
  CTarnGridPlane plane;
  void* pos = nullptr;
  EXPECT_EQ(plane.GridLineNext(pos), nullptr);  // empty
  EXPECT_EQ(pos, nullptr);
  auto* a = new CTarnGridLine;
  auto* b = new CTarnGridLine;
  plane.GridLineAdd(a);
  plane.GridLineAdd(b);
  EXPECT_EQ(a->TarnRefCt(), 0);  // adding takes no reference
  const CTarnGridPlane& view = plane;
  // The reference is taken even through a const plane, so read-only callers owe a release as well.
  const CTarnGridLine* first = view.GridLineNext(pos);
  EXPECT_EQ(first, a);
  EXPECT_NE(pos, nullptr);
  EXPECT_EQ(a->TarnRefCt(), 1);
  const CTarnGridLine* second = view.GridLineNext(pos);
  EXPECT_EQ(second, b);
  EXPECT_EQ(pos, nullptr);               // after the last
  EXPECT_EQ(view.GridLineNext(pos), a);  // a null position starts again
  // The line a was handed out twice, by the first call and by the restart, and b once; the three
  // releases match those three calls.
  a->TarnRelease();
  a->TarnRelease();
  b->TarnRelease();
  EXPECT_EQ(plane.GridLineCount(), 2);

  plat::AssertCapture cap;
  // A null line is reported and leaves the list unchanged.
  plane.GridLineAdd(nullptr);
  EXPECT_EQ(cap.Count(), 1u);
  EXPECT_EQ(plane.GridLineCount(), 2);
  // After this, a and b point to deleted objects and must not be used again.
  plane.GridLineClear();  // deletes them (the sanitizer build sees a leak otherwise)
  EXPECT_EQ(plane.GridLineCount(), 0);

  CTarnGrid grid;
  grid.GridPlaneClear();
  EXPECT_EQ(grid.GridPlaneCount(), 0);
  auto* p = new CTarnGridPlane;
  grid.GridPlaneAdd(p);
  // The restart above left pos pointing into the plane's list, which has since been cleared. It
  // has to be null before it can start a walk over another list.
  pos = nullptr;
  EXPECT_EQ(grid.GridPlaneNext(pos), p);
  EXPECT_EQ(p->TarnRefCt(), 1);
  // Gives back only the caller's reference; the grid still owns p.
  p->TarnRelease();
}

// The grid's setters forward to its planes, so the values are read back from the planes
// themselves.
TEST(Grid, SettersOfTheGridReachEveryPlane) {
  CTarnGrid grid;
  grid.GridSensitivity(0.05f);
  grid.AngleStops(CAngle(CAngle::degrees, 45.0f));
  grid.AngleSensitivity(CAngle(CAngle::degrees, 2.0f));
  for (CTarnGridPlane* p : Planes(grid)) {
    EXPECT_EQ(p->GridSensitivity(), 0.05f);
    EXPECT_EQ(p->AngleStops(), CAngle(CAngle::degrees, 45.0f));
    EXPECT_EQ(p->AngleSensitivity(), CAngle(CAngle::degrees, 2.0f));
  }
}

// A grid with every value away from its default.
void MakeDistinct(CTarnGrid& grid) {
  grid.Name(L"site grid");
  grid.EditFlags(0x0002);
  grid.Attr(0x1);
  // Needs a freshly built grid: the code below indexes three planes and two lines in the first of
  // them.
  auto planes = Planes(grid);
  // Attr must come before the bounds. 0x0033 has no bound bits, so setting it later would reset
  // both bounds; in this order MinX adds 0x1000 and MaxY adds 0x8000, ending at 0x9033.
  planes[0]->Attr(0x0033);
  planes[0]->MinX(-10.0f);
  planes[0]->MaxY(20.0f);
  CXfm4x4f xfm;
  xfm.Translate(1, 2, 3);
  planes[1]->Xfm(xfm);
  planes[1]->GridSensitivity(0.5f);
  planes[2]->AngleStops(CAngle(CAngle::degrees, 30.0f));
  auto lines = Lines(*planes[0]);
  lines[0]->MajorSpacing(0.25f);
  lines[0]->MinorIncs(4);
  lines[1]->Attr(2);
  lines[1]->Angle(CAngle(CAngle::degrees, 60.0f));
  auto* extra = new CTarnGridLine;
  extra->Angle(CAngle(CAngle::degrees, 45.0f));
  // Ownership passes to the plane, which now has three lines while the other two planes have two,
  // so lists that were swapped or cut short show up in a dump.
  planes[2]->GridLineAdd(extra);
}

TEST(Grid, CopiesAreDeep) {
  CTarnGrid src;
  MakeDistinct(src);
  // A nonzero ID lets the check below tell "not copied" from "copied as zero".
  src.ResolveID(99);
  CTarnGrid copy;
  copy = src;
  EXPECT_EQ(Dump(copy), Dump(src));
  EXPECT_EQ(copy.EditFlags(), 0x0002);
  EXPECT_EQ(copy.ResolveID(), 0u);  // not copied
  // Equal dumps alone would also pass if both grids shared their members; different addresses at
  // both levels show that planes and lines were duplicated.
  EXPECT_NE(Planes(copy)[0], Planes(src)[0]);
  EXPECT_NE(Lines(*Planes(copy)[0])[0], Lines(*Planes(src)[0])[0]);

  // Clone returns a new object that the caller must delete, here through the base class pointer.
  std::unique_ptr<CTarnObj> clone(src.Clone());
  EXPECT_EQ(Dump(static_cast<CTarnGrid&>(*clone)), Dump(src));

  // A plane copy replaces the lines and every value.
  CTarnGridPlane plane;
  // Three lines against the source's two: a copy that appended or left old lines behind would give
  // a different dump.
  plane.GridLineAdd(new CTarnGridLine);
  plane.GridLineAdd(new CTarnGridLine);
  plane.GridLineAdd(new CTarnGridLine);
  plane = *Planes(src)[0];
  EXPECT_EQ(Dump(plane), Dump(*Planes(src)[0]));
  std::unique_ptr<CTarnObj> planeClone(plane.Clone());
  EXPECT_EQ(Dump(static_cast<CTarnGridPlane&>(*planeClone)), Dump(plane));

  CTarnGridLine line;
  line = *Lines(*Planes(src)[0])[1];
  EXPECT_EQ(Dump(line), Dump(*Lines(*Planes(src)[0])[1]));

  // Assignment to itself keeps everything.
  const std::string before = Dump(src);
  // The reference makes the self-assignment less obvious to compilers that warn about a plain src
  // = src.
  CTarnGrid& alias = src;
  src = alias;
  // Both sides are the same plane, since Planes returns the grid's own members. An assignment that
  // cleared its lines before copying would lose its source here.
  CTarnGridPlane& p0 = *Planes(src)[0];
  p0 = *Planes(src)[0];
  EXPECT_EQ(Dump(src), before);
}

TEST(Grid, ArchiveRoundTripIsBitForBit) {
  CTarnGrid grid;
  MakeDistinct(grid);
  const Bytes bytes = Record(grid);
  Reading r(bytes);
  std::unique_ptr<CTarnGrid> read(CTarnGrid::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  // The reader must stop exactly at the end of the record, or whatever follows it in an archive
  // would be misread.
  EXPECT_EQ(r.ar.Tell(), bytes.size());
  EXPECT_EQ(Dump(*read), Dump(grid));
  // The new grid has its own identity; the one stored in the record goes into ResolveID, so that
  // references to the written grid can be matched to this one.
  EXPECT_EQ(read->ResolveID(), grid.Identity());
  EXPECT_EQ(read->EditFlags(), 0);  // not stored
  Bytes again = Record(*read);
  ASSERT_EQ(again.size(), bytes.size());
  // The identity is the one field expected to differ between the two records, so its four bytes
  // are copied across before comparing. The offset depends on the name: "site grid" has 9
  // characters, giving 20 + 12 + 2 + 2 + 12 * 10 + 2 = 158.
  const std::size_t identityAt = 20 + 12 + 2 + 2 + 12 * (std::wcslen(grid.Name()) + 1) + 2;
  std::memcpy(&again[identityAt], &bytes[identityAt], 4);
  EXPECT_EQ(again, bytes);

  // Planes and lines on their own.
  CTarnGridPlane& plane = *Planes(grid)[0];
  const Bytes planeBytes = Record(plane);
  EXPECT_TRUE(tarn_test::SameGuid(planeBytes.data(), CLSID_TarnGridPlane));
  // Offset 24 lies four bytes into the record header, which follows the 20 byte header that starts
  // with the class ID.
  EXPECT_EQ(tarn_test::DwordAt(planeBytes, 24), 0x80000405u);
  Reading rp(planeBytes);
  std::unique_ptr<CTarnGridPlane> readPlane(CTarnGridPlane::TReadObj(rp.ar));
  ASSERT_NE(readPlane, nullptr);
  // No bytes need patching here, unlike for the grid: a plane read back writes the identical
  // record.
  EXPECT_EQ(Record(*readPlane), planeBytes);

  CTarnGridLine& line = *Lines(plane)[1];
  const Bytes lineBytes = Record(line);
  // Header, record header, four entries (2+2, 2+2, 2+4, 2+4) and the terminator.
  EXPECT_EQ(lineBytes.size(), 20u + 12u + 20u + 2u);
  EXPECT_EQ(tarn_test::DwordAt(lineBytes, 24), 0x80000404u);
  Reading rl(lineBytes);
  std::unique_ptr<CTarnGridLine> readLine(CTarnGridLine::TReadObj(rl.ar));
  ASSERT_NE(readLine, nullptr);
  EXPECT_EQ(Record(*readLine), lineBytes);
}

TEST(Grid, ReadingReplacesTheListsAndTakesValuesAsStored) {
  CTarnGridPlane stored;
  stored.MinX(-1.0f);
  stored.GridLineAdd(new CTarnGridLine);
  // ToArchive writes the body without the 20 byte header in front, so the offsets below start from
  // the 12 byte record header alone.
  Bytes body = tarn_test::Write([&](CArchive& ar) { stored.ToArchive(ar); });
  CTarnGridPlane target;
  target.GridLineAdd(new CTarnGridLine);
  target.GridLineAdd(new CTarnGridLine);
  target.GridLineAdd(new CTarnGridLine);
  Reading r(body);
  target.FromArchive(r.ar);
  EXPECT_EQ(Dump(target), Dump(stored));
  EXPECT_EQ(target.GridLineCount(), 1);

  // A stored Attr is taken without the setter's bound reset: with the bound
  // bit cleared in the record, the stored bound stays.
  const WORD attr = 0x0001;
  // Skips the 12 byte header and the 2 byte tag. The stored value was 0x1001, active with MinX
  // bounded, and becomes 0x0001.
  std::memcpy(&body[12 + 2], &attr, 2);  // the first entry, 0x0201
  CTarnGridPlane direct;
  Reading r2(body);
  direct.FromArchive(r2.ar);
  EXPECT_EQ(direct.Attr(), 0x0001);
  // The Attr setter would have put minus infinity here for the same value.
  EXPECT_EQ(direct.MinMax()[0].x, -1.0f);

  CTarnGrid grid;
  // An empty list must be stored as such: reading it into a default grid has to remove the three
  // planes that grid was built with.
  grid.GridPlaneClear();
  const Bytes gridBody = tarn_test::Write([&](CArchive& ar) { grid.ToArchive(ar); });
  CTarnGrid full;
  Reading rg(gridBody);
  full.FromArchive(rg.ar);
  EXPECT_EQ(full.GridPlaneCount(), 0);
}

TEST(GridLine, StoredSpacingThatIsNotPositiveIsNotTaken) {
  // A line record written by hand with spacing 0.
  Bytes body = tarn_test::Write([](CArchive& ar) { CTarnGridLine().ToArchive(ar); });
  const float zero = 0.0f;
  // Entries: 0x0201 (2 bytes), 0x0202 (2 bytes), then 0x0803 and the spacing.
  std::memcpy(&body[12 + 4 + 4 + 2], &zero, 4);
  CTarnGridLine line;
  // 3 differs from the default of 1, so the final check shows that the reader kept the target's
  // own value and did not fall back to the default.
  line.MajorSpacing(3.0f);
  Reading r(body);
  line.FromArchive(r.ar);
  EXPECT_EQ(line.MajorSpacing(), 3.0f);
}

// Overriding Guid puts the application's ID at the front of the record, and overriding Clone keeps
// the derived type in copies.
class AppLine : public CTarnGridLine {
 public:
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
  CTarnObj* Clone() const override {
    auto* copy = new AppLine;
    *copy = *this;
    return copy;
  }
};

// Shares its ID with the application's line and grid, so the ID alone cannot tell a reader which
// of the three a record holds.
class AppPlane : public CTarnGridPlane {
 public:
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
  CTarnObj* Clone() const override {
    auto* copy = new AppPlane;
    *copy = *this;
    return copy;
  }
};

class AppGrid : public CTarnGrid {
 public:
  const GUID& Guid() const override { return tarn_test::kAppGuid; }
  CTarnObj* Clone() const override {
    auto* copy = new AppGrid;
    *copy = *this;
    return copy;
  }
};

TEST(Grid, ApplicationSubclassesAreReadAsTheirFallbacks) {
  // A grid of the application holding a plane of the application, which
  // holds a line of the application.
  AppGrid grid;
  MakeDistinct(grid);
  auto* appPlane = new AppPlane;
  // The cast selects the base class assignment, because AppPlane's implicit assignment operator
  // hides it and accepts only another AppPlane.
  static_cast<CTarnGridPlane&>(*appPlane) = *Planes(grid)[0];
  appPlane->GridSensitivity(0.125f);
  auto* appLine = new AppLine;
  appLine->MajorSpacing(7.0f);
  appLine->Angle(CAngle(CAngle::degrees, 10.0f));
  // The grid will own the plane and the plane owns the line, so both raw pointers stay valid for
  // the separate records written at the end of the test.
  appPlane->GridLineAdd(appLine);
  grid.GridPlaneAdd(appPlane);
  // Taken after the application plane is added, so it covers all four planes and the extra line.
  const std::string expected = Dump(grid);

  const Bytes bytes = Record(grid);
  EXPECT_TRUE(tarn_test::SameGuid(bytes.data(), tarn_test::kAppGuid));
  Reading r(bytes);
  std::unique_ptr<CTarnGrid> read(CTarnGrid::TReadObj(r.ar));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(r.ar.Tell(), bytes.size());
  EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CTarnGrid));
  EXPECT_EQ(read->ResolveID(), grid.Identity());  // references resolve to the grid itself
  EXPECT_EQ(Dump(*read), expected);
  // Every member is of the library's classes now.
  for (CTarnGridPlane* p : Planes(*read)) {
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTarnGridPlane));
    for (CTarnGridLine* l : Lines(*p)) EXPECT_EQ(l->GetRuntimeClass(), RUNTIME_CLASS(CTarnGridLine));
  }

  // A line and a plane of the application on their own.
  const Bytes lineBytes = Record(*appLine);
  Reading rl(lineBytes);
  std::unique_ptr<CTarnGridLine> line(CTarnGridLine::TReadObj(rl.ar));
  ASSERT_NE(line, nullptr);
  // The fallback keeps the base class values, so the dumps match although the record carries the
  // application's ID.
  EXPECT_EQ(Dump(*line), Dump(*appLine));
  EXPECT_EQ(rl.ar.Tell(), lineBytes.size());
  const Bytes planeBytes = Record(*appPlane);
  Reading rp(planeBytes);
  std::unique_ptr<CTarnGridPlane> plane(CTarnGridPlane::TReadObj(rp.ar));
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(Dump(*plane), Dump(*appPlane));
}

TEST(Grid, DamagedBodyLeavesTheGridAsItWas) {
  CTarnGrid written;
  MakeDistinct(written);
  const Bytes body = tarn_test::Write([&](CArchive& ar) { written.ToArchive(ar); });
  // The cuts range from shortly after the header to just two bytes short of the end, so the
  // failure comes at different depths. The braces give 40 the same type as the other lengths,
  // which the list needs.
  for (std::size_t keep : {std::size_t{40}, body.size() / 3, body.size() / 2, body.size() - 2}) {
    Bytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(keep));
    CTarnGrid target;
    target.Name(L"kept");
    const std::string before = Dump(target);
    Reading r(cut);
    EXPECT_ANY_THROW(target.FromArchive(r.ar)) << keep;
    // Reading is all or nothing: even when most of the body could be read, the target keeps its
    // name and its default planes.
    EXPECT_EQ(Dump(target), before) << keep;
    // The archive is moved back to where the body began, not left at the point of failure.
    EXPECT_EQ(r.ar.Tell(), 0u);
  }
}

TEST(Grid, WrongDirectionIsACallerError) {
  plat::AssertCapture cap;
  CMemFile file;
  // The file is declared before the archive and so outlives it, which matters because the archive
  // still refers to the file when it closes.
  CArchive load(&file, CArchive::load);
  const CTarnGrid grid;
  EXPECT_THROW(grid.ToArchive(load), CArchiveException);
  EXPECT_THROW(CTarnGridPlane().ToArchive(load), CArchiveException);
  EXPECT_THROW(CTarnGridLine().ToArchive(load), CArchiveException);
  // Each refused call both reports and throws. The fatal check protects the indexing below, and
  // the reports are in the order of the calls.
  ASSERT_EQ(cap.Count(), 3u);
  EXPECT_EQ(cap.Reports()[0].file, "grid");
  EXPECT_EQ(cap.Reports()[1].file, "grid_plane");
  EXPECT_EQ(cap.Reports()[2].file, "grid_line");
}

}  // namespace
