// Grids: sets of grid planes, each a 2D coordinate system placed in the scene
// by a transform and carrying families of parallel grid lines. The mouse code
// asks a grid where a pick ray meets it and to which grid line, or crossing
// of two lines, the hit snaps; views draw it.
//
// A grid owns its planes and a plane owns its lines. The iterations
// (GridPlaneNext, GridLineNext) hand out each member with one new Tarn
// reference that the caller drops with TarnRelease.
#pragma once

#include "plat/coll.h"
#include "tarn/export.h"
#include "tarn/geometry.h"
#include "tarn/tarn_obj.h"

// The kinds of result of a hit (the type of a lock record); a grid gathers
// them over its planes.
enum TarnLockType : WORD {
  kTarnLockNone = 0,
  kTarnLockInPlane = 0x1,   // the point lies in the plane
  kTarnLockLine = 0x2,      // snapped to one grid line
  kTarnLockAngle = 0x4,     // snapped to an angle line (not produced by the library)
  kTarnLockCrossing = 0x8,  // snapped to the crossing of two grid lines
};

// The result of a line or plane hit, in the plane's 2D coordinates.
struct TARN_API CTarnGplaneLock {
  WORD type = kTarnLockNone;
  CPoint2f point;  // the resulting point
  CPlane2f line1;  // the line the point snapped to (the nearest one)
  CPlane2f line2;  // the second line of a crossing
};

// The result of a grid hit, in world coordinates.
struct TARN_API CTarnGridLock {
  WORD type = kTarnLockNone;
  CPoint3f hitPoint;   // where the ray meets the plane
  float rayParam = 0;  // the ray parameter of the hit
  CPoint3f snapPoint;  // the hit point after snapping
  CPlane3f plane;      // the plane that was hit
  CLine3f line1;       // the first snap line, through the snapped point
  CLine3f line2;       // the second line of a crossing, through the snapped point
};

// ---------------------------------------------------------------------------

// A family of parallel grid lines {p : p . n = k * s} of a plane, with
// n = (cos a, -sin a) for the family's angle a, s the major spacing and k an
// integer; MinorIncs minor steps divide each major step.
class TARN_API CTarnGridLine : public CTarnObj {
  DECLARE_SERIAL(CTarnGridLine)
 public:
  static constexpr const char* kProgId = "Tarn.GridLine";
  static constexpr DWORD kBodyId = 0x80000404;
  // The kind of family, the low 4 bits of Attr: only parallel straight lines
  // snap; kinds 1 and 2 are accepted and never snap; others are invalid.
  static constexpr WORD kKindMask = 0x000F;
  static constexpr WORD kParallel = 0;

  // Parallel lines, 5 minor steps, spacing 1, angle 0.
  CTarnGridLine() = default;
  ~CTarnGridLine() override;
  CTarnGridLine(const CTarnGridLine&) = delete;
  // Copies the four values.
  CTarnGridLine& operator=(const CTarnGridLine& other);

  virtual WORD Attr() const { return attr_; }
  void Attr(WORD attr) { attr_ = attr; }
  virtual WORD MinorIncs() const { return minorIncs_; }
  void MinorIncs(WORD incs) { minorIncs_ = incs; }
  // In plane units, always above 0: a value that is not is a caller error and
  // the spacing keeps its value.
  virtual float MajorSpacing() const { return majorSpacing_; }
  void MajorSpacing(float spacing);
  virtual const CAngle& Angle() const { return angle_; }
  void Angle(const CAngle& angle) { angle_ = angle; }

  // Snaps `p` to the nearest line of the family (the nearest minor line when
  // `flags` has the plane's minor-lines bit 0x0002): lock.type 0x2, the point
  // on the line and the line. FALSE (lock.type 0) for a kind that does not
  // snap. No distance limit applies here.
  virtual BOOL Hit(CTarnGplaneLock& lock, const CPoint2f& p, WORD flags) const;

  // Record 0x80000404: Attr, MinorIncs, MajorSpacing, Angle. A stored spacing
  // that is not above 0 is not taken.
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnGridLine; }
  // The object record, followed for an application subclass by the record of
  // a plain line with this one's values.
  void TWriteObj(CArchive& ar) const override;
  static CTarnGridLine* TReadObj(CArchive& ar);

 private:
  WORD attr_ = kParallel;
  WORD minorIncs_ = 5;
  float majorSpacing_ = 1.0f;
  CAngle angle_;
};

