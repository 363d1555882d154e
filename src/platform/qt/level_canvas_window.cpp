#include "platform/qt/level_canvas_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/editor_keys.h"
#include "shell/commands.h"
#include "shell/editing/canvas_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/level/room_lists.h"
#include "platform/qt/canvas_marks.h"
#include "windows/level_canvas_input.h"

namespace tolvane {

namespace {

// The view opens three rooms wide and three high at 100 % (at least two rooms wide), as far as the screen allows.
constexpr QSize OpeningRooms(3, 3);

}  // namespace

LevelCanvasWindow::LevelCanvasWindow(Editor& editor, QWidget* mainWindow)
    : QAbstractScrollArea(mainWindow), editor_(editor) {
  setWindowFlag(Qt::Window);
  setObjectName("LevelCanvas");
  setWindowTitle("Level Canvas");
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  horizontalScrollBar()->setSingleStep(16);
  verticalScrollBar()->setSingleStep(16);
  bindKeys();
  QSize opening(OpeningRooms.width() * RoomViewWidth, OpeningRooms.height() * RoomViewHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    opening = opening.boundedTo(screen->availableGeometry().size() * 3 / 4).expandedTo(QSize(2 * RoomViewWidth, RoomViewHeight));
  resize(opening + QSize(frameWidth() * 2 + verticalScrollBar()->sizeHint().width(),
                         frameWidth() * 2 + horizontalScrollBar()->sizeHint().height()));
}

void LevelCanvasWindow::bindKeys() {
  // The editor's keys work here as in the main window; the zoom keys zoom the canvas.
  bindEditorKeys(this, [this](CommandId commandId) {
    switch (commandId) {
      case CommandId::ZoomIn: return setZoom(nextCanvasZoom(zoom(), 1));
      case CommandId::ZoomOut: return setZoom(nextCanvasZoom(zoom(), -1));
      case CommandId::ActualSize: return setZoom(CanvasActualSize);
      // The selection's commands act on the canvas's selection, which may span rooms.
      case CommandId::SelectAll: return canvasSelectAll(editor_);
      case CommandId::Copy: return canvasCopy(editor_);
      case CommandId::DeleteObjects: return canvasDeleteObjects(editor_);
      default: mainWindowCommand(editor_, commandId);
    }
  });
}

void LevelCanvasWindow::open() {
  show();
  if (!shownOnce_) {
    // Once shown, the view has its size: it opens at the current room.
    updateScrollBars();
    showRoom(editor_.state.currentRoom);
  }
  shownOnce_ = true;
  follow(false);
  raise();
  activateWindow();
  setFocus();
}

std::bitset<256> LevelCanvasWindow::shownRooms() const {
  std::bitset<256> rooms;
  QPoint from = levelPixel(QPoint(0, 0)), to = levelPixel(viewport()->rect().bottomRight());
  for (int row = std::max(0, from.y() / RoomViewHeight); row <= std::min(15, to.y() / RoomViewHeight); ++row)
    for (int column = std::max(0, from.x() / RoomViewWidth); column <= std::min(15, to.x() / RoomViewWidth); ++column)
      rooms.set(size_t(row * 16 + column));
  return rooms;
}

void LevelCanvasWindow::composeShown() {
  viewport()->update(viewportRect(updateLevelCanvas(editor_, canvas_, false, shownRooms())));
  askForTheRest();
}

void LevelCanvasWindow::askForTheRest() {
  // The rooms out of sight are drawn once the event loop is idle, so that the first paint does not wait for them.
  if (canvas_.stale.any() && !restAsked_) {
    restAsked_ = true;
    QTimer::singleShot(0, this, [this] {
      restAsked_ = false;
      viewport()->update(viewportRect(updateLevelCanvas(editor_, canvas_, false)));
    });
  }
}

LevelCanvasWindow::MarksDrawn LevelCanvasWindow::marksNow() const {
  MarksDrawn marks;
  marks.room = editor_.state.currentRoom;
  marks.compareVersion = editor_.compare.on ? editor_.compare.marksVersion : 0;
  marks.found = markedRooms(editor_);
  marks.exits = editor_.tables.exits;
  marks.editExits = editor_.tools.editExits;
  for (int room = 0; room < 256; ++room) marks.unsaved[size_t(room)] = roomHasUnsavedCells(editor_, uint8_t(room));
  marks.selection = editor_.canvas.selection;
  marks.floating = editor_.tools.floating ? editor_.canvas.pointer : std::nullopt;
  marks.floatingCells = floatingCells();
  marks.floatingSerial = editor_.tools.floatingSerial;
  marks.grid = editor_.tools.grid;
  return marks;
}

void LevelCanvasWindow::follow(bool sheetsRebuilt) {
  PictureArea changed = updateLevelCanvas(editor_, canvas_, sheetsRebuilt, shownRooms());
  bool roomMoved = editor_.state.currentRoom != marksDrawn_.room;
  viewport()->update(viewportRect(changed));
  followMarks();
  if (roomMoved && shownOnce_) showRoom(editor_.state.currentRoom);
  askForTheRest();
}

namespace {

// The level pixels of a rectangle of level cells, a pixel larger on every side for the frame drawn around it.
PictureArea framedArea(const CellRect& cells) {
  return {cells.column * 16 - 2, cells.row * 16 - 2, cells.width * 16 + 4, cells.height * 16 + 4};
}

}  // namespace

std::optional<CellRect> LevelCanvasWindow::floatingCells() const {
  if (!editor_.tools.floating || !editor_.canvas.pointer) return std::nullopt;
  const LevelCell& at = *editor_.canvas.pointer;
  return CellRect{at.x, at.y, editor_.tools.floating->width, editor_.tools.floating->height};
}

void LevelCanvasWindow::followMarks() {
  MarksDrawn marks = marksNow();
  if (marks == marksDrawn_) return;
  MarksDrawn moved = marksDrawn_;
  moved.selection = marks.selection;
  moved.floating = marks.floating;
  moved.floatingSerial = marks.floatingSerial;
  if (moved == marks) {
    // Only the selection or the paste moved: the places they left and the places they reach are shown.
    for (const MarksDrawn* drawn : {&marksDrawn_, &marks}) {
      if (drawn->selection) viewport()->update(viewportRect(framedArea(*drawn->selection)));
      if (drawn->floatingCells) viewport()->update(viewportRect(framedArea(*drawn->floatingCells)));
    }
  } else {
    viewport()->update();
  }
  marksDrawn_ = marks;
}

QPoint LevelCanvasWindow::scrollOffset() const {
  // A picture smaller than the view is shown in its middle.
  QSize spare = viewport()->size() - QSize(zoomedCanvasWidth(zoom()), zoomedCanvasHeight(zoom()));
  return QPoint(horizontalScrollBar()->value() - std::max(0, spare.width() / 2),
                verticalScrollBar()->value() - std::max(0, spare.height() / 2));
}

QPoint LevelCanvasWindow::levelPixel(QPoint viewportPoint) const {
  QPoint zoomed = viewportPoint + scrollOffset();
  return QPoint(zoomed.x() * 8 / zoom(), zoomed.y() * 8 / zoom());
}

QRect LevelCanvasWindow::viewportRect(const PictureArea& area) const {
  // The screen pixels that show any part of the area, rounded outwards.
  int z = zoom();
  QPoint from(area.x * z / 8, area.y * z / 8);
  QPoint to(((area.x + area.width) * z + 7) / 8, ((area.y + area.height) * z + 7) / 8);
  return QRect(from - scrollOffset(), to - scrollOffset());
}

void LevelCanvasWindow::updateScrollBars() {
  QSize shown = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, zoomedCanvasWidth(zoom()) - shown.width()));
  verticalScrollBar()->setRange(0, std::max(0, zoomedCanvasHeight(zoom()) - shown.height()));
  horizontalScrollBar()->setPageStep(shown.width());
  verticalScrollBar()->setPageStep(shown.height());
}

