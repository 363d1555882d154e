#include "platform/qt/editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <optional>
#include <string>

#include "platform/qt/desk.h"
#include "platform/qt/editor_keys.h"
#include "platform/qt/status_line.h"
#include "platform/qt/tool_window.h"
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/image_opening.h"
#include "shell/level/room_saving.h"

namespace tolvane {

namespace {

constexpr QSize OuterSize(640, 480);
// A stored client size below this is taken for a damaged one: the smallest tool window would not fit.
constexpr QSize MinimumClientSize(160, 160);
// How long what a command did stays in the status bar.
constexpr int MessageMilliseconds = 6000;

// Menu items show a check mark when they are checked and nothing otherwise, whether or not a mark was ever
// set on them (the style would draw an empty box for an unchecked item that can carry one).
class MarkOnlyMenuStyle : public QProxyStyle {
public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && !item->checked) {
      QStyleOptionMenuItem unmarked(*item);
      unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
      QProxyStyle::drawControl(element, &unmarked, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

EditorWindow::EditorWindow(Editor& editor) : editor_(editor) {
  setAcceptDrops(true);
  setObjectName("tolvane2WndClass");
  setWindowTitle("Tolvane Editor");
  // The keyboard stays with the main window: tool windows never take the focus, so arrows always navigate.
  setFocusPolicy(Qt::StrongFocus);
  desk_ = new Desk(editor, this);
  clientArea_ = desk_->surface();
  setCentralWidget(desk_);
  buildMenu();
  buildAccelerators();
  buildStatusBar();
  resize(OuterSize);
}

void EditorWindow::buildMenu() {
  auto* menuStyle = new MarkOnlyMenuStyle;
  menuStyle->setParent(this);
  // Every item can carry a mark; a click never changes it: the behaviour sets it through setMenuCheck.
  auto addEntries = [this, menuStyle](auto& self, QMenu* menu, std::span<const MenuEntry> entries) -> void {
    menu->setStyle(menuStyle);
    for (const MenuEntry& entry : entries) {
      QString text = QString::fromUtf8(entry.text.data(), qsizetype(entry.text.size()));
      if (!entry.children.empty()) {
        self(self, menu->addMenu(text), entry.children);
        continue;
      }
      QAction* action = menu->addAction(text);
      action->setVisible(!text.isEmpty());
      CommandId commandId = entry.commandId;
      action->setObjectName(QString::number(int(commandId)));
      actions_[commandId] = action;
      connect(action, &QAction::triggered, this, [this, action, commandId] {
        if (action->isCheckable()) {
          QSignalBlocker block(action);
          action->setChecked(marks_[commandId]);
        }
        command(commandId);
      });
    }
  };
  for (const MenuEntry& popup : mainMenuPopups()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text.data(), qsizetype(popup.text.size())));
    addEntries(addEntries, menu, popup.children);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      if (hooks_.menuShown) hooks_.menuShown(menu->title());
    });
  }
}

void EditorWindow::command(CommandId commandId) {
  if (hooks_.command && hooks_.command(commandId)) return;
  mainWindowCommand(editor_, commandId);
}

void EditorWindow::buildAccelerators() {
  // Plain keys, no modifier, and not while a dialog or message box is open.
  bindEditorKeys(this, [this](CommandId commandId) { command(commandId); });
}

void EditorWindow::buildStatusBar() {
  // The behaviour sets the texts; one widget draws them all (see status_line.h).
  status_ = new StatusLine(statusBar());
  statusBar()->addWidget(status_, 1);
}

void EditorWindow::showStatus(StatusPart part, const QString& text) {
  // What a command did is shown for a while in the place of where the user is; what lies under the pointer
  // keeps following the pointer meanwhile.
  status_->setText(part, text, part == StatusPart::Message ? MessageMilliseconds : 0);
}

QString EditorWindow::statusText(StatusPart part) const { return status_->text(part); }

void EditorWindow::setMenuItem(CommandId commandId, const QString& text, bool enabled) {
  if (QAction* item = action(commandId)) {
    item->setText(text);
    item->setEnabled(enabled);
    item->setVisible(!text.isEmpty());
  }
}

