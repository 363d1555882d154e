// The marks a view draws over and around its picture (part of tool_window.h): the grid, the floating block,
// the frames, and Map Data's strips of the neighbouring rooms.
#include <QPainter>

#include "platform/qt/tool_window.h"
#include "shell/level/neighbour_strips.h"

namespace tolvane {

namespace {

// White around black shows on light and dark pictures alike.
void drawFrame(QPainter& painter, const QRect& rect, Qt::PenStyle style) {
  painter.setPen(QPen(Qt::white, 1, style));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(Qt::black, 1, style));
  painter.drawRect(rect.adjusted(1, 1, -2, -2));
}

// A room cell as Map Data shows it, from the sheet of its top layer.
void drawCell(QPainter& painter, const Editor& editor, const QRect& target, const RoomCell& cell) {
  CellPicture source = cellPicture(editor, cell);
  painter.drawImage(target, shownPicture(editor.display, source.sheet),
                    QRect(source.code % 16 * 16, source.code / 16 * 16, 16, 16));
}

}  // namespace

void ViewWidget::paintOverlay(QPainter& painter, const ViewOverlay& overlay) {
  int side = 16 * zoom_;
  QSize shown = pictureSize_ * zoom_;
  auto cells = [side](const CellRect& rect) {
    return QRect(rect.column * side, rect.row * side, rect.width * side, rect.height * side);
  };
  if (overlay.grid) {
    painter.setPen(QColor(255, 255, 255, 96));
    for (int x = side; x < shown.width(); x += side) painter.drawLine(x, 0, x, shown.height() - 1);
    for (int y = side; y < shown.height(); y += side) painter.drawLine(0, y, shown.width() - 1, y);
  }
  if (overlay.floating && editor_.tools.floating && !overlay.floating->empty()) {
    const CellRect& place = *overlay.floating;
    for (int row = 0; row < place.height; ++row)
      for (int column = 0; column < place.width; ++column)
        drawCell(painter, editor_, QRect((place.column + column) * side, (place.row + row) * side, side, side),
                 editor_.tools.floating->at(column, row));
    drawFrame(painter, cells(place), Qt::SolidLine);
  }
  if (overlay.selection) drawFrame(painter, cells(*overlay.selection), Qt::DashLine);
  if (auto frame = overlay.frame) {
    // The tile kept while an object mode paints is framed with dashes.
    QRect framed((frame->cell % 16) * side, (frame->cell / 16) * side, frame->width * side, frame->height * side);
    drawFrame(painter, framed, frame->active ? Qt::SolidLine : Qt::DashLine);
  }
}

namespace {

// The strip of a side, in widget pixels of a view whose picture begins at `origin` and is `shown` large.
QRect stripRect(Direction side, QPoint origin, QSize shown) {
  switch (side) {
    case Direction::Up: return QRect(origin.x(), 0, shown.width(), origin.y());
    case Direction::Down: return QRect(origin.x(), origin.y() + shown.height(), shown.width(), origin.y());
    case Direction::Left: return QRect(0, origin.y(), origin.x(), shown.height());
    default: return QRect(origin.x() + shown.width(), origin.y(), origin.x(), shown.height());
  }
}

constexpr Direction Sides[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

}  // namespace

void ViewWidget::paintNeighbours(QPainter& painter) {
  QSize shown = pictureSize_ * zoom_;
  painter.fillRect(rect(), palette().dark());
  int side = 16 * zoom_;
  for (Direction direction : Sides) {
    const auto& strip = neighbourStrip(editor_, direction);
    if (!strip) continue;
    QRect place = stripRect(direction, origin(), shown);
    bool across = direction == Direction::Up || direction == Direction::Down;
    for (int i = 0; i < (across ? 16 : 11); ++i) {
      QPoint at = place.topLeft() + (across ? QPoint(i * side, 0) : QPoint(0, i * side));
      drawCell(painter, editor_, QRect(at, QSize(side, side)), (*strip)[size_t(i)]);
    }
    // Dimmed: they belong to other rooms and are not painted here.
    painter.fillRect(place, QColor(0, 0, 0, 128));
  }
}

std::optional<Direction> ViewWidget::neighbourSide(QPoint at) const {
  if (margin_ == 0) return std::nullopt;
  for (Direction direction : Sides)
    if (stripRect(direction, origin(), pictureSize_ * zoom_).contains(at)) return direction;
  return std::nullopt;
}

}  // namespace tolvane
