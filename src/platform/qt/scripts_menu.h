#pragma once
// The Scripts menu in the Qt front end: it hands the menu's commands and the window's close to the scripting
// layer, lists the scripts folder when the menu opens, brings the script's thread's calls back to the editor's
// thread, and shows the "Script Output" window.
#include <QObject>
#include <QPointer>

#include <string>

#include "platform/qt/editor_window.h"
#include "scripting/script_commands.h"

class QPlainTextEdit;

namespace tolvane {

class QtPlatform;

class ScriptsMenu : public QObject {
  Q_OBJECT
public:
  // scriptsFolder: where the user keeps scripts ($XDG_DATA_HOME/tolvane-editor/scripts).
  ScriptsMenu(Editor& editor, QtPlatform& platform, std::string scriptsFolder);
  ~ScriptsMenu() override;

  ScriptSession& session() { return session_; }
  // The "Script Output" window, once something was written to it.
  QWidget* outputWindow() const;

private:
  void listFolder();
  void showOutput();

  Editor& editor_;
  ScriptSession session_;
  QPointer<QWidget> output_;
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace tolvane
