/*
 * Shows the changed rooms as a list in a tool window that does not block the editor. Lists come in
 * ready-made and are merged into the rows already there, while a chosen row goes back to the
 * editor as an index. Closing the window turns the comparison off; hiding it from code does not.
 */
#include "platform/qt/comparison_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "shell/level/image_compare.h"

namespace tolvane {

ComparisonWindow::ComparisonWindow(Editor& editor, QWidget* parent)
    : QDialog(parent, Qt::Tool), editor_(editor), rooms_(new QListWidget(this)), note_(new QLabel(this)) {
  setObjectName("comparisonList");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(rooms_);
  layout->addWidget(note_);
  rooms_->setObjectName("changedRooms");
  rooms_->setUniformItemSizes(true);
  resize(300, 240);
  // A click or Enter on an entry goes to its room; the list keeps the row for the next choice.
  connect(rooms_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The row number is the index into the last list shown, so rows must keep the order of
    // `list.rooms`.
    compareListChosen(editor_, size_t(rooms_->row(item)));
  });
  connect(rooms_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    compareListChosen(editor_, size_t(rooms_->row(item)));
  });
}

void ComparisonWindow::showList(const ComparisonList& list) {
  setWindowTitle(QString::fromStdString(list.title));
  note_->setText(QString::fromStdString(list.note));
  int row = rooms_->currentRow();
  // Only the lines that changed are set: a paint step changes at most one.
  while (rooms_->count() > int(list.rooms.size())) delete rooms_->takeItem(rooms_->count() - 1);
  for (size_t i = 0; i < list.rooms.size(); ++i) {
    QString line = QString::fromStdString(list.rooms[i]);
    if (int(i) < rooms_->count()) {
      if (rooms_->item(int(i))->text() != line) rooms_->item(int(i))->setText(line);
    } else {
      rooms_->addItem(line);
    }
  }
  // Only clicks and activation are connected, so restoring the row does not jump to its room.
  if (row >= 0 && row < rooms_->count()) rooms_->setCurrentRow(row);
  if (!isVisible()) show();
}

void ComparisonWindow::hideList() {
  // While this is set, closeEvent leaves the comparison as it is.
  hiding_ = true;
  hide();
  rooms_->clear();
  hiding_ = false;
}

void ComparisonWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (!hiding_) turnCompareOff(editor_);
}

}  // namespace tolvane
