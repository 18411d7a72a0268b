// Modal dialogs of the GUI backend: a real Qt dialog built from the dialog's
// window and controls (placed by the template's dialog units scaled to the
// dialog font). The platform's controls stay the dialog's state: the user's
// input reaches them through the same driver that scripts use on the headless
// backend (focus moves, typing, clicks, choices, slider moves, Enter,
// Escape), so the dialog sees the same messages, notifications and focus
// rules on both backends; after each input the widgets show the controls'
// state again.
#include "backends/qt/qt_backend.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "plat/ctrls.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/msgqueue.h"
#include "ui/window_impl.h"

namespace plat::gui {
namespace {

// The kind picks both the Qt widget a control gets and how its input and state are carried over,
// so a new kind needs a case in MakeWidget and SyncControl, and in Mouse if it takes clicks.
enum class ControlKind { edit, push, check, radio, group, combo, list, slider, label };

// Goes by window class first, then by button style. A class not listed here becomes a label, which
// shows text and takes no focus.
ControlKind KindOf(HWND control) {
  if (HasClass(control, "EDIT")) return ControlKind::edit;
  if (HasClass(control, "COMBOBOX")) return ControlKind::combo;
  if (HasClass(control, "LISTBOX")) return ControlKind::list;
  if (HasClass(control, TRACKBAR_CLASS)) return ControlKind::slider;
  if (HasClass(control, "BUTTON")) {
    // The button types are numbers within the masked bits, not separate flags, so they have to be
    // compared whole; testing single bits would mix them up.
    switch (control->style & BS_TYPEMASK) {
      case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return ControlKind::check;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return ControlKind::radio;
      case BS_GROUPBOX: return ControlKind::group;
      default: return ControlKind::push;
    }
  }
  return ControlKind::label;
}

QString Text(const CString& text) { return QString::fromUtf8(text.c_str()); }
QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A UTF-8 byte offset of `text` as a position in its UTF-16 form.
int Utf16Position(const std::string& text, int offset) {
  // The clamp keeps the prefix within the text. In "aéb" (4 bytes) offset 3 decodes "aé" and gives
  // 2; a character of four bytes counts as two UTF-16 units.
  offset = std::clamp(offset, 0, static_cast<int>(text.size()));
  return static_cast<int>(QString::fromUtf8(text.data(), offset).size());
}

QString Name(HWND window) { return QStringLiteral("hwnd-%1").arg(reinterpret_cast<quintptr>(window)); }

// The widget belongs to the dialog's QDialog, not to this record, and is valid as long as that
// dialog is.
struct Control {
  HWND window;
  ControlKind kind;
  QWidget* widget;
};

// Ties one CDialog to one QDialog. The list of controls is taken once, in the constructor, so
// child windows created later get no widget.
class DialogView final : public QObject {
 public:
  // The order matters: window_ must exist before MakeWidget parents widgets to it, and the scale
  // must be set before Scaled is used.
  DialogView(CDialog& dialog, QWidget* owner) : dialog_(dialog), driver_(dialog) {
    window_ = new QDialog(owner);
    window_->setObjectName(Name(dialog.m_hWnd));
    window_->setModal(true);
    const QFontMetrics metrics(window_->font());
    // The template's dialog units over the platform's base of 6 by 13 pixels.
    scaleX_ = std::max(1.0, metrics.averageCharWidth() / 6.0);
    // A font 9 pixels wide on average gives a horizontal factor of 9 / 6 = 1.5. The lower bound of
    // 1 keeps a small font from shrinking the dialog below its platform size.
    scaleY_ = std::max(1.0, metrics.height() / 13.0);
    for (HWND child : ChildWindows(dialog.m_hWnd)) controls_.push_back({child, KindOf(child), MakeWidget(child)});
    // Group boxes are siblings of the controls they surround, so they go to the bottom of the
    // stack; otherwise they could cover those controls and take their clicks.
    for (const Control& c : controls_)
      if (c.kind == ControlKind::group) c.widget->lower();
    const CRect& r = dialog.m_hWnd->rect;
    window_->setFixedSize(Scaled(CRect(0, 0, r.Width(), r.Height())).size());
    // A filter on the application sees the events of every widget, including inner ones such as a
    // list's viewport; eventFilter narrows them to this dialog.
    qApp->installEventFilter(this);
  }

  ~DialogView() override {
    // The filter goes first, so that events sent while the widgets are torn down no longer reach
    // the driver. Deleting window_ then deletes the control widgets with it.
    qApp->removeEventFilter(this);
    window_->hide();
    delete window_;
  }

