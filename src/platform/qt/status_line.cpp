#include "platform/qt/status_line.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

constexpr int Gap = 12;  // between two parts, a separator line in its middle

}  // namespace

// Rounded up: eliding measures in fractions of a pixel, and a text cut to its rounded width loses its end.
int StatusLine::textWidth(const QString& text) const {
  return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1;
}

namespace {

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
  setObjectName("statusLine");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  repaint_.setSingleShot(true);
  repaint_.setInterval(0);
  connect(&repaint_, &QTimer::timeout, this, [this] {
    update(pending_);
    pending_ = QRect();
  });
}

QSize StatusLine::sizeHint() const { return QSize(200, fontMetrics().height() + 4); }
QSize StatusLine::minimumSizeHint() const { return QSize(1, fontMetrics().height() + 4); }

void StatusLine::setText(StatusPart part, const QString& text) {
  Part& shown = parts_[index(part)];
  if (shown.text == text) return;
  // Only this widget is drawn again: its size does not follow its texts. The pointer's text takes the room the
  // others leave, so a new one of its own redraws its place alone (the text a pointer move sets).
  shown.text = text;
  // Measuring a text lays it out as drawing it does; the pointer's text takes what is left whatever its width,
  // so it is laid out once, when it is drawn.
  shown.width = part == StatusPart::Pointer ? 0 : textWidth(text);
  // Drawing a text costs more than a paint step's pictures, so the repaint waits until the pending events are
  // handled: a stroke across the room shows its cells first, and the status bar once it catches up.
  pending_ |= part == StatusPart::Pointer ? layoutParts()[index(part)] : rect();
  repaint_.start();
}

std::array<QRect, 4> StatusLine::layoutParts() const {
  // What a paint step writes is short and always shown whole at the right. Where the user is comes next (up to
  // half of what is left), then the tool (before the paint step's text, up to half again); what lies under the
  // pointer takes the rest.
  std::array<QRect, 4> places{};
  int left = 4, right = width() - 4;
  auto widthOf = [this](StatusPart part, int most) {
    const Part& shown = parts_[index(part)];
    return shown.text.isEmpty() ? 0 : std::clamp(shown.width, 0, std::max(0, most));
  };
  auto fromRight = [&](StatusPart part, int w) {
    places[index(part)] = QRect(right - w, 0, w, height());
    if (w > 0) right -= w + Gap;
  };
  fromRight(StatusPart::Selection, widthOf(StatusPart::Selection, right - left));
  int placeWidth = widthOf(StatusPart::Place, (right - left) / 2);
  fromRight(StatusPart::Tool, widthOf(StatusPart::Tool, (right - left - placeWidth) / 2));
  places[index(StatusPart::Place)] = QRect(left, 0, placeWidth, height());
  if (placeWidth > 0) left += placeWidth + Gap;
  places[index(StatusPart::Pointer)] = QRect(left, 0, std::max(0, right - left), height());
  return places;
}

QRect StatusLine::partRect(StatusPart part) const { return layoutParts()[index(part)]; }

void StatusLine::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  std::array<QRect, 4> places = layoutParts();
  painter.setPen(palette().color(QPalette::WindowText));
  int baseline = (height() - fontMetrics().height()) / 2 + fontMetrics().ascent();
  for (size_t i = 0; i < parts_.size(); ++i) {
    // Laying a text out is most of a repaint's cost: only the parts in the region to repaint are drawn (a pointer
    // move repaints the pointer's place alone).
    if (places[i].width() <= 0 || parts_[i].text.isEmpty() || !places[i].intersects(event->rect())) continue;
    // The pointer's text is cut at its place's end (its tooltip holds it whole); the others end in "...".
    bool pointer = i == index(StatusPart::Pointer);
    QString text = pointer ? parts_[i].text : fontMetrics().elidedText(parts_[i].text, Qt::ElideRight, places[i].width());
    painter.save();
    painter.setClipRect(places[i]);
    painter.drawText(QPoint(places[i].left(), baseline), text);
    painter.restore();
  }
  // A separator before each part drawn right of another one; a part without text has none, so no empty field
  // shows between two separators.
  painter.setPen(palette().color(QPalette::Mid));
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (places[i].width() <= 0 || parts_[i].text.isEmpty() || places[i].left() <= 4) continue;
    int x = places[i].left() - Gap / 2;
    painter.drawLine(x, 3, x, height() - 4);
  }
}

bool StatusLine::event(QEvent* event) {
  // The widths were measured in the font the texts are drawn in; a new font (the style's, once the widget is
  // polished) measures them again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish) {
    for (size_t i = 0; i < parts_.size(); ++i)
      parts_[i].width = i == index(StatusPart::Pointer) ? 0 : textWidth(parts_[i].text);
    update();
  }
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  std::array<QRect, 4> places = layoutParts();
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (places[i].contains(help->pos()) && !parts_[i].text.isEmpty()) {
      QToolTip::showText(help->globalPos(), parts_[i].text, this);
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

}  // namespace tolvane
