#include "platform/qt/qt_platform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMetaObject>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/desk.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/editor_window.h"
#include "platform/qt/icon_style.h"
#include "platform/qt/play_test_dialog.h"
#include "platform/qt/level_canvas_window.h"
#include "platform/qt/room_list_window.h"
#include "platform/qt/tool_window.h"
#include "shell/editing/cell_clipboard.h"
#include "shell/commands.h"
#include "shell/level/image_compare.h"
#include "shell/level/room_lists.h"

namespace tolvane {

namespace {

// The zoom is one of the editor's own preferences, kept by Qt beside the user's other settings (the settings
// file beside the image has a fixed layout without a place for it).
constexpr const char* ZoomKey = "view/zoom";
constexpr const char* RecentImagesKey = "files/recentImages";

int storedZoom() { return std::clamp(QSettings().value(ZoomKey, 1).toInt(), MinZoom, MaxZoom); }

QPoint unpack(uint32_t packedPosition) { return QPoint(int(packedPosition & 0xFFFF), int(packedPosition >> 16)); }

WindowId dialogWindow(DialogId dialog) {
  switch (dialog) {
    case DialogId::OpenFile: return WindowId::OpenFileDialog;
    case DialogId::RoomProperties: return WindowId::RoomPropertiesDialog;
    default: return WindowId::CreateRoomDialog;
  }
}

}  // namespace

QtPlatform::QtPlatform(Editor& editor) : editor_(editor) {
  // The program ends when the main window closes and the loop has given back its exit code, not before.
  QApplication::setQuitOnLastWindowClosed(false);
  // Before the first window: its menu bar takes an icon from the style (see icon_style.h).
  if (!qobject_cast<IconStyle*>(QApplication::style())) QApplication::setStyle(new IconStyle);
}

QtPlatform::~QtPlatform() = default;

ToolWindow* QtPlatform::toolWindow(WindowId window) const {
  auto found = tools_.find(window);
  return found == tools_.end() ? nullptr : found->second;
}

QWidget* QtPlatform::widgetOf(WindowId window) const {
  if (window == WindowId::None) return nullptr;
  if (window == WindowId::Main) return main_.get();
  if (ToolWindow* tool = toolWindow(window)) return tool;
  auto dialog = dialogs_.find(window);
  if (dialog != dialogs_.end()) return dialog->second.data();
  // A box for a window not made yet, or already gone, belongs to the main window when there is one.
  return main_.get();
}

QPoint QtPlatform::clientOrigin(WindowId window) const {
  if (ToolWindow* tool = toolWindow(window)) return tool->view()->mapToGlobal(QPoint(0, 0));
  if (window == WindowId::Main && main_) return main_->clientArea()->mapToGlobal(QPoint(0, 0));
  if (QWidget* widget = widgetOf(window)) return widget->mapToGlobal(QPoint(0, 0));
  return QPoint(0, 0);
}

void QtPlatform::giveKeysToMainWindow() {
  if (!main_ || QApplication::activeModalWidget()) return;
  // A box asked from the level canvas gives the keyboard back to the canvas.
  if (canvas_ && canvas_->isActiveWindow()) return canvas_->setFocus();
  main_->activateWindow();
  main_->setFocus();
}

void QtPlatform::showMessage(WindowId owner, const std::string& text, const std::string& caption, Icon icon) {
  showMessageBox(widgetOf(owner), text, caption, icon);
  giveKeysToMainWindow();
}

Answer QtPlatform::askYesNo(WindowId owner, const std::string& text, const std::string& caption) {
  Answer answer = askQuestion(widgetOf(owner), text, caption);
  giveKeysToMainWindow();
  return answer;
}

std::optional<std::string> QtPlatform::askFilePath(WindowId owner, FileChoice choice, const std::string& caption,
                                                   const std::string& suggested) {
  QString title = QString::fromStdString(caption);
  QString start = QFile::decodeName(QByteArray::fromStdString(suggested));
  QString path = choice == FileChoice::Open
                     ? QFileDialog::getOpenFileName(widgetOf(owner), title, QFileInfo(start).absolutePath())
                     : QFileDialog::getSaveFileName(widgetOf(owner), title, start);
  giveKeysToMainWindow();
  if (path.isEmpty()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

Answer QtPlatform::askYesNoCancel(WindowId owner, const std::string& text, const std::string& caption) {
  Answer answer = askQuestionWithCancel(widgetOf(owner), text, caption);
  giveKeysToMainWindow();
  return answer;
}

std::optional<size_t> QtPlatform::askChoice(WindowId owner, const std::string& text, const std::string& caption,
                                            const std::vector<std::string>& buttons) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Cancel, widgetOf(owner));
  std::vector<QAbstractButton*> made;
  for (const std::string& label : buttons)
    made.push_back(box.addButton(QString::fromStdString(label), QMessageBox::AcceptRole));
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  giveKeysToMainWindow();
  auto pressed = std::find(made.begin(), made.end(), box.clickedButton());
  if (pressed == made.end()) return std::nullopt;
  return size_t(pressed - made.begin());
}

std::optional<ReplaceFields> QtPlatform::askReplaceCodes(WindowId owner, const ReplaceFields& suggested) {
  std::optional<ReplaceFields> given = askReplaceFields(widgetOf(owner), suggested);
  giveKeysToMainWindow();
  return given;
}

void QtPlatform::setWindowTitle(WindowId window, const std::string& title) {
  QString text = QString::fromStdString(title);
  if (ToolWindow* tool = toolWindow(window))
    tool->setTitle(text);
  else if (QWidget* widget = widgetOf(window))
    widget->setWindowTitle(text);
}

void QtPlatform::setMenuCheck(CommandId commandId, bool checked) {
  if (main_) main_->setMenuCheck(commandId, checked);
}

void QtPlatform::showToolWindow(WindowId window, bool visible) {
  if (ToolWindow* tool = toolWindow(window)) tool->setVisible(visible);
  if (main_) main_->desk()->fit();
}

// Before the main window is made (when the tool windows are laid out) the factor is the one it will take.
int QtPlatform::zoom() { return main_ ? zoom_ : storedZoom(); }

void QtPlatform::createMainWindow(uint32_t packedPosition, uint32_t packedClientSize) {
  zoom_ = storedZoom();
  main_ = std::make_unique<EditorWindow>(editor_);
  main_->setHooks(windowHooks_);
  main_->showAt(unpack(packedPosition), QSize(int(packedClientSize & 0xFFFF), int(packedClientSize >> 16)));
}

void QtPlatform::createToolWindow(WindowId window, uint32_t packedPosition) {
  const ToolWindowInfo* kind = toolWindowInfo(window);
  if (!kind || !main_ || toolWindow(window)) return;
  // The client area has its size once the main window's layout has run.
  main_->layout()->activate();
  auto* tool = new ToolWindow(editor_, *kind, main_->clientArea());
  tool->setZoom(zoom_);
  // A place in the area shown is kept (scaled by the zoom, the desk grown to hold it); one outside it is
  // brought inside, where it can be reached.
  QPoint stored = unpack(packedPosition);
  if (main_->desk()->viewport()->rect().contains(stored)) {
    main_->desk()->fit(QRect(stored * zoom_, tool->size()));
    tool->move(stored * zoom_);
  } else {
    tool->place(stored);
  }
  tools_[window] = tool;
}

int QtPlatform::runMessageLoop() { return QApplication::exec(); }

void QtPlatform::postClose() {
  // Like a posted close request: handled by the loop once the command that asked for it has ended.
  if (main_) QMetaObject::invokeMethod(main_.get(), "close", Qt::QueuedConnection);
}

void QtPlatform::repaintViews(const ViewChanges& changes) {
  auto whole = [](bool changed) { return changed ? QRect(0, 0, SheetSide, SheetSide) : QRect(); };
  auto changed = [&](WindowId window) {
    const PictureArea& room = changes.roomView;
    switch (window) {
      case WindowId::MapData: return QRect(room.x, room.y, room.width, room.height);
      case WindowId::TileSelection: return whole(changes.tileSheet);
      case WindowId::ObjectSelection: return whole(changes.objectSheet1);
      case WindowId::ObjectSelection2: return whole(changes.objectSheet2);
      default: return whole(changes.roomMap);
    }
  };
  // View > Neighbours puts the strips of the rooms around Map Data, one cell wide, and takes them away.
  if (ToolWindow* mapData = toolWindow(WindowId::MapData)) {
    int margin = editor_.tools.neighbours ? 16 : 0;
    if (mapData->view()->margin() != margin) {
      mapData->view()->setMargin(margin);
      mapData->setZoom(zoom_);
      main_->desk()->fit();
    }
  }
  for (auto& [window, tool] : tools_) tool->view()->showComposed(changed(window));
  if (canvas_ && canvas_->isVisible()) canvas_->follow(changes.tileSheet || changes.objectSheet1 || changes.objectSheet2);
}

void QtPlatform::repaintRoomView(const PictureArea& area) {
  // The canvas was told the cells themselves (levelCellsChanged): it does not compare its rooms again.
  if (ToolWindow* mapData = toolWindow(WindowId::MapData))
    mapData->view()->showComposed(QRect(area.x, area.y, area.width, area.height));
}

void QtPlatform::unsavedRoomsChanged() {
  if (canvas_ && canvas_->isVisible()) canvas_->followMarks();
  // Room Selection marks the rooms left holding unsaved cells: drawn again only when they change.
  std::bitset<256> marked;
  for (int room = 0; room < 256; ++room) marked[size_t(room)] = editor_.levelCells.unsaved[size_t(room)].has_value();
  if (marked == unsavedMarks_) return;
  unsavedMarks_ = marked;
  if (ToolWindow* rooms = toolWindow(WindowId::RoomSelection)) rooms->view()->update();
}

void QtPlatform::levelCellsChanged(uint8_t room, const CellRect& cells) {
  if (canvas_ && canvas_->isVisible()) canvas_->cellsChanged(room, cells);
}

void QtPlatform::showLevelRooms(const std::vector<uint8_t>& rooms) {
  if (canvas_ && canvas_->isVisible()) canvas_->showRooms(rooms);
}

void QtPlatform::showLevelCanvas() {
  if (!main_) return;
  if (!canvas_) canvas_ = new LevelCanvasWindow(editor_, main_.get());
  canvas_->open();
}

RoomListDialog* QtPlatform::roomList(RoomListWindow window) const {
  auto found = roomLists_.find(window);
  return found == roomLists_.end() ? nullptr : found->second;
}

void QtPlatform::showRoomList(RoomListWindow window, const std::string& summary,
                              const std::vector<RoomListEntry>& entries, const FindFields& fields) {
  RoomListDialog*& dialog = roomLists_[window];
  bool finding = window == RoomListWindow::Find;
  if (!dialog) {
    RoomListLook look{finding ? "findWindow" : "checkLevelWindow", "rooms", finding ? 420 : 520, 300};
    look.chosen = [this, window](size_t row) { chooseListedRoom(editor_, window, row); };
    look.closed = [this, window] { roomListClosed(editor_, window); };
    if (finding) look.find = [this](const FindFields& asked) { findInLevels(editor_, asked); };
    dialog = new RoomListDialog(std::move(look), main_.get());
  }
  std::vector<std::string> lines;
  for (const RoomListEntry& entry : entries) lines.push_back(entry.text);
  dialog->showLines(finding ? "Find" : "Check Level", summary, lines, &fields);
}

void QtPlatform::runDialog(DialogId dialog, WindowId owner) {
  const DialogTemplate* dialogTemplate = tolvane::dialogTemplate(int(dialog));
  if (!dialogTemplate) return;
  TemplateDialog window(*dialogTemplate, widgetOf(owner), clientOrigin(owner));
  WindowId id = dialogWindow(dialog);
  dialogs_[id] = &window;
  prepareDialog(editor_, dialog, window);
  window.exec();
  dialogs_.erase(id);
  giveKeysToMainWindow();
}

void QtPlatform::setMenuItem(CommandId commandId, const std::string& text, bool enabled) {
  if (main_) main_->setMenuItem(commandId, QString::fromStdString(text), enabled);
}

void QtPlatform::showStatus(StatusPart part, const std::string& text) {
  if (main_) main_->showStatus(part, QString::fromStdString(text));
}

void QtPlatform::setZoom(int factor) {
  // Writing the preferences costs a file written and flushed: done only when the factor changes (at start-up
  // the behaviour sets the kept one again).
  if (factor != zoom()) QSettings().setValue(ZoomKey, factor);
  zoom_ = factor;
  if (!main_) return;
  // The desk zooms whole: each window's kept (unzoomed) place scales with its size, so windows laid out apart
  // stay apart, and the way back to Actual Size finds the exact places.
  QRect needed;
  for (auto& [window, tool] : tools_) {
    tool->setZoom(factor);
    needed |= QRect(unpack(editor_.state.windowPositions[toolWindowInfo(window)->slot]) * factor, tool->size());
  }
  main_->desk()->fit(needed);
  for (auto& [window, tool] : tools_)
    tool->move(unpack(editor_.state.windowPositions[toolWindowInfo(window)->slot]) * factor);
  main_->desk()->fit();
}

void QtPlatform::callLater(int milliseconds, std::function<void()> callback) {
  // Owned by the application, so a call still waiting when it ends is dropped with it.
  QTimer::singleShot(milliseconds, qApp, std::move(callback));
}

void QtPlatform::setClipboard(const ClipboardContent& content) {
  auto* data = new QMimeData;
  data->setData(CellsMimeType, QByteArray::fromStdString(content.cells));
  data->setText(QString::fromStdString(content.text));
  QApplication::clipboard()->setMimeData(data);
}

ClipboardContent QtPlatform::clipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return {};
  return ClipboardContent{data->data(CellsMimeType).toStdString(), data->text().toStdString()};
}

