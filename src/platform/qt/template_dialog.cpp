/*
 * Turns a template's description into a fixed-size modal dialog of Qt widgets. The constructor
 * measures the font before it places anything, because toPixels() scales the controls, the
 * dialog's size and a template's own position by those measurements. Clicks on buttons and check
 * boxes meet in command(), where the installed handler decides whether the dialog ends.
 */
#include "platform/qt/template_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString text(std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); }

// a * b / c rounded to the nearest whole number, halves away from zero.
int scaled(int a, int b, int c) {
  // Widened first so that the product cannot overflow an int. Division drops the fraction, so half
  // of c is added away from zero: 5 * 7 / 4 gives (35 + 2) / 4 = 9, and -5 * 7 / 4 gives -9.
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
  // Rounds the average to a whole pixel: letters 390 wide in all give 15, then (15 + 1) / 2 = 8
  // for an average of 7.5.
  baseWidth_ = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  baseHeight_ = metrics.height();
  for (const DialogControl& control : dialogTemplate.controls) addControl(control);
  QPoint size = toPixels(dialogTemplate.width, dialogTemplate.height);
  setFixedSize(size.x(), size.y());
  if (dialogTemplate.centredOnScreen) {
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - QPoint(size.x() / 2, size.y() / 2));
  } else {
    move(ownerClientOrigin + toPixels(dialogTemplate.x, dialogTemplate.y));
  }
}

QPoint TemplateDialog::toPixels(int x, int y) const {
  return QPoint(scaled(x, baseWidth_, 4), scaled(y, baseHeight_, 8));
}

void TemplateDialog::addControl(const DialogControl& control) {
  QWidget* widget = nullptr;
  int id = control.id;
  // Each kind needs a case that sets widget, since the lines after the switch use it without a
  // null test.
  switch (control.kind) {
    case ControlKind::StaticText: {
      auto* label = new QLabel(text(control.text), this);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignTop |
                          (control.alignment == TextAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft));
      widget = label;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text(control.text), this);
      // Qt sends clicked for a click but not for setChecked(), so code that presets a box does not
      // run its command.
      connect(box, &QCheckBox::clicked, this, [this, id] { command(id); });
      widget = box;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text(control.text), this);
      edit->setReadOnly(control.readOnly);
      edit->setFrame(control.border);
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
  // If an id repeats, control() finds the widget added last; the earlier one still shows.
  controls_[id] = widget;
}

QWidget* TemplateDialog::control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void TemplateDialog::command(int id) {
  // The handler runs while the dialog is open, so it can still read the fields. The result is
  // Accepted whichever control ended it, so a caller cannot tell OK from Cancel by exec() alone.
  // Without a handler, clicks close nothing.
  if (handler_ && handler_(id)) done(QDialog::Accepted);
}

void TemplateDialog::closeEvent(QCloseEvent* event) { event->ignore(); }
