// Frame windows: CFrameWnd, a window that holds a view (the pane that fills
// its client area), routes commands to it first and shows messages in its
// status bar; CMDIFrameWnd, the main
// window of a multi-document application, whose children are CMDIChildWnd
// frames of which one is active at a time.
//
// The MDI frame's client area is an MDI client window ("MDICLIENT", the pane
// of the frame's layout) whose children are the CMDIChildWnd frames.
//
// Activation. Making a child active (MDIActivate, or a click into an inactive
// one by the view's own code, or WM_MDIACTIVATE sent to the MDI client with
// the child in wParam, which is how the backend passes on the user's choice)
// sends WM_MDIACTIVATE to the child losing and then to the child gaining
// activation; each tells its active view through OnActivateView. Then the
// backend hears of it (Backend::MDIChildActivated). When the active child is
// destroyed the most recently active remaining child takes its place.
//
// Frames are made with new and delete themselves when their window is gone.
#pragma once

#include <memory>
#include <vector>

#include "plat/docview.h"
#include "plat/export.h"
#include "plat/wnd.h"

// The id of the view that fills a frame.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The id of a frame's status bar, whose first pane is the message line.
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

class PLAT_API CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  // The size of a frame whose creator gives none: 640 by 480 client pixels.
  static const CRect rectDefault;

  CFrameWnd();
  ~CFrameWnd() override;

  using CWnd::Create;
  // Creates the frame; with a context, its view too (OnCreateClient).
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
              CCreateContext* context);
  // Creates the frame from its resource id (kept, no menus here) with the
  // default rectangle, or `rect` when given.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context,
                         const RECT* rect = nullptr);

  // The active view; with `notify` the old and the new view hear of it
  // through OnActivateView.
  virtual CView* GetActiveView() const;
  void SetActiveView(CView* view, BOOL notify = TRUE);
  // The document of the active view.
  virtual CDocument* GetActiveDocument();
  // The frame whose view is active: this frame; an MDI frame's active child.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  // Lays the visible control bars out inside the client area (tool bars
  // along the top, status bars along the bottom, in creation order), unless
  // the backend shows them outside it, and sizes the pane (the view, id
  // AFX_IDW_PANE_FIRST) to what is left.
  virtual void RecalcLayout();
  // Sends OnInitialUpdate to the frame's views, activates the pane and shows
  // the frame when `visible`.
  virtual void InitialUpdateFrame(CDocument* doc, BOOL visible);

  // Commands: the active view (and its document), then the frame, then the
  // application.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  // The message line: the first pane of the frame's status bar (its child
  // CStatusBar with id AFX_IDW_STATUS_BAR), repainted at once. The frame
  // keeps the text, also when it has no status bar.
  void SetMessageText(LPCSTR text);
  const CString& MessageText() const { return messageText_; }

 protected:
  // Makes the view of the context as the pane; FALSE refuses the frame.
  virtual BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Places the bars and shrinks `client` to the area left for the pane.
  void LayOutBars(CRect& client);

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // Closing the last frame of a document closes the document; closing the
  // main window ends the application's frames.
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  CView* m_pViewActive = nullptr;
  UINT m_nIDHelp = 0;

 private:
  CString messageText_;

  friend class CView;
};

class CMDIChildWnd;

class PLAT_API CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // The active child, or null.
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  // Makes `child` the active child.
  void MDIActivate(CWnd* child);
  // Activates the child after the active one (in creation order), wrapping.
  void MDINext();
  // The children, in creation order.
  const std::vector<CMDIChildWnd*>& Children() const { return children_; }
  // The MDI client window, the parent of the children (null before the
  // frame's window is made).
  CWnd* MDIClient() const { return mdiClient_.get(); }

  CFrameWnd* GetActiveFrame() override;
  CView* GetActiveView() const override;
  // Commands: the active child first, then the frame.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  // Makes the MDI client window, which fills the client area.
  BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
  // Closing the MDI frame asks each child's document, then ends them all.
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  friend class CMDIChildWnd;
  void ChildCreated(CMDIChildWnd* child);
  void ChildDestroyed(CMDIChildWnd* child);

  std::vector<CMDIChildWnd*> children_;
  std::vector<CMDIChildWnd*> activationOrder_;  // most recent last
  CMDIChildWnd* active_ = nullptr;
  std::unique_ptr<CWnd> mdiClient_;
};

class PLAT_API CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  using CFrameWnd::Create;
  // Creates the child inside the MDI frame `parent` (the application's main
  // window when null).
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
              CCreateContext* context);
  BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context,
                 const RECT* rect = nullptr) override;

  CMDIFrameWnd* GetMDIFrame() const;
  // Makes this child the active one of its MDI frame.
  void MDIActivate();
  BOOL IsActiveChild() const;
  void InitialUpdateFrame(CDocument* doc, BOOL visible) override;

 protected:
  // The child gained (activate TRUE) or lost activation; its active view
  // hears of it.
  afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CMDIFrameWnd* mdiFrame_ = nullptr;
};
