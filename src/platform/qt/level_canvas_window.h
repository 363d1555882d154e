#pragma once
// The "Level Canvas" window: the level canvas's picture (windows/level_canvas.h) in a scrolled view, sampled
// at its zoom as it is painted, with the rooms' marks over it. It forwards the mouse to the behaviour and takes
// the editor's keys; the zoom keys zoom the canvas while it has the keyboard.
#include <QAbstractScrollArea>
#include <QImage>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

#include "shell/editor.h"
#include "windows/level_canvas.h"

namespace tolvane {

class LevelCanvasWindow : public QAbstractScrollArea {
  Q_OBJECT
public:
  LevelCanvasWindow(Editor& editor, QWidget* mainWindow);

  // Brings the picture up to date and shows what changed (the marks too); scrolls to a room made current.
  void follow(bool sheetsRebuilt);
  // Opens the window (at its first showing, scrolled to the current room) and gives it the keyboard.
  void open();
  // The zoom in eighths (CanvasZoomSteps); the level pixel under `anchor` (a viewport point) stays there.
  void setZoom(int eighths, std::optional<QPoint> anchor = std::nullopt);
  int zoom() const { return canvas_.zoom; }
  const LevelCanvas& canvas() const { return canvas_; }
  // A room's cells changed in memory: shows them at once, and only them.
  void cellsChanged(uint8_t room, const CellRect& cells);
  // An undo or redo put back these rooms: the view scrolls to the first.
  void showRooms(const std::vector<uint8_t>& rooms);
  // The marks (the changed rooms, the selection, a paste under way) may have changed: shows them again if so.
  void followMarks();
  // Scrolls so that a room shows whole (as far as the view is large enough).
  void showRoom(uint8_t room);
  // The level pixel under a viewport point.
  QPoint levelPixel(QPoint viewportPoint) const;
  // The viewport rectangle that shows a rectangle of level pixels.
  QRect viewportRect(const PictureArea& area) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void bindKeys();
  // The rooms the view shows (in part or whole), and bringing them up to date (the others soon after).
  std::bitset<256> shownRooms() const;
  void composeShown();
  void askForTheRest();
  void updateScrollBars();
  void paintRoomMarks(class QPainter& painter, const QRect& exposed);
  QPoint scrollOffset() const;

  // What the marks over the picture were drawn from: another of these repaints the whole view.
  struct MarksDrawn {
    int room = -1;
    uint32_t compareVersion = 0;
    std::array<bool, 256> found{};
    std::array<uint8_t, 256> exits{};
    bool editExits = false;
    std::array<bool, 256> unsaved{};
    std::optional<CellRect> selection;
    std::optional<LevelCell> floating;
    std::optional<CellRect> floatingCells;
    uint32_t floatingSerial = 0;
    bool grid = false;
    bool operator==(const MarksDrawn&) const = default;
  };
  MarksDrawn marksNow() const;
  // Where a paste under way is drawn, in level cells.
  std::optional<CellRect> floatingCells() const;

  Editor& editor_;
  LevelCanvas canvas_;
  QImage scratch_;  // the exposed part of the view, sampled for one paint
  MarksDrawn marksDrawn_;
  std::optional<QPoint> panFrom_;  // where a middle-button drag last was
  bool panned_ = false;            // the middle button has dragged (else its release picks)
  bool shownOnce_ = false;
  bool restAsked_ = false;  // the rooms out of sight are due to be drawn from the event loop
};

}  // namespace tolvane
