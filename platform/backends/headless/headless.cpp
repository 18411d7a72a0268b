// The headless backend: records of message boxes, beeps and help requests,
// scripted answers, key states and metrics set by tests, and the modal loop
// that hands a dialog to its registered script.
#include "plat/headless.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "plat/debug.h"
#include "plat/dialog.h"
#include "headless_ole.h"

namespace plat::headless {
namespace {

// Takes the place of a desktop for tests: one shared backend records what the program asks to show
// and answers from queues filled through the free functions at the end. Each answer serves one
// request, oldest first; with none left a message box gives its default button and the choosers
// are cancelled. A modal dialog is handed to the first script registered for its template or
// title, which runs to its end inside RunModalLoop. Nothing here waits, so answers and scripts
// must be in place before the request comes. Reset clears all this between tests, except the
// script fault handler.
struct Script {
  bool byTitle = false;
  UINT templateId = 0;
  std::string title;
  DialogScript run;
};

// Used for metrics no test has set; an index missing here too reads as 0.
const std::map<int, int>& DefaultMetrics() {
  static const std::map<int, int> metrics = {
      {SM_CXSCREEN, 1280},   {SM_CYSCREEN, 1024},   {SM_CXBORDER, 1},   {SM_CYBORDER, 1},
      {SM_CXDLGFRAME, 3},    {SM_CYDLGFRAME, 3},    {SM_CXCURSOR, 32},  {SM_CYCURSOR, 32},
      {SM_CXFRAME, 4},       {SM_CYFRAME, 4},       {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},
      {SM_CMOUSEBUTTONS, 3}};
  return metrics;
}

// 1280 pixels over 338 mm is about 96 dots per inch, and so is 1024 over 270. These measures are
// apart from the metrics: SetScreen leaves SM_CXSCREEN as it was.
constexpr ScreenMeasures kDefaultScreen{1280, 1024, 338, 270};

// The buttons of a message box, in order, for its MB_ type.
std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    // MB_OK, and any type not listed above.
    default: return {IDOK};
  }
}

