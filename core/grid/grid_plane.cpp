// CTarnGridPlane: bounds, the line families, the plane hit with its snapping
// to lines and crossings, the archive body and the object record with the
// fallback.
#include <cmath>

#include "owned_list.h"
#include "tarn/grid.h"
#include "tarn/save_tbl.h"

// Models a grid plane that owns its line families and can be bounded on each side. Hit first tests
// the mode bits and the bounds, then asks the families for their nearest lines and keeps the two
// closest, to snap to a crossing, to one line or just to the plane. Bounds live in both minMax_
// and the attribute bits, and the setters change the two together. Assignment and loading collect
// the new lines in a separate list and move them in last.
IMPLEMENT_SERIAL(CTarnGridPlane, CTarnObj, 1)

namespace {

const COleObjectFactory g_factory(CLSID_TarnGridPlane, RUNTIME_CLASS(CTarnGridPlane), FALSE, CTarnGridPlane::kProgId);

const GUID* const kLibraryGuids[] = {&CLSID_TarnGridPlane};
const CTarnFamily::LibraryClass kLibraryClasses[] = {{&CLSID_TarnGridPlane, tarn::CreateLibraryObject<CTarnGridPlane>}};
const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnGridPlane), kLibraryClasses, 1};

// An open side is stored as an infinity, which SetBound recognises by exact comparison.
constexpr float kUnboundedMin = -HUGE_VALF;
constexpr float kUnboundedMax = HUGE_VALF;

// The plain fields of the body, as the record holds them.
struct PlainFields {
  WORD attr;
  CPoint2f minMax[2];
  CAngle angleStops;
  CAngle angleSensitivity;
  float gridSensitivity;
  CXfm4x4f xfm;
};
static_assert(sizeof(CXfm4x4f) == 64, "a transform entry holds the 16 floats of the matrix");

// A candidate line of the plane hit.
struct Candidate {
  // The other two members mean something only when this is true.
  bool found = false;
  float distance = 0.0f;
  CPlane2f line;
};

}  // namespace

CTarnGridPlane::~CTarnGridPlane() { GridLineClear(); }

CTarnGridPlane& CTarnGridPlane::operator=(const CTarnGridPlane& other) {
  if (this == &other) return *this;
  tarn::OwnedList copies;
  // Cloning can fail, so it is done before any member changes; an exception here leaves the plane
  // as it was.
  tarn::AppendClones<CTarnGridLine>(other.lines_, copies);
  attr_ = other.Attr();
  const CPoint2f* bounds = other.MinMax();
  minMax_[0] = bounds[0];
  minMax_[1] = bounds[1];
  xfm_ = other.Xfm();
  angleStops_ = other.AngleStops();
  angleSensitivity_ = other.AngleSensitivity();
  gridSensitivity_ = other.GridSensitivity();
  copies.MoveInto(lines_);
  return *this;
}

void CTarnGridPlane::Attr(WORD attr) {
  attr_ = attr;
  // Clearing a bound bit also drops the stored limit. Setting the bit does not supply one; that is
  // done by MinX, MaxX, MinY and MaxY.
  if (!(attr & kMinXBounded)) minMax_[0].x = kUnboundedMin;
  if (!(attr & kMinYBounded)) minMax_[0].y = kUnboundedMin;
  if (!(attr & kMaxXBounded)) minMax_[1].x = kUnboundedMax;
  if (!(attr & kMaxYBounded)) minMax_[1].y = kUnboundedMax;
}

// Keeps the bit and the value in step: passing the infinity of that side clears the bit, and any
// other value sets it. MinX(-5) bounds the plane at -5, and MinX(-HUGE_VALF) opens it again.
void CTarnGridPlane::SetBound(float& bound, float v, WORD bit, float unbounded) {
  if (v == unbounded) {
    attr_ &= static_cast<WORD>(~bit);
  } else {
    attr_ |= bit;
  }
  bound = v;
}

