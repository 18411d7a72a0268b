// CWinApp: the application object, its name, main window and profile.
#include "plat/app.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plat/backend.h"
#include "plat/debug.h"
#include "plat/msgqueue.h"
#include "plat/profile.h"
#include "plat/wnd.h"
#include "ui/window_impl.h"

// Keeps the process's application object, runs its message loop and stores its settings in an ini
// file. The first CWinApp built puts itself in g_app, which the free Afx functions read. Run takes
// turns at pumping backend events, emptying the message queue, idle work and waiting, until a quit
// message comes, the main window is gone or waiting fails. The profile calls work out the file's
// path afresh each time, so a changed path or environment counts from the next call.
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_app = nullptr;

const char* ProgramName() { return program_invocation_short_name ? program_invocation_short_name : "tarn"; }

std::string EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The application's name as a file name: path separators become '_'.
std::string FileNameOf(std::string name) {
  for (char& c : name)
    if (c == '/') c = '_';
  // "a/b" has become "a_b" by now; an empty name, "." and ".." are replaced whole.
  return name.empty() || name == "." || name == ".." ? std::string("tarn") : name;
}

// An integer profile value: optional blanks, an optional sign, decimal
// digits, optional blanks; false for anything else or a value beyond int.
bool ParseInt(const std::string& text, int* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll sets errno only on failure, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  // No digits leaves end at begin. 2147483648 fits a long long but not an int, so it is refused
  // here.
  if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // "12 " gives 12, while "12px" stops at the 'p' and fails.
  if (*end != '\0') return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName) : appName_(appName ? appName : ProgramName()) {
  ASSERT(g_app == nullptr);
  // Points into appName_, so that string must not change while the pointer is in use.
  m_pszAppName = appName_.c_str();
  if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
  DeleteDocTemplates();
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return quitCode_; }

int CWinApp::Run() {
  plat::Backend& backend = plat::GetBackend();
  for (;;) {
    backend.PumpEvents();
    MSG message;
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quitCode_ = static_cast<int>(message.wParam);
        return ExitInstance();
      }
      ::DispatchMessage(&message);
    }
    // Tested again after the queue is empty, as a dispatched message may have cleared the main
    // window.
    if (!m_pMainWnd) break;
    // OnIdle gets a rising count until it returns FALSE; the base version does so on the first
    // call.
    for (LONG count = 0; m_pMainWnd && OnIdle(count); ++count) {
    }
    if (!m_pMainWnd || !backend.WaitForInput()) break;
  }
  return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count > 0 || !m_pMainWnd || !plat::IsLive(m_pMainWnd->m_hWnd)) return FALSE;
  // A copy, because a handler may add or remove children during the loop; the IsLive test then
  // skips those already gone.
  const std::vector<HWND> children = m_pMainWnd->m_hWnd->children;
  for (HWND child : children)
    if (plat::IsLive(child)) ::SendMessage(child, WM_IDLEUPDATECMDUI, TRUE, 0);
  return FALSE;
}

void CWinApp::SetProfilePath(LPCSTR path) {
  profilePath_ = path ? path : "";
  m_pszProfileName = path ? profilePath_.c_str() : nullptr;
}

std::string CWinApp::ProfilePath() const {
  // The order is the set name, TARN_PROFILE, XDG_CONFIG_HOME, then HOME. With only HOME=/home/u
  // and the name "demo", the result is /home/u/.config/tarn/demo.ini.
  if (m_pszProfileName && *m_pszProfileName) return m_pszProfileName;
  if (std::string env = EnvValue("TARN_PROFILE"); !env.empty()) return env;
  std::string dir = EnvValue("XDG_CONFIG_HOME");
  if (dir.empty()) {
    const std::string home = EnvValue("HOME");
    dir = home.empty() ? std::string(".") : home + "/.config";
  }
  return dir + "/tarn/" + FileNameOf(m_pszAppName ? m_pszAppName : "") + ".ini";
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  std::string text;
  int value = defaultValue;
  if (section && entry && plat::ReadIniValue(ProfilePath(), section, entry, &text) && !ParseInt(text, &value))
    value = defaultValue;
  // A negative value wraps: -1 comes back as 4294967295 and must be cast to int by the caller.
  return static_cast<UINT>(value);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  if (!section || !entry) return FALSE;
  return plat::WriteIniValue(ProfilePath(), section, entry, std::to_string(value));
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  std::string text;
  if (section && entry && plat::ReadIniValue(ProfilePath(), section, entry, &text)) return CString(text);
  return CString(defaultValue);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!section || !entry || !value) return FALSE;
  return plat::WriteIniValue(ProfilePath(), section, entry, value);
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : ProgramName(); }
