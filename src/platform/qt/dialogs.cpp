/*
 * Builds modal dialogs from templates, runs the message boxes and connects three dialogs to the
 * editor. The TemplateDialog constructor has to measure its font before it adds controls, because
 * their places and sizes go through toPixels. A click travels from the widget's signal through
 * command to the handler that prepareDialog installed, and a true answer ends the dialog. The
 * message boxes are separate from this: each is a local QMessageBox that blocks in exec until the
 * user answers.
 */
#include "platform/qt/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "shell/level/room_dialogs.h"
#include "shell/start_up.h"

namespace tolvane {

namespace {

// A view need not end in a zero byte, so its length is passed along.
QString text(std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); }

// a * b / c rounded to the nearest whole number, halves away from zero.
int scaled(int a, int b, int c) {
  // The product is widened first so that it cannot overflow an int. Division cuts towards zero, so
  // half the divisor is added with the product's sign: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 *
  // 6 / 4 gives -11. The divisor must be positive.
  long long product = (long long)a * b;
  return int(product >= 0 ? (product + c / 2) / c : (product - c / 2) / c);
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner, QPoint ownerClientOrigin)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName(QString::number(dialogTemplate.id));
  setWindowTitle(text(dialogTemplate.caption));
  setModal(true);
  QFont font(text(dialogTemplate.fontName), dialogTemplate.fontPointSize);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  // Dialog units: a quarter of the font's average character width (taken over the 52 letters) across, an
  // eighth of its height down.
  QFontMetrics metrics(font);
  // Dividing by 26 gives twice the average of the 52 letters; adding 1 before halving rounds it.
  // An advance of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
  baseWidth_ = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  baseHeight_ = metrics.height();
  // Both base units must be set by now: addControl converts with them at once and nothing
  // recalculates the places later.
  for (const DialogControl& control : dialogTemplate.controls) addControl(control);
  QPoint size = toPixels(dialogTemplate.width, dialogTemplate.height);
  setFixedSize(size.x(), size.y());
  if (dialogTemplate.centredOnScreen) {
    // The owner's screen keeps the dialog on the monitor in use. With no screen at all, the dialog
    // is not moved.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - QPoint(size.x() / 2, size.y() / 2));
  } else {
    move(ownerClientOrigin + toPixels(dialogTemplate.x, dialogTemplate.y));
  }
}

QPoint TemplateDialog::toPixels(int x, int y) const {
  // With base units 7 and 15, the point (10, 10) becomes (18, 19): 70 / 4 and 150 / 8, each
  // rounded.
  return QPoint(scaled(x, baseWidth_, 4), scaled(y, baseHeight_, 8));
}

// The dialog is the parent of each widget and deletes it; controls_ only points to them. Ids
// should be unique within a template, since a later control replaces an earlier one in the map.
void TemplateDialog::addControl(const DialogControl& control) {
  QWidget* widget = nullptr;
  int id = control.id;
  switch (control.kind) {
    case ControlKind::StaticText: {
      auto* label = new QLabel(text(control.text), this);
      // Otherwise Qt could take markup characters in the text for rich text.
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignTop |
                          (control.alignment == TextAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft));
      widget = label;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text(control.text), this);
      // The clicked signal comes only from the user's action, not from setChecked, so filling in
      // the ticks on opening does not run the handler.
      connect(box, &QCheckBox::clicked, this, [this, id] { command(id); });
      widget = box;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text(control.text), this);
      edit->setReadOnly(control.readOnly);
      edit->setFrame(control.border);
      // Zero leaves Qt's own limit in force; a positive limit also cuts template text that is
      // already longer.
      if (control.textLimit > 0) edit->setMaxLength(control.textLimit);
      widget = edit;
      break;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text(control.text), this);
      // Only the template's default button answers Enter; no other button becomes the default by itself.
      button->setAutoDefault(control.defaultButton);
      button->setDefault(control.defaultButton);
      connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
      widget = button;
      break;
    }
  }
  widget->setObjectName(QString::number(id));
  // Controls without a tab stop are left out of Tab; edit fields still take a click, labels nothing.
  if (control.tabStop)
    widget->setFocusPolicy(Qt::StrongFocus);
  else
    widget->setFocusPolicy(control.kind == ControlKind::Edit ? Qt::ClickFocus : Qt::NoFocus);
  QPoint at = toPixels(control.x, control.y);
  QPoint size = toPixels(control.width, control.height);
  widget->setGeometry(at.x(), at.y(), size.x(), size.y());
  controls_[id] = widget;
}

