// CTarnCamera: the named scene object that says from where, in which
// direction and through which projection the scene is seen.
//
// A camera is a target point, a viewing direction given by three angles (plan,
// elevation, roll), an eye distance, the width of the view at the target with
// its aspect, and two clipping distances measured from the target along the
// viewing direction. Its type, exactly one bit of 32, combines a projection
// (perspective, orthographic, oblique) with a view kind (six fixed views, two
// look-at kinds, walk, trackball, isometric, axonometric). From these the
// camera derives on demand, and caches, its three unit vectors and the corners,
// planes and box of its view volume.
//
// The camera also carries its interactive move mode, one of seven command
// identifiers, and the cursor that goes with the mode; which moves are allowed
// depends on the view kind.
//
// Angles are CAngle degrees. Setters of geometric values clamp instead of
// failing; caller errors are reported through ASSERT and then handled as each
// function says.
#pragma once

#include "plat/cstring.h"
#include "plat/ctrls.h"
#include "plat/guid.h"
#include "tarn/export.h"
#include "tarn/geometry.h"
#include "tarn/tarn_obj.h"

class CDC;
class CTarnMouse;
struct CTarnMoveView;

class TARN_API CTarnCamera : public CTarnNamedObj {
  DECLARE_SERIAL(CTarnCamera)
 public:
  // ---- Types. A type is one bit; these masks group the bits.
  static constexpr DWORD kPerspective = 0x000003FF;   // bits 0..9
  static constexpr DWORD kOrthographic = 0x001FFC00;  // bits 10..20
  static constexpr DWORD kOblique = 0xFFE00000;       // bits 21..31
  static constexpr DWORD kFixedViews = 0x07E0FC3F;    // the six fixed views in all projections
  static constexpr DWORD kIsometric = 0x00100000;     // orthographic only
  static constexpr DWORD kAxonometric = 0x80000000;   // oblique only
  static constexpr DWORD kDefaultType = 0x00010000;   // orthographic, look at, screen centred
  static constexpr int kTypeRowCount = 12;              // rows of the view-kind (move-type) table
  static constexpr int kProjectionCount = 3;
  static constexpr int kIsoCount = 8;

  // ---- Commands of the camera. The first seven are the move modes.
  static constexpr UINT kTranslate = 50000;
  static constexpr UINT kZoom = 50001;
  static constexpr UINT kResetCamera = 50002;
  static constexpr UINT kGridDialog = 50003;
  static constexpr UINT kCameraDialog = 50004;
  static constexpr UINT kRotate = 50005;
  static constexpr UINT kOrbit = 50006;
  static constexpr UINT kApproach = 50007;
  static constexpr UINT kWalk = 50009;
  static constexpr UINT kAim = 50010;
  static constexpr UINT kCameraOnLeft = 50012;

  // ---- Copy mask bits (Copy, and the render environment's set operations).
  static constexpr DWORD kCopyType = 0x00000001;  // the type, with the move mode
  static constexpr DWORD kCopyName = 0x00000002;
  static constexpr DWORD kCopyTarget = 0x00000004;
  static constexpr DWORD kCopyPlan = 0x00000008;
  static constexpr DWORD kCopyElevation = 0x00000010;
  static constexpr DWORD kCopyRoll = 0x00000020;
  static constexpr DWORD kCopyEyeDistance = 0x00000040;
  static constexpr DWORD kCopyWidth = 0x00000080;
  static constexpr DWORD kCopyHither = 0x00000100;
  static constexpr DWORD kCopyYon = 0x00000200;
  static constexpr DWORD kCopyObliqueSkewX = 0x00000400;
  static constexpr DWORD kCopyObliqueSkewY = 0x00000800;
  static constexpr DWORD kCopyAxonSkew = 0x00001000;
  static constexpr DWORD kCopyRotationCenter = 0x00002000;
  static constexpr DWORD kCopyIsoIndex = 0x00008000;
  static constexpr DWORD kCopyAspect = 0x00010000;
  static constexpr DWORD kCopyEditFlags = 0x00020000;
  static constexpr DWORD kCopyAll = 0xFFFFFFFF;

  // The record identifier of the camera's part of its body.
  static constexpr DWORD kBodyId = 0x80000400;

