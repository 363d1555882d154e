#include "platform/qt/room_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "shell/room_lists.h"

namespace tolvane {

RoomListDialog::RoomListDialog(Editor& editor, RoomListWindow kind, QWidget* owner)
    : QDialog(owner), editor_(editor), kind_(kind) {
  bool finding = kind == RoomListWindow::Find;
  setObjectName(finding ? "findWindow" : "checkLevelWindow");
  setWindowTitle(finding ? "Find" : "Check Level");
  setModal(false);
  auto* column = new QVBoxLayout(this);
  if (finding) {
    auto* row = new QHBoxLayout;
    layer_ = new QComboBox(this);
    layer_->setObjectName("layer");
    layer_->addItems({"Tiles", "Objects 1", "Objects 2"});
    code_ = new QLineEdit(this);
    code_->setObjectName("code");
    code_->setMaxLength(4);
    code_->setValidator(new QRegularExpressionValidator(QRegularExpression("(0[xX])?[0-9A-Fa-f]{0,2}"), code_));
    code_->setFixedWidth(code_->fontMetrics().horizontalAdvance("0x00") + 16);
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
