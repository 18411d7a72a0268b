// CWnd: a window of the platform. The window itself (its handle, HWND) holds
// the state that the window system keeps: class, text, style, id, parent and
// children, rectangle, visibility, enabled state; the built-in control classes
// (edit, button, combo box, list box, slider, static) keep their own state
// there too. A CWnd is the C++ object that receives the window's messages
// through its message map; messages it does not handle go to the window's
// default procedure (its class's behaviour). Focus and capture are
// process-wide, as on a single user-interface thread.
//
// Windows of the headless backend are off-screen surfaces: their client size
// is the size they were created or moved to.
#pragma once

#include <vector>

#include "plat/cmdtarget.h"
#include "plat/cstring.h"
#include "plat/export.h"
#include "plat/msgmap.h"
#include "plat/msgqueue.h"
#include "plat/rect.h"
#include "plat/uidefs.h"

class CWnd;
class CDC;
class CFrameWnd;
namespace plat::detail {
// Tells a window's object that the window is gone (calls PostNcDestroy).
PLAT_API void NotifyDestroyed(CWnd* wnd);
}  // namespace plat::detail

// Scroll messages name the scroll bar or slider that sent them as a window.
using CScrollBar = CWnd;

class PLAT_API CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  // Destroys the window when this object is the one that receives its messages.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object that receives the window's messages, or nullptr.
  static CWnd* FromHandle(HWND window);

  // Creation and destruction. `rect` is in the parent's client coordinates
  // (screen coordinates for a top-level window); the client area is its size.
  // WM_CREATE (OnCreate returning -1 refuses) and then WM_SIZE are sent.
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, LPVOID createParams = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID createParams = nullptr);
  // Called by CreateEx before the window exists; may change the class, style,
  // extended style and rectangle. FALSE refuses the creation.
  virtual BOOL PreCreateWindow(CREATESTRUCT& create);
  virtual BOOL DestroyWindow();
  // Makes this object the receiver of an existing window's messages; the
  // window's class keeps its behaviour for what this object does not handle.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Geometry.
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  // Between this window's client coordinates and the screen's.
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;

  // Visibility, enabled state, style.
  BOOL ShowWindow(int command);
  // Visible when this window and all its parents are shown.
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add);

  // Text.
  void SetWindowText(LPCSTR text);
  int GetWindowText(LPSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;

  // Focus and capture (process-wide).
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Family and dialog items.
  CWnd* GetParent() const;
  int GetDlgCtrlID() const;
  CWnd* GetDlgItem(int id) const;
  void SetDlgItemText(int id, LPCSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;

  // Painting (plat/paint.h: BeginPaint and EndPaint, CPaintDC). The invalid
  // region is kept as one rectangle, the union of what was invalidated.
  void Invalidate(BOOL erase = TRUE);
  // Adds a rectangle of the client area (all of it when null) to the invalid region.
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  // Sends WM_PAINT now when the window is invalid; the handler validates it
  // (BeginPaint), else the window is validated after the message.
  void UpdateWindow();
  void ValidateRect(LPCRECT rect);
  BOOL IsInvalid() const;
  // The invalid region's bounds; FALSE (and an empty rectangle) when valid.
  BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE);

  // The frame window around this window (its nearest parent that is a
  // CFrameWnd), or null.
  CFrameWnd* GetParentFrame() const;

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Sends the message to each child (and with `deep` their children, parents
  // first, in creation order).
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE) const;
  // Hands the message being handled to the default procedure.
  LRESULT Default();
  // A message box owned by this window.
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
  // The platform's help for a context.
  void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

  // Receives every message of the window: the message map first, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  const plat::MsgMap* GetMessageMap() const override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  static const plat::MsgMap* GetThisMessageMap();
  // Looks the message up in the message map; TRUE when an entry handled it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_COMMAND: routes the command or notification through OnCmdMsg.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // The window's class behaviour.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the window is gone; objects that delete themselves do it here.
  virtual void PostNcDestroy();
  friend void plat::detail::NotifyDestroyed(CWnd* wnd);

  // Handlers that derived classes may call for the default behaviour.
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnCaptureChanged(CWnd* wnd);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMButtonDown(UINT flags, CPoint point);
  afx_msg void OnMButtonUp(UINT flags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
  // The default passes the wheel to the parent window.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
};

// Window functions on handles.
PLAT_API BOOL IsWindow(HWND window);
PLAT_API BOOL DestroyWindow(HWND window);
PLAT_API HWND GetFocus();
// Moves the keyboard focus: WM_KILLFOCUS to the old window, then WM_SETFOCUS to
// the new one; returns the old window.
PLAT_API HWND SetFocus(HWND window);
PLAT_API HWND GetCapture();
PLAT_API HWND SetCapture(HWND window);
PLAT_API BOOL ReleaseCapture();
PLAT_API BOOL EnableWindow(HWND window, BOOL enable);
PLAT_API BOOL IsWindowEnabled(HWND window);
PLAT_API BOOL IsWindowVisible(HWND window);
PLAT_API BOOL ShowWindow(HWND window, int command);
PLAT_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
PLAT_API BOOL ValidateRect(HWND window, const RECT* rect);
PLAT_API BOOL UpdateWindow(HWND window);
PLAT_API BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
PLAT_API HWND GetParent(HWND window);
// FALSE for a window that is not live (the point is left as it was).
PLAT_API BOOL ClientToScreen(HWND window, LPPOINT point);
PLAT_API BOOL ScreenToClient(HWND window, LPPOINT point);
PLAT_API HWND GetDlgItem(HWND dialog, int id);
PLAT_API int GetDlgCtrlID(HWND window);
PLAT_API BOOL SetWindowText(HWND window, LPCSTR text);
PLAT_API CString GetWindowText(HWND window);

namespace plat {
// The window's class name ("EDIT", "BUTTON", ...; "" for plain windows).
PLAT_API const char* WindowClassName(HWND window);
// The child windows in creation order (which is the dialog tab order).
PLAT_API std::vector<HWND> ChildWindows(HWND window);
// Sends a notification (WM_COMMAND with the control's id and the code) to the
// control's parent.
PLAT_API void NotifyParent(HWND control, WORD code);
// The window and its children, created from the given parameters without a
// CWnd; the class's behaviour answers its messages.
PLAT_API HWND CreateWindowHandle(LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, HWND parent,
                        UINT id);
}  // namespace plat
