#include "platform/qt/canvas_marks.h"

#include <algorithm>

#include "platform/qt/compare_marks.h"

namespace tolvane {

namespace {

const QColor BorderColour(120, 120, 120);
const QColor OpenExitColour(64, 224, 96);
const QColor ClosedExitColour(224, 64, 64);
const QColor CurrentColour(255, 220, 0);
const QColor ChangedColour(255, 140, 0);
const QColor GridColour(40, 40, 40);

// A frame of `thickness` pixels inside a rectangle, as four filled strips: a filled rectangle is a span fill,
// where a drawn outline goes through the stroker, many times slower over a view of rooms.
void frame(QPainter& painter, const QRect& place, const QColor& colour, int thickness = 1) {
  painter.fillRect(QRect(place.left(), place.top(), place.width(), thickness), colour);
  painter.fillRect(QRect(place.left(), place.bottom() - thickness + 1, place.width(), thickness), colour);
  painter.fillRect(QRect(place.left(), place.top() + thickness, thickness, place.height() - 2 * thickness), colour);
  painter.fillRect(QRect(place.right() - thickness + 1, place.top() + thickness, thickness, place.height() - 2 * thickness),
                   colour);
}

// The bar on a side of the room (exit bits: 0 right, 1 left, 2 bottom, 3 top), inside its outer cells: a
// quarter of the side long, centred.
QRect exitBar(const QRect& place, int bit, int thickness) {
  int across = std::max(4, place.width() / 4), down = std::max(4, place.height() / 4);
  int middleX = place.left() + (place.width() - across) / 2, middleY = place.top() + (place.height() - down) / 2;
  switch (bit) {
    case 0: return QRect(place.right() - thickness + 1, middleY, thickness, down);
    case 1: return QRect(place.left(), middleY, thickness, down);
    case 2: return QRect(middleX, place.bottom() - thickness + 1, across, thickness);
    default: return QRect(middleX, place.top(), across, thickness);
  }
}

void paintDetails(QPainter& painter, const QRect& place, const CanvasRoomMarks& marks, bool editExits) {
  frame(painter, place, BorderColour);
  int thickness = std::max(2, place.height() / 44);
  for (int bit = 0; bit < 4; ++bit) {
    if (marks.exits[size_t(bit)]) painter.fillRect(exitBar(place, bit, thickness), OpenExitColour);
    else if (editExits) painter.fillRect(exitBar(place, bit, thickness), ClosedExitColour);
  }
  if (marks.current) frame(painter, place.adjusted(1, 1, -1, -1), CurrentColour, 2);
  // The number in the top-left cell, on black that keeps it readable over any picture. Every mark is opaque:
  // a blended fill costs many times a plain one.
  QRect text = painter.fontMetrics().boundingRect(QString::fromStdString(marks.number)).adjusted(-2, 0, 2, 0);
  text.moveTopLeft(place.topLeft() + QPoint(thickness + 1, thickness + 1));
  painter.fillRect(text, Qt::black);
  painter.setPen(marks.current ? CurrentColour : Qt::white);
  painter.drawText(text, Qt::AlignCenter, QString::fromStdString(marks.number));
}

}  // namespace

void paintCanvasRoomMarks(QPainter& painter, const QRect& place, const CanvasRoomMarks& marks, bool detailed,
                          bool editExits) {
  if (detailed) paintDetails(painter, place, marks, editExits);
  else if (marks.current) frame(painter, place, CurrentColour);
  if (marks.changed) {
    // A changed room: an orange square in its top-right corner.
    int side = std::clamp(place.height() / 10, 3, 10);
    painter.fillRect(QRect(place.right() - side - 2, place.top() + 3, side, side), ChangedColour);
  }
  if (marks.differs) frameDifference(painter, place.adjusted(2, 2, -2, -2));
  if (marks.found) {
    // Yellow around black, as Room Selection frames the rooms the Find window lists.
    frame(painter, place.adjusted(4, 4, -4, -4), Qt::yellow);
    frame(painter, place.adjusted(5, 5, -5, -5), Qt::black);
  }
}

void paintCanvasGrid(QPainter& painter, const QRect& exposed, QPoint offset, int eighths) {
  int cell = 16 * eighths / 8;
  int firstX = (exposed.left() + offset.x()) / cell * cell - offset.x();
  for (int x = firstX; x <= exposed.right(); x += cell) painter.fillRect(QRect(x, exposed.top(), 1, exposed.height()), GridColour);
  int firstY = (exposed.top() + offset.y()) / cell * cell - offset.y();
  for (int y = firstY; y <= exposed.bottom(); y += cell) painter.fillRect(QRect(exposed.left(), y, exposed.width(), 1), GridColour);
}

void paintCanvasSelection(QPainter& painter, const QRect& place, bool floating) {
  frame(painter, place.adjusted(-1, -1, 1, 1), floating ? QColor(Qt::yellow) : QColor(Qt::white));
  frame(painter, place, Qt::black);
}

}  // namespace tolvane
