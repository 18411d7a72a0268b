// Windows, message maps, the message queue, focus and capture, the clock, key
// state, metrics, beeps and message boxes of the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/cursor.h"
#include "plat/headless.h"

namespace {

// A window that logs what reaches it through its message map.
class CLogWnd : public CWnd {
 public:
  // Public, so that a test can clear the entries made during creation and compare only what
  // follows.
  std::vector<std::string> log;

 protected:
  // Returning 0 lets the creation go on; CRefusingWnd shows the other case.
  afx_msg int OnCreate(LPCREATESTRUCT create) {
    log.push_back(std::string("create ") + create->lpszName);
    return 0;
  }
  afx_msg void OnDestroy() { log.push_back("destroy"); }
  afx_msg void OnSize(UINT, int cx, int cy) { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
  // Both coordinates are logged as signed numbers, so a position left of the window reads as "-3",
  // not 65533.
  afx_msg void OnMouseMove(UINT flags, CPoint p) {
    log.push_back("move " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  // Only the presence of the other window is logged, not which one it is; the tests compare
  // SetFocus's result for that.
  afx_msg void OnSetFocus(CWnd* old) { log.push_back(old ? "setfocus from window" : "setfocus"); }
  afx_msg void OnKillFocus(CWnd* next) { log.push_back(next ? "killfocus to window" : "killfocus"); }
  afx_msg void OnCaptureChanged(CWnd*) { log.push_back("capturechanged"); }
  afx_msg void OnRefresh() { log.push_back("command refresh"); }
  // The distinctive result lets a test see that the handler's return value travels back through
  // SendMessage.
  afx_msg LRESULT OnCustom(WPARAM wp, LPARAM lp) {
    log.push_back("custom " + std::to_string(wp) + " " + std::to_string(lp));
    return 42;
  }
  DECLARE_MESSAGE_MAP()
};

// Above WM_USER, so it cannot collide with a system message such as WM_MOUSEMOVE.
constexpr UINT kCustomMessage = WM_USER + 77;
constexpr UINT kRefreshCommand = 50021;

// A handler runs only if its message has an entry here. What has none goes on to CWnd's map and
// finally to the default procedure.
BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_COMMAND(kRefreshCommand, OnRefresh)
  ON_MESSAGE(kCustomMessage, OnCustom)
END_MESSAGE_MAP()

// A derived window: its own entry wins, the base's entries still apply.
class CDerivedWnd : public CLogWnd {
 protected:
  // Does not call the base handler, so a move logs this one entry and no "move ..." line.
  afx_msg void OnMouseMove(UINT, CPoint) { log.push_back("derived move"); }
  DECLARE_MESSAGE_MAP()
};

// The second argument links the maps: the search continues in CLogWnd, where the custom message
// and the command are found. Naming CWnd here would lose them.
BEGIN_MESSAGE_MAP(CDerivedWnd, CLogWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// A window whose creation is refused by its OnCreate.
class CRefusingWnd : public CWnd {
 protected:
  // A result of -1 makes Create fail and leaves the object without a handle.
  afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefusingWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// A window that takes the wheel when `takes` is set, and logs it.
class CWheelWnd : public CWnd {
 public:
  std::vector<std::string> log;
  bool takes = true;

 protected:
  // Logs before deciding, so a window that passes the wheel on still shows that it was asked.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint p) {
    log.push_back("wheel " + std::to_string(flags) + " " + std::to_string(delta) + " " + std::to_string(p.x) + "," +
                  std::to_string(p.y));
    // The base handler passes the message to the parent and returns the parent's answer, so TRUE
    // from any ancestor reaches the sender.
    return takes ? TRUE : CWnd::OnMouseWheel(flags, delta, p);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWheelWnd, CWnd)
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

class WindowTest : public ::testing::Test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so the queue is cleared
  // while the headless backend is in place.
  plat::headless::Scope headless;
  // Several tests count queued messages, so each one starts from an empty queue and leaves none
  // behind.
  void SetUp() override { plat::ClearMessageQueue(); }
  void TearDown() override { plat::ClearMessageQueue(); }
};

TEST_F(WindowTest, StateOfAnOffScreenWindow) {
  CLogWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 20, 330, 260), nullptr, 0));
  // The rectangle gives 330 - 10 = 320 by 260 - 20 = 240. The creation message arrives before the
  // first size.
  EXPECT_EQ(frame.log, (std::vector<std::string>{"create frame", "size 320x240"}));

  CRect client;
  frame.GetClientRect(&client);
  // The client area is as large as the window even with WS_OVERLAPPEDWINDOW: off screen, no room
  // is taken for borders or a title.
  EXPECT_EQ(client, CRect(0, 0, 320, 240));
  frame.MoveWindow(0, 0, 640, 480);
  // MoveWindow delivers the size message before it returns, so no message loop is needed here.
  EXPECT_EQ(frame.log.back(), "size 640x480");
  frame.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(640, 480));

