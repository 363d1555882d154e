#include "platform/qt/room_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "shell/level/room_lists.h"

namespace tolvane {

namespace {

// One or two hexadecimal digits, with or without 0x, as the sheets show codes.
QLineEdit* codeField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setMaxLength(4);
  field->setValidator(new QRegularExpressionValidator(QRegularExpression("(0[xX])?[0-9A-Fa-f]{0,2}"), field));
  field->setFixedWidth(field->fontMetrics().horizontalAdvance("0x00") + 16);
  return field;
}

QComboBox* layerField(QWidget* parent) {
  auto* layer = new QComboBox(parent);
  layer->setObjectName("layer");
  layer->addItems({"Tiles", "Objects 1", "Objects 2"});
  return layer;
}

}  // namespace

std::optional<ReplaceFields> askReplaceFields(QWidget* owner, const ReplaceFields& suggested) {
  QDialog dialog(owner);
  dialog.setObjectName("replaceDialog");
  dialog.setWindowTitle("Replace in Level");
  auto* form = new QFormLayout(&dialog);
  QComboBox* layer = layerField(&dialog);
  layer->setCurrentIndex(suggested.layer);
  QLineEdit* oldCode = codeField(&dialog, "oldCode");
  oldCode->setText(QString::fromStdString(suggested.oldCode));
  QLineEdit* newCode = codeField(&dialog, "newCode");
  newCode->setText(QString::fromStdString(suggested.newCode));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("&Replace");
  form->addRow("&Layer:", layer);
  form->addRow("&Old code:", oldCode);
  form->addRow("&New code:", newCode);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  newCode->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ReplaceFields{uint8_t(layer->currentIndex()), oldCode->text().toStdString(), newCode->text().toStdString()};
}

RoomListDialog::RoomListDialog(Editor& editor, RoomListWindow kind, QWidget* owner)
    : QDialog(owner), editor_(editor), kind_(kind) {
  bool finding = kind == RoomListWindow::Find;
  setObjectName(finding ? "findWindow" : "checkLevelWindow");
  setWindowTitle(finding ? "Find" : "Check Level");
  setModal(false);
  auto* column = new QVBoxLayout(this);
  if (finding) {
    auto* row = new QHBoxLayout;
    layer_ = layerField(this);
    code_ = codeField(this, "code");
    allLevels_ = new QCheckBox("&All levels", this);
    allLevels_->setObjectName("allLevels");
    auto* button = new QPushButton("&Find", this);
    button->setObjectName("find");
    button->setDefault(true);
    auto* codeLabel = new QLabel("&Code:", this);
    codeLabel->setBuddy(code_);
    row->addWidget(layer_);
    row->addWidget(codeLabel);
    row->addWidget(code_);
    row->addWidget(allLevels_);
    row->addWidget(button);
    column->addLayout(row);
    connect(button, &QPushButton::clicked, this, [this] { find(); });
    connect(code_, &QLineEdit::returnPressed, this, [this] { find(); });
  }
  summary_ = new QLabel(this);
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  list_ = new QListWidget(this);
  list_->setObjectName("rooms");
  column->addWidget(summary_);
  column->addWidget(list_);
  // Enter in the list, or a double click, goes to the entry's room; a single click only selects it.
  connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    chooseListedRoom(editor_, kind_, size_t(list_->row(item)));
  });
  resize(finding ? 420 : 520, 300);
}

void RoomListDialog::show(const std::string& summary, const std::vector<RoomListEntry>& entries,
                          const FindFields& fields) {
  if (layer_) {
    layer_->setCurrentIndex(fields.layer);
    code_->setText(QString::fromStdString(fields.code));
    allLevels_->setChecked(fields.allLevels);
  }
  summary_->setText(QString::fromStdString(summary));
  list_->clear();
  for (const RoomListEntry& entry : entries) list_->addItem(QString::fromStdString(entry.text));
  if (!isVisible()) QDialog::show();
  raise();
  activateWindow();
}

void RoomListDialog::find() {
  FindFields fields{uint8_t(layer_->currentIndex()), code_->text().toStdString(), allLevels_->isChecked()};
  findInLevels(editor_, fields);
}

void RoomListDialog::closeEvent(QCloseEvent* event) {
  roomListClosed(editor_, kind_);
  QDialog::closeEvent(event);
}

// Escape closes the window as its close box does.
void RoomListDialog::reject() {
  roomListClosed(editor_, kind_);
  QDialog::reject();
}

}  // namespace tolvane
