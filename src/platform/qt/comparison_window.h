#pragma once
// The compare view's small non-modal list beside the editor: the changed rooms of every level, each a line;
// choosing one (a click, or Enter) goes there; closing the list turns the compare view off.
#include <QDialog>

#include "shell/platform.h"
#include "shell/editor.h"

class QLabel;
class QListWidget;

namespace tolvane {

class ComparisonWindow : public QDialog {
  Q_OBJECT
public:
  ComparisonWindow(Editor& editor, QWidget* parent);

  // Shows the list's entries, keeping the chosen row and the scroll place where the lines stay the same.
  void showList(const ComparisonList& list);
  // Hides the list without turning the comparison off (the behaviour did that already).
  void hideList();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  Editor& editor_;
  QListWidget* rooms_;
  QLabel* note_;
  bool hiding_ = false;
};

}  // namespace tolvane
