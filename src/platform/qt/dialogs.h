#pragma once
// A modal dialog built from a template of resources/: its controls with their ids, texts, places and sizes,
// converted from dialog units with the metrics of the template's font. It closes only when the command of one
// of its own controls says so: Escape and the close box do nothing.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "resources/ui_resources.h"
#include "shell/platform.h"
#include "shell/editor.h"

namespace tolvane {

class TemplateDialog : public QDialog {
  Q_OBJECT
public:
  // ownerClientOrigin: the screen point that the template's place counts from.
  TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner, QPoint ownerClientOrigin);

  // The control of an id (its object name is the id), or nullptr.
  QWidget* control(int id) const;
  // What a click on a button or check box does; the dialog closes when it answers true.
  void onCommand(std::function<bool(int)> handler) { handler_ = std::move(handler); }
  // Pixels of a place or size given in dialog units.
  QPoint toPixels(int x, int y) const;

  void reject() override {}

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void addControl(const DialogControl& control);
  void command(int id);

  int baseWidth_ = 1;   // average character width of the dialog font
  int baseHeight_ = 1;  // its character height
  std::map<int, QWidget*> controls_;
  std::function<bool(int)> handler_;
};

// The editor's modal message boxes: a text, a caption, an icon and OK, or a question with Yes and No (or Yes,
// No and Cancel), owned by a window of the editor (or by none).
void showMessageBox(QWidget* owner, const std::string& text, const std::string& caption, Icon icon);
Answer askQuestion(QWidget* owner, const std::string& text, const std::string& caption);
Answer askQuestionWithCancel(QWidget* owner, const std::string& text, const std::string& caption);

// What each of the three dialogs shows when it opens and where its buttons go: "Open File" hands the typed
// path to the Open command, "Room Properies" and "Create room" hand their buttons to the room dialogs' logic.
class TemplateDialog;

void prepareDialog(Editor& editor, DialogId dialog, TemplateDialog& window);

}  // namespace tolvane
