// Camera navigation of CTarnView, driven by scripted mouse sessions on a
// headless view: plain, relative and box drags with the reason words the
// document hears, drags held still, the merging of queued mouse messages
// between steps, the zoom box's rubber band on the window's surface, the
// double click, the first click into an inactive MDI child, camera on left
// with its cursor, and the loss of the mouse capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/cursors.h"
#include "plat/afx.h"
#include "plat/cursor.h"
#include "plat/headless.h"
#include "tarn/resource.h"
#include "view_fixture.h"

namespace {

using tarn_test::HookCall;

// A private message that has nothing to do with the mouse, used to see whether a drag that takes
// messages out of the queue gives back the ones it does not want.
constexpr UINT kNote = WM_USER + 21;

// A view that logs the other buttons' messages and a note posted to it, and
// can leave itself invalid after each camera change (as a document that
// draws more later would).
class NavView : public CTarnView {
  // The frame creates its view from a runtime class, so NavView needs dynamic creation to be
  // passed to Open().
  DECLARE_DYNCREATE(NavView)

 public:
  std::vector<std::string> log;
  bool invalidateAfterChange = false;
  void OnCameraChanged(DWORD reason) override {
    // The base comes first so that the document hears of the change as usual; the Invalidate
    // afterwards leaves a paint pending when the step ends.
    CTarnView::OnCameraChanged(reason);
    if (invalidateAfterChange) Invalidate(FALSE);
  }

 protected:
  afx_msg void OnRButtonDown(UINT, CPoint) { log.push_back("rdown"); }
  afx_msg void OnRButtonUp(UINT, CPoint) { log.push_back("rup"); }
  afx_msg LRESULT OnNote(WPARAM, LPARAM) {
    log.push_back("note");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
// The message map below names CTarnView as its base, so everything apart from the two right-button
// messages and the note still reaches the real view's handlers.
IMPLEMENT_DYNCREATE(NavView, CTarnView)
BEGIN_MESSAGE_MAP(NavView, CTarnView)
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(kNote, OnNote)
END_MESSAGE_MAP()

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class ViewNavTest : public tarn_test::ViewFixture {
 protected:
  ViewNavTest() {
    plat::headless::SetScreen({1000, 1000, 254, 254, 32});  // square pixels
    plat::ClearMessageQueue();
  }
  ~ViewNavTest() override { plat::ClearMessageQueue(); }

  // A 100 x 100 view; the hooks of its creation forgotten.
  NavView* OpenNav(BOOL visible = FALSE) {
    Open(100, 100, RUNTIME_CLASS(NavView), visible);
    doc.hooks.clear();
    return static_cast<NavView*>(view);
  }
  // Send() runs the handler at once and passes by the queue; Post() only queues. The tests rely on
  // the difference: what a drag merges or drops between its steps is what was posted.
  void Send(UINT message, UINT flags, int x, int y) { view->SendMessage(message, flags, At(x, y)); }
  void Post(UINT message, UINT flags, int x, int y) { view->PostMessage(message, flags, At(x, y)); }
  // Dispatches the first queued message; false when there is none.
  static bool Step() {
    MSG m;
    if (!::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) return false;
    ::DispatchMessage(&m);
    return true;
  }
  // The queued messages for the view: (message, x) pairs.
  std::vector<std::pair<UINT, int>> Queued() const {
    // Takes the view's messages out to look at them and posts them back in the same order.
    // PeekMessage does not remove a WM_PAINT while the window is invalid, so the loop has to stop
    // there or it would never end. The paint is not posted back, since the invalid window brings
    // it up again.
    std::vector<std::pair<UINT, int>> queued;
    std::vector<MSG> taken;
    MSG m;
    while (::PeekMessage(&m, view->m_hWnd, 0, 0, PM_REMOVE)) {
      if (m.message == WM_PAINT) break;
      queued.emplace_back(m.message, GET_X_LPARAM(m.lParam));
      taken.push_back(m);
    }
    for (const MSG& t : taken) ::PostMessage(t.hwnd, t.message, t.wParam, t.lParam);
    return queued;
  }
  COLORREF Pixel(int x, int y) const {
    CClientDC dc(view);
    return dc.GetPixel(x, y);
  }

  // Time moves only through Advance(), which makes the frame rate that a step measures exact.
  plat::TestClock clock{1000};
};

TEST_F(ViewNavTest, APlainDragStepsOnEveryMoveWithItsReasonWordsAndEndsWithTheRelease) {
  OpenNav();
  // Must be a copy: CameraCurrent() points to the live camera, which the drag moves.
  const CTarnCamera reference(*view->CameraCurrent());
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  EXPECT_EQ(view->CamState(), CTarnView::kCamPlain | CTarnView::kCamTracking);
  EXPECT_EQ(CWnd::GetCapture(), view);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x5}, {"changed", 0x5}}));
  EXPECT_EQ(Queued(), (std::vector<std::pair<UINT, int>>{{WM_MOUSEMOVE, 50}})) << "the press posts one move";

  // Each step's reason word carries the frame rate against the targets 5..15.
  struct Move {
    // The time since the last step gives the rate: 10 ms is 100 fps, above 15, and adds 0x20 to
    // the reason; 500 ms is 2 fps, below 5, and adds 0x40; 100 ms is 10 fps, between the targets,
    // and adds nothing. The first step, with no time passed, adds nothing either.
    DWORD elapsed;
    int x;
    DWORD reason;
  } moves[] = {{0, 60, 0x9}, {10, 60, 0x29}, {500, 60, 0x49}, {100, 60, 0x9}};
  // Queued behind the move that the press posted. The first step merges the two, so a single move
  // at 60 is left waiting.
  Post(WM_MOUSEMOVE, MK_MBUTTON, 60, 50);
  for (const Move& move : moves) {
    SCOPED_TRACE(move.elapsed);
    doc.hooks.clear();
    clock.Advance(move.elapsed);
    ASSERT_TRUE(Step());  // the first time the press's own move, then the merged one
    EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", move.reason}, {"changed", move.reason}}));
    EXPECT_EQ(Queued().size(), 1u) << "one move is waiting after every step";
  }
  // The scene follows the mouse: 10 pixels of a 5-wide view to the right.
  ExpectNear(view->CameraCurrent()->Target(), reference.Target() - reference.Side() * 0.5f);

  doc.hooks.clear();
  // Posted, not sent, so that it lines up behind the waiting move; that move still makes its step
  // with 0x9 before the release makes the last one with 0x11.
  Post(WM_MBUTTONUP, 0, 60, 50);
  // Ends only because the release stops the drag: while it lasts, every step posts the next move
  // and the queue never runs dry.
  while (Step()) {
  }
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x9}, {"changed", 0x9}, {"pending", 0x11}, {"changed", 0x11}}))
      << "the waiting move's step, then the release's last step";
  EXPECT_EQ(view->CamState(), 0u);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_TRUE(Queued().empty()) << "the release posts nothing";
}

