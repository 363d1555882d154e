#pragma once
// The client area of a tool window: shows one composed RGB555 picture of the editor's views as it is, and
// hands the mouse to the behaviour of its window.
#include <QWidget>

#include "shell/editor.h"

class ViewWidget : public QWidget {
  Q_OBJECT
public:
  ViewWidget(Editor& editor, WindowId window, QSize clientSize, QWidget* parent);

  // The pictures were composed anew: show them without composing them again.
  void showComposed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  Editor& editor_;
  WindowId window_;
  bool composed_ = false;  // set by showComposed until the paint it asked for has run
  bool painting_ = false;  // inside paintEvent
};
