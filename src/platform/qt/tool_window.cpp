#include "platform/qt/tool_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <array>

#include "shell/main_window.h"
#include "windows/tool_windows.h"

namespace {

const std::array<ToolWindowKind, 5> kinds = {{
    {WindowId::MapData, "MapDataWndClass", "Map Data", QSize(256, 176)},
    {WindowId::TileSelection, "TileSelectWndClass", "Tile Selection", QSize(256, 256)},
    {WindowId::ObjectSelection, "ObjectSelectWndClass", "Object Selection", QSize(256, 256)},
    {WindowId::ObjectSelection2, "ObjectSelectWndClass2", "Object Selection 2", QSize(256, 256)},
    {WindowId::RoomSelection, "RoomSelectWndClass", "Room Selection", QSize(128, 128)},
}};

QStyleOptionTitleBar titleBarOption(const QWidget* widget) {
  QStyleOptionTitleBar option;
  option.initFrom(widget);
  option.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint;  // a caption, and no buttons on it
  option.subControls = QStyle::SC_TitleBarLabel;
  return option;
}

}  // namespace

const ToolWindowKind* toolWindowKind(WindowId window) {
  for (const ToolWindowKind& kind : kinds)
    if (kind.window == window) return &kind;
  return nullptr;
}

FrameMetrics toolFrameMetrics(const QWidget* styleSource) {
  const QStyle* style = styleSource->style();
  QStyleOptionTitleBar option = titleBarOption(styleSource);
  int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, styleSource);
  int caption = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, styleSource);
  return FrameMetrics{frame, frame, caption};
}

ToolWindow::ToolWindow(Editor& editor, const ToolWindowKind& kind, QWidget* clientArea)
    : QWidget(clientArea), editor_(editor), kind_(kind), metrics_(toolFrameMetrics(clientArea)) {
  setObjectName(kind.className);
  setWindowTitle(kind.title);
  setAttribute(Qt::WA_OpaquePaintEvent);
  view_ = new ViewWidget(editor, kind.window, kind.clientSize, this);
  view_->move(metrics_.dialogFrameWidth, metrics_.dialogFrameHeight + metrics_.captionHeight);
  // Outer size: the client plus the frame on every side and the caption once.
  setFixedSize(kind.clientSize.width() + 2 * metrics_.dialogFrameWidth,
               kind.clientSize.height() + 2 * metrics_.dialogFrameHeight + metrics_.captionHeight);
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

void ToolWindow::placeAtStart(QPoint frameOrigin) {
  if (parentWidget()->rect().contains(frameOrigin))
    move(frameOrigin);
  else
    place(frameOrigin);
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
