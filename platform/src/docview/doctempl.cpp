// Document templates: the documents they hold, and the making of a document
// with its frame and view (single- and multi-document forms).
#include "plat/docview.h"

#include "plat/app.h"
#include "plat/debug.h"
#include "plat/frame.h"

// Builds a document together with its frame and view from three runtime classes, and keeps the
// list of documents so made. OpenInNewFrame is the common path: document first, then frame and
// view, then the contents, then the first update of the views. The list and each document's
// m_pDocTemplate point at each other and are changed together. The single-document form closes
// what is open before it starts; the multi-document form needs an MDI main window.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
  CloseAllDocuments();
  // Documents that would not close are no longer the template's.
  while (!docs_.IsEmpty()) docs_.RemoveHead()->m_pDocTemplate = nullptr;
}

void CDocTemplate::AddDocument(CDocument* doc) {
  ASSERT(doc && doc->m_pDocTemplate == nullptr);
  if (!doc || docs_.Find(doc)) return;
  docs_.AddTail(doc);
  doc->m_pDocTemplate = this;
}

// Also reached from the document's destructor, so a document that has already left the list is
// accepted.
void CDocTemplate::RemoveDocument(CDocument* doc) {
  if (POSITION pos = docs_.Find(doc)) docs_.RemoveAt(pos);
  if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* doc = dynamic_cast<CDocument*>(object);
  // Null here means either that no object was made or that it is of another class; the delete
  // covers both.
  if (!doc) {
    TRACE("Error: the document class %s cannot be created\n", m_pDocClass->m_lpszClassName);
    delete object;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  if (!m_pFrameClass) return nullptr;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    TRACE("Error: the frame class %s cannot be created\n", m_pFrameClass->m_lpszClassName);
    delete object;
    return nullptr;
  }
  // The context travels through the window's creation to the frame's OnCreate, which makes the
  // view from it.
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  context.m_pCurrentFrame = other;
  CRect rect = CFrameWnd::rectDefault;
  if (other && other->m_hWnd) other->GetWindowRect(&rect);
  const DWORD style = FrameParent() ? WS_CHILD | WS_OVERLAPPEDWINDOW : WS_OVERLAPPEDWINDOW;
  // A frame that refuses its creation has deleted itself with its window.
  if (!frame->LoadFrame(m_nIDResource, style, FrameParent(), &context, &rect)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL visible) {
  if (frame) frame->InitialUpdateFrame(doc, visible);
}

CDocument* CDocTemplate::OpenInNewFrame(LPCSTR path, BOOL visible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  // The document stays alive while its first frame is made.
  const BOOL autoDelete = doc->m_bAutoDelete;
  // If creation fails after a view was attached, losing that view would make the document delete
  // itself, and the delete below would be a second one.
  doc->m_bAutoDelete = FALSE;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    delete doc;
    return nullptr;
  }
  const BOOL ready = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
  if (!ready) {
    frame->DestroyWindow();  // the document goes with its last view
    return nullptr;
  }
  if (path) doc->SetPathName(path);
  // Runs after loading, so the views' first update sees the finished contents.
  InitialUpdateFrame(frame, doc, visible);
  return doc;
}

void CDocTemplate::CloseAllDocuments() {
  while (!docs_.IsEmpty()) {
    CDocument* doc = docs_.GetHead();
    // A deleted document takes itself off the list through RemoveDocument, which lowers the count.
    // If the count is unchanged and the same document is still at the head, it is taken off by
    // hand, or the loop would not end.
    const int before = docs_.GetCount();
    doc->OnCloseDocument();
    // A document that is not deleted on close leaves the list here.
    if (docs_.GetCount() == before && docs_.GetHead() == doc) RemoveDocument(doc);
  }
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL visible) {
  CloseAllDocuments();
  CDocument* doc = OpenInNewFrame(path, visible);
  if (!doc) return nullptr;
  // Closing the previous document destroys its frame, which clears m_pMainWnd if it was the main
  // window; the new frame then takes that place.
  if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd) {
    POSITION pos = doc->GetFirstViewPosition();
    if (pos) app->m_pMainWnd = doc->GetNextView(pos)->GetParentFrame();
  }
  return doc;
}

// A non-null parent also makes CreateNewFrame add WS_CHILD to the style.
CWnd* CMultiDocTemplate::FrameParent() const { return AfxGetMainWnd(); }

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL visible) {
  if (!dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) {
    ASSERT(!"a multi-document template needs an MDI frame as the main window");
    return nullptr;
  }
  return OpenInNewFrame(path, visible);
}