TEST_F(ViewNavTest, ADragHeldStillKeepsSteppingAbsoluteWithoutDriftRelativeOnward) {
  struct Case {
    const char* name;
    UINT flags;
    bool moves;
  } cases[] = {{"plain", MK_MBUTTON, false}, {"relative", MK_MBUTTON | MK_CONTROL, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenNav();
    const CTarnCamera reference(*view->CameraCurrent());
    Send(WM_MBUTTONDOWN, c.flags, 50, 50);
    Post(WM_MOUSEMOVE, c.flags, 75, 50);
    // The first of these dispatches the press's own move at 50 and merges the queue into one at
    // 75; the second steps at 75. From then on the mouse stands still and each step feeds itself.
    ASSERT_TRUE(Step());
    ASSERT_TRUE(Step());
    EXPECT_EQ(view->IsCamRelative(), c.moves ? TRUE : FALSE);
    std::vector<CPoint3f> targets;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(Step()) << "the drag stops stepping";
      targets.push_back(view->CameraCurrent()->Target());
    }
    // The four targets give three differences, each between neighbouring steps, so a drift shows
    // even when it is the same every time.
    for (int i = 1; i < 4; ++i) {
      const CUnitV3f step = targets[i] - targets[i - 1];
      // For the relative drag, x = 75 lies 25 pixels right of the centre, half of the half window,
      // and the view is 5 wide: 2.5 * 0.125 = 0.3125 a step.
      if (c.moves) {
        // A quarter window right of the centre: (W / 2) * 0.5^3 a step, against the side.
        EXPECT_NEAR(Dot(step, reference.Side()), -2.5f * 0.125f, 1e-5f);
      } else {
        EXPECT_EQ(step.Length(), 0.0f) << "recomputed from the reference camera";
      }
    }
    Send(WM_MBUTTONUP, 0, 75, 50);
    // The next case opens a new frame, so this one is destroyed here and the pointer cleared;
    // otherwise the fixture's destructor would destroy it a second time.
    frame->DestroyWindow();
    frame = nullptr;
    // The last step left a move waiting for the destroyed view, which must not be taken for one of
    // the next case's messages.
    plat::ClearMessageQueue();
  }
}

