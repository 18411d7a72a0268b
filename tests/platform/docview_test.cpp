// Documents, views and frames on the headless backend: views joining and
// leaving documents, update notices, templates that make a document with its
// frame and view (and refuse a file that cannot be read, leaving nothing),
// saving that keeps the old file on failure, command routing into documents,
// MDI child activation, painting and the high-English mapping of a window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/temp_file.h"
#include "plat/afx.h"
#include "plat/headless.h"

namespace {

// Drives the document classes through instrumented subclasses: NumberDoc stores one integer and
// counts a command, LogView records update hints, draws and activations, and EraseView adds a
// count of erased backgrounds. Most tests let a document template build document, frame and view,
// act on the frame with messages, and read the effect from these counters and from the template's
// document count. Activation texts go to the function-static log below, which outlives a single
// test, so the fixture empties it as it starts. A chosen message box answer is set before the
// message that raises the box.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A document of one integer, which it stores; a negative value cannot be
// stored and a stored 13 cannot be read (both throw).
class NumberDoc : public CDocument {
  // The templates know the class by its RUNTIME_CLASS and construct it without arguments, so it
  // must stay default constructible.
  DECLARE_DYNCREATE(NumberDoc)

 public:
  int value = 0;
  int commands = 0;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      // Thrown before the archive receives the value, so a failing save writes nothing of its own.
      if (value < 0) AfxThrowArchiveException(CArchiveException::generic);
      ar << value;
    } else {
      ar >> value;
      // The number is already assigned when this throws, so a document whose load failed holds 13
      // and has to be dropped by the caller.
      if (value == 13) AfxThrowArchiveException(CArchiveException::badSchema);
    }
  }
  // Resets the stored number but leaves the command counter, which is not part of the document's
  // contents.
  void DeleteContents() override { value = 0; }
  // Reached through the message map entry for 4711; 4712 has no entry, which the routing test uses
  // as its refused command.
  void OnNumberCommand() { ++commands; }

 protected:
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NumberDoc, CDocument)
BEGIN_MESSAGE_MAP(NumberDoc, CDocument)
  ON_COMMAND(4711, OnNumberCommand)
END_MESSAGE_MAP()

class LogView : public CView {
  DECLARE_DYNCREATE(LogView)

 public:
  int draws = 0;
  // Hints in order of arrival; the initial update shows up as a 0.
  std::vector<LPARAM> hints;
  void OnDraw(CDC*) override { ++draws; }
  // Keeps the hint and still passes the notice to CView, whose default answer to it is to
  // invalidate the view.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
    hints.push_back(hint);
    CView::OnUpdate(sender, hint, hintObject);
  }
  // Reads the title when the activation happens, so a later SetTitle does not change entries
  // already logged. The view must be attached to a document here, because GetDocument() is
  // dereferenced without a check.
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override {
    Log().push_back(std::string(activate ? "activate " : "deactivate ") + GetDocument()->GetTitle().c_str());
    CView::OnActivateView(activate, activateView, deactiveView);
  }
};
IMPLEMENT_DYNCREATE(LogView, CView)

// A view that counts the erasing of its background.
class EraseView : public LogView {
  DECLARE_DYNCREATE(EraseView)

 public:
  int erases = 0;

