// Windows of the GUI backend: a widget per shown window (a main window for a
// top-level frame, an MDI area for "MDICLIENT" and sub-windows for its
// children, a tool bar and a status bar for the frame's control bars, a plain
// widget for every other window), their client surfaces painted on screen,
// Qt's input turned into the platform's messages, sizes, focus, capture,
// cursors and menus.
#include "backends/qt/qt_backend.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

#include "gdi/gdi_impl.h"
#include "plat/cursor.h"
#include "plat/ctrlbar.h"
#include "plat/dialog.h"
#include "plat/dragdrop.h"
#include "plat/gui.h"
#include "plat/msgqueue.h"
#include "plat/resource.h"
#include "plat/wnd.h"
#include "ui/window_impl.h"

namespace plat::gui {

// ---------------------------------------------------------------------------
// Input translation

int VirtualKeyOf(int key) {
  // Letter and digit virtual keys equal their character codes, and Qt numbers both ranges in
  // sequence, so the offset carries over: Qt::Key_C lies 2 past Key_A and gives 'A' + 2 = 'C'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. Both become VK_TAB, and the window
    // tells them apart by the state of Shift.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    // 0 means that the key has no virtual key here. The key handlers then post no WM_KEYDOWN or
    // WM_KEYUP, but text the key produces still goes out as WM_CHAR.
    default: return 0;
  }
}

WPARAM MouseKeyFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