TEST_F(ViewNavTest, BetweenStepsMovesMergePressesAreDroppedAndOtherReleasesAreDispatched) {
  NavView* nav = OpenNav();
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  // Behind the press's move: more moves, presses of every button, a double
  // click and releases of the other buttons.
  Post(WM_MOUSEMOVE, MK_MBUTTON, 55, 50);
  // Of the messages queued here, the three presses and the double click are dropped, the moves at
  // 55, 58 and 61 shrink to the last one, and both releases are dispatched.
  Post(WM_RBUTTONDOWN, MK_MBUTTON | MK_RBUTTON, 55, 50);
  Post(WM_MBUTTONDOWN, MK_MBUTTON, 56, 50);
  Post(WM_LBUTTONDOWN, MK_MBUTTON | MK_LBUTTON, 57, 50);
  Post(WM_MOUSEMOVE, MK_MBUTTON, 58, 50);
  Post(WM_RBUTTONDBLCLK, MK_MBUTTON, 58, 50);
  Post(WM_RBUTTONUP, MK_MBUTTON, 58, 50);
  Post(WM_LBUTTONUP, MK_MBUTTON, 58, 50);
  Post(WM_MOUSEMOVE, MK_MBUTTON, 61, 50);
  doc.hooks.clear();
  ASSERT_TRUE(Step());  // the press's move: one step, then the queue is taken
  EXPECT_EQ(doc.hooks.size(), 2u) << "one step";
  // The left release is dispatched as well, but NavView logs only the right button, so "rup"
  // stands alone.
  EXPECT_EQ(nav->log, (std::vector<std::string>{"rup"})) << "presses dropped, the right release dispatched";
  EXPECT_EQ(Queued(), (std::vector<std::pair<UINT, int>>{{WM_MOUSEMOVE, 61}})) << "the latest move, posted once";
  EXPECT_TRUE(view->IsCamTracking()) << "another button's release does not end the drag";
  doc.hooks.clear();
  ASSERT_TRUE(Step());
  EXPECT_EQ(doc.hooks.size(), 2u) << "the drag keeps stepping";
  // A second middle press at 56 was in the queue; had it been handled, the drag would now start
  // from there.
  EXPECT_EQ(view->GetCameraDown(), CPoint(50, 50)) << "the dropped press started nothing";
  Send(WM_MBUTTONUP, 0, 61, 50);
}

TEST_F(ViewNavTest, TakingTheQueueEndsWhileAPaintIsPendingAndLosesNoOtherMessage) {
  // The view is shown and then kept invalid, because a pending paint is what cuts the taking of
  // the queue short.
  NavView* nav = OpenNav(TRUE);
  nav->invalidateAfterChange = true;
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  ASSERT_TRUE(view->IsInvalid());
  // Waits behind the press's move, so the step meets it while looking for further mouse messages.
  Post(kNote, 0, 0, 0);
  ASSERT_TRUE(Step());  // the press's move; the step leaves the view invalid again
  EXPECT_TRUE(view->IsInvalid());
  EXPECT_EQ(Queued(), (std::vector<std::pair<UINT, int>>{{kNote, 0}, {WM_MOUSEMOVE, 50}}))
      << "the note kept in its place, before the posted move";
  // The note is first in the queue and is dispatched before the move, which shows that the order
  // was kept.
  ASSERT_TRUE(Step());
  EXPECT_EQ(nav->log, (std::vector<std::string>{"note"}));
  // Switched off so that the release's own camera change does not invalidate the view again.
  nav->invalidateAfterChange = false;
  Send(WM_MBUTTONUP, 0, 50, 50);
}