QWidget* TemplateDialog::control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

// Without a handler a click does nothing. The dialog ends through done, since reject is overridden
// to do nothing.
void TemplateDialog::command(int id) {
  if (handler_ && handler_(id)) done(QDialog::Accepted);
}

void TemplateDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

namespace {

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
  }
}

// A question has no Cancel: Escape and the close box would otherwise count as No and drop the user's edits.
class QuestionGuard : public QObject {
public:
  using QObject::QObject;

protected:
  // Returning true keeps the event from the box. A close event starts out accepted, so it must
  // also be ignored, or the window would still close.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
    return QObject::eventFilter(watched, event);
  }
};

// Plain text shows characters such as < and & as they are, and application modality blocks the
// editor's other windows even when the box has no owner.
void prepare(QMessageBox& box, const std::string& text, const std::string& caption) {
  box.setWindowTitle(QString::fromStdString(caption));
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
  // Declared after the box, the guard is destroyed first; Qt then drops it from the box's filters
  // by itself.
  QuestionGuard guard;
  box.installEventFilter(&guard);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Answer askQuestionWithCancel(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(owner);
  prepare(box, text, caption);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Escape and the close button take the escape button: the user keeps working.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

namespace {

// An id that is missing or is not a check box counts as unticked.
bool ticked(const TemplateDialog& window, int id) {
  auto* box = qobject_cast<QCheckBox*>(window.control(id));
  return box && box->isChecked();
}

void tick(TemplateDialog& window, int id, bool on) {
  if (auto* box = qobject_cast<QCheckBox*>(window.control(id))) box->setChecked(on);
}

void setText(TemplateDialog& window, int id, const std::string& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(window.control(id))) edit->setText(QString::fromStdString(text));
}

void prepareOpenFile(Editor& editor, TemplateDialog& window) {
  auto* path = qobject_cast<QLineEdit*>(window.control(OpenFileEdit));
  // The one field of the dialog takes the keyboard at once.
  if (path) path->setFocus();
  window.onCommand([&editor, path](int id) {
    // Clicks other than Open leave the dialog up; for Open, the command's result decides.
    if (id != OpenFileOpenButton || !path) return false;
    // The path as the file system spells it: the whole text, in the local file name encoding.
    return openFileCommand(editor, QFile::encodeName(path->text()).toStdString());
  });
}

void prepareRoomProperties(Editor& editor, TemplateDialog& window) {
  RoomPropertiesContent content = roomPropertiesOnOpen(editor);
  tick(window, RoomPropertiesTop, content.exits.top);
  tick(window, RoomPropertiesBottom, content.exits.bottom);
  tick(window, RoomPropertiesLeft, content.exits.left);
  tick(window, RoomPropertiesRight, content.exits.right);
  setText(window, RoomPropertiesTileOffset, content.tileOffsetText);
  setText(window, RoomPropertiesObjectOffset, content.objectOffsetText);
  // No control has the keyboard when the dialog opens.
  window.setFocus();
  // The handler is stored in the window it refers to, so the reference cannot outlive its target.
  window.onCommand([&editor, &window](int id) {
    // Qt changes a box before it signals the click, so a click on a check box passes its new state
    // here.
    ExitTicks ticks{ticked(window, RoomPropertiesTop), ticked(window, RoomPropertiesBottom),
                    ticked(window, RoomPropertiesLeft), ticked(window, RoomPropertiesRight)};
    return roomPropertiesCommand(editor, id, ticks);
  });
}

// Nothing is read back from this dialog: the logic gets the editor and the id of the button alone.
void prepareCreateRoom(Editor& editor, TemplateDialog& window) {
  window.setFocus();
  window.onCommand([&editor](int id) { return createRoomCommand(editor, id); });
}

}  // namespace

// Call this once the dialog is built and before the user can click; a second call would replace
// the handler.
void prepareDialog(Editor& editor, DialogId dialog, TemplateDialog& window) {
  switch (dialog) {
    case DialogId::OpenFile: prepareOpenFile(editor, window); break;
    case DialogId::RoomProperties: prepareRoomProperties(editor, window); break;
    case DialogId::CreateRoom: prepareCreateRoom(editor, window); break;
  }
}

}  // namespace tolvane