// ---------------------------------------------------------------------------

// A plane of a grid: Xfm maps its coordinates (x, y, 0) into the world; it may
// be bounded in x and y, and it carries line families.
class TARN_API CTarnGridPlane : public CTarnObj {
  DECLARE_SERIAL(CTarnGridPlane)
 public:
  static constexpr const char* kProgId = "Tarn.GridPlane";
  static constexpr DWORD kBodyId = 0x80000405;

  enum AttrBits : WORD {
    kActive = 0x0001,      // drawn and hit-tested
    kMinorLines = 0x0002,  // minor lines drawn; snapping goes to them
    kLockPlane = 0x0010,   // lock mode: the pick lands on the plane
    kLockLines = 0x0020,   // lock mode: the pick snaps to lines and crossings
    kLockAngle = 0x0040,   // lock mode: angle locking (no effect on hits)
    kMinXBounded = 0x1000,
    kMaxXBounded = 0x2000,
    kMinYBounded = 0x4000,
    kMaxYBounded = 0x8000,
  };
  static constexpr WORD kLockModes = kLockPlane | kLockLines | kLockAngle;

  // Active, unbounded, angle stops 15 degrees, angle sensitivity 5 degrees,
  // grid sensitivity 0.2, identity transform, no lines.
  CTarnGridPlane() = default;
  // Deletes the lines.
  ~CTarnGridPlane() override;
  CTarnGridPlane(const CTarnGridPlane&) = delete;
  // Replaces the lines by copies of `other`'s and copies the other values.
  // Throws CMemoryException, leaving this plane as it was, when a copy cannot
  // be made.
  CTarnGridPlane& operator=(const CTarnGridPlane& other);

  virtual WORD Attr() const { return attr_; }
  // Stores the bits, then unbounds every bound whose bit is clear.
  void Attr(WORD attr);
  virtual const CXfm4x4f& Xfm() const { return xfm_; }
  void Xfm(const CXfm4x4f& xfm) { xfm_ = xfm; }
  // The bounds: [0] the minimum, [1] the maximum; a coordinate is bounded only
  // while its Attr bit is set.
  virtual const CPoint2f* MinMax() const { return minMax_; }
  // Each sets its bound and its Attr bit (clears it for an infinite value).
  // A minimum must lie below the maximum and the other way round; crossing
  // bounds are a caller error and are stored anyway.
  void MinX(float v);
  void MaxX(float v);
  void MinY(float v);
  void MaxY(float v);
  // Angle locking (stored; no effect on hits).
  virtual const CAngle& AngleStops() const { return angleStops_; }
  void AngleStops(const CAngle& a) { angleStops_ = a; }
  virtual const CAngle& AngleSensitivity() const { return angleSensitivity_; }
  void AngleSensitivity(const CAngle& a) { angleSensitivity_ = a; }
  // The largest distance, in plane units, at which a point snaps to a line.
  virtual float GridSensitivity() const { return gridSensitivity_; }
  void GridSensitivity(float s) { gridSensitivity_ = s; }

  // The line families: Add appends and takes ownership (no Tarn reference);
  // Clear deletes them all; Next with a null position starts at the first,
  // returns the line at the position with one new Tarn reference and advances
  // the position, which is null after the last (so a walk starts with a null
  // position and stops when the position has come back null). An empty list
  // gives null.
  virtual void GridLineClear();
  virtual void GridLineAdd(CTarnGridLine* line);
  virtual const CTarnGridLine* GridLineNext(void*& pos) const;
  CTarnGridLine* GridLineNext(void*& pos);
  int GridLineCount() const { return lines_.GetCount(); }

  // Hits the plane at `p` (plane coordinates). FALSE (lock.type 0) when the
  // plane is inactive, has no lock mode or `p` lies outside a bound. Otherwise
  // lock.type 0x1 and lock.point p, snapped with the lock-lines mode to the
  // nearest line within GridSensitivity (0x2), or to the crossing of the two
  // nearest lines (0x8). `ref` is the reference point of angle locking.
  virtual BOOL Hit(CTarnGplaneLock& lock, const CPoint2f& p, const CPoint2f* ref) const;

