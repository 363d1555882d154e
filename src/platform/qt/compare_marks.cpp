/*
 * Turns the comparison's marked cells or rooms into framed squares on a window's painter, the
 * window deciding which set of marks is read and how large a square is before zoom.
 */
#include "platform/qt/compare_marks.h"

#include "shell/level/image_compare.h"

namespace tolvane {

namespace {

QColor colourOf(uint16_t rgb555) {
  // Repeats the top bits at the bottom so the full range is reached: 31 becomes 255 and 16 becomes
  // 132.
  auto widen = [](int channel) { return channel << 3 | channel >> 2; };
  return QColor(widen(rgb555 >> 10 & 31), widen(rgb555 >> 5 & 31), widen(rgb555 & 31));
}

void frameSquare(QPainter& painter, int x, int y, int side) { frameDifference(painter, QRect(x, y, side, side)); }

}  // namespace

void frameDifference(QPainter& painter, const QRect& place) {
  painter.setPen(QPen(colourOf(DifferenceFrameOuter), 1));
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are cut
  // by one.
  painter.drawRect(place.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(colourOf(DifferenceFrameInner), 1));
  painter.drawRect(place.adjusted(1, 1, -2, -2));
}

uint32_t marksVersion(const Editor& editor, WindowId window) {
  bool marked = window == WindowId::MapData || window == WindowId::RoomSelection;
  return marked ? editor.compare.marksVersion : 0;
}

void paintCompareMarks(QPainter& painter, const Editor& editor, WindowId window, int zoom) {
  const CompareView& compare = editor.compare;
  if (!compare.on) return;
  if (window == WindowId::MapData) {
    int side = 16 * zoom;
    // Sixteen cells to a row: cell 35 lands in column 3, row 2.
    for (int cell = 0; cell < RoomViewCells; ++cell)
      if (compare.markedCells[cell]) frameSquare(painter, (cell & 15) * side, (cell >> 4) * side, side);
  } else if (window == WindowId::RoomSelection) {
    int side = 8 * zoom;
    for (int room = 0; room < 256; ++room)
      if (compare.markedRooms[room]) frameSquare(painter, (room & 15) * side, (room >> 4) * side, side);
  }
}

}  // namespace tolvane