  CLogWnd child;
  // The last argument is the child's identifier, by which the parent finds it below.
  ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(5, 5, 105, 55), &frame, 7));
  EXPECT_EQ(child.GetParent(), &frame);
  EXPECT_EQ(frame.GetDlgItem(7), &child);
  EXPECT_EQ(child.GetDlgCtrlID(), 7);
  EXPECT_FALSE(child.IsWindowVisible()) << "the frame is not shown yet";
  frame.ShowWindow(SW_SHOW);
  // The child counts as visible only when its own style and its parent's both say so; showing the
  // frame changes the answer without touching the child.
  EXPECT_TRUE(child.IsWindowVisible());
  child.ShowWindow(SW_HIDE);
  EXPECT_FALSE(child.IsWindowVisible());

  EXPECT_TRUE(child.IsWindowEnabled());
  child.EnableWindow(FALSE);
  EXPECT_FALSE(child.IsWindowEnabled());

  child.SetWindowText("Grüße");
  CString text;
  child.GetWindowText(text);
  EXPECT_EQ(text, "Grüße");
  // Lengths count UTF-8 bytes, not characters: five letters, of which ü and ß take two bytes each,
  // make 7.
  EXPECT_EQ(child.GetWindowTextLength(), 7);
  char small[4];
  // Four bytes hold three of text and the terminator, so the cut falls inside ü and leaves its
  // first byte, C3.
  EXPECT_EQ(child.GetWindowText(small, 4), 3);
  EXPECT_STREQ(small, "Gr\xC3");

  // Saved now because the object's own handle is reset when the window is destroyed.
  HWND childHandle = child.m_hWnd;
  // Destroying the frame destroys its child too. Both C++ objects live on, so their logs can still
  // be read.
  EXPECT_TRUE(frame.DestroyWindow());
  EXPECT_FALSE(::IsWindow(childHandle));
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(child.log.back(), "destroy");
  EXPECT_EQ(frame.log.back(), "destroy");
}

TEST_F(WindowTest, CreateRefusedByOnCreate) {
  CRefusingWnd w;
  EXPECT_FALSE(w.Create(nullptr, "refused", 0, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(WindowTest, MessageMapsDispatchByMessageCommandAndBaseChain) {
  CDerivedWnd w;
  ASSERT_TRUE(w.Create(nullptr, "w", 0, CRect(0, 0, 100, 100), nullptr, 0));
  // Drops the entries that creation logged, so that the comparison below covers only the messages
  // sent here.
  w.log.clear();

  // The low word carries x as 16 bits: -3 is packed as 65533 and has to be sign-extended again
  // when the message is cracked.
  w.SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(static_cast<WORD>(-3), 9));
  EXPECT_EQ(w.SendMessage(kCustomMessage, 5, 6), 42);
  // The low word is the command identifier; 0 in the high word marks a menu command.
  w.SendMessage(WM_COMMAND, MAKEWPARAM(kRefreshCommand, 0), 0);
  w.SendMessage(WM_COMMAND, MAKEWPARAM(kRefreshCommand + 1, 0), 0);  // no entry
  EXPECT_EQ(w.log, (std::vector<std::string>{"derived move", "custom 5 6", "command refresh"}));

  CLogWnd base;
  ASSERT_TRUE(base.Create(nullptr, "b", 0, CRect(0, 0, 100, 100), nullptr, 0));
  base.log.clear();
  base.SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(static_cast<WORD>(-3), 9));
  // MK_SHIFT is 4, and x comes back negative.
  EXPECT_EQ(base.log, (std::vector<std::string>{"move 4 -3,9"}));
  // Unhandled messages reach the default procedure: the window's text.
  base.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("via default"));
  EXPECT_EQ(::GetWindowText(base.m_hWnd), "via default");
}

