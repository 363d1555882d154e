/*
 * Ties the scripting session to the editor's window: commands, the question whether the window may
 * close and the folder listing come in through window hooks, while output and calls for the
 * editor's thread arrive through two callbacks set on the session.
 */
#include "platform/qt/scripts_menu.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/qt_platform.h"

namespace tolvane {

ScriptsMenu::ScriptsMenu(Editor& editor, QtPlatform& platform, std::string scriptsFolder) : editor_(editor) {
  session_.folder = std::move(scriptsFolder);
  session_.toEditorThread = [this](std::function<void()> call) {
    // Queued, so the call runs later from the event loop of this object's thread, even when posted
    // from that thread.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
  };
  session_.outputChanged = [this] { showOutput(); };
  platform.setWindowHooks(WindowHooks{
      [this](CommandId command) { return scriptCommand(editor_, session_, command); },
      [this] { return mayCloseWithScript(editor_, session_); },
      [this](const QString& title) {
        if (title == QLatin1String("&Scripts")) listFolder();
      }});
}

ScriptsMenu::~ScriptsMenu() {
  // The session's callbacks capture this, so the runner is ended before anything they use goes
  // away.
  session_.runner.stop();
  session_.runner.wait();
  delete output_;
}

QWidget* ScriptsMenu::outputWindow() const { return output_; }

void ScriptsMenu::listFolder() {
  std::vector<std::string> scripts;
  FileSystem& files = *editor_.files;
  // A folder that gives no entries still hands over an empty list. The length test drops a file
  // named just .py, while a.py, with four characters, passes.
  for (const std::string& name : files.folderEntries(session_.folder).value_or(std::vector<std::string>{})) {
    std::optional<FileStatus> status = files.statusAt(session_.folder + "/" + name);
    // Only the user's own regular files, not a link that could lead anywhere.
    if (name.size() > 3 && name.ends_with(".py") && status && status->kind == FileKind::Regular)
      scripts.push_back(name);
  }
  listScripts(editor_, session_, std::move(scripts));
}

void ScriptsMenu::showOutput() {
  if (!output_) {
    output_ = new QWidget(nullptr, Qt::Window);
    output_->setObjectName("ScriptOutput");
    output_->setWindowTitle("Script Output");
    // It shows what the script said without taking the keyboard from the editor (Ctrl+Z stays the editor's).
    output_->setAttribute(Qt::WA_ShowWithoutActivating);
    text_ = new QPlainTextEdit(output_);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    (new QVBoxLayout(output_))->addWidget(text_);
    output_->resize(560, 320);
  }
  text_->setPlainText(QString::fromStdString(session_.output));
  // Setting the whole text anew loses the scroll place, so the newest output is brought back into
  // view.
  text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
  if (output_->isVisible()) return;
  // Noted before show(), in case the new window becomes active all the same; null when no window
  // of the editor is active.
  QWidget* active = QApplication::activeWindow();
  output_->show();
  if (active) active->activateWindow();
}

}  // namespace tolvane
