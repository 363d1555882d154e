#include "platform/qt/status_line.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace tolvane {

namespace {

constexpr int Gap = 12;  // between two parts, a separator line in its middle

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
  setObjectName("statusLine");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize StatusLine::sizeHint() const { return QSize(200, fontMetrics().height() + 4); }
QSize StatusLine::minimumSizeHint() const { return QSize(1, fontMetrics().height() + 4); }

void StatusLine::setText(StatusPart part, const QString& text) {
  Part& shown = parts_[index(part)];
  if (shown.text == text) return;
  // Only this widget is drawn again: its size does not follow its texts.
  shown.text = text;
  shown.width = fontMetrics().horizontalAdvance(text);
  update();
}

std::array<QRect, 4> StatusLine::layoutParts() const {
  // What a paint step writes is short and always shown whole at the right, the tool before it; the place and
  // the pointer's text share what is left, the place first, and the pointer's text takes the rest.
  std::array<QRect, 4> places{};
  int right = width() - 4, left = 4;
  auto take = [&](StatusPart part, int most) {
    const Part& shown = parts_[index(part)];
    int w = std::clamp(shown.text.isEmpty() ? 0 : shown.width, 0, std::max(0, most));
    places[index(part)] = QRect(right - w, 0, w, height());
    if (w > 0) right -= w + Gap;
  };
  take(StatusPart::Selection, right - left);
  take(StatusPart::Tool, (right - left) / 2);
  int rest = std::max(0, right - left);
  const Part& place = parts_[index(StatusPart::Place)];
  const Part& pointer = parts_[index(StatusPart::Pointer)];
  // The place is cut to half of what is left only when the pointer's text needs the room.
  int placeWidth = std::min(place.width, pointer.text.isEmpty() ? rest : std::max(rest / 2, rest - pointer.width - Gap));
  places[index(StatusPart::Place)] = QRect(left, 0, placeWidth, height());
  int pointerLeft = left + placeWidth + (placeWidth > 0 ? Gap : 0);
  places[index(StatusPart::Pointer)] = QRect(pointerLeft, 0, std::max(0, right - pointerLeft), height());
  return places;
}

QRect StatusLine::partRect(StatusPart part) const { return layoutParts()[index(part)]; }

void StatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  std::array<QRect, 4> places = layoutParts();
  painter.setPen(palette().color(QPalette::WindowText));
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (places[i].width() <= 0 || parts_[i].text.isEmpty()) continue;
    QString text = fontMetrics().elidedText(parts_[i].text, Qt::ElideRight, places[i].width());
    painter.drawText(places[i], Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  // A separator before each part drawn right of another one.
  painter.setPen(palette().color(QPalette::Mid));
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (places[i].width() <= 0 || places[i].left() <= 4) continue;
    int x = places[i].left() - Gap / 2;
    painter.drawLine(x, 3, x, height() - 4);
  }
}

bool StatusLine::event(QEvent* event) {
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
