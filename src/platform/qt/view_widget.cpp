#include "platform/qt/view_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <optional>

#include "shell/main_window.h"
#include "windows/map_data_window.h"
#include "windows/selection_windows.h"
#include "windows/tool_windows.h"

namespace {

struct Picture {
  const uint16_t* pixels;
  int width;
  int height;
};

Picture pictureOf(const Views& views, WindowId window) {
  switch (window) {
    case WindowId::MapData: return {views.roomView.data(), RoomViewWidth, RoomViewHeight};
    case WindowId::TileSelection: return {views.tileSheet.data(), SheetSide, SheetSide};
    case WindowId::ObjectSelection: return {views.objectSheet1.data(), SheetSide, SheetSide};
    case WindowId::ObjectSelection2: return {views.objectSheet2.data(), SheetSide, SheetSide};
    default: return {views.roomMap.data(), RoomMapSide, RoomMapSide};
  }
}

}  // namespace

ViewWidget::ViewWidget(Editor& editor, WindowId window, QSize clientSize, QWidget* parent)
    : QWidget(parent), editor_(editor), window_(window) {
  setObjectName("client");
  setFixedSize(clientSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Map Data paints on pointer moves while painting is on, with or without a button held.
  setMouseTracking(window == WindowId::MapData);
}

void ViewWidget::showComposed() {
  // The paint now running shows the new pictures anyway; a hidden view is composed again when it is shown.
  if (painting_ || !isVisible()) return;
  composed_ = true;
  update();
}

void ViewWidget::paintEvent(QPaintEvent*) {
  painting_ = true;
  // A paint the window system asks for redraws all five views, as a click does; one that showComposed asked
  // for only shows what was just composed.
  if (!std::exchange(composed_, false)) toolWindowPaintRequested(editor_);
  painting_ = false;
  Picture picture = pictureOf(editor_.views, window_);
  // RGB555 with blue in the low bits is Qt's own 16-bit format: the buffer is wrapped, not converted.
  QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height, picture.width * 2,
               QImage::Format_RGB555);
  QPainter painter(this);
  // Nearest-neighbour when the screen scales: the painter's smooth transform stays off.
  painter.drawImage(QRect(0, 0, picture.width, picture.height), image);
}

namespace {

// The client pixel under the pointer, or nothing outside the client area (Qt keeps sending the events of a
// held button to the widget that took the press).
std::optional<QPoint> clientPixel(const QWidget& widget, const QMouseEvent& event) {
  QPoint at(qFloor(event.position().x()), qFloor(event.position().y()));
  if (!widget.rect().contains(at)) return std::nullopt;
  return at;
}

}  // namespace

void ViewWidget::mousePressEvent(QMouseEvent* event) {
  parentWidget()->raise();
  auto at = clientPixel(*this, *event);
  if (!at) return;
  uint16_t x = uint16_t(at->x()), y = uint16_t(at->y());
  bool left = event->button() == Qt::LeftButton;
  bool right = event->button() == Qt::RightButton;
  switch (window_) {
    case WindowId::MapData:
      if (left) mapDataLeftButtonDown(editor_, x, y);
      if (right) mapDataRightButtonDown(editor_, x, y);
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
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (window_ != WindowId::MapData) return;
  if (auto at = clientPixel(*this, *event)) mapDataMouseMoved(editor_, uint16_t(at->x()), uint16_t(at->y()));
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The release reaches the widget that took the press wherever the pointer is, so a drag always ends here.
  if (event->button() == Qt::LeftButton) leftButtonReleased(editor_);
}