void CTarnGridPlane::MinX(float v) {
  // The order of the limits is only asserted, so callers must keep each minimum below its maximum.
  // When moving both, set them in an order that holds at each step.
  ASSERT(v < minMax_[1].x);
  SetBound(minMax_[0].x, v, kMinXBounded, kUnboundedMin);
}

void CTarnGridPlane::MaxX(float v) {
  ASSERT(v > minMax_[0].x);
  SetBound(minMax_[1].x, v, kMaxXBounded, kUnboundedMax);
}

void CTarnGridPlane::MinY(float v) {
  ASSERT(v < minMax_[1].y);
  SetBound(minMax_[0].y, v, kMinYBounded, kUnboundedMin);
}

void CTarnGridPlane::MaxY(float v) {
  ASSERT(v > minMax_[0].y);
  SetBound(minMax_[1].y, v, kMaxYBounded, kUnboundedMax);
}

// ---------------------------------------------------------------------------
// Lines

void CTarnGridPlane::GridLineClear() { tarn::DeleteAllObjects(lines_); }

void CTarnGridPlane::GridLineAdd(CTarnGridLine* line) {
  ASSERT(line != nullptr);
  // The list stores the bare pointer and adds no reference. The plane owns the line from here on,
  // and GridLineClear disposes of it.
  if (line) lines_.AddTail(line);
}

// Start with a null pos; it is null again after the last line. Each line comes with a reference
// that the caller must release.
const CTarnGridLine* CTarnGridPlane::GridLineNext(void*& pos) const {
  return static_cast<const CTarnGridLine*>(tarn::NextWithReference(lines_, pos));
}

CTarnGridLine* CTarnGridPlane::GridLineNext(void*& pos) {
  return static_cast<CTarnGridLine*>(tarn::NextWithReference(lines_, pos));
}

// ---------------------------------------------------------------------------
// Hit

BOOL CTarnGridPlane::Hit(CTarnGplaneLock& lock, const CPoint2f& p, const CPoint2f*) const {
  lock.type = kTarnLockNone;
  const WORD attr = Attr();
  // The plane must be active and have at least one of the lock mode bits; otherwise the lock stays
  // kTarnLockNone.
  if (!(attr & kLockModes) || !(attr & kActive)) return FALSE;
  const CPoint2f* bounds = MinMax();
  // Points exactly on a bound still count as inside.
  if ((attr & kMinXBounded) && p.x < bounds[0].x) return FALSE;
  if ((attr & kMinYBounded) && p.y < bounds[0].y) return FALSE;
  if ((attr & kMaxXBounded) && p.x > bounds[1].x) return FALSE;
  if ((attr & kMaxYBounded) && p.y > bounds[1].y) return FALSE;

  // This is the result if no line is near enough; the line and crossing bits are added to it
  // later.
  lock.type = kTarnLockInPlane;
  lock.point = p;
  const float sensitivity = GridSensitivity();
  Candidate best;
  Candidate second;
  for (POSITION pos = lines_.GetHeadPosition(); pos;) {
    const auto* family = static_cast<const CTarnGridLine*>(lines_.GetNext(pos));
    CTarnGplaneLock tmp;
    // The plane's attributes serve as the flags, so its kMinorLines bit decides whether the family
    // snaps to minor lines.
    if (!family->Hit(tmp, p, attr)) continue;
    const float d = std::fabs(p.Distance(tmp.line1));
    if (d > sensitivity) continue;
    if (second.found && d > second.distance) continue;
    // Keeps the two nearest lines in one pass. With distances 0.3, 0.1 and 0.2, all within the
    // sensitivity, 0.3 is best at first; 0.1 takes its place and pushes it to second; 0.2 then
    // replaces 0.3 as second. On a tie with the best, the later family wins.
    if (best.found && d > best.distance) {
      second = {true, d, tmp.line1};
    } else {
      if (best.found) second = best;
      best = {true, d, tmp.line1};
      lock.point = tmp.point;
    }
  }

  CPoint2f crossing;
  // The sensitivity was tested against the lines, not the crossing, which can therefore lie
  // farther from p: up to about 1.41 times as far for perpendicular lines, and more for lines at a
  // small angle. If the two have no intersection, the nearest line alone is used.
  if (best.found && second.found && crossing.Intersection(best.line, second.line)) {
    lock.type |= kTarnLockCrossing;
    lock.point = crossing;
  } else if (best.found) {
    lock.type |= kTarnLockLine;
  }
  if (best.found) lock.line1 = best.line;
  // Filled in whenever there is a second line, even without a crossing, so lock.type must be
  // checked first.
  if (second.found) lock.line2 = second.line;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Archive body and object record

void CTarnGridPlane::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  PlainFields f{attr_, {minMax_[0], minMax_[1]}, angleStops_, angleSensitivity_, gridSensitivity_, xfm_};
  // Points into f, so f has to outlive the table operation below.
  CSaveArray bounds{2, f.minMax};
  CSaveTable::Entry entries[] = {{SaveCode(kKindWord, 1), &f.attr},
                                 {SaveCode(kKindPairs, 2), &bounds},
                                 {SaveCode(kKindAngle, 3), &f.angleStops},
                                 {SaveCode(kKindAngle, 4), &f.angleSensitivity},
                                 {SaveCode(kKindFloat, 5), &f.gridSensitivity},
                                 {SaveCode(kKindMatrix, 6), &f.xfm},
                                 {SaveCode(kKindGridLineList, 7), const_cast<CObList*>(&lines_)}};
  ar << CSaveTable(kBodyId, 7, entries);
}

