#include "platform/qt/tool_window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QtMath>
#include <algorithm>
#include <array>
#include <optional>

#include "platform/qt/compare_marks.h"
#include "shell/commands.h"
#include "shell/editing/level_edits.h"
#include "shell/level/room_lists.h"
#include "shell/level/neighbour_strips.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

struct Picture {
  const uint32_t* pixels;
  int width;
  int height;
};

Picture pictureOf(const DisplayViews& views, WindowId window) {
  switch (window) {
    case WindowId::MapData: return {views.roomView.data(), RoomViewWidth, RoomViewHeight};
    case WindowId::TileSelection: return {views.tileSheet.data(), SheetSide, SheetSide};
    case WindowId::ObjectSelection: return {views.objectSheet1.data(), SheetSide, SheetSide};
    case WindowId::ObjectSelection2: return {views.objectSheet2.data(), SheetSide, SheetSide};
    default: return {views.roomMap.data(), RoomMapSide, RoomMapSide};
  }
}

}  // namespace

QImage shownPicture(const DisplayViews& views, WindowId window) {
  Picture picture = pictureOf(views, window);
  // The display copy is in the screen's own format: the buffer is wrapped, and drawing it is a block copy.
  return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height, picture.width * 4,
                QImage::Format_RGB32);
}

ViewWidget::ViewWidget(Editor& editor, WindowId window, QSize clientSize, QWidget* parent)
    : QWidget(parent), editor_(editor), window_(window), pictureSize_(clientSize) {
  setObjectName("client");
  setFixedSize(clientSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Map Data paints on pointer moves while painting is on, with or without a button held; every view tells the
  // status bar what lies under the pointer.
  setMouseTracking(true);
}

void ViewWidget::showComposed(const QRect& changed) {
  if (viewOverlay(editor_, window_) != paintedOverlay_ || marksVersion(editor_, window_) != paintedMarks_)
    update();
  else if (!changed.isEmpty())
    update(QRect(changed.topLeft() * zoom_ + origin(), changed.size() * zoom_));
}

void ViewWidget::setZoom(int factor) {
  zoom_ = factor;
  setFixedSize((pictureSize_ + QSize(2 * margin_, 2 * margin_)) * factor);
  update();
}

void ViewWidget::setMargin(int pixels) {
  margin_ = pixels;
  setZoom(zoom_);
}

void ViewWidget::paintEvent(QPaintEvent* event) {
  // The behaviour keeps the pictures current; a paint only shows them.
  Picture picture = pictureOf(editor_.display, window_);
  QImage image = shownPicture(editor_.display, window_);
  QPainter painter(this);
  if (margin_ > 0) {
    paintNeighbours(painter);
    painter.translate(origin());
  }
  // Nearest-neighbour at every zoom and when the screen scales: the painter's smooth transform stays off.
  // Qt shares the drawing of more than 95 rows out among its pool of threads, and for a block copy waking them
  // costs more than it saves: in bands of 64 rows, each band is one copy on this thread (at zoom 1).
  constexpr int BandRows = 64;
  QRect exposed = event->rect().translated(-origin());
  for (int top = 0; top < picture.height; top += BandRows) {
    int rows = std::min(BandRows, picture.height - top);
    QRect band(0, top * zoom_, picture.width * zoom_, rows * zoom_);
    if (band.intersects(exposed)) painter.drawImage(band, image, QRect(0, top, picture.width, rows));
  }
  if (window_ == WindowId::RoomSelection) paintRoomMarks(painter);
  paintCompareMarks(painter, editor_, window_, zoom_);
  paintedMarks_ = marksVersion(editor_, window_);
  paintedOverlay_ = viewOverlay(editor_, window_);
  paintOverlay(painter, paintedOverlay_);
}

void ViewWidget::paintRoomMarks(QPainter& painter) {
  // The rooms the Find window lists are framed over the map: yellow around black shows on every square.
  std::array<bool, 256> marked = markedRooms(editor_);
  int side = 8 * zoom_;
  // A room left holding unsaved cells: a red corner, black-edged, in the square's top right (the current room
  // is shown inverted, and Map Data's title says whether it is changed).
  for (uint8_t room : unsavedRooms(editor_)) {
    if (room == editor_.state.currentRoom) continue;
    int right = (room % 16 + 1) * side, top = (room / 16) * side, corner = std::max(3, side / 2);
    QPolygon triangle({QPoint(right - corner, top), QPoint(right, top), QPoint(right, top + corner)});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(230, 40, 40));
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
  }
  for (int room = 0; room < 256; ++room) {
    if (!marked[room]) continue;
    QRect square((room % 16) * side, (room / 16) * side, side, side);
    painter.setPen(QPen(Qt::yellow, 1));
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(square.adjusted(1, 1, -2, -2));
  }
}

