// CWnd: the object side of a window: creation, subclassing, state access,
// message dispatch through the message map, and the default handlers.
#include "plat/wnd.h"

#include "plat/debug.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "plat/backend.h"
#include "ui/window_impl.h"

// Ties a C++ object to a window and routes the window's messages to it. The tie is a pair of
// pointers, m_hWnd here and wnd in the window's record; CreateEx and SubclassWindow set both, and
// UnsubclassWindow undoes them. WindowProc offers a message to OnWndMsg, which searches the
// message map, and falls back to DefWindowProc when nothing takes it. The On... handlers at the
// end reach that same fallback through Default, which relies on the record of the message now
// being dispatched. Much of the rest forwards to the global window functions.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace plat::detail {
// An override of PostNcDestroy may delete the object, so wnd must not be touched after this call.
void NotifyDestroyed(CWnd* wnd) { wnd->PostNcDestroy(); }
}  // namespace plat::detail

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // The window is destroyed only if it is still alive and still bound to this object; a stale
  // handle or a window bound elsewhere is left alone. Derived parts are already gone here, so
  // messages sent during the destruction reach only CWnd's own virtual functions.
  if (m_hWnd && plat::IsLive(m_hWnd) && m_hWnd->wnd == this) {
    TRACE("Warning: a window object was deleted before its window; the window is destroyed\n");
    ::DestroyWindow(m_hWnd);
  }
  m_hWnd = nullptr;
}

// Gives null both for a dead window and for a live one without an object, so null does not prove
// that the window is gone.
CWnd* CWnd::FromHandle(HWND window) { return plat::IsLive(window) ? window->wnd : nullptr; }

// ---------------------------------------------------------------------------
// Creation

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID createParams) {
  return CreateEx(0, className, windowName, style, rect, parent, id, createParams);
}

// An object holds one window at a time, so a second call fails while m_hWnd is set. A null parent
// is accepted, but a parent object whose window is not live is refused.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID createParams) {
  ASSERT(m_hWnd == nullptr);
  if (m_hWnd) return FALSE;
  HWND parentHandle = parent ? parent->m_hWnd : nullptr;
  if (parent && !plat::IsLive(parentHandle)) return FALSE;
  CREATESTRUCT cs;
  cs.lpCreateParams = createParams;
  cs.hwndParent = parentHandle;
  cs.x = rect.left;
  cs.y = rect.top;
  // The structure carries width and height, not edges: (10, 20, 110, 70) becomes x 10, y 20, cx
  // 100, cy 50, and is turned back into edges for NewWindow.
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = style;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // Runs before a window exists and takes cs by reference, so an override can still change the
  // class, name, styles and rectangle used below, or stop the creation by returning FALSE.
  if (!PreCreateWindow(cs)) return FALSE;
  HWND w = plat::NewWindow(cs.lpszClass, cs.lpszName, cs.style, CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy),
                           parentHandle, id);
  w->exStyle = cs.dwExStyle;
  // Both pointers are set before AnnounceCreation, so a handler reached from there can already use
  // m_hWnd and FromHandle.
  w->wnd = this;
  m_hWnd = w;
  return plat::AnnounceCreation(w, createParams);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// Takes over an existing window. One bound to nothing, or only to the wrapper it owns itself, may
// be taken; the wrapper stays owned by the window and can be put back later.
BOOL CWnd::SubclassWindow(HWND window) {
  ASSERT(m_hWnd == nullptr);
  if (m_hWnd || !plat::IsLive(window)) return FALSE;
  // A window whose messages go to an object it does not own is bound already.
  if (window->wnd && window->wnd != window->ownedWrapper.get()) {
    // Cannot hold inside this branch: it flags binding a window twice as a programming error, and
    // the return handles it where assertions are off.
    ASSERT(window->wnd == nullptr);
    return FALSE;
  }
  window->wnd = this;
  m_hWnd = window;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item ? SubclassWindow(item) : FALSE;
}

// Returns the window still alive but no longer tied to this object, or null if it was not bound
// here.
HWND CWnd::UnsubclassWindow() {
  HWND window = m_hWnd;
  if (!plat::IsLive(window) || window->wnd != this) return nullptr;
  // Messages go back to the window's own wrapper, or to no object if it has none.
  window->wnd = window->ownedWrapper.get();
  m_hWnd = nullptr;
  return window;
}

// ---------------------------------------------------------------------------
// State

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  *rect = plat::IsLive(m_hWnd) ? CRect(0, 0, m_hWnd->rect.Width(), m_hWnd->rect.Height()) : CRect();
}

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

