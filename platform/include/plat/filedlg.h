// The common file dialog: asks the user for a file to open or a name to save
// under. On the headless backend the answers are scripted
// (plat::headless::AnswerFileDialog); the GUI backend shows its toolkit's
// file dialog. ShowFileDialog asks the backend; CFileDialog is the system's
// dialog class on top of it: as the system's dialog does, it refuses a path
// whose directory does not exist (with OFN_PATHMUSTEXIST; the user is told
// and asked again), and with OFN_OVERWRITEPROMPT asks before an existing
// file is chosen ("NAME already exists.\nDo you want to replace it?", Yes or
// No; No asks again). Also the wait cursor.
#pragma once

#include <optional>
#include <string>

#include "plat/backend.h"
#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/types.h"
#include "plat/uidefs.h"

namespace plat {

// The path chosen, or nothing when the user cancelled. A saved name without
// an extension takes the request's default extension.
PLAT_API std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

}  // namespace plat

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// What the dialog is asked; the strings stay the caller's. The filter is in
// the system's form: description and pattern pairs, each ended by '\0', the
// list by a second '\0'.
struct PLAT_API OPENFILENAME {
  HWND hwndOwner = nullptr;
  LPCSTR lpstrFilter = nullptr;
  DWORD nFilterIndex = 1;
  LPSTR lpstrFile = nullptr;  // in: the initial name; out: the chosen path
  DWORD nMaxFile = 0;         // characters of lpstrFile, terminator included
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  LPCSTR lpstrDefExt = nullptr;
};

class PLAT_API CFileDialog {
 public:
  // `filter` in the class library's form: "description|pattern|...||".
  CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
              CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK with the path in m_ofn.lpstrFile (cut to nMaxFile) and GetPathName;
  // IDCANCEL when the user cancelled or the path does not fit.
  virtual int DoModal();
  CString GetPathName() const { return path_.c_str(); }
  CString GetFileName() const;
  CString GetFileExt() const;

  OPENFILENAME m_ofn;

 private:
  bool open_;
  std::string filter_;  // the system's form of the constructor's filter
  std::string defExt_;
  std::string file_;    // the buffer m_ofn.lpstrFile starts with
  std::string path_;
};

namespace plat {
// The wait cursor: shown while at least one Begin is not yet ended.
PLAT_API void BeginWaitCursor();
PLAT_API void EndWaitCursor();
PLAT_API int WaitCursorDepth();
}  // namespace plat

// Shows the wait cursor for its lifetime.
class PLAT_API CWaitCursor {
 public:
  CWaitCursor() { plat::BeginWaitCursor(); }
  ~CWaitCursor() { plat::EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}
};
