#pragma once
// Drives the real editor windows in GUI tests: one QApplication for the program, a script that answers the
// modal boxes and dialogs as they open, and an editor run from start-up to close with the test's session
// played inside its message loop.
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPoint>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/editor_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/tool_window.h"
#include "shell/editor.h"

class QWidget;
class QTimer;

namespace tolvane {


// Texts in test messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The application every GUI test runs in (made on first use, offscreen).
void ensureGuiApplication();

// A modal box or dialog as the answering script met it.
struct SeenModal {
  QString title;
  QString text;  // a message box's text; empty for a dialog
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QWidget* owner = nullptr;  // the widget it belongs to (compare only: a dialog may be gone by now)
  QString ownerTitle;        // that widget's title when the modal was met
};

// Answers the modal windows that open, in order, each by its title. A modal that the script does not expect
// fails the test and is closed, so a test never hangs.
class ModalScript {
public:
  ModalScript();
  ~ModalScript();

  // A message box with this title: press this button.
  ModalScript& press(const QString& title, QMessageBox::StandardButton button);
  // A dialog with this title: click the control of this id.
  ModalScript& click(const QString& title, int controlId);
  // A modal with this title: do what the test wants inside it (it stays open unless the step closes it).
  ModalScript& inside(const QString& title, std::function<void(QWidget*)> step);

  std::vector<SeenModal> seen;
  bool finished() const { return steps_.empty(); }

private:
  struct Step {
    QString title;
    std::function<void(QWidget*)> action;
  };
  void poll();

  std::deque<Step> steps_;
  QTimer* timer_;
  bool busy_ = false;                     // a step is queued and has not started
  std::vector<QWidget*> inProgress_;      // modals whose step is running (it may have opened another)
};

// The editor's whole life on an image: start-up, the session inside the message loop once the tool windows
// exist, then closing the main window as the user does, and the settings written at the end.
class EditorRun {
public:
  EditorRun();
  ~EditorRun();

  // Runs runEditor with the argument; the session runs in the loop, after which the main window is closed
  // (unless the session closed it; unsaved work left by the session must be answered). Returns the exit code.
  int run(const std::string& argument, std::function<void()> session = {});

  Editor& editor() { return *editor_; }
  QtPlatform& platform() { return *platform_; }
  EditorWindow* mainWindow() { return platform_->mainWindow(); }
  ToolWindow* tool(WindowId window) { return platform_->toolWindow(window); }
  ViewWidget* view(WindowId window) { return platform_->toolWindow(window)->view(); }
  // The view of a tool window brought in front of the others (they all open at one corner without settings).
  ViewWidget* front(WindowId window);

private:
  std::unique_ptr<Editor> editor_;
  std::unique_ptr<QtPlatform> platform_;
};

// Input as a user gives it, through the window system's route: Qt finds the widget under the pointer (or
// the one that took the press) and the focus widget for keys. Points are in the widget's own coordinates.
void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void press(QWidget* widget, QPoint at);
void moveTo(QWidget* widget, QPoint at);
void release(QWidget* widget, QPoint at);
// A key press as the keyboard gives it to the active window.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Lets the event loop deliver what is pending (paints included).
void settle();

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A 4414-byte zero settings file beside an image, as the editor expects to find it.
void writeEmptySettings(const std::string& imagePath);

// Picks a file in the editor's file dialog as a user does: types its path into the name field and accepts (a step
// of a ModalScript).
std::function<void(QWidget*)> choose(const std::string& path);

// The text of a part of the main window's status bar: "placeStatus", "pointerStatus" or "selectionStatus".
QString statusText(EditorRun& run, StatusPart part);
// The colour a view shows for an RGB555 pixel, as Qt converts it.
QRgb shownColour(uint16_t rgb555);

// Settings bytes that place the main window at (30, 40) of the screen and the tool windows so that each shows a
// part of itself in it.
void writeSpreadSettings(const std::string& imagePath);

}  // namespace tolvane