TEST_F(WindowTest, QueuePeekFilterRemoveDispatch) {
  CLogWnd a;
  CLogWnd b;
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(b.Create(nullptr, "b", 0, CRect(0, 0, 10, 10), nullptr, 0));
  a.log.clear();
  b.log.clear();
  // Fixes the time stamps: a message posted now carries 1000, one posted after the Advance below
  // carries 1005.
  plat::TestClock clock(1000);

  EXPECT_TRUE(a.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)));
  clock.Advance(5);
  EXPECT_TRUE(b.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)));
  EXPECT_TRUE(a.PostMessage(kCustomMessage, 1, 2));
  EXPECT_EQ(plat::QueuedMessageCount(), 3);
  EXPECT_TRUE(a.log.empty()) << "posting does not call the window";

  MSG m;
  // Filtered by window, without removal: the first of b's, still queued.
  ASSERT_TRUE(::PeekMessage(&m, b.m_hWnd, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, b.m_hWnd);
  EXPECT_EQ(m.time, 1005u);
  EXPECT_EQ(plat::QueuedMessageCount(), 3);
  // Filtered by window and range, with removal.
  ASSERT_TRUE(::PeekMessage(&m, a.m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_EQ(m.message, WM_MOUSEMOVE);
  EXPECT_EQ(plat::QueuedMessageCount(), 2);
  // The custom message for a is still queued but lies outside the mouse range. The failed peek
  // must leave m alone, because the next call dispatches the move stored there.
  EXPECT_FALSE(::PeekMessage(&m, a.m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  ::DispatchMessage(&m);
  EXPECT_EQ(a.log, (std::vector<std::string>{"move 0 1,1"}));

  // A destroyed window's messages are dropped; posting to it fails.
  HWND gone = a.m_hWnd;
  // Two messages are left at this point, a's custom message and b's move; only b's survives.
  a.DestroyWindow();
  EXPECT_EQ(plat::QueuedMessageCount(), 1);
  EXPECT_FALSE(::PostMessage(gone, WM_MOUSEMOVE, 0, 0));
  ASSERT_TRUE(::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b.m_hWnd);
  EXPECT_EQ(plat::QueuedMessageCount(), 0);
}

TEST_F(WindowTest, AnInvalidShownWindowHasAPaintMessageWaitingUntilItIsValidated) {
  CLogWnd shown;
  CLogWnd hidden;
  ASSERT_TRUE(shown.Create(nullptr, "shown", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(hidden.Create(nullptr, "hidden", 0, CRect(0, 0, 10, 10), nullptr, 0));
  MSG m;
  // Creating a window with WS_VISIBLE does not by itself make it invalid, so nothing waits yet.
  EXPECT_FALSE(::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  hidden.Invalidate();
  EXPECT_FALSE(::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) << "a hidden window is not painted";
  shown.Invalidate();
  // Posted after the Invalidate on purpose: it must still be delivered before the paint message.
  ASSERT_TRUE(shown.PostMessage(kCustomMessage, 3, 4));

  // Posted messages come first; the paint message stays when taken.
  ASSERT_TRUE(::PeekMessage(&m, shown.m_hWnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kCustomMessage);
  // Two rounds with PM_REMOVE give the same message twice: WM_PAINT stands for the invalid state
  // and is not an entry that can be taken out.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(::PeekMessage(&m, shown.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.hwnd, shown.m_hWnd);
  }
  EXPECT_FALSE(::PeekMessage(&m, shown.m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) << "outside the range";
  EXPECT_FALSE(::PeekMessage(&m, hidden.m_hWnd, 0, 0, PM_REMOVE));
  // Dispatching it paints (here nobody does) and validates: it is gone.
  ::DispatchMessage(&m);
  EXPECT_FALSE(shown.IsInvalid());
  EXPECT_FALSE(::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  shown.Invalidate();
  // A null rectangle validates the whole client area, which withdraws the paint message without
  // any dispatch.
  shown.ValidateRect(nullptr);
  EXPECT_FALSE(::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowTest, TheWheelGoesUpToAParentThatTakesItInScreenCoordinates) {
  CWheelWnd top;
  CWheelWnd middle;
  CWheelWnd child;
  // Each position is relative to the parent's client area: top lies at (100, 50) on the screen,
  // middle at (110, 70) and child at (115, 75).
  ASSERT_TRUE(top.Create(nullptr, "top", WS_VISIBLE, CRect(100, 50, 400, 350), nullptr, 0));
  ASSERT_TRUE(middle.Create(nullptr, "middle", WS_CHILD | WS_VISIBLE, CRect(10, 20, 200, 200), &top, 1));
  ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(5, 5, 50, 50), &middle, 2));

  CPoint p(3, 4);
  child.ClientToScreen(&p);
  // (115, 75) plus (3, 4).
  EXPECT_EQ(p, CPoint(118, 79));
  top.ScreenToClient(&p);
  // The same screen point seen from top: 118 - 100 = 18 and 79 - 50 = 29.
  EXPECT_EQ(p, CPoint(18, 29));
  CRect r(0, 0, 2, 2);
  middle.ClientToScreen(&r);
  // Both corners are moved by middle's origin, so the size stays 2 by 2.
  EXPECT_EQ(r, CRect(110, 70, 112, 72));

  child.takes = false;
  middle.takes = false;
  // The high word holds the signed wheel distance, one notch backwards; the cast keeps the sign
  // from spilling into the other bits.
  const WPARAM wp = MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA));
  EXPECT_EQ(child.SendMessage(WM_MOUSEWHEEL, wp, MAKELPARAM(118, 79)), TRUE);
  // One expected entry serves all the windows, since the position stays in screen coordinates on
  // its way up and is not converted for each parent.
  const std::vector<std::string> seen = {"wheel 4 -120 118,79"};
  EXPECT_EQ(child.log, seen);
  EXPECT_EQ(middle.log, seen);
  EXPECT_EQ(top.log, seen);
  top.takes = false;
  EXPECT_EQ(child.SendMessage(WM_MOUSEWHEEL, wp, MAKELPARAM(118, 79)), FALSE) << "nobody took it";

  CPoint untouched(1, 1);
  EXPECT_FALSE(::ClientToScreen(nullptr, &untouched));
  // A failed conversion leaves the point as it was.
  EXPECT_EQ(untouched, CPoint(1, 1));
}

TEST_F(WindowTest, StandardCursorsHaveOneHandleEach) {
  const HCURSOR arrow = LoadStandardCursor(IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  // Asking again gives the same handle, so handles can be compared to tell which cursor is set.
  EXPECT_EQ(LoadStandardCursor(IDC_ARROW), arrow);
  EXPECT_NE(LoadStandardCursor(IDC_CROSS), arrow);
  EXPECT_EQ(plat::StandardCursorId(arrow), IDC_ARROW);
  // An identifier without a standard cursor gives null, and null maps back to 0.
  EXPECT_EQ(LoadStandardCursor(1), nullptr);
  EXPECT_EQ(plat::StandardCursorId(nullptr), 0u);
  const HCURSOR before = SetCursor(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  // The current cursor outlasts the test's own variables, so the previous one is put back.
  SetCursor(before);
}

TEST_F(WindowTest, FocusAndCaptureTellBothWindows) {
  CLogWnd a;
  CLogWnd b;
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(b.Create(nullptr, "b", 0, CRect(0, 0, 10, 10), nullptr, 0));
  a.log.clear();
  b.log.clear();

  a.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &a);
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(b.SetFocus(), &a);
  // The first entry names no old window because nothing had the focus when a took it.
  EXPECT_EQ(a.log, (std::vector<std::string>{"setfocus", "killfocus to window"}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"setfocus from window"}));

  a.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &a);
  b.SetCapture();
  // The window losing the capture is told, whether another window takes it or, as below, it is
  // released.
  EXPECT_EQ(a.log.back(), "capturechanged");
  ::ReleaseCapture();
  EXPECT_EQ(b.log.back(), "capturechanged");
  EXPECT_EQ(::GetCapture(), nullptr);

  // b still holds the focus from the SetFocus above, so this destroys the focused window.
  b.DestroyWindow();
  EXPECT_EQ(::GetFocus(), nullptr) << "a destroyed window leaves no focus behind";
}

TEST_F(WindowTest, ClockKeysMetricsAndBeeps) {
  {
    plat::TestClock clock(4000000000u);
    EXPECT_EQ(GetTickCount(), 4000000000u);
    // 4000000000 + 300000000 exceeds 2^32, so the count becomes 5032704.
    clock.Advance(300000000u);  // wraps like the 32-bit tick count
    EXPECT_EQ(GetTickCount(), 4000000000u + 300000000u);
    // The unsigned difference, read as signed, is the right interval even across the wrap.
    EXPECT_EQ(static_cast<LONG>(GetTickCount() - 4000000000u), 300000000);
  }
  // The test clock ended with the block, which brings back the real one.
  EXPECT_FALSE(plat::UsingTestClock());
  const DWORD first = GetTickCount();
  EXPECT_GE(static_cast<LONG>(GetTickCount() - first), 0);

  // Bit 0x8000 tells whether the key is down; the other bits are masked out.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  plat::headless::SetKeyDown(VK_SHIFT, true);
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  plat::headless::SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  plat::headless::SetSystemMetric(SM_CXFRAME, 9);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 9);
  // An unknown index gives 0 rather than an error.
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  EXPECT_GT(plat::GetBackend().Screen().widthMillimetres, 0);

  MessageBeep(MB_OK);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(plat::headless::Beeps(), (std::vector<UINT>{MB_OK, MB_ICONEXCLAMATION}));
}

TEST_F(WindowTest, MessageBoxesAreRecordedAndAnsweredAsScripted) {
  // The application's name becomes the caption of boxes that are given none.
  CWinApp app("Box Test");
  CWnd main;
  ASSERT_TRUE(main.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  app.m_pMainWnd = &main;

  // No answer is scripted here, so the box returns its default button.
  EXPECT_EQ(AfxMessageBox("Saved.", MB_ICONINFORMATION, 77), IDOK);
  // Serves one box only: the question after the next is answered with its own default again.
  plat::headless::AnswerMessageBox(IDCANCEL);
  EXPECT_EQ(AfxMessageBox("Go on?", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(::MessageBox(nullptr, "Replace?", "Files", MB_YESNO | MB_ICONQUESTION), IDYES);
  // MB_DEFBUTTON2 moves the default to the second button, No. The null caption becomes "Error", as
  // checked below.
  EXPECT_EQ(::MessageBox(nullptr, "Delete?", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(main.MessageBox("From the window"), IDOK);

  const auto& boxes = plat::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].text, "Saved.");
  EXPECT_EQ(boxes[0].caption, "Box Test");
  EXPECT_EQ(boxes[0].Icon(), MB_ICONINFORMATION);
  EXPECT_EQ(boxes[0].Buttons(), MB_OK);
  EXPECT_EQ(boxes[0].helpId, 77u);
  EXPECT_EQ(boxes[0].owner, main.m_hWnd) << "over the main window";
  EXPECT_EQ(boxes[2].caption, "Files");
  EXPECT_EQ(boxes[2].owner, nullptr);
  EXPECT_EQ(boxes[3].caption, "Error");
  EXPECT_EQ(boxes[4].owner, main.m_hWnd);
  EXPECT_EQ(boxes[4].caption, "Box Test");
  // main is declared after app and so is destroyed first; the application must not keep a pointer
  // to it.
  app.m_pMainWnd = nullptr;
}

TEST_F(WindowTest, MessageBoxFromAStringResource) {
  static const plat::StringResource strings[] = {{31000, "Text of a resource"}};
  plat::ModuleRecord module{"BOXRES"};
  // The module holds a pointer to the table and not a copy, so the table has to last as long as
  // the registration.
  module.resources.strings = strings;
  module.resources.stringCount = 1;
  plat::RegisterModule(&module);
  AfxMessageBox(31000, MB_ICONSTOP);
  // Registration took the address of a local, so it has to be undone before the function ends. The
  // recorded box keeps its text regardless.
  plat::UnregisterModule(&module);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Text of a resource");
  // With no help identifier given, the string's identifier is used.
  EXPECT_EQ(plat::headless::MessageBoxes()[0].helpId, 31000u);
}

}  // namespace

// The application's message loop: it dispatches what is queued, ends at
// WM_QUIT with its code (later messages stay queued), and on the headless
// backend also once the queue is empty, since no other input can come.
TEST_F(WindowTest, RunDispatchesUntilQuitOrAnEmptyQueue) {
  CWinApp app("Loop Test");
  CLogWnd a;
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 10, 10), nullptr, 0));
  a.log.clear();
  app.m_pMainWnd = &a;
  a.PostMessage(kCustomMessage, 1, 2);
  ::PostQuitMessage(7);
  a.PostMessage(kCustomMessage, 3, 4);
  // Only the message posted before the quit is dispatched.
  EXPECT_EQ(app.Run(), 7);
  EXPECT_EQ(a.log.size(), 1u);
  EXPECT_EQ(plat::QueuedMessageCount(), 1) << "what follows WM_QUIT stays queued";
  // This run dispatches the message left behind and then finds the queue empty.
  EXPECT_EQ(app.Run(), 7) << "the empty queue ends it; the exit code stays the last quit's";
  EXPECT_EQ(a.log.size(), 2u);
  EXPECT_EQ(plat::QueuedMessageCount(), 0);
  app.m_pMainWnd = nullptr;
}

// Dropped files go to the nearest window that takes them; their paths are
// copied into bounded buffers.
TEST_F(WindowTest, DroppedFilesReachTheWindowThatTakesThem) {
  CLogWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "frame", 0, CRect(0, 0, 10, 10), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 5, 5), &frame, 1));
  EXPECT_FALSE(plat::PostDroppedFiles(child.m_hWnd, {"/tmp/a.t3d"})) << "no window takes files";
  EXPECT_EQ(plat::QueuedMessageCount(), 0);
  DragAcceptFiles(frame.m_hWnd, TRUE);
  // The search starts at the child, which does not accept files, and goes up to the frame.
  EXPECT_EQ(plat::DropTarget(child.m_hWnd), frame.m_hWnd);
  EXPECT_FALSE(plat::PostDroppedFiles(child.m_hWnd, {})) << "nothing to drop";
  // Both paths travel in one message, so a single peek takes the whole drop.
  ASSERT_TRUE(plat::PostDroppedFiles(child.m_hWnd, {"/tmp/a.t3d", "/tmp/model.obj"}));
  MSG m;
  ASSERT_TRUE(::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, frame.m_hWnd);
  ASSERT_EQ(m.message, WM_DROPFILES);
  auto drop = reinterpret_cast<HDROP>(m.wParam);
  // The index 0xFFFFFFFF asks for the number of files instead of a path.
  EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  // Without a buffer the result is the length needed, not counting the terminator: "/tmp/" is 5
  // and "model.obj" is 9.
  EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 14u);
  char small[6] = "xxxxx";
  // Six bytes take five characters and the terminator; the result counts only the characters
  // copied.
  EXPECT_EQ(DragQueryFile(drop, 1, small, sizeof small), 5u);
  EXPECT_STREQ(small, "/tmp/");
  char whole[64];
  EXPECT_EQ(DragQueryFile(drop, 0, whole, sizeof whole), 10u);
  EXPECT_STREQ(whole, "/tmp/a.t3d");
  EXPECT_EQ(DragQueryFile(drop, 2, whole, sizeof whole), 0u) << "past the last file";
  // Frees the drop, so the handle must not be queried after this.
  DragFinish(drop);
  DragAcceptFiles(frame.m_hWnd, FALSE);
  EXPECT_EQ(plat::DropTarget(child.m_hWnd), nullptr);
}