  // Record 0x80000405 with the line list. Reading replaces the lines and
  // takes the values as stored (Attr without its bound reset). A record that
  // cannot be read leaves the plane as it was.
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnGridPlane; }
  // The object record, followed for an application subclass by the record of
  // a plain plane with this one's values and clones of its lines.
  void TWriteObj(CArchive& ar) const override;
  static CTarnGridPlane* TReadObj(CArchive& ar);

 private:
  void SetBound(float& bound, float v, WORD bit, float unbounded);

  WORD attr_ = kActive;
  CPoint2f minMax_[2] = {CPoint2f(-HUGE_VALF, -HUGE_VALF), CPoint2f(HUGE_VALF, HUGE_VALF)};
  CAngle angleStops_{CAngle::degrees, 15.0f};
  CAngle angleSensitivity_{CAngle::degrees, 5.0f};
  float gridSensitivity_ = 0.2f;
  CXfm4x4f xfm_;
  CObList lines_;  // of CTarnGridLine, owned
};

// ---------------------------------------------------------------------------

// A named grid: display bits and an ordered list of planes.
class TARN_API CTarnGrid : public CTarnNamedObj {
  DECLARE_SERIAL(CTarnGrid)
 public:
  static constexpr const char* kProgId = "Tarn.Grid";
  static constexpr DWORD kBodyId = 0x80000406;

  enum AttrBits : DWORD {
    kShowAxis = 0x1,    // display the axis
    kShowPlanes = 0x2,  // display the grid planes, and hit-test them
  };

  // Attr 3 and three planes: the active xy plane with two line families (at 0
  // and 90 degrees, spacing 1, 5 minor steps), then the inactive xz plane (a
  // copy turned 90 degrees about x) and the inactive yz plane (turned -90
  // degrees about y). Throws CMemoryException, with no plane left, when they
  // cannot be made.
  CTarnGrid();
  // Deletes the planes.
  ~CTarnGrid() override;
  CTarnGrid(const CTarnGrid&) = delete;
  // Copies the name, EditFlags and Attr and replaces the planes by copies of
  // `other`'s. Throws CMemoryException, leaving this grid as it was, when a
  // copy cannot be made.
  CTarnGrid& operator=(const CTarnGrid& other);

  virtual DWORD Attr() const { return attr_; }
  void Attr(DWORD attr) { attr_ = attr; }
  // Set the value on every plane of the grid (the grid holds none of its own).
  void GridSensitivity(float s);
  void AngleStops(const CAngle& a);
  void AngleSensitivity(const CAngle& a);

  // The planes, as the plane's line operations.
  virtual void GridPlaneClear();
  virtual void GridPlaneAdd(CTarnGridPlane* plane);
  virtual const CTarnGridPlane* GridPlaneNext(void*& pos) const;
  CTarnGridPlane* GridPlaneNext(void*& pos);
  int GridPlaneCount() const { return planes_.GetCount(); }

  // Meets the pick ray with the grid's planes (when kShowPlanes is set) and
  // keeps the nearest hit at a ray parameter from -1e-5 up to *maxRayParam
  // (no limit for null); planes in the lock-lines mode snap it. `ref` is the
  // reference point of angle locking. TRUE when a plane was hit.
  virtual BOOL Hit(CTarnGridLock& lock, const CLine3f& ray, const float* maxRayParam, const CPoint3f* ref) const;

  // The name part, then record 0x80000406 with Attr and the plane list.
  // Reading replaces the planes. A record that cannot be read leaves the grid
  // as it was.
  void ToArchive(CArchive& ar) const override;
  void FromArchive(CArchive& ar) override;
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnGrid; }
  // The object record, followed for an application subclass by the record of
  // a plain grid with this one's name, Attr and clones of its planes.
  void TWriteObj(CArchive& ar) const override;
  static CTarnGrid* TReadObj(CArchive& ar);

  // Runs the "Orthographic Grid" dialog on the grid: its display bits, the
  // option bits of the first three planes, the spacing and increments of
  // their first two line families (x from the first plane's first family, y
  // from its second, z from the second plane's second), the angle stops and
  // the sensitivities. TRUE when it was confirmed with OK after a change, and
  // then the values are written back (x to the first families of the first
  // and second planes, y to the second families of the first and third, z to
  // the second family of the second plane and the first of the third; the
  // planes keep their bound bits). A plane or family the grid does not have
  // is neither shown nor written. The flags are not used.
  BOOL Dialogue(DWORD flags) override;

 private:
  DWORD attr_ = kShowAxis | kShowPlanes;
  CObList planes_;  // of CTarnGridPlane, owned
};
