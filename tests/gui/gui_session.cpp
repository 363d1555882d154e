/*
 * Plays a test against the real windows from within the event loop. EditorRun::run starts the
 * session from a timer once the tool windows exist, while a ModalScript polls on a timer of its
 * own and so can answer a modal even though the session code that opened it is still blocked. The
 * input helpers send events to the top-level window and leave Qt to pick the widget. The
 * application must exist before the platform object and the timers, which is why EditorRun's
 * constructor makes it.
 */
#include "support/test_files.h"
#include "gui/gui_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/qt/dialogs.h"
#include "shell/start_up.h"

namespace tolvane {

void ensureGuiApplication() {
  // QApplication keeps references to argc and argv, so these must live as long as it does.
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  if (!qApp) {
    // Qt reads this while the application is being constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    // The editor's own preferences (the zoom) go to a folder of the test run, not to the user's.
    static QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
  }
}

ModalScript::ModalScript() : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
  timer_->start(10);
}

ModalScript::~ModalScript() { delete timer_; }

// A failed ASSERT leaves only the step, with the box still open. The next poll meets that box
// again and, unless the next step has the same title, reports it as unexpected and closes it.
ModalScript& ModalScript::press(const QString& title, QMessageBox::StandardButton button) {
  return inside(title, [button](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box) << "not a message box";
    ASSERT_TRUE(box->button(button)) << "the box has not that button";
    box->button(button)->click();
  });
}

ModalScript& ModalScript::click(const QString& title, int controlId) {
  return inside(title, [controlId](QWidget* modal) {
    // Controls are found by object name, which is the id in decimal.
    auto* button = modal->findChild<QAbstractButton*>(QString::number(controlId));
    ASSERT_TRUE(button) << "no control " << controlId;
    button->click();
  });
}

ModalScript& ModalScript::inside(const QString& title, std::function<void(QWidget*)> step) {
  steps_.push_back({title, std::move(step)});
  return *this;
}

void ModalScript::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (busy_ || !modal || !modal->isVisible()) return;
  // A step that waits, as with QTest::qWait, lets this timer fire again while its modal is still
  // active; without this test that modal would use up the next step.
  if (std::find(inProgress_.begin(), inProgress_.end(), modal) != inProgress_.end()) return;
  SeenModal met{modal->windowTitle(), {}, QMessageBox::NoIcon, {}, modal->parentWidget(), {}};
  if (met.owner) met.ownerTitle = met.owner->windowTitle();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    met.text = box->text();
    met.icon = box->icon();
    met.buttons = box->standardButtons();
  }
  // The step at the front is kept, so finished() stays false if the expected modal never comes.
  if (steps_.empty() || steps_.front().title != met.title) {
    ADD_FAILURE() << "unexpected modal \"" << met.title.toStdString() << "\": " << met.text.toStdString();
    seen.push_back(met);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(0);
    return;
  }
  seen.push_back(met);
  Step step = std::move(steps_.front());
  steps_.pop_front();
  // The step runs from the loop, not from this poll, so that a dialog it opens is answered by later polls.
  busy_ = true;
  // Becomes null if the modal is destroyed before the queued step starts; the step is then dropped
  // although it has already left the queue.
  QPointer<QWidget> target(modal);
  QTimer::singleShot(0, [this, step, target] {
    busy_ = false;
    if (!target) return;
    QWidget* modal = target;
    inProgress_.push_back(modal);
    step.action(modal);
    // From here a modal that the step left open counts as newly met, so it needs a further step
    // with its title.
    inProgress_.erase(std::remove(inProgress_.begin(), inProgress_.end(), modal), inProgress_.end());
  });
}

EditorRun::EditorRun() : editor_(withTestFiles(std::make_unique<Editor>())) {
  ensureGuiApplication();
  platform_ = std::make_unique<QtPlatform>(*editor_);
  editor_->platform = platform_.get();
}

// Members go in reverse order: the platform is destroyed before the editor it was built on.
EditorRun::~EditorRun() = default;

ViewWidget* EditorRun::front(WindowId window) {
  // Qt gives a click to the topmost widget at that point, so an overlapped view has to be raised
  // first.
  tool(window)->raise();
  settle();
  return view(window);
}

