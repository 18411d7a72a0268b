// The support library of the sample viewer: lengths shown and typed in the
// user's units (S3dLinearOut, S3dLinearIn, their dialog exchange and keypad),
// the "Dimensioning" dialog that chooses the units and the display of angles,
// a line tokenizer and a line reader for archives, the decomposition of a
// rotation into three angles, the corner and face tables of a box, and the
// jacks: on-screen manipulators that move and turn an object (CS3dJack) or a
// light (CS3dLgtJack) with the mouse, with their location dialogs.
//
// Lengths are metres everywhere; only their texts use the chosen units. The
// length functions have the shapes of the document's length hooks, so an
// application can install them there.
#pragma once

#include <array>

#include "plat/types.h"
#include "tarn/geometry.h"
#include "tarn/material.h"
#include "tarn/scp3d_export.h"

class CArchive;
class CDataExchange;
class CString;
class CTarnCamera;
class CTarnLight;
class CTarnMouse;
class CTarnView;
class CWnd;
class IRenderDevX;

// The units of lengths shown and typed (the values of S3dDefaultUnits).
enum S3dUnits : int {
  s3dDecimalInches = 1,        // 12.500"
  s3dFractionalInches = 2,     // 12·1/2"
  s3dDecimalFeetInches = 3,    // 1'0.500"
  s3dFractionalFeetInches = 4, // 1'0·1/2"
  s3dDecimalFeet = 5,          // 1.042'
  s3dMiles = 6,                // 0.000mi
  s3dMillimeters = 7,          // 317.500mm
  s3dMeters = 8,               // 0.318m
  s3dKilometers = 9,           // 0.000km
};

using S3dLinearOutFn = char const* (*)(float);
using S3dLinearInFn = int (*)(float&, char const*, char const* (*)(float));
using S3dLinearValidateFn = int (*)(float const*, CString&, char const* (*)(float));
// The shape of S3dLinearKeypad (and of a document's LinearKeypad hook).
using S3dLinearKeypadFn = int (*)(float*, char const*, float*, float*, S3dLinearValidateFn);

// The default units, 1 to 9; 8 (metres) each time the library is loaded. A
// value outside 1..9 is a caller error that is still stored: lengths are then
// written as empty texts and unsuffixed input is taken as metres.
SCP3D_API void S3dDefaultUnits(int units);
SCP3D_API int S3dDefaultUnits();

// The length in the default units, with TarnConfig's float places (at most 9)
// for the decimal forms and sixteenths, reduced, for the fractional ones. The
// text lives in one of six static buffers used in turn: it stays valid until
// six more lengths are written. A negative length shows one minus sign in
// front of the first number; a fractional form that rounds to zero shows none.
// Inches are rounded on their own, so a length just below a whole number of
// feet can show 12 inches.
SCP3D_API char const* S3dLinearOut(float metres);

// Reads a length: a number with an optional whole-and-fraction part ("5·3/8",
// "5-3/8") or a plain fraction ("3/8"), and a unit: " (inches), ' (feet, with
// an optional inches part: 5'6", 5'6.5", 5'6·1/2", 5'3/4"), cm, m, mm, km, mi
// (or mil, mile). A text without a unit is in the default units; an empty
// text is 0. Returns 1; or, when the text cannot be read or its length is
// beyond the float range, shows the message "Possible error converting <text>
// to <length>" and returns 0, `metres` keeping what was read. `format` is not
// used: the message shows the length with S3dLinearOut. What S3dLinearOut
// writes of a finite length reads back.
SCP3D_API int S3dLinearIn(float& metres, char const* text, char const* (*format)(float));

// The float keypad of the core library, given these five arguments unchanged:
// it shows and reads plain metres. `value` must not be null (a caller error:
// IDCANCEL at once). Returns IDOK or IDCANCEL.
SCP3D_API int S3dLinearKeypad(float* value, char const* title, float* reset, float* defaultValue,
                    S3dLinearValidateFn validate);

