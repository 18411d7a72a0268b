// CTarnOleServerDoc and CTarnOleServerItem: the document base class of Tarn
// applications whose documents can be embedded in OLE containers, and its
// item.
//
// The document owns one render environment (as CTarnDoc does), persists it
// between two marker records, records it as a T3D stream (the recording of
// one picture followed by the environment between the same markers), and
// exposes it through automation ("RenderEnv", "ActiveView",
// "RefreshViews"). Its item gives the container the picture's extent (the
// environment's OLE size, HIMETRIC) and draws the picture with the
// environment's OLE camera and grid into the container's metafile through a
// device-context render device.
//
// Views of this document are views of kind 1 (CTarnView::kOleServerDoc).
#pragma once

#include "plat/oleserver.h"
#include "tarn/document.h"
#include "tarn/export.h"

class CTarnOleServerItem;

class TARN_API CTarnOleServerDoc : public COleServerDoc {
  DECLARE_DYNCREATE(CTarnOleServerDoc)

 public:
  // The markers around the environment in the document's archive and in a
  // T3D stream.
  static constexpr DWORD kEnvStart = 0x80000401;
  static constexpr DWORD kEnvEnd = 0x80000402;

  // A new environment that names this document as its owner; the default
  // length functions; automation on.
  CTarnOleServerDoc();
  ~CTarnOleServerDoc() override;

  CTarnRenderEnv* RE() const { return m_pRenderEnv; }

  // When non-zero, views copy their current camera into the environment's
  // OLE camera whenever it changes. New and opened documents start with 1.
  int SaveCurAsOleCam() const { return m_bSaveCurAsOleCam; }
  void SaveCurAsOleCam(int save) { m_bSaveCurAsOleCam = save; }

  // The length functions; null restores the library's default.
  TarnLinearInFn LinearIn() const { return m_pLinearIn; }
  void LinearIn(TarnLinearInFn in) { m_pLinearIn = in ? in : &FloatIn; }
  TarnLinearOutFn LinearOut() const { return m_pLinearOut; }
  void LinearOut(TarnLinearOutFn out) { m_pLinearOut = out ? out : &FloatOut; }
  TarnLinearKeypadFn LinearKeypad() const { return m_pLinearKeypad; }
  void LinearKeypad(TarnLinearKeypadFn keypad);

  // Puts the embedded item on the clipboard, with a link.
  void CopyObjectToClipboard();

  // Automation.
  void RefreshViews(BOOL modified);
  LPDISPATCH GetRenderEnv();
  LPDISPATCH GetActiveView();

  // The first CTarnView of the document, or a later one that is the active
  // window; null when the document has none.
  CTarnView* ChooseView() const;

  // ---- Hooks (the same four as CTarnDoc's): the base does nothing.
  virtual void OnDraw(IRenderDevX* device, CTarnView* view) const;
  virtual void OnCameraPending(CTarnView* view, DWORD reason);
  virtual void OnCameraChanged(CTarnView* view, DWORD reason);
  virtual void OnGridChanged(CTarnView* view);

  // Records one picture (the document drawn with `camera` into `rect`,
  // HIMETRIC) through the recording device into the archive, then the
  // environment between the markers. FALSE, with a message box and nothing
  // after the device's records, when no device can be had, it refuses the
  // archive or the picture cannot be begun.
  BOOL DrawToT3d(CArchive* ar, const CRect* rect, const CTarnCamera* camera, DWORD rendererType) const;
  // Writes the view's picture as a T3D file at `path`: beside it, renamed
  // into place only when complete; otherwise a message box names the file
  // and the reason, and an existing file stays as it was. TRUE when written.
  BOOL ArchiveT3d(const char* path, CTarnView* view) const;

  // ---- Framework overrides
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR path) override;
  void OnCloseDocument() override;
  void OnFinalRelease() override;
  void DeleteContents() override;
  void Serialize(CArchive& ar) override;

 protected:
  // Must be overridden by the application to make its item; the base is a
  // caller error.
  COleServerItem* OnGetEmbeddedItem() override;
  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()

 private:
  // The view camera adjustment of new and opened documents.
  void AdoptOleSettings();
  void SetRenderEnv(LPDISPATCH);
  void SetActiveView(LPDISPATCH);

  CTarnRenderEnv* m_pRenderEnv = nullptr;
  int m_bSaveCurAsOleCam = 0;
  TarnLinearInFn m_pLinearIn = &FloatIn;
  TarnLinearOutFn m_pLinearOut = &FloatOut;
  TarnLinearKeypadFn m_pLinearKeypad;
  int m_bClosed = 0;
};

class TARN_API CTarnOleServerItem : public COleServerItem {
  DECLARE_DYNAMIC(CTarnOleServerItem)

 public:
  // Made with automatic deletion; the document's SaveCurAsOleCam becomes 1.
  explicit CTarnOleServerItem(CTarnOleServerDoc* doc);

  // The document (a caller error when it is not a CTarnOleServerDoc).
  CTarnOleServerDoc* GetDocument() const;

  // An embedded item stores the document; a linked one writes nothing.
  void Serialize(CArchive& ar) override;
  // The picture with the OLE camera and grid, at the OLE size scaled by the
  // zoom factor, drawn into the container's DC through a device-context
  // device; `size` is not changed. FALSE with a message box when no device
  // can be had or it cannot be attached.
  BOOL OnDraw(CDC* dc, CSize& size) override;
  // The content aspect: the environment's OLE size.
  BOOL OnGetExtent(DVASPECT aspect, CSize& size) override;
  BOOL OnSetExtent(DVASPECT aspect, const CSize& size) override;
};