 protected:
  // Returning TRUE reports the background as erased although nothing is drawn; the counter is all
  // the test needs.
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    EXPECT_NE(dc->m_hDC, nullptr);
    ++erases;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(EraseView, LogView)
BEGIN_MESSAGE_MAP(EraseView, LogView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class DocViewTest : public ::testing::Test {
 protected:
  DocViewTest() { Log().clear(); }
  // This body runs before the headless member is destroyed, so the queue is emptied while the
  // headless backend is still in place.
  ~DocViewTest() override { plat::ClearMessageQueue(); }
  plat::headless::Scope headless;
};

// Gives null for a document without views. The cast is unchecked, so the documents passed in may
// hold only LogView or classes derived from it.
LogView* FirstView(CDocument* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  return pos ? static_cast<LogView*>(doc->GetNextView(pos)) : nullptr;
}

TEST_F(DocViewTest, ATemplateMakesADocumentWithItsFrameAndViewAndClosingTheFrameClosesIt) {
  // The template lives on the stack and must outlive its documents, which point back to it through
  // GetDocTemplate().
  CSingleDocTemplate docTemplate(0, RUNTIME_CLASS(NumberDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(LogView));
  // A null path asks for a new, untitled document instead of reading a file.
  auto* doc = static_cast<NumberDoc*>(docTemplate.OpenDocumentFile(nullptr));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(docTemplate.GetDocumentCount(), 1);
  EXPECT_EQ(doc->GetDocTemplate(), &docTemplate);
  LogView* view = FirstView(doc);
  ASSERT_NE(view, nullptr);
  CFrameWnd* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(frame->GetActiveDocument(), doc);
  EXPECT_TRUE(frame->IsWindowVisible());
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 640, 480)) << "the view fills the frame";
  // Only the frame is moved; the view has to follow through the frame's own layout.
  frame->MoveWindow(0, 0, 300, 200);
  view->GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 300, 200));
  // One entry proves that the view was told once on creation and that resizing the frame sent no
  // further notice.
  EXPECT_EQ(view->hints, (std::vector<LPARAM>{0})) << "the initial update";

  // Commands reach the document through the frame and its view.
  EXPECT_TRUE(frame->OnCmdMsg(4711, 0, nullptr, nullptr));
  EXPECT_EQ(doc->commands, 1);
  EXPECT_FALSE(frame->OnCmdMsg(4712, 0, nullptr, nullptr));

  // A modified document asks before it closes; Cancel keeps it.
  doc->SetModifiedFlag();
  // SendMessage returns only after the close has been handled, so the answer must be waiting
  // before the call.
  plat::headless::AnswerMessageBox(IDCANCEL);
  frame->SendMessage(WM_CLOSE);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Save changes to Untitled?");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].Buttons(), static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_EQ(docTemplate.GetDocumentCount(), 1);
  // The flag is still set after the cancelled close, so the question comes again. Once IDNO lets
  // the close proceed, doc, view and frame are gone, and just the template may be asked.
  plat::headless::AnswerMessageBox(IDNO);
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(docTemplate.GetDocumentCount(), 0) << "the document closed with its last frame";
}

TEST_F(DocViewTest, UpdateAllViewsSkipsTheSenderAndTheLastViewClosesTheDocument) {
  CSingleDocTemplate docTemplate(0, RUNTIME_CLASS(NumberDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(LogView));
  CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  LogView* first = FirstView(doc);
  auto* second = new LogView;
  CCreateContext context;
  // The context is what ties a view made by hand to the document; Create adds it to the document's
  // views, giving a count of 2.
  context.m_pCurrentDoc = doc;
  ASSERT_TRUE(second->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), first->GetParentFrame(),
                             1, &context));
  EXPECT_EQ(doc->GetViewCount(), 2);
  // Drops the initial update that the template sent to the first view. The second view needs no
  // clearing: Create alone sends it no update, so its list below holds just the 7.
  first->hints.clear();
  doc->UpdateAllViews(first, 7);
  EXPECT_TRUE(first->hints.empty());
  EXPECT_EQ(second->hints, (std::vector<LPARAM>{7}));
  EXPECT_TRUE(second->IsInvalid());

  second->DestroyWindow();
  EXPECT_EQ(doc->GetViewCount(), 1);
  EXPECT_EQ(docTemplate.GetDocumentCount(), 1);
  // Destroying the frame directly skips the close question and takes the remaining view with it;
  // the document follows because its last view has left.
  first->GetParentFrame()->DestroyWindow();
  EXPECT_EQ(docTemplate.GetDocumentCount(), 0);
}