bool QtPlatform::viewPreference(const std::string& name) {
  return QSettings().value(QString::fromStdString(name), false).toBool();
}

void QtPlatform::setViewPreference(const std::string& name, bool on) {
  QSettings().setValue(QString::fromStdString(name), on);
}

FrameMetrics QtPlatform::frameMetrics() {
  if (main_) return toolFrameMetrics(main_->clientArea());
  QWidget probe;
  return toolFrameMetrics(&probe);
}

RoomListDialog* QtPlatform::comparisonWindow() const { return comparison_; }

void QtPlatform::showComparisonList(const std::optional<ComparisonList>& list) {
  if (!list) {
    if (comparison_) comparisonWindow()->hideList();
    return;
  }
  if (!comparison_) {
    RoomListLook look{"comparisonList", "changedRooms", 300, 240, true, true};
    look.chosen = [this](size_t row) { compareListChosen(editor_, row); };
    look.closed = [this] { turnCompareOff(editor_); };
    comparison_ = new RoomListDialog(std::move(look), main_.get());
    // Beside the main window's right edge, where it covers none of the tool windows of a first run.
    if (main_) comparison_->move(main_->frameGeometry().topRight() + QPoint(8, 0));
  }
  comparison_->showLines(QString::fromStdString(list->title), list->note, list->rooms);
}

