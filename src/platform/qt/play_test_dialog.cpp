/*
 * Lets the user edit the four play-test texts in a modal dialog and moves them between a settings
 * struct and the stored preferences. The asking function runs the dialog on its own stack and
 * reads the fields back only after an accepted close. On OK, the fields pass through a callback
 * that returns an empty text to accept them or a message to refuse them. Loading and storing work
 * apart from the dialog, so an accepted result is not saved here; the caller gets it back.
 */
#include "platform/qt/play_test_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "platform/qt/dialogs.h"

namespace tolvane {

namespace {

constexpr const char* Group = "PlayTest";

QString text(const std::string& value) { return QString::fromStdString(value); }
std::string bytes(const QLineEdit* field) { return field->text().toStdString(); }

// A value read by hand-editors of the file: Qt reads an unquoted comma as a list, whose parts are put back.
std::string stored(const QSettings& settings, const char* key) {
  QVariant value = settings.value(key);
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ").toStdString();
  // A key that was never written gives an invalid value, which turns into an empty string.
  return value.toString().toStdString();
}

}  // namespace

PlayTestDialog::PlayTestDialog(QWidget* owner, const PlayTestSettings& current,
                               std::function<std::string(const PlayTestSettings&)> refusal)
    : QDialog(owner), refusal_(std::move(refusal)) {
  setObjectName("playTestSettingsDialog");
  setWindowTitle("Play-test Settings");
  auto* form = new QFormLayout(this);
  // The field order here is also the tab order; each widget gets the dialog as parent, which
  // deletes it, so the member pointers need no cleanup.
  program_ = pathRow(form, "&Program:", "program", current.program, false, {});
  program_->setPlaceholderText("a path, or a name found on PATH");
  arguments_ = new QLineEdit(text(current.arguments), this);
  arguments_->setObjectName("arguments");
  arguments_->setPlaceholderText("%f");
  arguments_->setMinimumWidth(360);
  form->addRow("&Arguments:", arguments_);
  auto* note = new QLabel("Split into words as a shell splits them (quotes and backslashes), never run through one. "
                          "In each word: %f the copy, %i the image, %l the level's number, %L its name, %r the room, "
                          "%x %y the cell of the last click, %% a percent sign.", this);
  note->setWordWrap(true);
  form->addRow(note);
  patch_ = pathRow(form, "Start pa&tch:", "patch", current.patch, false, "IPS patches (*.ips);;All files (*)");
  patch_->setPlaceholderText("none: an IPS patch applied to the copy");
  folder_ = pathRow(form, "&Working folder:", "folder", current.folder, true, {});
  folder_->setPlaceholderText("the image's folder");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  // accept is virtual, so this connection reaches the override below and OK cannot skip the check.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QLineEdit* PlayTestDialog::pathRow(QFormLayout* form, const char* label, const char* name, const std::string& value,
                                   bool folder, const QString& filter) {
  auto* row = new QHBoxLayout;
  auto* field = new QLineEdit(text(value), this);
  field->setObjectName(name);
  auto* browse = new QPushButton("Browse...", this);
  browse->setObjectName(QString(name) + "Browse");
  row->addWidget(field);
  row->addWidget(browse);
  form->addRow(label, row);
  // The form makes no buddy for a row whose field is a layout; without this, the label's mnemonic
  // (Alt+P for "&Program:") would not focus the field.
  if (auto* buddy = qobject_cast<QLabel*>(form->labelForField(row))) buddy->setBuddy(field);
  // The captures other than the dialog are copies, because the click comes long after this call's
  // arguments are gone.
  connect(browse, &QPushButton::clicked, this, [this, field, folder, filter] {
    QString chosen = folder ? QFileDialog::getExistingDirectory(this, "Working Folder", field->text())
                            : QFileDialog::getOpenFileName(this, "Choose a File", field->text(), filter);
    // A cancelled chooser returns an empty string, and the typed path then stays.
    if (!chosen.isEmpty()) field->setText(chosen);
  });
  return field;
}

PlayTestSettings PlayTestDialog::fields() const {
  // Filled by position: the order must match the struct's members, as in storedPlayTestSettings.
  return PlayTestSettings{bytes(program_), bytes(arguments_), bytes(patch_), bytes(folder_)};
}

void PlayTestDialog::accept() {
  // The callback must hold a target, since calling an empty std::function throws.
  std::string refused = refusal_(fields());
  if (refused.empty()) return QDialog::accept();
  showMessageBox(this, refused, "Error", Icon::Error);
  arguments_->setFocus();
}

std::optional<PlayTestSettings> askPlayTestFields(QWidget* owner, const PlayTestSettings& current,
                                                  const std::function<std::string(const PlayTestSettings&)>& refusal) {
  PlayTestDialog dialog(owner, current, refusal);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.fields();
}

PlayTestSettings storedPlayTestSettings() {
  // The default constructor finds the store by the organization and application names, so those
  // must be set on the application first.
  QSettings settings;
  settings.beginGroup(Group);
  return PlayTestSettings{stored(settings, "program"), stored(settings, "arguments"), stored(settings, "patch"),
                          stored(settings, "folder")};
}

void storePlayTestSettings(const PlayTestSettings& kept) {
  QSettings settings;
  settings.beginGroup(Group);
  // Qt quotes a string that holds a comma when it writes an INI file, so "-a, %f" stored here
  // reads back as one string, not a list.
  settings.setValue("program", text(kept.program));
  settings.setValue("arguments", text(kept.arguments));
  settings.setValue("patch", text(kept.patch));
  settings.setValue("folder", text(kept.folder));
}

}  // namespace tolvane
