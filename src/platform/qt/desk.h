#pragma once
// The main window's area below the menu bar: the desk the five tool windows lie on. At a zoom the windows'
// places scale with their sizes, so the desk grows to hold them and the area scrolls over it; it is never
// smaller than the area shown.
#include <QScrollArea>

#include "shell/editor.h"

namespace tolvane {

class Desk : public QScrollArea {
  Q_OBJECT
public:
  Desk(Editor& editor, QWidget* parent);

  // The tool windows' parent; their places are relative to it.
  QWidget* surface() const { return surface_; }
  // Sizes the surface to the area shown, or larger to hold every tool window shown and `also`.
  void fit(const QRect& also = QRect());

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  Editor& editor_;
  QWidget* surface_;
};

}  // namespace tolvane