void LevelCanvasWindow::setZoom(int eighths, std::optional<QPoint> anchor) {
  QPoint at = anchor.value_or(viewport()->rect().center());
  QPoint level = levelPixel(at);
  level = QPoint(std::clamp(level.x(), 0, CanvasWidth - 1), std::clamp(level.y(), 0, CanvasHeight - 1));
  canvas_.zoom = eighths;
  updateScrollBars();
  QPoint centring = scrollOffset() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  horizontalScrollBar()->setValue(level.x() * eighths / 8 - at.x() - centring.x());
  verticalScrollBar()->setValue(level.y() * eighths / 8 - at.y() - centring.y());
  composeShown();
  viewport()->update();
}

void LevelCanvasWindow::showRoom(uint8_t room) {
  QRect shown = viewportRect({(room & 15) * RoomViewWidth, (room >> 4) * RoomViewHeight, RoomViewWidth, RoomViewHeight});
  QRect view = viewport()->rect();
  auto scrollBy = [](QScrollBar* bar, int from, int to, int viewFrom, int viewTo) {
    // Centred when the room lies outside the view, left as it is when it shows whole.
    if (from >= viewFrom && to <= viewTo) return;
    bar->setValue(bar->value() + (from + to) / 2 - (viewFrom + viewTo) / 2);
  };
  scrollBy(horizontalScrollBar(), shown.left(), shown.right(), view.left(), view.right());
  scrollBy(verticalScrollBar(), shown.top(), shown.bottom(), view.top(), view.bottom());
}

void LevelCanvasWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
  viewport()->update();  // a picture smaller than the view moves to its new middle
}

void LevelCanvasWindow::scrollContentsBy(int dx, int dy) {
  composeShown();
  viewport()->scroll(dx, dy);
}

void LevelCanvasWindow::paintEvent(QPaintEvent* event) {
  // The picture stays as the behaviour composed it; a paint samples the exposed part at the zoom.
  QPainter painter(viewport());
  QRect exposed = event->rect();
  QRect picture = QRect(QPoint(0, 0), QSize(zoomedCanvasWidth(zoom()), zoomedCanvasHeight(zoom())))
                      .translated(-scrollOffset());
  QRect drawn = exposed & picture;
  if (!drawn.isEmpty()) {
    if (scratch_.width() < drawn.width() || scratch_.height() < drawn.height())
      scratch_ = QImage(viewport()->size().expandedTo(drawn.size()), QImage::Format_RGB32);
    QPoint zoomed = drawn.topLeft() + scrollOffset();
    sampleLevelCanvas(canvas_, zoom(), zoomed.x(), zoomed.y(), drawn.width(), drawn.height(),
                      reinterpret_cast<uint32_t*>(scratch_.bits()), int(scratch_.bytesPerLine() / 4));
    // Wrapped at the exposed size, the sampled part is drawn as one block copy.
    QImage part(scratch_.bits(), drawn.width(), drawn.height(), scratch_.bytesPerLine(), QImage::Format_RGB32);
    painter.drawImage(drawn.topLeft(), part);
  }
  for (const QRect& outside : QRegion(exposed).subtracted(picture)) painter.fillRect(outside, palette().dark());
  paintRoomMarks(painter, exposed);
}