namespace {

// The phase indexes the tables directly, so it must be 0 to 2. Buttons other than these three give
// 0, which Button takes as nothing to post.
UINT ButtonMessage(Qt::MouseButton button, int phase) {  // phase 0 down, 1 up, 2 double click
  static const UINT left[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  static const UINT middle[] = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
  static const UINT right[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
  switch (button) {
    case Qt::LeftButton: return left[phase];
    case Qt::MiddleButton: return middle[phase];
    case Qt::RightButton: return right[phase];
    default: return 0;
  }
}

// Each coordinate is cut to 16 bits, x in the low word. Negative positions, as in a drag past the
// left edge, survive as two's complement: -5 becomes 0xFFFB, so the receiver has to read the words
// as signed.
LPARAM PointParam(QPoint p) { return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A bitmap resource's pixels as an image.
QImage ImageOf(const BitmapResource& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    // The source rows follow each other without padding: pixel (2, 1) of a bitmap 10 wide is entry
    // 12. Format_RGB32 expects its top byte to be 0xFF, so it is filled in here.
    for (int x = 0; x < bitmap.width; ++x) row[x] = 0xFF000000u | bitmap.pixels[y * bitmap.width + x];
  }
  return image;
}

// The client surface of a window as an image sharing its pixels.
QImage SurfaceImage(const Surface& s) {
  // Nothing is copied, so the image must not outlive the surface or a reallocation of its bits.
  // The stride is passed because rows may be longer than their pixels. A depth of 24 is read as
  // blue, green, red bytes, any other as 32-bit pixels.
  return QImage(s.bits.data(), s.width, s.height, s.stride,
                s.bitsPixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
}

}  // namespace

// The widget of a window's client area: paints the client surface and turns
// input into messages.
class WindowWidget : public QWidget {
 public:
  WindowWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    // Without tracking, Qt reports moves only while a button is held, and WM_MOUSEMOVE, the hover
    // window and the cursor would not follow a free mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not clear the background before paintEvent, which therefore has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  HWND Window() const { return window_; }

 protected:
  double Ratio() const { return devicePixelRatioF(); }
  // Qt's positions are logical, the platform's are device pixels: at a ratio of 1.5, 10.4 becomes
  // 15.6 and then 15. Rounding is downward, not toward zero, so that a point just left of the
  // widget gives -1 and not 0.
  QPoint Device(QPointF p) const {
    return QPoint(static_cast<int>(std::floor(p.x() * Ratio())), static_cast<int>(std::floor(p.y() * Ratio())));
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!IsLive(window_)) return;
    // The flag is cleared before WM_PAINT is sent, so an invalidation made while painting is kept
    // for the next paint. During syncing the flag stays set and the surface is drawn as it stands.
    if (window_->invalid && !Instance()->syncing) {
      window_->invalid = false;
      ::SendMessage(window_, WM_PAINT);
      // The WM_PAINT handler runs inside this call and may destroy the window, so the handle is
      // checked again before its surface is used.
      if (!IsLive(window_)) return;
    }
    if (window_->surface && !window_->surface->bits.empty()) {
      window_->surface->Flush();
      QImage image = SurfaceImage(*window_->surface);
      // Marks the pixels as device pixels, so that they are drawn one to one: 300 pixels at a
      // ratio of 1.5 cover 200 logical units.
      image.setDevicePixelRatio(Ratio());
      painter.drawImage(0, 0, image);
      // The surface can be smaller than the widget. The uncovered strips are filled white: 150
      // pixels at a ratio of 1.5 cover 100 units, so a widget 120 wide gets a strip of 20 on the
      // right.
      const QRectF drawn(0, 0, image.width() / Ratio(), image.height() / Ratio());
      if (drawn.width() < width()) painter.fillRect(QRectF(drawn.width(), 0, width() - drawn.width(), height()), Qt::white);
      if (drawn.height() < height()) painter.fillRect(QRectF(0, drawn.height(), width(), height() - drawn.height()), Qt::white);
    } else {
      painter.fillRect(rect(), palette().window());
    }
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Instance()->ClientResized(window_, event->size());
  }

  void mousePressEvent(QMouseEvent* e) override { Button(e, 0); }
  void mouseReleaseEvent(QMouseEvent* e) override { Button(e, 1); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Button(e, 2); }

  void mouseMoveEvent(QMouseEvent* e) override {
    Instance()->NoteInput(e->modifiers(), e->buttons());
    Instance()->SetHover(window_);
    // Asked at once rather than posted, because the answer decides the cursor now: zero means that
    // the window set none, and the widget goes back to the inherited one. While a window has the
    // capture, the cursor is left alone.
    if (!::GetCapture()) {
      if (!::SendMessage(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
        unsetCursor();
    }
    Post(WM_MOUSEMOVE, MouseKeyFlags(e->modifiers(), e->buttons()), PointParam(Device(e->position())));
  }

  void wheelEvent(QWheelEvent* e) override {
    Instance()->NoteInput(e->modifiers(), e->buttons());
    // Qt counts 120 for one notch of a common wheel, the same as WHEEL_DELTA, so the value is
    // passed on unscaled. A purely horizontal scroll has 0 here and is dropped.
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    // WM_MOUSEWHEEL carries a screen position, unlike the other mouse messages, whose position is
    // relative to the client area.
    const QPoint screen = Device(e->globalPosition());
    Post(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(e->modifiers(), e->buttons())), static_cast<WORD>(static_cast<SHORT>(delta))),
         PointParam(screen));
  }

  void keyPressEvent(QKeyEvent* e) override {
    Instance()->NoteInput(e->modifiers(), QGuiApplication::mouseButtons());
    const int vk = VirtualKeyOf(e->key());
    Instance()->NoteKey(vk, true);
    // Bit 0 is a repeat count of 1. Bit 30 says that the key was already down, which holds for an
    // auto-repeated press.
    const LPARAM flags = 1 | (e->isAutoRepeat() ? (1L << 30) : 0);
    if (vk) Post(WM_KEYDOWN, static_cast<WPARAM>(vk), flags);
    // Characters go out as UTF-16 units, so one beyond the basic plane makes two WM_CHAR messages.
    // Control characters other than backspace, tab, return and escape are dropped, such as the
    // 0x03 of Ctrl+C; those keys are seen through WM_KEYDOWN.
    for (char16_t ch : e->text().toStdU16String())
      if (ch >= 0x20 || ch == '\b' || ch == '\r' || ch == '\x1b' || ch == '\t') Post(WM_CHAR, ch, flags);
  }

  void keyReleaseEvent(QKeyEvent* e) override {
    // Qt may send release and press pairs while a key is held. Skipping the repeated releases
    // leaves one WM_KEYUP, for the real release.
    if (e->isAutoRepeat()) return;
    Instance()->NoteInput(e->modifiers(), QGuiApplication::mouseButtons());
    const int vk = VirtualKeyOf(e->key());
    Instance()->NoteKey(vk, false);
    // Bits 30 and 31 say that the key was down and is now going up, as WM_KEYUP requires.
    if (vk) Post(WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(1 | (1L << 30) | (1L << 31)));
  }

  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    // Carries a focus change made in Qt, such as a click, to the platform. FocusChanged sets
    // syncing around its own setFocus, and the comparison with GetFocus stops a repeat, so the two
    // sides do not call each other in a circle.
    if (!Instance()->syncing && IsLive(window_) && ::GetFocus() != window_) ::SetFocus(window_);
  }

  // Refusing Qt's focus chain makes Tab and Shift+Tab arrive in keyPressEvent like other keys.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void Button(QMouseEvent* e, int phase) {
    Instance()->NoteInput(e->modifiers(), e->buttons());
    const UINT message = ButtonMessage(e->button(), phase);
    if (message) Post(message, MouseKeyFlags(e->modifiers(), e->buttons()), PointParam(Device(e->position())));
  }
  void Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // Input for a disabled window is dropped here. Messages are posted, not sent, so their
    // handlers run from the message loop and not inside Qt's event handler.
    if (IsLive(window_) && IsWindowEnabled(window_)) ::PostMessage(window_, message, wParam, lParam);
  }

  // May name a window that is already gone, since WindowDestroyed deletes the widget later. Each
  // use that depends on the window checks IsLive first.
  HWND window_;
};

