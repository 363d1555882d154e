#pragma once
// The client area of a tool window: shows one of the editor's composed pictures from its display copy as it is,
// and hands the mouse to the behaviour of its window.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <optional>

#include "shell/commands.h"
#include "shell/editor.h"
#include "windows/view_overlay.h"

namespace tolvane {

// A composed picture of the editor's (the view of a window, or a sheet) wrapped for drawing, without a copy.
QImage shownPicture(const DisplayViews& views, WindowId window);

class ViewWidget : public QWidget {
  Q_OBJECT
public:
  ViewWidget(Editor& editor, WindowId window, QSize clientSize, QWidget* parent);

  // The pictures were composed anew: shows the part of this one that changed (in picture pixels), or all of it
  // when its selection frame moved.
  void showComposed(const QRect& changed);
  // Shows the picture `factor` times as large, each picture pixel a block of factor x factor screen pixels.
  void setZoom(int factor);
  int zoom() const { return zoom_; }
  // Picture pixels around the picture on every side (Map Data's strips of the neighbouring rooms).
  void setMargin(int pixels);
  int margin() const { return margin_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // Room Selection: the frames of the rooms the Find window lists, drawn over the map.
  void paintRoomMarks(QPainter& painter);
  // The picture pixel under the pointer, or nothing outside the client area.
  std::optional<QPoint> picturePixel(const QMouseEvent& event) const;
  void paintOverlay(QPainter& painter, const ViewOverlay& overlay);
  void paintNeighbours(QPainter& painter);
  // Where the picture begins in the widget.
  QPoint origin() const { return QPoint(margin_, margin_) * zoom_; }
  // The neighbouring room whose strip lies under a widget point, if any.
  std::optional<Direction> neighbourSide(QPoint at) const;

  Editor& editor_;
  WindowId window_;
  QSize pictureSize_;
  int zoom_ = 1;
  int margin_ = 0;
  ViewOverlay paintedOverlay_;  // the marks the last paint drew
  uint32_t paintedMarks_ = 0;  // the version of the compare view's marks it drew
};

// A tool window inside the main window's client area: a frame, a caption with the title and no buttons, and
// the view as its client area. It is moved only by dragging its caption and stays inside the client area;
// every new place is recorded through the behaviour's move handler.
// The frame width and caption height every tool window is laid out with.
FrameMetrics toolFrameMetrics(const QWidget* styleSource);

class ToolWindow : public QWidget {
  Q_OBJECT
public:
  ToolWindow(Editor& editor, const ToolWindowInfo& kind, QWidget* clientArea);

  ViewWidget* view() const { return view_; }
  void setTitle(const QString& title);
  // The view at a zoom factor; the frame grows around it and keeps its place.
  void setZoom(int factor);
  // Moves the frame to (x, y) of the client area, kept inside it.
  void place(QPoint frameOrigin);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  QRect captionRect() const;

  Editor& editor_;
  const ToolWindowInfo& kind_;
  FrameMetrics metrics_;
  ViewWidget* view_;
  bool dragging_ = false;
  QPoint grabOffset_;  // pointer position inside the frame when the drag began
};

}  // namespace tolvane