// Both corners move by the same amount, so mapping the client origin is enough. With the origin at
// (100, 50), (5, 5, 25, 15) becomes (105, 55, 125, 65). If the mapping fails, the rectangle stays
// as it was.
void CWnd::ClientToScreen(LPRECT rect) const {
  POINT origin{0, 0};
  if (!rect || !::ClientToScreen(m_hWnd, &origin)) return;
  CRect r(*rect);
  r.OffsetRect(origin.x, origin.y);
  *rect = r;
}

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
  POINT origin{0, 0};
  // Also maps client to screen; the negated offset below makes it the reverse, taking (105, 55,
  // 125, 65) back to (5, 5, 25, 15).
  if (!rect || !::ClientToScreen(m_hWnd, &origin)) return;
  CRect r(*rect);
  r.OffsetRect(-origin.x, -origin.y);
  *rect = r;
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect) return;
  if (!plat::IsLive(m_hWnd)) {
    *rect = CRect();
    return;
  }
  CRect r = m_hWnd->rect;
  // Each stored rectangle is relative to its parent, so the left and top of every ancestor are
  // added up. A child at (5, 5) in a top-level window at (100, 50) lies at (105, 55).
  for (HWND p = m_hWnd->parent; p; p = p->parent) r.OffsetRect(p->rect.left, p->rect.top);
  *rect = r;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  if (!plat::IsLive(m_hWnd)) return;
  // Kept before the rectangle is overwritten, because it decides below whether WM_SIZE is sent.
  const CSize oldSize = m_hWnd->rect.Size();
  m_hWnd->rect = CRect(x, y, x + width, y + height);
  // The new rectangle is stored and the backend told before the messages go out, so handlers see
  // the final geometry.
  plat::GetBackend().WindowChanged(m_hWnd, plat::WindowChange::moved);
  // Each coordinate is cut to 16 bits: x = -5 travels as 0xFFFB, so a receiver must read the words
  // as signed.
  SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  // A move that keeps the size sends no WM_SIZE.
  if (!(oldSize == CSize(width, height)))
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  if (repaint) Invalidate();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
DWORD CWnd::GetStyle() const { return plat::IsLive(m_hWnd) ? m_hWnd->style : 0; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
  if (!plat::IsLive(m_hWnd)) return FALSE;
  // Bits are removed first and added second, so a bit in both arguments ends up set. Style 5 with
  // remove 4 and add 2 gives 3.
  const DWORD style = (m_hWnd->style & ~remove) | add;
  // FALSE also means that nothing changed, not only that the window is gone; the backend is then
  // not told.
  if (style == m_hWnd->style) return FALSE;
  m_hWnd->style = style;
  plat::GetBackend().WindowChanged(m_hWnd, plat::WindowChange::style);
  return TRUE;
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }

int CWnd::GetWindowText(LPSTR buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  // Asks by message, so a handler for WM_GETTEXT can supply the text. maxCount includes the
  // terminating null.
  return static_cast<int>(SendMessage(WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& text) const { text = ::GetWindowText(m_hWnd); }
int CWnd::GetWindowTextLength() const { return static_cast<int>(SendMessage(WM_GETTEXTLENGTH)); }

// As in the other calls that go through FromHandle, a window without an object comes back as null.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  text = ::GetWindowText(::GetDlgItem(m_hWnd, id));
  return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check) { ::SendMessage(::GetDlgItem(m_hWnd, id), BM_SETCHECK, check); }

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(::SendMessage(::GetDlgItem(m_hWnd, id), BM_GETCHECK));
}

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
BOOL CWnd::IsInvalid() const { return plat::IsLive(m_hWnd) && m_hWnd->invalid; }
BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase) { return ::GetUpdateRect(m_hWnd, rect, erase); }

// ---------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

namespace {
// Goes parent first: a child gets the message before its own children do, and those are reached
// only when deep is set. The starting window itself gets nothing.
void SendToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  // A child may go while its message runs: the list is copied first.
  for (HWND child : plat::ChildWindows(window)) {
    // The copied list may name windows destroyed by an earlier child's handler.
    if (!::IsWindow(child)) continue;
    ::SendMessage(child, message, wParam, lParam);
    if (deep) SendToDescendants(child, message, wParam, lParam, deep);
  }
}
}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const {
  SendToDescendants(m_hWnd, message, wParam, lParam, deep);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Runs the default processing for the message being dispatched, with its original parameters.
// Values that a handler changed or passed to its base version are therefore not used.
LRESULT CWnd::Default() {
  const plat::CurrentMessage* current = plat::TopMessage();
  // Outside a dispatch, or when the current message belongs to another window, there is nothing to
  // repeat and the result is 0.
  if (!current || current->window != m_hWnd) return 0;
  return DefWindowProc(current->message, current->wParam, current->lParam);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

void CWnd::WinHelp(DWORD data, UINT command) { plat::GetBackend().ShowHelp(m_hWnd, data, command); }

const plat::MsgMap* CWnd::GetThisMessageMap() {
  // CWnd adds no handlers of its own: the table holds just its end entry, and the map links on to
  // CCmdTarget's.
  static const plat::MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const plat::MsgMap map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
  return &map;
}

const plat::MsgMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// FALSE means that nobody took the message and leaves result alone, which sends WindowProc on to
// the default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Commands are routed by id and notification code through OnCommand, so this branch comes before
  // the search by message number.
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  const plat::MsgMapEntry* entry = plat::FindMessageEntry(GetMessageMap(), message, 0, 0);
  if (!entry) return FALSE;
  *result = entry->handler(this, wParam, lParam);
  return TRUE;
}

// The low word is the command id and the high word the notification code: 0x00010064 gives id 100
// and code 1.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr); }

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefaultWindowProc(m_hWnd, message, wParam, lParam);
}

// Does nothing, so the object outlives its window unless a derived class deletes it here.
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The handlers from here on ignore their arguments because Default takes them from the current
// message; called directly, outside a dispatch, they do nothing.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
// The wheel's result is that of the default processing, as with OnEraseBkgnd and OnSetCursor, so
// an override that handles the message must return its own.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
