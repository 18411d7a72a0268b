// CTarnGridLine: a family of parallel grid lines, its snapping hit, its
// archive body and its object record with the fallback.
#include <cmath>
#include <numbers>

#include "scene_io.h"
#include "tarn/grid.h"
#include "tarn/save_tbl.h"

// Describes a set of parallel lines by an angle, a major spacing and a number of minor steps, and
// finds the line nearest to a point. CTarnGridPlane::Hit calls Hit for each of its families and
// compares the results. The archive functions store the four fields as a numbered table, and the
// object functions wrap that body in a record that a derived class follows with a plain library
// copy.
IMPLEMENT_SERIAL(CTarnGridLine, CTarnObj, 1)

namespace {

const COleObjectFactory g_factory(CLSID_TarnGridLine, RUNTIME_CLASS(CTarnGridLine), FALSE, CTarnGridLine::kProgId);

const GUID* const kLibraryGuids[] = {&CLSID_TarnGridLine};
const CTarnFamily::LibraryClass kLibraryClasses[] = {{&CLSID_TarnGridLine, tarn::CreateLibraryObject<CTarnGridLine>}};
const CTarnFamily kFamily = {RUNTIME_CLASS(CTarnGridLine), kLibraryClasses, 1};

}  // namespace

CTarnGridLine::~CTarnGridLine() = default;

CTarnGridLine& CTarnGridLine::operator=(const CTarnGridLine& other) {
  attr_ = other.Attr();
  minorIncs_ = other.MinorIncs();
  majorSpacing_ = other.MajorSpacing();
  angle_ = other.Angle();
  return *this;
}

void CTarnGridLine::MajorSpacing(float spacing) {
  ASSERT(spacing > 0.0f);
  // A spacing that is not positive is ignored in release builds too, because Hit divides by it.
  if (spacing > 0.0f) majorSpacing_ = spacing;
}

BOOL CTarnGridLine::Hit(CTarnGplaneLock& lock, const CPoint2f& p, WORD flags) const {
  lock.type = kTarnLockNone;
  const WORD kind = Attr() & kKindMask;
  if (kind == 1 || kind == 2) return FALSE;
  ASSERT(kind == kParallel);
  if (kind != kParallel) return FALSE;

  const double theta = static_cast<double>(Angle().Get(CAngle::degrees)) * std::numbers::pi / 180.0;
  // (nx, ny) is the unit normal of the lines, so d below is the signed distance of p from the
  // family's line through the origin.
  const double nx = std::cos(theta);
  const double ny = -std::sin(theta);
  const double s = MajorSpacing();
  // No minor steps at all means that the minor lines are the major ones.
  const double m = MinorIncs() > 0 ? MinorIncs() : 1;
  const bool minor = (flags & CTarnGridPlane::kMinorLines) != 0;

  const double d = p.x * nx + p.y * ny;
  const double u = minor ? d * m / s : d / s;
  double f = u - std::floor(u);
  // Brings the fraction from [0, 1) to (-0.5, 0.5], so that the nearer line is taken on either
  // side. Example at angle 0 with spacing 10, 5 minor steps and p.x = 13.5: u = 6.75, f = 0.75
  // becomes -0.25, e = -0.5, and the point snaps to x = 14.
  if (f > 0.5) f -= 1.0;
  const double e = minor ? f * (s / m) : f * s;

  lock.type = kTarnLockLine;
  lock.point = CPoint2f(static_cast<float>(p.x - e * nx), static_cast<float>(p.y - e * ny));
  const float a = static_cast<float>(nx);
  const float b = static_cast<float>(ny);
  // The line is a*x + b*y + c = 0 with c chosen so that it passes through the snapped point; in
  // the example, (1, 0, -14).
  lock.line1 = CPlane2f(a, b, -(a * lock.point.x + b * lock.point.y));
  return TRUE;
}

void CTarnGridLine::ToArchive(CArchive& ar) const {
  TARN_REQUIRE_STORING(ar);
  WORD attr = attr_;
  WORD incs = minorIncs_;
  float spacing = majorSpacing_;
  CAngle angle = angle_;
  CSaveTable::Entry entries[] = {{SaveCode(kKindWord, 1), &attr},
                                 {SaveCode(kKindWord, 2), &incs},
                                 {SaveCode(kKindFloat, 3), &spacing},
                                 {SaveCode(kKindAngle, 4), &angle}};
  ar << CSaveTable(kBodyId, 4, entries);
}

void CTarnGridLine::FromArchive(CArchive& ar) {
  TARN_REQUIRE_LOADING(ar);
  // The locals start with the current values and reach the members only after the whole table is
  // read, so an exception while reading leaves the object unchanged. The codes and their order
  // match ToArchive.
  WORD attr = attr_;
  WORD incs = minorIncs_;
  float spacing = majorSpacing_;
  CAngle angle = angle_;
  CSaveTable::Entry entries[] = {{SaveCode(kKindWord, 1), &attr},
                                 {SaveCode(kKindWord, 2), &incs},
                                 {SaveCode(kKindFloat, 3), &spacing},
                                 {SaveCode(kKindAngle, 4), &angle}};
  ar >> CSaveTable(kBodyId, 4, entries);
  attr_ = attr;
  minorIncs_ = incs;
  if (spacing > 0.0f) {
    majorSpacing_ = spacing;
  } else {
    TRACE("grid line: a stored spacing of %g is not taken\n", static_cast<double>(spacing));
  }
  angle_ = angle;
}

CTarnObj* CTarnGridLine::Clone() const {
  auto* copy = plat::Allocate([] { return new CTarnGridLine; });
  *copy = *this;
  return copy;
}

void CTarnGridLine::TWriteObj(CArchive& ar) const {
  CTarnObj::TWriteObj(ar);
  // An object of a derived class with its own GUID goes on to write a second record, a plain
  // CTarnGridLine. That copy has the library GUID, so its own call returns here and the recursion
  // ends.
  if (tarn::IsLibraryGuid(Guid(), kLibraryGuids, 1)) return;
  CTarnGridLine fallback;
  fallback = *this;
  fallback.TWriteObj(ar);
}

CTarnGridLine* CTarnGridLine::TReadObj(CArchive& ar) {
  return static_cast<CTarnGridLine*>(TarnReadObjRecord(ar, kFamily));
}