  // Orthographic look-at camera at the origin: eye distance 10, width 5,
  // aspect 1, clipping -4 and 4, all angles 0, oblique skews atan(0.5 sin 45°)
  // (19.47122°), axonometric skew -45°, iso index 1, move mode translate.
  // Throws CMemoryException when it cannot be built.
  CTarnCamera();
  // A new camera with everything of `other` (Copy with kCopyAll).
  CTarnCamera(const CTarnCamera& other);
  ~CTarnCamera() override;

  // Copy with kCopyAll. Not virtual (a virtual assignment would be hidden by
  // the implicit assignment of every subclass); subclasses extend Copy.
  CTarnCamera& operator=(const CTarnCamera& other);
  // Copies the fields selected by `mask` (the kCopy bits). All caches become
  // invalid; with kCopyType the move mode of `other` is taken as well.
  virtual void Copy(const CTarnCamera& other, DWORD mask);

  // Equal when the type, the stored angles, the skews, the iso index, the
  // target, eye distance, width, aspect, clipping and rotation centre are all
  // exactly equal. Name, copy mask and move mode are not compared.
  bool operator==(const CTarnCamera& other) const;

  // ---- Fields

  // The copy mask that the render environment's set operation passes to Copy.
  DWORD Flags() const { return flags_; }
  void Flags(DWORD mask) { flags_ = mask; }

  // The type bit. Setting a type other than the current one takes the view
  // kind's row, puts fixed views on their angles (roll 0), picks the iso view
  // nearest the current direction for the isometric type, sets elevation 90°
  // and roll 0 for the axonometric type, and falls back to translate when the
  // move mode is not allowed for the new type. A value that is not a single
  // bit is a caller error and gives the default type.
  DWORD CamType() const { return type_; }
  void CamType(DWORD type);
  // TRUE when `type` has exactly one bit set.
  static BOOL ValidateType(DWORD type);

  // The mask of the type's projection (kPerspective, kOrthographic or kOblique).
  DWORD Projection() const;
  // The same, loading the projection's name (short form when `abbreviated`)
  // into `name`; an empty name when no projection matches.
  DWORD Projection(CString& name, BOOL abbreviated) const;
  // The view-kind mask of the type's row (the mask of its bit in all projections).
  DWORD MoveType() const;
  // The same, loading the view kind's name into `name`.
  DWORD MoveType(CString& name, BOOL abbreviated) const;
  // The row of the type in the view-kind table (0..11).
  int TypeRow() const { return typeRow_; }

  // The point looked at. No checks.
  const CPoint3f& Target() const { return target_; }
  void Target(const CPoint3f& target);

  // Distance from the eye point to the target. The setter raises the value to
  // 0.01 width - hither, then to 0.1 width, when it is below them.
  float EyeDistance() const { return eyeDistance_; }
  void EyeDistance(float distance);

  // Width of the view at the target's depth, in world units. The setter clamps
  // to [0.001, 10] times the eye distance.
  float Width() const { return width_; }
  void Width(float width);

  // Height divided by width. The setter requires a value above 0 (a caller
  // error otherwise, and 0.01 is stored).
  float Aspect() const { return aspect_; }
  void Aspect(float aspect);

  // Near and far clipping: signed offsets from the target along the viewing
  // direction (negative toward the eye). No checks.
  float Hither() const { return hither_; }
  void Hither(float hither);
  float Yon() const { return yon_; }
  void Yon(float yon);

  // The effective viewing angles: those of the iso view for the isometric type
  // (roll 0), the stored ones otherwise. Setting an angle of a fixed view is a
  // caller error and changes nothing. Under the isometric type the setters of
  // plan and elevation keep the camera on its iso view and roll is ignored;
  // under the axonometric type elevation and roll are ignored.
  CAngle Plan() const;
  void Plan(const CAngle& plan);
  CAngle Elevation() const;
  void Elevation(const CAngle& elevation);
  CAngle Roll() const;
  void Roll(const CAngle& roll);