  // The first Sync fills the widgets before they are seen. ShowActive lets the toolkit run, which
  // can move the focus or change controls, so the state is shown once more afterwards.
  void Show() {
    Sync();
    ShowActive(window_);
    Sync();
  }

  // The widgets show the controls' state.
  void Sync() {
    // A handler may already have destroyed the dialog's window, and then there is no state left to
    // read.
    if (!::IsWindow(dialog_.m_hWnd)) return;
    QtBackend* backend = Instance();
    // The earlier value is put back at the end instead of false, so a Sync inside another stretch
    // of syncing does not end that one early.
    const bool was = backend->syncing;
    backend->syncing = true;
    // The backend's flag tells the rest of the backend to ignore widget changes; this one mutes
    // the slider's signal in this view.
    syncing_ = true;
    const QString title = Text(::GetWindowText(dialog_.m_hWnd));
    if (window_->windowTitle() != title) window_->setWindowTitle(title);
    HWND focus = ::GetFocus();
    for (const Control& c : controls_) {
      if (!IsLive(c.window)) continue;
      SyncControl(c);
      // Focus comes after SyncControl because a widget that is still hidden or disabled cannot
      // take it. OtherFocusReason keeps a line edit from selecting all its text, as it does when
      // focus arrives by Tab.
      if (c.window == focus && !c.widget->hasFocus()) c.widget->setFocus(Qt::OtherFocusReason);
    }
    syncing_ = false;
    backend->syncing = was;
  }

 protected:
  // Returning true keeps the event from the widget. Keys and most clicks end here and become
  // driver calls, so the widgets change only when Sync shows the result.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    // isAncestorOf is false across top-level windows, so the open list of a combo box is left to
    // Qt; its choice comes back through the activated signal.
    if (!widget || !(widget == window_ || window_->isAncestorOf(widget))) return false;
    switch (event->type()) {
      case QEvent::Close:
        if (widget == window_) {
          // Closing acts as Escape, and the event is consumed so that Qt does not hide the window
          // itself: the dialog decides whether it ends.
          Act([&] { driver_.Escape(); });
          return true;
        }
        return false;
      case QEvent::ShortcutOverride:
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
        // triggering a shortcut.
        event->accept();
        return true;
      case QEvent::KeyPress:
        Act([&] { Key(static_cast<QKeyEvent*>(event)); });
        return true;
      case QEvent::KeyRelease:
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return Mouse(widget, static_cast<QMouseEvent*>(event));
      // Left to Qt, these could open a menu or change a widget's text without the driver knowing.
      case QEvent::ContextMenu:
      case QEvent::Drop:
      case QEvent::DragEnter:
      case QEvent::InputMethod:
        return true;
      default:
        return false;
    }
  }

 private:
  QRect Scaled(const CRect& r) const {
    // Position and size are each cut to whole pixels. At factor 1.5 a left of 7 becomes 10 and a
    // width of 7 becomes 10, so the right edge lands at 20, not at 14 * 1.5 = 21.
    return QRect(static_cast<int>(r.left * scaleX_), static_cast<int>(r.top * scaleY_),
                 static_cast<int>(r.Width() * scaleX_), static_cast<int>(r.Height() * scaleY_));
  }
  // A control's place; a drop-down list's rectangle includes its open list,
  // of which only the closed line shows.
  QRect Placed(const Control& c) const {
    QRect r = Scaled(c.window->rect);
    if (c.kind == ControlKind::combo) r.setHeight(std::min(r.height(), c.widget->sizeHint().height()));
    return r;
  }

