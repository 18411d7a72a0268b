// The multi-document frames: CMDIFrameWnd with its children and the active
// one, CMDIChildWnd with its activation.
#include "plat/frame.h"

#include <algorithm>

#include "plat/app.h"
#include "plat/backend.h"
#include "plat/debug.h"

// Lets one main frame hold many document frames inside an MDI client window and tracks which is
// active. A child registers while it is being created and leaves when destroyed; children_ keeps
// creation order, activationOrder_ the order of last use. Activation goes through
// CMDIFrameWnd::MDIActivate, which updates that state, sends WM_MDIACTIVATE to the old and new
// child, and informs the backend. Each child then passes the change on to its view.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// The MDI client: the window of the frame's client area that holds the
// children; WM_MDIACTIVATE sent to it (the child in wParam) activates one.

namespace {

class MdiClientWnd final : public CWnd {
 public:
  explicit MdiClientWnd(CMDIFrameWnd* frame) : frame_(frame) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MDIACTIVATE) {
      // The handle is checked before it is turned into a CWnd. A null or dead one is ignored, so
      // this message cannot leave the frame without an active child.
      if (HWND child = reinterpret_cast<HWND>(wParam); ::IsWindow(child)) frame_->MDIActivate(CWnd::FromHandle(child));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  CMDIFrameWnd* frame_;
};

}  // namespace

// ---------------------------------------------------------------------------
// CMDIFrameWnd

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

// The context is not used: views belong to the children. The client window takes the
// AFX_IDW_PANE_FIRST id, so RecalcLayout sizes it as it would a view.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
  auto client = std::make_unique<MdiClientWnd>(this);
  CRect rect;
  GetClientRect(&rect);
  if (!client->CreateEx(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, this, AFX_IDW_PANE_FIRST))
    return FALSE;
  mdiClient_ = std::move(client);
  return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (maximized) *maximized = FALSE;
  return active_;
}

void CMDIFrameWnd::MDIActivate(CWnd* wnd) {
  auto* child = dynamic_cast<CMDIChildWnd*>(wnd);
  // Null is allowed and means no active child; any other window must be registered in children_.
  if (wnd && (!child || std::find(children_.begin(), children_.end(), child) == children_.end())) {
    ASSERT(!"MDIActivate of a window that is no child of this frame");
    return;
  }
  if (child == active_) return;
  CMDIChildWnd* old = active_;
  active_ = child;
  if (child) {
    // Moved to the end and kept only once: with A, B, C, activating A gives B, C, A, and if A then
    // closes, C is next.
    activationOrder_.erase(std::remove(activationOrder_.begin(), activationOrder_.end(), child),
                           activationOrder_.end());
    activationOrder_.push_back(child);
  }
  const auto oldHandle = reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr);
  const auto newHandle = reinterpret_cast<LPARAM>(child ? child->m_hWnd : nullptr);
  if (old && old->m_hWnd) old->SendMessage(WM_MDIACTIVATE, oldHandle, newHandle);
  // The old child's handler may have activated another one. The new child is told only if it is
  // still active, and the backend is given active_ for the same reason.
  if (child && active_ == child) child->SendMessage(WM_MDIACTIVATE, oldHandle, newHandle);
  plat::GetBackend().MDIChildActivated(mdiClient_ ? mdiClient_->m_hWnd : nullptr, active_ ? active_->m_hWnd : nullptr);
}

void CMDIFrameWnd::MDINext() {
  if (children_.empty()) return;
  auto it = std::find(children_.begin(), children_.end(), active_);
  // Wraps from the last child to the first, and also starts at the first when none is active.
  if (it == children_.end() || ++it == children_.end()) it = children_.begin();
  MDIActivate(*it);
}

void CMDIFrameWnd::OnClose() {
  // Every child's document is asked first; one that must stay keeps them all.
  for (CMDIChildWnd* child : children_) {
    CDocument* doc = child->GetActiveDocument();
    // Documents saved before a refusal stay saved; no window has been destroyed yet.
    if (doc && !doc->SaveModified()) return;
  }
  DestroyWindow();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  if (active_) return active_;
  return this;
}

CView* CMDIFrameWnd::GetActiveView() const { return active_ ? active_->GetActiveView() : CFrameWnd::GetActiveView(); }

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The active child tries its view, itself and the application before this frame's own handlers
  // get their turn.
  if (active_ && active_->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

// Registering does not activate; that follows in the child's InitialUpdateFrame or by an explicit
// call.
void CMDIFrameWnd::ChildCreated(CMDIChildWnd* child) { children_.push_back(child); }

void CMDIFrameWnd::ChildDestroyed(CMDIChildWnd* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  activationOrder_.erase(std::remove(activationOrder_.begin(), activationOrder_.end(), child),
                         activationOrder_.end());
  if (active_ != child) return;
  // Cleared before another child is activated, so MDIActivate finds no old child and sends nothing
  // to the one being destroyed.
  active_ = nullptr;
  // While the MDI frame itself goes, no other child is activated.
  if (!::IsWindow(m_hWnd)) return;
  // The most recently active of the others takes its place.
  CMDIChildWnd* next = !activationOrder_.empty() ? activationOrder_.back()
                       : !children_.empty()      ? children_.back()
                                                 : nullptr;
  if (next) {
    MDIActivate(next);
  } else {
    plat::GetBackend().MDIChildActivated(mdiClient_ ? mdiClient_->m_hWnd : nullptr, nullptr);
  }
}

// ---------------------------------------------------------------------------
// CMDIChildWnd

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context) {
  if (!parent) parent = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  ASSERT(parent != nullptr);
  if (!parent) return FALSE;
  // Set before the window exists, because OnCreate runs inside the creation and registers through
  // it. The window's parent is the MDI client, not the frame, so the frame has to be remembered
  // here.
  mdiFrame_ = parent;
  CWnd* client = parent->MDIClient() ? parent->MDIClient() : parent;
  return CFrameWnd::Create(className, title, style | WS_CHILD, rect, client, context);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context, const RECT* rect) {
  m_nIDHelp = resourceId;
  // A parent that is not an MDI frame becomes null, and Create then tries the main window.
  return Create(nullptr, AfxGetAppName(), style, rect ? *rect : rectDefault, dynamic_cast<CMDIFrameWnd*>(parent),
                context);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT create) {
  if (mdiFrame_) mdiFrame_->ChildCreated(this);
  return CFrameWnd::OnCreate(create);
}

void CMDIChildWnd::OnDestroy() {
  // The base handler first forgets the active view, before the frame picks another child.
  CFrameWnd::OnDestroy();
  if (mdiFrame_) mdiFrame_->ChildDestroyed(this);
  mdiFrame_ = nullptr;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return mdiFrame_; }

void CMDIChildWnd::MDIActivate() {
  if (mdiFrame_) mdiFrame_->MDIActivate(this);
}

BOOL CMDIChildWnd::IsActiveChild() const { return mdiFrame_ && mdiFrame_->MDIGetActive() == this; }

void CMDIChildWnd::InitialUpdateFrame(CDocument* doc, BOOL visible) {
  CFrameWnd::InitialUpdateFrame(doc, visible);
  // Comes after the base call, which has updated the views and chosen the active one, so
  // OnMDIActivate has a view to tell.
  if (visible) MDIActivate();
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
  // An inactive child keeps its active view, so the same view is told when the child becomes
  // active again.
  CView* view = GetActiveView();
  if (!view) return;
  if (activate) {
    view->OnActivateView(TRUE, view, view);
  } else {
    view->OnActivateView(FALSE, view, view);
  }
}