int EditorRun::run(const std::string& argument, std::function<void()> session) {
  // runEditor goes straight from making the last tool window into the message loop, so once all five exist
  // and no modal is open the session runs in that loop.
  QTimer starter;
  QObject::connect(&starter, &QTimer::timeout, [&] {
    if (!tool(WindowId::ObjectSelection2) || QApplication::activeModalWidget()) return;
    // The session runs nested event loops, in which a timer still going would start it a second
    // time.
    starter.stop();
    EditorWindow* main = mainWindow();
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    settle();
    if (session) session();
    if (mainWindow()->isVisible()) mainWindow()->close();
    // A close that a question kept from happening would leave the loop running: end it, and say so.
    if (mainWindow()->isVisible()) {
      ADD_FAILURE() << "the editor stayed open after the session";
      QCoreApplication::exit(0);
    }
  });
  starter.start(5);
  return runEditor(*editor_, argument);
}

namespace {

QWindow* windowOf(QWidget* widget) { return widget->window()->windowHandle(); }
// Points outside the widget are translated too, which lets a drag leave the view.
QPoint inWindow(QWidget* widget, QPoint at) { return widget->mapTo(widget->window(), at); }

}  // namespace

void click(QWidget* widget, QPoint at, Qt::MouseButton button) {
  QTest::mouseClick(windowOf(widget), button, {}, inWindow(widget, at));
}

void press(QWidget* widget, QPoint at) {
  QTest::mousePress(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, at));
}

void moveTo(QWidget* widget, QPoint at) { QTest::mouseMove(windowOf(widget), inWindow(widget, at)); }

void release(QWidget* widget, QPoint at) {
  QTest::mouseRelease(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, at));
}

void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // The offscreen platform gives the activation back to no one when a box closes; a window manager gives it
  // back to the main window, as this does.
  if (!QApplication::activeWindow() && !QApplication::activeModalWidget()) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == "tolvane2WndClass" && window->isVisible()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      }
  }
  QWidget* active = QApplication::activeWindow();
  ASSERT_TRUE(active) << "no window has the keyboard";
  QTest::keyClick(active->windowHandle(), key, modifiers);
}

void settle() {
  // Separate waits give events posted while handling earlier ones a turn as well.
  for (int i = 0; i < 3; ++i) QTest::qWait(10);
}

void writeEmptySettings(const std::string& imagePath) {
  std::filesystem::path path = std::filesystem::path(imagePath).parent_path() / SettingsFileName;
  std::ofstream(path, std::ios::binary).write(std::string(SettingsFileSize, '\0').data(), SettingsFileSize);
}

void writeSpreadSettings(const std::string& imagePath) {
  // Frame places of the main window, Map Data, Tile Selection, Object Selection, Object Selection 2, Room Selection.
  const QPoint places[] = {{30, 40}, {0, 0}, {268, 0}, {140, 160}, {370, 160}, {0, 212}};
  std::string bytes(SettingsFileSize, '\0');
  for (int slot = 0; slot <= 5; ++slot) {
    // x goes in the low 16 bits and y in the high, stored low byte first: (30, 40) becomes 1E 00
    // 28 00. The other four bytes of each 8-byte slot stay zero.
    uint32_t packed = uint32_t(places[slot].x()) | uint32_t(places[slot].y()) << 16;
    for (int i = 0; i < 4; ++i) bytes[8 * slot + i] = char(packed >> (8 * i));
  }
  std::filesystem::path path = std::filesystem::path(imagePath).parent_path() / SettingsFileName;
  std::ofstream(path, std::ios::binary).write(bytes.data(), SettingsFileSize);
}

QRgb shownColour(uint16_t rgb555) {
  // Repeats the top bits at the bottom so that 5 bits fill 8: 31 gives 248 | 7 = 255, 16 gives 128
  // | 4 = 132, and 0 stays 0.
  auto widen = [](int c) { return (c << 3) | (c >> 2); };
  return qRgb(widen((rgb555 >> 10) & 31), widen((rgb555 >> 5) & 31), widen(rgb555 & 31));
}

std::function<void(QWidget*)> choose(const std::string& path) {
  return [path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog) << "not a file dialog";
    // This is the object name inside Qt's own widget dialog; a native dialog would have no such
    // child.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name) << "no file name field";
    name->setText(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, public through QDialog
  };
}

QString statusText(EditorRun& run, StatusPart part) { return run.mainWindow()->statusText(part); }

}  // namespace tolvane
