// The application's document templates: adding them, new and opened
// documents through the first template, and closing every document.
#include "plat/app.h"

#include "plat/debug.h"
#include "plat/docview.h"

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  ASSERT(docTemplate != nullptr);
  if (docTemplate) templates_.push_back(docTemplate);
}

CDocument* CWinApp::OnFileNew() {
  return templates_.empty() ? nullptr : templates_.front()->OpenDocumentFile(nullptr);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  if (!path || templates_.empty()) return nullptr;
  return templates_.front()->OpenDocumentFile(path);
}

void CWinApp::CloseAllDocuments() {
  for (CDocTemplate* docTemplate : templates_) docTemplate->CloseAllDocuments();
}

void CWinApp::DeleteDocTemplates() {
  for (CDocTemplate* docTemplate : templates_) delete docTemplate;
  templates_.clear();
}