  // The effective skews: 0 unless the type is oblique. SkewX is the
  // axonometric skew for the axonometric type and the oblique skew along the
  // up vector for the other oblique types; SkewY is the oblique skew along the
  // side vector, 0 for the axonometric type. The SkewX setter stores the
  // axonometric skew under the axonometric type and the oblique skew X
  // otherwise; both setters store whatever the type.
  CAngle SkewX() const;
  void SkewX(const CAngle& skew);
  CAngle SkewY() const;
  void SkewY(const CAngle& skew);

  // Stored, copied, compared, archived and automated; no computation reads it.
  const CPoint3f& RotationCenter() const { return rotationCenter_; }
  void RotationCenter(const CPoint3f& center);

  // The row of the iso table (0..7) that the isometric type views along.
  // Bit 0 stands for a negative x component of the viewing direction, bit 1
  // for y, bit 2 for z.
  int IsoIndex() const { return isoIndex_; }
  // Takes iso row `index` (0..7; a caller error otherwise, and nothing
  // changes); with `setAngles` the stored plan and elevation become the row's
  // and roll 0. The vectors are then recomputed.
  void SetIso(int index, BOOL setAngles);
  // The iso index whose signs match the cached viewing direction.
  void IsoAxisReset();
  // The iso label of row `index` (0..7) from the string table.
  static CString IsoLabel(int index);

  // Fits the camera to a data space of size `size`: eye distance 2 size,
  // clipping -0.8 size and 0.8 size, and a width that shows `size` in both
  // directions.
  void ResetDataSpace(float size);
  // Resets everything but the name: aspect 1, ResetDataSpace(size), the type
  // `type` (the default type when it is no valid type: a caller error), move
  // mode translate, target and rotation centre at the origin, the angles of the
  // type's row, the default skews, iso index 1.
  void ResetAll(float size, DWORD type);

  // ---- Derived values, cached

  // The unit vectors side, up and eye (the viewing direction, from the eye
  // point toward the target), in the camera's canonical frame.
  const CUnitV3f& Side() const { return Vectors()[0]; }
  const CUnitV3f& Up() const { return Vectors()[1]; }
  const CUnitV3f& Eye() const { return Vectors()[2]; }
  const CUnitV3f* Vectors() const;
  // Recomputes the vectors from the effective angles, or from the stored ones
  // when `raw` is set; the view-volume caches become invalid.
  void UpdateVectors(BOOL raw = FALSE) const;

  // The eight corners of the view volume, placed in the world by `axisMap`
  // (three vectors: where x, y and z of the canonical frame go): near corners
  // 0..3, far corners 4..7, each set going (-side, +up), (+side, +up),
  // (+side, -up), (-side, -up). The caches do not remember the axis map: a
  // caller that changes it passes `force`.
  const CPoint3f* FrustumVerts(const CUnitV3f* axisMap, BOOL force = FALSE) const;
  // The six planes of the view volume: near, top, right, bottom, left, far.
  // The inside of the volume is the negative side of all six.
  const CPlane3f* FrustumPlanes(const CUnitV3f* axisMap, BOOL force = FALSE) const;
  // The minimum and maximum corners of the box around the view volume.
  const CPoint3f* FrustumBox(const CUnitV3f* axisMap, BOOL force = FALSE) const;

  // ---- Move modes and commands

  // The current move mode, one of the seven move commands.
  UINT MoveMode() const { return moveMode_; }
  // Takes `command` as the move mode with its cursor and returns TRUE; returns
  // FALSE and changes nothing for a command that is no move mode. A move that
  // the type does not allow is a caller error (check IsEnabled first): it is
  // refused with FALSE as well.
  BOOL SetMoveMode(UINT command);
  // Whether the camera allows `command`: FALSE for an identifier that is no
  // camera command, TRUE for the commands that are not moves, and for the
  // moves as the view kind allows them (approach also for every perspective
  // type).
  BOOL IsEnabled(UINT command) const;
  // TRUE when `command` is the current move mode.
  BOOL IsChecked(UINT command) const { return command == moveMode_; }
  // The resource identifier of the move cursor (507..519, 521).
  UINT MoveCursorId() const;
  // The cursor index (0..13) of move `command` for the view kind of `row`; -1
  // when the pair has no cursor (the move is never allowed there) or either is
  // out of range. Approach has a cursor in every kind, for the perspective
  // types.
  static int MoveCursorIndex(int row, UINT command);

  // ---- Picking and interactive moves

