// Message maps: each window class lists the messages, commands and control
// notifications it handles, and each entry calls a member function with the
// message's arguments unpacked. A class declares its map with
// DECLARE_MESSAGE_MAP() and defines it in its source file:
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//     ON_WM_SIZE()
//     ON_EN_CHANGE(IDC_NAME, OnNameChange)
//     ON_COMMAND(IDC_RESET, OnReset)
//   END_MESSAGE_MAP()
//
// Lookups walk from the most derived map to its bases; the first entry that
// matches handles the message.
#pragma once

#include "plat/export.h"
#include "plat/rect.h"
#include "plat/uidefs.h"

// Builds static tables that pair message numbers with small captureless lambdas, through macros
// that write one table per class. BEGIN_MESSAGE_MAP opens a function holding the table, the ON_
// macros add rows, and END_MESSAGE_MAP closes it and links it to the base class's map. A lookup
// starts from the virtual GetMessageMap, so it sees the map of the object's real class first. The
// chosen row's lambda casts the target back to the class that wrote the row, unpacks wParam and
// lParam, and calls the member function.
class CCmdTarget;
// A declaration is enough here because the class is used only inside macro text. A source file
// that expands a row using TARN_MSG_WND needs the full definition.
class CWnd;

namespace plat {

using MsgHandler = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// The ON_ macros fill this aggregate by position, so reordering or inserting fields means changing
// each of them. Rows for plain messages leave code, id and lastId at 0.
struct PLAT_API MsgMapEntry {
  UINT message;        // WM_COMMAND for commands and control notifications
  UINT code;           // of WM_COMMAND entries: the notification code (0: commands and clicks)
  // The range includes both ends. A single-id macro writes its id twice (100 to 100), while a
  // range of 100 to 109 covers ten ids.
  UINT id;             // of WM_COMMAND entries: the first and last id handled
  UINT lastId;
  // No row count is stored, so a row with a null handler in the middle of a table would hide the
  // rows after it.
  MsgHandler handler;  // nullptr ends the table
};

// The base is reached through a function because each map is a static local of its
// GetThisMessageMap. Calling that function yields an initialized map whatever order the source
// files initialize in.
struct PLAT_API MsgMap {
  const MsgMap* (*base)();  // nullptr for the root map
  const MsgMapEntry* entries;
};

// The entry of `map` or of its bases that handles the message; for WM_COMMAND
// the code and the id must match too. nullptr when none does.
PLAT_API const MsgMapEntry* FindMessageEntry(const MsgMap* map, UINT message, UINT code, UINT id);

}  // namespace plat

// Marks message handlers in class declarations.
#define afx_msg

// The static function lets a derived map name this one as its base; the virtual one picks the map
// of the object's real class. The macro ends in a protected section, so members declared after it
// need their own access label.
#define DECLARE_MESSAGE_MAP()                                \
 protected:                                                  \
  static const ::plat::MsgMap* GetThisMessageMap();          \
                                                             \
 public:                                                     \
  const ::plat::MsgMap* GetMessageMap() const override;      \
                                                             \
 protected:

// ThisClass is the type the rows cast to, and TheBaseClass is used by END_MESSAGE_MAP. The rows
// expand inside a member function, so they may call protected and private handlers of the class.
// Naming a more distant ancestor as baseClass leaves the maps in between out of the chain.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
  const ::plat::MsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const ::plat::MsgMap* theClass::GetThisMessageMap() {                                     \
    using ThisClass [[maybe_unused]] = theClass;                                            \
    using TheBaseClass = baseClass;                                                         \
    static const ::plat::MsgMapEntry entries[] = {

// Each ON_ macro ends with a comma, so the terminating row can follow directly, and it keeps the
// array valid when a map has no rows. Both the array and the map are static, so the returned
// pointer stays good after the function returns.
#define END_MESSAGE_MAP()                                                                 \
  {0, 0, 0, 0, nullptr}};                                                                 \
  static const ::plat::MsgMap map = {&TheBaseClass::GetThisMessageMap, &entries[0]};      \
  return &map;                                                                            \
  }