TEST_F(ViewNavTest, TheZoomBoxIsARubberBandOnTheWindowThatTheReleaseErasesAndZoomsTo) {
  OpenNav();
  const CTarnCamera reference(*view->CameraCurrent());
  const COLORREF black = RGB(0, 0, 0);
  // NOTXOR inverts the exclusive or of pen and surface: red (255, 0, 0) on black gives (0, 255,
  // 255). Drawn a second time it brings back the surface, so the band needs no saved background.
  const COLORREF band = RGB(0, 255, 255);  // red NOTXOR black
  Send(WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, 30, 40);
  EXPECT_EQ(view->CamState(), CTarnView::kCamBox | CTarnView::kCamTracking);
  EXPECT_TRUE(Queued().empty()) << "a box drag posts no moves";
  EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_ARROW));

  // Each box keeps the window's proportions around the press; drawing the
  // band again erases it.
  struct Move {
    // The larger of the two distances from the press at (30, 40) is half the side of the box. (40,
    // 45) is 10 and 5 away, which gives 30 - 10 = 20 to 40 across and 30 to 50 down; (33, 52) is 3
    // and 12 away, so 12 counts.
    int x;
    int y;
    CRect box;
  } moves[] = {{50, 40, CRect(10, 20, 50, 60)}, {40, 45, CRect(20, 30, 40, 50)}, {33, 52, CRect(18, 28, 42, 52)}};
  CRect previous;
  for (const Move& move : moves) {
    SCOPED_TRACE(move.x);
    Send(WM_MOUSEMOVE, MK_MBUTTON | MK_SHIFT, move.x, move.y);
    EXPECT_EQ(view->ZoomBox(), move.box);
    EXPECT_EQ(Pixel(move.box.left, move.box.top), band);
    // The right and bottom edges of a CRect lie outside it, so the last pixel of the band is one
    // less, and the pixel at the edge itself must stay black.
    EXPECT_EQ(Pixel(move.box.right - 1, move.box.bottom - 1), band);
    EXPECT_EQ(Pixel(move.box.left + 1, move.box.top + 1), black) << "the inside is left alone";
    EXPECT_EQ(Pixel(move.box.right, move.box.bottom), black);
    // The first box has no predecessor. After that, the old corner must be black again; the boxes
    // are chosen so that it never falls on the new band.
    if (!previous.IsRectNull()) {
      EXPECT_EQ(Pixel(previous.left, previous.top), black) << "the last band erased";
    }
    previous = move.box;
  }
  EXPECT_TRUE(doc.hooks.empty()) << "the box itself changes no camera";

  // Released away from the last move at (33, 52), so the box is worked out again from the release
  // point. Both the old band, with its corner at (18, 28), and the new box's corner at (20, 30)
  // must be black.
  Send(WM_MBUTTONUP, 0, 40, 45);
  EXPECT_EQ(view->ZoomBox(), CRect(20, 30, 40, 50));
  EXPECT_EQ(Pixel(20, 30), black) << "the release erases the last band";
  EXPECT_EQ(Pixel(18, 28), black);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x1}, {"changed", 0x1}}));
  EXPECT_EQ(view->CamState(), 0u) << "a box wider than the double-click rectangle arms nothing";
  // Centred on the pressed point (-0.4, 0.2) of the window, the box's width filling it.
  ExpectNear(view->CameraCurrent()->Target(),
             reference.Target() + (reference.Side() * -0.4f + reference.Up() * 0.2f) * 2.5f);
  // The box is 20 pixels wide in a window of 100, so the width of 5 becomes 1.
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), 5.0f * 20 / 100);
}

