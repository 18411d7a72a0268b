// The GUI backend's application: installation, the event pump, key state,
// system metrics and screen measures, message boxes, the file dialog, the
// clipboard and help.
#include "plat/gui.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QColorDialog>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/qt/qt_backend.h"
#include "plat/debug.h"
#include "plat/gdi.h"
#include "plat/msgqueue.h"
#include "plat/wnd.h"

namespace plat::gui {
namespace {

// Puts the program's windows and requests on a Qt desktop. Install creates the application if
// there is none, then the single backend held here, and registers it with the platform layer;
// until then, and after Uninstall, this pointer is null. ProcessMessages first lets Qt deliver its
// events through PumpEvents, then dispatches the platform's own message queue. Message boxes and
// choosers share one path: find the owner's widget, build the dialog, show it with ShowActive,
// call the hook, run its loop and translate the outcome. Clipboard data gathers in the backend,
// and each addition publishes a full copy to the desktop.
QtBackend* g_backend = nullptr;
// The toolkit's application lives until the process ends: unloading the
// display's plugins and drivers midway leaves them nothing to come back to.
QApplication* g_app = nullptr;
// QApplication keeps references to the argument count and array for its whole life, so they cannot
// be locals of Install.
int g_argc = 1;
char g_arg0[] = "tarn";
char* g_argv[] = {g_arg0, nullptr};

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A clipboard format name as a MIME type: MIME types stay, names take the
// form by which Qt applications carry named formats.
QString MimeOf(const std::string& format) {
  // The slash decides: "text/plain" stays as it is, while a plain name is wrapped.
  if (format.find('/') != std::string::npos) return FromUtf8(format);
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(FromUtf8(format));
}

// The reverse of MimeOf: takes the name from between the quotes of a wrapped type and returns
// other types unchanged.
std::string FormatOf(const QString& mime) {
  static const QString prefix = QStringLiteral("application/x-qt-windows-mime;value=\"");
  if (mime.startsWith(prefix) && mime.endsWith('"'))
    return mime.mid(prefix.size(), mime.size() - prefix.size() - 1).toStdString();
  return mime.toStdString();
}

// "Text files|*.txt;*.text|All files|*.*|" as Qt's "Text files (*.txt *.text);;All files (*)".
QString QtFilter(const std::string& filter) {
  QStringList parts = FromUtf8(filter).split('|');
  QStringList out;
  // Labels and patterns come in pairs. "All files|*.*|" splits into three parts, the last one
  // empty; the pair at 0 is used and the loop stops at 2, since no partner follows.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) continue;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // Qt takes "*.*" literally and would hide names without a dot.
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace

QtBackend* Instance() { return g_backend; }

// Shows a dialog and waits for the window system to make it active. That may never happen, so
// after two seconds the caller goes on with the window as it is.
void ShowActive(QWidget* window) {
  // Modal before it is shown: changing it later makes a new native window.
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  window->raise();
  window->activateWindow();
  QElapsedTimer clock;
  clock.start();
  while (!window->isActiveWindow() && clock.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

QtBackend::QtBackend() = default;
QtBackend::~QtBackend() {
  // The widgets go first, while what their signals reach is still whole.
  closing_ = true;
  // Gathered first, so that windows_ is not being walked while widgets are deleted. Deleting one
  // may take another with it as its child; its QPointer then reads null, and deleting null does
  // nothing.
  std::vector<QPointer<QWidget>> tops;
  for (const auto& [window, entry] : windows_)
    if (entry.outer && entry.outer->isWindow()) tops.push_back(entry.outer);
  for (const QPointer<QWidget>& top : tops) delete top.data();
  // Widgets waiting for a deferred delete go now too, while windows_ still has its entries.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  windows_.clear();
}

void QtBackend::PumpEvents() {
  // An event handler may ask for pumping again; the inner call returns at once and leaves the rest
  // to the outer one.
  if (pumping_) return;
  pumping_ = true;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  RealizePending();
  pumping_ = false;
}

bool QtBackend::WaitForInput() {
  // The qualified name reaches the free function; without it this method would call itself
  // forever.
  plat::gui::WaitForInput();
  return true;
}

// Brings the modifier and button states in line with those an event reports. Keys that are up are
// cleared as well, so a Shift released while another program had the keyboard is put right by the
// next event. Other keys come through NoteKey.
void QtBackend::NoteInput(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  // The casts give both branches the same type, as insert and erase return different ones.
  auto set = [&](int vk, bool down) { down ? (void)keysDown_.insert(vk) : (void)keysDown_.erase(vk); };
  set(VK_SHIFT, modifiers & Qt::ShiftModifier);
  set(VK_CONTROL, modifiers & Qt::ControlModifier);
  set(VK_MENU, modifiers & Qt::AltModifier);
  set(VK_LBUTTON, buttons & Qt::LeftButton);
  set(VK_MBUTTON, buttons & Qt::MiddleButton);
  set(VK_RBUTTON, buttons & Qt::RightButton);
}

void QtBackend::NoteKey(int virtualKey, bool down) {
  if (virtualKey == 0) return;
  if (down) {
    keysDown_.insert(virtualKey);
  } else {
    keysDown_.erase(virtualKey);
  }
}

// Answers from what NoteInput and NoteKey have recorded, not from the keyboard itself. The high
// bit means down.
SHORT QtBackend::KeyState(int virtualKey) {
  return keysDown_.count(virtualKey) ? static_cast<SHORT>(-0x8000) : static_cast<SHORT>(0);
}

int QtBackend::SystemMetric(int index) {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Qt's geometry is in scaled units, so the ratio turns it into real pixels: 1920 by 1080 at a
  // ratio of 2 gives 3840 by 2160.
  const QSize size = screen ? screen->geometry().size() * screen->devicePixelRatio() : QSize(1280, 1024);
  switch (index) {
    case SM_CXSCREEN: return size.width();
    case SM_CYSCREEN: return size.height();
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
  }
}

ScreenMeasures QtBackend::Screen() {
  // The answer when there is no screen. The millimetres also stay when a display reports no
  // physical size.
  ScreenMeasures m{1280, 1024, 338, 270, 32};
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return m;
  const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
  const QSizeF mm = screen->physicalSize();
  m.widthPixels = pixels.width();
  m.heightPixels = pixels.height();
  if (mm.width() >= 1 && mm.height() >= 1) {
    // Adding a half rounds to the nearest: 344.6 mm becomes 345.
    m.widthMillimetres = static_cast<int>(mm.width() + 0.5);
    m.heightMillimetres = static_cast<int>(mm.height() + 0.5);
  }
  // Any depth other than 24 is given as 32.
  m.bitsPerPixel = screen->depth() == 24 ? 24 : 32;
  return m;
}

// Screens can differ in their ratio, so the window's own widget is asked first. Without one the
// primary screen's ratio is used, and 1 if there is no screen.
double QtBackend::DevicePixelRatio(HWND window) {
  if (WindowEntry* e = Entry(window); e && e->client) return e->client->devicePixelRatioF();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

void QtBackend::Beep(UINT) { QApplication::beep(); }

void QtBackend::ShowHelp(HWND, DWORD data, UINT command) {
  TRACE("help: no help system on this desktop (context %u, command %u)\n", data, command);
}

int QtBackend::MessageBox(const MessageBoxRequest& request) {
  QWidget* owner = nullptr;
  // The outer widget is preferred over the client. An owner without an entry leaves the box
  // without a parent.
  if (WindowEntry* e = Entry(request.owner)) owner = e->outer ? e->outer.data() : e->client.data();
  QMessageBox box(owner);
  box.setWindowTitle(FromUtf8(request.caption));
  box.setText(FromUtf8(request.text));
  switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // Pairs the id the caller expects with Qt's button. The order of the list matters, since the
  // default button is picked by its position.
  struct Choice {
    int id;
    QMessageBox::StandardButton button;
  };
  std::vector<Choice> choices;
  switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}}; break;
    case MB_ABORTRETRYIGNORE:
      choices = {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
      break;
    case MB_YESNOCANCEL:
      choices = {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
      break;
    case MB_YESNO: choices = {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}}; break;
    case MB_RETRYCANCEL: choices = {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}}; break;
    default: choices = {{IDOK, QMessageBox::Ok}}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  // The default button field counts in steps of 0x100: MB_DEFBUTTON2 gives index 1, which is
  // Cancel in an OK/Cancel box. An index past the end falls back to the first button.
  const std::size_t defaultIndex = (request.type & MB_DEFMASK) >> 8;
  box.setDefaultButton(choices[defaultIndex < choices.size() ? defaultIndex : 0].button);
  // Escape (and the close box) answer Cancel where there is one, else the only button.
  for (const Choice& c : choices)
    if (c.id == IDCANCEL || choices.size() == 1) box.setEscapeButton(c.button);
  // Shown and activated before its loop: a desktop without a window manager
  // gives the keyboard only to a window that asks for it.
  ShowActive(&box);
  // The box is visible by now but its own loop has not begun, so a hook that means to answer it
  // can queue its input for that loop.
  if (modalShownHook) modalShownHook(request.caption);
  box.exec();
  auto* clicked = box.clickedButton();
  for (const Choice& c : choices)
    if (clicked && box.button(c.button) == clicked) return c.id;
  // Reached when the box closed without one of its buttons being clicked.
  return choices.size() == 1 ? choices[0].id : IDCANCEL;
}

std::optional<std::string> QtBackend::FileDialog(const FileDialogRequest& request) {
  QWidget* owner = nullptr;
  if (WindowEntry* e = Entry(request.owner)) owner = e->outer ? e->outer.data() : e->client.data();
  const QString title = FromUtf8(request.title);
  const QString path = FromUtf8(request.initialPath);
  const QString filter = QtFilter(request.filter);
  QFileDialog dialog(owner, title, path, filter);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Opening demands a file that exists; saving also takes a new name.
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(FromUtf8(request.defaultExtension));
  ShowActive(&dialog);
  if (modalShownHook) modalShownHook(request.title);
  // Cancelling and accepting without a file look the same to the caller.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().constFirst();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

// The toolkit's colour chooser, modal over its owner.
bool QtBackend::ChooseColor(const ColorRequest& request, COLORREF& chosen) {
  QWidget* owner = nullptr;
  if (WindowEntry* e = Entry(request.owner)) owner = e->outer ? e->outer.data() : e->client.data();
  QColorDialog dialog(QColor(GetRValue(request.initial), GetGValue(request.initial), GetBValue(request.initial)), owner);
  ShowActive(&dialog);
  if (modalShownHook) modalShownHook("Color");
  // On a false result the caller's colour is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor c = dialog.selectedColor();
  if (!c.isValid()) return false;
  chosen = RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
  return true;
}

// Empties both the gathered data and the desktop's clipboard. What is put afterwards adds up until
// the next call.
void QtBackend::ClipboardEmpty() {
  clipboard_ = std::make_unique<QMimeData>();
  QGuiApplication::clipboard()->clear();
}

namespace {
// Puts a copy of what the clipboard's owner holds on the desktop's clipboard.
void Publish(const QMimeData& data) {
  // The desktop's clipboard takes ownership of what it is given, so it gets a copy and the
  // gathered data stays here for further additions.
  auto* copy = new QMimeData;
  for (const QString& format : data.formats()) copy->setData(format, data.data(format));
  // An image is held as an object and not as plain bytes, so it is carried over separately.
  if (data.hasImage()) copy->setImageData(data.imageData());
  QGuiApplication::clipboard()->setMimeData(copy);
}
}  // namespace

bool QtBackend::ClipboardPut(const std::string& format, const std::vector<BYTE>& bytes) {
  if (!clipboard_) clipboard_ = std::make_unique<QMimeData>();
  clipboard_->setData(MimeOf(format), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size())));
  // Publishing replaces the whole desktop clipboard, so all the gathered formats go each time:
  // after text and then an image, both are offered.
  Publish(*clipboard_);
  return true;
}

bool QtBackend::ClipboardPutImage(const ClipboardImage& image) {
  if (!clipboard_) clipboard_ = std::make_unique<QMimeData>();
  QImage picture(image.width, image.height, QImage::Format_RGB32);
  // The source has its rows one after another from the top, with no gaps, at four bytes a pixel,
  // so a width of 3 copies 12 bytes. It must hold width times height pixels.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(picture.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                static_cast<std::size_t>(image.width) * 4);
  clipboard_->setImageData(picture);
  Publish(*clipboard_);
  return true;
}

// Reads the desktop's clipboard and not the gathered data, so what other programs copied is found
// too.
std::optional<std::vector<BYTE>> QtBackend::ClipboardGet(const std::string& format) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString mime = MimeOf(format);
  if (!data || !data->hasFormat(mime)) return std::nullopt;
  const QByteArray bytes = data->data(mime);
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

std::optional<ClipboardImage> QtBackend::ClipboardGetImage() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasImage()) return std::nullopt;
  // Converted so that each pixel can be read below as one 32-bit value. A picture that could not
  // be read is still null after this and is caught by the next test.
  const QImage picture = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return std::nullopt;
  ClipboardImage image;
  image.width = picture.width();
  image.height = picture.height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    // The top byte of an RGB32 pixel is filler, normally 0xFF, and is masked off: 0xFF102030
    // becomes 0x00102030.
    for (int x = 0; x < image.width; ++x)
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
          row[x] & 0x00FFFFFFu;
  }
  return image;
}