namespace {
// The local files of a drop from the desktop.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  // Web addresses and other non-local URLs are skipped, so a drop can have URLs and still give an
  // empty list.
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}
}  // namespace

// A top-level frame: closing it asks the window (WM_CLOSE); local files
// dropped onto it reach the window that takes them (WM_DROPFILES).
class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(HWND window) : window_(window) { setAcceptDrops(true); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The widget stays open whatever the window decides. If the window destroys itself on
    // WM_CLOSE, WindowDestroyed takes the widget away; if it refuses, nothing has to be undone.
    e->ignore();
    if (IsLive(window_)) ::PostMessage(window_, WM_CLOSE);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Qt delivers a drop only after the drag was accepted, so refusing here also keeps dropEvent
    // from being called for text, or for a frame without a taker.
    if (DropTarget(window_) && !DroppedFiles(e->mimeData()).empty()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    if (PostDroppedFiles(window_, DroppedFiles(e->mimeData()))) e->acceptProposedAction();
  }

 private:
  HWND window_;
};

// An MDI child's sub-window: closing it asks the child (WM_CLOSE).
class ChildSubWindow : public QMdiSubWindow {
 public:
  explicit ChildSubWindow(HWND window) : window_(window) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (IsLive(window_)) ::PostMessage(window_, WM_CLOSE);
  }

 private:
  HWND window_;
};

// ---------------------------------------------------------------------------
// The window table

WindowEntry* QtBackend::Entry(HWND window) {
  // The pointer leads into the table, so it must not be kept across anything that can destroy the
  // window.
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

bool QtBackend::InDialog(HWND window) const {
  // The walk starts with the window itself, so a dialog counts as being in a dialog. "#32770" is
  // the standard class name of dialogs. Such windows get no entry in this table.
  for (HWND w = window; w && IsLive(w); w = w->parent)
    if (HasClass(w, "#32770")) return true;
  return false;
}

void QtBackend::WindowCreated(HWND window) {
  // Creation only queues the window. Its widget is made by Realize, once the window is to be seen.
  if (!InDialog(window)) pending_.push_back(window);
}

void QtBackend::WindowDestroyed(HWND window) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), window), pending_.end());
  if (hover_ == window) hover_ = nullptr;
  if (activeMdiChild_ == window) activeMdiChild_ = nullptr;
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // The entry is copied and erased before the widget is touched, so events caused by hiding it no
  // longer find the window in the table.
  WindowEntry entry = it->second;
  windows_.erase(it);
  // Where the two differ, the outer widget is an ancestor of the client widget, so deleting it
  // takes both.
  QWidget* top = entry.outer ? entry.outer.data() : entry.client.data();
  if (top) {
    top->hide();
    // Deletion is deferred because the window can be destroyed from inside its own widget's event,
    // for example by the WM_PAINT handler that paintEvent calls.
    top->deleteLater();
  }
}