// The parameters of every handler thunk.
#define TARN_MSG_PARAMS \
  [[maybe_unused]] CCmdTarget* target_, [[maybe_unused]] WPARAM wp_, [[maybe_unused]] LPARAM lp_
// The cast is unchecked. It holds as long as the row was found through the target's own map chain,
// where each map belongs to the object's class or one of its bases.
#define TARN_MSG_SELF static_cast<ThisClass*>(target_)
// The coordinates are signed 16-bit halves: a low word of 0xFFFF gives x = -1, where LOWORD would
// give 65535.
#define TARN_MSG_POINT CPoint(GET_X_LPARAM(lp_), GET_Y_LPARAM(lp_))
// Takes either wp_ or lp_, since messages differ in which one carries the window handle.
#define TARN_MSG_WND(v) CWnd::FromHandle(reinterpret_cast<HWND>(v))

// Plain window messages.
#define ON_WM_CREATE() \
  {WM_CREATE, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { return TARN_MSG_SELF->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp_)); }},
// As the first match ends the lookup, a base class's handler for the same message runs only if
// OnDestroy calls it. The same goes for the other rows.
#define ON_WM_DESTROY() \
  {WM_DESTROY, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->OnDestroy(); return 0; }},
#define ON_WM_CLOSE() \
  {WM_CLOSE, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->OnClose(); return 0; }},
#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->OnPaint(); return 0; }},
// The client size is packed in lParam, width low and height high: 0x00C80140 calls OnSize with 320
// and 200.
#define ON_WM_SIZE()                                                                           \
  {WM_SIZE, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                                          \
     TARN_MSG_SELF->OnSize(static_cast<UINT>(wp_), LOWORD(static_cast<DWORD_PTR>(lp_)),       \
                           HIWORD(static_cast<DWORD_PTR>(lp_)));                              \
     return 0;                                                                                 \
   }},
// ON_WM_ERASEBKGND() is in plat/paint.h.
#define ON_WM_SETCURSOR()                                                                      \
  {WM_SETCURSOR, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                                     \
     return TARN_MSG_SELF->OnSetCursor(TARN_MSG_WND(wp_), LOWORD(static_cast<DWORD_PTR>(lp_)),  \
                                       HIWORD(static_cast<DWORD_PTR>(lp_)));                   \
   }},
// lParam: the child being activated; wParam: the one being deactivated.
#define ON_WM_MDIACTIVATE()                                                                    \
  {WM_MDIACTIVATE, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                                   \
     TARN_MSG_SELF->OnMDIActivate(TARN_MSG_WND(lp_) == TARN_MSG_SELF, TARN_MSG_WND(lp_),         \
                                  TARN_MSG_WND(wp_));                                          \
     return 0;                                                                                 \
   }},
// wParam is the window losing the focus; in ON_WM_KILLFOCUS it is the one receiving it.
#define ON_WM_SETFOCUS() \
  {WM_SETFOCUS, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->OnSetFocus(TARN_MSG_WND(wp_)); return 0; }},
#define ON_WM_KILLFOCUS() \
  {WM_KILLFOCUS, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->OnKillFocus(TARN_MSG_WND(wp_)); return 0; }},
// The window gaining the capture comes in lParam, unlike the focus messages.
#define ON_WM_CAPTURECHANGED() \
  {WM_CAPTURECHANGED, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->OnCaptureChanged(TARN_MSG_WND(lp_)); return 0; }},
// wParam is the character or virtual key. lParam splits into repeat count and flags: 0x001E0001
// passes 1 and 0x001E.
#define TARN_ON_KEY_MESSAGE(msg, fn)                                                           \
  {msg, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                                              \
     TARN_MSG_SELF->fn(static_cast<UINT>(wp_), LOWORD(static_cast<DWORD_PTR>(lp_)),            \
                       HIWORD(static_cast<DWORD_PTR>(lp_)));                                   \
     return 0;                                                                                 \
   }},
