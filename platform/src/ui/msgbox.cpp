// Message boxes, handed to the backend.
#include "plat/msgbox.h"

#include "plat/app.h"
#include "plat/backend.h"
#include "plat/debug.h"
#include "plat/resource.h"
#include "plat/wnd.h"

namespace {

// Gathers the arguments of each message box form into one request and returns the backend's
// answer. MessageBox uses the caller's owner, the other forms the main window if it is live.
HWND MainWindowHandle() {
  CWnd* main = AfxGetMainWnd();
  return main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
}

int ShowBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, UINT helpId) {
  plat::MessageBoxRequest request;
  // A dead owner is replaced by none, and the box still appears.
  request.owner = ::IsWindow(owner) ? owner : nullptr;
  request.text = text ? text : "";
  request.caption = caption ? caption : "Error";
  request.type = type;
  request.helpId = helpId;
  return plat::GetBackend().MessageBox(request);
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return ShowBox(owner, text, caption, type, 0); }

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
  return ShowBox(MainWindowHandle(), text, AfxGetAppName(), type, helpId);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  CString text;
  // A missing string is only traced; the box is shown regardless.
  if (!text.LoadString(stringId)) TRACE("Warning: no string resource %u for a message box\n", stringId);
  // A helpId of -1 means the string's own id: string 120 then gets help id 120.
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? stringId : helpId);
}

namespace plat {
int MainWindowMessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  return ShowBox(MainWindowHandle(), text, caption, type, 0);
}
}  // namespace plat