void LevelCanvasWindow::paintRoomMarks(QPainter& painter, const QRect& exposed) {
  int z = zoom();
  int roomWidth = RoomViewWidth * z / 8, roomHeight = RoomViewHeight * z / 8;
  bool detailed = z >= CanvasRoomMarksFrom;
  QFont font = painter.font();
  font.setPixelSize(std::clamp(roomHeight / 8, 9, 14));
  painter.setFont(font);
  for (int room = 0; room < 256; ++room) {
    QRect place(QPoint((room & 15) * roomWidth, (room >> 4) * roomHeight) - scrollOffset(), QSize(roomWidth, roomHeight));
    if (!place.intersects(exposed)) continue;
    CanvasRoomMarks marks = canvasRoomMarks(editor_, uint8_t(room));
    paintCanvasRoomMarks(painter, place, marks, detailed, editor_.tools.editExits);
  }
  if (detailed && editor_.tools.grid) paintCanvasGrid(painter, exposed, scrollOffset(), z);
  auto cellsRect = [&](const CellRect& cells) {
    return viewportRect({cells.column * 16, cells.row * 16, cells.width * 16, cells.height * 16});
  };
  if (editor_.canvas.selection) paintCanvasSelection(painter, cellsRect(*editor_.canvas.selection), false);
  if (std::optional<CellRect> floating = floatingCells()) paintCanvasSelection(painter, cellsRect(*floating), true);
}

void LevelCanvasWindow::wheelEvent(QWheelEvent* event) {
  // Ctrl with the wheel zooms about the pointer; the wheel alone scrolls.
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  int steps = event->angleDelta().y() / 120;
  if (steps != 0) setZoom(nextCanvasZoom(zoom(), steps > 0 ? 1 : -1), event->position().toPoint());
  event->accept();
}

void LevelCanvasWindow::mousePressEvent(QMouseEvent* event) {
  QPoint at = event->position().toPoint();
  if (event->button() == Qt::MiddleButton) {
    panFrom_ = at;
    panned_ = false;
    return;
  }
  if (event->button() == Qt::LeftButton) {
    QPoint level = levelPixel(at);
    canvasPressed(editor_, level.x(), level.y());
    followMarks();
  }
}

void LevelCanvasWindow::mouseMoveEvent(QMouseEvent* event) {
  QPoint at = event->position().toPoint();
  if (panFrom_) {
    // A middle-button drag moves the picture with the pointer.
    QPoint moved = at - *panFrom_;
    if (!panned_ && moved.manhattanLength() < QApplication::startDragDistance()) return;
    panned_ = true;
    panFrom_ = at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
    return;
  }
  QPoint level = levelPixel(at);
  canvasMoved(editor_, level.x(), level.y());
  followMarks();
}

void LevelCanvasWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && panFrom_) {
    // A middle click that did not drag picks what the cell holds.
    if (!panned_) {
      QPoint level = levelPixel(event->position().toPoint());
      canvasMiddleClicked(editor_, level.x(), level.y());
    }
    panFrom_.reset();
  }
  if (event->button() == Qt::LeftButton) leftButtonReleased(editor_);
  followMarks();
}

void LevelCanvasWindow::leaveEvent(QEvent*) {
  canvasPointerLeft(editor_);
  followMarks();
}

void LevelCanvasWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QPoint level = levelPixel(event->position().toPoint());
  canvasDoubleClicked(editor_, level.x(), level.y());
}

void LevelCanvasWindow::cellsChanged(uint8_t room, const CellRect& cells) {
  std::bitset<256> only;
  only.set(room);
  viewport()->update(viewportRect(updateLevelCanvas(editor_, canvas_, false, only)));
  (void)cells;  // the canvas finds the changed cells itself, by what each was drawn from
  followMarks();
}

void LevelCanvasWindow::showRooms(const std::vector<uint8_t>& rooms) {
  if (!rooms.empty()) showRoom(rooms.front());
}

void LevelCanvasWindow::keyPressEvent(QKeyEvent* event) {
  // Arrows move to the next room, as in the main window, rather than scrolling.
  auto direction = arrowDirection(event->key());
  if (direction && !(event->modifiers() & Qt::AltModifier)) return navigateRoom(editor_, *direction);
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace tolvane