TEST_F(ViewNavTest, ASmallBoxReCentresAndArmsTheDoubleClickWhichZoomsOut) {
  OpenNav();
  const CTarnCamera reference(*view->CameraCurrent());
  // Pressed and released on the same point, so the box has no size. The point is 25 pixels right
  // of and 25 above the centre, half of the half window each way, and becomes the new centre
  // without a change of width.
  Send(WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, 75, 25);
  Send(WM_MBUTTONUP, MK_SHIFT, 75, 25);
  EXPECT_EQ(view->CamState(), CTarnView::kCamDblClk);
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), 5.0f) << "the width stays";
  ExpectNear(view->CameraCurrent()->Target(),
             reference.Target() + (reference.Side() * 0.5f + reference.Up() * 0.5f) * 2.5f);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x1}, {"changed", 0x1}}));

  doc.hooks.clear();
  // The armed double click doubles the width from 5 to 10 and uses up the arming, so the state
  // returns to 0.
  Send(WM_MBUTTONDBLCLK, MK_MBUTTON, 75, 25);
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), 10.0f);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x1}, {"changed", 0x1}}));
  EXPECT_EQ(view->CamState(), 0u);
  Send(WM_MBUTTONUP, 0, 75, 25);
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), 10.0f) << "the double click's release does nothing";

  // A box just inside the double-click rectangle (4 x 4 here) still arms it.
  Send(WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, 50, 50);
  // 2 pixels from the press gives a box from 48 to 52, 4 wide, which just fits the rectangle.
  Send(WM_MOUSEMOVE, MK_MBUTTON | MK_SHIFT, 52, 50);
  Send(WM_MBUTTONUP, 0, 52, 50);
  EXPECT_EQ(view->CamState(), CTarnView::kCamDblClk);
  // A new drag disarms it: its quick second press is a drag, not a zoom.
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  Send(WM_MBUTTONUP, 0, 50, 50);
  doc.hooks.clear();
  // Had the drag before it left the view armed, this would zoom out to 20; the width stays at 10
  // and a plain drag starts instead.
  Send(WM_MBUTTONDBLCLK, MK_MBUTTON, 50, 50);
  EXPECT_FLOAT_EQ(view->CameraCurrent()->Width(), 10.0f);
  EXPECT_EQ(view->CamState(), CTarnView::kCamPlain | CTarnView::kCamTracking);
  Send(WM_MBUTTONUP, 0, 50, 50);
}

TEST_F(ViewNavTest, AnUnarmedDoubleClickStartsADragAndAPressDuringADragIsIgnored) {
  OpenNav();
  Send(WM_MBUTTONDBLCLK, MK_MBUTTON | MK_CONTROL, 40, 40);
  EXPECT_EQ(view->CamState(), CTarnView::kCamRelative | CTarnView::kCamTracking);
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x5}, {"changed", 0x5}}));
  Send(WM_MBUTTONUP, 0, 40, 40);
  // Removes the moves that the relative drag posted, so they cannot reach the box drag below.
  plat::ClearMessageQueue();

  // A box drag takes nothing out of the queue: a second press reaches the view.
  Send(WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, 30, 30);
  CTarnCamera* reference = view->GetCameraMoveRef();
  // A marker: a press that started a new drag would overwrite the reference camera, and this
  // target would be gone.
  reference->Target(CPoint3f(9, 9, 9));
  doc.hooks.clear();
  for (UINT message : {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK}) {
    Send(message, MK_MBUTTON, 60, 60);
    EXPECT_EQ(view->CamState(), CTarnView::kCamBox | CTarnView::kCamTracking);
    EXPECT_EQ(view->GetCameraDown(), CPoint(30, 30));
  }
  EXPECT_TRUE(doc.hooks.empty());
  EXPECT_TRUE(reference->Target() == CPoint3f(9, 9, 9)) << "the reference camera was not taken again";
  // Back at the point of the press the box is empty, so the ignored presses have not kept the drag
  // from ending as a small box.
  Send(WM_MBUTTONUP, 0, 30, 30);
  EXPECT_EQ(view->CamState(), CTarnView::kCamDblClk);
}

TEST_F(ViewNavTest, CameraOnLeftLetsTheLeftButtonDragAndShowsItsCursor) {
  OpenNav();
  const HCURSOR own = LoadStandardCursor(IDC_CROSS);
  view->Cursor(own);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 50, 50);
  EXPECT_EQ(view->CamState(), 0u) << "the left button is no camera button";
  EXPECT_TRUE(doc.hooks.empty());
  // Cleared so that the cursor found afterwards can only have been set by the WM_SETCURSOR
  // message. A TRUE result means that the view handled it.
  SetCursor(nullptr);
  EXPECT_TRUE(view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), own) << "the view's own cursor";

  view->SendMessage(WM_COMMAND, ID_TARN_CAM_LEFT_MOUSE);
  EXPECT_TRUE(view->IsCamLeft());
  EXPECT_TRUE(view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), tarn::CursorHandle(tarn::SharedCursor()));
  ASSERT_NE(GetCursor(), nullptr);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
  // Camera on left is a state bit of its own beside those of the drag; the release clears the
  // drag's bits and leaves this one, so the button stays usable for the next drag.
  EXPECT_EQ(view->CamState(), CTarnView::kCamLeft | CTarnView::kCamPlain | CTarnView::kCamTracking);
  // Cleared again before the third WM_SETCURSOR. The view answers FALSE this time, leaving the
  // cursor to the move in progress.
  SetCursor(nullptr);
  EXPECT_FALSE(view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
      << "during a drag the move shows its own cursor";
  Send(WM_LBUTTONUP, 0, 50, 50);
  EXPECT_EQ(view->CamState(), CTarnView::kCamLeft);
  view->SendMessage(WM_COMMAND, ID_TARN_CAM_LEFT_MOUSE);
  EXPECT_EQ(view->CamState(), 0u);
}