// The fields are public so that the free functions below can fill them and hand them out.
class HeadlessBackend final : public Backend {
 public:
  void RunModalLoop(CDialog& dialog) override;
  int MessageBox(const MessageBoxRequest& request) override;
  void Beep(UINT type) override { beeps.push_back(type); }
  SHORT KeyState(int virtualKey) override {
    // The high bit means down, as with GetKeyState, and makes the value negative, so both a sign
    // test and a mask test work. The toggle bit is not modelled.
    return keysDown.count(virtualKey) ? static_cast<SHORT>(-0x8000) : static_cast<SHORT>(0);
  }
  int SystemMetric(int index) override;
  ScreenMeasures Screen() override { return screen; }
  void ShowHelp(HWND window, DWORD data, UINT command) override { help.push_back({window, data, command}); }
  bool ChooseColor(const ColorRequest& request, COLORREF& chosen) override;
  void ShowCursor(HWND, const CursorShape* cursor) override {
    cursor_ = cursor ? std::optional<CursorShape>(*cursor) : std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  void ClipboardEmpty() override {
    clipboard.clear();
    clipboardImage.reset();
  }
  bool ClipboardPut(const std::string& format, const std::vector<BYTE>& bytes) override {
    clipboard[format] = bytes;
    return true;
  }
  bool ClipboardPutImage(const ClipboardImage& image) override {
    clipboardImage = image;
    return true;
  }
  std::optional<std::vector<BYTE>> ClipboardGet(const std::string& format) override {
    auto it = clipboard.find(format);
    return it == clipboard.end() ? std::nullopt : std::optional<std::vector<BYTE>>(it->second);
  }
  std::optional<ClipboardImage> ClipboardGetImage() override { return clipboardImage; }
  std::vector<std::string> ClipboardFormats() override {
    std::vector<std::string> formats;
    // The image comes first, then the named formats in the order of the map, which is alphabetical
    // and not the order they were put in.
    if (clipboardImage) formats.push_back("image");
    for (const auto& [name, bytes] : clipboard) formats.push_back(name);
    return formats;
  }
  // Clipboard refusals and the wait cursor: headless_ole.cpp.
  bool ClipboardOpen() override { return OleClipboardOpen(); }
  bool ClipboardAccept(UINT format) override { return OleClipboardAccept(format); }
  void ClipboardChanged() override { OleClipboardChanged(); }
  void WaitCursor(bool shown) override { OleWaitCursor(shown); }

  void Reset();

  std::vector<MessageBoxRecord> boxes;
  std::deque<int> answers;
  std::vector<ColorDialogRecord> colorDialogs;
  std::deque<std::optional<COLORREF>> colorAnswers;  // nullopt: cancel
  std::vector<UINT> beeps;
  std::vector<HelpRecord> help;
  std::set<int> keysDown;
  std::map<int, int> metrics;
  ScreenMeasures screen = kDefaultScreen;
  std::vector<Script> scripts;
  ScriptFaultHandler scriptFault;  // kept by Reset
  std::vector<FileDialogRequest> fileDialogs;
  // nullopt: cancel, as with the colours.
  std::deque<std::optional<std::string>> fileAnswers;
  std::map<std::string, std::vector<BYTE>> clipboard;
  std::optional<ClipboardImage> clipboardImage;
  // Empty when no cursor shape is set.
  std::optional<CursorShape> cursor_;
};

HeadlessBackend& Instance() {
  static HeadlessBackend backend;
  return backend;
}

// The refusals, counts and wait cursor live in headless_ole.cpp, so OleReset has to be called
// along with the clearing here.
void HeadlessBackend::Reset() {
  boxes.clear();
  answers.clear();
  colorDialogs.clear();
  colorAnswers.clear();
  beeps.clear();
  help.clear();
  keysDown.clear();
  metrics.clear();
  screen = kDefaultScreen;
  scripts.clear();
  fileDialogs.clear();
  fileAnswers.clear();
  clipboard.clear();
  clipboardImage.reset();
  cursor_.reset();
  OleReset();
}

// The request is recorded before the answer is looked up, so a cancelled dialog shows in the
// records too.
std::optional<std::string> HeadlessBackend::FileDialog(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (fileAnswers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(fileAnswers.front());
  fileAnswers.pop_front();
  return answer;
}

int HeadlessBackend::SystemMetric(int index) {
  // A metric set by a test wins over the default, even when it is 0.
  if (auto it = metrics.find(index); it != metrics.end()) return it->second;
  const auto& defaults = DefaultMetrics();
  auto it = defaults.find(index);
  return it != defaults.end() ? it->second : 0;
}

// A queued answer is returned as it is, without a check that the box has such a button.
int HeadlessBackend::MessageBox(const MessageBoxRequest& request) {
  boxes.push_back({request.owner, request.text, request.caption, request.type, request.helpId});
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  const std::vector<int> buttons = ButtonsOf(request.type);
  // The default button field counts in steps of 0x100: MB_DEFBUTTON2 gives 1, which is No in a
  // Yes/No/Cancel box. MB_DEFBUTTON3 on a Yes/No box gives 2, past the end, so the first button is
  // taken.
  const std::size_t defaultButton = (request.type & MB_DEFMASK) >> 8;
  return buttons[defaultButton < buttons.size() ? defaultButton : 0];
}

// The caller's colour is written only when the result is true.
bool HeadlessBackend::ChooseColor(const ColorRequest& request, COLORREF& chosen) {
  colorDialogs.push_back({request.owner, request.initial});
  if (colorAnswers.empty()) {
    TRACE("headless: no answer for the colour chooser; it is cancelled\n");
    return false;
  }
  const std::optional<COLORREF> answer = colorAnswers.front();
  colorAnswers.pop_front();
  if (!answer) return false;
  chosen = *answer;
  return true;
}

void HeadlessBackend::RunModalLoop(CDialog& dialog) {
  const plat::DialogTemplate* t = dialog.Template();
  const std::string title = t && t->title ? t->title : "";
  // Scripts are tried in the order they were registered, so two for the same dialog serve its
  // first and second showing. Titles must match exactly; a dialog without one counts as having an
  // empty title.
  auto it = std::find_if(scripts.begin(), scripts.end(), [&](const Script& s) {
    return s.byTitle ? s.title == title : s.templateId == dialog.TemplateId();
  });
  if (it == scripts.end()) {
    TRACE("headless: no script for dialog %u \"%s\"; it is cancelled\n", dialog.TemplateId(), title.c_str());
    dialog.EndDialog(IDCANCEL);
    return;
  }
  // Taken out of the list before it runs: the script may open another dialog or register more
  // scripts, and either changes the vector and would leave the iterator dangling.
  DialogScript run = std::move(it->run);
  scripts.erase(it);
  DialogDriver driver(dialog);
  run(driver);
  // A script that returns with the dialog still open would leave its caller without a result, so
  // the dialog is cancelled here.
  if (!dialog.HasEnded()) {
    const std::string message = "headless: the script of dialog " + std::to_string(dialog.TemplateId()) + " \"" +
                                title + "\" returned without ending it; it is cancelled";
    TRACE("%s\n", message.c_str());
    dialog.EndDialog(IDCANCEL);
    // Called last, when the dialog has been ended, so a handler that throws does not leave it
    // open.
    if (scriptFault) scriptFault(message);
  }
}

}  // namespace

// The live list, not a copy: later boxes are added to it and Reset empties it, so references to
// its elements must not be kept across either.
const std::vector<MessageBoxRecord>& MessageBoxes() { return Instance().boxes; }
void AnswerMessageBox(int answer) { Instance().answers.push_back(answer); }
const std::vector<ColorDialogRecord>& ColorDialogs() { return Instance().colorDialogs; }
void AnswerColorDialog(COLORREF chosen) { Instance().colorAnswers.emplace_back(chosen); }
void CancelColorDialog() { Instance().colorAnswers.emplace_back(std::nullopt); }
const std::vector<UINT>& Beeps() { return Instance().beeps; }
const std::vector<HelpRecord>& HelpRequests() { return Instance().help; }

void SetKeyDown(int virtualKey, bool down) {
  if (down) {
    Instance().keysDown.insert(virtualKey);
  } else {
    Instance().keysDown.erase(virtualKey);
  }
}

void SetSystemMetric(int index, int value) { Instance().metrics[index] = value; }
void SetScreen(const ScreenMeasures& screen) { Instance().screen = screen; }
void Reset() { Instance().Reset(); }
const std::vector<FileDialogRequest>& FileDialogs() { return Instance().fileDialogs; }
void AnswerFileDialog(std::optional<std::string> path) { Instance().fileAnswers.push_back(std::move(path)); }
// Points into the backend, so it must be read before the next cursor change or Reset.
const CursorShape* ShownCursor() { return Instance().cursor_ ? &*Instance().cursor_ : nullptr; }

// Good for one showing; a dialog that opens twice needs two scripts.
void ScriptDialog(UINT templateId, DialogScript script) {
  Instance().scripts.push_back({false, templateId, {}, std::move(script)});
}

void ScriptDialog(std::string_view title, DialogScript script) {
  Instance().scripts.push_back({true, 0, std::string(title), std::move(script)});
}

// Anything above 0 at the end of a test means that an expected dialog did not open.
int PendingDialogScripts() { return static_cast<int>(Instance().scripts.size()); }

// Hands back the earlier handler so that the caller can restore it.
ScriptFaultHandler SetScriptFaultHandler(ScriptFaultHandler handler) {
  ScriptFaultHandler previous = std::move(Instance().scriptFault);
  Instance().scriptFault = std::move(handler);
  return previous;
}

Backend& DefaultBackend() { return Instance(); }

}  // namespace plat::headless
