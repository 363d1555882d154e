#include "platform/qt/desk.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include "shell/commands.h"

namespace tolvane {

namespace {

// A left-button release over the desk between the windows ends a drag of Map Data, as in any window.
class Surface : public QWidget {
public:
  Surface(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("clientArea");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
  }

protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) leftButtonReleased(editor_);
  }

private:
  Editor& editor_;
};

}  // namespace

Desk::Desk(Editor& editor, QWidget* parent) : QScrollArea(parent), editor_(editor) {
  setObjectName("desk");
  // The keyboard stays with the main window: arrows move between rooms, never scroll the desk.
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setBackgroundRole(QPalette::Dark);
  setWidgetResizable(false);
  surface_ = new Surface(editor, this);
  setWidget(surface_);
}

void Desk::fit(const QRect& also) {
  QRect used = surface_->childrenRect().united(also);
  QSize size = maximumViewportSize().expandedTo(QSize(used.right() + 1, used.bottom() + 1));
  if (surface_->size() != size) surface_->resize(size);
}

void Desk::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The area shown is what the settings keep as the main window's client size.
  mainWindowSized(editor_, uint16_t(width()), uint16_t(height()));
  fit();
}

}  // namespace tolvane