  // The pick ray of the mouse's window point in the camera's canonical frame:
  // the target point target + (width / 2) (wx side + wy aspect up) on the
  // target plane, the eye point, the unit direction from it toward the
  // target point and the distances along it to the target and to the near
  // and far planes. Perspective rays start at the eye point target - eye d;
  // the others run along the camera's depth direction (the viewing direction,
  // skewed for the oblique types) from the depth of the eye point. Requires
  // CTarnMouse::kWindowPoint; sets no attribute bit.
  void PrepareMouseCam(CTarnMouse& mouse) const;
  // Does nothing unless `wanted` holds CTarnMouse::kRay or kFrustum. Computes
  // the pick ray (kRay, which requires kWindowPoint) and, when kFrustum is
  // wanted, the hit frustum around it (which requires kWindowTol: the pick
  // rectangle's half-size at the target distance is tolerance x width by
  // tolerance y width aspect), both placed in the world by `axisMap`, which
  // the mouse keeps.
  void PrepareMouse(CTarnMouse& mouse, const CUnitV3f* axisMap, WORD wanted) const;
  // One step of the current move mode while the user drags in a view: the
  // absolute form computes the camera from the reference camera and the
  // mouse's displacement from the down point, the relative form applies a rate
  // given by the mouse's offset from the window centre. Walk moves at a rate
  // in both forms. Under the walk kind rotate acts as aim and approach as walk
  // (the stored mode is kept). Shows the move cursor. The mouse (which must
  // carry kScreenPoint) is used up: its screen and window points are
  // overwritten. Always TRUE.
  BOOL InteractiveMove(const CTarnMoveView& view, CTarnMouse& mouse);

  // ---- Combo boxes of projections, view kinds and iso views

  // Empties `box` and adds the names (short forms when `abbreviated`) of the
  // projections whose mask has a bit in common with both `maskA` and `maskB`,
  // each with its mask as item data. With `select`, the camera's own
  // projection is selected (no selection when it is not listed).
  void LoadProjCombo(CComboBox* box, BOOL abbreviated, BOOL select, DWORD maskA, DWORD maskB) const;
  // The same over the twelve view kinds, with their view-kind masks.
  void LoadMoveCombo(CComboBox* box, BOOL abbreviated, BOOL select, DWORD maskA, DWORD maskB) const;
  // Empties `box` and adds the eight iso labels, item data the index; with
  // `select`, the camera's iso index is selected.
  void LoadIsoCombo(CComboBox* box, BOOL select) const;
  // The largest width that `dc` measures (GetTextExtent) over the three
  // projection names, or the twelve view-kind names, in the short form when
  // `abbreviated`, else the long one.
  static int ProjectionMaxLen(CDC* dc, BOOL abbreviated);
  static int MoveTypeMaxLen(CDC* dc, BOOL abbreviated);

  // ---- Persistence

  // The name part, then the record 0x80000400 with the stored fields.
  void ToArchive(CArchive& ar) const override;
  // Reads what ToArchive wrote. Entries that are absent keep their values; a
  // stored type that is no type of the table, an iso index outside 0..7 or a
  // move mode the type does not allow is replaced (the current type and iso
  // index are kept, the move mode falls back to translate). A damaged body
  // raises CArchiveException and leaves the camera and the archive position
  // as they were.
  void FromArchive(CArchive& ar) override;
  // A new plain camera with everything of this one.
  CTarnObj* Clone() const override;
  const GUID& Guid() const override { return CLSID_TarnCamera; }
  // The object record; for an application subclass it is followed by the
  // fallback record of a plain camera with the same values and identity.
  void TWriteObj(CArchive& ar) const override;
  // Reads one camera object record (the camera family's reader); null when the
  // record is of no known camera class.
  static CTarnCamera* TReadObj(CArchive& ar);

  // A camera shows no dialog of its own: FALSE.
  BOOL Dialogue(DWORD flags) override;

  // ---- Automation ("Tarn.Camera"). The properties, in dispatch order:
  // "CamType", "PlanAngle", "Target", "ElevationAngle", "RollAngle",
  // "EyeDistance", "RotationCenter", "SkewX", "SkewY", "Width", "ViewVector",
  // "UpVector", "SideVector", "Aspect", "Hither", "Yon". Angles are float
  // degrees and go through the effective getters and the rule-keeping
  // setters. Point and vector properties hand out a new CTarnPoint or
  // CTarnVector holding a copy; their setters take only a CTarnPoint and
  // ignore anything else. The three vectors are read-only.