TEST_F(ViewNavTest, TheFirstClickIntoAnInactiveMdiChildOnlyActivatesIt) {
  CWinApp app("nav");
  auto* mainFrame = new CMDIFrameWnd;
  ASSERT_TRUE(mainFrame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr));
  // Set by hand since this test builds its own application object and frames; the fixture's
  // `frame` stays null and its destructor has nothing to destroy.
  app.m_pMainWnd = mainFrame;
  CTarnView* views[2] = {};
  for (CTarnView*& v : views) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTarnView);
    context.m_pCurrentDoc = &doc;
    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "child", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), mainFrame,
                              &context));
    child->InitialUpdateFrame(&doc, TRUE);
    v = dynamic_cast<CTarnView*>(child->GetActiveView());
    ASSERT_NE(v, nullptr);
  }
  // The child created last is the active one, so views[0] is the inactive view that the first
  // click needs.
  ASSERT_EQ(mainFrame->GetActiveView(), views[1]);
  doc.hooks.clear();
  // The press activates the view and goes no further: no state, no capture and no hooks. Its
  // release must then be harmless, and only the second press starts a drag.
  views[0]->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, At(50, 50));
  EXPECT_EQ(mainFrame->GetActiveView(), views[0]);
  EXPECT_EQ(views[0]->CamState(), 0u);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_TRUE(doc.hooks.empty());
  views[0]->SendMessage(WM_MBUTTONUP, 0, At(50, 50));
  views[0]->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, At(50, 50));
  EXPECT_TRUE(views[0]->IsCamTracking()) << "the next click drags";
  views[0]->SendMessage(WM_MBUTTONUP, 0, At(50, 50));
  // Cleared before the frame is destroyed, so that `app`, which lives until the end of the test,
  // does not keep a pointer to it.
  app.m_pMainWnd = nullptr;
  mainFrame->DestroyWindow();
}

TEST_F(ViewNavTest, ADragWhoseCaptureIsTakenEndsWhereTheMouseWasLast) {
  OpenNav();
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  // Sent directly, so the step is made at once while the move posted by the press is still in the
  // queue.
  Send(WM_MOUSEMOVE, MK_MBUTTON, 70, 50);
  const CPoint3f moved = view->CameraCurrent()->Target();
  doc.hooks.clear();
  CWnd other;
  ASSERT_TRUE(other.Create(nullptr, "other", 0, CRect(0, 0, 10, 10), nullptr, 0));
  // Windows tells the view at once that it lost the capture. The drag ends there with the same
  // closing reason, 0x11, as a release, but from the last mouse position, so the target does not
  // move.
  other.SetCapture();
  EXPECT_EQ(doc.hooks, (std::vector<HookCall>{{"pending", 0x11}, {"changed", 0x11}}));
  EXPECT_EQ(view->CamState(), 0u);
  // Ending the drag this way must not release the capture, because by now it belongs to the other
  // window.
  EXPECT_EQ(CWnd::GetCapture(), &other) << "the other window keeps the capture";
  ExpectNear(view->CameraCurrent()->Target(), moved);
  doc.hooks.clear();
  // Empties the queue of the moves posted during the drag; with the tracking over, none of them
  // may change the camera.
  while (Step()) {
  }
  EXPECT_TRUE(doc.hooks.empty()) << "the posted move finds no drag";
  ReleaseCapture();
  other.DestroyWindow();
}

}  // namespace
