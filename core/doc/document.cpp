// CTarnDoc: the document's environment, its length functions and the hooks
// its views call.
#include "tarn/document.h"

#include "plat/debug.h"
#include "tarn/rendenv.h"

IMPLEMENT_DYNCREATE(CTarnDoc, CDocument)

BEGIN_MESSAGE_MAP(CTarnDoc, CDocument)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTarnDoc, CDocument)
END_DISPATCH_MAP()

namespace {
const TarnLinearKeypadFn kDefaultKeypad = static_cast<TarnLinearKeypadFn>(&TarnKeypad);
}  // namespace

CTarnDoc::CTarnDoc() : m_pLinearKeypad(kDefaultKeypad) {
  EnableAutomation();
  // A failed allocation that throws leaves by the exception; one that gives
  // no object leaves the pointer null.
  m_pRenderEnv = new CTarnRenderEnv;
  if (m_pRenderEnv) m_pRenderEnv->Document(this);
}

CTarnDoc::~CTarnDoc() { delete m_pRenderEnv; }

void CTarnDoc::LinearKeypad(TarnLinearKeypadFn keypad) { m_pLinearKeypad = keypad ? keypad : kDefaultKeypad; }

BOOL CTarnDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CTarnDoc::Serialize(CArchive&) {}

void CTarnDoc::AssertValid() const {
  CDocument::AssertValid();
  ASSERT(m_pRenderEnv != nullptr);
}

void CTarnDoc::Dump() const {
  TRACE("CTarnDoc \"%s\": environment %p, save current as OLE camera %d\n", GetTitle().c_str(),
        static_cast<const void*>(m_pRenderEnv), m_bSaveCurAsOleCam);
}

void CTarnDoc::OnFinalRelease() { CDocument::OnFinalRelease(); }

void CTarnDoc::OnDraw(IRenderDevX*, CTarnView*) const {}
void CTarnDoc::OnCameraPending(CTarnView*, DWORD) {}
void CTarnDoc::OnCameraChanged(CTarnView*, DWORD) {}
void CTarnDoc::OnGridChanged(CTarnView*) {}

BOOL CTarnDoc::DrawToT3d(CArchive*, const CRect*, const CTarnCamera*, DWORD) const { return FALSE; }
void CTarnDoc::ArchiveT3d(const char*, CTarnView*) const {}