std::vector<std::string> QtPlatform::recentImages() {
  std::vector<std::string> paths;
  for (const QString& path : QSettings().value(RecentImagesKey).toStringList())
    paths.push_back(QFile::encodeName(path).toStdString());
  return paths;
}

void QtPlatform::setRecentImages(const std::vector<std::string>& paths) {
  QStringList list;
  for (const std::string& path : paths) list << QFile::decodeName(QByteArray::fromStdString(path));
  // Opening the image that heads the list already (the editor's every start on the same image) writes nothing:
  // writing the settings file flushes it to the disk, which costs more than the rest of a start-up.
  QSettings settings;
  if (settings.value(RecentImagesKey).toStringList() != list) settings.setValue(RecentImagesKey, list);
}

PlayTestSettings QtPlatform::playTestSettings() { return storedPlayTestSettings(); }

void QtPlatform::setPlayTestSettings(const PlayTestSettings& settings) { storePlayTestSettings(settings); }

std::optional<PlayTestSettings> QtPlatform::askPlayTestSettings(
    WindowId owner, const PlayTestSettings& current, const std::function<std::string(const PlayTestSettings&)>& refusal) {
  std::optional<PlayTestSettings> kept = askPlayTestFields(widgetOf(owner), current, refusal);
  giveKeysToMainWindow();
  return kept;
}

}  // namespace tolvane