void CTarnGridPlane::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  PlainFields f{attr_, {minMax_[0], minMax_[1]}, angleStops_, angleSensitivity_, gridSensitivity_, xfm_};
  CSaveArray bounds{2, f.minMax};
  // Lines are read into a list of their own, so the plane's present lines stay in place until the
  // whole table has been read.
  tarn::OwnedList lines;
  CSaveTable::Entry entries[] = {{SaveCode(kKindWord, 1), &f.attr},
                                 {SaveCode(kKindPairs, 2), &bounds},
                                 {SaveCode(kKindAngle, 3), &f.angleStops},
                                 {SaveCode(kKindAngle, 4), &f.angleSensitivity},
                                 {SaveCode(kKindFloat, 5), &f.gridSensitivity},
                                 {SaveCode(kKindMatrix, 6), &f.xfm},
                                 {SaveCode(kKindGridLineList, 7), &lines.List()}};
  ar >> CSaveTable(kBodyId, 7, entries);
  attr_ = f.attr;
  minMax_[0] = f.minMax[0];
  minMax_[1] = f.minMax[1];
  angleStops_ = f.angleStops;
  angleSensitivity_ = f.angleSensitivity;
  gridSensitivity_ = f.gridSensitivity;
  xfm_ = f.xfm;
  lines.MoveInto(lines_);
}

CTarnObj* CTarnGridPlane::Clone() const {
  // The unique_ptr frees the new plane if the assignment, which clones the lines, throws. After
  // release the caller owns the copy.
  auto copy = plat::Allocate([] { return std::make_unique<CTarnGridPlane>(); });
  *copy = *this;
  return copy.release();
}

void CTarnGridPlane::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  // A plane with a GUID other than the library's is followed by a plain CTarnGridPlane record with
  // the same fields and cloned lines. The copy's own call stops at this test.
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 1)) return;
  CTarnGridPlane fallback;
  fallback = *this;
  fallback.TWriteObj(ar);
}

CTarnGridPlane* CTarnGridPlane::TReadObj(CArchive& ar) {
  return static_cast<CTarnGridPlane*>(TarnReadObjRecord(ar, kFamily));
}
