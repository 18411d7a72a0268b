// CWinApp: the application object. There is at most one; it names the
// application, holds its main window and reads and writes its profile, an INI
// file of the application's choosing (m_pszProfileName, set through
// SetProfilePath). Without a choice the profile is $TARN_PROFILE, else
// $XDG_CONFIG_HOME/tarn/<name>.ini, else ~/.config/tarn/<name>.ini.
#pragma once

#include <string>
#include <vector>

#include "plat/cmdtarget.h"
#include "plat/cstring.h"
#include "plat/export.h"

class CDocTemplate;
class CDocument;
class CWnd;

class PLAT_API CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // A null name takes the program's name.
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  // The base gives the code that WM_QUIT carried (0 when the loop ended
  // because the main window went).
  virtual int ExitInstance();
  // The message loop: lets the backend turn its input into messages,
  // dispatches every queued message and waits for more, until WM_QUIT
  // (PostQuitMessage) is taken out, the main window is gone, or the backend
  // says that no input can come any more (the headless backend, once its
  // queue is empty). Returns ExitInstance().
  virtual int Run();
  // Called by Run each time the queue has been emptied, before it waits: the
  // base brings the main window's control bars up to date
  // (WM_IDLEUPDATECMDUI to its children, disabling items nobody handles).
  // Returns whether it wants to be called again before the next wait.
  virtual BOOL OnIdle(LONG count);

  // The profile's integer entries: GetProfileInt gives `defaultValue` when the
  // entry is missing or not a number; WriteProfileInt is FALSE when the file
  // cannot be written (the old file then stays as it was).
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

  // Chooses the profile file (nullptr: back to the default).
  void SetProfilePath(LPCSTR path);
  // The profile file in use.
  std::string ProfilePath() const;

  // Document templates, in the order added; the application owns them and
  // deletes them (closing their documents) when it is destroyed.
  void AddDocTemplate(CDocTemplate* docTemplate);
  const std::vector<CDocTemplate*>& DocTemplates() const { return templates_; }
  // A new document of the first template; null when there is none or it fails.
  CDocument* OnFileNew();
  // The file opened as a document of the first template; null when it fails.
  virtual CDocument* OpenDocumentFile(LPCSTR path);
  // Closes every document of every template.
  void CloseAllDocuments();

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  CWnd* m_pMainWnd = nullptr;

 private:
  void DeleteDocTemplates();

  std::vector<CDocTemplate*> templates_;
  int quitCode_ = 0;
  std::string appName_;
  std::string profilePath_;
};

// The application object, or nullptr when there is none.
PLAT_API CWinApp* AfxGetApp();
// The application's main window, or nullptr.
PLAT_API CWnd* AfxGetMainWnd();
// The application's name; the program's name when there is no application object.
PLAT_API LPCSTR AfxGetAppName();
