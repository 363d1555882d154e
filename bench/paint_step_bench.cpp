// A paint step as the user feels it (a pointer move over Map Data while painting: the cell written, the views
// recomposed, the changed widgets repainted and flushed to the window system) against a bare composition of
// the room view. Runs the real Qt widgets on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "support/test_files.h"
#include "editor_fixture.h"
#include "graphics/views.h"
#include "platform/qt/tool_window.h"
#include "ratio_report.h"
#include "shell/commands.h"

using namespace tolvane;

namespace {

Editor* editor = nullptr;
QtPlatform* platform = nullptr;

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QPointF local(at), global(widget->mapToGlobal(at));
  QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// Paints object set 2 code 0 along the rows of the room, one cell a step, each cell first cleared of its set 2
// object, so that every step changes what a cell shows (and the status bar what lies under the pointer), as a
// drag across the room does.
// Flushed: the repaint requests delivered, the widgets painted into the backing store and flushed to the window
// system. With the status bar: then every other pending event too, the status texts' repaint among them.
void paintSteps(benchmark::State& state, bool withStatusBar) {
  ViewWidget* map = platform->toolWindow(WindowId::MapData)->view();
  editor->state.selectionMode = SelectionMode::Object2;
  editor->state.selectedObject = 0;
  // Cells off the left and top edges (a step there ends painting): columns 1-15 of rows 1-10.
  std::vector<int> cells;
  for (int row = 1; row < 11; ++row)
    for (int column = 1; column < 16; ++column) cells.push_back(row * 16 + column);
  auto centre = [](int cell) { return QPoint((cell & 15) * 16 + 8, (cell >> 4) * 16 + 8); };
  auto clearCells = [&] {
    for (int cell : cells) editor->room.cells[cell].objects |= 0xFF00;
    refreshViews(*editor);
    QApplication::processEvents();
  };
  clearCells();
  sendMouse(map, QEvent::MouseButtonPress, centre(cells[0]), Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  size_t next = 1;
  for (auto _ : state) {
    if (next == cells.size()) {
      state.PauseTiming();
      clearCells();
      next = 0;
      state.ResumeTiming();
    }
    sendMouse(map, QEvent::MouseMove, centre(cells[next++]), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (withStatusBar) QApplication::processEvents();
  }
  sendMouse(map, QEvent::MouseButtonRelease, centre(cells[0]), Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
}
void PaintStep(benchmark::State& state) { paintSteps(state, false); }
BENCHMARK(PaintStep)->Unit(benchmark::kMicrosecond);
void PaintStepAndStatusBar(benchmark::State& state) { paintSteps(state, true); }
BENCHMARK(PaintStepAndStatusBar)->Unit(benchmark::kMicrosecond);

void ComposeRoomView(benchmark::State& state) {
  for (auto _ : state) {
    drawRoomView(editor->views, editor->room, true, true);
    benchmark::DoNotOptimize(editor->views.roomView.data());
  }
}
BENCHMARK(ComposeRoomView)->Unit(benchmark::kMicrosecond);

// A level switch as the user makes it (the level's tables and start room read, its sheets rebuilt, every view
// recomposed and repainted) against the rebuild alone; levels 2 and 3 in turn.
void LevelSwitch(benchmark::State& state) { bench::switchLevels(state, *editor); }
BENCHMARK(LevelSwitch)->Unit(benchmark::kMicrosecond);

void Rebuild(benchmark::State& state) {
  auto views = std::make_unique<Views>();
  uint8_t level = 2;
  for (auto _ : state) {
    level ^= 1;
    rebuildSheets(*views, testFiles(), editor->state.romPath, editor->directory.levels[level], level, SheetSources{true, true, true});
    benchmark::DoNotOptimize(views->tileSheet.data());
  }
}
BENCHMARK(Rebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runInEditor("tolvane-paint-bench.bin", [&](Editor& e, QtPlatform& p, bench::Demo&) {
    editor = &e;
    platform = &p;
    return bench::runWithRatios(argc, argv,
                                {{"Paint step through the Qt widgets vs a bare room-view composition", "PaintStep",
                                  "ComposeRoomView", 3},
                                 {"The same with the status bar's texts repainted", "PaintStepAndStatusBar",
                                  "ComposeRoomView", 0},
                                 {"Level switch vs one rebuild", "LevelSwitch", "Rebuild", 2}});
  });
}
