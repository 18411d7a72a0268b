// CFileDialog through the platform's file dialog, with the system dialog's
// own checks (existing path, overwrite question), and the wait cursor.
#include "plat/filedlg.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "plat/msgbox.h"
#include "plat/wnd.h"

namespace {

// "a|b|c|d||" to the system's "a\0b\0c\0d\0\0".
std::string SystemFilter(LPCSTR filter) {
  // A null filter becomes an empty string. The string keeps the embedded NULs, and c_str() adds
  // one more, so "a|b|" with a single closing bar still ends in two NULs.
  std::string out = filter ? filter : "";
  for (char& c : out)
    if (c == '|') c = '\0';
  return out;
}

// A filter in the system's form ("a\0b\0\0") as the backend takes it ("a|b|").
std::string BackendFilter(LPCSTR filter) {
  std::string out;
  if (!filter) return out;
  // Each step jumps over one string and its NUL, and an empty string ends the list: "a\0b\0\0"
  // gives "a|b|".
  for (const char* p = filter; *p; p += std::strlen(p) + 1) out += std::string(p) + "|";
  return out;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // A file directly under the root, such as "/x", has its slash at 0, where substr would give an
  // empty path. A name without a slash belongs to ".", and "a/b/c" to "a/b".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  // A failed stat counts as "not a directory", whatever the reason for the failure.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// Number of BeginWaitCursor calls not yet matched by EndWaitCursor.
int waitDepth = 0;

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : open_(openFileDialog != FALSE),
      filter_(SystemFilter(filter)),
      defExt_(defaultExtension ? defaultExtension : ""),
      file_(fileName ? fileName : "") {
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  // m_ofn points into this object's own strings, so they have to stay unchanged while it is in
  // use. A null argument stays null instead of becoming an empty string.
  m_ofn.lpstrFilter = filter ? filter_.c_str() : nullptr;
  m_ofn.lpstrDefExt = defaultExtension ? defExt_.c_str() : nullptr;
  m_ofn.Flags = flags;
}

// Reads m_ofn at the time of the call, so fields the caller sets after construction take effect,
// and lpstrFile wins over the constructor's file name.
int CFileDialog::DoModal() {
  plat::FileDialogRequest request;
  request.owner = m_ofn.hwndOwner;
  request.open = open_;
  request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (open_ ? "Open" : "Save As");
  const std::string directory = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
  const std::string name = m_ofn.lpstrFile ? m_ofn.lpstrFile : file_;
  request.initialPath = directory.empty() ? name : (name.empty() ? directory : directory + "/" + name);
  request.filter = BackendFilter(m_ofn.lpstrFilter);
  request.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";

  // A failed check shows its message and asks again with the same request. The loop ends by a
  // cancel, an accepted path or a path too long for the buffer.
  for (;;) {
    std::optional<std::string> answer = plat::ShowFileDialog(request);
    if (!answer) return IDCANCEL;
    std::string chosen = *answer;
    if (chosen[0] != '/' && !directory.empty()) chosen = directory + "/" + chosen;
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !IsDirectory(DirectoryOf(chosen))) {
      AfxMessageBox((chosen + "\nPath does not exist.\nCheck the path and try again.").c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(chosen)) {
      AfxMessageBox((chosen + "\nFile not found.\nCheck the file name and try again.").c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    // The tests run from left to right, so the question appears just when saving over an existing
    // path with the flag set. Any answer but Yes returns to the dialog.
    if (!open_ && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(chosen) &&
        AfxMessageBox((NameOf(chosen) + " already exists.\nDo you want to replace it?").c_str(),
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      continue;
    }
    if (m_ofn.lpstrFile) {
      // The terminator counts too: a path of 9 characters needs nMaxFile of at least 10.
      if (chosen.size() + 1 > m_ofn.nMaxFile) return IDCANCEL;  // does not fit the caller's buffer
      std::memcpy(m_ofn.lpstrFile, chosen.c_str(), chosen.size() + 1);
    }
    path_ = chosen;
    return IDOK;
  }
}

CString CFileDialog::GetFileName() const { return NameOf(path_).c_str(); }

CString CFileDialog::GetFileExt() const {
  const std::string name = NameOf(path_);
  // The last dot decides: "a.tar.gz" gives "gz", and a name without a dot gives an empty string.
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? CString() : CString(name.substr(dot + 1).c_str());
}

namespace plat {

void BeginWaitCursor() {
  if (waitDepth++ == 0) GetBackend().WaitCursor(true);
}

void EndWaitCursor() {
  // An unmatched call is ignored. A negative depth would keep the next BeginWaitCursor from seeing
  // 0 and turning the cursor on.
  if (waitDepth == 0) return;
  if (--waitDepth == 0) GetBackend().WaitCursor(false);
}

int WaitCursorDepth() { return waitDepth; }

}  // namespace plat
