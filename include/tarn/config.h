// The configuration of the core library: CTarnConfig, the one object that
// holds every setting (number and angle display, the camera extent held on a
// change of aspect, the export resolution, the update-rate targets of
// interactive redraws, the pick aperture and the class of each kind of render
// device), published as TarnConfig while the library is attached. It is also
// the library's reporter of COM failures (ReportOleError).
//
// Setters that check their value return 1 when it was taken and 0 when it was
// refused (the old value stays, unless the setter says it clamps). The
// application restores and saves the settings in its profile, section
// "TarnConfig", when it chooses; the library never does.
#pragma once

#include "plat/guid.h"
#include "plat/rect.h"
#include "plat/types.h"
#include "tarn/export.h"

class CStatusBar;
class CTarnCamera;
class CTarnGrid;
class CTarnRenderEnv;
class CToolBar;
class IRenderDevX;

// Target frame rates of interactive redraws, in frames per second.
struct TARN_API UpdateRate {
  WORD minimum;
  WORD maximum;
};

class TARN_API CTarnConfig {
 public:
  // Kinds of render device: the index into the device classes.
  enum DeviceKind { windowDevice = 0, dcDevice = 1, archiveDevice = 2, bitmapDevice = 3 };
  static constexpr int kDeviceKinds = 4;

  // Every setting at its default; the device classes are the resolved defaults.
  CTarnConfig();

  // Update-rate targets. Both are stored; when twice the minimum exceeds the
  // maximum, the maximum is raised to twice the minimum and 0 is returned.
  int UpdateTarget(const UpdateRate& rate);
  const UpdateRate& UpdateTarget() const { return updateTarget_; }

  // Times one update cycle in the slot `*time`, or in the configuration's own
  // when `time` is null. start != 0: the slot takes the tick count, result 0.
  // start == 0: the slot takes the tick count and the time since its old value
  // gives a frame rate (1000 / elapsed milliseconds): -1 below the minimum
  // target (too slow), 1 above the maximum (too fast), else 0; 0 as well when
  // less than a millisecond passed.
  int TimeUpdateCycle(int start, DWORD* time);

  // How angles are shown: 1 radians, 2 decimal degrees, 3 degrees-minutes-
  // seconds. Other values are refused.
  int AngleType(short type);
  short AngleType() const { return angleType_; }
  // Decimal places of shown angles and of shown numbers and lengths, 0 to 9:
  // a value of 10 or more stores 9 and returns 0.
  int AnglePlaces(WORD places);
  WORD AnglePlaces() const { return anglePlaces_; }
  int FloatPlaces(WORD places);
  WORD FloatPlaces() const { return floatPlaces_; }

  // Which camera extent is kept when a window changes shape: 0 the width, 1
  // the height. Other values are a caller error and refused.
  int CamHoldConstant(int hold);
  int CamHoldConstant() const { return holdConstant_; }

  // Dots per inch of metafile exports; refused below 10.
  int Dpi(int dpi);
  int Dpi() const { return dpi_; }

  // The class of a kind of render device (kind 0 to 3; others are a caller
  // error). A null clsid restores the kind's resolved default.
  void RenderDevClsid(int kind, const GUID* clsid);
  const GUID& RenderDevClsid(int kind) const;

  // A new render device of the kind's class (kind 0 to 3; others are a caller
  // error), created in process and asked for IRenderDevX; the caller owns the
  // reference. On failure the status code is reported (ReportOleError) and
  // null returned; with `report` the user is also told that no window
  // rendering device is registered and the main window is asked to close.
  IRenderDevX* RenderDev(int kind, int report) const;

  // Draws `grid` through the device's Grid with the environment's axis and
  // grid-line materials and an axis marker sized to the camera's held extent
  // and the environment's data space; returns what Grid returned.
  HRESULT DrawGrid(IRenderDevX* device, CTarnRenderEnv* env, const CTarnCamera& camera,
                   const CTarnGrid* grid) const;

  // The application's camera toolbar. Binding a bar loads the camera toolbar
  // bitmap and sets its 13 buttons (the seven moves as check boxes); when that
  // fails the bar is left unbound and 0 returned. Null unbinds (result 1).
  int CameraToolBar(CToolBar* bar);
  CToolBar* CameraToolBar() const { return cameraToolBar_; }

  // Binds the frame's status bar: each pane id that is not -1 names an
  // existing pane, which becomes the camera projection pane (or the move-type
  // pane), sized for the longest short name. Null unbinds.
  void CamTypeStatus(CStatusBar* bar, int projectionPaneId, int moveTypePaneId);
  CStatusBar* StatusBar() const { return statusBar_; }
  // The pane indices of the bound panes; -1 none.
  int ProjectionPane() const { return projectionPane_; }
  int MoveTypePane() const { return moveTypePane_; }
  // The text of the projection pane and of the move-type pane, shown at once;
  // nothing happens while no bar or no such pane is bound.
  void ProjectionStatus(const char* text) const;
  void MoveTypeStatus(const char* text) const;

  // Runs the "Update Rate Targets" dialog on the update targets; 1 when it
  // was closed with OK after a change was accepted (the targets then hold the
  // dialog's values), else 0 and the targets stay.
  int UpdateDialogue();

  // Half-width and half-height in pixels of the mouse pick rectangle, set at
  // start-up.
  const CPoint& PickAperture() const { return pickAperture_; }
  void PickAperture(const CPoint& aperture) { pickAperture_ = aperture; }

  // Shows a message box (OK only) that names a COM status code.
  void ReportOleError(HRESULT scode) const;
  // The text that ReportOleError shows for a code.
  static const char* OleErrorText(HRESULT scode, char* buffer, int size);

  // The settings in the application's profile, section "TarnConfig", integer
  // entries "updateMin", "updateMax", "anglePlaces", "angleType",
  // "floatPlaces", "holdConstant", "dpi". Restore reads each with the current
  // value as its default and stores it without any range check.
  void Save() const;
  void Restore();

 private:
  CToolBar* cameraToolBar_ = nullptr;
  UpdateRate updateTarget_{5, 15};
  DWORD lastCycleTime_ = 0;
  short angleType_ = 2;
  WORD anglePlaces_ = 2;
  WORD floatPlaces_ = 3;
  CStatusBar* statusBar_ = nullptr;
  int projectionPane_ = -1;
  int moveTypePane_ = -1;
  int holdConstant_ = 1;
  int dpi_ = 200;
  GUID deviceClasses_[kDeviceKinds];
  CPoint pickAperture_;
};

// The configuration, valid between the attach and the detach of the library.
extern TARN_API CTarnConfig* TarnConfig;

// Screen pixels per typographic point (1/72 inch), measured at start-up.
extern TARN_API float ScreenPixelsPerPoint;

namespace tarn {
// The library-wide default class of each device kind, which start-up fills
// with the built-in classes and then overwrites from the registry;
// RenderDevClsid(kind, nullptr) copies from here.
TARN_API GUID* DefaultDeviceClasses();
// The registry key whose default value names the class of a device kind
// ("Tarn\IRenderDev\CWnd", "...\CDC", "...\CArchive", "...\Bitmap").
TARN_API const char* DeviceClassKey(int kind);
// The built-in classes: the OpenGL device and the recording device.
extern TARN_API const GUID kOpenGLDeviceClass;
extern TARN_API const GUID kRecordingDeviceClass;
}  // namespace tarn