#define ON_WM_CHAR() TARN_ON_KEY_MESSAGE(WM_CHAR, OnChar)
#define ON_WM_KEYDOWN() TARN_ON_KEY_MESSAGE(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() TARN_ON_KEY_MESSAGE(WM_KEYUP, OnKeyUp)
// The point is in client coordinates for these messages, while the wheel message carries a screen
// point.
#define TARN_ON_MOUSE_MESSAGE(msg, fn) \
  {msg, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->fn(static_cast<UINT>(wp_), TARN_MSG_POINT); return 0; }},
#define ON_WM_MOUSEMOVE() TARN_ON_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() TARN_ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() TARN_ON_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() TARN_ON_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_MBUTTONDOWN() TARN_ON_MOUSE_MESSAGE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() TARN_ON_MOUSE_MESSAGE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() TARN_ON_MOUSE_MESSAGE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_RBUTTONDOWN() TARN_ON_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() TARN_ON_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() TARN_ON_MOUSE_MESSAGE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
// BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint); TRUE when handled.
#define ON_WM_MOUSEWHEEL()                                                                     \
  {WM_MOUSEWHEEL, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                                    \
     return TARN_MSG_SELF->OnMouseWheel(GET_KEYSTATE_WPARAM(wp_), GET_WHEEL_DELTA_WPARAM(wp_),   \
                                        TARN_MSG_POINT);                                       \
   }},
// The scroll code is the low word of wParam and the position the high word, so a position has only
// 16 bits here. lParam is the scroll bar control, or 0 for the window's own bar.
#define TARN_ON_SCROLL_MESSAGE(msg, fn)                                                        \
  {msg, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT {                                              \
     TARN_MSG_SELF->fn(LOWORD(wp_), HIWORD(wp_), TARN_MSG_WND(lp_));                           \
     return 0;                                                                                 \
   }},
#define ON_WM_HSCROLL() TARN_ON_SCROLL_MESSAGE(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() TARN_ON_SCROLL_MESSAGE(WM_VSCROLL, OnVScroll)
// Any message, handled as LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) \
  {msg, 0, 0, 0, [](TARN_MSG_PARAMS) -> LRESULT { return TARN_MSG_SELF->fn(wp_, lp_); }},

// Commands (menu items, buttons) and control notifications.
#define ON_COMMAND(id, fn) \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->fn(); return 0; }},
// One function serves the whole range and receives the id to tell the commands apart: with 100 to
// 109, command 103 calls fn(103). A range row placed above a single-id row for the same command
// wins.
#define ON_COMMAND_RANGE(first, last, fn)                                                      \
  {WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), [](TARN_MSG_PARAMS) -> LRESULT { \
     TARN_MSG_SELF->fn(static_cast<UINT>(LOWORD(wp_)));                                        \
     return 0;                                                                                 \
   }},
// The handler gets no arguments, so a function shared by several controls cannot tell which one
// sent the notification; ON_CONTROL_RANGE passes the id.
#define ON_CONTROL(code, id, fn) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), [](TARN_MSG_PARAMS) -> LRESULT { TARN_MSG_SELF->fn(); return 0; }},
// Both code and id must match. For wParam 0x030003E9 the code is 0x0300 and the handler receives
// the id 1001.
#define ON_CONTROL_RANGE(code, first, last, fn)                                                \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last),     \
   [](TARN_MSG_PARAMS) -> LRESULT {                                                            \
     TARN_MSG_SELF->fn(static_cast<UINT>(LOWORD(wp_)));                                        \
     return 0;                                                                                 \
   }},
// BN_CLICKED is 0, so this row matches exactly what ON_COMMAND does; if both name the same id, the
// one written first is used.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
// LBN_SELCHANGE and CBN_SELCHANGE share the value 1, so only the id separates a list box from a
// combo box. Controls handled in one map therefore need distinct ids.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
