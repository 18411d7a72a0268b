// The colour chooser: what the backend is asked and what DoModal gives back
// (the chosen colour, or the initial colour on a cancel), the owner taking no
// input while the chooser runs, and a backend without a chooser cancelling.
#include <gtest/gtest.h>

#include "plat/afx.h"
#include "plat/headless.h"

namespace {

// The headless backend, watching the owner while a chooser runs; with
// `ownChooser` false it keeps the backend's default chooser entry.
class WatchingBackend : public plat::Backend {
 public:
  explicit WatchingBackend(bool ownChooser) : ownChooser_(ownChooser) {}

  // Apart from ChooseColor, the overrides pass straight to the headless backend, so the rest of
  // the platform behaves the same while this one is installed.
  void RunModalLoop(CDialog& dialog) override { base_.RunModalLoop(dialog); }
  int MessageBox(const plat::MessageBoxRequest& request) override { return base_.MessageBox(request); }
  void Beep(UINT type) override { base_.Beep(type); }
  SHORT KeyState(int key) override { return base_.KeyState(key); }
  int SystemMetric(int index) override { return base_.SystemMetric(index); }
  plat::ScreenMeasures Screen() override { return base_.Screen(); }
  void ShowHelp(HWND window, DWORD data, UINT command) override { base_.ShowHelp(window, data, command); }
  std::optional<std::string> FileDialog(const plat::FileDialogRequest& request) override {
    return base_.FileDialog(request);
  }
  void ClipboardEmpty() override { base_.ClipboardEmpty(); }
  bool ClipboardPut(const std::string& format, const std::vector<BYTE>& bytes) override {
    return base_.ClipboardPut(format, bytes);
  }
  bool ClipboardPutImage(const plat::ClipboardImage& image) override { return base_.ClipboardPutImage(image); }
  std::optional<std::vector<BYTE>> ClipboardGet(const std::string& format) override {
    return base_.ClipboardGet(format);
  }
  std::optional<plat::ClipboardImage> ClipboardGetImage() override { return base_.ClipboardGetImage(); }
  std::vector<std::string> ClipboardFormats() override { return base_.ClipboardFormats(); }
  bool ChooseColor(const plat::ColorRequest& request, COLORREF& chosen) override {
    // Sampled during the call, because the owner is enabled again by the time DoModal returns. A
    // request without an owner counts as enabled.
    ownerEnabled = request.owner ? ::IsWindowEnabled(request.owner) != FALSE : true;
    // The qualified call skips virtual dispatch and runs the base class's own version, so a
    // scripted answer is not consulted on that path.
    return ownChooser_ ? base_.ChooseColor(request, chosen) : Backend::ChooseColor(request, chosen);
  }

  bool ownerEnabled = true;

 private:
  bool ownChooser_;
  plat::Backend& base_ = plat::headless::DefaultBackend();
};

// Installs a backend for its lifetime.
class Installed {
 public:
  // Only the pointer is handed over, so the backend must outlive this object. Declare it first, as
  // the tests do.
  explicit Installed(plat::Backend& backend) : previous_(plat::SetBackend(&backend)) {}
  // When the headless default was in place before, nullptr is passed instead of its address; any
  // other backend is put back by pointer. Nested installations must therefore end in reverse
  // order.
  ~Installed() { plat::SetBackend(previous_ == &plat::headless::DefaultBackend() ? nullptr : previous_); }
  // A copy would restore the previous backend a second time, possibly over one installed since.
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  plat::Backend* previous_;
};

// The framework builds a new fixture for each test, so each test runs in a headless scope of its
// own.
class ColorDialogTest : public ::testing::Test {
 protected:
  plat::headless::Scope headless;
};

TEST_F(ColorDialogTest, GivesTheChosenColourOrKeepsTheInitialOne) {
  struct Case {
    const char* what;
    int answer;  // 1 chosen, 0 cancelled, -1 nothing scripted
    INT_PTR result;
    COLORREF color;
  } cases[] = {
      {"chosen", 1, IDOK, RGB(10, 200, 30)},
      {"cancelled", 0, IDCANCEL, RGB(1, 2, 3)},
      {"not scripted", -1, IDCANCEL, RGB(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the answers and the recorded requests of the case before, so that exactly one request
    // is expected below.
    plat::headless::Reset();
    if (c.answer == 1) plat::headless::AnswerColorDialog(RGB(10, 200, 30));
    if (c.answer == 0) plat::headless::CancelColorDialog();
    // One capture for each case, so the trace of an unscripted chooser cannot be found in another
    // case's text.
    plat::TraceCapture trace;
    CColorDialog chooser(RGB(1, 2, 3));
    EXPECT_EQ(chooser.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(chooser.DoModal(), c.result);
    EXPECT_EQ(chooser.GetColor(), c.color);
    ASSERT_EQ(plat::headless::ColorDialogs().size(), 1u);
    EXPECT_EQ(plat::headless::ColorDialogs()[0].initial, RGB(1, 2, 3));
    // Compares two truth values: the message must appear for answer -1 and must be absent for 0,
    // although both cases end in IDCANCEL with RGB(1, 2, 3). This tells a scripted cancel from a
    // forgotten script.
    EXPECT_EQ(trace.Text().find("no answer for the colour chooser") != std::string::npos, c.answer < 0);
  }
}

TEST_F(ColorDialogTest, TheOwnerTakesNoInputMeanwhile) {
  CWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  // Declared outside the block so that ownerEnabled can still be read after the previous backend
  // is back.
  WatchingBackend backend(true);
  {
    Installed installed(backend);
    plat::headless::AnswerColorDialog(RGB(9, 9, 9));
    CColorDialog chooser(0, &owner);
    EXPECT_EQ(chooser.DoModal(), IDOK);
  }
  // FALSE is what the backend saw while choosing. The next check shows that DoModal enabled the
  // owner again afterwards.
  EXPECT_FALSE(backend.ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  ASSERT_EQ(plat::headless::ColorDialogs().size(), 1u);
  EXPECT_EQ(plat::headless::ColorDialogs()[0].owner, owner.m_hWnd);
  owner.DestroyWindow();
}

TEST_F(ColorDialogTest, ABackendWithoutAChooserCancels) {
  WatchingBackend backend(false);
  Installed installed(backend);
  // This answer is scripted but must not be used: getting RGB(4, 5, 6) back instead of RGB(9, 9,
  // 9) shows that the default chooser entry ran and left the initial colour in place.
  plat::headless::AnswerColorDialog(RGB(9, 9, 9));
  CColorDialog chooser(RGB(4, 5, 6));
  EXPECT_EQ(chooser.DoModal(), IDCANCEL);
  EXPECT_EQ(chooser.GetColor(), RGB(4, 5, 6));
}

}  // namespace
