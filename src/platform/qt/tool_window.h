#pragma once
// A tool window inside the main window's client area: a frame, a caption with the title and no buttons, and
// the view as its client area. It is moved only by dragging its caption and stays inside the client area;
// every new place is recorded through the behaviour's move handler.
#include <QWidget>

#include "platform/qt/view_widget.h"
#include "shell/editor.h"

// What tells the five tool windows apart.
struct ToolWindowKind {
  WindowId window;
  const char* className;  // the object name, so tests and users' tools find the window
  const char* title;
  QSize clientSize;
};

// The kind of a tool window, or nullptr for a window that is not one.
const ToolWindowKind* toolWindowKind(WindowId window);

// The frame width and caption height every tool window is laid out with.
FrameMetrics toolFrameMetrics(const QWidget* styleSource);

class ToolWindow : public QWidget {
  Q_OBJECT
public:
  ToolWindow(Editor& editor, const ToolWindowKind& kind, QWidget* clientArea);

  ViewWidget* view() const { return view_; }
  void setTitle(const QString& title);
  // Moves the frame to (x, y) of the client area, kept inside it.
  void place(QPoint frameOrigin);
  // Puts the frame at its stored place when that lies in the client area (it may reach past the edges, as
  // after a run with a larger main window); a place outside it is brought inside, where it can be reached.
  void placeAtStart(QPoint frameOrigin);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  QRect captionRect() const;

  Editor& editor_;
  const ToolWindowKind& kind_;
  FrameMetrics metrics_;
  ViewWidget* view_;
  bool dragging_ = false;
  QPoint grabOffset_;  // pointer position inside the frame when the drag began
};