QAction* EditorWindow::action(CommandId commandId) const {
  auto found = actions_.find(commandId);
  return found == actions_.end() ? nullptr : found->second;
}

void EditorWindow::setMenuCheck(CommandId commandId, bool checked) {
  QAction* item = action(commandId);
  if (!item) return;
  marks_[commandId] = checked;
  item->setCheckable(true);
  item->setChecked(checked);
}

void EditorWindow::showAt(QPoint frameOrigin, QSize clientSize) {
  // A place stored on a screen that is no longer there (or left of or above every screen, which the packed
  // unsigned values make far right or far down) would open the editor where no one can reach it.
  QScreen* screen = QGuiApplication::screenAt(frameOrigin);
  if (!screen) {
    screen = QGuiApplication::primaryScreen();
    frameOrigin = screen ? screen->availableGeometry().topLeft() : QPoint(0, 0);
  }
  // The menu and status bars around the client area, as the layout places them at the default size.
  layout()->activate();
  QSize outer = clientSize + (size() - desk_->size());
  bool fits = screen && screen->availableGeometry().width() >= outer.width() &&
              screen->availableGeometry().height() >= outer.height();
  if (clientSize.width() >= MinimumClientSize.width() && clientSize.height() >= MinimumClientSize.height() && fits) {
    outerSizeFitted_ = true;  // the stored size is kept as it is, not fitted to the default outer size
    resize(outer);
  }
  move(frameOrigin);
  show();
  setFocus();
  fitOuterSize();
}

void EditorWindow::fitOuterSize() {
  // The 640 x 480 is the outer size: once the window manager's frame is known, the client gives way to it.
  if (outerSizeFitted_) return;
  QSize frame = frameGeometry().size() - size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  outerSizeFitted_ = true;
  resize(OuterSize - frame);
}

void EditorWindow::reportMove() {
  // The behaviour takes its frame metrics off the client origin; reporting the frame's place plus those same
  // metrics makes the stored position the frame's, the place the window is created at next time.
  FrameMetrics metrics = toolFrameMetrics(this);
  QPoint frame = pos();
  mainWindowMoved(editor_, uint16_t(frame.x() + metrics.dialogFrameWidth),
                  uint16_t(frame.y() + metrics.dialogFrameHeight + metrics.captionHeight));
}

void EditorWindow::moveEvent(QMoveEvent*) {
  reportMove();
  fitOuterSize();
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  fitOuterSize();
}

bool EditorWindow::event(QEvent* event) {
  // The level keys are the main keyboard's digits: Qt would let a keypad digit match them too, so the keypad's
  // digits are claimed here, before the shortcuts see them, and then do nothing.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
      event->accept();
      return true;
    }
  }
  return QMainWindow::event(event);
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
  // Arrows move to the next room with any modifier but Alt, which belongs to the window system.
  auto direction = arrowDirection(event->key());
  if (direction && !(event->modifiers() & Qt::AltModifier)) {
    navigateRoom(editor_, *direction);
    return;
  }
  // Other keys with Ctrl, Alt or Meta belong to the menu bar and the window system.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) QMainWindow::keyPressEvent(event);
}

void EditorWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftButtonReleased(editor_);
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Unsaved work is asked about first; Cancel, or a save that failed, keeps the editor open.
  if ((hooks_.mayClose && !hooks_.mayClose()) || !mainWindowCloseRequested(editor_)) {
    event->ignore();
    return;
  }
  event->accept();
  QCoreApplication::exit(0);
}

namespace {

// The path of the one local file a drag carries, or nothing.
std::optional<QString> droppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
    return std::nullopt;
  return data->urls().front().toLocalFile();
}

}  // namespace

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event) {
  std::optional<QString> path = droppedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // The questions and boxes of opening wait until the drag has ended.
  std::string image = QFile::encodeName(*path).toStdString();
  QTimer::singleShot(0, this, [this, image] { openAnotherImage(editor_, image); });
}

}  // namespace tolvane
