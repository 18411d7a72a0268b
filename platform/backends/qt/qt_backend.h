// The GUI backend over Qt 6 Widgets: what its sources share. Private to the
// backend library.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "plat/backend.h"

class QApplication;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMimeData;

namespace plat::gui {

class WindowWidget;

// How a platform window is shown.
enum class WidgetKind { frame, plain, mdiClient, mdiChild, toolBar, statusBar };

struct WindowEntry {
  WidgetKind kind = WidgetKind::plain;
  QPointer<QWidget> client;  // the widget of the client area (input, painting)
  QPointer<QWidget> outer;   // the widget that is placed and shown (frame, sub-window, bar)
};

class QtBackend final : public Backend {
 public:
  QtBackend();
  ~QtBackend() override;

  void WindowCreated(HWND window) override;
  void WindowDestroyed(HWND window) override;
  void WindowChanged(HWND window, WindowChange change) override;
  void WindowInvalidated(HWND window) override;
  void SurfacePresented(HWND window) override;
  void FocusChanged(HWND now) override;
  void CaptureChanged(HWND now) override;
  void PumpEvents() override;
  bool WaitForInput() override;

  void RunModalLoop(CDialog& dialog) override;
  int MessageBox(const MessageBoxRequest& request) override;
  void Beep(UINT type) override;
  SHORT KeyState(int virtualKey) override;
  int SystemMetric(int index) override;
  ScreenMeasures Screen() override;
  void ShowHelp(HWND window, DWORD data, UINT command) override;

  void ShowCursor(HWND window, const CursorShape* cursor) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  bool ChooseColor(const ColorRequest& request, COLORREF& chosen) override;
  void ClipboardEmpty() override;
  bool ClipboardPut(const std::string& format, const std::vector<BYTE>& bytes) override;
  bool ClipboardPutImage(const ClipboardImage& image) override;
  std::optional<std::vector<BYTE>> ClipboardGet(const std::string& format) override;
  std::optional<ClipboardImage> ClipboardGetImage() override;
  std::vector<std::string> ClipboardFormats() override;
  std::unique_ptr<WindowGL> CreateWindowGL(HWND window, int depthBits, int stencilBits) override;
  double DevicePixelRatio(HWND window) override;
  void SetMenu(HWND frame, const std::vector<MenuEntry>& menu) override;
  void MDIChildActivated(HWND mdiClient, HWND child) override;
  bool BarsOutsideClient() override { return true; }

  // Window widgets (qt_windows.cpp).
  WindowEntry* Entry(HWND window);
  // Creates the widgets of a window whose ancestors are all shown, parents first.
  void Realize(HWND window);
  void RealizePending();
  // The platform's size of a window follows its widget (WM_SIZE when it changed).
  void ClientResized(HWND window, QSize logical);
  void SubWindowActivated(QMdiSubWindow* sub);
  // Key and button state as the last input event left it.
  void NoteInput(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
  void NoteKey(int virtualKey, bool down);
  void SetHover(HWND window) { hover_ = window; }
  // The dialog being shown modally, whose windows the dialog code shows.
  bool InDialog(HWND window) const;

  std::function<void(CDialog&)> dialogShownHook;
  std::function<void(const std::string&)> modalShownHook;
  bool syncing = false;  // widgets being set from the platform: no input back

 private:
  void RealizeOne(HWND window);
  void PlaceWidget(HWND window);
  void RefreshToolBar(HWND window);
  void RefreshStatusBar(HWND window);
  QMainWindow* FrameOf(HWND window);

  std::map<HWND, WindowEntry> windows_;
  std::vector<HWND> pending_;
  std::set<int> keysDown_;
  HWND hover_ = nullptr;
  HWND activeMdiChild_ = nullptr;
  bool pumping_ = false;
  bool closing_ = false;
  std::unique_ptr<QMimeData> clipboard_;
  std::vector<HWND> dialogStack_;
};

QtBackend* Instance();

// Shows a modal window and lets the toolkit run until the window has the
// keyboard (two seconds at most).
void ShowActive(QWidget* window);

// Waits until the toolkit has input, unless platform messages are queued.
void WaitForInput();

// Qt keys to virtual keys (0 for keys without one).
int VirtualKeyOf(int qtKey);
// The MK_ flags of a mouse message.
WPARAM MouseKeyFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace plat::gui
