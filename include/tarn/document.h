// CTarnDoc: the document base class of applications that are not OLE
// servers. It owns the document's render environment (materials, lights,
// cameras, grids and the scene-wide settings shared by its views), keeps the
// three length functions that dialogs and keypads use, and offers the hooks
// through which its views (CTarnView) have the application draw and tell it
// of camera and grid changes. Everything else the scene holds belongs to the
// application's derived document, which draws it in OnDraw and stores it in
// its own Serialize; this class stores nothing.
//
// The camera hooks get a reason word of kCamReason bits: the current camera
// (0x1) or the default camera (0x2) is changing, the first (0x4), a later
// (0x8) or the last step (0x10) of a drag, the frame rate above (0x20) or
// below (0x40) the update-rate targets during a drag, and, for the pending
// hook only, the window's size being applied to the cameras (0x40000000).
#pragma once

#include "plat/docview.h"
#include "tarn/export.h"
#include "tarn/keypad.h"
#include "tarn/texts.h"

class CArchive;
class CTarnCamera;
class CTarnRenderEnv;
class CTarnView;
class IRenderDevX;

// Parses a length typed by the user; non-zero when the text was accepted
// (the output function shows the value in an error message).
using TarnLinearInFn = int (*)(float& value, char const* text, char const* (*format)(float));
// Formats a length for display; the text stays valid until a later call.
using TarnLinearOutFn = char const* (*)(float value);
// Runs the numeric keypad for a length; non-zero when the user confirmed.
using TarnLinearKeypadFn = int (*)(float* value, char const* title, float* minimum, float* maximum,
                                   TarnFloatValidate validate);

// The reason bits of OnCameraPending and OnCameraChanged.
namespace kCamReason {
constexpr DWORD current = 0x00000001;
constexpr DWORD defaultCamera = 0x00000002;
constexpr DWORD dragFirst = 0x00000004;
constexpr DWORD dragStep = 0x00000008;
constexpr DWORD dragLast = 0x00000010;
constexpr DWORD tooFast = 0x00000020;
constexpr DWORD tooSlow = 0x00000040;
constexpr DWORD resize = 0x40000000;
}  // namespace kCamReason

class TARN_API CTarnDoc : public CDocument {
  DECLARE_DYNCREATE(CTarnDoc)

 public:
  // A new environment that names this document as its owner; automation on.
  CTarnDoc();
  // Deletes the environment.
  ~CTarnDoc() override;

  CTarnRenderEnv* RE() const { return m_pRenderEnv; }

  // When TRUE, every finished camera change in a view is copied into the
  // environment's OLE camera.
  BOOL SaveCurAsOleCam() const { return m_bSaveCurAsOleCam; }
  void SaveCurAsOleCam(BOOL save) { m_bSaveCurAsOleCam = save ? TRUE : FALSE; }

  // The length functions; null restores the library's default (FloatIn,
  // FloatOut, the float TarnKeypad).
  TarnLinearInFn LinearIn() const { return m_pLinearIn; }
  void LinearIn(TarnLinearInFn in) { m_pLinearIn = in ? in : &FloatIn; }
  TarnLinearOutFn LinearOut() const { return m_pLinearOut; }
  void LinearOut(TarnLinearOutFn out) { m_pLinearOut = out ? out : &FloatOut; }
  TarnLinearKeypadFn LinearKeypad() const { return m_pLinearKeypad; }
  void LinearKeypad(TarnLinearKeypadFn keypad);

  // The platform document's new document; the environment is not reset
  // (a derived document calls the environment's DeleteContents when it wants).
  BOOL OnNewDocument() override;
  // Stores and reads nothing: a derived document that keeps its environment
  // serializes it itself.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override;
  void Dump() const;
  // The last automation reference is gone: the document deletes itself.
  void OnFinalRelease() override;

  // Draws the document's content through the device, between the device's
  // BeginDraw and EndDraw, once per frame of every view (and for printing).
  // The base draws nothing.
  virtual void OnDraw(IRenderDevX* device, CTarnView* view) const;
  // A view's current (or default) camera is about to change / has changed
  // (before the view repaints). The base does nothing.
  virtual void OnCameraPending(CTarnView* view, DWORD reason);
  virtual void OnCameraChanged(CTarnView* view, DWORD reason);
  // A view's grid has changed. The base does nothing.
  virtual void OnGridChanged(CTarnView* view);

  // The T3D stream of the document: an OLE server document writes one; this
  // class writes nothing and DrawToT3d returns FALSE.
  BOOL DrawToT3d(CArchive* ar, const CRect* rect, const CTarnCamera* camera, DWORD flags) const;
  void ArchiveT3d(const char* fileName, CTarnView* view) const;

 protected:
  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()

 private:
  CTarnRenderEnv* m_pRenderEnv = nullptr;
  BOOL m_bSaveCurAsOleCam = FALSE;
  TarnLinearInFn m_pLinearIn = &FloatIn;
  TarnLinearOutFn m_pLinearOut = &FloatOut;
  TarnLinearKeypadFn m_pLinearKeypad;
};