std::vector<std::string> QtBackend::ClipboardFormats() {
  std::vector<std::string> formats;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return formats;
  // A picture may be offered under many image types; they are reported once, as "image", and
  // skipped in the loop below.
  if (data->hasImage()) formats.push_back("image");
  for (const QString& mime : data->formats())
    if (!mime.startsWith(QStringLiteral("image/")) && mime != QStringLiteral("application/x-qt-image"))
      formats.push_back(FormatOf(mime));
  return formats;
}

// ---------------------------------------------------------------------------
// Installation and the message loop

bool Install() {
  // Calling it again is harmless and reports success.
  if (g_backend) return true;
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // A platform chosen by name is enough without a display, since Qt has platforms that need none.
  // An empty DISPLAY counts as unset.
  if ((!display || !*display) && !platform) {
    TRACE("gui: no display; the headless backend stays\n");
    return false;
  }
  // The default surface format and the context sharing must be set before the application is
  // created to hold for its contexts.
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  QSurfaceFormat::setDefaultFormat(format);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // An application that already exists is used as it is, including the one left from an earlier
  // Install, because Uninstall does not delete it.
  if (!QCoreApplication::instance()) g_app = new QApplication(g_argc, g_argv);
  g_backend = new QtBackend;
  plat::SetBackend(g_backend);
  return true;
}