std::optional<QPoint> ViewWidget::picturePixel(const QMouseEvent& event) const {
  // Qt keeps sending the events of a held button to the widget that took the press, wherever the pointer is.
  QPoint at = QPoint(qFloor(event.position().x()), qFloor(event.position().y())) - origin();
  if (!QRect(QPoint(0, 0), pictureSize_ * zoom_).contains(at)) return std::nullopt;
  // Divided down: every screen pixel of a zoomed block is its picture pixel (QPoint's division rounds, which
  // would give the right half of a block to the next pixel).
  return QPoint(at.x() / zoom_, at.y() / zoom_);
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
  parentWidget()->raise();
  auto at = picturePixel(*event);
  if (!at && event->button() == Qt::LeftButton) {
    if (auto side = neighbourSide(event->position().toPoint())) neighbourClicked(editor_, *side);
    return;
  }
  if (!at) return;
  uint16_t x = uint16_t(at->x()), y = uint16_t(at->y());
  bool left = event->button() == Qt::LeftButton;
  bool right = event->button() == Qt::RightButton;
  switch (window_) {
    case WindowId::MapData:
      if (left) mapDataLeftButtonDown(editor_, x, y);
      if (right) mapDataRightButtonDown(editor_, x, y);
      if (event->button() == Qt::MiddleButton) mapDataMiddleButtonDown(editor_, x, y);
      break;
    case WindowId::TileSelection:
      if (left) tileSelectionLeftClick(editor_, x, y);
      break;
    case WindowId::ObjectSelection:
    case WindowId::ObjectSelection2: {
      ObjectSet set = window_ == WindowId::ObjectSelection ? ObjectSet::Set1 : ObjectSet::Set2;
      if (left) objectSelectionLeftClick(editor_, set, x, y);
      if (right) objectSelectionRightClick(editor_, set, x, y);
      break;
    }
    case WindowId::RoomSelection:
      if (left) roomSelectionLeftClick(editor_, x, y);
      if (right) roomSelectionRightClick(editor_);
      break;
    default: break;
  }
  showPointerStatus(editor_, window_, x, y);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
  auto at = picturePixel(*event);
  if (at) toolPointerMoved(editor_, window_, uint16_t(at->x()), uint16_t(at->y()));
}

void ViewWidget::leaveEvent(QEvent*) { toolPointerLeft(editor_, window_); }

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The release reaches the widget that took the press wherever the pointer is, so a drag always ends here.
  if (event->button() == Qt::LeftButton) leftButtonReleased(editor_);
}

namespace {


QStyleOptionTitleBar titleBarOption(const QWidget* widget) {
  QStyleOptionTitleBar option;
  option.initFrom(widget);
  option.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint;  // a caption, and no buttons on it
  option.subControls = QStyle::SC_TitleBarLabel;
  return option;
}

}  // namespace

FrameMetrics toolFrameMetrics(const QWidget* styleSource) {
  const QStyle* style = styleSource->style();
  QStyleOptionTitleBar option = titleBarOption(styleSource);
  int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, styleSource);
  int caption = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, styleSource);
  return FrameMetrics{frame, frame, caption};
}

ToolWindow::ToolWindow(Editor& editor, const ToolWindowInfo& kind, QWidget* clientArea)
    : QWidget(clientArea), editor_(editor), kind_(kind), metrics_(toolFrameMetrics(clientArea)) {
  setObjectName(kind.objectName);
  setWindowTitle(kind.title);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QSize clientSize(kind.clientWidth, kind.clientHeight);
  view_ = new ViewWidget(editor, kind.window, clientSize, this);
  view_->move(metrics_.dialogFrameWidth, metrics_.dialogFrameHeight + metrics_.captionHeight);
  // Outer size: the client plus the frame on every side and the caption once.
  setZoom(1);
}

void ToolWindow::setZoom(int factor) {
  view_->setZoom(factor);
  setFixedSize(view_->width() + 2 * metrics_.dialogFrameWidth,
               view_->height() + 2 * metrics_.dialogFrameHeight + metrics_.captionHeight);
}

void ToolWindow::setTitle(const QString& title) {
  setWindowTitle(title);
  update(captionRect());
}

QRect ToolWindow::captionRect() const {
  return QRect(metrics_.dialogFrameWidth, metrics_.dialogFrameHeight, width() - 2 * metrics_.dialogFrameWidth,
               metrics_.captionHeight);
}

void ToolWindow::place(QPoint frameOrigin) {
  QSize room = parentWidget()->size() - size();
  move(std::clamp(frameOrigin.x(), 0, std::max(0, room.width())),
       std::clamp(frameOrigin.y(), 0, std::max(0, room.height())));
}

void ToolWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = metrics_.dialogFrameWidth;
  frame.state |= QStyle::State_Active;
  style()->drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter, this);
  QStyleOptionTitleBar caption = titleBarOption(this);
  caption.rect = captionRect();
  caption.text = windowTitle();
  caption.state |= QStyle::State_Active;
  caption.titleBarState = Qt::WindowActive;
  style()->drawComplexControl(QStyle::CC_TitleBar, &caption, &painter, this);
}

void ToolWindow::mousePressEvent(QMouseEvent* event) {
  raise();
  if (event->button() != Qt::LeftButton || !captionRect().contains(event->position().toPoint())) return;
  dragging_ = true;
  grabOffset_ = event->position().toPoint();
}

void ToolWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  place(parentWidget()->mapFromGlobal(event->globalPosition().toPoint()) - grabOffset_);
}

void ToolWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  leftButtonReleased(editor_);
}

void ToolWindow::moveEvent(QMoveEvent*) {
  // The behaviour records the client origin; it takes the frame back off with the same metrics.
  QPoint client = pos() + view_->pos();
  toolWindowMoved(editor_, kind_.window, uint16_t(client.x()), uint16_t(client.y()));
}

}  // namespace tolvane
