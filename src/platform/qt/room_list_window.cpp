/*
 * Builds the list windows and the modal Replace question from Qt widgets, and hands on what the
 * user gives as row numbers and unparsed text. A RoomListLook fixes a window's shape when it is
 * constructed; after that showLines fills and raises it, and hideList empties it. Choosing,
 * finding and closing go back through the look's callbacks.
 */
#include "platform/qt/room_list_window.h"

#include <QCheckBox>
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
  // 0x1F and 1F pass, 123 does not. An empty field and a bare 0x pass too, so whoever reads the
  // text has to deal with both.
  field->setValidator(new QRegularExpressionValidator(QRegularExpression("(0[xX])?[0-9A-Fa-f]{0,2}"), field));
  field->setFixedWidth(field->fontMetrics().horizontalAdvance("0x00") + 16);
  return field;
}

QComboBox* layerField(QWidget* parent) {
  auto* layer = new QComboBox(parent);
  layer->setObjectName("layer");
  // The row is used as the layer number, 0 to 2, both ways, so the order matters.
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
  // The old code already holds the suggestion, so typing starts at the new one.
  newCode->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ReplaceFields{uint8_t(layer->currentIndex()), oldCode->text().toStdString(), newCode->text().toStdString()};
}

// The base is built before look_, so chooseOnClick is read before look is moved from; the body
// must use look_. chosen and closed are called unchecked and have to be set; find may be empty.
RoomListDialog::RoomListDialog(RoomListLook look, QWidget* owner)
    : QDialog(owner, look.chooseOnClick ? Qt::Tool : Qt::Dialog), look_(std::move(look)) {
  setObjectName(look_.objectName);
  setModal(false);
  auto* column = new QVBoxLayout(this);
  if (look_.find) addFindFields(column);
  summary_ = new QLabel(this);
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  list_ = new QListWidget(this);
  list_->setObjectName(look_.listName);
  list_->setUniformItemSizes(true);
  if (!look_.summaryBelow) column->addWidget(summary_);
  column->addWidget(list_);
  if (look_.summaryBelow) column->addWidget(summary_);
  // Enter in the list, or a double click, goes to the entry's room; a single click only where the look says so.
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { look_.chosen(size_t(list_->row(item))); });
  if (look_.chooseOnClick)
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { look_.chosen(size_t(list_->row(item))); });
  resize(look_.width, look_.height);
}

void RoomListDialog::addFindFields(QVBoxLayout* column) {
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
  // Reads the fields when it runs, not when it is connected.
  auto find = [this] {
    look_.find(FindFields{uint8_t(layer_->currentIndex()), code_->text().toStdString(), allLevels_->isChecked()});
  };
  connect(button, &QPushButton::clicked, this, find);
  connect(code_, &QLineEdit::returnPressed, this, find);
}

void RoomListDialog::showLines(const QString& title, const std::string& summary,
                               const std::vector<std::string>& lines, const FindFields* fields) {
  setWindowTitle(title);
  // The three fields are made together, so checking layer_ covers them all; fields given to a
  // window without them are ignored.
  if (fields && layer_) {
    layer_->setCurrentIndex(fields->layer);
    code_->setText(QString::fromStdString(fields->code));
    allLevels_->setChecked(fields->allLevels);
  }
  summary_->setText(QString::fromStdString(summary));
  // Taken before the trimming, which can move the current row. With row 4 chosen and five lines
  // cut to three, rows 4 and 3 are deleted and row 4 is not restored.
  int row = list_->currentRow();
  // Only the lines that changed are set: a paint step under the compare view changes at most one.
  while (list_->count() > int(lines.size())) delete list_->takeItem(list_->count() - 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    QString line = QString::fromStdString(lines[i]);
    if (int(i) < list_->count()) {
      if (list_->item(int(i))->text() != line) list_->item(int(i))->setText(line);
    } else {
      list_->addItem(line);
    }
  }
  // This does not call chosen, which is connected to activation and clicks, so a refresh goes to
  // no room.
  if (row >= 0 && row < list_->count()) list_->setCurrentRow(row);
  if (!isVisible()) QDialog::show();
  raise();
  activateWindow();
}

void RoomListDialog::hideList() {
  hiding_ = true;
  hide();
  // Emptying the list drops the current row, so the next showLines has none to restore.
  list_->clear();
  hiding_ = false;
}

// Escape, and the close box (whose event QDialog turns into a reject), close the window.
void RoomListDialog::reject() {
  QDialog::reject();
  // hiding_ is set only inside hideList, so a reject during it is not reported as the user's
  // closing.
  if (!hiding_) look_.closed();
}

}  // namespace tolvane
