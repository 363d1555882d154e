#pragma once
// The main window's status bar fields, painted by one widget of their own: a new text is drawn where it goes,
// without laying the bar out again (a pointer move sets one on every cell it enters), at most once a frame of
// the screen. Left to right: where the user is (or, for a while, what the last command did), what lies under the
// pointer, the tool, and what a paint step writes; a text too long for its place is cut off, and its tooltip
// holds it whole.
#include <QElapsedTimer>
#include <QHash>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <array>
#include <utility>

#include "shell/platform.h"

namespace tolvane {

class StatusLine : public QWidget {
  Q_OBJECT
public:
  explicit StatusLine(QWidget* parent);

  // The message (StatusPart::Message) is shown in the place of where the user is, for `milliseconds`.
  void setText(StatusPart part, const QString& text, int milliseconds = 0);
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
    // The text as last drawn, laid out once (cut to fit a place `laidOutFor` wide, or -1 when it must be laid
    // out again), so that a repaint of a part that did not change lays nothing out.
    QStaticText laidOut;
    int laidOutFor = -1;
  };
  static size_t index(StatusPart part) { return size_t(part); }
  int textWidth(const QString& text) const;
  // The part drawn in place p: the message over where the user is while one is shown.
  const Part& shownIn(size_t p) const;
  Part& shownIn(size_t p) { return const_cast<Part&>(std::as_const(*this).shownIn(p)); }
  QStaticText layOut(const QString& text) const;
  // The pointer's text laid out for a place `width` wide.
  QStaticText layOutPointerText(const QString& text, int width);
  void drawPart(QPainter& painter, size_t p, const QRect& place);
  // The places of the four parts in this widget's width, in the order of StatusPart.
  std::array<QRect, 4> layoutParts() const;
  void repaintSoon(const QRect& area);

  std::array<Part, 5> parts_;
  QTimer repaint_;  // repaints what changed once the pending events are handled, at most once a frame
  QElapsedTimer sinceRepaint_;
  int frameMilliseconds_ = 0;  // the screen's, once known
  QRect pending_;
  QTimer messageEnd_;
  QHash<QString, std::pair<int, QStaticText>> pointerTexts_;  // laid out for the width first
};

}  // namespace tolvane