QMainWindow* QtBackend::FrameOf(HWND window) {
  for (HWND w = window; w && IsLive(w); w = w->parent) {
    WindowEntry* e = Entry(w);
    if (e && e->kind == WidgetKind::frame) return qobject_cast<QMainWindow*>(e->outer.data());
  }
  return nullptr;
}

void QtBackend::RealizePending() {
  if (pending_.empty()) return;
  // Realize removes windows from pending_, also children that it reaches by recursion, so the loop
  // runs over a copy. Windows not yet visible stay queued.
  const std::vector<HWND> windows = pending_;
  for (HWND w : windows)
    if (IsLive(w) && IsWindowVisible(w)) Realize(w);
}

void QtBackend::Realize(HWND window) {
  if (!IsLive(window) || InDialog(window) || Entry(window)) return;
  if (window->parent) {
    Realize(window->parent);
    if (!Entry(window->parent)) return;
  }
  RealizeOne(window);
  pending_.erase(std::remove(pending_.begin(), pending_.end(), window), pending_.end());
  // Runs after the window has its entry, which the children need as their parent. Hidden children
  // are passed over and get their widget when they are shown.
  for (HWND child : window->children)
    if (IsLive(child) && (child->style & WS_VISIBLE)) Realize(child);
}

void QtBackend::RealizeOne(HWND window) {
  WindowEntry entry;
  CWnd* object = CWnd::FromHandle(window);
  // Building and showing widgets raises resize, focus and paint events. While this is set they are
  // not passed on as the user's doing.
  syncing = true;
  if (!window->parent) {
    auto* frame = new FrameWidget(window);
    auto* client = new WindowWidget(window, frame);
    frame->setCentralWidget(client);
    frame->setWindowTitle(Text(window->text));
    entry = {WidgetKind::frame, client, frame};
  } else if (WindowEntry* parent = Entry(window->parent); parent && parent->kind == WidgetKind::mdiClient) {
    auto* area = qobject_cast<QMdiArea*>(parent->client.data());
    auto* sub = new ChildSubWindow(window);
    auto* client = new WindowWidget(window, sub);
    sub->setWidget(client);
    // The sub-window's life follows the platform window: WindowDestroyed deletes it, not a close
    // in Qt.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(Text(window->text));
    area->addSubWindow(sub);
    entry = {WidgetKind::mdiChild, client, sub};
  } else if (dynamic_cast<CToolBar*>(object) && FrameOf(window)) {
    // Reached only with a frame to hold the bar; a tool bar object without one falls through to
    // the later cases. For both kinds of bar, outer and client are the same widget.
    auto* bar = new QToolBar(FrameOf(window));
    bar->setMovable(false);
    FrameOf(window)->addToolBar(Qt::TopToolBarArea, bar);
    entry = {WidgetKind::toolBar, bar, bar};
  } else if (dynamic_cast<CStatusBar*>(object) && FrameOf(window)) {
    auto* bar = new QStatusBar(FrameOf(window));
    FrameOf(window)->setStatusBar(bar);
    entry = {WidgetKind::statusBar, bar, bar};
  } else if (HasClass(window, "MDICLIENT")) {
    auto* area = new QMdiArea(Entry(window->parent)->client);
    // The area is also the connection's context, so the connection ends when the area is deleted.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) { SubWindowActivated(sub); });
    entry = {WidgetKind::mdiClient, area, area};
  } else {
    // Parented to the parent's client widget, so the window's rectangle, relative to the parent's
    // client area, can be used as the widget's position.
    auto* client = new WindowWidget(window, Entry(window->parent)->client);
    entry = {WidgetKind::plain, client, client};
  }
  // Stored before the calls below, because PlaceWidget and the refreshes look the window up
  // through Entry.
  windows_[window] = entry;
  PlaceWidget(window);
  if (entry.kind == WidgetKind::toolBar) RefreshToolBar(window);
  if (entry.kind == WidgetKind::statusBar) RefreshStatusBar(window);
  if (window->style & WS_VISIBLE) {
    entry.outer->show();
    if (entry.kind == WidgetKind::frame) {
      // Placed a second time because PlaceWidget counts menu and bars as 0 while the frame is
      // hidden and can measure them only now.
      PlaceWidget(window);
      entry.outer->activateWindow();
    }
    // A sub-window's title and borders are known once it is shown: placed
    // again, so that its client area has the window's size.
    if (entry.kind == WidgetKind::mdiChild) PlaceWidget(window);
  }
  syncing = false;
  // A window's first appearance paints it.
  window->invalid = true;
  // update only schedules the paint. It comes after syncing is cleared, so that paintEvent finds
  // the window invalid and sends it WM_PAINT.
  if (entry.client) entry.client->update();
}

