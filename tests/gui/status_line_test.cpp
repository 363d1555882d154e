// The status bar as the user sees it: what lies under the pointer follows the pointer while a command's message
// is shown, and a burst of new texts is drawn once a frame, with the last one.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include "gui/gui_fixture.h"
#include "platform/qt/editor_window.h"
#include "platform/qt/status_line.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

QPoint cellCentre(int cell) { return QPoint((cell % 16) * 16 + 8, (cell / 16) * 16 + 8); }

// What the main window shows where the pointer's text goes.
QImage shownPointerPlace(EditorWindow* window, StatusLine* line) {
  QRect place = line->partRect(StatusPart::Pointer);
  return window->grab(QRect(line->mapTo(window, place.topLeft()), place.size())).toImage();
}

// Counts the status line's repaints, and keeps the pointer's text at the last one.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(StatusLine* line) : line_(line) { line->installEventFilter(this); }
  ~PaintCounter() override { line_->removeEventFilter(this); }
  int paints = 0;
  QString lastDrawn;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints, lastDrawn = line_->text(StatusPart::Pointer);
    return false;
  }

private:
  StatusLine* line_;
};

TEST_F(GuiTest, ThePointersTextFollowsThePointerWhileAnUndoSaysWhatItUndid) {
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the painted room
  run.run(image, [&] {
    auto* line = run.mainWindow()->findChild<StatusLine*>("statusLine");
    ASSERT_TRUE(line);
    ViewWidget* map = run.front(WindowId::MapData);
    press(map, cellCentre(1));
    release(map, cellCentre(1));
    typeKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(statusText(run, StatusPart::Message), "Undone: Paint.");
    EXPECT_TRUE(line->isVisible());
    QImage before = shownPointerPlace(run.mainWindow(), line);
    for (int cell : {0x22, 0x47}) {
      moveTo(map, cellCentre(cell));
      QPoint at = cellCentre(cell);
      EXPECT_EQ(statusText(run, StatusPart::Pointer).toStdString(),
                pointerText(run.editor(), WindowId::MapData, uint16_t(at.x()), uint16_t(at.y())));
      QImage after = shownPointerPlace(run.mainWindow(), line);
      EXPECT_NE(after, before) << "cell " << cell << ": the pointer's text is not what the window shows";
      before = after;
    }
    EXPECT_EQ(statusText(run, StatusPart::Message), "Undone: Paint.");
  });
}

TEST_F(GuiTest, ABurstOfPointerTextsIsDrawnOnceAFrameWithTheLastOne) {
  run.run(image, [&] {
    auto* line = run.mainWindow()->findChild<StatusLine*>("statusLine");
    ASSERT_TRUE(line);
    QTest::qWait(50);  // what start-up drew is drawn
    PaintCounter counter(line);
    QElapsedTimer burst;
    burst.start();
    // Moves 2 ms apart for 100 ms: about six frames of the screen.
    for (int move = 0; burst.elapsed() < 100; ++move) {
      line->setText(StatusPart::Pointer, QString("move %1").arg(move));
      QTest::qWait(2);
    }
    QString last = line->text(StatusPart::Pointer);
    QTest::qWait(100);
    EXPECT_GE(counter.paints, 2);
    EXPECT_LE(counter.paints, 10) << "about 50 texts in six frames";
    EXPECT_EQ(counter.lastDrawn, last);
  });
}

}  // namespace

}  // namespace tolvane