// An unset or empty choice and "headless" return false quietly; an unknown name or a missing
// display is reported on stderr.
bool InstallIfRequested() {
  const char* choice = std::getenv("TARN_BACKEND");
  if (!choice || !*choice || std::strcmp(choice, "headless") == 0) return false;
  if (std::strcmp(choice, "qt") != 0) {
    std::fprintf(stderr, "TARN_BACKEND=%s: unknown backend (use qt or headless)\n", choice);
    return false;
  }
  if (!Install()) {
    std::fprintf(stderr, "TARN_BACKEND=qt: no display to show windows on\n");
    return false;
  }
  return true;
}

void Uninstall() {
  if (!g_backend) return;
  // Unregistered first, so that no new request reaches a backend that is being taken down.
  plat::SetBackend(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The global pointer is cleared only afterwards, so code that runs while the widgets are
  // destroyed can still reach the backend through Instance.
  delete g_backend;
  g_backend = nullptr;
}

bool Installed() { return g_backend != nullptr; }

// Messages posted by the handlers are dispatched in the same call, since the loop runs until the
// queue is empty. Returns how many were dispatched.
int ProcessMessages() {
  int dispatched = 0;
  MSG message;
  if (g_backend) g_backend->PumpEvents();
  while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::DispatchMessage(&message);
    ++dispatched;
  }
  return dispatched;
}

bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // Wakes the wait for input now and then, so that `done` and the timeout are looked at.
  QTimer wake;
  wake.start(50);
  // The condition is looked at before the clock, so one that already holds succeeds even with a
  // timeout of 0. The clock is read only between rounds, so the wait can overrun by a wake
  // interval and the handlers' time.
  while (!done()) {
    if (clock.elapsed() >= timeoutMs) return false;
    WaitForInput();
    ProcessMessages();
  }
  return true;
}

void WaitForInput() {
  // With messages already queued there is work to do, and waiting would leave them until the next
  // Qt event arrived.
  if (g_backend && plat::QueuedMessageCount() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The hook is stored in the backend, so it has to be set after Install and is gone after
// Uninstall; without a backend the call does nothing.
void SetDialogShownHook(std::function<void(CDialog&)> hook) {
  if (g_backend) g_backend->dialogShownHook = std::move(hook);
}

void SetModalShownHook(std::function<void(const std::string&)> hook) {
  if (g_backend) g_backend->modalShownHook = std::move(hook);
}

}  // namespace plat::gui