// Exchange of an edit field that holds a length. Showing: the field gets
// out(value). Reading: ok = in(value, text, out), the field is rewritten with
// out(value), and a refused text fails the exchange (the dialog stays open on
// the field). Null hooks stand for S3dLinearIn and S3dLinearOut.
SCP3D_API void S3dLinearDDX(CDataExchange* dx, UINT id, float& value, S3dLinearInFn in, S3dLinearOutFn out);

// The "Dimensioning" dialog: the default units, TarnConfig's float places,
// angle type and angle places, each chosen from a list. OK applies the four in
// this order; Cancel changes nothing.
SCP3D_API void S3dLinearDialogue();

// Splits a line in place into tokens separated by blanks and tabs; a token in
// double quotes may hold blanks. A line that starts with '#' is a comment. The
// line ends at NUL, '\n' or '\r'. Returns the number of tokens stored in
// `tokens`; when the line holds more than `max` (at least 1), a message box
// says the input was truncated and `max` is returned.
SCP3D_API int S3dParse(char* line, char** tokens, int max);

// Reads one text line from a loading archive into `buffer` of `size` bytes:
// '\n' ends the line and is not stored, '\r' is dropped; the buffer is always
// terminated. TRUE when a whole line was read. FALSE at the end of the data
// (the buffer holds what was read of an unfinished last line), when the
// archive fails, and when the line does not fit: then a message box says so,
// the buffer holds the first size - 1 characters and the archive stands after
// them (so a buffer of one byte reads only empty lines).
SCP3D_API BOOL S3dGetString(CArchive& ar, char* buffer, int size);

// The angles x, y, z in degrees with m == identity, Rotate(0, x), Rotate(1, y),
// Rotate(2, z); y in -90..90. When y is a quarter turn either way (gimbal
// lock) z is 0 and x carries the whole turn about the remaining axis.
SCP3D_API void S3dDecomposeRotation(CXfm4x4f const& m, float& x, float& y, float& z);

// The eight corners of the box minmax[0] (minimum) .. minmax[1] (maximum), and
// four faces whose four corners, drawn as open polylines, cover the box's
// twelve edges once each. Corner k takes x from the maximum for k = 1, 3, 5, 7,
// y for k = 4..7, z for k = 2..5. The faces point into `corners`: 4 2 3 5,
// 2 0 1 3, 0 6 7 1, 6 4 5 7.
SCP3D_API void S3dBuildMinMax(CPoint3f corners[8], CPoint3f* faces[4][4], CPoint3f const minmax[2]);

// ---------------------------------------------------------------------------
// Jacks

// A jack: three short axes drawn in an object's own frame, a handle at the
// centre and a flag handle near the end of each axis. Dragging the centre
// handle moves the object; dragging a flag turns the object about that axis.
//
// The caller owns the jack and keeps the object's transform (row vectors,
// translation in row 3): it passes the transform in on every call and applies
// the transform the jack returns. A drag goes
//
//   Hit on mouse down (the mouse prepared by the view with CTarnMouse::kRay
//   and kFrustum); if it hits, TrackStart with the distance and handle Hit
//   gave; Track on every mouse move (apply the result, redraw, TrackStatus for
//   feedback); TrackEnd on mouse up.
//
// Every operation that returns CXfm4x4f& returns the jack's current transform
// (TrackStart: the start transform, which equals it then); the reference stays
// valid until the next call on the jack. Track, TrackEnd and TrackStatus
// outside a drag, and TrackStart during one or with a handle outside 0..3,
// are caller errors (reported through ASSERT): the call is then ignored; it
// returns the current transform (TrackStart with a bad handle: the given
// one, and no drag starts).
class SCP3D_API CS3dJack {
 public:
  // The handles, in handle order, and the axis each flag turns about.
  enum Handle : int { kCenter = 0, kFlagX = 1, kFlagY = 2, kFlagZ = 3 };
  static constexpr int kHandleCount = 4;
  static constexpr int kPointCount = 13;
  static constexpr int kSegmentCount = 6;
  // The tracking states besides the handle being dragged (0..3).
  static constexpr int kIdle = -1;
  static constexpr int kEnded = -2;

