// CFrameWnd: creation with its view, the active view, the layout of the pane,
// closing, the routing of commands, the message line, and
// CWnd::GetParentFrame.
#include "plat/frame.h"

#include <algorithm>

#include "plat/app.h"
#include "plat/backend.h"
#include "plat/ctrlbar.h"
#include "plat/debug.h"
#include "ui/window_impl.h"

// Runs a frame window from creation to its own deletion, with one active view and a pane laid out
// between the control bars. LoadFrame passes the creation context to OnCreate, which makes the
// view through OnCreateClient and CreateView. InitialUpdateFrame comes after the document is
// filled; it updates the views, picks the active one and shows the frame. Commands go to the
// active view, then the frame, then the application. PostNcDestroy deletes the object, so a frame
// must be allocated with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(0, 0, 640, 480);

CFrameWnd* CWnd::GetParentFrame() const {
  // The search starts at the parent, so a frame never finds itself.
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
    if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(parent);
  }
  return nullptr;
}

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

void CFrameWnd::SetMessageText(LPCSTR text) {
  messageText_ = text ? text : "";
  auto* bar = dynamic_cast<CStatusBar*>(GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR)));
  // The text is kept in messageText_ even when there is no status bar to show it.
  if (bar && bar->GetCount() > 0) bar->SetPaneText(0, messageText_, TRUE);
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       CCreateContext* context) {
  return CWnd::CreateEx(0, className, title, style, rect, parent, 0, context);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context, const RECT* rect) {
  m_nIDHelp = resourceId;
  return Create(nullptr, AfxGetAppName(), style, rect ? *rect : rectDefault, parent, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  // The creation parameter is cast unchecked: whoever creates a frame must pass a CCreateContext
  // or null there.
  auto* context = create ? static_cast<CCreateContext*>(create->lpCreateParams) : nullptr;
  return OnCreateClient(create, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // Without a view class the frame is still created, just with no view.
  if (!context || !context->m_pNewViewClass) return TRUE;
  return CreateView(context) != nullptr;
}

// RecalcLayout and InitialUpdateFrame look for AFX_IDW_PANE_FIRST, so a view made under another id
// is not sized or activated by them.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  ASSERT(context && context->m_pNewViewClass);
  if (!context || !context->m_pNewViewClass) return nullptr;
  CObject* object = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    TRACE("Error: the view class %s cannot be created as a window\n", context->m_pNewViewClass->m_lpszClassName);
    delete object;
    return nullptr;
  }
  CRect client;
  GetClientRect(&client);
  // A view that refuses its creation deletes itself with its window.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context)) return nullptr;
  return view;
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (view == old) return;
  // Stored before the views are told. The old view's handler may activate yet another view, so the
  // new one is told only if it is still the active one.
  m_pViewActive = view;
  if (!notify) return;
  if (old) old->OnActivateView(FALSE, view, old);
  if (view && m_pViewActive == view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

// Each bar takes its strip from what the earlier ones left, and client ends as the rest. In 640 by
// 480, a bottom bar of 20 gets 460 to 480, then a top bar of 30 gets 0 to 30, leaving 30 to 460.
void CFrameWnd::LayOutBars(CRect& client) {
  // A backend that shows the bars around the client area leaves it whole.
  if (!m_hWnd || plat::GetBackend().BarsOutsideClient()) return;
  // A copy, since moving a bar can run handlers that change the window's children.
  const std::vector<HWND> children = m_hWnd->children;
  for (HWND child : children) {
    auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandle(child));
    if (!bar || !plat::IsLive(child) || !(child->style & WS_VISIBLE)) continue;
    // Limited to the height left, so client cannot turn inside out.
    const int height = std::min(bar->BarHeight(), static_cast<int>(client.Height()));
    CRect place = client;
    if (bar->DocksAtBottom()) {
      place.top = client.bottom - height;
      client.bottom = place.top;
    } else {
      place.bottom = client.top + height;
      client.top = place.bottom;
    }
    bar->MoveWindow(&place);
  }
}

void CFrameWnd::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  LayOutBars(client);
  CWnd* pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST));
  if (!pane) return;
  CRect current;
  pane->GetWindowRect(&current);
  CRect frame;
  GetWindowRect(&frame);
  // Turns the pane's screen position into one relative to the frame: with the frame at (100, 50),
  // a pane at (100, 80) becomes (0, 30). An unchanged pane is then not moved again.
  current.OffsetRect(-frame.left, -frame.top);
  if (current == static_cast<const RECT&>(client)) return;
  pane->MoveWindow(&client);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL visible) {
  CView* pane = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
  if (doc) {
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
      CView* view = doc->GetNextView(pos);
      // A document may have views in other frames; those are left out.
      if (view->GetParentFrame() == this) view->OnInitialUpdate();
    }
  }
  if (pane && !GetActiveView()) SetActiveView(pane);
  if (visible) ShowWindow(SW_SHOW);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() {
  // The last frame of a document closes it; others just go.
  CDocument* doc = GetActiveDocument();
  if (doc) {
    bool otherFrame = false;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
      if (doc->GetNextView(pos)->GetParentFrame() != this) otherFrame = true;
    }
    if (!otherFrame) {
      // A refusal or a failed save keeps the window open.
      if (!doc->SaveModified()) return;
      doc->OnCloseDocument();
      // Closing the document has destroyed this frame and deleted it, so nothing may follow.
      return;
    }
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  m_pViewActive = nullptr;
  // Keeps the application from holding a pointer to a frame about to be deleted.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}
