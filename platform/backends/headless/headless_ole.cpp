// The headless backend's refusals of the clipboard and its wait cursor.
#include "headless_ole.h"

#include "plat/clipboard.h"
#include "plat/debug.h"
#include "plat/headless.h"

namespace plat::headless {
namespace {

// Holds, in one shared state, how many clipboard requests are still to be refused, and counts the
// clipboard's changes and the showings of the wait cursor. Each refused request uses up one of its
// count, and at zero requests succeed again.
struct OleState {
  int refuseOpen = 0;
  int refuseData = 0;
  int changes = 0;
  int waitShows = 0;
  bool waitShown = false;
};

OleState& State() {
  static OleState state;
  return state;
}

}  // namespace

bool OleClipboardOpen() {
  // After RefuseClipboardOpen(2) the next two attempts fail and the third succeeds.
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

void OleWaitCursor(bool shown) {
  // Hiding the cursor leaves the count alone, so tests can see that it was shown.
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
int WaitCursorShows() { return State().waitShows; }
bool WaitCursorShown() { return State().waitShown; }

}  // namespace plat::headless