  // The unit jack (size 1): the back ends and tips of the x, y and z axes
  // (0..5), the foot and the handle of each flag (6..11), the centre (12).
  static const CPoint3f kUnitPoints[kPointCount];
  // The axes and flags, as pairs of point indices.
  static const int kSegments[kSegmentCount][2];
  // The point of each handle: 12, 7, 9, 11.
  static const int kHandlePoints[kHandleCount];

  // Size 1, idle, both transforms the identity, no screen size.
  CS3dJack();
  ~CS3dJack();
  // Copies the points, the size, the tracking state, both transforms, the
  // pick and grid data and the screen size; each jack keeps its own
  // highlight material.
  CS3dJack(const CS3dJack& other);
  CS3dJack& operator=(const CS3dJack& other);

  // The points become the unit jack scaled by s (axes of length s). Nothing
  // else changes.
  void Resize(float s);
  float Size() const { return size_; }
  // The points of this jack (the unit points times its size).
  const CPoint3f& Point(int index) const;

  // ---- Constant size on the screen (off by default)
  //
  // With a screen size f > 0 the jack keeps the same size on the screen
  // whatever the camera: FitToCamera (or FitToView) resizes it so that its
  // axes are f times the width the view shows at the object's origin (the
  // camera's width for parallel projections; for perspective ones the width
  // at the origin's depth, so a jack far away is not lost and one close by
  // does not fill the view). The object's own scale (the length of its
  // transform's x row) is divided out. Call it before drawing each frame and
  // before Hit. f = 0 (the default) switches it off and the size stays what
  // Resize made it; a negative or non-finite f is taken as 0.
  void ScreenSize(float fraction);
  float ScreenSize() const { return screenSize_; }
  // Resizes the jack for the camera (with the axis map of the scene) and the
  // object's transform; TRUE when the size changed. Nothing changes when the
  // screen size is off, or when the origin is at or behind a perspective
  // camera's eye.
  BOOL FitToCamera(const CTarnCamera& camera, const CUnitV3f* axisMap, const CXfm4x4f& xfm);
  // The same with the view's current camera and axis map.
  BOOL FitToView(const CTarnView& view, const CXfm4x4f& xfm);

  // ---- Drawing
  //
  // Draws the jack in its local frame, as the group "Jack": the axes and
  // flags as lines and the handles as points in `material`; the handle being
  // dragged (and, for a flag, a half-line continuing it) in the highlight
  // colour (1 - red, green, 1 - blue) of the material's point colour. The
  // caller has set the object's transform on the device and is inside
  // BeginDraw. `material` must not be null (a caller error: nothing is drawn).
  void OnDraw(IRenderDevX* device, CTarnMaterial const* material) const;

  // ---- Dragging
  //
  // Hit test of the four handles of the jack placed by `xfm`, with the
  // mouse's hit frustum (CTarnMouse::HitPoint). The nearest handle is taken,
  // the lower index on a tie: TRUE with `dist` its distance from the eye and
  // `handle` its index. Neither is written on a miss.
  int Hit(CXfm4x4f const& xfm, CTarnMouse const& mouse, float& dist, int& handle) const;
  // Begins a drag of `handle` (the values Hit gave) for the object placed by
  // `xfm`. With a view, a move follows the view's grid when the pick ray meets
  // it (the grid's planes that lock); without one (null) it never does.
  CXfm4x4f& TrackStart(CXfm4x4f const& xfm, CTarnMouse const& mouse, float dist, int handle,
                       CTarnView const* view);
  // The transform for the mouse's present position. A move keeps the object's
  // origin at the same relative depth along the mouse ray, or, following the
  // grid, snaps it as the grid snaps while keeping its height above the grid
  // plane. A turn rotates the object about its own axis through its origin
  // so that the dragged flag points towards the mouse; a mouse ray that does
  // not cross the plane of the turn leaves the transform as it is.
  CXfm4x4f& Track(CTarnMouse const& mouse, CTarnView const* view);
  // Track, then the drag ends.
  CXfm4x4f& TrackEnd(CTarnMouse const& mouse, CTarnView const* view);
  // TRUE while a handle is dragged.
  int IsTracking() const { return tracking_ >= 0; }
  // The tracking state: the handle dragged (0..3), kIdle or kEnded.
  int Tracking() const { return tracking_; }
  // Shows the drag's present value: a move as "center: x, y, z" with the
  // lengths written by `format` (S3dLinearOut when null), a turn as
  // "rotation: x, y, z" with the angles of S3dDecomposeRotation in the
  // configured angle display. With `wnd` the text becomes its window text and
  // it is repainted at once; otherwise it goes to the main frame's status
  // line.
  void TrackStatus(char const* (*format)(float), CWnd* wnd) const;

