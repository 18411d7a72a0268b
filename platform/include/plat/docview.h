// Documents and views: CDocument holds an application's data and the list of
// views that show it; CView is a child window of a frame that draws one
// document (OnDraw on WM_PAINT, OnPrint for a printer DC) and hears of its
// changes (OnUpdate); document templates (CDocTemplate and its single- and
// multi-document forms) make a document with its frame and view.
//
// Lifetimes follow the class library's rules: documents, frames and views
// are made with new. A view deletes itself when its window is gone and then
// leaves its document; a document whose last view left closes itself
// (m_bAutoDelete); closing a document destroys the frames of its views.
//
// Opening and saving go through Serialize over a CArchive on the file: a
// file that cannot be opened or read is refused with a message box that names
// it, and saving writes beside the file and renames into place, so a failed
// save leaves the old file as it was.
#pragma once

#include "plat/cmdtarget.h"
#include "plat/coll.h"
#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/rect.h"
#include "plat/wnd.h"

class CArchive;
class CDC;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

// What a frame and its view are made from (the creation parameter of a frame
// and of its view).
struct PLAT_API CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// The state of one print job as the view's printing code sees it.
struct PLAT_API CPrintInfo {
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
  CRect m_rectDraw;  // the printable area of the page, in logical units of the printer DC
  void* m_lpUserData = nullptr;

  void SetMinPage(UINT page) { m_nMinPage = page; }
  void SetMaxPage(UINT page) { m_nMaxPage = page; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
};

class PLAT_API CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  // Views still in the list are detached from it (they keep drawing nothing).
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // ---- Views
  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const { return views_.GetHeadPosition(); }
  CView* GetNextView(POSITION& pos) const { return views_.GetNext(pos); }
  int GetViewCount() const { return views_.GetCount(); }
  // Calls OnUpdate of every view except `sender`.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  // Runs when a view came or went; closes the document when the last view
  // went and m_bAutoDelete is set.
  virtual void OnChangedViewList();

  // ---- State
  BOOL IsModified() const { return modified_; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified ? TRUE : FALSE; }
  const CString& GetTitle() const { return title_; }
  virtual void SetTitle(LPCSTR title);
  const CString& GetPathName() const { return pathName_; }
  // Stores the path; the title becomes the file's name.
  virtual void SetPathName(LPCSTR path, BOOL addToRecent = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // ---- Life cycle
  // A new document: DeleteContents, not modified, no path.
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize. Refused (FALSE, with a message box that
  // names the file and the reason) when it cannot be opened or read; the
  // contents are then emptied (DeleteContents).
  virtual BOOL OnOpenDocument(LPCSTR path);
  // Writes the document through Serialize beside `path` and renames into
  // place; FALSE with a message box when that fails (the old file stays).
  virtual BOOL OnSaveDocument(LPCSTR path);
  // Destroys the frames of the views, empties the contents and, with
  // m_bAutoDelete, deletes the document.
  virtual void OnCloseDocument();
  // Empties the document's data (the base does nothing).
  virtual void DeleteContents();
  // Asks whether a modified document is to be saved ("Save changes to
  // TITLE?", Yes, No, Cancel); TRUE when it may close: not modified, No, or
  // Yes and saved to its path. Cancel, or Yes without a path or with a failed
  // save, keeps it open.
  virtual BOOL SaveModified();
  // The final release of automation closes the document.
  void OnFinalRelease() override;

  // Commands go to the document's map, then to its template's.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  plat::PointerList<CView*> views_;
  BOOL modified_ = FALSE;
  CString title_;
  CString pathName_;
  bool closing_ = false;
};

class PLAT_API CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView();
  // A view still in a document's list leaves it.
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // Draws the document: on WM_PAINT with the paint DC (after OnPrepareDC),
  // through OnPrint when printing.
  virtual void OnDraw(CDC* dc) = 0;
  // The document changed (UpdateAllViews); the base invalidates the view.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  // Called once after the frame is made; the base calls OnUpdate(nullptr, 0, nullptr).
  virtual void OnInitialUpdate();
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  // Prints a page; the base calls OnDraw with the printer DC.
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  // The view became (activate TRUE) or stopped being the active view of its frame.
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

  // Commands go to the view's map, then to its document.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  // WM_CREATE: the creation parameter (a CCreateContext) names the document
  // the view joins.
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnPaint();
  // The frame stops naming the view as its active one.
  afx_msg void OnDestroy();
  // The view object is deleted with its window.
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};

// ---------------------------------------------------------------------------
// Document templates

class PLAT_API CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  // The classes of the documents, frames and views it makes (all dynamically
  // creatable); the resource id is kept for the application.
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  // Closes the documents it still holds.
  ~CDocTemplate() override;
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);
  POSITION GetFirstDocPosition() const { return docs_.GetHeadPosition(); }
  CDocument* GetNextDoc(POSITION& pos) const { return docs_.GetNext(pos); }
  int GetDocumentCount() const { return docs_.GetCount(); }

  // A new document of the template's class, added to the template; null when
  // the class cannot be made.
  virtual CDocument* CreateNewDocument();
  // A new frame (not yet shown) with a view of the document; `other` is a
  // frame whose size the new one takes. Null when it cannot be made.
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  // Sends the views their OnInitialUpdate, activates the frame's view and
  // shows the frame when `visible`.
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL visible = TRUE);
  // A new document (path null: OnNewDocument; else OnOpenDocument) in a new
  // frame with its view; null when any step fails (nothing is left behind).
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL visible = TRUE) = 0;
  // Closes every document of the template.
  void CloseAllDocuments();

  UINT m_nIDResource = 0;
  const CRuntimeClass* m_pDocClass = nullptr;
  const CRuntimeClass* m_pFrameClass = nullptr;
  const CRuntimeClass* m_pViewClass = nullptr;

 protected:
  // The frame's parent: null for a top-level frame.
  virtual CWnd* FrameParent() const { return nullptr; }
  // Shared steps of OpenDocumentFile.
  CDocument* OpenInNewFrame(LPCSTR path, BOOL visible);

 private:
  plat::PointerList<CDocument*> docs_;
};

// One document at a time, in a top-level frame that becomes the
// application's main window.
class PLAT_API CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  using CDocTemplate::CDocTemplate;
  // The document it holds is closed first.
  CDocument* OpenDocumentFile(LPCSTR path, BOOL visible = TRUE) override;
};

// Any number of documents, each in an MDI child of the application's main
// window (which must be a CMDIFrameWnd).
class PLAT_API CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)

 public:
  using CDocTemplate::CDocTemplate;
  CDocument* OpenDocumentFile(LPCSTR path, BOOL visible = TRUE) override;

 protected:
  CWnd* FrameParent() const override;
};
