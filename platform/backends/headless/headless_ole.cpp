// The headless backend's clipboard, file dialog and wait cursor.
#include "headless_ole.h"

#include <deque>
#include <optional>

#include "plat/clipboard.h"
#include "plat/debug.h"
#include "plat/headless.h"

namespace plat::headless {
namespace {

struct OleState {
  int refuseOpen = 0;
  int refuseData = 0;
  int changes = 0;
  std::vector<FileDialogRecord> fileDialogs;
  std::deque<std::optional<std::string>> fileAnswers;  // nullopt: cancel
  int waitShows = 0;
  bool waitShown = false;
};

OleState& State() {
  static OleState state;
  return state;
}

}  // namespace

bool OleClipboardOpen() {
  if (State().refuseOpen > 0) {
    --State().refuseOpen;
    return false;
  }
  return true;
}

bool OleClipboardAccept(UINT) {
  if (State().refuseData > 0) {
    --State().refuseData;
    return false;
  }
  return true;
}

void OleClipboardChanged() { ++State().changes; }

bool OleChooseFile(const FileDialogRequest& request, std::string& path) {
  State().fileDialogs.push_back(request);
  if (State().fileAnswers.empty()) {
    TRACE("headless: file dialog \"%s\" without an answer; cancelled\n", request.title.c_str());
    return false;
  }
  const auto answer = State().fileAnswers.front();
  State().fileAnswers.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

void OleWaitCursor(bool shown) {
  if (shown) ++State().waitShows;
  State().waitShown = shown;
}

void OleReset() {
  State() = OleState{};
  ResetClipboard();
}

void RefuseClipboardOpen(int times) { State().refuseOpen = times; }
void RefuseClipboardData(int times) { State().refuseData = times; }
int ClipboardChanges() { return State().changes; }
const std::vector<FileDialogRecord>& FileDialogs() { return State().fileDialogs; }
void AnswerFileDialog(const std::string& path) { State().fileAnswers.emplace_back(path); }
void CancelFileDialog() { State().fileAnswers.emplace_back(std::nullopt); }
int WaitCursorShows() { return State().waitShows; }
bool WaitCursorShown() { return State().waitShown; }

}  // namespace plat::headless
