#pragma once
// The marks the level canvas draws over a room's picture, never into it, all within the room's outer cells so
// that its picture stays readable.
#include <QPainter>

#include "windows/level_canvas.h"

namespace tolvane {

// `place` is the room's rectangle in screen pixels. Always: the compare view's and the Find window's frames.
// With `detailed` (from 1/2 up): the border, the number, the open exits and the current room's frame; with
// `editExits` the closed exits too, where a click opens them.
void paintCanvasRoomMarks(QPainter& painter, const QRect& place, const CanvasRoomMarks& marks, bool detailed,
                          bool editExits);

// The grid's cell lines over the exposed part of the view, at a zoom of `eighths` scrolled by `offset`.
void paintCanvasGrid(QPainter& painter, const QRect& exposed, QPoint offset, int eighths);
// The frame of the selected cells (white around black) or of a paste under way (yellow around black).
void paintCanvasSelection(QPainter& painter, const QRect& place, bool floating);

}  // namespace tolvane
