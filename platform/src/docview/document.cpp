// CDocument: the list of views, the modified flag, title and path, new, open,
// save and close through Serialize, and the routing of commands.
#include "plat/docview.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/except.h"
#include "plat/file.h"
#include "plat/frame.h"
#include "plat/msgbox.h"

// Holds a document's views, path, title and modified flag, and moves its contents to and from disk
// through Serialize. Views and document point at each other, and AddView and RemoveView change
// both sides together. When the last view leaves, an auto-deleting document closes and deletes
// itself, so a call that can remove a view may end the object. Loading and saving report failures
// to the user and return FALSE.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The file's name without its directory.
std::string FileTitle(const char* path) {
  // "/home/notes.txt" gives "notes.txt"; a path without a slash is returned whole.
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void TellUser(const char* what, const char* path, const std::string& reason) {
  std::string text = std::string(what) + " \"" + path + "\"";
  if (!reason.empty()) text += ": " + reason;
  text += ".";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CDocument::CDocument() : title_("Untitled") {}

CDocument::~CDocument() {
  // Views that outlive the document must not keep a pointer to it. The list is emptied directly,
  // so OnChangedViewList is not called during destruction.
  for (POSITION pos = views_.GetHeadPosition(); pos;) views_.GetNext(pos)->m_pDocument = nullptr;
  views_.RemoveAll();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::AddView(CView* view) {
  ASSERT(view != nullptr && view->m_pDocument == nullptr);
  if (!view || view->m_pDocument || views_.Find(view)) return;
  views_.AddTail(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  if (!view) return;
  POSITION pos = views_.Find(view);
  ASSERT(pos != nullptr);
  if (!pos) return;
  views_.RemoveAt(pos);
  // Cleared before the notification, which may delete this document; nothing here touches a member
  // after it.
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // closing_ stops the views destroyed by OnCloseDocument from starting a second close.
  if (views_.IsEmpty() && m_bAutoDelete && !closing_) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  for (POSITION pos = views_.GetHeadPosition(); pos;) {
    CView* view = views_.GetNext(pos);
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}

void CDocument::SetTitle(LPCSTR title) { title_ = title ? title : ""; }

void CDocument::SetPathName(LPCSTR path, BOOL) {
  pathName_ = path ? path : "";
  // The title follows the path, so a title set earlier is replaced; a null path leaves both empty.
  SetTitle(FileTitle(pathName_.c_str()).c_str());
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(FALSE);
  pathName_.Empty();
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
  if (!path || !*path) return FALSE;
  CFile file;
  CFileException error;
  // Opened before DeleteContents, so a file that cannot be opened leaves the present contents
  // alone.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    TellUser("Cannot open the document", path, error.GetErrorMessage());
    return FALSE;
  }
  DeleteContents();
  try {
    // bNoFlushOnDelete keeps the archive's destructor from flushing while an exception unwinds;
    // the explicit Close does the work on the normal path.
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    Serialize(ar);
    ar.Close();
  } catch (const CException& e) {
    file.Abort();
    // Drops whatever was read before the failure.
    DeleteContents();
    TellUser("Cannot read the document", path, e.GetErrorMessage());
    return FALSE;
  }
  file.Close();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR path) {
  if (!path || !*path) return FALSE;
  // Written beside the file, renamed into place when complete.
  std::string temporary = std::string(path) + ".XXXXXX";
  // mkstemp replaces the six X's in the string itself, so temporary then holds the real name.
  // Being in the target's directory, the file can be renamed over the target in one step.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    TellUser("Cannot save the document", path, std::strerror(errno));
    return FALSE;
  }
  // The new file keeps the old one's permissions, else the usual ones.
  struct stat old {};
  // mkstemp creates the file with mode 0600, so the mode has to be set explicitly. The mask 07777
  // drops the file type: 0100644 becomes 0644.
  if (::stat(path, &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so it is put back at once. With 022 the new file gets
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  ::close(fd);
  CFile file;
  CFileException error;
  if (!file.Open(temporary.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
    std::remove(temporary.c_str());
    TellUser("Cannot save the document", path, error.GetErrorMessage());
    return FALSE;
  }
  try {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    Serialize(ar);
    ar.Close();
    // Inside the try, so an error on closing also prevents the rename.
    file.Close();
  } catch (const CException& e) {
    file.Abort();
    std::remove(temporary.c_str());
    TellUser("Cannot save the document", path, e.GetErrorMessage());
    return FALSE;
  }
  if (std::rename(temporary.c_str(), path) != 0) {
    // Taken before std::remove, which may change errno.
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    TellUser("Cannot save the document", path, reason);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// TRUE means the caller may go on and close. Choosing No gives TRUE with the modified flag still
// set; Cancel or a failed save gives FALSE.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  const std::string question = std::string("Save changes to ") + title_.c_str() + "?";
  switch (AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDNO:
      return TRUE;
    case IDYES:
      // Without a path there is nowhere to save to: the document stays open.
      if (pathName_.IsEmpty()) {
        TellUser("Cannot save the document", title_.c_str(), "it has no file yet");
        return FALSE;
      }
      return OnSaveDocument(pathName_.c_str());
    default:
      return FALSE;
  }
}

void CDocument::OnCloseDocument() {
  if (closing_) return;
  closing_ = true;
  const BOOL autoDelete = m_bAutoDelete;
  // Destroying a frame destroys its views, which leave the list.
  while (!views_.IsEmpty()) {
    CView* view = views_.GetHead();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && frame->m_hWnd) {
      frame->DestroyWindow();
    } else if (view->m_hWnd) {
      view->DestroyWindow();
    }
    // The view may already be deleted, so only its address is compared.
    if (!views_.IsEmpty() && views_.GetHead() == view) RemoveView(view);  // a view without a window
  }
  DeleteContents();
  // Reset so that a document that is kept can be closed again later.
  closing_ = false;
  if (autoDelete) delete this;
}

void CDocument::OnFinalRelease() { OnCloseDocument(); }

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}