  // The transform of the object when the drag (or the dialog) began, and the
  // one it has produced.
  const CXfm4x4f& StartXfm() const { return start_; }
  const CXfm4x4f& CurrentXfm() const { return current_; }
  // Whether the move being dragged follows the view's grid.
  BOOL GridLocked() const { return gridLocked_; }

  // ---- The location dialog
  //
  // "Object Location" ("Light Location" when `light` is not 0): the centre
  // (lengths, through `in` and `out`, with `keypad` for their keypads; null
  // hooks stand for S3dLinearIn, S3dLinearOut and S3dLinearKeypad) and the
  // rotation about x, y and z (angles) of the object placed by `xfm`. Confirmed
  // with a change, the transform becomes the rotations about x, y and z, in
  // that order, then the translation to the centre; otherwise (Cancel, or
  // nothing typed) it is `xfm` unchanged. The jack is idle afterwards; a drag
  // in progress is abandoned.
  CXfm4x4f& Dialogue(CXfm4x4f const& xfm, S3dLinearInFn in, S3dLinearOutFn out, S3dLinearKeypadFn keypad,
                     int light);

 private:
  friend class CS3dLgtJack;
  // The size for a screen size `fraction` > 0: fraction times the width the
  // camera shows at the origin of `xfm`, in its own units; false when there
  // is none (no fraction, no axis map, the origin at or behind the eye).
  static bool ScreenFitSize(const CTarnCamera& camera, const CUnitV3f* axisMap, const CXfm4x4f& xfm, float fraction,
                            float& size);
  // The hit test of one handle; TRUE with its distance from the eye.
  BOOL HitHandle(CXfm4x4f const& xfm, CTarnMouse const& mouse, int handle, float& dist) const;
  void StartMove(CXfm4x4f const& xfm, CTarnMouse const& mouse, float dist, CTarnView const* view);
  void StartTurn(CXfm4x4f const& xfm, int handle);
  void TrackMove(CTarnMouse const& mouse, CTarnView const* view);
  void TrackTurn(CTarnMouse const& mouse);
  // The origin snapped by the view's grid; false when the grid is not hit.
  bool GridOrigin(CTarnMouse const& mouse, CTarnView const& view, CPoint3f& origin) const;

  std::array<CPoint3f, kPointCount> points_;
  float size_ = 1.0f;
  float screenSize_ = 0.0f;
  int tracking_ = kIdle;
  CXfm4x4f start_;
  CXfm4x4f current_;
  CPoint3f pickPoint_;
  CPlane3f rotationPlane_;
  CUnitV3f uAxis_;
  CUnitV3f vAxis_;
  float startDist_ = 0.0f;
  float startTargetDist_ = 0.0f;
  float gridOffset_ = 0.0f;
  float gridStartParam_ = 0.0f;
  BOOL gridLocked_ = FALSE;
  // Recoloured on every draw from the material drawn with.
  mutable CTarnMaterial highlight_;
};

// A light jack: a jack for a light, with a figure that shows the light's kind
// and limits which handles may be used. A local light (type 4) draws a cube of
// edge `size` about its centre and can only be moved (its centre handle); a
// spot light (type 8) draws a pyramid from the light along its local +x axis
// and the whole jack, twice the light jack's size, and can be moved and
// turned. Ambient and directional lights draw nothing and are never hit; a
// directional light's direction can still be typed in its dialog. A null
// light counts as one of no kind.
class SCP3D_API CS3dLgtJack {
 public:
  static constexpr int kFigurePointCount = 8;
  // The unit cube, corners numbered as S3dBuildMinMax numbers them, and the
  // four open polylines that draw its twelve edges once each.
  static const CPoint3f kFigurePoints[kFigurePointCount];
  static const int kPolylines[4][4];

