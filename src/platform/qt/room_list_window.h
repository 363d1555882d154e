#pragma once
// The small non-modal windows that list rooms, one class for the three: Find (a layer, a code and "All levels"
// above the list), Check Level (the list alone) and the compare view's list of changed rooms. A line beside the
// list sums it up; choosing an entry hands its row to the behaviour, which goes to the room. The editor's other
// windows keep working while one is open. Beside them, the modal question of Replace in Level....
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace tolvane {

// What makes one list window differ from the others.
struct RoomListLook {
  const char* objectName;  // the window's, for the user's tools and the tests
  const char* listName;    // the list's
  int width = 420, height = 300;
  bool summaryBelow = false;   // the summary line under the list rather than above it
  bool chooseOnClick = false;  // a single click chooses too (not only a double click or Enter)
  std::function<void(size_t row)> chosen;
  std::function<void()> closed;        // the user closed the window (close box or Escape)
  std::function<void(const FindFields&)> find;  // given: the window has Find's fields above the list
};

class RoomListDialog : public QDialog {
  Q_OBJECT
public:
  RoomListDialog(RoomListLook look, QWidget* owner);

  // Shows the lines, keeping the chosen row and the scroll place where the lines stay the same, and brings the
  // window up; with Find's fields, also what they hold.
  void showLines(const QString& title, const std::string& summary, const std::vector<std::string>& lines,
                 const FindFields* fields = nullptr);
  // Hides the window without telling the behaviour (which asked for it).
  void hideList();

protected:
  void reject() override;

private:
  void addFindFields(QVBoxLayout* column);

  RoomListLook look_;
  QComboBox* layer_ = nullptr;
  QLineEdit* code_ = nullptr;
  QCheckBox* allLevels_ = nullptr;
  QLabel* summary_;
  QListWidget* list_;
  bool hiding_ = false;
};

// The modal question of Replace in Level...: the layer, OLD (starting from the selected code) and NEW; what the
// user gave with Replace, or nothing for Cancel (or Escape).
std::optional<ReplaceFields> askReplaceFields(QWidget* owner, const ReplaceFields& suggested);

}  // namespace tolvane
