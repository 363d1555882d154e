#include "platform/qt/status_line.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tolvane {

namespace {

constexpr int Gap = 12;  // between two parts, a separator line in its middle

}  // namespace

// Rounded up: eliding measures in fractions of a pixel, and a text cut to its rounded width loses its end.
int StatusLine::textWidth(const QString& text) const {
  return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1;
}

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
  setObjectName("statusLine");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  repaint_.setSingleShot(true);
  connect(&repaint_, &QTimer::timeout, this, [this] {
    // Drawn and sent at once: the timer already waited for the pending events.
    repaint(pending_);
    pending_ = QRect();
    sinceRepaint_.start();
  });
  messageEnd_.setSingleShot(true);
  connect(&messageEnd_, &QTimer::timeout, this, [this] { setText(StatusPart::Message, QString()); });
}

QSize StatusLine::sizeHint() const { return QSize(200, fontMetrics().height() + 4); }
QSize StatusLine::minimumSizeHint() const { return QSize(1, fontMetrics().height() + 4); }

const StatusLine::Part& StatusLine::shownIn(size_t p) const {
  const Part& message = parts_[index(StatusPart::Message)];
  return p == index(StatusPart::Place) && !message.text.isEmpty() ? message : parts_[p];
}

void StatusLine::setText(StatusPart part, const QString& text, int milliseconds) {
  if (part == StatusPart::Message && !text.isEmpty() && milliseconds > 0) messageEnd_.start(milliseconds);
  Part& shown = parts_[index(part)];
  if (shown.text == text) return;
  // Only this widget is drawn again: its size does not follow its texts. The pointer's text takes the room the
  // others leave, so a new one of its own redraws its place alone (the text a pointer move sets).
  shown.text = text;
  shown.laidOutFor = -1;
  // Measuring a text lays it out as drawing it does; the pointer's text takes what is left whatever its width,
  // so it is laid out once, when it is drawn.
  shown.width = part == StatusPart::Pointer ? 0 : textWidth(text);
  if (part == StatusPart::Message) parts_[index(StatusPart::Place)].laidOutFor = -1;
  // The pointer's place with the separator before it, which shows only beside a text.
  repaintSoon(part == StatusPart::Pointer ? layoutParts()[index(part)].adjusted(-Gap, 0, 0, 0) : rect());
}

void StatusLine::repaintSoon(const QRect& area) {
  // Drawing and sending a text costs more than a paint step's pictures and than the pointer move that set it,
  // and the pointer moves more often than the screen shows a frame. So the repaint waits until the pending
  // events are handled, and comes at most once a frame with the texts set last: a text set a frame or more after
  // the last repaint is drawn at once; one set sooner waits for the next text (the pointer's next move), or for a
  // frame without one, so that moving the pointer wakes the editor no more often than its moves do.
  pending_ |= area;
  if (frameMilliseconds_ == 0) {
    double rate = screen() ? screen()->refreshRate() : 60;
    frameMilliseconds_ = int(1000 / std::clamp(rate, 30.0, 240.0));
  }
  bool due = !sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= frameMilliseconds_;
  repaint_.start(due ? 0 : frameMilliseconds_);
}

std::array<QRect, 4> StatusLine::layoutParts() const {
  // What a paint step writes is short and always shown whole at the right. Where the user is comes next (up to
  // half of what is left), then the tool (before the paint step's text, up to half again); what lies under the
  // pointer takes the rest.
  std::array<QRect, 4> places{};
  int left = 4, right = width() - 4;
  auto widthOf = [this](StatusPart part, int most) {
    const Part& shown = shownIn(index(part));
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

QStaticText StatusLine::layOut(const QString& text) const {
  QStaticText laidOut(text);
  laidOut.setTextFormat(Qt::PlainText);
  laidOut.prepare(QTransform(), font());
  return laidOut;
}

QStaticText StatusLine::layOutPointerText(const QString& text, int width) {
  // Laying a text out costs more than the rest of its repaint, and the pointer goes back over the cells it has
  // been over: the texts it showed are kept as laid out, for as many as Map Data has cells and then some.
  constexpr qsizetype Kept = 512;
  if (auto kept = pointerTexts_.constFind(text); kept != pointerTexts_.cend() && kept->first == width)
    return kept->second;
  if (pointerTexts_.size() >= Kept) pointerTexts_.clear();
  // The pointer's text is often several times longer than its place: only a start that surely fills the place
  // is laid out (half as many characters again as the font's average width gives), the whole text when that
  // start turns out shorter than the place.
  qsizetype enough = qsizetype(width) * 3 / (2 * std::max(1, fontMetrics().averageCharWidth())) + 8;
  if (enough < text.size() && text.at(enough - 1).isHighSurrogate()) --enough;
  QStaticText laidOut = layOut(text.left(enough));
  if (enough < text.size() && laidOut.size().width() < width) laidOut = layOut(text);
  pointerTexts_.insert(text, {width, laidOut});
  return laidOut;
}

void StatusLine::drawPart(QPainter& painter, size_t p, const QRect& place) {
  Part& shown = shownIn(p);
  // The pointer's text is cut at its place's end (its tooltip holds it whole); the others end in "...". Each is
  // laid out once for its place's width and kept.
  if (shown.laidOutFor != place.width()) {
    shown.laidOut = p == index(StatusPart::Pointer)
                        ? layOutPointerText(shown.text, place.width())
                        : layOut(fontMetrics().elidedText(shown.text, Qt::ElideRight, place.width()));
    shown.laidOutFor = place.width();
  }
  painter.save();
  painter.setClipRect(place);
  painter.drawStaticText(QPoint(place.left(), (height() - fontMetrics().height()) / 2), shown.laidOut);
  painter.restore();
}

void StatusLine::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  std::array<QRect, 4> places = layoutParts();
  painter.setPen(palette().color(QPalette::WindowText));
  // Only the parts in the region to repaint are drawn (a pointer move repaints the pointer's place alone).
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].width() > 0 && !shownIn(i).text.isEmpty() && places[i].intersects(event->rect()))
      drawPart(painter, i, places[i]);
  // A separator before each part drawn right of another one; a part without text has none, so no empty field
  // shows between two separators.
  painter.setPen(palette().color(QPalette::Mid));
  for (size_t i = 0; i < places.size(); ++i) {
    int x = places[i].left() - Gap / 2;
    if (places[i].width() <= 0 || shownIn(i).text.isEmpty() || places[i].left() <= 4 || x < event->rect().left() ||
        x > event->rect().right())
      continue;
    painter.drawLine(x, 3, x, height() - 4);
  }
}

bool StatusLine::event(QEvent* event) {
  // The widths were measured in the font the texts are drawn in; a new font (the style's, once the widget is
  // polished) measures them and lays them out again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish) {
    for (size_t i = 0; i < parts_.size(); ++i) {
      parts_[i].width = i == index(StatusPart::Pointer) ? 0 : textWidth(parts_[i].text);
      parts_[i].laidOutFor = -1;
    }
    pointerTexts_.clear();
    update();
  }
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  std::array<QRect, 4> places = layoutParts();
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].contains(help->pos()) && !shownIn(i).text.isEmpty()) {
      QToolTip::showText(help->globalPos(), shownIn(i).text, this);
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

}  // namespace tolvane