  // Size 1 (the jack inside has size 2), no light type drawn yet.
  CS3dLgtJack();
  ~CS3dLgtJack();
  // As the jack's: each light jack keeps its own figure and material.
  CS3dLgtJack(const CS3dLgtJack& other);
  CS3dLgtJack& operator=(const CS3dLgtJack& other);

  // The jack gets size 2 s and the figure of the light type drawn last is
  // rebuilt for s.
  void Resize(float s);
  float Size() const { return size_; }

  // Constant size on the screen, as the jack's: the light jack's size (the
  // edge of a local light's cube; the jack inside is twice it) is f times the
  // width the view shows at the light.
  void ScreenSize(float fraction) { jack_.ScreenSize(fraction); }
  float ScreenSize() const { return jack_.ScreenSize(); }
  BOOL FitToCamera(const CTarnCamera& camera, const CUnitV3f* axisMap, const CXfm4x4f& xfm);
  BOOL FitToView(const CTarnView& view, const CXfm4x4f& xfm);

  // Draws the figure for the light's type in `figureMaterial`: a local
  // light's cube with its centre point in `jackMaterial` (highlighted while it
  // is dragged), a spot light's pyramid with the jack in `jackMaterial`.
  // Other types draw nothing. The figure drawn is kept for the next frame.
  void OnDraw(IRenderDevX* device, CTarnLight const* light, CTarnMaterial const* figureMaterial,
              CTarnMaterial const* jackMaterial) const;
  // Hit test: a spot light's four handles; a local light's centre handle
  // only; other types never hit.
  int Hit(CXfm4x4f const& xfm, CTarnMouse const& mouse, CTarnLight const* light, float& dist, int& handle) const;
  // Begins a drag: a spot light of `handle`, a local light of its centre
  // whatever `handle` says; for other types no drag starts and `xfm` is
  // returned.
  CXfm4x4f& TrackStart(CXfm4x4f const& xfm, CTarnMouse const& mouse, CTarnLight const* light, float dist, int handle,
                       CTarnView const* view);
  CXfm4x4f& Track(CTarnMouse const& mouse, CTarnView const* view) { return jack_.Track(mouse, view); }
  CXfm4x4f& TrackEnd(CTarnMouse const& mouse, CTarnView const* view) { return jack_.TrackEnd(mouse, view); }
  int IsTracking() const { return jack_.IsTracking(); }
  void TrackStatus(char const* (*format)(float), CWnd* wnd) const { jack_.TrackStatus(format, wnd); }

  // TRUE for the kinds that have a dialog: directional, local and spot.
  int CanDialogue(CTarnLight const* light) const;
  // A directional light's "Light Direction" (the image of the local x axis,
  // three plain numbers; the translation is kept), a local light's "Light
  // Center" (its position; the rotation is kept), a spot light's "Light
  // Location" (the jack's location dialog). Other types: `xfm` unchanged.
  CXfm4x4f& Dialogue(CXfm4x4f const& xfm, CTarnLight const* light, S3dLinearInFn in, S3dLinearOutFn out,
                     S3dLinearKeypadFn keypad);

  const CS3dJack& Jack() const { return jack_; }
  // The figure drawn last, and that light's type (0 before the first draw).
  const CPoint3f& FigurePoint(int index) const;
  WORD LastLightType() const { return lastType_; }

 private:
  // The figure for a light type and a size.
  void BuildFigure(WORD type, float size) const;
  CXfm4x4f& Refuse(CXfm4x4f const& xfm);

  mutable std::array<CPoint3f, kFigurePointCount> figure_;
  mutable WORD lastType_ = 0;
  float size_ = 1.0f;
  CS3dJack jack_;
  // The transform handed back for a light without drags or dialog.
  CXfm4x4f refused_;
  // The colour of a local light's centre while it is dragged.
  mutable CTarnMaterial highlight_;
};
