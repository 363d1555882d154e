#pragma once
// The main window "Tolvane Editor": menu 600 and the accelerator keys of table 5003 built from the resource
// data, the client area that holds the five tool windows, the status bar, the keys, moves and sizes it reports
// to the behaviour, an image file dropped on it, and the Tiled commands of the File menu. The menu's check marks change only when the
// behaviour sets them.
#include <QMainWindow>
#include <functional>
#include <map>

#include "shell/editor.h"

class QAction;

namespace tolvane {


// What a front-end piece above the behaviour (the Scripts menu) adds to the main window: it sees each command
// first (true: it took it), may keep the window open, and hears when a menu is about to show.
struct WindowHooks {
  std::function<bool(CommandId command)> command;
  std::function<bool()> mayClose;
  std::function<void(const QString& menuTitle)> menuShown;
};

class EditorWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit EditorWindow(Editor& editor);

  // The desk the tool windows lie on (it may be larger than the area shown, which scrolls over it); tool
  // window positions are relative to it.
  QWidget* clientArea() const { return clientArea_; }
  // The area below the menu bar that shows the desk.
  class Desk* desk() const { return desk_; }
  QAction* action(CommandId commandId) const;
  void setMenuCheck(CommandId commandId, bool checked);
  void setMenuItem(CommandId commandId, const QString& text, bool enabled);
  void showStatus(StatusPart part, const QString& text);
  QString statusText(StatusPart part) const;
  // Puts the frame at (x, y) of the screen, on a screen the user can reach, with the client area of the size
  // given; 640 x 480 outside when that size is zero, tiny or larger than the screen.
  void showAt(QPoint frameOrigin, QSize clientSize);
  void setHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }

protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // One local file dragged over the window opens as the image, once the drop is over.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void buildMenu();
  // A command of the menu or the keys: to the hooks first, then to the behaviour.
  void command(CommandId commandId);
  void buildAccelerators();
  void buildStatusBar();
  void reportMove();
  void fitOuterSize();

  Editor& editor_;
  class Desk* desk_;
  QWidget* clientArea_;
  std::map<CommandId, QAction*> actions_;
  std::map<CommandId, bool> marks_;  // the marks as the behaviour set them
  class StatusLine* status_ = nullptr;
  bool outerSizeFitted_ = false;
  WindowHooks hooks_;
};

}  // namespace tolvane