void QtBackend::PlaceWidget(HWND window) {
  WindowEntry* e = Entry(window);
  if (!e || !e->outer) return;
  const double ratio = DevicePixelRatio(window);
  const CRect& r = window->rect;
  // The window's rectangle is in device pixels, Qt's geometry in logical units: a width of 301 at
  // a ratio of 1.5 is 200.67 and rounds to 201.
  const QSize size(static_cast<int>(std::lround(r.Width() / ratio)), static_cast<int>(std::lround(r.Height() / ratio)));
  const QPoint pos(static_cast<int>(std::lround(r.left / ratio)), static_cast<int>(std::lround(r.top / ratio)));
  // The old value is restored at the end, because RealizeOne calls this with syncing already set.
  // Meanwhile ClientResized ignores the resize events that this causes.
  const bool was = syncing;
  syncing = true;
  switch (e->kind) {
    case WidgetKind::frame: {
      // The bars and the menu are laid out once shown: placed again then.
      QWidget* outer = e->outer;
      // The rectangle describes the client area, so what surrounds it is added. With an outer size
      // of 800 x 660 around a client of 800 x 600, the difference is 0 x 60, and a requested 1000
      // x 700 makes the frame 1000 x 760.
      const QSize chrome = outer->isVisible() ? outer->size() - e->client->size() : QSize(0, 0);
      outer->resize(size + chrome);
      outer->move(pos);
      break;
    }
    case WidgetKind::mdiChild: {
      auto* sub = static_cast<QMdiSubWindow*>(e->outer.data());
      const QSize chrome = sub->size() - e->client->size();
      sub->resize(size + chrome);
      sub->move(pos);
      break;
    }
    case WidgetKind::toolBar:
    // The main window's layout places the bars, so their own rectangle is not applied.
    case WidgetKind::statusBar:
      break;
    default:
      e->outer->setGeometry(QRect(pos, size));
      break;
  }
  syncing = was;
}

void QtBackend::ClientResized(HWND window, QSize logical) {
  if (syncing || !IsLive(window)) return;
  const double ratio = DevicePixelRatio(window);
  const int w = static_cast<int>(std::lround(logical.width() * ratio));
  const int h = static_cast<int>(std::lround(logical.height() * ratio));
  // A size that converts back to the one the window already has sends no WM_SIZE.
  if (window->rect.Width() == w && window->rect.Height() == h) return;
  // The rectangle is updated before WM_SIZE goes out, so the handler already sees the new size.
  // The top left corner stays.
  window->rect.right = window->rect.left + w;
  window->rect.bottom = window->rect.top + h;
  ::SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(w), static_cast<WORD>(h)));
  // The handler may have destroyed the window. Otherwise the flag makes the next paintEvent ask
  // for a fresh WM_PAINT at the new size.
  if (IsLive(window)) window->invalid = true;
}

