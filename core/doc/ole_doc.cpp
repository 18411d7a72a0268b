// CTarnOleServerDoc: construction, the new and opened document's adoption of
// the OLE camera and grid by its views, closing, persistence between the
// environment's markers, and automation.
#include "tarn/ole_srvr.h"

#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/frame.h"
#include "plat/app.h"
#include "tarn/config.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/view.h"

// Ties the render environment that the document owns to the views that show it. A new or opened
// document pushes the environment's OLE camera, grid and renderer type into its views, and storing
// first pulls the chosen view's camera back. The environment object lives as long as the document;
// DeleteContents only empties it.
IMPLEMENT_DYNCREATE(CTarnOleServerDoc, COleServerDoc)

BEGIN_MESSAGE_MAP(CTarnOleServerDoc, COleServerDoc)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTarnOleServerDoc, COleServerDoc)
  DISP_PROPERTY_EX(CTarnOleServerDoc, "RenderEnv", GetRenderEnv, SetRenderEnv, VT_DISPATCH)
  DISP_PROPERTY_EX(CTarnOleServerDoc, "ActiveView", GetActiveView, SetActiveView, VT_DISPATCH)
  DISP_FUNCTION(CTarnOleServerDoc, "RefreshViews", RefreshViews, VT_EMPTY, VTS_BOOL)
END_DISPATCH_MAP()

namespace {
const TarnLinearKeypadFn kDefaultKeypad = static_cast<TarnLinearKeypadFn>(&TarnKeypad);

bool HoldsHeight() { return TarnConfig && TarnConfig->CamHoldConstant() == 1; }

// Whether the view is the active view of the application's active frame.
bool IsActiveView(const CTarnView* view) {
  auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  CFrameWnd* frame = main ? main->GetActiveFrame() : nullptr;
  // Keyboard focus decides when the main window is no frame or the active frame shows another
  // view.
  if (frame && frame->GetActiveView() == view) return true;
  return CWnd::GetFocus() == view;
}
}  // namespace

CTarnOleServerDoc::CTarnOleServerDoc() : m_pLinearKeypad(kDefaultKeypad) {
  m_pRenderEnv = new CTarnRenderEnv;
  if (m_pRenderEnv) m_pRenderEnv->Document(this);
  EnableAutomation();
}

CTarnOleServerDoc::~CTarnOleServerDoc() { delete m_pRenderEnv; }

void CTarnOleServerDoc::LinearKeypad(TarnLinearKeypadFn keypad) {
  m_pLinearKeypad = keypad ? keypad : kDefaultKeypad;
}

// ---------------------------------------------------------------------------
// Views

CTarnView* CTarnOleServerDoc::ChooseView() const {
  CTarnView* chosen = nullptr;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    auto* view = dynamic_cast<CTarnView*>(GetNextView(pos));
    if (!view) continue;
    // The first CTarnView stands in until an active one is found. When two pass the test, one by
    // its frame and one by focus, the later in the list wins.
    if (!chosen || IsActiveView(view)) chosen = view;
  }
  return chosen;
}

void CTarnOleServerDoc::AdoptOleSettings() {
  CTarnRenderEnv* env = m_pRenderEnv;
  if (!env) return;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    auto* view = dynamic_cast<CTarnView*>(GetNextView(pos));
    if (!view) continue;
    // The view keeps its own aspect, so it is read before the camera is overwritten.
    const float remembered = view->cameraCurrent_.Aspect();
    CTarnCamera camera = *env->OleCamera();
    // Width times aspect is the height to hold: width 8 at aspect 0.5 is height 4, so a view of
    // aspect 0.8 gets width 5. This must precede the change of aspect, because it needs the old
    // one.
    if (HoldsHeight()) camera.Width(camera.Width() * camera.Aspect() / remembered);
    camera.Aspect(remembered);
    view->cameraCurrent_ = camera;
    view->cameraDefault_ = camera;
    view->RendererType(env->RendererType());
    view->grid_ = *env->OleGrid();
    view->CameraModified();
  }
  // The chosen view's camera, now with that view's aspect, goes back to the environment so that
  // the two agree.
  if (CTarnView* chosen = ChooseView()) env->OleCamera(*chosen->CameraCurrent(), TRUE, nullptr);
  // Cleared last, so that the adoption above does not leave a document just made or opened marked
  // as changed.
  SetModifiedFlag(FALSE);
}