TEST_F(DocViewTest, OpeningAndSavingGoThroughSerializeAndRefusalsLoseNothing) {
  tarn_test::TempPath path("number.doc");
  CSingleDocTemplate docTemplate(0, RUNTIME_CLASS(NumberDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(LogView));
  auto* doc = static_cast<NumberDoc*>(docTemplate.OpenDocumentFile(nullptr));
  ASSERT_NE(doc, nullptr);
  doc->value = 42;
  doc->SetModifiedFlag();
  ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
  EXPECT_FALSE(doc->IsModified());
  std::ifstream in(path.path(), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  // The integer is stored as four bytes, lowest first, with no header: 42 gives 42, 0, 0, 0.
  EXPECT_EQ(bytes, (std::vector<char>{42, 0, 0, 0}));

  // A save that fails keeps the old file and tells the user.
  doc->value = -1;
  // The value -1 makes Serialize throw in the middle of the save, which must come back as FALSE
  // and not as an exception.
  EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_NE(plat::headless::MessageBoxes()[0].text.find(path.c_str()), std::string::npos);
  // A fresh stream opens the path anew and so sees whatever file stands there after the failed
  // save.
  std::ifstream again(path.path(), std::ios::binary);
  EXPECT_EQ((std::vector<char>{std::istreambuf_iterator<char>(again), {}}), bytes);

  // Assigning value does not set the modified flag, which the successful save cleared, so no
  // question about the unsaved -1 gets in the way.
  auto* opened = static_cast<NumberDoc*>(docTemplate.OpenDocumentFile(path.c_str()));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->value, 42);
  EXPECT_EQ(opened->GetPathName(), path.c_str());
  EXPECT_EQ(opened->GetTitle(), "number.doc");

  // Files that cannot be opened or read are refused by name; nothing is left.
  tarn_test::TempPath damaged("damaged.doc");
  // The bytes read back as 13, the number Serialize refuses. The length is given because the
  // literal contains zeros, and the temporary stream closes at the end of the statement, before
  // the file is opened below.
  std::ofstream(damaged.path(), std::ios::binary).write("\x0d\0\0\0", 4);
  // The two paths fail at different stages: the first cannot be opened, the second opens and then
  // throws while it is read.
  for (const std::string& bad : {std::string("/nonexistent/number.doc"), std::string(damaged.c_str())}) {
    SCOPED_TRACE(bad);
    // Forgets the boxes shown so far; otherwise the one from the failed save would spoil the count
    // of 1.
    plat::headless::Reset();
    EXPECT_EQ(docTemplate.OpenDocumentFile(bad.c_str()), nullptr);
    // Holds for the first bad path too, although a document was open before it: a refused file
    // leaves the template with none.
    EXPECT_EQ(docTemplate.GetDocumentCount(), 0);
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_NE(plat::headless::MessageBoxes()[0].text.find(bad), std::string::npos);
  }
}

TEST_F(DocViewTest, MdiChildrenActivateOneAtATimeAndTellTheirViews) {
  CWinApp app("mdi");
  auto* mainFrame = new CMDIFrameWnd;
  ASSERT_TRUE(mainFrame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr));
  app.m_pMainWnd = mainFrame;
  auto* docTemplate =
      new CMultiDocTemplate(0, RUNTIME_CLASS(NumberDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(LogView));
  app.AddDocTemplate(docTemplate);
  CDocument* a = app.OnFileNew();
  ASSERT_NE(a, nullptr);
  // The activation log identifies views by title, so both documents get distinct ones before the
  // log is examined.
  a->SetTitle("a");
  CDocument* b = app.OnFileNew();
  ASSERT_NE(b, nullptr);
  b->SetTitle("b");
  auto* childA = static_cast<CMDIChildWnd*>(FirstView(a)->GetParentFrame());
  auto* childB = static_cast<CMDIChildWnd*>(FirstView(b)->GetParentFrame());
  EXPECT_EQ(mainFrame->MDIGetActive(), childB) << "the newest child is active";
  EXPECT_EQ(mainFrame->GetActiveView(), FirstView(b));
  EXPECT_TRUE(childB->IsActiveChild());

  Log().clear();
  childA->MDIActivate();
  // The old view is told before the new one, and the log checks that order as well as the texts.
  EXPECT_EQ(Log(), (std::vector<std::string>{"deactivate b", "activate a"}));
  Log().clear();
  childA->MDIActivate();
  EXPECT_TRUE(Log().empty()) << "activating the active child changes nothing";

  // Commands go to the active child's document.
  EXPECT_TRUE(mainFrame->OnCmdMsg(4711, 0, nullptr, nullptr));
  EXPECT_EQ(static_cast<NumberDoc*>(a)->commands, 1);
  EXPECT_EQ(static_cast<NumberDoc*>(b)->commands, 0);

  // The active child goes: the one active before it takes its place.
  Log().clear();
  childA->SendMessage(WM_CLOSE);
  EXPECT_EQ(mainFrame->MDIGetActive(), childB);
  // Closing the active child logs no deactivation of its view, just the activation of the one that
  // takes over.
  EXPECT_EQ(Log(), (std::vector<std::string>{"activate b"}));
  EXPECT_EQ(docTemplate->GetDocumentCount(), 1);
  b->SetModifiedFlag();
  plat::headless::AnswerMessageBox(IDCANCEL);
  mainFrame->SendMessage(WM_CLOSE);
  EXPECT_EQ(docTemplate->GetDocumentCount(), 1) << "a document that must stay keeps the frame open";
  EXPECT_TRUE(::IsWindow(childB->m_hWnd));
  // The cancelled close left b modified, so closing the main frame asks once more; IDNO gives up
  // the change and lets everything go.
  plat::headless::AnswerMessageBox(IDNO);
  mainFrame->SendMessage(WM_CLOSE);
  EXPECT_EQ(docTemplate->GetDocumentCount(), 0) << "the children's documents closed with them";
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(DocViewTest, UpdateWindowPaintsAtOnceAndBeginPaintErasesAndValidates) {
  CDocument doc;
  // The document is a local variable, so it must not delete itself when its last view leaves.
  doc.m_bAutoDelete = FALSE;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "paint", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 80), nullptr, nullptr));
  auto* view = new EraseView;
  CCreateContext context;
  context.m_pCurrentDoc = &doc;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), frame, AFX_IDW_PANE_FIRST,
                           &context));
  view->UpdateWindow();
  EXPECT_EQ(view->draws, 0) << "nothing to paint";
  const CRect a(10, 10, 20, 20);
  const CRect b(30, 5, 40, 15);
  view->InvalidateRect(&a, FALSE);
  view->InvalidateRect(&b, FALSE);
  CRect update;
  EXPECT_TRUE(view->GetUpdateRect(&update));
  // The smallest rectangle around both: left 10 and bottom 20 come from a, top 5 and right 40 from
  // b.
  EXPECT_EQ(update, CRect(10, 5, 40, 20)) << "the union";
  view->UpdateWindow();
  // Two invalidations before the update are answered by one paint.
  EXPECT_EQ(view->draws, 1);
  EXPECT_FALSE(view->IsInvalid());
  EXPECT_FALSE(view->GetUpdateRect(&update));
  EXPECT_EQ(view->erases, 0) << "no erase was asked for";
  // TRUE asks for an erase, so this paint raises both counters: erases from 0 to 1 and draws from
  // 1 to 2.
  view->Invalidate(TRUE);
  view->UpdateWindow();
  EXPECT_EQ(view->erases, 1);
  EXPECT_EQ(view->draws, 2);

  // An unhandled paint validates the window too.
  frame->Invalidate();
  // This plain frame has no paint handler of its own, so default handling must clear the update
  // region, or the window would stay due for painting.
  frame->UpdateWindow();
  EXPECT_FALSE(frame->IsInvalid());
  // The frame takes the view with it while doc still exists, so the view can sign off from its
  // document.
  frame->DestroyWindow();
  EXPECT_EQ(doc.GetViewCount(), 0);
}

TEST_F(DocViewTest, AWindowsDcConvertsItsClientAreaToThousandthsOfAnInch) {
  // The screen is 1000 pixels over 254 mm, which is 10 inches, across and 1000 pixels over 127 mm,
  // which is 5 inches, down. Unequal densities make a mix-up of the axes visible.
  plat::headless::SetScreen({1000, 1000, 254, 127, 32});  // 100 by 200 pixels per inch
  CWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, "mapped", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  CClientDC dc(&wnd);
  EXPECT_EQ(dc.SetMapMode(MM_HIENGLISH), MM_TEXT);
  CPoint corner(300, 200);
  dc.DPtoLP(&corner);
  // 300 pixels at 100 per inch are 3 inches, or 3000 units; 200 pixels at 200 per inch are 1 inch,
  // or 1000 units, negative because device y grows downwards.
  EXPECT_EQ(corner, CPoint(3000, -1000)) << "y grows upwards";
  EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_HIENGLISH);
  CPoint back(300, 200);
  dc.DPtoLP(&back);
  EXPECT_EQ(back, CPoint(300, 200));
}

}  // namespace