void QtBackend::WindowChanged(HWND window, WindowChange change) {
  if (InDialog(window)) {
    WindowInvalidated(window);
    return;
  }
  // Taken before the entry lookup because a window shown for the first time has no entry yet.
  // Realize makes and shows its widget; the test after it serves a window that was realized
  // earlier and then hidden.
  if (change == WindowChange::shown) {
    Realize(window);
    if (WindowEntry* e = Entry(window); e && e->outer && !e->outer->isVisible()) {
      e->outer->show();
      if (e->kind == WidgetKind::frame) {
        PlaceWidget(window);
        e->outer->activateWindow();
      }
    }
    return;
  }
  WindowEntry* e = Entry(window);
  // Changes to a window without a widget need no record here: RealizeOne reads its rectangle, text
  // and visibility from the window itself.
  if (!e) return;
  switch (change) {
    case WindowChange::hidden:
      if (e->outer) e->outer->hide();
      break;
    case WindowChange::moved:
      PlaceWidget(window);
      break;
    case WindowChange::text:
      if (e->kind == WidgetKind::frame || e->kind == WidgetKind::mdiChild) e->outer->setWindowTitle(Text(window->text));
      break;
    case WindowChange::enabled:
      if (e->client) e->client->setEnabled(IsWindowEnabled(window));
      break;
    default:
      break;
  }
}

void QtBackend::WindowInvalidated(HWND window) {
  WindowEntry* e = Entry(window);
  if (!e) return;
  if (e->kind == WidgetKind::toolBar) {
    // No paintEvent of ours clears the flag for a bar, so it is cleared here, and the bar's
    // contents are brought up to date instead of being painted.
    window->invalid = false;
    RefreshToolBar(window);
  } else if (e->kind == WidgetKind::statusBar) {
    window->invalid = false;
    RefreshStatusBar(window);
  } else if (e->client) {
    e->client->update();
  }
}

void QtBackend::SurfacePresented(HWND window) {
  // The window is not marked invalid, so presenting a surface does not by itself cause another
  // WM_PAINT.
  if (WindowEntry* e = Entry(window); e && e->client) e->client->update();
}

void QtBackend::FocusChanged(HWND now) {
  if (InDialog(now)) return;
  WindowEntry* e = Entry(now);
  if (!e || !e->client || syncing) return;
  // setFocus can call focusInEvent before it returns; the flag keeps that from calling SetFocus
  // again.
  syncing = true;
  e->client->setFocus(Qt::OtherFocusReason);
  syncing = false;
}

void QtBackend::CaptureChanged(HWND now) {
  // The old grab ends first in every case. With a null window no entry is found, so the mouse
  // simply stays free.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  WindowEntry* e = Entry(now);
  // Qt lets only visible widgets grab the mouse.
  if (e && e->client && e->client->isVisible()) e->client->grabMouse();
}

void QtBackend::ShowCursor(HWND window, const CursorShape* cursor) {
  // A call without a window applies to the window under the mouse.
  WindowEntry* e = Entry(window ? window : hover_);
  if (!e || !e->client) return;
  if (!cursor) {
    e->client->unsetCursor();
    return;
  }
  switch (cursor->standard) {
    case IDC_IBEAM: e->client->setCursor(Qt::IBeamCursor); return;
    case IDC_WAIT: e->client->setCursor(Qt::WaitCursor); return;
    case IDC_CROSS: e->client->setCursor(Qt::CrossCursor); return;
    default: break;
  }
  QImage image(cursor->width, cursor->height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < cursor->height; ++y)
    for (int x = 0; x < cursor->width; ++x) {
      // '#' is a black pixel and 'o' a white one; any other character stays transparent. There
      // must be `height` rows of at least `width` characters.
      const char c = cursor->rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (c == '#') image.setPixel(x, y, 0xFF000000u);
      if (c == 'o') image.setPixel(x, y, 0xFFFFFFFFu);
    }
  e->client->setCursor(QCursor(QPixmap::fromImage(image), cursor->hotX, cursor->hotY));
}

// ---------------------------------------------------------------------------
// Control bars, menus, MDI

