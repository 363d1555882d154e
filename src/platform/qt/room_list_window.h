#pragma once
// The two small non-modal windows that list rooms: Find (a layer, a code and "All levels" above the list) and
// Check Level (the list alone). A line above the list sums it up; choosing an entry (double click, or Enter)
// hands it to the behaviour, which goes to the room. The editor's other windows keep working while one is open.
// Beside them, the modal question of Replace in Level....
#include <QDialog>
#include <optional>

#include "shell/editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tolvane {

class RoomListDialog : public QDialog {
  Q_OBJECT
public:
  RoomListDialog(Editor& editor, RoomListWindow kind, QWidget* owner);

  void show(const std::string& summary, const std::vector<RoomListEntry>& entries, const FindFields& fields);

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void find();

  Editor& editor_;
  RoomListWindow kind_;
  QComboBox* layer_ = nullptr;
  QLineEdit* code_ = nullptr;
  QCheckBox* allLevels_ = nullptr;
  QLabel* summary_;
  QListWidget* list_;
};

// The modal question of Replace in Level...: the layer, OLD (starting from the selected code) and NEW; what the
// user gave with Replace, or nothing for Cancel (or Escape).
std::optional<ReplaceFields> askReplaceFields(QWidget* owner, const ReplaceFields& suggested);

}  // namespace tolvane
