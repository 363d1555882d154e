#pragma once
// The main window's status bar fields, painted by one widget of their own: a new text is drawn where it goes,
// without laying the bar out again (a pointer move sets one on every cell it enters). Left to right: where the
// user is, what lies under the pointer, the tool, and what a paint step writes; a text too long for its place is
// cut off, and its tooltip holds it whole.
#include <QTimer>
#include <QWidget>
#include <array>

#include "shell/platform.h"

namespace tolvane {

class StatusLine : public QWidget {
  Q_OBJECT
public:
  explicit StatusLine(QWidget* parent);

  void setText(StatusPart part, const QString& text);
  QString text(StatusPart part) const { return parts_[index(part)].text; }
  // Where each part is drawn now (empty for a part without room).
  QRect partRect(StatusPart part) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

private:
  struct Part {
    QString text;
    int width = 0;  // the text's width in the widget's font, measured when it is set
  };
  static size_t index(StatusPart part) { return size_t(part); }
  int textWidth(const QString& text) const;
  // The places of the four parts in this widget's width, in the order of StatusPart.
  std::array<QRect, 4> layoutParts() const;

  std::array<Part, 4> parts_;
  QTimer repaint_;  // repaints what changed once the pending events are handled
  QRect pending_;
};

}  // namespace tolvane