  LONG GetCamType();
  void SetCamType(LONG type);  // as CamType(DWORD)
  float GetPlanAngle();
  void SetPlanAngle(float degrees);
  LPDISPATCH GetTarget();
  void SetTarget(LPDISPATCH point);
  float GetElevationAngle();
  void SetElevationAngle(float degrees);
  float GetRollAngle();
  void SetRollAngle(float degrees);
  float GetEyeDistance();
  void SetEyeDistance(float distance);  // clamped as EyeDistance(float)
  LPDISPATCH GetRotationCenter();
  void SetRotationCenter(LPDISPATCH point);
  float GetSkewX();
  void SetSkewX(float degrees);
  float GetSkewY();
  void SetSkewY(float degrees);
  float GetWidth();
  void SetWidth(float width);  // clamped as Width(float)
  LPDISPATCH GetViewVector();
  LPDISPATCH GetUpVector();
  LPDISPATCH GetSideVector();
  float GetAspect();
  void SetAspect(float aspect);
  float GetHither();
  void SetHither(float hither);
  float GetYon();
  void SetYon(float yon);

  DECLARE_DISPATCH_MAP()

 private:
  // Cache-valid bits.
  enum : DWORD { kVectorsValid = 0x1, kPlanesValid = 0x2, kBoxValid = 0x4, kVertsValid = 0x8 };
  struct Caches {
    DWORD valid = 0;
    CUnitV3f vectors[3];  // side, up, eye
    CPlane3f planes[6];
    CPoint3f verts[8];
    CPoint3f box[2];  // minimum, maximum
  };
  enum class AngleField { plan, elevation, roll };

  // The inputs of one interactive move step.
  struct MoveStep {
    const CTarnCamera* reference;
    BOOL relative;
    CPoint2f absolute;  // the reflected point, normalized (absolute form)
    CPoint2f current;   // the mouse point, normalized
    CPoint2f cubed;     // the same, each value cubed
    float dataSpace;
  };
  // The direction along which depth is measured: the viewing direction,
  // skewed by the oblique skews for the oblique types.
  CUnitV3f DepthDirection() const;
  void MoveTranslate(const MoveStep& step, CTarnMouse& mouse);
  void MoveZoom(const MoveStep& step);
  void MoveTurn(const MoveStep& step);
  void MoveApproach(const MoveStep& step);
  void MoveWalk(const MoveStep& step);
  void MoveAim(const MoveStep& step);
  // Elevations at or below -90° become -89.9999°, those above 90° 89.9999°.
  void ClampElevation();
  // Shows the move cursor unless it is shown already.
  void ShowMoveCursor() const;

  void InvalidateFrustum() const { caches_.valid &= ~(kPlanesValid | kBoxValid | kVertsValid); }
  void InvalidateAll() const { caches_.valid = 0; }
  void SetAngle(AngleField which, const CAngle& value);
  // Takes `type` with its row; the default type when it has no row.
  void TakeType(DWORD type);
  // The move mode to keep after a type change: the current one when allowed,
  // else translate; applied with its cursor.
  void KeepMoveModeAllowed(UINT wanted);
  void WriteBody(CArchive& ar) const;
  void ReadBody(CArchive& ar);

  DWORD flags_ = kCopyAll;
  mutable Caches caches_;
  DWORD type_ = kDefaultType;
  UINT moveMode_ = kTranslate;
  int typeRow_ = 6;
  int moveCursor_ = 0;  // index into the cursor table
  short isoIndex_ = 1;
  CPoint3f target_;
  float eyeDistance_ = 10.0f;
  CAngle plan_;
  CAngle elevation_;
  CAngle roll_;
  float width_ = 5.0f;
  float aspect_ = 1.0f;
  float hither_ = -4.0f;
  float yon_ = 4.0f;
  CAngle obliqueSkewX_;
  CAngle axonSkew_;
  CAngle obliqueSkewY_;
  CPoint3f rotationCenter_;
};