void QtBackend::RefreshToolBar(HWND window) {
  WindowEntry* e = Entry(window);
  auto* bar = e ? qobject_cast<QToolBar*>(e->client.data()) : nullptr;
  auto* tools = dynamic_cast<CToolBar*>(CWnd::FromHandle(window));
  if (!bar || !tools) return;
  bar->clear();
  const CSize imageSize = tools->ImageSize();
  bar->setIconSize(QSize(imageSize.cx, imageSize.cy));
  // With no bitmap the strip is null, and the buttons show their command number as text.
  const QImage strip = tools->Bitmap() ? ImageOf(*tools->Bitmap()) : QImage();
  HWND owner = window->parent;
  for (int i = 0; i < tools->GetCount(); ++i) {
    UINT id = 0;
    UINT style = 0;
    int image = -1;
    tools->GetButtonInfo(i, id, style, image);
    if (style & TBBS_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString::number(id));
    action->setObjectName(QStringLiteral("command-%1").arg(id));
    if (image >= 0 && !strip.isNull()) {
      // The faces lie side by side in one strip: with faces 16 wide, image 3 starts at x = 48.
      // Light grey (C0C0C0) marks the background and becomes transparent.
      QPixmap face = QPixmap::fromImage(strip.copy(image * imageSize.cx, 0, imageSize.cx, imageSize.cy));
      face.setMask(face.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0)));
      action->setIcon(QIcon(face));
    }
    // The tip is the part after the last line break of the command's string: "Open a file\nOpen"
    // gives "Open". A string without a break is used whole.
    if (const char* tip = plat::FindString(id)) action->setToolTip(QString::fromUtf8(tip).section('\n', -1));
    action->setCheckable((style & TBBS_CHECKBOX) != 0);
    action->setChecked((style & TBBS_CHECKED) != 0);
    action->setEnabled((style & TBBS_DISABLED) == 0);
    QObject::connect(action, &QAction::triggered, bar, [owner, id, action, tools, i] {
      // The bar shows the state the frame sets; a click does not toggle it by itself.
      action->setChecked((tools->GetButtonStyle(i) & TBBS_CHECKED) != 0);
      if (IsLive(owner)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    });
  }
}

void QtBackend::RefreshStatusBar(HWND window) {
  WindowEntry* e = Entry(window);
  auto* bar = e ? qobject_cast<QStatusBar*>(e->client.data()) : nullptr;
  auto* status = dynamic_cast<CStatusBar*>(CWnd::FromHandle(window));
  if (!bar || !status) return;
  QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  // Labels are remade only when the number of panes differs; otherwise the loop at the end updates
  // their text and enabled state in place.
  if (labels.size() != status->GetCount()) {
    for (QLabel* label : labels) {
      bar->removeWidget(label);
      // removeWidget only hides a label, so it is deleted as well; otherwise findChildren would
      // count it again next time.
      delete label;
    }
    labels.clear();
    for (int i = 0; i < status->GetCount(); ++i) {
      UINT id = 0;
      UINT style = 0;
      int width = 0;
      status->GetPaneInfo(i, id, style, width);
      auto* label = new QLabel(bar);
      label->setObjectName(QStringLiteral("pane-%1").arg(i));
      if (width > 0) label->setMinimumWidth(width);
      // The first pane (or a stretching one) takes the free width, as the message pane.
      if (i == 0 || (style & SBPS_STRETCH)) {
        bar->addWidget(label, 1);
      } else {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Permanent widgets sit at the right end of the bar, after those added by addWidget.
        bar->addPermanentWidget(label);
      }
      labels.push_back(label);
    }
  }
  for (int i = 0; i < status->GetCount(); ++i) {
    const QString text = QString::fromUtf8(status->GetPaneText(i).c_str());
    // Setting the text only when it differs spares the bar a new layout at each refresh.
    if (labels[i]->text() != text) labels[i]->setText(text);
    labels[i]->setEnabled((status->GetPaneStyle(i) & SBPS_DISABLED) == 0);
  }
}

