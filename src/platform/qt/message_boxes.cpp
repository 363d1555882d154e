/*
 * Each box lives on the stack and runs through exec, so the caller continues only once the user
 * has answered; questions add an event filter while they run.
 */
#include "platform/qt/message_boxes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Error: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
  }
}

// A question has no Cancel: Escape and the close box would otherwise count as No and drop the user's edits.
class QuestionGuard : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      // Swallowing the event is not enough: a close event starts out accepted, and Qt would still
      // hide the box unless it is ignored.
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
    return QObject::eventFilter(watched, event);
  }
};

void prepare(QMessageBox& box, const std::string& text, const std::string& caption) {
  box.setWindowTitle(QString::fromStdString(caption));
  // Without this Qt guesses the format, and a text containing something like <b> could be shown as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setWindowModality(Qt::ApplicationModal);
}

}  // namespace

void showMessageBox(QWidget* owner, const std::string& text, const std::string& caption, Icon icon) {
  QMessageBox box(owner);
  prepare(box, text, caption);
  box.setIcon(boxIcon(icon));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

Answer askQuestion(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(owner);
  prepare(box, text, caption);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // Must outlive exec, since installEventFilter does not take ownership.
  QuestionGuard guard;
  box.installEventFilter(&guard);
  // Any result other than Yes becomes No.
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