BOOL CTarnOleServerDoc::OnNewDocument() {
  if (!COleServerDoc::OnNewDocument()) return FALSE;
  AdoptOleSettings();
  return TRUE;
}

BOOL CTarnOleServerDoc::OnOpenDocument(LPCSTR path) {
  if (!COleServerDoc::OnOpenDocument(path)) return FALSE;
  AdoptOleSettings();
  return TRUE;
}

void CTarnOleServerDoc::OnCloseDocument() {
  m_bClosed = 1;
  COleServerDoc::OnCloseDocument();
}

void CTarnOleServerDoc::OnFinalRelease() {
  // A final release of a document still open closes it. OnCloseDocument sets m_bClosed before
  // calling the base class, so a final release that comes during or after closing deletes the
  // object instead of closing it again.
  if (!m_bClosed) {
    OnCloseDocument();
  } else {
    delete this;
  }
}

void CTarnOleServerDoc::DeleteContents() {
  COleServerDoc::DeleteContents();
  if (m_pRenderEnv) m_pRenderEnv->DeleteContents(FALSE, nullptr);
  m_bSaveCurAsOleCam = 1;
}

COleServerItem* CTarnOleServerDoc::OnGetEmbeddedItem() {
  // A negated string literal is false, so this assertion fails whenever it is reached; a derived
  // document has to override the method.
  ASSERT(!"the application's document makes its own item");
  return nullptr;
}

// ---------------------------------------------------------------------------
// Persistence

void CTarnOleServerDoc::Serialize(CArchive& ar) {
  CTarnRenderEnv* env = m_pRenderEnv;
  if (!env) return;
  if (ar.IsStoring()) {
    // The view's camera goes with the document; saving is no change.
    if (CTarnView* view = ChooseView()) env->OleCamera(*view->CameraCurrent(), FALSE, nullptr);
    ar << CSaveTable(kEnvStart, 0, nullptr);
    env->Serialize(ar);
    ar << CSaveTable(kEnvEnd, 0, nullptr);
    return;
  }
  DWORD id = 0;
  // Data that does not begin with the start marker leaves the environment unread.
  if (!CSaveTable::GetId(ar, id) || id != kEnvStart) return;
  CSaveTable::Skip(ar);
  env->Serialize(ar);
  // Records the environment does not know are skipped up to the end marker.
  while (CSaveTable::GetId(ar, id)) {
    // Skipping comes before the test so that the end marker's own record is passed over too, not
    // left for the next reader.
    CSaveTable::Skip(ar);
    if (id == kEnvEnd) break;
  }
}

// ---------------------------------------------------------------------------
// Clipboard and automation

void CTarnOleServerDoc::CopyObjectToClipboard() {
  if (COleServerItem* item = GetEmbeddedItem()) item->CopyToClipboard(TRUE);
}

void CTarnOleServerDoc::RefreshViews(BOOL modified) {
  UpdateAllViews(nullptr);
  // FALSE leaves the modified flag as it was; it does not clear it.
  if (modified) SetModifiedFlag(TRUE);
}

// TRUE adds a reference to the returned interface, which the automation caller must release.
LPDISPATCH CTarnOleServerDoc::GetRenderEnv() { return m_pRenderEnv ? m_pRenderEnv->GetIDispatch(TRUE) : nullptr; }

LPDISPATCH CTarnOleServerDoc::GetActiveView() {
  CTarnView* view = ChooseView();
  return view ? view->GetIDispatch(TRUE) : nullptr;
}

void CTarnOleServerDoc::SetRenderEnv(LPDISPATCH) { ThrowSetNotSupported(); }
void CTarnOleServerDoc::SetActiveView(LPDISPATCH) { ThrowSetNotSupported(); }

// ---------------------------------------------------------------------------
// Hooks

void CTarnOleServerDoc::OnDraw(IRenderDevX*, CTarnView*) const {}
void CTarnOleServerDoc::OnCameraPending(CTarnView*, DWORD) {}
void CTarnOleServerDoc::OnCameraChanged(CTarnView*, DWORD) {}
void CTarnOleServerDoc::OnGridChanged(CTarnView*) {}