namespace {
// What an entry is follows from its fields: with items it is a submenu, whose id is not used;
// without items, an id of 0 makes a separator and any other id a command.
void FillMenu(QMenu* menu, const std::vector<MenuEntry>& entries, HWND frame) {
  for (const MenuEntry& entry : entries) {
    if (!entry.items.empty()) {
      FillMenu(menu->addMenu(Text(entry.text)), entry.items, frame);
    } else if (entry.id == 0) {
      menu->addSeparator();
    } else {
      QAction* action = menu->addAction(Text(entry.text));
      action->setEnabled(entry.enabled);
      // Checkable only when checked, so an item without a mark does not look like a check box.
      action->setCheckable(entry.checked);
      action->setChecked(entry.checked);
      // Copied, because the entry may be gone by the time the item is chosen.
      const UINT id = entry.id;
      QObject::connect(action, &QAction::triggered, menu, [frame, id] {
        if (IsLive(frame)) ::PostMessage(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
      });
    }
  }
}
}  // namespace

void QtBackend::SetMenu(HWND frame, const std::vector<MenuEntry>& menu) {
  // The menu bar belongs to the frame's main window, so the frame gets its widget first, even
  // before it is shown.
  Realize(frame);
  auto* main = FrameOf(frame);
  if (!main) return;
  QMenuBar* bar = main->menuBar();
  bar->clear();
  for (const MenuEntry& entry : menu) {
    if (!entry.items.empty()) {
      FillMenu(bar->addMenu(Text(entry.text)), entry.items, frame);
    } else if (entry.id != 0) {
      QAction* action = bar->addAction(Text(entry.text));
      const UINT id = entry.id;
      QObject::connect(action, &QAction::triggered, bar, [frame, id] {
        if (IsLive(frame)) ::PostMessage(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
      });
    }
  }
  // An empty menu hides the bar, so that it takes no height from the client area.
  bar->setVisible(!menu.empty());
}

// The platform made `child` active: its sub-window is raised. Noted first,
// so that the area's own signal does not come back as the user's choice.
void QtBackend::MDIChildActivated(HWND mdiClient, HWND child) {
  activeMdiChild_ = child;
  if (!child) return;
  Realize(child);
  WindowEntry* area = Entry(mdiClient);
  WindowEntry* sub = Entry(child);
  if (!area || !sub || area->kind != WidgetKind::mdiClient || sub->kind != WidgetKind::mdiChild) return;
  // This raises subWindowActivated; SubWindowActivated finds the child already noted as active and
  // returns.
  qobject_cast<QMdiArea*>(area->client.data())->setActiveSubWindow(static_cast<QMdiSubWindow*>(sub->outer.data()));
}

// The user activated a sub-window: the platform's MDI client hears of it and
// activates the child (which comes back through MDIChildActivated).
void QtBackend::SubWindowActivated(QMdiSubWindow* sub) {
  // Qt passes null when no sub-window is active any more.
  if (closing_ || !sub) return;
  HWND activated = nullptr;
  // The table is keyed by window, so the sub-window is looked for among the outer widgets. One
  // that RealizeOne has not yet stored is not found, and its signal is ignored.
  for (const auto& [window, entry] : windows_)
    if (entry.outer == sub) activated = window;
  if (!activated || activated == activeMdiChild_ || !IsLive(activated)) return;
  HWND client = activated->parent;
  if (IsLive(client)) ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(activated), 0);
}

// ---------------------------------------------------------------------------
// Screen positions

CRect ScreenRect(HWND window) {
  QtBackend* backend = Instance();
  if (!backend || !IsLive(window)) return CRect();
  QWidget* widget = nullptr;
  if (WindowEntry* e = backend->Entry(window)) widget = e->client;
  if (!widget) {
    // Dialog controls carry their widget by name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      // The name holds the handle as a decimal number. Only visible top-level widgets are
      // searched, and a dialog itself is matched by its own name.
      if (QWidget* w = top->findChild<QWidget*>(QStringLiteral("hwnd-%1").arg(reinterpret_cast<quintptr>(window)))) widget = w;
      if (top->objectName() == QStringLiteral("hwnd-%1").arg(reinterpret_cast<quintptr>(window))) widget = top;
    }
  }
  if (!widget || !widget->isVisible()) return CRect();
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  // The result is in Qt's logical screen units, not device pixels: a widget 200 x 80 at (100, 50)
  // gives (100, 50, 300, 130). A hidden or unknown window gives an empty rectangle.
  return CRect(origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height());
}

unsigned long NativeWindowId(HWND window) {
  QtBackend* backend = Instance();
  WindowEntry* e = backend ? backend->Entry(window) : nullptr;
  // Gives an id only to widgets that are windows of their own, such as frames; children and bars
  // inside a frame give 0.
  if (!e || !e->outer || !e->outer->isWindow()) return 0;
  return static_cast<unsigned long>(e->outer->winId());
}

}  // namespace plat::gui