  // Creates the widget as a child of window_ with the traits that stay fixed, such as read-only,
  // alignment and orientation. Place, visibility and values are left to SyncControl.
  QWidget* MakeWidget(HWND control) {
    QWidget* w = nullptr;
    const QString text = Text(control->text);
    switch (KindOf(control)) {
      case ControlKind::edit: {
        auto* edit = new QLineEdit(window_);
        edit->setReadOnly((control->style & ES_READONLY) != 0);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
        if (control->style & ES_RIGHT) edit->setAlignment(Qt::AlignRight);
        w = edit;
        break;
      }
      case ControlKind::push: {
        auto* button = new QPushButton(text, window_);
        // With auto-default on, QDialog would make the focused button the default one; here the
        // driver says which it is.
        button->setAutoDefault(false);
        w = button;
        break;
      }
      case ControlKind::check: w = new QCheckBox(text, window_); break;
      case ControlKind::radio: {
        auto* radio = new QRadioButton(text, window_);
        // All radio buttons share one parent, so Qt would treat them as a single group and clear
        // the others. The platform's groups decide instead, and Sync must be able to uncheck a
        // button.
        radio->setAutoExclusive(false);
        w = radio;
        break;
      }
      case ControlKind::group: w = new QGroupBox(text, window_); break;
      case ControlKind::combo: {
        auto* combo = new QComboBox(window_);
        // activated fires only for the user's choices, not for setCurrentIndex, so no syncing_
        // test is needed here.
        QObject::connect(combo, &QComboBox::activated, this, [this, control](int index) {
          Act([&] { driver_.Choose(static_cast<int>(control->id), index); });
        });
        w = combo;
        break;
      }
      case ControlKind::list: w = new QListWidget(window_); break;
      case ControlKind::slider: {
        auto* slider = new QSlider((control->style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, window_);
        QObject::connect(slider, &QSlider::valueChanged, this, [this, control](int value) {
          // valueChanged also fires when Sync sets the range or position; without the test that
          // would come back as user input.
          if (!syncing_) Act([&] { driver_.Slide(static_cast<int>(control->id), value); });
        });
        w = slider;
        break;
      }
      case ControlKind::label: {
        auto* label = new QLabel(text, window_);
        const DWORD align = control->style & 0x3;
        label->setAlignment((align == SS_RIGHT ? Qt::AlignRight : align == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        w = label;
        break;
      }
    }
    w->setObjectName(Name(control));
    // ClickFocus keeps the widgets out of Qt's own Tab order, since Tab goes through the driver.
    w->setFocusPolicy(KindOf(control) == ControlKind::label || KindOf(control) == ControlKind::group ? Qt::NoFocus
                                                                                                        : Qt::ClickFocus);
    return w;
  }

  void SyncControl(const Control& c) {
    QWidget* w = c.widget;
    const bool visible = (c.window->style & WS_VISIBLE) != 0;
    // isVisibleTo asks whether the widget would show if the dialog did. isVisible would be false
    // for every control during the first Sync, before the dialog is shown.
    if (w->isVisibleTo(window_) != visible) w->setVisible(visible);
    const bool enabled = (c.window->style & WS_DISABLED) == 0;
    if (w->isEnabled() != enabled) w->setEnabled(enabled);
    const QRect geometry = Placed(c);
    if (w->geometry() != geometry) w->setGeometry(geometry);
    const int id = static_cast<int>(c.window->id);
    switch (c.kind) {
      case ControlKind::edit: {
        auto* edit = static_cast<QLineEdit*>(w);
        const std::string text = driver_.Text(id).c_str();
        // Setting text moves the cursor and drops the selection, so it is done only on a
        // difference and before the selection is restored.
        if (edit->text() != Text(text)) edit->setText(Text(text));
        // The driver's offsets count UTF-8 bytes and Qt's count UTF-16 units. For "né" a selection
        // of 1 to 3 becomes 1 to 2, one character long.
        const auto [start, end] = driver_.Selection(id);
        const int from = Utf16Position(text, start);
        const int to = Utf16Position(text, end);
        if (to > from) {
          edit->setSelection(from, to - from);
        } else {
          edit->deselect();
          edit->setCursorPosition(to);
        }
        break;
      }
      case ControlKind::push: {
        auto* button = static_cast<QPushButton*>(w);
        const QString text = Text(c.window->text);
        if (auto* bitmap = dynamic_cast<CBitmapButton*>(CWnd::FromHandle(c.window)); bitmap && bitmap->Bitmap(CBitmapButton::up)) {
          const BitmapResource& face = *bitmap->Bitmap(CBitmapButton::up);
          // The icon is built once, while the button has none; a later change of the bitmap is not
          // picked up. The text is cleared because a push button would show it beside the icon.
          if (button->icon().isNull()) {
            QImage image(face.width, face.height, QImage::Format_RGB32);
            for (int y = 0; y < face.height; ++y)
              for (int x = 0; x < face.width; ++x)
                image.setPixel(x, y, 0xFF000000u | face.pixels[y * face.width + x]);
            button->setIcon(QIcon(QPixmap::fromImage(image)));
            button->setIconSize(QSize(face.width, face.height));
            button->setText(QString());
          }
        } else if (button->text() != text) {
          button->setText(text);
        }
        const bool isDefault = driver_.IsDefault(id);
        if (button->isDefault() != isDefault) button->setDefault(isDefault);
        break;
      }
      case ControlKind::check:
      case ControlKind::radio: {
        auto* button = static_cast<QAbstractButton*>(w);
        const QString text = Text(c.window->text);
        if (button->text() != text) button->setText(text);
        if (auto* check = qobject_cast<QCheckBox*>(button)) {
          const int state = driver_.Check(id);
          // Three states are enabled only while the third is shown. The user's clicks never reach
          // the check box, so Qt does not cycle it.
          check->setTristate(state == BST_INDETERMINATE);
          check->setCheckState(state == BST_CHECKED ? Qt::Checked : state == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
        } else {
          button->setChecked(driver_.Check(id) == BST_CHECKED);
        }
        break;
      }
      case ControlKind::group: {
        auto* group = static_cast<QGroupBox*>(w);
        const QString text = Text(c.window->text);
        if (group->title() != text) group->setTitle(text);
        break;
      }
      case ControlKind::label: {
        auto* label = static_cast<QLabel*>(w);
        const QString text = Text(c.window->text);
        if (label->text() != text) label->setText(text);
        break;
      }
      case ControlKind::combo: {
        auto* combo = static_cast<QComboBox*>(w);
        QStringList items;
        for (const std::string& item : driver_.Items(id)) items << Text(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        // Refilling drops the current item, and adding to an empty combo box selects the first
        // one, so the list is rebuilt only on a difference and the selection is set after it.
        if (shown != items) {
          combo->clear();
          combo->addItems(items);
        }
        if (combo->currentIndex() != driver_.CurSel(id)) combo->setCurrentIndex(driver_.CurSel(id));
        break;
      }
      case ControlKind::list: {
        auto* list = static_cast<QListWidget*>(w);
        QStringList items;
        for (const std::string& item : driver_.Items(id)) items << Text(item);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        if (shown != items) {
          list->clear();
          list->addItems(items);
        }
        if (list->currentRow() != driver_.CurSel(id)) list->setCurrentRow(driver_.CurSel(id));
        break;
      }
      case ControlKind::slider: {
        auto* slider = static_cast<QSlider*>(w);
        const auto [low, high] = driver_.SliderRange(id);
        // The range comes before the value because setValue clamps to the current range: with 0 to
        // 99 still set, a position of 200 would stop at 99.
        if (slider->minimum() != low || slider->maximum() != high) slider->setRange(low, high);
        if (slider->value() != driver_.SliderPos(id)) slider->setValue(driver_.SliderPos(id));
        break;
      }
    }
  }

  // Climbs from the widget that got the event, which may be an inner part of a control, up to a
  // listed one. Null means the dialog's background or an unlisted widget. The pointer stays valid
  // because controls_ is filled only in the constructor.
  const Control* ControlOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != window_; w = w->parentWidget())
      for (const Control& c : controls_)
        if (c.widget == w) return &c;
    return nullptr;
  }

  // Runs one piece of input, lets the dialog's posted messages run, and shows the result.
  template <class F>
  void Act(F&& input) {
    // The input or any dispatched message may end the dialog, so HasEnded is asked again at each
    // step. Messages still queued then are left for the next loop that reads them.
    if (dialog_.HasEnded()) return;
    input();
    MSG message;
    while (!dialog_.HasEnded() && ::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
    if (!dialog_.HasEnded()) Sync();
  }

  // The result is eventFilter's: true consumes the event, false lets the Qt widget act on it too.
  bool Mouse(QWidget* widget, QMouseEvent* event) {
    const Control* c = ControlOf(widget);
    if (!c) return widget != window_ ? false : true;
    if (event->button() != Qt::LeftButton) return true;
    const int id = static_cast<int>(c->window->id);
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    switch (c->kind) {
      case ControlKind::edit:
        if (press) Act([&] { driver_.Focus(id); });
        return true;
      case ControlKind::push:
      case ControlKind::check:
      case ControlKind::radio:
        // Qt sends the release to the widget that was pressed, even when the pointer has left it,
        // so the rectangle test lets the user cancel by dragging off.
        if (release && c->widget->rect().contains(c->widget->mapFrom(widget, event->position().toPoint())))
          Act([&] { driver_.Click(id); });
        return true;
      case ControlKind::combo:
        if (press) Act([&] { driver_.Focus(id); });
        // Qt sees the press, and opens the list, only if the dialog is still running and the
        // platform really gave the combo box the focus. A focus change can be answered by a
        // handler that moves it elsewhere.
        return !press || dialog_.HasEnded() || ::GetFocus() != c->window;
      case ControlKind::list: {
        auto* list = static_cast<QListWidget*>(c->widget);
        const QPoint at = list->viewport()->mapFrom(widget, event->position().toPoint());
        const int row = list->indexAt(at).row();
        // A press below the last item gives row -1 and only moves the focus.
        if (press) Act([&] { row >= 0 ? driver_.Choose(id, row) : driver_.Focus(id); });
        if (event->type() == QEvent::MouseButtonDblClick && row >= 0) Act([&] { driver_.DoubleClick(id, row); });
        return true;
      }
      case ControlKind::slider:
        if (press) Act([&] { driver_.Focus(id); });
        // Once the slider has the platform's focus, Qt handles the dragging, and each new value
        // reaches the driver through valueChanged.
        return dialog_.HasEnded() || ::GetFocus() != c->window;
      default:
        return true;
    }
  }

  // Keys go by the platform's focus, not Qt's. Named keys return from the switch; the others fall
  // through to be typed as text.
  void Key(QKeyEvent* event) {
    const int key = event->key();
    HWND focus = ::GetFocus();
    const Control* focused = nullptr;
    for (const Control& c : controls_)
      if (c.window == focus) focused = &c;
    switch (key) {
      case Qt::Key_Tab: driver_.Tab(event->modifiers() & Qt::ShiftModifier); return;
      case Qt::Key_Backtab: driver_.Tab(true); return;
      case Qt::Key_Return: case Qt::Key_Enter: driver_.Enter(); return;
      case Qt::Key_Escape: driver_.Escape(); return;
      case Qt::Key_Backspace: driver_.Backspace(); return;
      case Qt::Key_Delete: driver_.Key(VK_DELETE); return;
      case Qt::Key_Left: driver_.Key(VK_LEFT); return;
      case Qt::Key_Right: driver_.Key(VK_RIGHT); return;
      case Qt::Key_Home: driver_.Key(VK_HOME); return;
      case Qt::Key_End: driver_.Key(VK_END); return;
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (focused && (focused->kind == ControlKind::combo || focused->kind == ControlKind::list)) {
          const int id = static_cast<int>(focused->window->id);
          // The choice stops at both ends. With three items, Down on row 2 gives 3 and is dropped,
          // as is Up on row 0; with no selection (-1) Down picks row 0.
          const int next = driver_.CurSel(id) + (key == Qt::Key_Up ? -1 : 1);
          if (next >= 0 && next < static_cast<int>(driver_.Items(id).size())) driver_.Choose(id, next);
        }
        return;
      case Qt::Key_Space:
        if (focused && (focused->kind == ControlKind::push || focused->kind == ControlKind::check ||
                        focused->kind == ControlKind::radio)) {
          driver_.Click(static_cast<int>(focused->window->id));
          return;
        }
        // Elsewhere than on a button, a space is an ordinary character and is typed below.
        break;
      default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return;
    const QString text = event->text();
    // Keys without text, and those whose text is a control character, type nothing.
    if (!text.isEmpty() && text[0].isPrint()) driver_.Type(text.toStdString());
  }

  CDialog& dialog_;
  headless::DialogDriver driver_;
  QDialog* window_ = nullptr;
  std::vector<Control> controls_;
  double scaleX_ = 1;
  double scaleY_ = 1;
  bool syncing_ = false;

};

}  // namespace

void QtBackend::RunModalLoop(CDialog& dialog) {
  QWidget* owner = nullptr;
  if (CWnd* parent = dialog.m_pParentWnd) {
    // The outer widget is preferred because the client may be only a part inside it. Without a
    // parent window the active modal widget owns the dialog, so a nested dialog stays above the
    // one that opened it.
    if (WindowEntry* e = Entry(parent->m_hWnd)) owner = e->outer ? e->outer.data() : e->client.data();
  }
  if (!owner) owner = QApplication::activeModalWidget();
  // The view lives on the stack, so leaving this function removes the filter and deletes the Qt
  // dialog.
  DialogView view(dialog, owner);
  view.Show();
  if (dialogShownHook) dialogShownHook(dialog);
  while (!dialog.HasEnded()) {
    // Inside this class the name finds the member function, not the free WaitForInput of the
    // namespace; its result is not used.
    WaitForInput();
    MSG message;
    while (!dialog.HasEnded() && ::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
    // Messages dispatched here did not pass through Act and may have changed controls, so the
    // widgets are brought up to date.
    if (!dialog.HasEnded()) view.Sync();
  }
}

}  // namespace plat::gui
